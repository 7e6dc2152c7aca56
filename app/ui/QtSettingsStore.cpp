#include "QtSettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <iostream>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

#ifndef Q_OS_WIN
// The largest settings file read; the program itself writes a few hundred bytes.
constexpr qint64 kMaxSettingsFileSize = 1 << 20;
#endif

std::unique_ptr<QSettings> OpenStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\VMZ"), QSettings::NativeFormat);
#else
    // QSettings reads whatever stands at the file's name as it opens: a FIFO would hang every
    // start, a huge file cost seconds. Only a regular file of reasonable size is read; for
    // anything else this run starts with the default settings, stores nothing, and says so.
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/VMZ.conf");
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 &&
        (!S_ISREG(st.st_mode) || st.st_size > kMaxSettingsFileSize)) {
        std::cerr
            << "veldras-calc: " << QFile::encodeName(path).constData()
            << " is not a regular file of at most 1 MB; starting with the default settings, which are not saved\n";
        // A file below a name that is no folder: nothing is read and nothing can be written.
        return std::make_unique<QSettings>(QStringLiteral("/dev/null/VMZ.conf"), QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VMZ"));
#endif
}

} // namespace

CQtSettingsStore::CQtSettingsStore()
    : m_settings(OpenStore())
{ }

CQtSettingsStore::~CQtSettingsStore() = default;

std::string CQtSettingsStore::ValueBytes(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", ")).toStdString();
    // Bytes that are no UTF-8 text were stored as such: they come back unchanged.
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toStdString();
}

bool CQtSettingsStore::OpenKey()
{
    // The store exists once something was written to it.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError && !m_settings->allKeys().isEmpty();
}

std::vector<std::pair<std::string, std::string>> CQtSettingsStore::EnumValues()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const QString& key : m_settings->childKeys())
        out.emplace_back(key.toStdString(), ValueBytes(m_settings->value(key)));
    return out;
}

bool CQtSettingsStore::CreateKey()
{
    return m_settings->isWritable();
}

bool CQtSettingsStore::SetValue(const std::string& name, const std::string& value)
{
    // A file can hold the same name in several letter cases, the registry cannot: the others go,
    // or the next start could read one of them instead of this value.
    const QString key = QString::fromStdString(name);
    for (const QString& other : m_settings->childKeys())
        if (other != key && other.compare(key, Qt::CaseInsensitive) == 0)
            m_settings->remove(other);
    // A text is stored as text, readable and editable by hand. Bytes that are not UTF-8 (a
    // profile name from a Windows-1252 file) would turn into replacement characters as a text,
    // and the next start would not find that profile: they are stored as bytes.
    const QByteArray bytes = QByteArray::fromStdString(value);
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes)
        m_settings->setValue(key, text);
    else
        m_settings->setValue(key, bytes);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
