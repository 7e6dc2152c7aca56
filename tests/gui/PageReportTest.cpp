/*
 * Tests the calculator's Reports page by driving its widgets as a user would with QtTest. It
 * checks the grids, labels, clipboard and written files against fixed values, expected files, or
 * the output of the report command run as a separate process on the same fixture data. Each test
 * builds its own Calc fixture. Calc loads the repository, builds the main window with a memory
 * settings store and scripted prompts, replaces the page's browser opener with a recorder, and
 * shows the Reports page. The scripted prompts record every question, dialog and message, and
 * answer from queued texts, paths and answers; with nothing queued, the prompt is cancelled. Tests
 * that redirect the cache folder set XDG_CACHE_HOME before building Calc and unset it afterwards.
 */
#include "CaptionsFit.h"
#include "PageTestContext.h"
#include "ScriptedPrompts.h"

#include "app/ui/CalcMainWindow.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "costing/Export.h"
#include "costing/ui/PageReport.h"
#include "data/Inventory.h"
#include "data/Repository.h"
#include "data/TextUtil.h"
#include "order/Order.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Passed to the report command as --data-dir too, so the window and the command read the same
// fixture data.
const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/cli/Config");
const QString kExpectedDir = QStringLiteral(VELDRAS_TEST_DATA "/cli/expected");
// The order that the window (through LoadKit) and the report command (through --order) both price.
const QString kKitOrder = kDataDir + QStringLiteral("/Orders/Kit.xml");
// Set as the current profile in the window's settings and passed as --profile to the command, so
// both sides price with the same profile.
const char* const kProfile = "Optimum.xml";

// The calculator on the fixture data with the Reports page shown; the page's browser is a
// recorder.
struct Calc
{
    // The steps run in order: the repository is loaded and its profile set before the window is
    // built from it, and the recorder is installed before the page can open anything. The page is
    // only selected once the window is shown. dataDir defaults to the shared fixture; the
    // owned-materials test passes a private copy it may write to.
    explicit Calc(const QString& dataDir = kDataDir)
    {
        LoadRepository(repo, store, dataDir.toStdString());
        repo.m_settings.m_currentProfile = kProfile;
        window = std::make_unique<CCalcMainWindow>(repo, store, order, prompts);
        page = window->findChild<CPageReport*>();
        // The lambda keeps this, so every URL the page would hand to a browser lands in opened
        // instead.
        page->SetUrlOpener([this](const QUrl& url) { opened << url; });
        window->show();
        window->Sheet()->setCurrentWidget(page);
    }

    // QVERIFY inside this void helper returns only from Add when the formula is missing; the
    // calling test is marked failed but its own code goes on. Adding a line does not rebuild the
    // report, so callers follow with ShowReportsAgain.
    void Add(const char* name, int qty, std::vector<std::string> techs = {})
    {
        const CFormula* formula = repo.FindFormulaAnyCraft(name);
        QVERIFY(formula);
        order.AddOrderLine(COrderLine(*formula, 0, std::move(techs)), qty);
    }

    // Tests read the grids straight after this call, without ShowReportsAgain.
    void LoadKit() { QVERIFY(order.LoadOrderFile(repo, kKitOrder.toStdString(), true)); }

    // Takes the first descendant button whose caption matches exactly. qFatal aborts the whole
    // test run, not just the test, when none matches.
    QAbstractButton* Button(const QString& caption) const
    {
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (b->text() == caption)
                return b;
        qFatal("no button %s", qPrintable(caption));
    }

    // Clicks a button where its caption or its box is, as a user does.
    static void ClickButton(QAbstractButton* button)
    {
        // Check boxes and radio buttons are clicked 6 pixels from their left edge at half height,
        // on their indicator. Other buttons get the null point, which QTest treats as the widget's
        // centre.
        const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(6, button->height() / 2) : QPoint());
    }
    void Click(const QString& caption) const { ClickButton(Button(caption)); }

    // The Craft page and back, as a user adding to the order does: showing the page rebuilds.
    void ShowReportsAgain() const
    {
        // Index 0 is taken to be the Craft page; leaving the Reports page and selecting it again
        // is what triggers the rebuild.
        window->Sheet()->setCurrentIndex(0);
        window->Sheet()->setCurrentWidget(page);
    }

    void ChooseFilter(const QString& preset) const
    {
        QComboBox* combo = page->FilterCombo();
        // Focus first, as a user's choice would have it.
        combo->setFocus();
        const int index = combo->findText(preset);
        // A preset missing from the combo fails the test and returns from this helper before
        // anything is chosen.
        QVERIFY(index >= 0);
        // As the keyboard chooses: the combo reports the user's choice.
        combo->setCurrentIndex(index);
        // setCurrentIndex alone emits currentIndexChanged but never activated, Qt's user-only
        // signal, so activated is emitted by hand for the page to react as it would to a user.
        emit combo->activated(index);
    }

    // A grid row's cells joined with "|".
    static QString Row(const CGridWidget* grid, int row)
    {
        // Row 0 is the header row. Every column is joined, empty ones included, so an empty cell
        // shows as two bars in a row.
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(row, c);
        return cells.join(QLatin1Char('|'));
    }

    // The grids written out the way the report command writes its CSV.
    // The grids as the CSV export lays them out, with the total shown at the end when the
    // crafting charge is part of it.
    QByteArray GridsAsCsv(bool withTotal) const
    {
        // The header line and each section are followed by kLineEnd from the export code, so the
        // line endings match whatever the command writes.
        std::string out = "\xEF\xBB\xBFItem, Base Cost, Total Cost" + std::string(kLineEnd) + std::string(kLineEnd);
        // CsvField quotes a cell the way the export does, so a name holding a comma compares
        // equal.
        const auto field = [](const CGridWidget* grid, int r, int c) {
            return CsvField(grid->TextMatrix(r, c).toStdString());
        };
        const CGridWidget* products = page->ProductsGrid();
        // Starts at 1 to skip the header and runs through the last row, so the grid's "Total" row
        // is written too. Only columns 0, 3 and 4 are taken; the Crafts column and the empty one
        // are left out.
        for (int r = 1; r < products->Rows(); ++r)
            out += field(products, r, 0) + ", " + field(products, r, 3) + ", " + field(products, r, 4) +
                std::string(kLineEnd);
        // Two empty lines close the products section before the resources header.
        out += std::string(kLineEnd) + std::string(kLineEnd) + "Resource, Quantity, Efficiency, Unit Cost, Total Cost" +
            std::string(kLineEnd) + std::string(kLineEnd);
        const CGridWidget* resources = page->ResourcesGrid();
        for (int r = 1; r < resources->Rows(); ++r) {
            // The first five columns, separated by comma and space, with nothing after the last.
            for (int c = 0; c < 5; ++c)
                out += field(resources, r, c) + (c < 4 ? ", " : "");
            out += kLineEnd;
        }
        // The command only prints this line when the crafting charge is on, so the caller says
        // whether it belongs.
        if (withTotal)
            out += std::string(kLineEnd) + "Total Cost, " + page->TotalLabel()->text().toStdString() +
                std::string(kLineEnd);
        return QByteArray::fromStdString(out);
    }

    // Declared before window, so the store, repository, order and prompts the window is built on
    // are destroyed after it.
    CMemorySettingsStore store;
    CRepository repo;
    COrder order;
    CScriptedPrompts prompts;
    // Members are destroyed in reverse order, so the window goes first while everything it refers
    // to still exists.
    std::unique_ptr<CCalcMainWindow> window;
    // Owned by window; found once in the constructor.
    CPageReport* page = nullptr;
    // Every URL the page asked to open, in order.
    QList<QUrl> opened;
};

