#include "app/ui/QtSettingsStore.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The program's settings store on QSettings, in a configuration folder of the test's own.
class QtSettingsStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    }

    void writesTwoValuesThatReadBackWithoutRegardToCase()
    {
        {
            CQtSettingsStore store;
            QVERIFY(!store.OpenKey()); // nothing stored yet, and reading creates nothing
        }
        QVERIFY(!QFile::exists(m_home.filePath("VMZ.conf")));

        CSettings settings;
        {
            CQtSettingsStore store;
            ReadSettings(settings, store, "/data/Config");
            settings.m_currentProfile = "Journeyman.xml";
            settings.m_currentCostFile = "/data/Config/Components/Caf\xc3\xa9.xml";
            QVERIFY(WriteSettings(settings, store));
        }
        QVERIFY(QFile::exists(m_home.filePath("VMZ.conf")));

        // A value written by hand under another letter case is still found.
        {
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "VMZ");
            raw.setValue("scaledescription", "25");
        }
        CQtSettingsStore store;
        QVERIFY(store.OpenKey());
        CSettings back;
        ReadSettings(back, store, "/data/Config");
        QCOMPARE(back.m_currentProfile, std::string("Journeyman.xml"));
        QCOMPARE(back.m_currentCostFile, settings.m_currentCostFile);
        QCOMPARE(back.m_scaleDescription, 25);
        QCOMPARE(store.EnumValues().size(), size_t(3));
    }

    // One value per name whatever the case: a choice saved over a value written by hand under
    // other letters replaces it, so the next start reads the choice and not the old value.
    void savingOverAValueOfAnotherCaseReplacesIt()
    {
        {
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "VMZ");
            raw.clear();
            raw.setValue("currentprofile", "Novice.xml");
        }
        {
            CQtSettingsStore store;
            CSettings settings;
            ReadSettings(settings, store, "/data/Config");
            QCOMPARE(settings.m_currentProfile, std::string("Novice.xml"));
            settings.m_currentProfile = "Optimum.xml";
            QVERIFY(WriteSettings(settings, store));
        }
        CQtSettingsStore store;
        CSettings back;
        ReadSettings(back, store, "/data/Config");
        QCOMPARE(back.m_currentProfile, std::string("Optimum.xml"));
        int profileValues = 0;
        for (const auto& [name, value] : store.EnumValues())
            profileValues += QString::fromStdString(name).compare("CurrentProfile", Qt::CaseInsensitive) == 0;
        QCOMPARE(profileValues, 1);
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(QtSettingsStoreTest)
#include "QtSettingsStoreTest.moc"
