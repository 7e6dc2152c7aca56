/*
 * Tests the Cost File page of the calculator window. Calc loads the fixture repository, builds the
 * main window and switches its tab to the page; its helpers press buttons by caption, pick filter
 * presets, type into the gold, silver and copper editors, and read the grid back as
 * "name|type|cost". The scripted prompts answer dialogs from queues: m_paths supplies file paths
 * and m_answers supplies question choices, while m_messages, m_questions and m_dialogs record what
 * the page asked. The tests cover banding and filtering, setting prices, loading, duplicate names,
 * editor limits and the two save buttons.
 */
#include "CaptionsFit.h"
#include "ScriptedPrompts.h"

#include "app/ui/CalcMainWindow.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "costing/ui/PageCost.h"
#include "costing/ui/PageReport.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The repository's data directory. The page first shows the cost file that the repository names as
// current.
const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/cli/Config");
// Two entries of one name, a type outside the ten and three drops.
const QString kPrices = QStringLiteral(VELDRAS_TEST_DATA "/gui/cost/Prices.xml");
// A file that is not a price list, used to check that a load is refused.
const QString kNotAPriceList = QStringLiteral(VELDRAS_TEST_DATA "/cli/NotAnOrder.xml");

// The calculator on the fixture data with the Cost File page shown.
struct Calc
{
    // The window keeps references to store, repo, order and prompts. Those members are declared
    // before it and so outlive it, and the repository is loaded and the profile chosen before the
    // window is built.
    Calc()
    {
        LoadRepository(repo, store, kDataDir.toStdString());
        repo.m_settings.m_currentProfile = "Optimum.xml";
        window = std::make_unique<CCalcMainWindow>(repo, store, order, prompts);
        // The page is found by type among the window's children, then made the visible tab.
        page = window->findChild<CPageCost*>();
        window->show();
        window->Sheet()->setCurrentWidget(page);
    }

    QPushButton* Button(const QString& caption) const
    {
        // Buttons are matched by caption. qFatal ends the run when none matches, so Click never
        // receives a null button.
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        qFatal("no button %s", qPrintable(caption));
    }
    void Click(const QString& caption) const { QTest::mouseClick(Button(caption), Qt::LeftButton); }

    void Load(const QString& path)
    {
        // The path is queued first because the scripted prompts answer the open dialog from
        // m_paths.
        prompts.m_paths << path;
        Click(QStringLiteral("Load..."));
    }

    void ChooseFilter(const QString& preset) const
    {
        QComboBox* combo = page->FilterCombo();
        const int index = combo->findText(preset);
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
        // Qt emits activated only on user interaction, not on setCurrentIndex, so it is emitted
        // here to mimic a user's choice.
        emit combo->activated(index);
    }

    // Each shown row as "name|type|cost".
    QStringList Rows() const
    {
        QStringList rows;
        const CGridWidget* grid = page->Grid();
        // Starts at 1 to skip the header row.
        for (int r = 1; r < grid->Rows(); ++r)
            rows << grid->TextMatrix(r, 0) + QLatin1Char('|') + grid->TextMatrix(r, 1) + QLatin1Char('|') +
                    grid->TextMatrix(r, 2);
        return rows;
    }

    // The editors as "name|type|g|s|c".
    QString Editors() const
    {
        return QStringList{page->NameText()->text(), page->TypeText()->text(), page->GoldEdit()->text(),
                           page->SilverEdit()->text(), page->CopperEdit()->text()}
            .join(QLatin1Char('|'));
    }

    void SetPrice(int row, const QString& gold, const QString& silver, const QString& copper)
    {
        // Selecting the row loads its price into the editors. Each editor is then cleared and
        // typed into key by key, so its input rules apply, before "Set" stores the result.
        page->Grid()->SelectRange(row, 0, row, 2);
        for (auto [edit, text] :
             {std::pair{page->GoldEdit(), gold}, {page->SilverEdit(), silver}, {page->CopperEdit(), copper}}) {
            edit->clear();
            QTest::keyClicks(edit, text);
        }
        Click(QStringLiteral("Set"));
    }

    CMemorySettingsStore store;
    CRepository repo;
    COrder order;
    CScriptedPrompts prompts;
    std::unique_ptr<CCalcMainWindow> window;
    CPageCost* page = nullptr;
};

