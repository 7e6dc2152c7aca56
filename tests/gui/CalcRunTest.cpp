#include "ScriptedPrompts.h"

#include "app/Commands.h"
#include "app/ui/CalcMainWindow.h"
#include "app/ui/CalcRun.h"
#include "costing/ui/PageCost.h"
#include "data/Repository.h"
#include "order/Order.h"
#include "profile/ui/PageProfile.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/gui/craft");
const std::string kStoredCosts = VELDRAS_TEST_DATA "/gui/craft/Components/Costs.xml";

using Values = std::vector<std::pair<std::string, std::string>>;

// One run of the window: a settings store holding `stored`, the command line `args`, scripted
// prompts.
struct Run
{
    explicit Run(const Values& stored)
    {
        store.m_exists = !stored.empty();
        store.m_values = stored;
    }

    // Opens the window as the program does; false when the run ended before it.
    bool Open(const std::vector<std::string>& args, const QString& dataDir = kDataDir)
    {
        std::string error;
        if (!ParseCommandLine(args, line, error))
            qFatal("%s", error.c_str());
        window = OpenCalculatorWindow(line, dataDir.toStdString(), store, repo, order, prompts);
        return window != nullptr;
    }

    // Shows every page, as a user looking around does, then closes with the close box.
    Values Close()
    {
        for (int i = 0; i < window->Sheet()->count(); ++i)
            window->Sheet()->setCurrentIndex(i);
        window->close();
        // The settings, without the window's own state.
        Values settings;
        for (const auto& value : store.m_values)
            if (value.first.rfind("Window.", 0) != 0)
                settings.push_back(value);
        return settings;
    }

    // "Load..." on the Cost File page, choosing `path`.
    void LoadPriceList(const QString& path)
    {
        prompts.m_paths = QStringList{path};
        auto* cost = qobject_cast<CPageCost*>(window->Sheet()->widget(4));
        window->Sheet()->setCurrentWidget(cost);
        for (QPushButton* button : cost->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Load..."))
                QTest::mouseClick(button, Qt::LeftButton);
    }

    std::vector<std::string> PriceNames() const
    {
        std::vector<std::string> names;
        for (const CComponentPrice& e : repo.m_priceList.Entries())
            names.push_back(e.m_name);
        return names;
    }

    CCommandLine line;
    CMemorySettingsStore store;
    CRepository repo;
    COrder order;
    CScriptedPrompts prompts;
    std::unique_ptr<CCalcMainWindow> window;
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray PriceList(const char* component)
{
    return QByteArray("<componentlist>\n<component>\n<component-name>") + component +
        "</component-name>\n<component-type>Metal</component-type>\n<component-cost>5c</component-cost>\n"
        "</component>\n</componentlist>\n";
}

} // namespace

class CalcRunTest : public QObject
{
    Q_OBJECT

private slots:
    // A data directory named on the command line that is not a folder ends the run with a
    // message, before anything is read or written.
    void missingDataDirectoryEndsTheRun()
    {
        for (const QString& dir :
             {kDataDir + QStringLiteral("/Missing"), kDataDir + QStringLiteral("/Profiles/Smith.xml")}) {
            Run run({});
            QVERIFY(!run.Open({"--data-dir", dir.toStdString()}, dir));
            QCOMPARE(run.prompts.m_messages, QStringList{QStringLiteral("No data directory ") + dir});
            QVERIFY(!run.store.m_exists);
        }
        Run run({});
        QVERIFY(run.Open({"--data-dir", kDataDir.toStdString()}));
        QVERIFY(run.prompts.m_messages.isEmpty());
    }

