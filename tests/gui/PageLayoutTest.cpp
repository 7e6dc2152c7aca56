#include "PageTestContext.h"

#include "app/ui/CalcMainWindow.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "costing/ui/PageCost.h"
#include "costing/ui/PageReport.h"
#include "profile/ui/PageProfile.h"
#include "profile/ui/PageSkill.h"
#include "profile/ui/PageTryout.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/cli/Config");
// The room a page has in the sheet of the main window at its default size (measured at start).
QSize kDefaultPageSize;

// The Reports, Tryout, Current Profile, Cost File and Stat Bonuses pages, each made on its own
// repository of the fixture data.
struct Pages : CPageTestContext
{
    Pages()
    {
        LoadRepository(repo, store, kDataDir.toStdString());
        repo.m_settings.m_currentProfile = "Optimum.xml";
    }

    std::unique_ptr<QWidget> Make(const QString& name)
    {
        if (name == QLatin1String("Reports"))
            return std::make_unique<CPageReport>(context);
        if (name == QLatin1String("Tryout"))
            return std::make_unique<CPageTryout>(context);
        if (name == QLatin1String("Current Profile"))
            return std::make_unique<CPageProfile>(context);
        if (name == QLatin1String("Cost File"))
            return std::make_unique<CPageCost>(context);
        return std::make_unique<CPageSkill>();
    }
};

const QStringList kPages = {QStringLiteral("Reports"), QStringLiteral("Tryout"), QStringLiteral("Current Profile"),
                            QStringLiteral("Cost File"), QStringLiteral("Stat Bonuses")};

// The lists and grids of a window, without their headers and the lists of drop-downs, which
// are popups of their own.
QList<QAbstractItemView*> ItemViews(QWidget* root)
{
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>())
        if (!qobject_cast<QHeaderView*>(view) && view->window() == root->window())
            views << view;
    return views;
}

// The item views shown on a page, by object name.
std::map<QString, QAbstractItemView*> Views(QWidget* page)
{
    std::map<QString, QAbstractItemView*> views;
    for (QAbstractItemView* view : ItemViews(page))
        if (view->isVisibleTo(page))
            views[view->objectName()] = view;
    return views;
}

} // namespace

class PageLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ApplyDesignFont();
        Pages pages;
        CCalcMainWindow window(pages.repo, pages.store, pages.order, pages.prompts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Sheet()->setCurrentIndex(1);
        kDefaultPageSize = window.Sheet()->currentWidget()->size();
        QVERIFY(kDefaultPageSize.width() > 600 && kDefaultPageSize.height() > 400);
    }

    void pages_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString& page : kPages)
            QTest::newRow(qPrintable(page)) << page;
    }

    // A larger window gives every list and grid of the page more room, in both directions.
    void gridsGrowWithThePage_data() { pages_data(); }
    void gridsGrowWithThePage()
    {
        QFETCH(QString, page);
        Pages pages;
        std::unique_ptr<QWidget> widget = pages.Make(page);
        widget->resize(kDefaultPageSize);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        std::map<QString, QSize> before;
        for (const auto& [name, view] : Views(widget.get()))
            before[name] = view->size();
        QVERIFY(!before.empty());

        widget->resize(kDefaultPageSize + QSize(800, 450));
        QCoreApplication::processEvents();
        for (const auto& [name, view] : Views(widget.get())) {
            QVERIFY2(view->width() > before[name].width(), qPrintable(name));
            QVERIFY2(view->height() > before[name].height(), qPrintable(name));
        }
    }

    // At the default size every grid starts with its columns at their default widths, the
    // stretching column at least at its own, and no horizontal scroll bar; the user can drag
    // every column but the stretching one.
    void columnsStartAtTheirDefaultWidths_data() { pages_data(); }
    void columnsStartAtTheirDefaultWidths()
    {
        QFETCH(QString, page);
        Pages pages;
        std::unique_ptr<QWidget> widget = pages.Make(page);
        widget->resize(kDefaultPageSize);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        for (CGridWidget* grid : widget->findChildren<CGridWidget*>()) {
            if (!grid->isVisibleTo(widget.get()))
                continue;
            QVERIFY2(grid->StretchColumn() == 0, qPrintable(grid->objectName()));
            QVERIFY2(!grid->horizontalScrollBar()->isVisible(), qPrintable(grid->objectName()));
            for (int c = 0; c < grid->Cols(); ++c) {
                const int defaultWidth = TwipsToPixels(grid->ColWidthTwips(c), grid->logicalDpiX());
                const QString what = grid->objectName() + QStringLiteral(" column %1").arg(c);
                if (c == grid->StretchColumn()) {
                    QVERIFY2(grid->columnWidth(c) >= defaultWidth, qPrintable(what));
                    continue;
                }
                QCOMPARE(grid->columnWidth(c), defaultWidth);
                QVERIFY2(grid->ColWidthTwips(c) == 0 ||
                             grid->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Interactive,
                         qPrintable(what));
            }
        }
    }

    // The main window keeps each item view's header by its object name: every view of these
    // pages has one, and no other view in the window shares it.
    void everyItemViewHasItsOwnName()
    {
        Pages pages;
        CCalcMainWindow window(pages.repo, pages.store, pages.order, pages.prompts);
        QStringList names;
        for (QAbstractItemView* view : ItemViews(&window))
            names << view->objectName();
        for (const QString& page : kPages) {
            QWidget* widget = nullptr;
            for (int i = 0; i < window.Sheet()->count(); ++i)
                if (window.Sheet()->tabText(i) == page)
                    widget = window.Sheet()->widget(i);
            QVERIFY2(widget, qPrintable(page));
            for (QAbstractItemView* view : ItemViews(widget)) {
                QVERIFY2(!view->objectName().isEmpty(), qPrintable(page));
                QVERIFY2(names.count(view->objectName()) == 1, qPrintable(view->objectName()));
            }
        }
    }

    // A column the user widened keeps its width when the page refills the grid.
    void aWidenedColumnStaysWideThroughARebuild()
    {
        Pages pages;
        CPageReport page(pages.context);
        page.resize(kDefaultPageSize);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CGridWidget* grid = page.ResourcesGrid();
        const int wider = grid->columnWidth(3) + 40;
        grid->horizontalHeader()->resizeSection(3, wider);
        page.RebuildReport();
        QCOMPARE(grid->columnWidth(3), wider);
    }
};

QTEST_MAIN(PageLayoutTest)
#include "PageLayoutTest.moc"
