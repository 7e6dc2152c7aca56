#include "app/ui/QtSettingsStore.h"
#include "data/Repository.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

    void writeBackReplacesTheValueWhateverTheCaseOfItsName()
    {
        WriteConf("currentprofile=Journeyman.xml\nOrderDir=/orders\n");
        CSettings settings;
        {
            CQtSettingsStore store;
            ReadSettings(settings, store, "/data/Config");
            QCOMPARE(settings.m_currentProfile, std::string("Journeyman.xml"));
            settings.m_currentProfile = "Apprentice.xml";
            QVERIFY(WriteSettings(settings, store));
        }
        CQtSettingsStore store;
        CSettings back;
        ReadSettings(back, store, "/data/Config");
        QCOMPARE(back.m_currentProfile, std::string("Apprentice.xml"));
        QCOMPARE(back.m_orderDir, std::string("/orders"));
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "VMZ");
        QStringList keys = raw.childKeys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"CurrentCostFile", "CurrentProfile", "OrderDir"}));
    }

    // Values as a user may write them into the file by hand, and texts that the program itself
    // writes and must read back unchanged.
    void valuesReadAsTheirText_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma") << QByteArray("CurrentCostFile=/data/a, b/M.xml") << "/data/a, b/M.xml";
        QTest::newRow("two commas") << QByteArray("CurrentCostFile=x, y, z.xml") << "x, y, z.xml";
        QTest::newRow("quoted comma") << QByteArray("CurrentCostFile=\"/data/a, b/M.xml\"") << "/data/a, b/M.xml";
        QTest::newRow("leading @") << QByteArray("CurrentCostFile=@home/M.xml") << "@home/M.xml";
        QTest::newRow("plain") << QByteArray("CurrentCostFile=/data/M.xml") << "/data/M.xml";
    }

    void valuesReadAsTheirText()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        WriteConf(line + "\n");
        CSettings settings;
        {
            CQtSettingsStore store;
            ReadSettings(settings, store, "/data/Config");
        }
        QCOMPARE(QString::fromStdString(settings.m_currentCostFile), text);
    }

    // Every value the program writes reads back byte for byte: texts, and bytes that are no
    // UTF-8 (a profile name from a Windows-1252 file).
    void programValuesReadBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text"); // stored as a text a user can read and edit
        QTest::newRow("comma") << QByteArray("/data/a, b/M.xml") << true;
        QTest::newRow("quotes") << QByteArray("/data/\"best\" prices.xml") << true;
        QTest::newRow("leading @") << QByteArray("@Profile.xml") << true;
        QTest::newRow("looks like a variant") << QByteArray("@ByteArray(M.xml)") << true;
        QTest::newRow("semicolon") << QByteArray("a;b.xml") << true;
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 \\ prices.xml") << true;
        QTest::newRow("Windows-1252") << QByteArray("Caf\xe9 \x80 \x9f\xff.xml") << false;
        QTest::newRow("broken UTF-8") << QByteArray("a\xc3(\xe2\x82 \xed\xa0\x80 \xc0\xaf \xf8") << false;
        QByteArray every;
        for (int b = 1; b < 256; ++b)
            every += static_cast<char>(b);
        QTest::newRow("every byte") << every << false;
        // Qt drops a leading byte-order mark from a text: such a value is kept as bytes.
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfName.xml") << false;
    }

    void programValuesReadBackUnchanged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        QFile::remove(m_home.filePath("VMZ.conf"));
        CSettings settings;
        {
            CQtSettingsStore store;
            ReadSettings(settings, store, "/data/Config");
            settings.m_currentProfile = bytes.toStdString();
            QVERIFY(WriteSettings(settings, store));
        }
        CQtSettingsStore store;
        CSettings back;
        ReadSettings(back, store, "/data/Config");
        QCOMPARE(QByteArray::fromStdString(back.m_currentProfile), bytes);
        if (text) {
            QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "VMZ");
            QCOMPARE(raw.value("CurrentProfile").typeId(), int(QMetaType::QString));
        }
    }

    // A profile whose name holds Windows-1252 bytes, chosen in one run, is the current profile
    // of the next.
    void profileNamedInWindows1252IsFoundAtTheNextStart()
    {
        QFile::remove(m_home.filePath("VMZ.conf"));
        QTemporaryDir data;
        QVERIFY(data.isValid());
        const QByteArray name = "Schmied M\xfcller";
        for (const QByteArray& profile : {QByteArray("Apprentice"), name}) {
            QDir().mkpath(data.filePath("Profiles"));
            QFile file(data.filePath("Profiles/" + QString::fromLatin1(profile.toHex()) + ".xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<profilelist>\n<profilelist-name>" + profile + "</profilelist-name>\n</profilelist>\n");
        }
        {
            CQtSettingsStore store;
            CRepository repo;
            LoadRepository(repo, store, data.path().toStdString());
            QVERIFY(repo.m_profiles.Find(name.toStdString()));
            repo.m_settings.m_currentProfile = name.toStdString();
            QVERIFY(WriteSettings(repo.m_settings, store));
        }
        CQtSettingsStore store;
        CRepository repo;
        LoadRepository(repo, store, data.path().toStdString());
        QCOMPARE(QByteArray::fromStdString(repo.CurrentProfileName()), name);
        QVERIFY(repo.m_profiles.Find(repo.CurrentProfileName()));
    }

    // A settings file that is a FIFO, or far larger than any the program writes, is not read:
    // the run starts with the default settings and says so once. Each case runs in a child
    // process, which a hang would keep from ending before the alarm.
    void onlyARegularFileOfReasonableSizeIsRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("2 MB") << "large";
    }

    void onlyARegularFileOfReasonableSizeIsRead()
    {
        QFETCH(QString, kind);
        const QString conf = m_home.filePath("VMZ.conf");
        QFile::remove(conf);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(conf).constData(), 0600), 0);
        } else {
            QByteArray text = "[General]\nCurrentProfile=Journeyman.xml\n;";
            text += QByteArray(2 << 20, '-') + "\n";
            QFile file(conf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        const QString errPath = m_home.filePath("stderr");
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::alarm(20);
            const int err = ::open(QFile::encodeName(errPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            CQtSettingsStore store;
            CSettings settings;
            ReadSettings(settings, store, "/data/Config");
            const bool defaults = settings.m_currentProfile == "Optimum.xml";
            const bool written = WriteSettings(settings, store);
            ::_exit(defaults && !written ? 0 : 3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QFile::remove(conf);
        QVERIFY2(WIFEXITED(status), "the child hung or crashed");
        QCOMPARE(WEXITSTATUS(status), 0);
        QFile err(errPath);
        QVERIFY(err.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(err.readAll()),
                 QStringLiteral("veldras-calc: %1 is not a regular file of at most 1 MB; starting with the default "
                                "settings, which are not saved\n")
                     .arg(conf));
    }

private:
    // Replaces the settings file with hand-written values. QSettings keeps a parsed copy of the
    // file until its size or time changes; every version gets a size of its own, as two may be
    // written within the same millisecond.
    void WriteConf(const QByteArray& values)
    {
        QByteArray text = "[General]\n" + values + ";";
        text += QByteArray(4096 + ++m_version - text.size() - 1, '-') + "\n";
        QFile file(m_home.filePath("VMZ.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir m_home;
    int m_version = 0;
};

QTEST_GUILESS_MAIN(QtSettingsStoreTest)
#include "QtSettingsStoreTest.moc"