// Returns an empty vector when the file does not load, so comparing it with a real list fails
// instead of passing.
std::vector<CComponentPrice> ReadPriceList(const QString& path)
{
    CPriceList list;
    if (list.Load(path.toStdString()) != CPriceList::LoadResult::Loaded)
        return {};
    return list.Entries();
}

} // namespace

class PageCostTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDesignFont(); }

    void gridShowsTheCheckedTypesBanded()
    {
        Calc calc;
        const CGridWidget* grid = calc.page->Grid();
        // The file box shows the current cost file and cannot be edited.
        QCOMPARE(calc.page->FileEdit()->text(), QString::fromStdString(calc.repo.CurrentCostFile()));
        QVERIFY(calc.page->FileEdit()->isReadOnly());
        QCOMPARE(grid->TextMatrix(0, 0) + grid->TextMatrix(0, 1) + grid->TextMatrix(0, 2),
                 QStringLiteral("ResourceTypeCost"));
        QCOMPARE(calc.Rows().size(), 8);
        // The cost text ends in a space and is split into the editors as 0 gold, 1 silver, 200
        // copper.
        QCOMPARE(calc.Rows().first(), QStringLiteral("Iron Ingot|Metal|1s 200c "));
        QCOMPARE(calc.Editors(), QStringLiteral("Iron Ingot|Metal|0|1|200"));
        // The first data row starts selected across all three columns.
        QCOMPARE(grid->Row(), 1);
        QCOMPARE(grid->ColSel(), 2);
        // Odd and even data rows get different bands, and the middle column is a shade darker than
        // the outer two.
        const uint32_t odd[] = {0xF0F0FF, 0xE8E8F8, 0xF0F0FF};
        const uint32_t even[] = {0xF0F0F0, 0xE8E8E8, 0xF0F0F0};
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(grid->CellBackColor(1, c), ColorFromRgb(odd[c]));
            QCOMPARE(grid->CellBackColor(2, c), ColorFromRgb(even[c]));
        }

        calc.ChooseFilter(QStringLiteral("Miner Abilities Only"));
        QCOMPARE(calc.Rows(),
                 (QStringList{QStringLiteral("Iron Ingot|Metal|1s 200c "), QStringLiteral("Whetstone|Stone|75c "),
                              QStringLiteral("Rivets, Small|Metal|5c ")}));
        // Changing a type box by hand switches the preset to "Custom".
        QTest::mouseClick(calc.page->TypeBox(0), Qt::LeftButton, {}, QPoint(6, calc.page->TypeBox(0)->height() / 2));
        QCOMPARE(calc.page->FilterCombo()->currentText(), QStringLiteral("Custom"));
        QCOMPARE(calc.Rows().size(), 4);
        // Choosing "Custom" again keeps the boxes as they are, so the row count does not change.
        calc.ChooseFilter(QStringLiteral("Custom"));
        QCOMPARE(calc.Rows().size(), 4);

        // Selecting a row shows its price in the editors.
        calc.page->Grid()->SelectRange(3, 0, 3, 2);
        QCOMPARE(calc.Editors(), QStringLiteral("Whetstone|Stone|0|0|75"));
    }

    void setKeepsTheFieldsAsTypedAndTheReportCountsThem()
    {
        Calc calc;
        // indexOf gives -1 when the row is absent, so the +1 makes 0 and fails the check.
        // Otherwise the +1 turns the list index into a grid row past the header.
        const int vellum = calc.Rows().indexOf(QStringLiteral("Vellum|Fabric|40c ")) + 1;
        QVERIFY(vellum > 0);
        // 1500 copper is stored and shown as typed, not carried into silver.
        calc.SetPrice(vellum, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1500"));
        QCOMPARE(calc.page->Grid()->TextMatrix(vellum, 2), QStringLiteral("1500c "));
        QCOMPARE(calc.repo.m_priceList.Find("Vellum")->m_cost.m_copper, 1500);

        // One vellum a scroll: the next report counts it as 1s 500c.
        COrderLine scroll(*calc.repo.FindFormulaAnyCraft("Ember Scroll"));
        calc.order.AddOrderLine(scroll, 1);
        auto* report = calc.window->findChild<CPageReport*>();
        calc.window->Sheet()->setCurrentWidget(report);
        QCOMPARE(report->ProductsGrid()->TextMatrix(1, 3), QStringLiteral("1s 500c "));
        QCOMPARE(report->ResourcesGrid()->TextMatrix(1, 4), QStringLiteral("1s 500c "));

        // The editors take digits only.
        QTest::keyClicks(calc.page->GoldEdit(), QStringLiteral("-x7"));
        QCOMPARE(calc.page->GoldEdit()->text(), QStringLiteral("07"));
    }

    void loadReplacesTheListOrKeepsItWhenTheFileIsNoPriceList()
    {
        Calc calc;
        const QString before = calc.page->FileEdit()->text();
        // Row 1 gets 1 gold with empty silver and copper, an unsaved change that the failed loads
        // below must leave alone.
        calc.SetPrice(1, QStringLiteral("1"), QString(), QString());
        const QStringList rows = calc.Rows();

        // A file that is no price list: the message, and the list, its unsaved price and the
        // current file stay.
        calc.Load(kNotAPriceList);
        QCOMPARE(calc.prompts.m_messages, QStringList{QStringLiteral("File is not a valid Cost File")});
        QCOMPARE(calc.Rows(), rows);
        QCOMPARE(calc.page->FileEdit()->text(), before);
        // Empty silver and copper fields store as zero, so the cost formats as "1g ".
        QCOMPARE(calc.repo.m_priceList.Find("Iron Ingot")->m_cost.Format(), std::string("1g "));
        QCOMPARE(calc.repo.CurrentCostFile(), before.toStdString());

        // A file that cannot be read says why, and changes nothing either.
        calc.prompts.m_messages.clear();
        const QString missing = kDataDir + QStringLiteral("/Components/NoSuchList.xml");
        calc.Load(missing);
        QCOMPARE(calc.prompts.m_messages.size(), 1);
        QVERIFY2(calc.prompts.m_messages.front().startsWith(QStringLiteral("Cannot read ")),
                 qPrintable(calc.prompts.m_messages.front()));
        QCOMPARE(calc.Rows(), rows);
        QCOMPARE(calc.repo.CurrentCostFile(), before.toStdString());

        // The first recorded dialog is the open dialog of the first Load: not a save dialog,
        // filtering XML files and starting in the Components folder.
        const CScriptedPrompts::Dialog& dialog = calc.prompts.m_dialogs.front();
        QVERIFY(!dialog.m_save);
        QCOMPARE(dialog.m_filter, QStringLiteral("XML Files (*.xml)"));
        QCOMPARE(dialog.m_suffix, QStringLiteral("xml"));
        QCOMPARE(QDir(dialog.m_dir).canonicalPath(), QDir(kDataDir + QStringLiteral("/Components")).canonicalPath());

        // A price list: shown without the type outside the ten, and made the current file.
        calc.Load(kPrices);
        QCOMPARE(calc.prompts.m_messages.size(), 1);
        QCOMPARE(calc.Rows(),
                 (QStringList{QStringLiteral("Wolf Fang|Drop|2s "), QStringLiteral("Iron Ingot|Metal|1s 200c "),
                              QStringLiteral("Spare Cog|Gizmo|5c "), QStringLiteral("Wolf Fang|Drop|3s "),
                              QStringLiteral("Bone Dust|Drop|120c ")}));
        QCOMPARE(calc.page->FileEdit()->text(), kPrices);
        QCOMPARE(calc.repo.CurrentCostFile(), kPrices.toStdString());

        // A type outside the ten is listed under "Others".
        QTest::mouseClick(calc.page->TypeBox(9), Qt::LeftButton, {}, QPoint(6, calc.page->TypeBox(9)->height() / 2));
        QCOMPARE(calc.Rows().size(), 4);
        QVERIFY(!calc.Rows().contains(QStringLiteral("Spare Cog|Gizmo|5c ")));
    }

    // Lookups take the first entry of a name: a later row of that name is drawn greyed and
    // says that nothing uses it, and "Set" changes the selected row only.
    void laterRowsOfANameAreShownUnused()
    {
        Calc calc;
        calc.Load(kPrices);
        const CGridWidget* grid = calc.page->Grid();
        const QAbstractItemModel* model = grid->model();
        const QString unused = QStringLiteral("Not used: an earlier row of this name sets the price");
        for (int row = 1; row < grid->Rows(); ++row) {
            // Grid row 4 is the second "Wolf Fang" in kPrices. Only its cells get the tooltip and
            // a foreground colour; every other cell leaves CellForeColor invalid.
            const bool later = row == 4; // the second "Wolf Fang"
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(model->data(model->index(row - 1, c), Qt::ToolTipRole).toString(), later ? unused : QString());
                QCOMPARE(grid->CellForeColor(row, c).isValid(), later);
            }
        }
        QVERIFY(grid->CellForeColor(4, 0) != calc.page->palette().color(QPalette::Text));

        // Setting row 4 changes entry 3 only, so the name lookup still returns the first entry's
        // 2s. Setting row 1 afterwards moves the lookup to 4s.
        calc.SetPrice(4, QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("0"));
        QCOMPARE(calc.Rows()[3], QStringLiteral("Wolf Fang|Drop|7s "));
        QCOMPARE(calc.Rows()[0], QStringLiteral("Wolf Fang|Drop|2s "));
        QCOMPARE(calc.repo.m_priceList.Entries()[3].m_cost.Format(), std::string("7s "));
        QCOMPARE(calc.repo.m_priceList.FindComponentPrice("Wolf Fang").m_cost.Format(), std::string("2s "));
        calc.SetPrice(1, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("0"));
        QCOMPARE(calc.repo.m_priceList.FindComponentPrice("Wolf Fang").m_cost.Format(), std::string("4s "));
        QCOMPARE(calc.repo.m_priceList.Entries()[3].m_cost.Format(), std::string("7s "));
    }

    // The editors show every part of a price, gold counting each "m" as 100 gold, and "Set"
    // without typing leaves the price exactly as it was, fields and all.
    void setWithoutTypingKeepsTheWholePrice_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("editors");
        // Each row pairs a price with the editors' "gold|silver|copper". An "m" counts as 100
        // gold, so "1m 50g " shows 150 gold and 2147483647m 99g shows 214748364799.
        QTest::newRow("m and gold") << "1m 50g "
                                    << "150|0|0";
        QTest::newRow("unnormalised copper") << "1500c "
                                             << "0|0|1500";
        QTest::newRow("largest") << "2147483647m 99g 999s 999c "
                                 << "214748364799|999|999";
        QTest::newRow("empty") << ""
                               << "0|0|0";
        QTest::newRow("unnormalised gold") << "250g "
                                           << "250|0|0";
    }
    void setWithoutTypingKeepsTheWholePrice()
    {
        QFETCH(QString, price);
        QFETCH(QString, editors);
        Calc calc;
        // The list is refilled with a single entry, so grid row 1 and the editors show it.
        calc.repo.m_priceList.Clear();
        calc.repo.m_priceList.Append({"Star Metal", "Metal", CMoney::FromText(price.toStdString())});
        calc.page->FillCostGrid();
        QCOMPARE(calc.Editors(), QStringLiteral("Star Metal|Metal|") + editors);
        const CMoney before = calc.repo.m_priceList.Entries()[0].m_cost;
        // "Set" without typing must store an equal CMoney, keeping fields unnormalised: 1500c
        // stays 1500c and 250g is not split into m and gold.
        calc.Click(QStringLiteral("Set"));
        QCOMPARE(calc.repo.m_priceList.Entries()[0].m_cost, before);
        QCOMPARE(calc.Rows(), QStringList{QStringLiteral("Star Metal|Metal|") + price});

        // A gold typed anew splits into m and gold.
        calc.SetPrice(1, QStringLiteral("351"), QStringLiteral("1"), QStringLiteral("2"));
        QCOMPARE(calc.repo.m_priceList.Entries()[0].m_cost.Format(), std::string("3m 51g 1s 2c "));
    }

    // An editor takes no more than its field stores: what is typed is what is saved.
    void editorsTakeWhatTheirFieldsStore()
    {
        Calc calc;
        // Each editor refuses keys past what its field holds. Gold keeps 11 of the 13 digits.
        // Silver keeps 2147483647, the largest 32-bit int, and drops the final 0. Copper drops the
        // final 8 because 2147483648 would pass that limit.
        calc.SetPrice(1, QStringLiteral("9999999999999"), QStringLiteral("21474836470"), QStringLiteral("2147483648"));
        QCOMPARE(calc.page->GoldEdit()->text(), QStringLiteral("99999999999"));
        QCOMPARE(calc.page->SilverEdit()->text(), QStringLiteral("2147483647"));
        QCOMPARE(calc.page->CopperEdit()->text(), QStringLiteral("214748364"));
        const CMoney cost = calc.repo.m_priceList.Entries()[0].m_cost;
        QCOMPARE(cost.EditorGold(), Q_INT64_C(99999999999));
        QCOMPARE(cost.m_silver, 2147483647);
        QCOMPARE(cost.m_copper, 214748364);
    }

    // "Save As..." writes the rows shown; when the filter leaves rows out it asks first.
    // "Save" writes the whole list, whatever the filter shows, back to the current file; Enter
    // in a price box sets the price as "Set" does.
    void saveWritesTheWholeListToTheCurrentFile()
    {
        Calc calc;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Prices.xml"));
        QVERIFY(QFile::copy(kPrices, file));
        calc.Load(file);
        // "Drops Only" shows Wolf Fang 2s, Wolf Fang 3s and Bone Dust, so grid row 2 is the 3s
        // entry. Only its copper is retyped, giving "3s 1500c ".
        calc.ChooseFilter(QStringLiteral("Drops Only"));
        calc.page->Grid()->SelectRange(2, 0, 2, 2);
        QLineEdit* copper = calc.page->CopperEdit();
        copper->clear();
        QTest::keyClicks(copper, QStringLiteral("1500"));
        QTest::keyClick(copper, Qt::Key_Return);
        QCOMPARE(calc.page->Grid()->TextMatrix(2, 2), QStringLiteral("3s 1500c "));
        QVERIFY(calc.repo.m_priceList.Modified());

        // The dialog count proves that "Save" asks for no path while a current file exists.
        const qsizetype dialogs = calc.prompts.m_dialogs.size();
        calc.Click(QStringLiteral("Save"));
        QCOMPARE(calc.prompts.m_dialogs.size(), dialogs); // no file asked for
        QVERIFY(calc.prompts.m_questions.isEmpty());
        // The file gets all five entries although the filter shows three.
        QVERIFY(ReadPriceList(file) == calc.repo.m_priceList.Entries());
        QCOMPARE(ReadPriceList(file).size(), size_t(5));
        QVERIFY(!calc.repo.m_priceList.Modified());

        // A file that cannot be written is said, and the prices stay unsaved.
        calc.SetPrice(1, QString(), QString(), QStringLiteral("7"));
        QVERIFY(QFile::remove(file));
        QVERIFY(dir.remove());
        calc.Click(QStringLiteral("Save"));
        QCOMPARE(calc.prompts.m_messages.size(), 1);
        QVERIFY(calc.repo.m_priceList.Modified());

        // A list from no file is saved as a new one.
        QTemporaryDir other;
        const QString named = other.filePath(QStringLiteral("New.xml"));
        // With no current file, "Save" first asks whether to save the shown rows (answered 1, all
        // rows) and then opens a save dialog answered with the new path.
        calc.repo.m_settings.m_currentCostFile.clear();
        calc.prompts.m_answers << 1; // all rows, not only the drops shown
        calc.prompts.m_paths << named;
        calc.Click(QStringLiteral("Save"));
        QVERIFY(calc.prompts.m_dialogs.last().m_save);
        QVERIFY(ReadPriceList(named) == calc.repo.m_priceList.Entries());
        QVERIFY(!calc.repo.m_priceList.Modified());
    }

    void saveAsWritesTheShownRowsOrAllWhenAsked()
    {
        Calc calc;
        calc.Load(kPrices);
        QTemporaryDir dir;
        const QString drops = dir.filePath(QStringLiteral("drops.xml"));
        calc.ChooseFilter(QStringLiteral("Drops Only"));
        calc.SetPrice(2, QString(), QString(), QStringLiteral("1500"));
        // Answers index the choices: 0 Shown Rows, 1 All Rows, 2 Cancel.
        const QString question =
            QStringLiteral("Save only the 3 rows shown, or all 5?: Shown Rows / All Rows / Cancel");
        calc.prompts.m_answers << 0;
        calc.prompts.m_paths << drops;
        calc.Click(QStringLiteral("Save As..."));
        QCOMPARE(calc.prompts.m_questions, QStringList{question});
        QVERIFY(calc.prompts.m_dialogs.last().m_save);
        QCOMPARE(calc.prompts.m_dialogs.last().m_suffix, QStringLiteral("xml"));
        // The shown rows are written in grid order, with row 2 carrying its new 1500c.
        const std::vector<CComponentPrice> expected = {{"Wolf Fang", "Drop", CMoney::FromText("2s")},
                                                       {"Wolf Fang", "Drop", CMoney::FromText("1500c")},
                                                       {"Bone Dust", "Drop", CMoney::FromText("120c")}};
        QVERIFY(ReadPriceList(drops) == expected);
        QCOMPARE(calc.repo.CurrentCostFile(), kPrices.toStdString()); // saving does not change it

        // All rows, the type outside the ten among them, in list order.
        const QString all = dir.filePath(QStringLiteral("all.xml"));
        calc.prompts.m_answers << 1;
        calc.prompts.m_paths << all;
        calc.Click(QStringLiteral("Save As..."));
        std::vector<CComponentPrice> whole = calc.repo.m_priceList.Entries();
        QCOMPARE(whole.size(), size_t(5));
        QVERIFY(ReadPriceList(all) == whole);

        // Cancelled: no file dialog, nothing written.
        const qsizetype dialogs = calc.prompts.m_dialogs.size();
        calc.prompts.m_answers << 2;
        calc.Click(QStringLiteral("Save As..."));
        QCOMPARE(calc.prompts.m_dialogs.size(), dialogs);

        // With no filter every row shows, so nothing is asked.
        const QString noFilter = dir.filePath(QStringLiteral("nofilter.xml"));
        calc.ChooseFilter(QStringLiteral("No Filter"));
        calc.prompts.m_paths << noFilter;
        calc.Click(QStringLiteral("Save As..."));
        // Still three questions: nothing is asked when no filter hides rows.
        QCOMPARE(calc.prompts.m_questions.size(), 3);
        QVERIFY(ReadPriceList(noFilter) == whole);
        QVERIFY(calc.prompts.m_messages.isEmpty());

        // A save that fails is reported.
        calc.prompts.m_paths << dir.filePath(QStringLiteral("missing/prices.xml"));
        calc.Click(QStringLiteral("Save As..."));
        QCOMPARE(calc.prompts.m_messages.size(), 1);
        QVERIFY(calc.prompts.m_messages.front().startsWith(QStringLiteral("Cannot write ")));
        QVERIFY(calc.prompts.m_messages.front().contains(QStringLiteral("prices.xml")));
    }

    void everyControlIsNamedAndEveryCaptionFits()
    {
        Calc calc;
        QVERIFY(calc.page->isVisible());
        // Lists each caption on the page that is drawn cut; empty when every caption fits.
        const QStringList cut = CaptionsThatDoNotFit(calc.page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QCOMPARE(calc.page->Grid()->accessibleName(), QStringLiteral("Components"));
        QCOMPARE(calc.page->FileEdit()->accessibleName(), QStringLiteral("File"));
        QCOMPARE(calc.page->FilterCombo()->accessibleName(), QStringLiteral("Filter"));
        QCOMPARE(calc.page->GoldEdit()->accessibleName(), QStringLiteral("g"));
        QCOMPARE(calc.page->SilverEdit()->accessibleName(), QStringLiteral("s"));
        QCOMPARE(calc.page->CopperEdit()->accessibleName(), QStringLiteral("c"));
        QCOMPARE(calc.page->NameText()->accessibleName(), QStringLiteral("Name"));
        QCOMPARE(calc.page->TypeText()->accessibleName(), QStringLiteral("Type"));
        const QAbstractItemModel* model = calc.page->Grid()->model();
        // The header row is not in the model, so model row 0 is grid row 1, Iron Ingot's cost.
        QCOMPARE(model->data(model->index(0, 2)).toString(), QStringLiteral("1s 200c "));
    }
};

QTEST_MAIN(PageCostTest)
#include "PageCostTest.moc"
