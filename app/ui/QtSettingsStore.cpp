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
    m_settings->setValue(QString::fromStdString(name), QString::fromStdString(value));
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
