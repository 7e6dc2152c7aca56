/*
 * Tests the about dialog built from a version history. Each test builds a `CVersionHistory`,
 * either read from the shared `History.xml` fixture or left empty, hands it to `CAboutDlg`, and
 * checks the widgets through the dialog's accessors or their object names. The checks cover the
 * dialog and group titles, the history list's headers, column widths and flattened rows, and the
 * version label when the history's latest version differs from the program's, matches it, or is
 * absent. The last two tests check that the window and the commands agree on the user data folder,
 * and that the lone OK button accepts and hides the dialog.
 */
#include "app/ui/AboutDlg.h"
#include "app/Commands.h"
#include "app/DataDir.h"
#include "app/ui/DataPlaces.h"
#include "data/VersionHistory.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Flattens every top-level row into its column texts joined by '|', so a row of four empty cells
// reads "|||" and rows compare as plain strings.
QStringList Rows(const QTreeWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c)
            cells << list.topLevelItem(i)->text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class AboutDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void listsEveryVersionWithItsRuleCommentsAndGap()
    {
        CVersionHistory history;
        ReadHistoryFile(VELDRAS_TEST_DATA "/gui/calc/History.xml", history);
        CAboutDlg about(history);
        QCOMPARE(about.windowTitle(), QStringLiteral("About Veldras Crafting Calculator"));
        auto* title = about.findChild<QGroupBox*>(QStringLiteral("titleGroup"));
        QVERIFY(title);
        QCOMPARE(title->title(), QStringLiteral("Veldras Crafting Calculator"));

        const QTreeWidget& list = *about.HistoryList();
        QCOMPARE(list.headerItem()->text(0), QStringLiteral("Version"));
        QCOMPARE(list.headerItem()->text(3), QStringLiteral("Description"));
        // Pixel widths the dialog gives its four columns, checked left to right; the version and
        // date columns share the same 80.
        const int widths[] = {80, 80, 185, 400};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(list.columnWidth(c), widths[c]);

        // A separator row: three empty cells, then 122 dashes in the Description column, which
        // gives "|||" followed by the dashes once flattened.
        const QString rule = QStringLiteral("|||") + QString(122, QLatin1Char('-'));
        QCOMPARE(Rows(list),
                 (QStringList{
                     // the authors' byte 0xEB is Windows-1252 in the file
                     QStringLiteral("2.1|2025-05-01|Zo\u00EB Marsh|Arrows by the bundle"),
                     rule,
                     "|||Bundles yield five.",
                     "|||Techniques show in the order list.",
                     "|||",
                     "2.0|2025-01-10|Ivo Brand|First forge",
                     rule,
                     "|||",
                 }));
    }

    // The program's version always; the data's beside it only when its history names another.
    void showsTheProgramVersionAndADifferentDataVersion()
    {
        // ProgramVersion returns a narrow string, so it is widened as Latin-1 before it is
        // formatted into the expected label.
        const QString program = QString::fromLatin1(ProgramVersion());
        CVersionHistory other;
        ReadHistoryFile(VELDRAS_TEST_DATA "/gui/calc/History.xml", other);
        QCOMPARE(CAboutDlg(other).VersionLabel()->text(),
                 QStringLiteral("Program version %1, data version 2.1").arg(program));

        CVersionHistory same;
        // With the history's latest version equal to the program's own, the label must drop the
        // data part.
        same.m_latestVersion = ProgramVersion();
        QCOMPARE(CAboutDlg(same).VersionLabel()->text(), QStringLiteral("Program version %1").arg(program));
        // A default-constructed history names no version, and that also leaves only the program
        // version.
        QCOMPARE(CAboutDlg(CVersionHistory{}).VersionLabel()->text(),
                 QStringLiteral("Program version %1").arg(program));
    }

    // The window and the commands look for the user's data in the same folder.
    void windowAndCommandsNameTheSameUserFolder()
    {
        // The application name is set to a fixed value so that both folder functions see the same
        // one, and it is restored afterwards so that later tests run under the old name.
        const QString oldName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("veldras-calc"));
        QVERIFY(!UserDataDirOfWindow().empty());
        QCOMPARE(QString::fromStdString(UserDataDirOfWindow()), QString::fromStdString(UserDataDir()));
        QCoreApplication::setApplicationName(oldName);
    }

    void emptyHistoryShowsOnlyTheHeadersAndOkCloses()
    {
        CAboutDlg about{CVersionHistory{}};
        QCOMPARE(about.HistoryList()->topLevelItemCount(), 0);
        about.show();
        // findChild returns the first push button it finds, so this expects the dialog's only
        // button to be the default OK button.
        auto* ok = about.findChild<QPushButton*>();
        QVERIFY(ok && ok->text() == QStringLiteral("OK") && ok->isDefault());
        QTest::mouseClick(ok, Qt::LeftButton);
        // A click on OK must end the dialog with Accepted and hide it, with no event loop run by
        // exec().
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QVERIFY(!about.isVisible());
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(AboutDlgTest)
#include "AboutDlgTest.moc"
