#include "QtSettingsStore.h"

#include <QSettings>
#include <QStringList>

namespace {

std::unique_ptr<QSettings> OpenStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\VMZ"), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VMZ"));
#endif
}

} // namespace

CQtSettingsStore::CQtSettingsStore()
    : m_settings(OpenStore())
{ }

CQtSettingsStore::~CQtSettingsStore() = default;

QString CQtSettingsStore::ValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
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
        out.emplace_back(key.toStdString(), ValueText(m_settings->value(key)).toStdString());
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
    m_settings->setValue(key, QString::fromStdString(value));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
