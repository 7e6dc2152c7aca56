/*
 * Checks that a std::bad_alloc thrown from a button slot is caught by the calculator application's
 * event handling. The failure is reported through the scripted prompts, naming the button's
 * caption, and the window, the order and later actions keep working. A custom main is used so that
 * the application object is a CCalcApplication.
 */
#include "PageTestContext.h"
#include "ScriptedPrompts.h"

#include "app/ui/CalcApplication.h"
#include "app/ui/CalcMainWindow.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <new>

namespace {

const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/gui/calc");

} // namespace

// Runs under the calculator's own application object, whose event handling stops an action
// that runs out of memory.
class OutOfMemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void actionOutOfMemoryIsReportedAndTheWindowStays()
    {
        // The cast holds only because main below constructs a CCalcApplication.
        auto* app = static_cast<CCalcApplication*>(QCoreApplication::instance());
        CMemorySettingsStore store;
        CRepository repo;
        LoadRepository(repo, store, kDataDir.toStdString());
        COrder order;
        CScriptedPrompts prompts;
        CCalcMainWindow window(repo, store, order, prompts);
        // Routes the out-of-memory message to the scripted prompts. It is reset at the end so the
        // application keeps no pointers to these locals.
        app->SetMessageTarget(&prompts, &window);
        window.show();
        const CFormula* sword = repo.FindFormulaAnyCraft("Iron Sword");
        QVERIFY(sword);
        order.AddOrderLine(COrderLine(*sword, 0, {}), 2);

        // An action that runs out of memory half way: after the window's own handler ran.
        auto* load = window.findChild<QPushButton*>(QStringLiteral("loadOrderButton"));
        QVERIFY(load);
        // Qt calls slots in connection order, so the window's own clicked handler runs before this
        // one throws.
        connect(load, &QPushButton::clicked, &window, []() { throw std::bad_alloc(); });
        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(prompts.m_messages,
                 QStringList{QStringLiteral(
                     "Out of memory while handling \"Load...\". The action was stopped; the order is kept.")});
        QVERIFY(window.isVisible());
        // The order keeps its single line of quantity 2.
        QCOMPARE(order.Size(), size_t(1));
        QCOMPARE(window.OrderList()->topLevelItemCount(), 1);

        // The window goes on working.
        window.OrderList()->setCurrentItem(window.OrderList()->topLevelItem(0));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("removeItemButton")), Qt::LeftButton);
        // Removing an item from a line of quantity 2 lowers it to 1 instead of deleting the line.
        QCOMPARE(order.Lines().front().m_orderQty, 1);
        app->SetMessageTarget(nullptr, nullptr);
    }
};

int main(int argc, char** argv)
{
    CCalcApplication app(argc, argv);
    OutOfMemoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "OutOfMemoryTest.moc"
