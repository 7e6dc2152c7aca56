/*
 * Tests the calculator's main window end to end through its accessors, its object-named buttons
 * and actions, and a scripted prompt object. The prompt object hands out queued file paths and
 * answers in order and records every file dialog, question and message. `Calc` builds a repository
 * from a data directory, a memory settings store, an order and the prompts, then the window over
 * all four. Tests change `calc.order` directly and read the results from the window's order list,
 * the pages and the store. They cover titles, pages, menus, the order list's columns and in-place
 * editing, loading and saving orders, skipped lines, docking the sheet, closing with or without
 * unsaved work, saved window state, shortcuts, undo and recent orders.
 */
#include "CaptionsFit.h"
#include "PageTestContext.h"
#include "ScriptedPrompts.h"

#include "app/ui/AboutDlg.h"
#include "app/ui/CalcMainWindow.h"
#include "common/ui/CutTextTips.h"
#include "common/ui/GridWidget.h"
#include "costing/ui/PageCost.h"
#include "costing/ui/PageReport.h"
#include "craft/ui/PageCraft.h"
#include "data/Inventory.h"
#include "data/Repository.h"
#include "order/Order.h"
#include "profile/Tryout.h"
#include "profile/ui/PageProfile.h"
#include "profile/ui/PageSkill.h"
#include "profile/ui/PageTryout.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The default data directory: its history names version 2.1, and it holds the formulas "Iron
// Sword" and "Bundle of Arrows" and the Orders fixtures.
const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/gui/calc");
// A data directory with a price list and profiles.
const QString kCraftDir = QStringLiteral(VELDRAS_TEST_DATA "/gui/craft");

// A main window on its own repository, settings store, order and scripted prompts.
struct Calc
{
    // The repository is loaded before the window is made, so the window is built over data that is
    // already read; a directory that does not exist loads nothing, as titleShowsTheLatestVersion
    // relies on.
    explicit Calc(const QString& dataDir = kDataDir)
    {
        LoadRepository(repo, store, dataDir.toStdString());
        window = std::make_unique<CCalcMainWindow>(repo, store, order, prompts);
    }

    // Looks the formula up across all crafts and asserts that it exists; the quantity is not set
    // here but by the AddOrderLine call that takes the line.
    COrderLine Line(const char* name, std::vector<std::string> techs = {}) const
    {
        const CFormula* formula = repo.FindFormulaAnyCraft(name);
        Q_ASSERT(formula);
        return COrderLine(*formula, 0, std::move(techs));
    }

    // The window's order list: column 0 holds the line's name, column 1 its items, and columns 2
    // to 5 its technique icons.
    QTreeWidget* List() const { return window->OrderList(); }

    // Each row as "name qty".
    QStringList Rows() const
    {
        // Column 1 shows items, not crafts: "Bundle of Arrows" added with quantity 3 reads "Bundle
        // of Arrows 15".
        QStringList rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            rows << List()->topLevelItem(i)->text(0) + QLatin1Char(' ') + List()->topLevelItem(i)->text(1);
        return rows;
    }

    // QVERIFY returns only from this helper, so a missing button fails the check while the calling
    // test runs on.
    void Click(const char* button) const
    {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Actions are triggered directly, so this works whether or not the window is shown or the
    // action sits in a visible menu.
    void Trigger(const char* action) const
    {
        auto* a = window->findChild<QAction*>(QString::fromLatin1(action));
        QVERIFY(a);
        a->trigger();
    }

    // Clicks the centre of the row's rectangle in viewport coordinates; the window must be shown
    // first so that the rectangle is real, or the click lands on nothing.
    void ClickRow(int row) const
    {
        QTreeWidgetItem* item = List()->topLevelItem(row);
        QVERIFY(item);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(item).center());
    }

    // Waits until the window is exposed, because sizes, column widths and places are only settled
    // once it is laid out on screen.
    void Show() const
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // These members are declared before `window`, so they are built before it and destroyed after
    // it; the window holds references to all four.
    CMemorySettingsStore store;
    CRepository repo;
    COrder order;
    CScriptedPrompts prompts;
    std::unique_ptr<CCalcMainWindow> window;
};

// Under a window manager a window's frame is known once the manager has drawn it: until then
// its frame reads as its inside, and its place may pass through others while the manager frames
// it. Waits until `window` has the frame `framed` has (their title bars are alike); on a
// platform without frames that is at once.
// The store's settings, without the window's own values ("Window." names).
std::vector<std::pair<std::string, std::string>> SettingsValues(const CMemorySettingsStore& store)
{
    // rfind with position 0 succeeds only when the name starts with "Window.", so this keeps every
    // other setting in the store's own order.
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& value : store.m_values)
        if (value.first.rfind("Window.", 0) != 0)
            values.push_back(value);
    return values;
}

// Where the docked sheet stands in the window's client area.
QPoint SheetPlace(const CCalcMainWindow& window)
{
    // Maps the sheet's top-left corner into the central widget's coordinates, so a docked sheet
    // beside the order pane reads about (290, 0).
    return window.Sheet()->mapTo(window.centralWidget(), QPoint(0, 0));
}

// At the top of the client area, a few pixels at most from where the sheet stood in the
// window of fixed size (290): the pages' own smallest widths may push it aside a little.
bool NearOldPlace(const QPoint& place)
{
    // For example, (292, 0) passes and (295, 0) or (290, 3) fails.
    return place.y() == 0 && std::abs(place.x() - 290) <= 4;
}

// The lambda gives the offset from a window's frame corner to its client corner, that is its left
// border and title bar; two top-level windows with alike title bars have equal offsets once both
// are framed, and both are zero where there are no frames.
void WaitForFrame(const QWidget& framed, const QWidget& window)
{
    const auto strut = [](const QWidget& w) { return w.geometry().topLeft() - w.frameGeometry().topLeft(); };
    // A window manager on a busy machine can take seconds to frame a new window.
    QTRY_COMPARE_WITH_TIMEOUT(strut(window), strut(framed), 20000);
}

} // namespace

class CalcMainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test function, so each caption and column width below is measured in
    // the same font.
    void initTestCase() { ApplyDesignFont(); }

    // Each caption of the window fits its control in the font that draws it.
    void captionsFitTheirControls()
    {
        Calc calc;
        calc.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        // Each fault names a caption that is cut; all of them are joined into the failure message.
        const QStringList faults = CaptionsThatDoNotFit(calc.window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    void titleShowsTheLatestVersion_data()
    {
        QTest::addColumn<bool>("withHistory");
        QTest::addColumn<QString>("title");
        // The data history's latest version goes between the parentheses.
        QTest::newRow("history") << true << "Veldras Crafting Calculator (2.1)";
        // With no history the parentheses stay, empty.
        QTest::newRow("no history") << false << "Veldras Crafting Calculator ()";
    }
    void titleShowsTheLatestVersion()
    {
        QFETCH(bool, withHistory);
        QFETCH(QString, title);
        QTemporaryDir empty;
        // The temporary directory is empty, so its "Config" path does not exist and the repository
        // loads no history; the directory is deleted at the end of scope.
        Calc calc(withHistory ? kDataDir : empty.filePath(QStringLiteral("Config")));
        QCOMPARE(calc.window->windowTitle(), title);
        QVERIFY(!calc.window->windowIcon().isNull());
    }

    // A version text of any length makes a title of sane length, docked and undocked: the
    // window system takes titles of limited size only.
    void titleOfALongVersionIsCut()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Config"))));
        QFile history(dir.filePath(QStringLiteral("Config/History.xml")));
        QVERIFY(history.open(QIODevice::WriteOnly));
        // The version is 1 << 20 = 1048576 nines, far beyond any title the window system takes.
        history.write("<history>\n<historyitem>\n<historyitem-version>" + QByteArray(1 << 20, '9') +
                      "</historyitem-version>\n</historyitem>\n</history>\n");
        history.close();
        Calc calc(dir.filePath(QStringLiteral("Config")));
        // 97 nines plus "..." makes a version of 100 characters inside the parentheses.
        const QString version = QString(97, QLatin1Char('9')) + QStringLiteral("...");
        QCOMPARE(calc.window->windowTitle(),
                 QStringLiteral("Veldras Crafting Calculator (") + version + QLatin1Char(')'));
        calc.Trigger("actionDock");
        // Undocked, the window's title is the version alone, cut the same way.
        QCOMPARE(calc.window->windowTitle(), version);
    }

    void sheetHoldsTheSixPagesInOrder()
    {
        Calc calc;
        QTabWidget* sheet = calc.window->Sheet();
        // The tab captions in sheet order; the casts that follow check which page class sits at
        // each index.
        const QStringList titles{"Craft", "Reports", "Tryout", "Current Profile", "Cost File", "Stat Bonuses"};
        QCOMPARE(sheet->count(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(sheet->tabText(i), titles[i]);
        QVERIFY(qobject_cast<CPageCraft*>(sheet->widget(0)));
        QVERIFY(qobject_cast<CPageReport*>(sheet->widget(1)));
        QVERIFY(qobject_cast<CPageTryout*>(sheet->widget(2)));
        QVERIFY(qobject_cast<CPageProfile*>(sheet->widget(3)));
        QVERIFY(qobject_cast<CPageCost*>(sheet->widget(4)));
        QVERIFY(qobject_cast<CPageSkill*>(sheet->widget(5)));
        // Beside the order pane, at its place of old, filling the rest of the window.
        calc.Show();
        // The default docked size; the sheet fills everything right of the order pane, so its
        // right edge is the window's right edge.
        QCOMPARE(calc.window->size(), QSize(1062, 600));
        QVERIFY(NearOldPlace(SheetPlace(*calc.window)));
        QCOMPARE(SheetPlace(*calc.window).x() + sheet->width(), calc.window->width());
        QCOMPARE(sheet->height(), calc.window->centralWidget()->height());
    }

    void viewCommandsActivateTheirPages()
    {
        Calc calc;
        // Each view action and the sheet index it must make current.
        const struct
        {
            const char* action;
            int page;
        } views[] = {
            {"actionViewReport", 1}, {"actionViewProfiles", 3}, {"actionViewCosts", 4}, {"actionViewFormulas", 0}};
        // The test starts on the last page so that every trigger, including the last one to page
        // 0, has to change the index.
        calc.window->Sheet()->setCurrentIndex(5);
        for (const auto& v : views) {
            calc.Trigger(v.action);
            QCOMPARE(calc.window->Sheet()->currentIndex(), v.page);
        }
    }

    void menusHoldTheirCommandsInOrder()
    {
        Calc calc;
        QStringList bar;
        // Menu bar captions keep their '&' mnemonic markers, so they are compared as written.
        for (QAction* a : calc.window->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, (QStringList{"&File", "&Edit", "&View", "&Help", "&Dock"}));
        QVERIFY(!calc.window->menuBar()->actions().last()->menu()); // "Dock" is a command itself

        QStringList file;
        for (QAction* a : calc.window->findChild<QMenu*>("menuFile")->actions())
            file << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(file,
                 (QStringList{"&New Order", "-", "&Load Order...", "A&dd Order...", "&Recent Orders", "-",
                              "&Save Order", "Save Order &As...", "-", "&Quit"}));
        QCOMPARE(calc.window->findChild<QAction*>("actionAbout")->text(),
                 QStringLiteral("&About Veldras Crafting Calculator..."));
    }

    // Each line shows its name and icon, the items it produces, and the icons of its first
    // four known techniques; unknown names take no column and free columns show the empty slot.
    void orderListShowsLinesWithTechniqueIcons()
    {
        Calc calc;
        const CImageList& images = calc.window->Images();
        // Six technique names, one unknown: the four known ones that come first, Keen Edge,
        // Tempered, Balanced and Etched, take columns 2 to 5, and Gilded is left out.
        calc.order.AddOrderLine(
            calc.Line("Iron Sword", {"Keen Edge", "No Such Tech", "Tempered", "Balanced", "Etched", "Gilded"}), 1);
        calc.order.AddOrderLine(calc.Line("Bundle of Arrows"), 3);
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 1", "Bundle of Arrows 15"}));

        auto iconIs = [&](int row, int col, int image) {
            // Icons match when their cache keys match, that is when the cell shows the image
            // list's own icon for that index.
            return calc.List()->topLevelItem(row)->icon(col).cacheKey() == images.Icon(image).cacheKey();
        };
        QVERIFY(iconIs(0, 0, 21));
        QVERIFY(iconIs(0, 2, 561));
        QVERIFY(iconIs(0, 3, 562));
        QVERIFY(iconIs(0, 4, 563));
        QVERIFY(iconIs(0, 5, 564));
        QVERIFY(iconIs(1, 0, 30));
        for (int col = 2; col < 6; ++col)
            QVERIFY(iconIs(1, col, 2));

        // "Item" takes the room the others leave.
        calc.Show();
        // "Items" is as wide as its caption, at least 30 pixels.
        const int items = std::max(30, calc.List()->header()->sectionSizeHint(1));
        const int widths[] = {items, 18, 18, 18, 18};
        for (int col = 1; col < 6; ++col)
            QCOMPARE(calc.List()->columnWidth(col), widths[col - 1]);
        // Column 0 gets what is left of the viewport after "Items" and the four 18-pixel technique
        // columns (72 in all); with a 300-pixel viewport and a 40-pixel "Items" that is 188.
        QCOMPARE(calc.List()->columnWidth(0), calc.List()->viewport()->width() - items - 72);
    }

    void addMergesAndRemoveTakesOneOffTheSelectedLine()
    {
        Calc calc;
        calc.Show();
        calc.order.AddOrderLine(calc.Line("Iron Sword", {"Keen Edge", "Tempered"}), 1);
        // The same techniques in another order merge into the first line, giving quantity 2; the
        // third line has fewer techniques and stays a line of its own.
        calc.order.AddOrderLine(calc.Line("Iron Sword", {"Tempered", "Keen Edge"}), 1);
        calc.order.AddOrderLine(calc.Line("Iron Sword", {"Keen Edge"}), 1);
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 2", "Iron Sword 1"}));

        calc.Click("removeItemButton"); // nothing selected: nothing happens
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 2", "Iron Sword 1"}));

        calc.ClickRow(0);
        calc.Click("removeItemButton");
        // Remove takes one craft off the selected line: 2 becomes 1.
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 1", "Iron Sword 1"}));
        calc.Click("removeItemButton"); // the selection stays while only the quantity dropped
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 1"}));
        // The line with both techniques went; the one left is the line that had only "Keen Edge".
        QCOMPARE(calc.order.Lines().front().m_techNames, (std::vector<std::string>{"Keen Edge"}));
        calc.Click("removeItemButton"); // the removed line's selection went with it
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 1"}));

        calc.Trigger("actionNewOrder");
        QVERIFY(calc.Rows().isEmpty());
        QVERIFY(calc.order.Empty());
    }

    // A replacing load or a new order leaves nothing selected, so "Remove Item" cannot take
    // from a line the user never chose.
    void newOrderClearsTheSelection_data()
    {
        QTest::addColumn<QString>("command");
        // The rows name either a button or an action; the test tells them apart by the "action"
        // prefix.
        QTest::newRow("load") << "loadOrderButton";
        QTest::newRow("load order") << "actionLoadOrder";
        QTest::newRow("new order") << "actionNewOrder";
    }
    void newOrderClearsTheSelection()
    {
        QFETCH(QString, command);
        Calc calc;
        calc.Show();
        // The new order has more lines than the old one: its first row is not the line chosen.
        calc.order.AddOrderLine(calc.Line("Bundle of Arrows"), 1);
        calc.ClickRow(0);
        QCOMPARE(calc.List()->selectedItems().size(), 1);

        // New Order asks for no file, so this path is used only by the two load commands.
        calc.prompts.m_paths = QStringList{kDataDir + QStringLiteral("/Orders/TwoLines.xml")};
        if (command.startsWith(QLatin1String("action")))
            calc.Trigger(command.toLatin1().constData());
        else
            calc.Click(command.toLatin1().constData());
        QVERIFY(calc.List()->selectedItems().isEmpty());
        const QStringList rows = calc.Rows();
        calc.Click("removeItemButton");
        // With nothing selected, Remove must leave every row as it was after the load.
        QCOMPARE(calc.Rows(), rows);
    }

    void saveLoadAndAppendOrderFiles()
    {
        Calc calc;
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("saved.xml"));
        const QString fixture = kDataDir + QStringLiteral("/Orders/TwoLines.xml");

        calc.order.AddOrderLine(calc.Line("Iron Sword", {"Keen Edge"}), 2);
        calc.order.AddOrderLine(calc.Line("Bundle of Arrows"), 3);
        calc.prompts.m_paths = QStringList{saved};
        calc.Click("saveOrderButton");
        // The saved file must match the fixture byte for byte: the fixture is that same two-line
        // order.
        QCOMPARE(ReadFile(saved), ReadFile(fixture));

        calc.Trigger("actionNewOrder");
        // The paths are used in order: `saved` for Load, `fixture` for Add, and `fixture` for the
        // Load action; once they run out, the next two dialogs are cancelled.
        calc.prompts.m_paths = QStringList{saved, fixture, fixture};
        calc.Click("loadOrderButton");
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 2", "Bundle of Arrows 15"}));
        calc.Click("addOrderButton"); // appended, not merged
        QCOMPARE(calc.Rows(),
                 (QStringList{"Iron Sword 2", "Bundle of Arrows 15", "Iron Sword 2", "Bundle of Arrows 15"}));
        calc.Trigger("actionLoadOrder"); // replaces
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 2", "Bundle of Arrows 15"}));

        calc.Click("loadOrderButton"); // cancelled dialog: nothing changes
        calc.Trigger("actionSaveOrder");
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 2", "Bundle of Arrows 15"}));
        QVERIFY(calc.prompts.m_messages.isEmpty());

        // Every dialog starts in the order directory with the XML filter and suffix.
        QCOMPARE(calc.prompts.m_dialogs.size(), 6);
        const QString orderDir = QString::fromStdString(calc.repo.m_settings.m_orderDir);
        QVERIFY(orderDir.endsWith(QStringLiteral("Orders")));
        for (const auto& d : calc.prompts.m_dialogs) {
            QCOMPARE(d.m_dir, orderDir);
            QCOMPARE(d.m_filter, QStringLiteral("XML Files (*.xml)"));
            QCOMPARE(d.m_suffix, QStringLiteral("xml"));
        }
        QCOMPARE(calc.prompts.m_dialogs[0].m_save, true);
        QCOMPARE(calc.prompts.m_dialogs[1].m_save, false);
        QCOMPARE(calc.prompts.m_dialogs[5].m_save, true);
    }

    // A load that fails keeps the order, the list and the Tryout page's doll as they were; a
    // file that cannot be read says why.
    void failedLoadIsReportedAndKeepsTheOrderAndTheTryout_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        const QString notAnOrder = kDataDir + QStringLiteral("/Orders/NotAnOrder.xml");
        const QString missing = kDataDir + QStringLiteral("/Orders/Missing.xml");
        const QString folder = kDataDir + QStringLiteral("/Orders");
        // Two buttons times three failures make six rows; both Load and Add must report the same
        // way.
        for (const char* button : {"loadOrderButton", "addOrderButton"}) {
            const QString name = QString::fromLatin1(button);
            QTest::addRow("%s, not an order", button) << name << notAnOrder << "File is not a valid Order File";
            // The reason after the colon is the system's error text, with the path in native
            // separators.
            QTest::addRow("%s, missing", button)
                << name << missing
                << "Cannot read " + QDir::toNativeSeparators(missing) + ": No such file or directory";
            QTest::addRow("%s, folder", button)
                << name << folder << "Cannot read " + QDir::toNativeSeparators(folder) + ": Is a directory";
        }
    }
    void failedLoadIsReportedAndKeepsTheOrderAndTheTryout()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QString, message);
        Calc calc;
        calc.Show();
        // An amulet worn on the Tryout page's doll.
        CFormula amulet = *calc.repo.FindFormulaAnyCraft("Iron Sword");
        amulet.m_slotList = ",Neck,";
        calc.order.AddOrderLine(COrderLine(amulet, 0, {}), 1);
        auto* tryout = qobject_cast<CPageTryout*>(calc.window->Sheet()->widget(2));
        calc.window->Sheet()->setCurrentWidget(tryout);
        CTryoutSlotWidget* neck = tryout->Slot(FindTryoutSlot("Neck"));
        QTest::mouseClick(neck, Qt::LeftButton);
        QTreeView* candidates = tryout->CandidateList();
        // Row 1 of the candidate list is the order's amulet; a click on it puts it on the neck
        // slot.
        const QModelIndex worn = candidates->model()->index(1, 0);
        candidates->scrollTo(worn);
        QTest::mouseClick(candidates->viewport(), Qt::LeftButton, {}, candidates->visualRect(worn).center());
        // The neck slot now shows the amulet's item icon, the one the order list's Iron Sword row
        // shows in column 0.
        QCOMPARE(neck->ItemIcon(), 21);

        calc.prompts.m_paths = QStringList{file};
        calc.Click(button.toLatin1().constData());
        QCOMPARE(calc.prompts.m_messages, QStringList{message});
        QCOMPARE(calc.Rows(), QStringList{QStringLiteral("Iron Sword 1")});
        // After the failed load, the neck slot still shows the same item.
        QCOMPARE(neck->ItemIcon(), 21);
    }

    // Lines naming formulas this data lacks are named after the load, and saving over their
    // file asks first; another file, or a second save, does not ask.
    void droppedLinesAreNamedAndSavingOverTheirFileAsks()
    {
        Calc calc;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.xml"));
        // Three lines: only "Iron Sword" is in this data; the other two names are skipped at load,
        // one of them holding non-ASCII bytes.
        const QByteArray old = "<order>\n<item>\n<item-name>Mithril Sword</item-name>\n</item>\n"
                               "<item>\n<item-name>Iron Sword</item-name>\n</item>\n"
                               "<item>\n<item-name>Ghost \xe9p\xe9"
                               "e</item-name>\n</item>\n</order>\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        calc.prompts.m_paths = QStringList{path};
        calc.Click("loadOrderButton");
        QCOMPARE(calc.Rows(), QStringList{QStringLiteral("Iron Sword 1")});
        // One message lists every skipped line in file order, separated by newlines.
        QCOMPARE(calc.prompts.m_messages,
                 QStringList{QString::fromUtf8("Skipped order line: Mithril Sword (no such formula)\n"
                                               "Skipped order line: Ghost \xc3\xa9p\xc3\xa9\x65 (no such formula)")});

        // Cancel keeps the file as it was.
        const QString question =
            QStringLiteral("2 lines name formulas this data lacks and will not be saved: Save / Cancel");
        calc.prompts.m_paths = QStringList{path};
        // Answers are indices into the question's choices: 1 is "Cancel", so the file is left
        // untouched.
        calc.prompts.m_answers = {1};
        calc.Click("saveOrderButton");
        QCOMPARE(calc.prompts.m_questions, QStringList{question});
        QCOMPARE(ReadFile(path), old);

        // Saved elsewhere: no question, and the old file still holds its lines.
        const QString other = dir.filePath(QStringLiteral("other.xml"));
        calc.prompts.m_paths = QStringList{other};
        calc.Click("saveOrderButton");
        // Saving to another path asks nothing, because the dropped lines only belong to the
        // order's own file.
        QCOMPARE(calc.prompts.m_questions.size(), 1);
        QVERIFY(QFile::exists(other));

        // "Save" writes the order without them; after that, nothing is left to lose.
        calc.prompts.m_paths = QStringList{path, path};
        calc.prompts.m_answers = {0};
        calc.Click("saveOrderButton");
        QCOMPARE(calc.prompts.m_questions, (QStringList{question, question}));
        QCOMPARE(ReadFile(path), ReadFile(other));
        calc.Click("saveOrderButton");
        QCOMPARE(calc.prompts.m_questions.size(), 2);
        // The one message is still the skip report from the load; no save added any.
        QCOMPARE(calc.prompts.m_messages.size(), 1);
    }

    // Saving on closing goes back to the order's file: that save asks about the dropped lines
    // too, and declining it keeps the window open and the file as it was.
    void savingOnClosingAsksBeforeLosingDroppedLines()
    {
        Calc calc;
        calc.Show();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.xml"));
        const QByteArray old = "<order>\n<item>\n<item-name>Mithril Sword</item-name>\n</item>\n"
                               "<item>\n<item-name>Iron Sword</item-name>\n</item>\n</order>\n";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        calc.prompts.m_paths = QStringList{path};
        calc.Click("loadOrderButton");
        // Adding a line makes the order modified, so closing has unsaved work to ask about.
        calc.order.AddOrderLine(calc.Line("Bundle of Arrows"), 1);

        calc.prompts.m_unsavedAnswers << IUserPrompts::EUnsavedAnswer::Save;
        // The first question, about unsaved work, is answered by `m_unsavedAnswers`; the second,
        // about the dropped line, takes answer 1, "Cancel".
        calc.prompts.m_answers = {1};
        // close() returns false when the close is refused.
        QVERIFY(!calc.window->close());
        QVERIFY(calc.window->isVisible());
        QCOMPARE(calc.prompts.m_questions.size(), 2);
        QCOMPARE(calc.prompts.m_questions[1],
                 QStringLiteral("1 line names a formula this data lacks and will not be saved: Save / Cancel"));
        QCOMPARE(ReadFile(path), old);
    }

    void droppedLinesMessageAndQuestionCountThem()
    {
        std::vector<std::string> names;
        for (int i = 1; i <= 23; ++i)
            names.push_back("Line " + std::to_string(i));
        // 23 names give 20 "Skipped" lines and one "and 3 more" line: 21 in all.
        const QStringList lines = CCalcMainWindow::SkippedLinesMessage(names).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.front(), QStringLiteral("Skipped order line: Line 1 (no such formula)"));
        QCOMPARE(lines[19], QStringLiteral("Skipped order line: Line 20 (no such formula)"));
        QCOMPARE(lines.back(), QStringLiteral("and 3 more"));
        // One line takes the singular wording; any other count takes the plural.
        QCOMPARE(CCalcMainWindow::DroppedLinesQuestion(1),
                 QStringLiteral("1 line names a formula this data lacks and will not be saved"));
        QCOMPARE(CCalcMainWindow::DroppedLinesQuestion(23),
                 QStringLiteral("23 lines name formulas this data lacks and will not be saved"));
    }

    void failedSaveIsReportedAndLosesNothing()
    {
        Calc calc;
        QTemporaryDir dir;
        calc.order.AddOrderLine(calc.Line("Iron Sword"), 1);
        // The parent folder "missing" does not exist, so the write must fail.
        const QString path = dir.filePath(QStringLiteral("missing/order.xml"));
        calc.prompts.m_paths = QStringList{path};
        calc.Click("saveOrderButton");
        QCOMPARE(calc.prompts.m_messages,
                 QStringList{
                     QStringLiteral("Cannot write %1: No such file or directory").arg(QDir::toNativeSeparators(path))});
        QCOMPARE(calc.Rows(), QStringList{QStringLiteral("Iron Sword 1")});
        // The temporary directory stays empty, so no partial file or folder is left behind.
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void dockLiftsTheSheetOutAndPutsItBack()
    {
        Calc calc;
        calc.Show();
        CCalcMainWindow& w = *calc.window;
        QTabWidget* sheet = w.Sheet();
        QVERIFY(NearOldPlace(SheetPlace(w)));

        calc.Trigger("actionDock");
        QVERIFY(!w.IsDocked());
        QVERIFY(sheet->isWindow());
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Veldras Crafting Calculator"));
        QCOMPARE(w.windowTitle(), QStringLiteral("2.1"));
        // Undocked, the window keeps the 300-pixel order pane and the sheet takes 762: together
        // 1062, the docked width.
        QCOMPARE(w.size(), QSize(300, 580));
        QCOMPARE(sheet->size(), QSize(762, 580));
        // Beside the window, tops level, from the first undocking on.
        WaitForFrame(w, *sheet);
        // The sheet's frame starts 300 pixels right of the window's frame at the same height, that
        // is just beyond the window's 300-pixel width.
        QTRY_COMPARE(sheet->frameGeometry().topLeft(), w.frameGeometry().topLeft() + QPoint(300, 0));

        calc.Trigger("actionDock");
        QVERIFY(w.IsDocked());
        QVERIFY(w.centralWidget()->isAncestorOf(sheet));
        QVERIFY(sheet->isVisible());
        QVERIFY(NearOldPlace(SheetPlace(w)));
        QCOMPARE(w.windowTitle(), QStringLiteral("Veldras Crafting Calculator (2.1)"));
        QCOMPARE(w.size(), QSize(1062, 600));

        // A second undocking must place the sheet beside the window again, not where it was left.
        calc.Trigger("actionDock");
        QVERIFY(!w.IsDocked());
        WaitForFrame(w, *sheet);
        QTRY_COMPARE(sheet->frameGeometry().topLeft(), w.frameGeometry().topLeft() + QPoint(300, 0));
    }

    // Closing the undocked sheet the way the window manager does docks it again.
    void closingTheUndockedSheetDocksIt()
    {
        Calc calc;
        calc.Show();
        CCalcMainWindow& w = *calc.window;
        calc.Trigger("actionDock");
        QVERIFY(!w.IsDocked());
        // close() on the sheet returns false: the close is refused and the sheet is docked
        // instead.
        QVERIFY(w.Sheet()->close() == false);
        QVERIFY(w.IsDocked());
        QVERIFY(w.Sheet()->isVisible());
        QVERIFY(NearOldPlace(SheetPlace(w)));
        QCOMPARE(w.windowTitle(), QStringLiteral("Veldras Crafting Calculator (2.1)"));
        QVERIFY(w.isVisible());
    }

    // The order list's columns fit: "Qty" holds its widest number, every cell has a tooltip, and
    // once the vertical scroll bar shows, "Item" gives up its width so that the last technique
    // column stays whole without a horizontal scroll bar.
    void orderListColumnsFitTheList()
    {
        Calc calc;
        calc.Show();
        QTreeWidget* list = calc.List();
        // 2147483647 crafts of 5 arrows make 10737418235 items, more than a 32-bit int holds,
        // which stretches the "Items" column.
        calc.order.AddOrderLine(calc.Line("Bundle of Arrows"), 2147483647);
        for (int i = 0; i < 40; ++i)
            calc.order.AddOrderLine(calc.Line("Iron Sword", {std::to_string(i)}), 1000);
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QVERIFY(!list->horizontalScrollBar()->isVisible());

        QHeaderView* header = list->header();
        const int last = header->count() - 1;
        // The last column must end inside the viewport, or a horizontal scroll bar would be
        // needed.
        QVERIFY2(header->sectionViewportPosition(last) + header->sectionSize(last) <= list->viewport()->width(),
                 qPrintable(QStringLiteral("last column ends at %1 of %2")
                                .arg(header->sectionViewportPosition(last) + header->sectionSize(last))
                                .arg(list->viewport()->width())));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("10737418235"));
        // The column is at least as wide as the widest text in it.
        QVERIFY2(list->columnWidth(1) >= static_cast<QAbstractItemView*>(list)->sizeHintForColumn(1),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(list->columnWidth(1))
                                .arg(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(1))));
        const int itemWithScrollBar = list->columnWidth(0);

        // Row 0 and row 40 are the first and the last of the 41 rows.
        for (int row : {0, 40})
            for (int col = 0; col < list->columnCount(); ++col)
                QVERIFY2(!list->topLevelItem(row)->toolTip(col).isEmpty(),
                         qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(col)));
        QCOMPARE(list->topLevelItem(0)->toolTip(1), QStringLiteral("10737418235"));

        // Without the scroll bar, "Item" takes its room back.
        calc.Trigger("actionNewOrder");
        calc.order.AddOrderLine(calc.Line("Iron Sword"), 1);
        QTRY_VERIFY(!list->verticalScrollBar()->isVisible());
        QCOMPARE(list->columnWidth(1), std::max(30, header->sectionSizeHint(1)));
        QTRY_VERIFY(list->columnWidth(0) > itemWithScrollBar);
        // Without the scroll bar the columns fill the viewport exactly.
        QCOMPARE(header->sectionViewportPosition(last) + header->sectionSize(last), list->viewport()->width());
    }

    void closingWritesTheSettingsUnlessQuit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("written");
        // Each row closes the window one way and says whether the settings are written; "Quit"
        // writes none.
        QTest::newRow("escape") << "escape" << true;
        QTest::newRow("close box") << "close" << true;
        QTest::newRow("quit") << "quit" << false;
    }
    void closingWritesTheSettingsUnlessQuit()
    {
        QFETCH(QString, how);
        QFETCH(bool, written);
        Calc calc;
        calc.repo.m_settings.m_currentProfile = "Smith.xml";
        calc.Show();
        QApplication::setActiveWindow(calc.window.get());
        QVERIFY(QTest::qWaitForWindowActive(calc.window.get()));

        // Return in the order list must not close the window as a default button would.
        QTest::keyClick(calc.List(), Qt::Key_Return); // Enter does nothing
        QVERIFY(calc.window->isVisible());
        // No path is queued, so the save dialog is cancelled and the order is left as it was.
        calc.Click("saveOrderButton"); // the dialog is cancelled: nothing changes

        if (how == QLatin1String("escape"))
            QTest::keyClick(calc.List(), Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            calc.window->close();
        else
            calc.Trigger("actionQuit");
        QVERIFY(!calc.window->isVisible());
        QVERIFY(calc.prompts.m_questions.isEmpty()); // nothing unsaved: no question

        // The settings, then the window's own state (tested on its own below).
        using Values = std::vector<std::pair<std::string, std::string>>;
        // With settings written, these are the only non-window values: the current cost file and
        // the profile set above.
        const Values expected = written
            ? Values{{"CurrentCostFile", calc.repo.m_settings.m_currentCostFile}, {"CurrentProfile", "Smith.xml"}}
            : Values{};
        Values settings;
        for (const auto& value : calc.store.m_values)
            if (value.first.rfind("Window.", 0) != 0)
                settings.push_back(value);
        QCOMPARE(settings, expected);
        // Window values ("Window." names) exist exactly when the settings were written.
        QCOMPARE(calc.store.m_values.size() > settings.size(), written);
    }

    // Escape in a control that holds it (an open drop-down list, an in-place editor, a menu)
    // acts on that control; the window and the order stay.
    void escapeInAnOpenControlStaysThere_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        // The page is the sheet index whose combo box opens; -1 stands for the in-place editor and
        // -2 for the File menu; an empty control name means the page's own accessor supplies the
        // combo.
        QTest::newRow("tryout mode") << 2 << "modeCombo";
        QTest::newRow("profile list") << 3 << "";
        QTest::newRow("report filter") << 1 << "";
        QTest::newRow("export format") << 1 << "exportFormat";
        QTest::newRow("in-place editor") << -1 << "";
        QTest::newRow("menu") << -2 << "";
    }
    void escapeInAnOpenControlStaysThere()
    {
        QFETCH(int, page);
        QFETCH(QString, control);
        // The craft data directory holds "Broadsword", the line the test orders.
        Calc calc(kCraftDir);
        calc.order.AddOrderLine(calc.Line("Broadsword"), 1);
        calc.Show();
        QApplication::setActiveWindow(calc.window.get());
        QVERIFY(QTest::qWaitForWindowActive(calc.window.get()));

        if (page >= 0) {
            calc.window->Sheet()->setCurrentIndex(page);
            QWidget* shown = calc.window->Sheet()->currentWidget();
            QComboBox* combo = nullptr;
            // Combos with a name are found on the shown page; page 3 uses the profile combo and
            // page 1 the report filter.
            if (!control.isEmpty())
                combo = shown->findChild<QComboBox*>(control);
            else if (page == 3)
                combo = calc.window->findChild<CPageProfile*>()->ProfileCombo();
            else
                combo = calc.window->findChild<CPageReport*>()->FilterCombo();
            QVERIFY(combo);
            const int index = combo->currentIndex();
            combo->setFocus();
            combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            QTest::keyClick(combo->view(), Qt::Key_Escape);
            QTRY_VERIFY(!combo->view()->isVisible());
            // Escape closes the popup without choosing another entry.
            QCOMPARE(combo->currentIndex(), index);
        } else if (page == -1) {
            // The quantity typed in place: Escape cancels the typing only.
            QTreeWidgetItem* item = calc.List()->topLevelItem(0);
            calc.List()->setCurrentItem(item);
            // F2 opens the current item's editable cell; the typed "9" must be thrown away by
            // Escape.
            QTest::keyClick(calc.List(), Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            QTest::keyClicks(editor, QStringLiteral("9"));
            QTest::keyClick(editor, Qt::Key_Escape);
            QTRY_VERIFY(!editor->isVisible());
        } else {
            QMenu* menu = calc.window->findChild<QMenu*>(QStringLiteral("menuFile"));
            // The menu is opened as a popup, not through the menu bar, so Escape only has to close
            // it.
            menu->popup(calc.window->mapToGlobal(QPoint(10, 10)));
            QTRY_VERIFY(menu->isVisible());
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        }
        QVERIFY(calc.window->isVisible());
        // The window and its one order line are still there, and no unsaved-work question was
        // asked.
        QCOMPARE(calc.order.Size(), size_t(1));
        QVERIFY(calc.prompts.m_questions.isEmpty());
    }

    // Closing with work that no file holds asks one question naming it: "Save", "Discard" or
    // "Cancel". "Save" saves each through its usual save; whatever is not saved keeps the
    // window open.
    void closingWithUnsavedWorkAsksFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        // Each row gives how the window is closed, what is left unsaved (the order, the price
        // list, the profile or all three), the answer, and whether the window then closes.
        QTest::newRow("escape, order, cancel") << "escape"
                                               << "order"
                                               << "cancel" << false;
        QTest::newRow("close box, order, discard") << "close"
                                                   << "order"
                                                   << "discard" << true;
        QTest::newRow("quit, order, save") << "quit"
                                           << "order"
                                           << "save" << true;
        QTest::newRow("escape, order, save cancelled") << "escape"
                                                       << "order"
                                                       << "save cancelled" << false;
        QTest::newRow("close box, order, save fails") << "close"
                                                      << "order"
                                                      << "save fails" << false;
        QTest::newRow("close box, prices, save") << "close"
                                                 << "prices"
                                                 << "save" << true;
        QTest::newRow("quit, prices, discard") << "quit"
                                               << "prices"
                                               << "discard" << true;
        QTest::newRow("escape, profile, save") << "escape"
                                               << "profile"
                                               << "save" << true;
        QTest::newRow("close box, all, save") << "close"
                                              << "all"
                                              << "save" << true;
        QTest::newRow("quit, all, cancel") << "quit"
                                           << "all"
                                           << "cancel" << false;
    }
    void closingWithUnsavedWorkAsksFirst()
    {
        QFETCH(QString, how);
        QFETCH(QString, changed);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        Calc calc(kCraftDir);
        calc.Show();
        QApplication::setActiveWindow(calc.window.get());
        QVERIFY(QTest::qWaitForWindowActive(calc.window.get()));
        auto* costPage = calc.window->findChild<CPageCost*>();
        auto* profilePage = calc.window->findChild<CPageProfile*>();

        // "all" turns on all three changes.
        const bool order = changed == QLatin1String("order") || changed == QLatin1String("all");
        const bool prices = changed == QLatin1String("prices") || changed == QLatin1String("all");
        const bool profile = changed == QLatin1String("profile") || changed == QLatin1String("all");
        QStringList named;
        if (order) {
            calc.order.AddOrderLine(calc.Line("Broadsword"), 2);
            named << QStringLiteral("the order");
        }
        if (prices) {
            calc.window->Sheet()->setCurrentWidget(costPage);
            // A range in the cost grid is selected, and a copper price of 77 is set on it; the
            // test expects it written as "77c" once saved.
            costPage->Grid()->SelectRange(1, 0, 1, 2);
            costPage->CopperEdit()->setText(QStringLiteral("77"));
            costPage->OnSet();
            named << QStringLiteral("the price list \"Costs.xml\"");
        }
        if (profile) {
            calc.window->Sheet()->setCurrentWidget(profilePage);
            // The same for the profile: a level of 77 set on the selected skill row.
            profilePage->Grid()->SelectRange(1, 0, 1, 1);
            profilePage->findChild<QLineEdit*>(QStringLiteral("levelEdit"))->setText(QStringLiteral("77"));
            profilePage->OnSetSkill();
            named << QStringLiteral("the profile \"%1\"").arg(QString::fromStdString(calc.repo.CurrentProfileName()));
        }
        calc.window->Sheet()->setCurrentIndex(0);
        // UnsavedWork names the changes in this order, the order, then the price list, then the
        // profile; the question is checked against the same names.
        QCOMPARE(calc.window->UnsavedWork(), named);

        const QString orderPath = dir.filePath(QStringLiteral("order.xml"));
        const QString costPath = dir.filePath(QStringLiteral("prices.xml"));
        const QString profilePath = dir.filePath(QStringLiteral("Guild.xml"));
        using Answer = IUserPrompts::EUnsavedAnswer;
        if (answer == QLatin1String("cancel")) {
            calc.prompts.m_unsavedAnswers << Answer::Cancel;
        } else if (answer == QLatin1String("discard")) {
            calc.prompts.m_unsavedAnswers << Answer::Discard;
        } else {
            // "Save" runs each save in turn, and each takes the next queued path in the order
            // named above; "save fails" queues a path in a folder that does not exist, and "save
            // cancelled" queues none.
            calc.prompts.m_unsavedAnswers << Answer::Save;
            if (answer == QLatin1String("save fails"))
                calc.prompts.m_paths << dir.filePath(QStringLiteral("missing/order.xml"));
            else if (answer == QLatin1String("save"))
                calc.prompts.m_paths << (order ? QStringList{orderPath} : QStringList())
                                     << (prices ? QStringList{costPath} : QStringList())
                                     << (profile ? QStringList{profilePath} : QStringList());
        }

        if (how == QLatin1String("escape"))
            QTest::keyClick(calc.List(), Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            calc.window->close();
        else
            calc.Trigger("actionQuit");

        // One question, naming what is not saved.
        QCOMPARE(calc.prompts.m_questions.size(), 1);
        const QString& question = calc.prompts.m_questions.front();
        for (const QString& what : named)
            QVERIFY2(question.contains(what), qPrintable(question));
        QCOMPARE(calc.window->isVisible(), !closes);
        // Settings are written only when the window really closes, and never by "Quit".
        QCOMPARE(SettingsValues(calc.store).empty(), !closes || how == QLatin1String("quit"));

        if (answer == QLatin1String("save")) {
            // The usual saves: the order and the price list through their file dialogs, the
            // profile through its "Save As...".
            QCOMPARE(QFile::exists(orderPath), order);
            if (order)
                QCOMPARE(ReadFile(orderPath).toStdString(), calc.order.FormatOrderFile());
            QCOMPARE(QFile::exists(costPath), prices);
            if (prices)
                QVERIFY(ReadFile(costPath).contains("77c"));
            QCOMPARE(QFile::exists(profilePath), profile);
            QVERIFY(calc.window->UnsavedWork().isEmpty());
        } else if (answer == QLatin1String("save fails")) {
            QCOMPARE(calc.prompts.m_messages.size(), 1);
            QVERIFY(calc.prompts.m_messages.front().startsWith(QStringLiteral("Cannot write ")));
            QCOMPARE(calc.window->UnsavedWork(), named);
        } else if (!closes) {
            QCOMPARE(calc.window->UnsavedWork(), named);
            // "Cancel" asks nothing more; a cancelled save dialog leaves everything as it was.
            QCOMPARE(calc.prompts.m_dialogs.size(), answer == QLatin1String("cancel") ? 0 : 1);
        }
    }

    // Owned materials whose save failed are unsaved work: named at close and saved by "Save".
    void unsavedOwnedMaterialsAreSavedAtClose()
    {
        QTemporaryDir dir;
        Calc calc(kCraftDir);
        calc.Show();
        // The data directory is pointed at the temporary directory, so the owned materials are
        // saved as Inventory.xml there.
        calc.repo.m_dataDir = dir.path().toStdString();
        calc.repo.m_inventory.Set("Iron Bar", 3);
        // The flag marks the materials as not yet saved; the close must clear it by saving them.
        calc.repo.m_inventoryUnsaved = true;
        QCOMPARE(calc.window->UnsavedWork(), QStringList{QStringLiteral("the owned materials")});
        calc.prompts.m_unsavedAnswers << IUserPrompts::EUnsavedAnswer::Save;
        calc.window->close();
        QVERIFY(!calc.window->isVisible());
        QVERIFY(!calc.repo.m_inventoryUnsaved);
        CInventory saved;
        QCOMPARE(saved.Load(dir.filePath(QStringLiteral("Inventory.xml")).toStdString()),
                 CInventory::LoadResult::Loaded);
        QCOMPARE(saved.Owned("Iron Bar"), 3);
    }

    // An order loaded from a file is saved back to it without a dialog; once saved, or when
    // loaded unchanged, closing asks nothing.
    void savingAtCloseWritesTheOrdersOwnFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mine.xml"));
        Calc calc;
        calc.order.AddOrderLine(calc.Line("Iron Sword"), 1);
        calc.prompts.m_paths << path;
        calc.Click("saveOrderButton");
        // The first save gives the order its own file; from then on it has no unsaved work.
        QCOMPARE(calc.window->OrderFile(), path);
        QVERIFY(calc.window->UnsavedWork().isEmpty());

        // The new line merges into the first, making 1 + 4 = 5, which the file must then hold.
        calc.order.AddOrderLine(calc.Line("Iron Sword"), 4);
        calc.prompts.m_unsavedAnswers << IUserPrompts::EUnsavedAnswer::Save;
        QVERIFY(calc.window->close());
        QCOMPARE(calc.prompts.m_questions.size(), 1);
        // Only the one dialog from the earlier save was opened; the close saved to the order's own
        // file.
        QCOMPARE(calc.prompts.m_dialogs.size(), 1); // the "Save..." of before, none at close
        QVERIFY(ReadFile(path).contains("<item-qty>5</item-qty>"));

        // Loaded and unchanged: no question; "New Order" starts afresh without a file.
        Calc again;
        again.prompts.m_paths << path;
        // Loading through the action also gives the order its own file, and leaves it unchanged.
        again.Trigger("actionLoadOrder");
        QCOMPARE(again.window->OrderFile(), path);
        QVERIFY(again.window->UnsavedWork().isEmpty());
        again.Trigger("actionNewOrder");
        QVERIFY(again.window->OrderFile().isEmpty());
        QVERIFY(again.window->close());
        QVERIFY(again.prompts.m_questions.isEmpty());
    }

    // Every grid, tree and list of every page shows the whole text of a cell it cuts.
    void everyItemViewShowsCutTextInToolTips()
    {
        Calc calc(kCraftDir);
        calc.Show();
        const QList<QAbstractItemView*> views = calc.window->findChildren<QAbstractItemView*>();
        // The window's pages hold at least ten item views, and each one is checked.
        QVERIFY(views.size() >= 10);
        for (QAbstractItemView* view : views)
            QVERIFY2(ShowsCutTextInToolTips(view), qPrintable(view->objectName()));

        // A price too long for its column: the grid's cell tooltip tells it whole.
        auto* costPage = calc.window->findChild<CPageCost*>();
        calc.window->Sheet()->setCurrentWidget(costPage);
        CGridWidget* grid = costPage->Grid();
        const QString longPrice = QStringLiteral("2147483647m 99g 999s 999c");
        // Grid row 1 is model row 0 in this grid: the tooltip check below reads model index (0,
        // 2).
        grid->SetTextMatrix(1, 2, longPrice);
        const QModelIndex cut = grid->model()->index(0, 2);
        // The cell is cut, so its tooltip tells the whole price.
        QCOMPARE(CutCellToolTip(grid, cut), longPrice);
        const QModelIndex whole = grid->model()->index(0, 1); // a type fits its column
        QVERIFY(!grid->model()->data(whole).toString().isEmpty());
        // A cell that shows its whole text gets no tooltip.
        QCOMPARE(CutCellToolTip(grid, whole), QString());

        // A real tooltip event sent to the viewport checks the tooltip shown on screen, not only
        // the one the helper computes.
        QHelpEvent help(QEvent::ToolTip, grid->visualRect(cut).center(),
                        grid->viewport()->mapToGlobal(grid->visualRect(cut).center()));
        QApplication::sendEvent(grid->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), longPrice);
        QToolTip::hideText();
    }

    void logoAndHelpOpenTheAboutBox_data()
    {
        QTest::addColumn<bool>("logo");
        QTest::newRow("logo") << true;
        QTest::newRow("help menu") << false;
    }
    void logoAndHelpOpenTheAboutBox()
    {
        QFETCH(bool, logo);
        Calc calc;
        calc.Show();
        QString opened;
        // The about box is modal, so the click or trigger does not return while it is open; this
        // zero-delay timer runs inside its event loop, records its title and accepts it, which
        // lets the call return.
        QTimer::singleShot(0, this, [&opened] {
            if (auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
                opened = about->windowTitle();
                about->accept();
            }
        });
        if (logo)
            QTest::mouseClick(calc.window->findChild<QLabel*>(QStringLiteral("logo")), Qt::LeftButton);
        else
            calc.Trigger("actionAbout");
        QCOMPARE(opened, QStringLiteral("About Veldras Crafting Calculator"));
    }

    // The trees, lists and grids take the room of a larger window; the window opens at its
    // smallest size.
    void viewsGrowWithTheWindow()
    {
        Calc calc(kCraftDir);
        calc.Show();
        CCalcMainWindow& w = *calc.window;
        QCOMPARE(w.size(), QSize(1062, 600));
        // The smallest size is the default size, but never larger than the screen's free area.
        QCOMPARE(w.minimumSize(), QSize(1062, 600).boundedTo(w.screen()->availableSize()));
        CPageCraft* craft = w.CraftPage();
        // The order list and the Craft page's views; each must grow taller, and all but the order
        // list wider too.
        QAbstractItemView* views[] = {w.OrderList(),        craft->FormulaTree(),     craft->TechniqueTree(),
                                      craft->AppliedList(), craft->DescriptionGrid(), craft->RequirementList()};
        std::vector<QSize> before;
        for (QAbstractItemView* view : views)
            before.push_back(view->size());

        w.resize(1600, 1000);
        QTRY_COMPARE(w.size(), QSize(1600, 1000));
        for (size_t i = 0; i < std::size(views); ++i) {
            const QSize now = views[i]->size();
            QVERIFY2(now.height() > before[i].height(), qPrintable(views[i]->objectName()));
            // The order pane keeps its width; everything on the sheet widens too.
            if (views[i] != w.OrderList())
                QVERIFY2(now.width() > before[i].width(), qPrintable(views[i]->objectName()));
        }
        // The other pages' views grow as well.
        w.Sheet()->setCurrentIndex(1);
        w.resize(1062, 600);
        QTRY_COMPARE(w.size(), QSize(1062, 600));
        const QSize reportSmall = w.Sheet()->currentWidget()->size();
        w.resize(1600, 1000);
        // The report page gains all 400 pixels of height (1000 - 600) and at least 530 of the 538
        // pixels of width (1600 - 1062).
        QTRY_COMPARE(w.Sheet()->currentWidget()->height(), reportSmall.height() + 400);
        QVERIFY(w.Sheet()->currentWidget()->width() >= reportSmall.width() + 530);
    }

    // The size, the splitter, the sheet's docking and the column widths come back at the next
    // start, from the settings store.
    void windowStateComesBackAtTheNextStart_data()
    {
        QTest::addColumn<bool>("docked");
        QTest::newRow("docked") << true;
        QTest::newRow("undocked") << false;
    }
    void windowStateComesBackAtTheNextStart()
    {
        QFETCH(bool, docked);
        Calc calc(kCraftDir);
        calc.Show();
        CCalcMainWindow& w = *calc.window;
        auto* splitter = w.findChild<QSplitter*>();
        QVERIFY(splitter);
        w.resize(1300, 800);
        // The splitter gives 400 pixels to the order pane; the window must come back with the same
        // split.
        splitter->setSizes({400, 900});
        QTRY_COMPARE(splitter->sizes().front(), 400);
        QTreeView* requirements = w.CraftPage()->RequirementList();
        requirements->setColumnWidth(2, 97);
        requirements->setColumnWidth(8, 131);
        w.OrderList()->setColumnWidth(2, 25);
        QSize sheetSize;
        // Undocked, the sheet's own size is saved as well and must come back.
        if (!docked) {
            calc.Trigger("actionDock");
            w.Sheet()->resize(900, 650);
            QTRY_COMPARE(w.Sheet()->size(), QSize(900, 650));
            sheetSize = w.Sheet()->size();
        }
        // Closing writes the window's state into the store.
        QVERIFY(w.close());
        // Every item view of the window and of its pages that has a name of its own keeps its
        // columns under that name.
        QStringList names;
        for (const QAbstractItemView* view : w.findChildren<QAbstractItemView*>())
            if (!view->objectName().isEmpty() &&
                (qobject_cast<const QTreeView*>(view) || qobject_cast<const QTableView*>(view)))
                names << view->objectName();
        QVERIFY(names.size() >= 10);
        for (const QString& name : names) {
            // A name shared by several views would map to one key, so only the unique names are
            // checked.
            if (names.count(name) > 1)
                continue;
            const std::string key = "Window.Columns." + name.toStdString();
            QVERIFY2(std::any_of(calc.store.m_values.begin(), calc.store.m_values.end(),
                                 [&](const auto& v) { return v.first == key; }),
                     qPrintable(name));
        }

        // A second window over the same repository, store, order and prompts reads back what the
        // first one wrote.
        CCalcMainWindow again(calc.repo, calc.store, calc.order, calc.prompts);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.IsDocked(), docked);
        QCOMPARE(again.CraftPage()->RequirementList()->columnWidth(2), 97);
        QCOMPARE(again.CraftPage()->RequirementList()->columnWidth(8), 131);
        QCOMPARE(again.OrderList()->columnWidth(2), 25);
        if (docked) {
            QCOMPARE(again.size(), QSize(1300, 800));
            QCOMPARE(again.findChild<QSplitter*>()->sizes().front(), 400);
        } else {
            // Undocked, the window comes back at the undocked size of 300 by 580.
            QCOMPARE(again.size(), QSize(300, 580));
            QVERIFY(again.Sheet()->isVisible());
            QCOMPARE(again.Sheet()->size(), sheetSize);
            // Docked again, the window has its docked size and the sheet its place.
            again.findChild<QAction*>(QStringLiteral("actionDock"))->trigger();
            QVERIFY(again.IsDocked());
            QCOMPARE(again.size(), QSize(1062, 600));
            QTRY_VERIFY(NearOldPlace(SheetPlace(again)));
        }
    }

    // A place that no screen shows any more is dropped; stored values that are not a saved
    // state change nothing.
    void storedStateThatFitsNoScreenIsDropped()
    {
        QPoint offScreen;
        CMemorySettingsStore store;
        {
            Calc calc(kCraftDir);
            calc.Show();
            const QRect all = QGuiApplication::primaryScreen()->virtualGeometry();
            // 5000 pixels beyond the bottom-right corner of the whole desktop, which no screen
            // shows.
            offScreen = all.bottomRight() + QPoint(5000, 5000);
            calc.window->move(offScreen);
            QVERIFY(calc.window->close());
            // The store is copied before the first Calc is destroyed at the end of this block.
            store = calc.store;
        }
        // Two stored values that cannot be read as the window's state; the window must ignore them
        // and use its defaults.
        store.SetValue("Window.Columns.requirementList", "not a header state");
        store.SetValue("Window.Splitter", "@@@");
        Calc calc(kCraftDir);
        // The new Calc's store is replaced before the window is built over it, so the window reads
        // the copied values.
        calc.store = store;
        CCalcMainWindow again(calc.repo, calc.store, calc.order, calc.prompts);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(again.pos() != offScreen);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(again.geometry().topLeft()));
        QCOMPARE(again.size(), QSize(1062, 600));
        QVERIFY(NearOldPlace(SheetPlace(again)));
    }
    // The "Items" cell is typed in place, in items: F2, a double-click or a digit opens it,
    // Enter keeps the number (rounded up to whole crafts), 0 removes the line.
    void itemsAreTypedInPlace()
    {
        Calc calc;
        calc.Show();
        QCOMPARE(calc.List()->headerItem()->text(1), QStringLiteral("Items"));
        // One craft of "Bundle of Arrows" makes 5 arrows, so typed items are rounded up to a
        // multiple of 5.
        calc.order.AddOrderLine(calc.Line("Bundle of Arrows"), 1); // 5 a craft
        calc.order.AddOrderLine(calc.Line("Iron Sword"), 2);
        QTreeWidget* list = calc.List();
        const auto type = [&](int row, const std::function<void()>& open, const QString& text) {
            list->setCurrentItem(list->topLevelItem(row));
            list->setFocus();
            open();
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            QCOMPARE(editor->accessibleName(), QStringLiteral("Items"));
            // The text is selected first, so the typed digits replace the cell's old value.
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
        };
        type(
            0, [&] { QTest::keyClick(list, Qt::Key_F2); }, QStringLiteral("23"));
        // 23 arrows round up to 5 crafts, which make 25 items.
        QTRY_COMPARE(calc.Rows(), (QStringList{"Bundle of Arrows 25", "Iron Sword 2"}));
        QCOMPARE(calc.order.Lines()[0].m_orderQty, 5);

        type(
            1,
            [&] {
                // The click selects the row, then the double-click opens its cell.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(1)).center());
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                                   list->visualItemRect(list->topLevelItem(1)).center());
            },
            QStringLiteral("7"));
        QTRY_COMPARE(calc.Rows(), (QStringList{"Bundle of Arrows 25", "Iron Sword 7"}));

        // A digit opens the cell with that digit in it.
        list->setCurrentItem(list->topLevelItem(1));
        // With the editor closed, a digit key on the list opens the cell holding that digit.
        QTest::keyClick(list, Qt::Key_0);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("0"));
        QTest::keyClick(editor, Qt::Key_Return);
        // 0 items removes the line.
        QTRY_COMPARE(calc.Rows(), QStringList{"Bundle of Arrows 25"});
    }

    // Delete takes the selected line away whatever its quantity; the context menu holds the
    // line's actions.
    void deleteAndTheContextMenuActOnTheSelectedLine()
    {
        Calc calc;
        calc.Show();
        calc.order.AddOrderLine(calc.Line("Iron Sword"), 3);
        calc.order.AddOrderLine(calc.Line("Bundle of Arrows"), 2);
        QTreeWidget* list = calc.List();
        QMenu* menu = calc.window->OrderLineMenu();
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        // The context menu's actions, in order.
        QCOMPARE(texts, (QStringList{"Show on Craft Page", "Change Items...", "Remove Item", "Remove Line"}));

        calc.ClickRow(1);
        // The action is found by its object name and triggered, as choosing it from the menu
        // would.
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("actionRemoveItem"))
                a->trigger();
        // Two crafts of arrows (10 items) lose one craft, leaving 5 items.
        QCOMPARE(calc.Rows(), (QStringList{"Iron Sword 3", "Bundle of Arrows 5"}));
        calc.ClickRow(0);
        // Delete removes the whole line even though its quantity is 3.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(calc.Rows(), QStringList{"Bundle of Arrows 5"});
        QTest::keyClick(list, Qt::Key_Delete); // nothing selected: nothing happens
        QCOMPARE(calc.Rows(), QStringList{"Bundle of Arrows 5"});
    }

    // Menus carry mnemonics and the usual shortcuts; Ctrl+Tab and Ctrl+Shift+Tab go through
    // every page from wherever the focus is; Ctrl+F goes to the find field.
    void keyboardShortcutsReachEveryCommandAndPage()
    {
        Calc calc;
        calc.Show();
        QApplication::setActiveWindow(calc.window.get());
        QVERIFY(QTest::qWaitForWindowActive(calc.window.get()));
        // Each action's object name and its expected shortcut, parsed with QKeySequence's own text
        // format.
        const std::pair<const char*, const char*> keys[] = {
            {"actionNewOrder", "Ctrl+N"},   {"actionLoadOrder", "Ctrl+O"},
            {"actionSave", "Ctrl+S"},       {"actionSaveOrder", "Ctrl+Shift+S"},
            {"actionQuit", "Ctrl+Q"},       {"actionFind", "Ctrl+F"},
            {"actionHelp", "F1"},           {"actionUndo", "Ctrl+Z"},
            {"actionRedo", "Ctrl+Shift+Z"},
        };
        for (const auto& [name, sequence] : keys) {
            auto* action = calc.window->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(action, name);
            QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(sequence)));
        }

        QTabWidget* sheet = calc.window->Sheet();
        sheet->setCurrentIndex(1);
        // Focus is put on the widget after the Reports page in the focus chain, to show that
        // Ctrl+Tab works from inside a page.
        QWidget* inReports = sheet->currentWidget()->nextInFocusChain();
        inReports->setFocus();
        QList<int> visited;
        for (int i = 0; i < sheet->count(); ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : calc.window.get(), Qt::Key_Tab,
                            Qt::ControlModifier);
            visited << sheet->currentIndex();
        }
        // Starting from page 1, six presses go through pages 2 to 5 and wrap around to 0 and back
        // to 1.
        QCOMPARE(visited, (QList<int>{2, 3, 4, 5, 0, 1}));
        // Qt reports Shift+Tab as Key_Backtab, so Ctrl+Shift+Tab from page 1 goes back to page 0.
        QTest::keyClick(calc.window.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(sheet->currentIndex(), 0);

        sheet->setCurrentIndex(4);
        // Ctrl+F from the Cost File page switches to the Craft page and focuses its find field.
        QTest::keyClick(calc.window.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(sheet->currentIndex(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(calc.window->CraftPage()->FindField()));
    }

    // The status line names the data directory, the current profile and the price list, and
    // follows them when they change.
    void statusLineShowsWhatTheNumbersAssume()
    {
        Calc calc(kCraftDir);
        calc.Show();
        auto* data = calc.window->findChild<QLabel*>(QStringLiteral("statusDataDir"));
        auto* profile = calc.window->findChild<QLabel*>(QStringLiteral("statusProfile"));
        auto* prices = calc.window->findChild<QLabel*>(QStringLiteral("statusPriceList"));
        QVERIFY(data && profile && prices);
        QVERIFY(data->isVisible());
        QCOMPARE(data->text(), QStringLiteral("Data: ") + QDir::toNativeSeparators(kCraftDir));
        QCOMPARE(prices->text(), QStringLiteral("Price list: Costs.xml"));
        QCOMPARE(profile->accessibleName(), QStringLiteral("Profile"));
        // The profile is changed in the settings directly; the label follows after some delay,
        // hence QTRY.
        calc.repo.m_settings.m_currentProfile = "Novice";
        QTRY_COMPARE(profile->text(), QStringLiteral("Profile: Novice"));
        calc.repo.m_settings.m_currentProfile.clear();
        // An empty profile name is shown as "(none)".
        QTRY_COMPARE(profile->text(), QStringLiteral("Profile: (none)"));
    }

    // Every change to the order can be undone and redone: add, remove, quantity, load, add
    // order, new order.
    void everyOrderChangeIsUndone()
    {
        Calc calc;
        calc.Show();
        const QString fixture = kDataDir + QStringLiteral("/Orders/TwoLines.xml");
        QUndoStack* undo = calc.window->UndoStack();
        QVERIFY(!undo->canUndo());
        // The empty order's rows come first, then each step's rows, so states[i] is the order
        // after i steps.
        QStringList states{calc.Rows().join(QLatin1Char(','))};
        const auto step = [&](const std::function<void()>& change) {
            change();
            states << calc.Rows().join(QLatin1Char(','));
        };
        step([&] { calc.order.AddOrderLine(calc.Line("Iron Sword"), 2); });
        step([&] {
            calc.ClickRow(0);
            calc.Click("removeItemButton");
        });
        step([&] { calc.window->SetItemsOrdered(0, 4); });
        step([&] {
            calc.prompts.m_paths = QStringList{fixture};
            calc.Click("addOrderButton");
        });
        step([&] {
            calc.prompts.m_paths = QStringList{fixture};
            calc.Click("loadOrderButton");
        });
        step([&] { calc.Trigger("actionNewOrder"); });
        // Six steps, six commands on the undo stack; the newest is "New Order".
        QCOMPARE(undo->count(), 6);
        QCOMPARE(undo->undoText(), QStringLiteral("New Order"));
        // Undo walks back from the state before the last one down to the empty order, one step at
        // a time.
        for (int i = states.size() - 2; i >= 0; --i) {
            calc.Trigger("actionUndo");
            QCOMPARE(calc.Rows().join(QLatin1Char(',')), states[i]);
        }
        // Redo walks forward again to the last state.
        for (int i = 1; i < states.size(); ++i) {
            calc.Trigger("actionRedo");
            QCOMPARE(calc.Rows().join(QLatin1Char(',')), states[i]);
        }
        // The new order is unchanged; a step back from it is a change to it, and forward again
        // it is unchanged.
        QVERIFY(!calc.order.Modified());
        calc.Trigger("actionUndo");
        QVERIFY(calc.order.Modified());
        calc.Trigger("actionRedo");
        QVERIFY(!calc.order.Modified());
    }

    // File > Recent Orders: the orders loaded or saved, newest first, the missing left out;
    // with "Reopen Last Order" ticked the next start opens the newest.
    void recentOrdersAndReopeningTheLast()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.xml"));
        const QString second = dir.filePath(QStringLiteral("second.xml"));
        CMemorySettingsStore store;
        {
            Calc calc;
            calc.order.AddOrderLine(calc.Line("Iron Sword"), 2);
            calc.prompts.m_paths = QStringList{first};
            calc.Click("saveOrderButton");
            calc.order.AddOrderLine(calc.Line("Bundle of Arrows"), 1);
            calc.prompts.m_paths = QStringList{second};
            calc.Click("saveOrderButton");
            // The newest saved file comes first.
            QCOMPARE(calc.window->RecentOrders(), (QStringList{second, first}));
            auto* menu = calc.window->findChild<QMenu*>(QStringLiteral("menuRecent"));
            QStringList texts;
            for (QAction* a : menu->actions())
                texts << a->text();
            // Entries are numbered with mnemonics and show native paths; the empty text is the
            // separator before "Reopen Last Order".
            QCOMPARE(texts,
                     (QStringList{"&1 " + QDir::toNativeSeparators(second), "&2 " + QDir::toNativeSeparators(first),
                                  QString(), "Reopen Last Order"}));
            // Ticks "Reopen Last Order", then loads the second entry, `first`, which moves it to
            // the front of the list.
            calc.Trigger("actionReopenLastOrder");
            calc.Trigger("actionRecentOrder2");
            QCOMPARE(calc.Rows(), QStringList{"Iron Sword 2"});
            QCOMPARE(calc.window->RecentOrders(), (QStringList{first, second}));
            store = calc.store;
        }
        // The newest file is deleted, so the next start must skip it and reopen the one after it.
        QVERIFY(QFile::remove(first));
        Calc calc;
        calc.store = store;
        CCalcMainWindow again(calc.repo, calc.store, calc.order, calc.prompts);
        QCOMPARE(again.RecentOrders(), QStringList{second});
        // `second` holds two lines: two Iron Swords and one craft of arrows.
        QCOMPARE(calc.order.Size(), size_t(2)); // the newest that is still there
        QVERIFY(!calc.order.Modified());
        // The missing file is left out silently: no message.
        QVERIFY(calc.prompts.m_messages.isEmpty());
    }

    // F1 opens the bundled help page.
    void helpOpensTheBundledPage()
    {
        Calc calc;
        calc.Show();
        calc.Trigger("actionHelp");
        auto* browser = calc.window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        QVERIFY(browser);
        QTRY_VERIFY(browser->window()->isVisible());
        const QString text = browser->toPlainText();
        // The page must hold these headings and at least one shortcut text.
        for (const char* part : {"Craft", "Reports", "Planning an order", "What the numbers mean", "Ctrl+Shift+S"})
            QVERIFY2(text.contains(QString::fromLatin1(part)), part);
        QCOMPARE(browser->accessibleName(), QStringLiteral("Help"));
    }
    // "Save Order" (Ctrl+S) writes the order's own file without a dialog; a new order asks
    // where, as "Save Order As..." always does.
    void saveWritesTheOrdersOwnFile()
    {
        Calc calc;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mine.xml"));
        calc.order.AddOrderLine(calc.Line("Iron Sword"), 1);
        calc.prompts.m_paths = QStringList{path};
        // The new order has no file yet, so "Save" opens one dialog and takes the queued path.
        calc.Trigger("actionSave");
        QCOMPARE(calc.prompts.m_dialogs.size(), 1);
        QCOMPARE(calc.window->OrderFile(), path);
        calc.order.AddOrderLine(calc.Line("Iron Sword"), 2);
        QVERIFY(calc.order.Modified());
        calc.Trigger("actionSave");
        QCOMPARE(calc.prompts.m_dialogs.size(), 1);
        QVERIFY(!calc.order.Modified());
        // The added line merged with the first: 1 + 2 = 3.
        QVERIFY(ReadFile(path).contains("<item-qty>3</item-qty>"));
        // An empty path cancels the dialog, but the dialog still counts as opened.
        calc.prompts.m_paths = QStringList{QString()}; // "Save Order As..." asks, cancelled
        calc.Trigger("actionSaveOrder");
        QCOMPARE(calc.prompts.m_dialogs.size(), 2);
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(CalcMainWindowTest)
#include "CalcMainWindowTest.moc"