    // A profile or price list named for the run that cannot serve is reported once; the run
    // keeps what was stored, and closing writes back what was stored.
    void runOptionsThatCannotServeAreReportedAndNotStored_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString missing = kDataDir + QStringLiteral("/Components/Missing.xml");
        const QString folder = kDataDir + QStringLiteral("/Components");
        QTest::newRow("no such profile") << "--profile"
                                         << "Nobody"
                                         << "No profile Nobody";
        QTest::newRow("missing price list")
            << "--price-list" << missing << "Cannot read " + missing + ": No such file or directory";
        QTest::newRow("price list is a folder")
            << "--price-list" << folder << "Cannot read " + folder + ": Is a directory";
        QTest::newRow("not a price list")
            << "--price-list" << kDataDir + QStringLiteral("/Profiles/Novice.xml") << "File is not a valid Cost File";
    }
    void runOptionsThatCannotServeAreReportedAndNotStored()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const Values stored{{"CurrentCostFile", kStoredCosts}, {"CurrentProfile", "Smith"}};
        Run run(stored);
        QVERIFY(run.Open({option.toStdString(), value.toStdString()}));
        QCOMPARE(run.prompts.m_messages, QStringList{message});
        QCOMPARE(run.repo.CurrentProfileName(), std::string("Smith"));
        QCOMPARE(run.repo.CurrentCostFile(), kStoredCosts);
        QCOMPARE(run.PriceNames(),
                 (std::vector<std::string>{"Iron Ingot", "Leather Strip", "Whetstone", "Polishing Paste"}));
        auto* cost = qobject_cast<CPageCost*>(run.window->Sheet()->widget(4));
        QCOMPARE(cost->FileEdit()->text(), QString::fromStdString(kStoredCosts));
        auto* profile = qobject_cast<CPageProfile*>(run.window->Sheet()->widget(3));
        QCOMPARE(run.Close(), stored);
        QCOMPARE(profile->ProfileCombo()->currentText(), QStringLiteral("Smith"));
        QCOMPARE(run.prompts.m_messages.size(), 1);
    }

    // A profile and price list named for one run serve it and are not stored at close, unless
    // the user chose another in the window.
    void valuesForOneRunAreNotWrittenBack_data()
    {
        QTest::addColumn<bool>("chosenInWindow");
        QTest::newRow("left as they were") << false;
        QTest::newRow("chosen in the window") << true;
    }
    void valuesForOneRunAreNotWrittenBack()
    {
        QFETCH(bool, chosenInWindow);
        QTemporaryDir dir;
        const QString runCosts = dir.filePath(QStringLiteral("RunOnly.xml"));
        WriteFile(runCosts, PriceList("Mithril Bar"));
        const Values stored{{"CurrentCostFile", kStoredCosts}, {"CurrentProfile", "Smith"}};
        Run run(stored);
        QVERIFY(run.Open({"--profile", "Novice", "--price-list", runCosts.toStdString()}));
        QVERIFY(run.prompts.m_messages.isEmpty());
        QCOMPARE(run.repo.CurrentProfileName(), std::string("Novice"));
        QCOMPARE(run.PriceNames(), std::vector<std::string>{"Mithril Bar"});
        const QString chosen = dir.filePath(QStringLiteral("Chosen.xml"));
        WriteFile(chosen, PriceList("Gold Bar"));
        if (chosenInWindow) {
            run.LoadPriceList(chosen);
            QCOMPARE(run.PriceNames(), std::vector<std::string>{"Gold Bar"});
        }
        QCOMPARE(run.Close(),
                 (Values{{"CurrentCostFile", chosenInWindow ? chosen.toStdString() : kStoredCosts},
                         {"CurrentProfile", "Smith"}}));
    }

    // When the stored price list does not load, the run falls back to the first list of the
    // data directory; that list is not stored, so it cannot follow the user to another data
    // directory. A list the user loads is stored.
    void fallbackPriceListIsNotStored_data()
    {
        QTest::addColumn<bool>("storedValue");
        QTest::addColumn<bool>("chosenInWindow");
        QTest::newRow("nothing stored") << false << false;
        QTest::newRow("stored list missing") << true << false;
        QTest::newRow("nothing stored, list chosen") << false << true;
        QTest::newRow("stored list missing, list chosen") << true << true;
    }
    void fallbackPriceListIsNotStored()
    {
        QFETCH(bool, storedValue);
        QFETCH(bool, chosenInWindow);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Config"));
        WriteFile(data + QStringLiteral("/Components/a.xml"), PriceList("Copper Bar"));
        WriteFile(data + QStringLiteral("/Components/b.xml"), PriceList("Tin Bar"));
        const std::string storedCosts = storedValue ? dir.filePath(QStringLiteral("Gone.xml")).toStdString()
                                                    : std::string("ComponentCosts_ICE.xml");
        Run run(storedValue ? Values{{"CurrentCostFile", storedCosts}, {"CurrentProfile", "Optimum.xml"}} : Values{});
        QVERIFY(run.Open({}, data));
        QCOMPARE(QString::fromStdString(run.repo.CurrentCostFile()),
                 QDir(data).filePath(QStringLiteral("Components/a.xml")));
        QCOMPARE(run.PriceNames(), std::vector<std::string>{"Copper Bar"});

        const QString chosen = QDir(data).filePath(QStringLiteral("Components/b.xml"));
        if (chosenInWindow) {
            run.LoadPriceList(chosen);
            QCOMPARE(run.PriceNames(), std::vector<std::string>{"Tin Bar"});
        }
        const Values written = run.Close();
        QCOMPARE(written.size(), size_t(2));
        QCOMPARE(written[0].first, std::string("CurrentCostFile"));
        QCOMPARE(QString::fromStdString(written[0].second),
                 chosenInWindow ? chosen : QString::fromStdString(storedCosts));
    }
};

QTEST_MAIN(CalcRunTest)
#include "CalcRunTest.moc"
