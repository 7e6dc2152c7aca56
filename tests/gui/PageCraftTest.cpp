#include "CaptionsFit.h"
#include "ScriptedPrompts.h"

#include "app/Commands.h"
#include "app/ui/CalcMainWindow.h"
#include "common/ui/CutTextTips.h"
#include "common/ui/GridWidget.h"
#include "craft/Description.h"
#include "craft/ui/FormulaFilterDlg.h"
#include "craft/ui/PageCraft.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <sstream>

namespace {

const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/gui/craft");
constexpr int kKindRole = CPageCraft::kItemKindRole;

// The main window on the craft fixture, with the "Smith" profile current.
struct Calc
{
    explicit Calc(const QString& dataDir = kDataDir)
    {
        LoadRepository(repo, store, dataDir.toStdString());
        repo.m_settings.m_currentProfile = "Smith";
        window = std::make_unique<CCalcMainWindow>(repo, store, order, prompts);
        window->show();
        page = window->CraftPage();
    }

    QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) const
    {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }
    QTreeWidgetItem* Top(QTreeWidget* tree, const QString& text) const
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == text)
                return tree->topLevelItem(i);
        return nullptr;
    }
    // "Craft", "Craft/Tier n" or "Craft/Tier n/Formula".
    QTreeWidgetItem* Formula(const QString& path) const
    {
        const QStringList parts = path.split(QLatin1Char('/'));
        QTreeWidgetItem* item = Top(page->FormulaTree(), parts[0]);
        for (qsizetype i = 1; i < parts.size(); ++i)
            item = Child(item, parts[i]);
        return item;
    }
    void Select(const QString& path) const
    {
        QTreeWidgetItem* item = Formula(path);
        QVERIFY2(item, qPrintable(path));
        // In view, as a player finds it.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        page->FormulaTree()->setCurrentItem(item);
    }

    // Expands every group of the Techniques Available tree; each name as "Group/Technique".
    QStringList Offered() const
    {
        QStringList offered;
        QTreeWidget* tree = page->TechniqueTree();
        for (int g = 0; g < tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = tree->topLevelItem(g);
            group->setExpanded(true);
            for (int t = 0; t < group->childCount(); ++t)
                offered << group->text(0) + QLatin1Char('/') + group->child(t)->text(0);
        }
        return offered;
    }
    void Apply(const QString& technique) const
    {
        QTreeWidgetItem* found = nullptr;
        QTreeWidget* tree = page->TechniqueTree();
        for (int g = 0; g < tree->topLevelItemCount() && !found; ++g) {
            tree->topLevelItem(g)->setExpanded(true);
            found = Child(tree->topLevelItem(g), technique);
        }
        QVERIFY2(found, qPrintable(technique));
        tree->setCurrentItem(found);
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    }
    QStringList Applied() const
    {
        QStringList names;
        for (int i = 0; i < page->AppliedList()->topLevelItemCount(); ++i)
            names << page->AppliedList()->topLevelItem(i)->text(0);
        return names;
    }
    // Each requirement row as its nine texts joined by tabs.
    QStringList Requirements() const
    {
        QStringList rows;
        const QAbstractItemModel* list = page->RequirementList()->model();
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('\t'));
        }
        return rows;
    }
    QStringList DescriptionValues() const
    {
        QStringList values;
        const CGridWidget* grid = page->DescriptionGrid();
        for (int r = 0; r < grid->Rows(); ++r)
            values << grid->TextMatrix(r, 1);
        return values;
    }
    // The formula items the tree shows (not hidden), as "Craft/Tier/Formula".
    QStringList ShownFormulas() const
    {
        QStringList shown;
        QTreeWidget* tree = page->FormulaTree();
        for (int c = 0; c < tree->topLevelItemCount(); ++c) {
            QTreeWidgetItem* craft = tree->topLevelItem(c);
            for (int t = 0; t < craft->childCount(); ++t)
                for (int f = 0; f < craft->child(t)->childCount(); ++f) {
                    QTreeWidgetItem* item = craft->child(t)->child(f);
                    if (!craft->isHidden() && !item->parent()->isHidden() && !item->isHidden())
                        shown << craft->text(0) + QLatin1Char('/') + item->parent()->text(0) + QLatin1Char('/') +
                                item->text(0);
                }
        }
        return shown;
    }
    QPushButton* AddButton() const { return page->AddButton(); }
    // Presses "Add Craft Item" and Enter in the tree, as a player trying to add would.
    void TryToAdd() const
    {
        QTest::mouseClick(AddButton(), Qt::LeftButton);
        QTest::keyClick(page->FormulaTree(), Qt::Key_Return);
    }

    CMemorySettingsStore store;
    CRepository repo;
    COrder order;
    CScriptedPrompts prompts;
    std::unique_ptr<CCalcMainWindow> window;
    CPageCraft* page = nullptr;
};

QStringList Children(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

} // namespace

class PageCraftTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDesignFont(); }

    void pageShowsEveryCaptionWhole()
    {
        Calc calc;
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        const QStringList faults = CaptionsThatDoNotFit(calc.page);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // The requirement columns fit the list without a horizontal scroll bar.
        QTreeView* list = calc.page->RequirementList();
        int columns = 0;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            columns += list->columnWidth(c);
        QVERIFY2(columns <= list->viewport()->width(), qPrintable(QString::number(list->viewport()->width())));
    }

    // At the window's first size a formula of twelve lines shows every requirement column
    // whole: the vertical scroll bar takes its width from "Resource", never from the amounts.
    void twelveLinesShowEveryColumnWhole()
    {
        Calc calc(QStringLiteral(VELDRAS_TEST_DATA "/gui/twelve"));
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        QTreeView* list = calc.page->RequirementList();
        const int resourceWithoutRows = list->columnWidth(0);
        std::vector<int> widths;
        for (int c = 1; c < list->model()->columnCount(); ++c)
            widths.push_back(list->columnWidth(c));

        calc.Select(QStringLiteral("Forge/Tier 6/Grand Anvil of the Twelve Winds"));
        QCOMPARE(list->model()->rowCount(), 12);
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QHeaderView* header = list->header();
        const int last = header->count() - 1;
        QVERIFY(header->sectionViewportPosition(last) + header->sectionSize(last) <= list->viewport()->width());
        QVERIFY(list->columnWidth(0) < resourceWithoutRows);
        for (int c = 1; c < list->model()->columnCount(); ++c) {
            QCOMPARE(list->columnWidth(c), widths[static_cast<size_t>(c - 1)]);
            // Every amount of the fixture (as wide as game-sized data's) is whole.
            QVERIFY2(list->columnWidth(c) >= static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c),
                     qPrintable(QStringLiteral("column %1: %2 < %3")
                                    .arg(c)
                                    .arg(list->columnWidth(c))
                                    .arg(static_cast<QAbstractItemView*>(list)->sizeHintForColumn(c))));
        }
    }

    // In the technique tree Enter and a double-click apply the selected technique and leave its
    // group open; in the applied list Delete removes the selected one.
    void techniquesApplyFromTheKeyboardAndStayOpen()
    {
        Calc calc;
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        QTreeWidget* tree = calc.page->TechniqueTree();
        QTreeWidgetItem* general = calc.Top(tree, QStringLiteral("General"));
        QVERIFY(general);
        general->setExpanded(true);
        tree->setCurrentItem(calc.Child(general, QStringLiteral("Fine Polish")));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(calc.Applied(), QStringList{QStringLiteral("Fine Polish")});
        QCOMPARE(calc.order.Size(), size_t(0)); // Enter there adds nothing to the order
        general = calc.Top(tree, QStringLiteral("General"));
        QVERIFY(general && general->isExpanded());

        QTreeWidgetItem* keen = calc.Child(general, QStringLiteral("Keen Edge"));
        QVERIFY(keen);
        tree->doItemsLayout();
        // A double-click: a press, then the double-click (as the platform delivers them).
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(keen).center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(keen).center());
        QCOMPARE(calc.Applied(), (QStringList{QStringLiteral("Fine Polish"), QStringLiteral("Keen Edge")}));
        QVERIFY(calc.Top(tree, QStringLiteral("General"))->isExpanded());

        QTreeWidget* applied = calc.page->AppliedList();
        applied->setCurrentItem(applied->topLevelItem(0));
        QTest::keyClick(applied, Qt::Key_Delete);
        QCOMPARE(calc.Applied(), QStringList{QStringLiteral("Keen Edge")});
    }

    // "Quantity" beside "Add Craft Item" adds that many items at once: the crafts that make them.
    void quantityBoxAddsThatManyItems()
    {
        Calc calc;
        auto* box = calc.page->findChild<QSpinBox*>(QStringLiteral("quantityBox"));
        QVERIFY(box);
        QCOMPARE(box->accessibleName(), QStringLiteral("Quantity"));
        QCOMPARE(box->value(), 1);
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        box->setValue(4);
        QTest::mouseClick(calc.page->AddButton(), Qt::LeftButton);
        calc.Select(QStringLiteral("Subcomponents/Tier 1/Iron Ingot")); // 3 a craft
        box->setValue(7);
        QTest::mouseClick(calc.page->AddButton(), Qt::LeftButton);
        QCOMPARE(calc.order.Size(), size_t(2));
        QCOMPARE(calc.order.Lines()[0].m_orderQty, 4);
        QCOMPARE(calc.order.Lines()[1].m_orderQty, 3);
        QCOMPARE(calc.window->OrderList()->topLevelItem(1)->text(1), QStringLiteral("9"));

        // Escape in a changed box puts it back to one and leaves the window and the order be.
        const bool shown = calc.window->isVisible();
        box->setValue(12);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->value(), 1);
        QCOMPARE(calc.window->isVisible(), shown);
        QCOMPARE(calc.order.Size(), size_t(2));
    }

    // Every requirement column's header says what it means; "Need" explains the "5->3" form.
    void requirementHeadersHaveTooltips()
    {
        Calc calc;
        const QAbstractItemModel* model = calc.page->RequirementList()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            QVERIFY2(!model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty(),
                     qPrintable(QString::number(c)));
        QVERIFY(model->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString().contains(QStringLiteral("5->3")));
    }

    void controlsCarryNamesAndTabInReadingOrder()
    {
        Calc calc;
        const QStringList expected = {QStringLiteral("Find formula"),
                                      QStringLiteral("?"),
                                      QStringLiteral("^"),
                                      QStringLiteral("Formulas"),
                                      QStringLiteral("Techniques Available"),
                                      QStringLiteral("Apply"),
                                      QStringLiteral("Remove"),
                                      QStringLiteral("Techniques Applied"),
                                      QStringLiteral("Description"),
                                      QStringLiteral("Requirements"),
                                      QStringLiteral("Quantity"),
                                      QStringLiteral("Add Craft Item")};
        QStringList names;
        QWidget* w = calc.page->FindField();
        for (int i = 0; i < expected.size(); ++i, w = w->nextInFocusChain()) {
            // A spin box's own editor stands for it.
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(calc.page) ||
                   qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                w = w->nextInFocusChain();
            const auto* button = qobject_cast<QPushButton*>(w);
            names << (w->accessibleName().isEmpty() && button ? button->text() : w->accessibleName());
        }
        QCOMPARE(names, expected);
    }

    // Crafts in load order; empty crafts and tiers left out; formulas sorted without regard to
    // case; tiers outside 1 to 6 under "Other Tiers" after the last tier.
    void formulaTreeListsCraftsTiersAndFormulas()
    {
        Calc calc;
        QTreeWidget* tree = calc.page->FormulaTree();
        QStringList crafts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            crafts << tree->topLevelItem(i)->text(0);
        QCOMPARE(crafts, (QStringList{"Armory", "Smithing", "Subcomponents"}));
        QTreeWidgetItem* smithing = calc.Formula(QStringLiteral("Smithing"));
        QCOMPARE(Children(smithing), (QStringList{"Tier 1", "Tier 2", "Tier 3", "Other Tiers"}));
        QCOMPARE(Children(calc.Formula(QStringLiteral("Smithing/Tier 2"))),
                 (QStringList{"axe head", "Broadsword", "Zweihander"}));
        QCOMPARE(Children(calc.Formula(QStringLiteral("Smithing/Other Tiers"))),
                 (QStringList{"Ancient Hilt", "Relic Blade"}));
        QCOMPARE(smithing->data(0, kKindRole).toInt(), 1);
        QCOMPARE(smithing->child(0)->data(0, kKindRole).toInt(), 2);
        QCOMPARE(smithing->child(0)->child(0)->data(0, kKindRole).toInt(), 3);
        QVERIFY(!calc.AddButton()->isEnabled());

        calc.Select(QStringLiteral("Smithing/Other Tiers/Relic Blade"));
        QCOMPARE(calc.page->SelectedFormula(), calc.repo.FindFormula("Smithing", "Relic Blade"));
        QVERIFY(calc.AddButton()->isEnabled());
        tree->expandAll();
        QTest::mouseClick(calc.page->findChild<QPushButton*>(QStringLiteral("collapseButton")), Qt::LeftButton);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            QVERIFY(!(*it)->isExpanded());
    }

    // The requirement list holds exactly what "veldras-calc formula" prints.
    void requirementListMatchesTheFormulaCommand()
    {
        Calc calc;
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        calc.Apply(QStringLiteral("Keen Edge"));
        calc.Apply(QStringLiteral("Fine Polish"));

        std::ostringstream out, err;
        const int status =
            RunCommandLine({"--data-dir", kDataDir.toStdString(), "--profile", "Smith", "formula", "--craft",
                            "Smithing", "--formula", "Broadsword", "--tech", "Keen Edge", "--tech", "Fine Polish"},
                           calc.store, out, err);
        QCOMPARE(status, 0);
        QStringList printed = QString::fromStdString(out.str()).split(QLatin1Char('\n'));
        printed.removeLast();
        QCOMPARE(calc.Requirements(), printed);
        QCOMPARE(printed.size(), 6); // resources, an ingredient, technique components

        QTreeView* list = calc.page->RequirementList();
        const QStringList headers = {"Resource",  "Efficiency", "Need", "Skill Used", "Min Skill",
                                     "Opt Skill", "Cur Skill",  "Cost", "Total"};
        // "Resource" takes the room the others leave; the amounts' columns are at least as wide
        // as their widths of old.
        const int widths[] = {0, 60, 54, 100, 52, 52, 52, 60, 80};
        int others = 0;
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(list->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
            if (c == 2 || c >= 7)
                QVERIFY(list->columnWidth(c) >= widths[c]);
            else if (c > 0)
                QCOMPARE(list->columnWidth(c), widths[c]);
            others += c > 0 ? list->columnWidth(c) : 0;
            const int h = list->model()->index(0, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
            QCOMPARE(h, c == 0 ? int(Qt::AlignLeft) : int(Qt::AlignHCenter));
        }
        QTRY_COMPARE(list->columnWidth(0) + others, list->viewport()->width());
    }

    // A formula naming one subcomponent a thousand times, of a thousand ingredients: a million
    // lines, shown at once, each made only when the list shows it.
    void formulaNamingOneSubcomponentManyTimesShowsEveryLine()
    {
        QTemporaryDir dir;
        const int r = 1000, k = 1000;
        QByteArray sub = "<craft>\n<craft-name>Subcomponents</craft-name>\n<item>\n<item-name>Ingot</item-name>\n";
        for (int i = 0; i < k; ++i)
            sub +=
                "<item-resource>\n<resource-name>Ore " + QByteArray::number(i) + "</resource-name>\n</item-resource>\n";
        QByteArray plate = "<craft>\n<craft-name>Bulk</craft-name>\n<item>\n<item-name>Plate</item-name>\n"
                           "<item-tier>1</item-tier>\n";
        for (int i = 0; i < r; ++i)
            plate += "<item-resource>\n<resource-name>Ingot</resource-name>\n</item-resource>\n";
        for (const auto& [path, text] : {std::pair{QStringLiteral("Crafts/Subcomponents"), sub + "</item>\n</craft>\n"},
                                         std::pair{QStringLiteral("Crafts/Bulk"), plate + "</item>\n</craft>\n"}}) {
            QVERIFY(QDir().mkpath(dir.filePath(path)));
            QFile file(dir.filePath(path + QStringLiteral("/f.xml")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        Calc calc(dir.path());
        calc.Select(QStringLiteral("Bulk/Tier 1/Plate"));
        const QAbstractItemModel* list = calc.page->RequirementList()->model();
        QCOMPARE(list->rowCount(), r * (k + 1));
        QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("Ingot"));
        QCOMPARE(list->index(1, 0).data().toString(), QStringLiteral("    --> (Ore 0)"));
        QCOMPARE(list->index(r * (k + 1) - 1, 0).data().toString(), QStringLiteral("    --> (Ore 999)"));
        calc.page->RequirementList()->scrollToBottom();
        QCoreApplication::processEvents();
    }

    void selectingACraftOrTierEmptiesTheFormulaControls_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("craft") << QStringLiteral("Smithing");
        QTest::newRow("tier") << QStringLiteral("Smithing/Tier 2");
    }
    void selectingACraftOrTierEmptiesTheFormulaControls()
    {
        QFETCH(QString, path);
        Calc calc;
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        calc.Apply(QStringLiteral("Keen Edge"));
        const QStringList description = calc.DescriptionValues();
        QVERIFY(calc.AddButton()->isEnabled());

        calc.Select(path);
        QCOMPARE(calc.page->AppliedList()->topLevelItemCount(), 0);
        QCOMPARE(calc.page->TechniqueTree()->topLevelItemCount(), 0);
        QCOMPARE(calc.page->RequirementList()->model()->rowCount(), 0);
        QVERIFY(!calc.AddButton()->isEnabled());
        QCOMPARE(calc.DescriptionValues(), description); // the last Description stays on view
    }

    // Groups show a placeholder until expanded; then the techniques that fit, sorted.
    void techniqueGroupsFillWhenExpanded()
    {
        Calc calc;
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        QTreeWidget* tree = calc.page->TechniqueTree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTreeWidgetItem* general = calc.Top(tree, QStringLiteral("General"));
        QCOMPARE(Children(general), QStringList{"#LOAD#"});
        QCOMPARE(general->child(0)->data(0, kKindRole).toInt(), 4);
        general->setExpanded(true);
        QCOMPARE(Children(general), (QStringList{"Armor Dye: Crimson", "Balanced Grip", "Fine Polish", "Keen Edge"}));
        QCOMPARE(general->child(0)->data(0, kKindRole).toInt(), 3);
        QCOMPARE(Children(calc.Top(tree, QStringLiteral("Edges"))), QStringList{"#LOAD#"});
    }

    void armorDyeLeadsTheAppliedList()
    {
        Calc calc;
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        calc.Apply(QStringLiteral("Fine Polish"));
        calc.Apply(QStringLiteral("Armor Dye: Crimson"));
        calc.Apply(QStringLiteral("Keen Edge"));
        QCOMPARE(calc.Applied(), (QStringList{"Armor Dye: Crimson", "Fine Polish", "Keen Edge"}));

        // "Remove" takes the marked row; then the dye is offered again.
        calc.page->AppliedList()->setCurrentItem(calc.page->AppliedList()->topLevelItem(0));
        QTest::mouseClick(calc.page->findChild<QPushButton*>(QStringLiteral("removeButton")), Qt::LeftButton);
        QCOMPARE(calc.Applied(), (QStringList{"Fine Polish", "Keen Edge"}));
        QVERIFY(calc.Offered().contains(QStringLiteral("General/Armor Dye: Crimson")));
    }

    // An applied technique with a group takes itself and its group-mates off the tree, and a
    // group left with nothing goes too; one without groups is offered again.
    void groupedTechniqueTakesItsGroupMatesAway()
    {
        Calc calc;
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        QCOMPARE(calc.Offered(),
                 (QStringList{"Edges/Serrated Edge", "Edges/Wide Edge", "General/Armor Dye: Crimson",
                              "General/Balanced Grip", "General/Fine Polish", "General/Keen Edge"}));
        calc.Apply(QStringLiteral("Keen Edge"));
        calc.Apply(QStringLiteral("Fine Polish"));
        QCOMPARE(calc.Offered(),
                 (QStringList{"General/Armor Dye: Crimson", "General/Balanced Grip", "General/Fine Polish"}));
        // The technique's skill adjustment raises every resource's levels, its bonus joins the
        // Description.
        QVERIFY(
            calc.Requirements().first().startsWith(QStringLiteral("Iron Ingot\t 40%\t16\tWeaponcraft\t110\t210\t150")));
        QVERIFY(calc.DescriptionValues().contains(QStringLiteral("+2 Sharpness")));
    }

    // With the formula's maximum of tiered techniques applied, only tier-0 ones are offered.
    void fullFormulaOffersOnlyTierZeroTechniques()
    {
        Calc calc;
        calc.Select(QStringLiteral("Armory/Tier 2/Iron Sword"));
        calc.Apply(QStringLiteral("Balanced Grip"));
        QCOMPARE(calc.Offered(), (QStringList{"General/Armor Dye: Crimson", "General/Fine Polish"}));
    }

    // A click on an order line selects the first formula of its name in tree order and shows
    // the line's techniques, in the line's order, leaving out names that resolve to nothing.
    void orderLineClickShowsItsFormula()
    {
        Calc calc;
        calc.Select(QStringLiteral("Smithing")); // a craft: "Add Craft Item" is disabled
        const COrderLine line(*calc.repo.FindFormula("Smithing", "Iron Sword"), 0,
                              {"Fine Polish", "No Such Technique", "Armor Dye: Crimson"});
        calc.order.AddOrderLine(line, 1);
        QTreeWidget* orderList = calc.window->OrderList();
        QTest::mouseClick(orderList->viewport(), Qt::LeftButton, {},
                          orderList->visualItemRect(orderList->topLevelItem(0)).center());

        QCOMPARE(calc.page->FormulaTree()->currentItem(), calc.Formula(QStringLiteral("Armory/Tier 2/Iron Sword")));
        QCOMPARE(calc.Applied(), (QStringList{"Fine Polish", "Armor Dye: Crimson"}));
        QCOMPARE(calc.DescriptionValues().first(), QStringLiteral("Iron Sword"));
        QVERIFY(calc.Requirements().contains(
            QStringLiteral("Polishing Paste\t---\t2\t(technique)\t--\t--\t--\t50c \t100c ")));
        QVERIFY(calc.AddButton()->isEnabled());
        // The Armory's sword takes one tiered technique and has none: tiered ones are offered.
        QVERIFY(calc.Offered().contains(QStringLiteral("General/Keen Edge")));
    }

    // "Add Craft Item" (or Enter anywhere on the page) adds the formula with its techniques;
    // equal technique sets merge into one line.
    void addCraftItemMergesIntoAnOrderLine()
    {
        Calc calc;
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        calc.Apply(QStringLiteral("Keen Edge"));
        calc.Apply(QStringLiteral("Balanced Grip"));
        QTest::mouseClick(calc.AddButton(), Qt::LeftButton);
        QTest::keyClick(calc.page->FormulaTree(), Qt::Key_Return);
        QCOMPARE(calc.order.Size(), size_t(1));
        const COrderLine& line = calc.order.Lines()[0];
        QCOMPARE(line.Name(), std::string("Broadsword"));
        QCOMPARE(line.m_orderQty, 2);
        QCOMPARE(line.m_techNames, (std::vector<std::string>{"Keen Edge", "Balanced Grip"}));
        QCOMPARE(line.m_skillAdjust, 15);
        QCOMPARE(calc.window->OrderList()->topLevelItemCount(), 1);

        // Without a formula, Enter does nothing and the window stays open.
        calc.Select(QStringLiteral("Smithing/Tier 2"));
        QTest::keyClick(calc.page->FormulaTree(), Qt::Key_Enter);
        QCOMPARE(calc.order.Lines()[0].m_orderQty, 2);
        QVERIFY(calc.window->isVisible());
    }

    // Coming back to the page recomputes the requirements for the profile now current.
    void showingThePageAgainFollowsTheProfile()
    {
        Calc calc;
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        QVERIFY(calc.Requirements().first().endsWith(QStringLiteral("\t150\t1s 200c \t18s ")));
        calc.window->Sheet()->setCurrentIndex(3);
        calc.repo.m_settings.m_currentProfile = "Novice";
        calc.window->Sheet()->setCurrentIndex(0);
        QCOMPARE(calc.Requirements().first(),
                 QStringLiteral("Iron Ingot\tToo Low\t20->10\tWeaponcraft\t100\t200\t40\t1s 200c \t24s "));
    }

    // Title and description rows span the grid; wrapping measures with the measuring list's
    // font and gives up the "ScaleDescription" pixels.
    void descriptionRowsWrapInTheMeasuringFont()
    {
        Calc calc;
        QFont mono(QStringLiteral("DejaVu Sans Mono"));
        mono.setPixelSize(12);
        calc.page->MeasuringList()->setFont(mono);
        const QFontMetrics metrics = calc.page->MeasuringList()->fontMetrics();
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("x,. i")),
                 metrics.horizontalAdvance(QStringLiteral("xxxxx")));
        // A spanning row has 75 + 165 - 30 pixels less the setting: room for 20 characters.
        calc.repo.m_settings.m_scaleDescription = 210 - (metrics.horizontalAdvance(QString(20, QLatin1Char('x'))) + 1);
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));

        const CGridWidget* grid = calc.page->DescriptionGrid();
        QCOMPARE(grid->Cols(), 2);
        QCOMPARE(grid->columnWidth(0), TwipsToPixels(1150, grid->logicalDpiX()));
        QCOMPARE(grid->columnWidth(1), TwipsToPixels(2400, grid->logicalDpiX()));
        const struct
        {
            const char* label;
            const char* value;
            bool merged;
            QRgb fore; // 0: the grid's own
        } rows[] = {
            {"Broadsword", "Broadsword", true, 0},
            {"Forged in the deep, ", "Forged in the deep, ", true, qRgb(128, 128, 64)},
            {"cooled in snow. It ", "cooled in snow. It ", true, qRgb(128, 128, 64)},
            {"sings.", "sings.", true, qRgb(128, 128, 64)},
            {"", "", false, qRgb(64, 64, 128)},
        };
        for (int r = 0; r < int(std::size(rows)); ++r) {
            QCOMPARE(grid->TextMatrix(r, 0), QString::fromLatin1(rows[r].label));
            QCOMPARE(grid->TextMatrix(r, 1), QString::fromLatin1(rows[r].value));
            QCOMPARE(grid->RowMerged(r), rows[r].merged);
            if (rows[r].fore)
                QCOMPARE(grid->CellForeColor(r, 1), QColor(rows[r].fore));
        }
        QVERIFY(grid->CellBold(0, 0) && grid->CellBold(0, 1));
        QVERIFY(!grid->CellBold(1, 1));
        // The two info lines of one name: the name on the first only, in the info colour.
        const int last = grid->Rows() - 1;
        QCOMPARE(grid->TextMatrix(last - 1, 0), QStringLiteral("Use"));
        QCOMPARE(grid->TextMatrix(last - 1, 1), QStringLiteral("- Cleaves"));
        QCOMPARE(grid->TextMatrix(last, 0), QString());
        QCOMPARE(grid->CellForeColor(last, 1), QColor(128, 64, 64));
        QCOMPARE(grid->CellBackColor(last, 0), QColor(Qt::white));
    }

    // The filter dialog opens with both trees whole, expanded and unchecked, every time, and
    // leaves the page as it was whichever way it closes.
    void filterDialogOpensFreshAndChangesNothing_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::newRow("Filter") << QStringLiteral("filterButton");
        QTest::newRow("Cancel") << QStringLiteral("cancelButton");
    }
    void filterDialogOpensFreshAndChangesNothing()
    {
        QFETCH(QString, closeWith);
        Calc calc;
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        calc.Apply(QStringLiteral("Keen Edge"));
        const QStringList requirements = calc.Requirements();
        QPushButton* open = calc.page->findChild<QPushButton*>(QStringLiteral("filterButton"));

        for (int opening = 0; opening < 2; ++opening) {
            QStringList seen;
            QTimer::singleShot(0, this, [&] {
                auto* dlg = qobject_cast<CFormulaFilterDlg*>(QApplication::activeModalWidget());
                if (!dlg)
                    return;
                seen << dlg->windowTitle();
                for (QTreeWidget* tree : {dlg->CraftTree(), dlg->AdventureTree()}) {
                    for (int r = 0; r < tree->topLevelItemCount(); ++r) {
                        QTreeWidgetItem* root = tree->topLevelItem(r);
                        seen << QStringLiteral("%1 %2 %3")
                                    .arg(root->text(0))
                                    .arg(root->childCount())
                                    .arg(root->isExpanded());
                        for (QTreeWidgetItemIterator it(root); *it; ++it)
                            if ((*it)->checkState(0) != Qt::Unchecked)
                                seen << QStringLiteral("checked ") + (*it)->text(0);
                    }
                    tree->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
                }
                seen << dlg->CraftTree()->topLevelItem(0)->child(0)->text(0)
                     << dlg->CraftTree()->topLevelItem(0)->child(35)->text(0)
                     << dlg->AdventureTree()->topLevelItem(2)->child(2)->text(0);
                seen << CaptionsThatDoNotFit(dlg);
                QTest::mouseClick(dlg->findChild<QPushButton*>(closeWith), Qt::LeftButton);
            });
            QTest::mouseClick(open, Qt::LeftButton);
            QCOMPARE(seen,
                     (QStringList{"Select Formulas To Filter", "Craft Skills 36 1", "Class Filters 30 1",
                                  "Biped Adventure Skills 17 1", "Dragon Adventure Skills 6 1", "Defense 27 1",
                                  "Armorcraft", "Woodworking", "Primal Vengence"}));
        }
        QCOMPARE(calc.Applied(), QStringList{"Keen Edge"});
        QCOMPARE(calc.Requirements(), requirements);
        QCOMPARE(calc.page->SelectedFormula(), calc.repo.FindFormula("Smithing", "Broadsword"));
    }

    // Typing narrows the tree to the formulas whose name holds the text, any case; Escape
    // gives the whole tree back with the selection kept, and does not close the window.
    void findFieldNarrowsTheTree()
    {
        Calc calc;
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        const QStringList all = calc.ShownFormulas();
        QCOMPARE(all.size(), 9);
        calc.Select(QStringLiteral("Smithing/Tier 3/Steel Helm"));
        calc.page->FormulaTree()->collapseAll();

        QLineEdit* find = calc.page->FindField();
        QCOMPARE(find->placeholderText(), QStringLiteral("Find formula"));
        find->setFocus();
        QTest::keyClicks(find, QStringLiteral("SWO"));
        QCOMPARE(calc.ShownFormulas(),
                 (QStringList{"Armory/Tier 2/Iron Sword", "Smithing/Tier 1/Iron Sword", "Smithing/Tier 2/Broadsword"}));
        QVERIFY(calc.Formula(QStringLiteral("Subcomponents"))->isHidden());
        QVERIFY(calc.Formula(QStringLiteral("Smithing/Tier 2"))->isExpanded());
        QTest::keyClick(find, Qt::Key_Backspace);
        QTest::keyClick(find, Qt::Key_Backspace);
        QCOMPARE(calc.ShownFormulas(),
                 (QStringList{"Armory/Tier 2/Iron Sword", "Smithing/Tier 1/Iron Sword", "Smithing/Tier 2/Broadsword",
                              "Smithing/Tier 3/Steel Helm"}));
        QTest::keyClicks(find, QStringLiteral("t"));
        QCOMPARE(calc.ShownFormulas(), QStringList{"Smithing/Tier 3/Steel Helm"});
        QVERIFY(calc.Formula(QStringLiteral("Armory"))->isHidden());
        QTest::keyClicks(find, QStringLiteral("q"));
        QCOMPARE(calc.ShownFormulas(), QStringList());

        QTest::keyClick(find, Qt::Key_Escape);
        QVERIFY(find->text().isEmpty());
        QVERIFY(calc.window->isVisible());
        QCOMPARE(calc.ShownFormulas(), all);
        QTreeWidgetItem* helm = calc.Formula(QStringLiteral("Smithing/Tier 3/Steel Helm"));
        QCOMPARE(calc.page->FormulaTree()->currentItem(), helm);
        QVERIFY(helm->isSelected() && helm->parent()->isExpanded());
        QVERIFY(!calc.Formula(QStringLiteral("Armory"))->isExpanded());

        // An order line whose formula the find field hides brings the whole tree back.
        QTest::keyClicks(find, QStringLiteral("helm"));
        calc.page->SelectFormula(COrderLine(*calc.repo.FindFormula("Smithing", "Broadsword")));
        QVERIFY(find->text().isEmpty());
        QCOMPARE(calc.page->FormulaTree()->currentItem(), calc.Formula(QStringLiteral("Smithing/Tier 2/Broadsword")));
    }

    // Enter or Down in the find field moves into the results, the first match selected; it
    // never adds a formula, neither the one selected before nor the first match.
    void enterInTheFindFieldMovesIntoTheResults_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
        QTest::newRow("down") << int(Qt::Key_Down);
    }
    void enterInTheFindFieldMovesIntoTheResults()
    {
        QFETCH(int, key);
        Calc calc;
        QApplication::setActiveWindow(calc.window.get());
        QVERIFY(QTest::qWaitForWindowActive(calc.window.get()));
        calc.Select(QStringLiteral("Smithing/Tier 3/Steel Helm"));
        QLineEdit* find = calc.page->FindField();
        find->setFocus();
        QTest::keyClicks(find, QStringLiteral("swo"));
        QTest::keyClick(find, Qt::Key(key));
        QVERIFY(calc.order.Empty());
        QTreeWidgetItem* first = calc.Formula(QStringLiteral("Armory/Tier 2/Iron Sword"));
        QCOMPARE(calc.page->FormulaTree()->currentItem(), first);
        QVERIFY(first->isSelected());
        QVERIFY(calc.page->FormulaTree()->hasFocus());
        QCOMPARE(find->text(), QStringLiteral("swo"));
        QVERIFY(calc.window->isVisible());
    }

    // "Add Craft Item" adds what the tree shows selected: a selected formula that the find
    // field or "^" hides is not shown selected and cannot be added; once it shows again it is
    // selected again with its techniques.
    void hiddenSelectionIsNeitherShownNorAdded_data()
    {
        QTest::addColumn<bool>("collapse");
        QTest::newRow("find field") << false;
        QTest::newRow("collapse all") << true;
    }
    void hiddenSelectionIsNeitherShownNorAdded()
    {
        QFETCH(bool, collapse);
        Calc calc;
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        calc.Select(QStringLiteral("Smithing/Tier 2/Broadsword"));
        calc.Apply(QStringLiteral("Keen Edge"));
        QVERIFY(calc.AddButton()->isEnabled());
        QTreeWidgetItem* broadsword = calc.Formula(QStringLiteral("Smithing/Tier 2/Broadsword"));

        if (collapse)
            QTest::mouseClick(calc.page->findChild<QPushButton*>(QStringLiteral("collapseButton")), Qt::LeftButton);
        else
            QTest::keyClicks(calc.page->FindField(), QStringLiteral("helm"));
        QVERIFY(calc.page->FormulaTree()->selectedItems().isEmpty());
        QVERIFY(!calc.page->SelectedFormula());
        QVERIFY(!calc.AddButton()->isEnabled());
        calc.TryToAdd();
        QVERIFY(calc.order.Empty());

        if (collapse) {
            calc.Formula(QStringLiteral("Smithing"))->setExpanded(true);
            QVERIFY(calc.page->FormulaTree()->selectedItems().isEmpty()); // its tier is still closed
            calc.Formula(QStringLiteral("Smithing/Tier 2"))->setExpanded(true);
        } else {
            QTest::keyClick(calc.page->FindField(), Qt::Key_Escape);
        }
        QCOMPARE(calc.page->FormulaTree()->selectedItems(), QList<QTreeWidgetItem*>{broadsword});
        QCOMPARE(calc.Applied(), QStringList{"Keen Edge"});
        QVERIFY(calc.AddButton()->isEnabled());
        QTest::mouseClick(calc.AddButton(), Qt::LeftButton);
        QCOMPARE(calc.order.Size(), size_t(1));
        QCOMPARE(calc.order.Lines()[0].Name(), std::string("Broadsword"));
        QCOMPARE(calc.order.Lines()[0].m_techNames, std::vector<std::string>{"Keen Edge"});
    }

    // Two crafts of one name each holding a formula of one name: the page shows and adds the
    // formula of the tree item selected.
    void formulasOfCraftsOfOneNameStayApart()
    {
        Calc calc(QStringLiteral(VELDRAS_TEST_DATA "/gui/samename"));
        QTreeWidget* tree = calc.page->FormulaTree();
        QCOMPARE(tree->topLevelItemCount(), 2);
        for (int c = 0; c < 2; ++c) {
            const CCraft& craft = calc.repo.Crafts()[static_cast<size_t>(c)];
            QTreeWidgetItem* dagger =
                calc.Child(calc.Child(tree->topLevelItem(c), QStringLiteral("Tier 1")), QStringLiteral("Dagger"));
            QVERIFY(dagger);
            tree->setCurrentItem(dagger);
            const CFormula& own = craft.m_formulas[0];
            QCOMPARE(calc.page->SelectedFormula(), &own);
            QCOMPARE(calc.DescriptionValues().value(1), QString::fromStdString(own.m_description));
            calc.order.ClearOrder();
            QTest::mouseClick(calc.AddButton(), Qt::LeftButton);
            QCOMPARE(calc.order.Size(), size_t(1));
            QCOMPARE(calc.order.Lines()[0].Formula(), own);
        }
    }

    // The Description joins the slots with ", ", shows a negative bonus with one sign, and
    // wraps the title in the bold font it is drawn in, so that no title row is cut.
    void descriptionShowsSlotsBonusesAndTheWholeTitle()
    {
        Calc calc(QStringLiteral(VELDRAS_TEST_DATA "/gui/samename"));
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        QTreeWidget* tree = calc.page->FormulaTree();
        QTreeWidgetItem* sword = nullptr;
        for (int c = 0; c < tree->topLevelItemCount() && !sword; ++c)
            sword = calc.Child(calc.Child(tree->topLevelItem(c), QStringLiteral("Tier 2")),
                               QStringLiteral("Gleaming Ceremonial Greatsword of the Northern Hills"));
        QVERIFY(sword);
        tree->setCurrentItem(sword);
        const QStringList values = calc.DescriptionValues();
        QVERIFY2(values.contains(QStringLiteral("Tool, Weapon")), qPrintable(values.join(QLatin1Char('|'))));
        QVERIFY(values.contains(QStringLiteral("-5 Strength")));

        // Each title row fits the wrap width in bold, also for one long word that is cut.
        const std::string word(60, 'W');
        CFormula wide;
        wide.m_name = word;
        wide.m_tier = 1;
        calc.repo.AddCraft(CCraft{"Wide", "", 3, {wide}});
        calc.page->FillFormulaTree();
        const CGridWidget* grid = calc.page->DescriptionGrid();
        QFont bold = grid->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int room = kMeasureLabelWidth + kMeasureValueWidth - kWrapMargin;
        for (const QString& name : {QStringLiteral("Forge/Tier 2/Gleaming Ceremonial Greatsword of the Northern Hills"),
                                    QStringLiteral("Wide/Tier 1/") + QString::fromStdString(word)}) {
            QTreeWidgetItem* item = nullptr;
            for (int c = 0; c < tree->topLevelItemCount() && !item; ++c) {
                const QStringList parts = name.split(QLatin1Char('/'));
                if (tree->topLevelItem(c)->text(0) == parts[0])
                    item = calc.Child(calc.Child(tree->topLevelItem(c), parts[1]), parts[2]);
            }
            QVERIFY2(item, qPrintable(name));
            tree->setCurrentItem(item);
            QString title;
            for (int r = 0; r < grid->Rows() && grid->CellBold(r, 0); ++r) {
                QVERIFY2(metrics.horizontalAdvance(grid->TextMatrix(r, 0)) < room, qPrintable(grid->TextMatrix(r, 0)));
                title += grid->TextMatrix(r, 0);
            }
            QCOMPARE(title, name.section(QLatin1Char('/'), 2));
        }
    }

    // The label column is as wide as the labels shown: a label of game data is whole at the
    // default size, and one too long for half the pane shows whole in its tooltip.
    void descriptionLabelsAreWholeOrTipped()
    {
        Calc calc;
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        const std::string freak(90, 'L');
        CFormula blade;
        blade.m_name = "Test Blade";
        blade.m_tier = 1;
        blade.m_slotList = ",Weapon,";
        blade.m_details = {{"Damage", "11-26 Slash"}, {freak, "1"}};
        blade.m_infos = {{"Usable By", "Zealot"}, {"Minimum Level", "30"}, {"Requirements", "Focus (100)"}};
        calc.repo.AddCraft(CCraft{"Labels", "", 3, {blade}});
        calc.page->FillFormulaTree();
        calc.Select(QStringLiteral("Labels/Tier 1/Test Blade"));

        const CGridWidget* grid = calc.page->DescriptionGrid();
        QVERIFY(ShowsCutTextInToolTips(grid));
        QStringList whole;
        for (int r = 0; r < grid->Rows(); ++r) {
            const QString label = grid->TextMatrix(r, 0);
            if (label.isEmpty() || grid->RowMerged(r))
                continue;
            const QString tip = CutCellToolTip(grid, grid->model()->index(r, 0));
            if (label == QString::fromStdString(freak)) {
                QCOMPARE(tip, label);
            } else {
                QVERIFY2(tip.isEmpty(), qPrintable(label));
                whole << label;
            }
        }
        QCOMPARE(whole,
                 (QStringList{QStringLiteral("Equip Slot"), QStringLiteral("Damage"), QStringLiteral("Usable By"),
                              QStringLiteral("Minimum Level"), QStringLiteral("Requirements")}));
        QVERIFY(grid->columnWidth(0) > TwipsToPixels(kDescriptionLabelTwips, grid->logicalDpiX()));
    }

    // A wider pane gives the value column its room and wraps the rows to it, once the pane
    // stops changing size; back at the default size the rows are the first ones again.
    void descriptionWrapsToTheWidthOfThePane()
    {
        Calc calc;
        QVERIFY(QTest::qWaitForWindowExposed(calc.window.get()));
        const QSize smallest = calc.window->size();
        CFormula lore;
        lore.m_name = "Loremaster's Ledger";
        lore.m_tier = 1;
        lore.m_description = "Bound in the hide of a marsh drake, its pages keep the names of every smith who "
                             "worked the northern forges, written in a hand that fades when read aloud.";
        lore.m_details = {{"Note",
                           "Each entry lists the forge, the ore and the year, with a few words on the "
                           "weather the smith swore by while the metal cooled."}};
        calc.repo.AddCraft(CCraft{"Lore", "", 3, {lore}});
        calc.page->FillFormulaTree();
        calc.Select(QStringLiteral("Lore/Tier 1/Loremaster's Ledger"));

        const CGridWidget* grid = calc.page->DescriptionGrid();
        const int valueDefault = TwipsToPixels(kDescriptionValueTwips, grid->logicalDpiX());
        QCOMPARE(grid->columnWidth(1), valueDefault);
        const QStringList narrow = calc.DescriptionValues();

        calc.window->resize(1920, 1080);
        QTRY_VERIFY(calc.DescriptionValues().size() < narrow.size());
        QVERIFY(grid->columnWidth(1) > 2 * valueDefault);
        // Every row of the wider wrap fits its cell: the text joins up as before.
        QCOMPARE(calc.DescriptionValues().join(QString()), narrow.join(QString()));
        for (int r = 0; r < grid->Rows(); ++r)
            QVERIFY2(CutCellToolTip(grid, grid->model()->index(r, grid->RowMerged(r) ? 0 : 1)).isEmpty(),
                     qPrintable(grid->TextMatrix(r, 1)));

        calc.window->resize(smallest);
        QTRY_COMPARE(calc.DescriptionValues(), narrow);
        QCOMPARE(grid->columnWidth(1), valueDefault);
    }
};

QTEST_MAIN(PageCraftTest)
#include "PageCraftTest.moc"
