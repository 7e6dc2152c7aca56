#include "QtSettingsStore.h"

#include <QFileInfo>
#include <QSettings>

CQtSettingsStore::CQtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VMZ")))
{
}

CQtSettingsStore::~CQtSettingsStore() = default;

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
        out.emplace_back(key.toStdString(), m_settings->value(key).toString().toStdString());
    return out;
}

bool CQtSettingsStore::CreateKey()
{
    return m_settings->isWritable();
}

bool CQtSettingsStore::SetValue(const std::string& name, const std::string& value)
{
    // One value per name whatever the letters' case, as in the registry: the same name in
    // other letters (written by hand, say) is replaced, or it would still be read next time.
    const QString key = QString::fromStdString(name);
    for (const QString& other : m_settings->childKeys())
        if (other != key && other.compare(key, Qt::CaseInsensitive) == 0)
            m_settings->remove(other);
    m_settings->setValue(key, QString::fromStdString(value));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