// Runs the report command on the fixture data; its standard output.
QByteArray ReportCommand(const QStringList& args)
{
    // VELDRAS_CALC names the program; initTestCase stops the run when it is unset. --data-dir and
    // --profile come before the caller's arguments.
    QProcess process;
    process.start(qEnvironmentVariable("VELDRAS_CALC"),
                  QStringList{QStringLiteral("--data-dir"), kDataDir, QStringLiteral("--profile"),
                              QString::fromLatin1(kProfile)} +
                      args);
    // Waits up to 60 seconds. On a timeout or a non-zero exit, stderr goes to the log, but
    // whatever stdout was produced is still returned; callers check for empty output or compare
    // it.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << process.readAllStandardError();
    return process.readAllStandardOutput();
}

} // namespace

class PageReportTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test.
    void initTestCase()
    {
        ApplyDesignFont();
        // Without the variable, every comparison with the report command would run an empty
        // program name, so the whole run stops here.
        QVERIFY2(!qEnvironmentVariable("VELDRAS_CALC").isEmpty(), "run through CTest");
    }

    void emptyOrderShowsOnlyTotalRows()
    {
        Calc calc;
        const CGridWidget* products = calc.page->ProductsGrid();
        const CGridWidget* resources = calc.page->ResourcesGrid();
        // The windows count crafts ordered where the order list counts items; exports keep "Qty".
        QCOMPARE(Calc::Row(products, 0), QStringLiteral("Products Requested|Crafts||Base Cost|Final Cost"));
        QCOMPARE(Calc::Row(resources, 0), QStringLiteral("Resources Required|Qty|Efficiency|Unit Cost|Total Cost"));
        // Two rows: the header and the total row, with no order lines between them.
        QCOMPARE(products->Rows(), 2);
        QCOMPARE(resources->Rows(), 2);
        QCOMPARE(Calc::Row(products, 1), QStringLiteral("|||Total|"));
        QCOMPARE(Calc::Row(resources, 1), QStringLiteral("|||Total|"));
        QVERIFY(products->CellBold(1, 0) && products->CellBold(1, 4));
        // With no lines there is no total, not even a zero amount.
        QCOMPARE(calc.page->TotalLabel()->text(), QString());

        // The crafting charge shows in the total alone.
        calc.Click(QStringLiteral("Add Charge For Crafting"));
        QVERIFY(calc.page->Options().m_addCharge);
        // The charge makes the total even with nothing ordered, but the grid's total row stays
        // empty.
        QCOMPARE(calc.page->TotalLabel()->text(), QStringLiteral("1s "));
        QCOMPARE(Calc::Row(products, 1), QStringLiteral("|||Total|"));
        // and beside it, what it holds.
        QCOMPARE(calc.page->TotalNoteLabel()->text(), QStringLiteral("includes crafting charge 1s"));
        QVERIFY(calc.page->TotalNoteLabel()->isVisible());
        // A second click clears the box; the note beside the total is hidden again.
        calc.Click(QStringLiteral("Add Charge For Crafting"));
        QVERIFY(!calc.page->TotalNoteLabel()->isVisible());
    }

    // A resource the price list lacks is said beside the total, marked in the grid, and a
    // double-click on its row asks for its price and adds it to the price list.
    void missingPricesAreSaidMarkedAndOffered()
    {
        Calc calc;
        // Copies the entries and refills the list without Vellum, so exactly one entry fewer
        // remains.
        std::vector<CComponentPrice> entries = calc.repo.m_priceList.Entries();
        calc.repo.m_priceList.Clear();
        for (const CComponentPrice& entry : entries)
            if (entry.m_name != "Vellum")
                calc.repo.m_priceList.Append(entry);
        calc.Add("Ember Scroll", 10);
        calc.ShowReportsAgain();
        CGridWidget* resources = calc.page->ResourcesGrid();
        // Finds Vellum's row by name rather than by a fixed index.
        int row = 1;
        while (row < resources->Rows() && resources->TextMatrix(row, 0) != QLatin1String("Vellum"))
            ++row;
        QVERIFY(row < resources->Rows());
        QCOMPARE(calc.page->TotalNoteLabel()->text(), QStringLiteral("(1 resource without a price)"));
        QVERIFY(resources->CellForeColor(row, 0).isValid());
        // TextMatrix counts the header as row 0, while the model's rows start at the first data
        // row; hence row - 1.
        const QModelIndex cell = resources->model()->index(row - 1, 3);
        QVERIFY(!cell.data(Qt::ToolTipRole).toString().isEmpty());

        // Cancelled: nothing changes.
        const auto doubleClick = [&] {
            // The cell's rectangle is measured again on every call, since the grid may be rebuilt
            // between clicks.
            const QPoint at = resources->visualRect(resources->model()->index(row - 1, 3)).center();
            QTest::mouseClick(resources->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(resources->viewport(), Qt::LeftButton, {}, at);
        };
        // No text is queued, so the price question is cancelled.
        doubleClick();
        QCOMPARE(calc.prompts.m_questions.size(), 1);
        QVERIFY(calc.prompts.m_questions.front().startsWith(QStringLiteral("Vellum has no price.")));
        // The price list still lacks Vellum: one entry fewer than the copy taken at the start.
        QCOMPARE(calc.repo.m_priceList.Entries().size(), entries.size() - 1);

        // Queued before the double-click, so the price question is answered with "3c".
        calc.prompts.m_texts << QStringLiteral("3c");
        doubleClick();
        const CComponentPrice* added = calc.repo.m_priceList.Find("Vellum");
        QVERIFY(added);
        QCOMPARE(added->m_cost.Format(), std::string("3c "));
        QCOMPARE(added->m_type, std::string("Other"));
        QCOMPARE(resources->TextMatrix(row, 3), QStringLiteral("3c "));
        QVERIFY(!resources->CellForeColor(row, 0).isValid());
        QVERIFY(!calc.page->TotalNoteLabel()->isVisible());

        // A priced row asks nothing.
        doubleClick();
        QCOMPARE(calc.prompts.m_questions.size(), 2);
    }

    // The report's headers say what their columns mean.
    void columnHeadersExplainThemselves()
    {
        // Column 0 and empty headers need no tooltip; every other header does, in both grids.
        Calc calc;
        for (const CGridWidget* grid : {calc.page->ProductsGrid(), calc.page->ResourcesGrid()})
            for (int c = 0; c < grid->Cols(); ++c) {
                const QString header = grid->TextMatrix(0, c);
                const QString tip = grid->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
                QVERIFY2(header.isEmpty() || c == 0 || !tip.isEmpty(), qPrintable(header));
            }
        const QString efficiency =
            calc.page->ResourcesGrid()->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString();
        // Column 2 of the resources grid is Efficiency.
        QVERIFY2(efficiency.contains(QStringLiteral("Too Low")), qPrintable(efficiency));
    }

    // Each row gives the types to keep, the boxes to tick, and whether the second price list is in
    // use; the same choices go to the window and to the command.
    void gridsShowWhatTheReportCommandWrites_data()
    {
        QTest::addColumn<QString>("types");     // empty: all
        QTest::addColumn<QStringList>("flags"); // captions of the "Fixed Prices" boxes to tick
        QTest::addColumn<bool>("market");       // the second price list loaded
        QTest::newRow("all types, no fixed prices") << QString() << QStringList() << false;
        QTest::newRow("metal and drops, every fixed price, other prices")
            << QStringLiteral("Metal,Drop")
            << QStringList{QStringLiteral("Add Charge For Crafting"), QStringLiteral("Add Cost Per Item"),
                           QStringLiteral("Add Percentage Markup")}
            << true;
        QTest::newRow("gatherer types, cost per item") << QStringLiteral("Wood,Leather,Essence,Fabric")
                                                       << QStringList{QStringLiteral("Add Cost Per Item")} << false;
    }

    // The window and the report command get the same choices, then the grids are compared with the
    // command's CSV and the total label with the last line of its table.
    void gridsShowWhatTheReportCommandWrites()
    {
        QFETCH(QString, types);
        QFETCH(QStringList, flags);
        QFETCH(bool, market);
        Calc calc;
        QStringList args;
        // The same file is loaded into the window's repository and passed to the command with
        // --price-list.
        if (market) {
            const QString path = QStringLiteral(VELDRAS_TEST_DATA "/cli/Market.xml");
            QVERIFY(calc.repo.LoadPriceList(path.toStdString()));
            args << QStringLiteral("--price-list") << path;
        }
        // The arguments before "report" are the command's general options; the ones after it
        // belong to the report.
        calc.LoadKit();
        args << QStringLiteral("report") << QStringLiteral("--order") << kKitOrder;
        if (!types.isEmpty()) {
            args << QStringLiteral("--types") << types;
            // The ten boxes follow kComponentTypes by index. A box is clicked only when its state
            // differs from the wanted set, since each click toggles it. For "Metal,Drop", boxes 0
            // (Drop) and 6 (Metal) stay as they are if ticked, and the other eight are clicked if
            // they start ticked.
            for (int i = 0; i < 10; ++i)
                if (calc.page->TypeBox(i)->isChecked() !=
                    types.split(QLatin1Char(',')).contains(QString::fromLatin1(kComponentTypes[size_t(i)].data())))
                    Calc::ClickButton(calc.page->TypeBox(i));
        }
        for (const QString& flag : flags) {
            calc.Click(flag);
            // The flag comes from the caption's wording: "Charge" gives --charge, "Item" gives
            // --per-item, anything else --markup.
            args << (flag.contains(QLatin1String("Charge"))     ? QStringLiteral("--charge")
                         : flag.contains(QLatin1String("Item")) ? QStringLiteral("--per-item")
                                                                : QStringLiteral("--markup"));
        }

        const QByteArray csv = ReportCommand(args + QStringList{QStringLiteral("--format"), QStringLiteral("csv")});
        QVERIFY(!csv.isEmpty());
        // The CSV has its total line only when the crafting charge is ticked.
        QCOMPARE(calc.GridsAsCsv(flags.contains(QStringLiteral("Add Charge For Crafting"))), csv);
        // Without --format the command prints a table whose last line carries the total; both
        // sides are trimmed before comparing.
        const QList<QByteArray> table = ReportCommand(args).trimmed().split('\n');
        QCOMPARE("Total Cost: " + calc.page->TotalLabel()->text().trimmed().toUtf8(), table.last().trimmed());
    }

    void orderChangesRebuildTheReport()
    {
        Calc calc;
        calc.Add("Iron Sword", 2);
        calc.Add("Steel Helm", 1);
        calc.ShowReportsAgain();
        const CGridWidget* products = calc.page->ProductsGrid();
        const CGridWidget* resources = calc.page->ResourcesGrid();
        // With no fixed prices, the final cost is crafts times base cost: 2 x 18s 300c = 36s 600c.
        QCOMPARE(Calc::Row(products, 1), QStringLiteral("Iron Sword|2||18s 300c |36s 600c "));
        QCOMPARE(Calc::Row(products, 2), QStringLiteral("Steel Helm|1||12s 850c |12s 850c "));
        // Both lines need iron ingots: one row, 2 x 15 + 1 x 9, its ingredients for 13 batches of 3.
        QCOMPARE(Calc::Row(resources, 1), QStringLiteral("Iron Ingot|39| 50%|1s 200c |46s 800c "));
        // The ingredient row is indented under its resource: 26 ore for the 13 batches is 2 ore a
        // batch, with no efficiency or prices of its own.
        QCOMPARE(Calc::Row(resources, 2), QStringLiteral("  -->(Iron Ore)|26|||"));
        // The resources grid's last row holds its total, the same as the total label while nothing
        // fixed is added.
        QCOMPARE(resources->TextMatrix(resources->Rows() - 1, 4), QStringLiteral("49s 450c "));
        QCOMPARE(calc.page->TotalLabel()->text(), QStringLiteral("49s 450c "));
        // Row kinds and their colours (RGB), data rows counted from 1.
        QCOMPARE(products->CellBackColor(1, 4), ColorFromRgb(0xE0E0F0));
        QCOMPARE(products->CellBackColor(2, 0), ColorFromRgb(0xE8E8F0));
        QCOMPARE(resources->CellBackColor(1, 2), ColorFromRgb(0xF0F0FF));
        QCOMPARE(resources->CellBackColor(2, 0), ColorFromRgb(0xF8F8F8));
        QCOMPARE(resources->CellForeColor(2, 0), ColorFromRgb(0x404040));
        // An ingredient row colours only its first cell's text.
        QVERIFY(!resources->CellForeColor(2, 1).isValid());
        // Row 3 is the products total row, which has no background colour.
        QVERIFY(!products->CellBackColor(3, 0).isValid());
        // After a rebuild the products grid's current cell is row 1, column 4.
        QCOMPARE(products->Row(), 1);
        QCOMPARE(products->ColSel(), 4);

        // Removing item 0 takes one Iron Sword off its line, from 2 to 1, and leaves the line in
        // place. The report is rebuilt by hand since order changes do not rebuild it.
        calc.order.RemoveOrderItem(0);
        calc.window->RebuildReport();
        QCOMPARE(Calc::Row(products, 1), QStringLiteral("Iron Sword|1||18s 300c |18s 300c "));
        // A cleared order brings back the empty state: header and total row, no total.
        calc.order.ClearOrder();
        calc.window->RebuildReport();
        QCOMPARE(products->Rows(), 2);
        QCOMPARE(calc.page->TotalLabel()->text(), QString());
    }

    void markupIsTruncatedPerItem()
    {
        Calc calc;
        // One vellum a scroll at 1c: 10% markup on 1c is nothing, for every one of ten scrolls.
        calc.repo.m_priceList.SetComponentPrice("Vellum", CMoney::FromText("1c"));
        calc.Add("Ember Scroll", 10);
        calc.ShowReportsAgain();
        calc.Click(QStringLiteral("Add Percentage Markup"));
        QVERIFY(calc.page->Options().m_addMarkup);
        // Each scroll costs 1c and 10% of 1c truncates to 0, so ten scrolls give 10 x 1c = 10c.
        QCOMPARE(Calc::Row(calc.page->ProductsGrid(), 1), QStringLiteral("Ember Scroll|10||1c |10c "));
        calc.Click(QStringLiteral("Add Cost Per Item")); // tier 1: 10c a scroll, then 10%
        // Per scroll, 1c + 10c = 11c; 10% of 11c truncates to 1c, giving 12c; ten scrolls make
        // 120c.
        QCOMPARE(Calc::Row(calc.page->ProductsGrid(), 1), QStringLiteral("Ember Scroll|10||1c |120c "));
    }

    void filterPresetsSetTheTypeBoxes_data()
    {
        QTest::addColumn<QString>("preset");
        // Index 0 is Drop and index 6 is Metal, as the other tests read them.
        QTest::addColumn<QString>("checked"); // one character per type: Drop .. Other
        QTest::newRow("No Filter") << QStringLiteral("No Filter") << QStringLiteral("1111111111");
        QTest::newRow("Drops Only") << QStringLiteral("Drops Only") << QStringLiteral("1000000000");
        QTest::newRow("Miner Abilities Only") << QStringLiteral("Miner Abilities Only") << QStringLiteral("0000101100");
        QTest::newRow("Gatherer Abilities Only")
            << QStringLiteral("Gatherer Abilities Only") << QStringLiteral("0011010010");
    }

    void filterPresetsSetTheTypeBoxes()
    {
        QFETCH(QString, preset);
        QFETCH(QString, checked);
        Calc calc;
        calc.LoadKit();
        // Unticking Drop first makes the combo read "Custom", so choosing any preset, "No Filter"
        // included, is a real change.
        Calc::ClickButton(calc.page->TypeBox(0)); // start from a custom set
        QCOMPARE(calc.page->FilterCombo()->currentText(), QStringLiteral("Custom"));
        calc.ChooseFilter(preset);
        QString boxes;
        for (int i = 0; i < 10; ++i)
            boxes += calc.page->TypeBox(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(boxes, checked);
        // The report follows: iron ingots (Metal) are priced only when metal is checked.
        const bool metal = checked[6] == QLatin1Char('1');
        QCOMPARE(calc.page->ResourcesGrid()->TextMatrix(1, 3),
                 metal ? QStringLiteral("1s 200c ") : QStringLiteral("-"));
    }

    void typeBoxesSwitchToCustomAndCustomChangesNothing()
    {
        Calc calc;
        calc.LoadKit();
        CGridWidget* resources = calc.page->ResourcesGrid();
        // Iron Ingot's total before any box is changed.
        QCOMPARE(resources->TextMatrix(1, 4), QStringLiteral("50s 400c "));
        Calc::ClickButton(calc.page->TypeBox(6)); // Metal off
        QCOMPARE(calc.page->FilterCombo()->currentText(), QStringLiteral("Custom"));
        QCOMPARE(resources->TextMatrix(1, 4), QStringLiteral("-"));
        QCOMPARE(resources->TextMatrix(1, 2), QStringLiteral(" 40%")); // the efficiency stays

        // "Custom" keeps the boxes and the report as they are.
        resources->SetTextMatrix(1, 4, QStringLiteral("marker"));
        calc.ChooseFilter(QStringLiteral("Custom"));
        QVERIFY(!calc.page->TypeBox(6)->isChecked());
        // Drop, untouched, is still ticked.
        QVERIFY(calc.page->TypeBox(0)->isChecked());
        QCOMPARE(resources->TextMatrix(1, 4), QStringLiteral("marker"));
    }

    void viewButtonsPlaceTheGrids_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("products");
        QTest::addColumn<bool>("resources");
        QTest::newRow("both") << QStringLiteral("Order List and Resource List") << true << true;
        QTest::newRow("order only") << QStringLiteral("Order List Only") << true << false;
        QTest::newRow("resources only") << QStringLiteral("Resource List Only") << false << true;
    }

    // Both grids share the column below the view buttons, the products above and taller; one
    // grid alone takes the whole column. Either way they are as wide as their columns need.
    void viewButtonsPlaceTheGrids()
    {
        QFETCH(QString, button);
        QFETCH(bool, products);
        QFETCH(bool, resources);
        Calc calc;
        CGridWidget* productsGrid = calc.page->ProductsGrid();
        CGridWidget* resourcesGrid = calc.page->ResourcesGrid();
        calc.Click(QStringLiteral("Order List and Resource List"));
        QVERIFY(productsGrid->isVisible() && resourcesGrid->isVisible());
        const QRect productsBoth = productsGrid->geometry();
        const QRect resourcesBoth = resourcesGrid->geometry();
        // The products grid sits fully above the resources grid and is taller; both start at the
        // same left edge.
        QVERIFY(productsBoth.bottom() < resourcesBoth.top());
        QVERIFY(productsBoth.height() > resourcesBoth.height());
        QCOMPARE(productsBoth.left(), resourcesBoth.left());

        calc.Click(QStringLiteral("Resource List Only"));
        calc.Click(button);
        // Lets the layout settle before sizes and positions are read.
        QCoreApplication::processEvents();
        QCOMPARE(productsGrid->isVisible(), products);
        QCOMPARE(resourcesGrid->isVisible(), resources);
        for (CGridWidget* grid : {productsGrid, resourcesGrid}) {
            if (!grid->isVisible())
                continue;
            // Each shown grid is at least as wide as its columns ask for.
            QVERIFY(grid->width() >= grid->PreferredWidth());
            if (products && resources)
                continue;
            // A single grid starts where the products grid did and reaches at least as far down as
            // the resources grid did.
            QCOMPARE(grid->geometry().top(), productsBoth.top());
            QVERIFY(grid->geometry().bottom() >= resourcesBoth.bottom());
        }
        // The hidden grid's width is compared too.
        QCOMPARE(productsGrid->width(), resourcesGrid->width());
    }

    void csvExportAsksForAFileAndWritesTheReport()
    {
        Calc calc;
        calc.LoadKit();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kit.csv"));
        // Export follows the format combo; CSV asks for a file name first.
        calc.page->FormatCombo()->setCurrentText(QStringLiteral("CSV"));

        // No path is queued, so the save dialog is cancelled and no file is written.
        calc.Click(QStringLiteral("Export...")); // cancelled: nothing happens
        QVERIFY(!QFile::exists(path));
        QCOMPARE(calc.prompts.m_dialogs.size(), 1);
        const CScriptedPrompts::Dialog& dialog = calc.prompts.m_dialogs.front();
        QVERIFY(dialog.m_save);
        QCOMPARE(dialog.m_filter, QStringLiteral("CSV Files (*.csv)"));
        QCOMPARE(dialog.m_suffix, QStringLiteral("csv"));
        // Canonical paths, so the comparison holds however the data path is spelled. The dialog
        // opens in the data directory's Orders folder.
        QCOMPARE(QDir(dialog.m_dir).canonicalPath(), QDir(kDataDir + QStringLiteral("/Orders")).canonicalPath());

        // The next save dialog answers with this path.
        calc.prompts.m_paths << path;
        calc.Click(QStringLiteral("Export..."));
        QCOMPARE(ReadFile(path), ReadFile(kExpectedDir + QStringLiteral("/report-kit.csv")));
        // CSV export opens nothing in the browser and shows no message.
        QVERIFY(calc.opened.isEmpty());
        QVERIFY(calc.prompts.m_messages.isEmpty());

        // A file that cannot be written is reported.
        calc.prompts.m_paths << dir.filePath(QStringLiteral("missing/kit.csv"));
        calc.Click(QStringLiteral("Export..."));
        QCOMPARE(calc.prompts.m_messages.size(), 1);
        QVERIFY(calc.prompts.m_messages.front().startsWith(QStringLiteral("Cannot write ")));
        QVERIFY(calc.prompts.m_messages.front().contains(QStringLiteral("kit.csv")));
    }

    void htmlExportOpensThePageInTheBrowser_data()
    {
        // Each row shapes the data directory's Tmp differently; fallback says whether the page is
        // expected in the cache folder rather than in Tmp.
        QTest::addColumn<QString>("tmp"); // what the data directory's Tmp is
        QTest::addColumn<bool>("fallback");
        QTest::newRow("Tmp folder") << QStringLiteral("folder") << false;
        QTest::newRow("Tmp missing") << QStringLiteral("missing") << false;
        QTest::newRow("Tmp cannot be created") << QStringLiteral("file") << true;
        QTest::newRow("Tmp read-only") << QStringLiteral("read-only") << true;
        // The page is never written through a link: a Tmp that is one is passed over, a link
        // at order.html is replaced; the files they point to stay as they were.
        QTest::newRow("Tmp link") << QStringLiteral("link") << true;
        QTest::newRow("Tmp dangling link") << QStringLiteral("dangling") << true;
        QTest::newRow("order.html link") << QStringLiteral("page link") << false;
    }

    void htmlExportOpensThePageInTheBrowser()
    {
        QFETCH(QString, tmp);
        QFETCH(bool, fallback);
#ifdef _WIN32
        if (tmp == QLatin1String("read-only"))
            QSKIP("a folder's permission bits are POSIX; Windows folders take access control lists");
#else
        // On POSIX, root writes into a read-only folder anyway, so the fallback would not happen.
        if (tmp == QLatin1String("read-only") && geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
#endif
        QTemporaryDir home;
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
        Calc calc;
        calc.LoadKit();
        const QString tmpDir = home.filePath(QStringLiteral("Config/Tmp"));
        calc.repo.m_settings.m_tmpDir = tmpDir.toStdString();
        // The parent folder always exists, so only Tmp itself differs between rows.
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Config"))));
        if (tmp == QLatin1String("folder") || tmp == QLatin1String("read-only"))
            QVERIFY(QDir().mkpath(tmpDir));
        // A plain file where Tmp should be, so no folder can be made there.
        if (tmp == QLatin1String("file")) {
            QFile file(tmpDir);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (tmp == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(tmpDir, QFile::ReadOwner | QFile::ExeOwner));
        // What a link may point at: a folder elsewhere and a file of the user's.
        const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
        const QString victim = home.filePath(QStringLiteral("victim"));
        QVERIFY(QDir().mkpath(elsewhere));
        {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me\n");
        }
        // Tmp is a link to an existing folder elsewhere.
        if (tmp == QLatin1String("link"))
            QVERIFY(QFile::link(elsewhere, tmpDir));
        // Tmp is a link to a path that does not exist yet, below elsewhere.
        if (tmp == QLatin1String("dangling"))
            QVERIFY(QFile::link(home.filePath(QStringLiteral("elsewhere/new")), tmpDir));
        if (tmp == QLatin1String("page link")) {
            QVERIFY(QDir().mkpath(tmpDir));
            // Relative to Config/Tmp/order.html, "../../victim" climbs to home and names the
            // user's file there.
            QVERIFY(QFile::link(QStringLiteral("../../victim"), tmpDir + QStringLiteral("/order.html")));
        }

        // The format combo is left as it starts, and the expected result is the HTML page.
        calc.Click(QStringLiteral("Export..."));
        const QString expectedPath = fallback
            ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/order.html")
            : tmpDir + QStringLiteral("/order.html");
        QVERIFY(expectedPath.startsWith(home.path()));
        // Exactly one URL is opened: the written page as a local file.
        QCOMPARE(calc.opened, QList<QUrl>{QUrl::fromLocalFile(expectedPath)});
        // The page the report command writes, with a line under the title saying what the
        // numbers rest on.
        QByteArray expected = ReadFile(kExpectedDir + QStringLiteral("/report-kit.html"));
        const QByteArray title = "<H3>Items To Craft</H3>";
        // The expected file's own line ending is used, so the inserted line matches it.
        const QByteArray eol = expected.contains("\r\n") ? "\r\n" : "\n";
        // The start of the line after the one holding the title.
        const qsizetype lineEnd = expected.indexOf(eol, expected.indexOf(title)) + eol.size();
        // If the ending is not found, indexOf returns -1 and lineEnd becomes eol.size() - 1, which
        // fails this check.
        QVERIFY(lineEnd > eol.size());
        expected.insert(lineEnd,
                        "<p class=\"assumptions\">Data directory: " + kDataDir.toUtf8() +
                            "; profile: Optimum.xml; price list: " +
                            QByteArray::fromStdString(calc.repo.CurrentCostFile()) + "</p>" + eol);
        QCOMPARE(ReadFile(expectedPath), expected);
        // HTML export asks for no file.
        QVERIFY(calc.prompts.m_dialogs.isEmpty());
        if (fallback) {
            // The page is not in Tmp: the user is told where it went.
            QCOMPARE(calc.prompts.m_messages.size(), 1);
            QVERIFY2(calc.prompts.m_messages.front().contains(QDir::toNativeSeparators(expectedPath)),
                     qPrintable(calc.prompts.m_messages.front()));
        } else {
            QVERIFY(calc.prompts.m_messages.isEmpty());
        }
        // The page is a real file; a link at order.html was replaced, not written through.
        QVERIFY(!QFileInfo(expectedPath).isSymLink());
        // The files a link pointed to are unchanged, and nothing was created in the other folder.
        QCOMPARE(ReadFile(victim), QByteArray("keep me\n"));
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        // Write permission comes back so QTemporaryDir can remove the folder.
        QFile::setPermissions(tmpDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Later tests see the default cache location again.
        qunsetenv("XDG_CACHE_HOME");
    }

    void htmlExportThatCannotBeWrittenIsReported()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Neither Tmp nor the cache folder can be made: both lie below a plain file.
        qputenv("XDG_CACHE_HOME", blocker.fileName().toLocal8Bit() + "/cache");
        Calc calc;
        calc.repo.m_settings.m_tmpDir = (blocker.fileName() + QStringLiteral("/Tmp")).toStdString();
        calc.Click(QStringLiteral("Export..."));
        // Unset straight after the click, before any check can end the test.
        qunsetenv("XDG_CACHE_HOME");
        // Nothing is opened, and the single message names the page that could not be written.
        QVERIFY(calc.opened.isEmpty());
        QCOMPARE(calc.prompts.m_messages.size(), 1);
        QVERIFY(calc.prompts.m_messages.front().startsWith(QStringLiteral("Cannot write ")));
        QVERIFY(calc.prompts.m_messages.front().contains(QStringLiteral("order.html")));
    }

    void copyPutsTheShoppingListOnTheClipboard()
    {
        Calc calc;
        calc.LoadKit();
        // One line per resource row; ingredients are indented two spaces under their resource, and
        // there is no trailing newline.
        const QString expected = QStringLiteral("42 x Iron Ingot\n"
                                                "  26 x Iron Ore\n"
                                                "  26 x Coal\n"
                                                "2 x Leather Strip\n"
                                                "  2 x Raw Hide\n"
                                                "2 x Whetstone\n"
                                                "4 x Polishing Paste\n"
                                                "1 x Wolf Fang\n"
                                                "1 x Tar & Pitch\n"
                                                "14 x Rivets, Small\n"
                                                "3 x Vellum");
        // Cleared first, so text left from earlier cannot make the check pass.
        QGuiApplication::clipboard()->clear();
        calc.Click(QStringLiteral("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        QGuiApplication::clipboard()->clear();
        CGridWidget* resources = calc.page->ResourcesGrid();
        resources->setFocus();
        // With a single cell selected, Ctrl+C still copies the whole list, not the cell's text.
        resources->SelectRange(3, 1, 3, 1);
        QTest::keySequence(resources, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void everyControlIsNamedAndEveryCaptionFits()
    {
        Calc calc;
        calc.LoadKit();
        QVERIFY(calc.page->isVisible());
        // Every caption that does not fit is listed; the list must be empty.
        const QStringList cut = CaptionsThatDoNotFit(calc.page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QCOMPARE(calc.page->ProductsGrid()->accessibleName(), QStringLiteral("Products Requested"));
        QCOMPARE(calc.page->ResourcesGrid()->accessibleName(), QStringLiteral("Resources Required"));
        QCOMPARE(calc.page->TotalLabel()->text(), QStringLiteral("53s 550c "));
        // A screen reader reads the amount, within the group named "Total Cost".
        QAccessibleInterface* total = QAccessible::queryAccessibleInterface(calc.page->TotalLabel());
        QVERIFY(total);
        QCOMPARE(total->text(QAccessible::Name), QStringLiteral("53s 550c "));
        QCOMPARE(total->text(QAccessible::Description), QStringLiteral("Total Cost"));
        QVERIFY(total->parent());
        QCOMPARE(total->parent()->text(QAccessible::Name), QStringLiteral("Total Cost"));
        QVERIFY(calc.page->TotalLabel()->font().bold());
        // Every push button, check box and radio button has a caption.
        for (QAbstractButton* b : calc.page->findChildren<QAbstractButton*>())
            if (qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                QVERIFY(!b->text().isEmpty());
        QCOMPARE(calc.page->FilterCombo()->accessibleName(), QStringLiteral("Filter"));
        QCOMPARE(calc.page->FormatCombo()->accessibleName(), QStringLiteral("Export"));
        // The grids expose their cells through their models.
        const QAbstractItemModel* model = calc.page->ResourcesGrid()->model();
        // Model row 0 is the first data row, matching TextMatrix row 1.
        QCOMPARE(model->data(model->index(0, 0)).toString(), QStringLiteral("Iron Ingot"));
    }

    // The worked example of owned materials, with "Owned" edited in the grid as a player does.
    void ownedMaterialsAreEditedInTheGridAndSaved()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Config"));
        // The fixture is copied with cp into a temporary folder, since the test saves the
        // inventory into its data.
        QVERIFY(QProcess::execute(
                    QStringLiteral("cp"),
                    {QStringLiteral("-r"), QStringLiteral(VELDRAS_TEST_DATA "/inventory/Config"), data}) == 0);
        Calc calc(data);
        QVERIFY(calc.order.LoadOrderFile(calc.repo, (data + QStringLiteral("/Orders/Swords.xml")).toStdString(), true));
        calc.ShowReportsAgain();
        CPageReport& page = *calc.page;
        CGridWidget& grid = *page.ResourcesGrid();

        // The inventory is not empty, so it is used from the start.
        QVERIFY(page.UseOwnedBox()->isChecked());
        // "Owned" and "To Get" sit at columns 2 and 3, making seven columns.
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("Owned"));
        QCOMPARE(grid.TextMatrix(0, 3), QStringLiteral("To Get"));
        // Cells are trimmed, so the padding in money and efficiency texts does not matter.
        const auto row = [&grid](int r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c).trimmed();
            return cells.join(QLatin1Char('|'));
        };
        // To Get is Qty minus Owned: 45 - 10 = 35; 35 x 2s = 70s.
        QCOMPARE(row(1), QStringLiteral("Steel Ingot|45|10|35|100%|2s|70s"));
        // 21 - 6 = 15; 15 x 1s 500c = 22s 500c.
        QCOMPARE(row(2), QStringLiteral("Iron Bar|21|6|15|100%|1s 500c|22s 500c"));
        QCOMPARE(row(3), QStringLiteral("-->(Iron Ore)|10|4|6|||"));
        // The still-to-buy amount is the sum of the totals: 70s + 22s 500c = 92s 500c.
        QCOMPARE(page.StillToBuyLabel()->text(), QStringLiteral("92s 500c "));
        QVERIFY(page.StillToBuyLabel()->isVisible());

        // Typing a digit in the "Owned" cell opens its editor; Enter keeps the number.
        grid.setFocus();
        grid.SelectRange(1, 2, 1, 2);
        // The first digit opens the editor and becomes its text; the "0" typed next makes it 20.
        QTest::keyClicks(&grid, QStringLiteral("2"));
        // The open editor; a closed one is hidden until it is deleted.
        const auto openEditor = [&grid]() -> QLineEdit* {
            for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    return e;
            return nullptr;
        };
        QLineEdit* editor = openEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("0"));
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE polls until the committed value shows. 45 - 20 = 25 to get, 25 x 2s = 50s.
        QTRY_COMPARE(row(1), QStringLiteral("Steel Ingot|45|20|25|100%|2s|50s"));
        // 50s + 22s 500c = 72s 500c.
        QCOMPARE(page.StillToBuyLabel()->text(), QStringLiteral("72s 500c "));
        QCOMPARE(calc.repo.m_inventory.Owned("Steel Ingot"), 20);
        CInventory saved;
        // A fresh CInventory reads the file, proving the edit was saved, not only held in memory.
        QCOMPARE(saved.Load((data + QStringLiteral("/Inventory.xml")).toStdString()), CInventory::LoadResult::Loaded);
        QCOMPARE(saved.Owned("Steel Ingot"), 20);

        // Escape cancels an edit; F2 opens the editor of an ingredient row.
        grid.SelectRange(3, 2, 3, 2);
        QTest::keyClick(&grid, Qt::Key_F2);
        editor = openEditor();
        QVERIFY(editor);
        // Ctrl+A selects the editor's text, so the typed digit would replace it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("9"));
        QTest::keyClick(editor, Qt::Key_Escape);
        // After Escape, the owned ore is still 4.
        QCOMPARE(calc.repo.m_inventory.Owned("Iron Ore"), 4);
        QVERIFY(calc.window->isVisible());

        // "Copy" lists what is still to get.
        calc.Click(QStringLiteral("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("25 x Steel Ingot\n15 x Iron Bar\n  6 x Iron Ore"));

        // A save that fails says so and keeps the value as unsaved work.
        QVERIFY(QFile::remove(data + QStringLiteral("/Inventory.xml")));
        QVERIFY(QDir(data).mkdir(QStringLiteral("Inventory.xml")));
        grid.SelectRange(2, 2, 2, 2);
        QTest::keyClick(&grid, Qt::Key_F2);
        editor = openEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("21"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Owning all 21 bars leaves 0 to get and no total for the row.
        QTRY_COMPARE(row(2), QStringLiteral("Iron Bar|21|21|0|100%|1s 500c|"));
        QVERIFY(calc.repo.m_inventoryUnsaved);
        QCOMPARE(calc.prompts.m_messages.size(), 1);
        QVERIFY(calc.prompts.m_messages.front().startsWith(QStringLiteral("Cannot write ")));
        // The folder is removed so the later save can write the file.
        QVERIFY(QDir(data).rmdir(QStringLiteral("Inventory.xml")));

        // Switched off, the report is the one without owned materials.
        calc.Click(QStringLiteral("Use Owned Materials"));
        // With the box off, the Owned and To Get columns go: five columns, with all 45 ingots
        // priced at 2s, 45 x 2s = 90s.
        QCOMPARE(grid.Cols(), 5);
        QCOMPARE(row(1), QStringLiteral("Steel Ingot|45|100%|2s|90s"));
        QVERIFY(!page.StillToBuyLabel()->isVisible());
        calc.Click(QStringLiteral("Use Owned Materials"));

        // "Clear Owned..." asks first; "Cancel" keeps everything, "Clear" empties and saves.
        calc.Click(QStringLiteral("Clear Owned..."));
        QCOMPARE(calc.prompts.m_questions.back(), QStringLiteral("Clear every owned quantity?: Clear / Cancel"));
        QCOMPARE(calc.repo.m_inventory.Owned("Steel Ingot"), 20);
        // Answer 0 picks the first choice, "Clear".
        calc.prompts.m_answers << 0;
        calc.Click(QStringLiteral("Clear Owned..."));
        QVERIFY(calc.repo.m_inventory.Empty());
        QVERIFY(!calc.repo.m_inventoryUnsaved);
        // The file is reloaded into the same CInventory and found empty.
        QCOMPARE(saved.Load((data + QStringLiteral("/Inventory.xml")).toStdString()), CInventory::LoadResult::Loaded);
        QVERIFY(saved.Empty());
        // Nothing is owned, so all 45 are still to get.
        QCOMPARE(row(1), QStringLiteral("Steel Ingot|45|0|45|100%|2s|90s"));
        // With the inventory empty, the button is disabled.
        QVERIFY(!page.ClearOwnedButton()->isEnabled());
    }
};

// Creates the application and runs every private slot above. The class is declared in this file,
// so its moc output is included below.
QTEST_MAIN(PageReportTest)
#include "PageReportTest.moc"
