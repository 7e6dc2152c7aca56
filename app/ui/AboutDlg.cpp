/*
 * Builds the About dialog from a version history. A label shows the program's version, plus the
 * data's version when that differs, and a four-column tree holds a block of rows for each history
 * item. The constructor sets up the generated form and keeps its two widgets for the accessors. It
 * then fixes the column widths, gives the Description column a delegate that clips instead of
 * eliding, and fills the tree with FillHistory.
 */
#include "AboutDlg.h"

#include "app/Commands.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/TextCodec.h"
#include "data/VersionHistory.h"
#include "ui_AboutDlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// The fourth column, after version, date and authors; it holds each title, rule and comment line.
constexpr int kDescriptionColumn = 3;

// The Description column is clipped at its edge rather than ended with an ellipsis, so that
// the rule under each version reads as a line whatever the font.
class CClippedTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Eliding is turned off after the base class has filled the option, so its setting does
        // not overwrite this one.
        option->textElideMode = Qt::ElideNone;
    }
};

} // namespace

CAboutDlg::CAboutDlg(const CVersionHistory& history, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::AboutDlg>())
{
    m_ui->setupUi(this);
    m_history = m_ui->historyList;
    m_version = m_ui->versionLabel;
    // The program's own version, and the data's when its history names another one.
    QString version = QStringLiteral("Program version %1").arg(QString::fromLatin1(ProgramVersion()));
    const QString dataVersion = DecodeDataText(history.m_latestVersion);
    // With program version "2.1" and data version "2.0" the label reads "Program version 2.1, data
    // version 2.0"; an empty or equal data version leaves out the second part.
    if (!dataVersion.isEmpty() && dataVersion != QString::fromLatin1(ProgramVersion()))
        version += QStringLiteral(", data version %1").arg(dataVersion);
    m_version->setText(version);

    // Without stretching, the last column keeps its fixed width of 400 instead of filling the
    // view.
    m_history->header()->setStretchLastSection(false);
    const int widths[] = {80, 80, 185, 400};
    for (int c = 0; c < 4; ++c)
        m_history->setColumnWidth(c, widths[c]);
    // The tree is the delegate's parent, so the delegate is freed along with it.
    m_history->setItemDelegateForColumn(kDescriptionColumn, new CClippedTextDelegate(m_history));
    resize(DialogUnitsX(528), DialogUnitsY(257));

    FillHistory(history);
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::FillHistory(const CVersionHistory& history)
{
    // Cleared first, so that filling again replaces the rows instead of adding to them.
    m_history->clear();
    // The 122 dashes are cut off at the column's edge by the clipping delegate.
    const QString rule(122, QLatin1Char('-'));
    QList<QTreeWidgetItem*> rows;
    // Each item gives a heading row, a rule row, one row per comment line and a blank row: an item
    // with two comment lines takes 5 rows.
    for (const CHistoryItem& item : history.m_items) {
        rows << new QTreeWidgetItem(QStringList{DecodeDataText(item.m_version), DecodeDataText(item.m_date),
                                                DecodeDataText(item.m_authors), DecodeDataText(item.m_title)});
        rows << new QTreeWidgetItem(QStringList{QString(), QString(), QString(), rule});
        for (const std::string& line : item.m_commentLines)
            rows << new QTreeWidgetItem(QStringList{QString(), QString(), QString(), DecodeDataText(line)});
        rows << new QTreeWidgetItem(QStringList{QString(), QString(), QString(), QString()});
    }
    // All the rows are added to the tree in a single call.
    m_history->addTopLevelItems(rows);
}
