/*
 * Shows a cell's whole text as its tooltip when the text does not fit the cell or runs over
 * several lines. ShowCutTextInToolTips parents a named event filter to the view and installs it on
 * the viewport; the name lets ShowsCutTextInToolTips find it, so a second install is skipped. The
 * filter answers each tooltip request on the viewport with CutCellToolTip. That function prefers
 * the model's own tooltip, and otherwise measures the display text against the room the view's
 * style gives it.
 */
#include "CutTextTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>

namespace {

const char* const kFilterName = "cutTextTips";

// Watches a view's viewport for tooltip requests.
class CCutTextTips : public QObject
{
public:
    explicit CCutTextTips(QAbstractItemView* view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(QString::fromLatin1(kFilterName));
    }

    // Every tooltip event on the viewport is consumed, so the view's own tooltip handling never
    // runs; other events and other watched objects pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        const QString tip = index.isValid() ? CutCellToolTip(m_view, index) : QString();
        // An empty tip hides any tooltip already showing, so a tip from a cut cell does not linger
        // over a cell that fits.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, m_view->viewport(), m_view->visualRect(index));
        }
        return true;
    }

private:
    QAbstractItemView* m_view;
};

} // namespace

void ShowCutTextInToolTips(QAbstractItemView* view)
{
    if (!view || ShowsCutTextInToolTips(view))
        return;
    // The filter's QObject parent is the view, so it is deleted with the view.
    view->viewport()->installEventFilter(new CCutTextTips(view));
}

bool ShowsCutTextInToolTips(const QAbstractItemView* view)
{
    // Only direct children of the view are searched, and only by the filter's object name.
    return view && view->findChild<QObject*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly);
}

QString CutCellToolTip(const QAbstractItemView* view, const QModelIndex& index)
{
    // A tooltip the model supplies wins even when the display text fits.
    const QString own = index.data(Qt::ToolTipRole).toString();
    if (!own.isEmpty())
        return own;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    const QRect cell = view->visualRect(index);
    if (!cell.isValid())
        return {};

    // The room the style gives the text in this cell, with the cell's own font and icon.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = cell;
    option.font = view->font();
    const QSize iconSize = view->iconSize();
    const int smallIcon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    // A view without a valid icon size is measured with the style's small icon size.
    option.decorationSize = iconSize.isValid() ? iconSize : QSize(smallIcon, smallIcon);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const QVariant font = index.data(Qt::FontRole);
    if (font.canConvert<QFont>())
        option.font = qvariant_cast<QFont>(font).resolve(option.font);
    option.fontMetrics = QFontMetrics(option.font);
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid() && !decoration.isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    option.displayAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;

    QStyle* style = view->style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    // The style draws the text inside a margin on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // Each line of the text is measured; a text of several lines shows its first in the cell.
    int needed = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        needed = std::max(needed, option.fontMetrics.horizontalAdvance(line));
    const bool cutAcross = needed > textRect.width() - 2 * margin;
    // Any newline yields a tip, whatever the width.
    const bool cutDown = text.contains(QLatin1Char('\n'));
    return cutAcross || cutDown ? text : QString();
}
