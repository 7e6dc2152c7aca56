#include "CaptionsFit.h"
#include "PageTestContext.h"
#include "ScriptedPrompts.h"

#include "app/ui/CalcMainWindow.h"
#include "common/ui/CalcContext.h"
#include "common/ui/GridWidget.h"
#include "common/ui/ImageList.h"
#include "data/Repository.h"
#include "order/Order.h"
#include "profile/Tryout.h"
#include "profile/ui/PageTryout.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/gui/tryout");

// The page on its own repository, order, settings and prompts, with a few ordered items.
struct Page : CPageTestContext
{
    Page()
    {
        LoadRepository(repo, store, kDataDir.toStdString());
        page = std::make_unique<CPageTryout>(context);
    }

    void Order(const char* name, int quantity, std::vector<std::string> techs = {})
    {
        const CFormula* formula = repo.FindFormulaAnyCraft(name);
        Q_ASSERT(formula);
        order.AddOrderLine(COrderLine(*formula, 0, std::move(techs)), quantity);
    }

    void Show() const
    {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    CTryoutSlotWidget* Slot(const char* name) const { return page->Slot(FindTryoutSlot(name)); }

    void ClickSlot(const char* name) const { QTest::mouseClick(Slot(name), Qt::LeftButton); }

    void ClickCandidate(int row) const
    {
        QTreeView* list = page->CandidateList();
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // Equips the `row`-th candidate in the slot, as the user does: the slot, then the row.
    void Wear(const char* slot, int row) const
    {
        ClickSlot(slot);
        ClickCandidate(row);
    }

    QStringList Candidates() const
    {
        QStringList rows;
        const QAbstractItemModel* model = page->CandidateList()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString();
        return rows;
    }
    int SelectedCandidate() const
    {
        const QModelIndexList rows = page->CandidateList()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }

    static QStringList Rows(const CGridWidget& grid)
    {
        QStringList rows;
        for (int r = 1; r < grid.Rows(); ++r)
            rows << grid.TextMatrix(r, 0) + QLatin1Char(' ') + grid.TextMatrix(r, 1);
        return rows;
    }
    QStringList Totals() const { return Rows(*page->TotalsGrid()); }
    QStringList ItemBonuses() const { return Rows(*page->ItemGrid()); }

    std::unique_ptr<CPageTryout> page;
};

// The first fully opaque pixel of an image-list picture.
QPoint FirstOpaquePixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return {x, y};
    return {-1, -1};
}

// Centred to the pixel: the margins on either side differ by one at most.
bool IsCentred(const QRect& inner, const QRect& outer)
{
    return std::abs((inner.left() - outer.left()) - (outer.right() - inner.right())) <= 1 &&
        std::abs((inner.top() - outer.top()) - (outer.bottom() - inner.bottom())) <= 1;
}

} // namespace

class PageTryoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDesignFont(); }

    void captionsFitAndEveryControlIsNamed()
    {
        Page p;
        p.Show();
        const QStringList faults = CaptionsThatDoNotFit(p.page.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        QCOMPARE(p.page->CandidateList()->accessibleName(), QStringLiteral("Candidates"));
        QCOMPARE(p.page->ItemGrid()->accessibleName(), QStringLiteral("Item Bonuses"));
        QCOMPARE(p.page->TotalsGrid()->accessibleName(), QStringLiteral("Totals"));
        for (QWidget* w : p.page->findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus || w->window() != p.page->window())
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }

        // Every slot shows its own picture, at its place on the doll.
        const auto& table = TryoutSlotTable();
        for (size_t i = 0; i < table.size(); ++i) {
            CTryoutSlotWidget* slot = p.page->Slot(static_cast<int>(i));
            QCOMPARE(slot->accessibleName(), QString::fromLatin1(table[i].m_name.data(), table[i].m_name.size()));
            // The table places the slots on a doll whose top left is at (168, 16) dialog units.
            QCOMPARE(slot->geometry(),
                     DialogRect(table[i].m_left, table[i].m_top, table[i].m_width, table[i].m_height)
                         .translated(-DialogRect(168, 16, 0, 0).topLeft()));
            QVERIFY2(!QPixmap(QStringLiteral(":/tryout/slot-%1.png").arg(table[i].m_bitmapId)).isNull(),
                     table[i].m_name.data());
        }

        auto* body = p.page->findChild<QComboBox*>(QStringLiteral("bodyCombo"));
        QVERIFY(!body->isEnabled());
        QCOMPARE(body->currentText(), QStringLiteral("Biped"));
        QCOMPARE(p.page->ModeCombo()->currentText(), QStringLiteral("Items Bonuses Only"));
        QCOMPARE(p.page->SlotLabel()->text(), QStringLiteral("No Item Selected"));
        QCOMPARE(p.page->ItemGrid()->TextMatrix(0, 0), QStringLiteral("Bonus"));
        QCOMPARE(p.page->ItemGrid()->Rows(), 2);
        QCOMPARE(p.page->TotalsGrid()->Rows(), 1);
        QCOMPARE(p.Candidates(), QStringList());
    }

    // A line of quantity 3 is offered once per ordered item in both ears, and can be worn in both.
    void orderedItemsAreOfferedOncePerItemInEverySlotOfTheirKind()
    {
        Page p;
        p.Order("Silver Stud", 3, {"Gleam", "Unknown"});
        p.Order("Gold Band", 1);
        p.Show();
        p.ClickSlot("Left Ear");
        QCOMPARE(p.page->SlotLabel()->text(), QStringLiteral("Left Ear"));
        QCOMPARE(p.Candidates(), (QStringList{"None", "Silver Stud", "Silver Stud", "Silver Stud"}));
        QCOMPARE(p.SelectedCandidate(), 0); // the empty slot holds "None"
        const QAbstractItemModel* model = p.page->CandidateList()->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Item"));
        QCOMPARE(model->index(1, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(), p.images.Icon(155).cacheKey());
        QCOMPARE(model->index(1, 1).data(Qt::DecorationRole).value<QIcon>().cacheKey(), p.images.Icon(561).cacheKey());
        QCOMPARE(model->index(1, 2).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
                 p.images.Icon(kEmptySlotImage).cacheKey());

        p.ClickCandidate(3);
        p.Wear("Right Ear", 1);
        QCOMPARE(p.Slot("Left Ear")->ItemIcon(), 155);
        QCOMPARE(p.Slot("Right Ear")->ItemIcon(), 155);
        QCOMPARE(p.Slot("Left Ear")->accessibleName(), QStringLiteral("Left Ear: Silver Stud"));
        QCOMPARE(p.Slot("Right Ear")->accessibleName(), QStringLiteral("Right Ear: Silver Stud"));
        QCOMPARE(p.Slot("Left Finger")->accessibleName(), QStringLiteral("Left Finger"));

        // Clicking a slot again selects the item it holds (the line's first row).
        p.ClickSlot("Left Ear");
        QCOMPARE(p.SelectedCandidate(), 1);
        QCOMPARE(p.ItemBonuses(), (QStringList{"Power 200", "Socketing Slot 1", "Focus 10"}));
        QCOMPARE(p.page->ItemGrid()->TextMatrix(0, 0), QStringLiteral("Skill"));
    }

    // A line of a huge quantity is offered a bounded number of times, so the list stays usable.
    void hugeQuantitiesAreListedABoundedNumberOfTimes()
    {
        Page p;
        p.Order("Gold Band", 2000000000);
        p.Show();
        p.ClickSlot("Left Finger");
        QCOMPARE(p.page->CandidateList()->model()->rowCount(), 1 + int(CPageTryout::kMaxCandidateRowsPerLine));
        p.ClickCandidate(1000);
        QCOMPARE(p.Slot("Left Finger")->ItemIcon(), 140);
    }

    // A slot offers the items whose slot list holds its kind as whole entries: "Back" is not
    // found inside "Backpack".
    void slotKindIsMatchedAsWholeEntries_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("right hand") << "Right Hand" << QStringList{"None", "Miner's Pick"};
        QTest::newRow("left hand") << "Left Hand" << QStringList{"None", "Miner's Pick"};
        QTest::newRow("back") << "Back" << QStringList{"None", "Wool Cloak"};
        QTest::newRow("backpack") << "Backpack" << QStringList{"None", "Rucksack"};
    }
    void slotKindIsMatchedAsWholeEntries()
    {
        QFETCH(QString, slot);
        QFETCH(QStringList, offered);
        Page p;
        p.Order("Short Sword", 1);
        p.Order("Miner's Pick", 1);
        p.Order("Tongs", 1);
        p.Order("Rucksack", 1);
        p.Order("Wool Cloak", 1);
        p.ClickSlot(slot.toLatin1().constData());
        QCOMPARE(p.Candidates(), offered);
    }

    // Totals add up in slot order; "Socketing" counts 1; with the attributes included, Power and
    // Focus become craft points in the share table's order, under the tryout's own skill names.
    void totalsAddUpTheEquippedItems()
    {
        Page p;
        p.Order("Silver Stud", 1, {"Gleam"});
        p.Order("Gold Band", 1);
        p.Show();
        p.Wear("Left Ear", 1);
        p.Wear("Left Finger", 1);
        QCOMPARE(p.ItemBonuses(), (QStringList{"Power 300", "Alchemy 4"}));
        // Left Finger comes before Left Ear in the slot order.
        const QStringList items{"Power 500.0", "Alchemy 4.0", "Socketing Slot 1.0", "Focus 10.0"};
        QCOMPARE(p.Totals(), items);
        QCOMPARE(p.page->TotalsGrid()->Row(), 1);
        QCOMPARE(p.page->TotalsGrid()->CellBackColor(2, 1), ColorFromBgr(0xE8E8E8));

        QComboBox* mode = p.page->ModeCombo();
        mode->setCurrentIndex(1);
        QCOMPARE(mode->currentText(), QStringLiteral("Include Adv Attribute Bonuses"));
        const QStringList totals = p.Totals();
        // Alchemy: 4 from the ring, 500 x 30% x 0.001 from Power, 10 x 60% x 0.001 from Focus.
        QCOMPARE(totals.mid(0, 8),
                 (QStringList{"Power 500.0", "Alchemy 19.6", "Socketing Slot 1.0", "Focus 10.0", "Carpentry 5.1",
                              "Cooking 20.0", "Enchanting 15.7", "Essence Harvesting 30.3"}));
        QVERIFY(totals.contains(QStringLiteral("Essance Shaping 30.3")));
        for (const QString& row : totals)
            QVERIFY2(!row.startsWith(QStringLiteral("Scalecraft")) &&
                         !row.startsWith(QStringLiteral("Essence Shaping")),
                     qPrintable(row));

        mode->setCurrentIndex(0);
        QCOMPARE(p.Totals(), items);
    }

    // "None" empties the slot: its bonuses leave the totals and only the picture shows.
    void noneEmptiesTheSlot()
    {
        Page p;
        p.Order("Gold Band", 1);
        p.Show();
        CTryoutSlotWidget* slot = p.Slot("Left Finger");
        const QImage empty = slot->grab().toImage();

        p.Wear("Left Finger", 1);
        QCOMPARE(slot->ItemIcon(), 140);
        // The icon is drawn by the slot itself, 16x16 in its centre, whenever it paints.
        const QImage icon = p.images.Pixmap(140).toImage();
        const QPoint pixel = FirstOpaquePixel(icon);
        QVERIFY(pixel.x() >= 0);
        const QRect iconRect = slot->IconRect();
        QCOMPARE(iconRect.size(), QSize(16, 16));
        QVERIFY(IsCentred(iconRect, slot->rect()));
        const QImage worn = slot->grab().toImage();
        QCOMPARE(worn.pixel(iconRect.topLeft() + pixel), icon.pixel(pixel));
        QVERIFY(worn != empty);

        p.Wear("Left Finger", 0);
        QCOMPARE(slot->ItemIcon(), 0);
        QCOMPARE(slot->accessibleName(), QStringLiteral("Left Finger"));
        QCOMPARE(p.Totals(), QStringList());
        QCOMPARE(p.ItemBonuses(), QStringList());
        QCOMPARE(slot->grab().toImage(), empty);
    }

    void largeSlotsStretchTheIcon()
    {
        Page p;
        p.Order("Miner's Pick", 1);
        p.Wear("Right Hand", 1);
        CTryoutSlotWidget* slot = p.Slot("Right Hand");
        QCOMPARE(slot->ItemIcon(), 38);
        QCOMPARE(slot->IconRect().size(), QSize(32, 32));
        QVERIFY(IsCentred(slot->IconRect(), slot->rect()));
    }

    // Tab reaches the slots; Space or Enter chooses the slot with the focus.
    void slotsWorkFromTheKeyboard()
    {
        Page p;
        p.Show();
        p.page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.page.get()));
        p.page->ItemGrid()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.Slot("Head")); // the doll from its top left
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(p.page->SlotLabel()->text(), QStringLiteral("Head"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.Slot("Face"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(p.page->SlotLabel()->text(), QStringLiteral("Face"));
    }

    // Order changes that remove or replace lines empty the doll at once.
    void orderChangesResetTheDoll_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("remove item lowering a quantity") << "removeItemButton";
        QTest::newRow("new order") << "actionNewOrder";
    }
    void orderChangesResetTheDoll()
    {
        QFETCH(QString, command);
        CMemorySettingsStore store;
        CRepository repo;
        COrder order;
        CScriptedPrompts prompts;
        LoadRepository(repo, store, kDataDir.toStdString());
        CCalcMainWindow window(repo, store, order, prompts);
        order.AddOrderLine(COrderLine(*repo.FindFormulaAnyCraft("Gold Band")), 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Sheet()->setCurrentIndex(2);
        auto* page = qobject_cast<CPageTryout*>(window.Sheet()->currentWidget());
        QVERIFY(page);

        CTryoutSlotWidget* slot = page->Slot(FindTryoutSlot("Left Finger"));
        const QImage empty = slot->grab().toImage();
        page->SelectSlot(FindTryoutSlot("Left Finger"));
        page->EquipCandidate(2);
        QCOMPARE(slot->ItemIcon(), 140);
        QCOMPARE(page->TotalsGrid()->Rows(), 3);
        QCOMPARE(page->ItemGrid()->TextMatrix(0, 0), QStringLiteral("Skill"));
        QVERIFY(!page->ItemGrid()->TextMatrix(1, 0).isEmpty());
        QCOMPARE(page->SlotLabel()->text(), QStringLiteral("Left Finger"));

        window.OrderList()->setCurrentItem(window.OrderList()->topLevelItem(0));
        if (auto* button = window.findChild<QPushButton*>(command))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            window.findChild<QAction*>(command)->trigger();

        QCOMPARE(slot->ItemIcon(), 0);
        QCOMPARE(slot->accessibleName(), QStringLiteral("Left Finger"));
        QCOMPARE(slot->grab().toImage(), empty);
        QCOMPARE(page->TotalsGrid()->Rows(), 1);
        QCOMPARE(page->CandidateList()->model()->rowCount(), 0);
        // The item grid and the slot label no longer show the item and slot chosen before:
        // the page is as it starts.
        QCOMPARE(page->SlotLabel()->text(), QStringLiteral("No Item Selected"));
        QCOMPARE(page->State().m_currentSlot, std::string(kNoSlotSelected));
        QCOMPARE(page->ItemGrid()->TextMatrix(0, 0), QStringLiteral("Bonus"));
        QCOMPARE(page->ItemGrid()->Rows(), 2);
        QCOMPARE(page->ItemGrid()->TextMatrix(1, 0), QString());
        QCOMPARE(page->ItemGrid()->TextMatrix(1, 1), QString());
        // A candidate clicked now changes no slot.
        page->EquipCandidate(1);
        QCOMPARE(slot->ItemIcon(), 0);
    }
};

QTEST_MAIN(PageTryoutTest)
#include "PageTryoutTest.moc"
