// The exported HTML report as a browser renders it: the page is loaded in headless Chromium and
// the tables of the document it builds are compared with the report. Without Chromium the test
// reports itself skipped (exit code 77) rather than passed.

#include "ScriptedPrompts.h"

#include "app/ui/CalcMainWindow.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/GridWidget.h"
#include "costing/ui/PageReport.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const QString kDataDir = QStringLiteral(VELDRAS_TEST_DATA "/cli/Config");
// A name that breaks a page written without escaping: markup, an entity start and a comma.
const char* const kOddName = "Salt <Coarse> & Ash, Fine";
// One name from a Windows-1252 file and one from a UTF-8 file: both read "Café Straße", the
// second with "日本" after it.
const char* const kWindows1252Name = "Caf\xE9 Stra\xDF"
                                     "e";
const char* const kUtf8Name = "Caf\xC3\xA9 Stra\xC3\x9F"
                              "e \xE6\x97\xA5\xE6\x9C\xAC";

QString FindChromium()
{
    for (const char* name : {"chromium", "chromium-browser"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// The text of a cell's markup: line breaks for <br>, other tags dropped, entities read.
QString CellText(QString html)
{
    html.replace(QRegularExpression(QStringLiteral("<br\\s*/?>")), QStringLiteral("\n"));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html;
}

// Every table of a serialised document as rows of cell texts joined with "|".
QList<QStringList> Tables(const QString& dom)
{
    const auto dotAll = QRegularExpression::DotMatchesEverythingOption;
    const QRegularExpression table(QStringLiteral("<table[^>]*>(.*?)</table>"), dotAll);
    const QRegularExpression row(QStringLiteral("<tr[^>]*>(.*?)</tr>"), dotAll);
    const QRegularExpression cell(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"), dotAll);
    QList<QStringList> tables;
    for (const auto& t : table.globalMatch(dom)) {
        QStringList rows;
        for (const auto& r : row.globalMatch(t.captured(1))) {
            QStringList cells;
            for (const auto& c : cell.globalMatch(r.captured(1)))
                cells << CellText(c.captured(1));
            rows << cells.join(QLatin1Char('|'));
        }
        tables << rows;
    }
    return tables;
}

} // namespace

class ReportBrowserTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ApplyDesignFont(); }

    void exportedPageRendersBothTables()
    {
        CMemorySettingsStore store;
        CRepository repo;
        LoadRepository(repo, store, kDataDir.toStdString());
        repo.m_settings.m_currentProfile = "Optimum.xml";
        QTemporaryDir dir;
        repo.m_settings.m_tmpDir = dir.filePath(QStringLiteral("Tmp")).toStdString();
        COrder order;
        QVERIFY(order.LoadOrderFile(repo, (kDataDir + QStringLiteral("/Orders/Kit.xml")).toStdString(), true));
        // Scrolls of odd names, each needing two units of a resource of that name.
        for (const char* name : {kOddName, kWindows1252Name, kUtf8Name}) {
            CFormula odd = *repo.FindFormulaAnyCraft("Ember Scroll");
            odd.m_name = std::string("Scroll of ") + name;
            CResource need;
            need.m_name = name;
            need.m_skill = "Tech";
            need.m_optAmount = 2;
            odd.m_resources.push_back(need);
            order.AddOrderLine(COrderLine(odd), 1);
        }
        CScriptedPrompts prompts;
        CCalcMainWindow window(repo, store, order, prompts);
        auto* page = window.findChild<CPageReport*>();
        QList<QUrl> opened;
        page->SetUrlOpener([&opened](const QUrl& url) { opened << url; });
        window.show();
        window.Sheet()->setCurrentWidget(page);
        // The charge makes the total shown more than the products' total.
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            if (box->text() == QLatin1String("Add Charge For Crafting"))
                box->click();
        QVERIFY(page->Options().m_addCharge);
        QCOMPARE(page->FormatCombo()->currentText(), QStringLiteral("HTML"));
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Export..."))
                QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);

        QTemporaryDir profile;
        QProcess chromium;
        chromium.start(FindChromium(),
                       {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                        QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--dump-dom"),
                        opened.front().toString()});
        QVERIFY(chromium.waitForFinished(180000));
        const QString dom = QString::fromUtf8(chromium.readAllStandardOutput());
        const QList<QStringList> tables = Tables(dom);
        QCOMPARE(tables.size(), 2);

        const QString oddName = QString::fromLatin1(kOddName);
        const QString cafe = QStringLiteral("Caf\u00E9 Stra\u00DFe");
        const QString nihon = cafe + QStringLiteral(" \u65E5\u672C");
        QCOMPARE(tables[0],
                 (QStringList{QStringLiteral("Craft Item|Qty|Techniques|Base Cost|Total Cost"),
                              QStringLiteral("Iron Sword|2|Keen Edge\nFine Polish|19s 675c |39s 350c "),
                              QStringLiteral("Steel Helm|1|Riveted Brim|14s 80c |14s 80c "),
                              QStringLiteral("Ember Scroll|3||40c |120c "),
                              QStringLiteral("Scroll of ") + oddName + QStringLiteral("|1||40c |40c "),
                              QStringLiteral("Scroll of ") + cafe + QStringLiteral("|1||40c |40c "),
                              QStringLiteral("Scroll of ") + nihon + QStringLiteral("|1||40c |40c ")}));

        // The components table holds the resources grid row for row.
        const CGridWidget* resources = page->ResourcesGrid();
        QStringList expected{QStringLiteral("Component Name|Qty|Efficiency|Unit Cost|Total Cost")};
        for (int r = 1; r < resources->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << resources->TextMatrix(r, c);
            expected << cells.join(QLatin1Char('|'));
        }
        for (const QString& name : {oddName, cafe, nihon})
            QVERIFY2(expected.contains(name + QStringLiteral("|2|-||")), qPrintable(name));
        QCOMPARE(tables[1], expected);

        // The page ends with the total shown, the charge included.
        const QString total = page->TotalLabel()->text();
        QCOMPARE(total, QStringLiteral("54s 670c ")); // the products' 53s 670c and the charge of 1s
        const QRegularExpression ending(
            QStringLiteral("</table>\\s*<h3>Total Cost</h3>\\s*<p[^>]*>([^<]*)</p>\\s*</body>"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch end = ending.match(dom);
        QVERIFY2(end.hasMatch(), qPrintable(dom.right(400)));
        QCOMPARE(end.captured(1), total);
        QVERIFY(total != page->ProductsGrid()->TextMatrix(page->ProductsGrid()->Rows() - 1, 4));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (FindChromium().isEmpty()) {
        std::puts("SKIP: Chromium is not installed (Debian package chromium)");
        return 77;
    }
    ReportBrowserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReportBrowserTest.moc"
