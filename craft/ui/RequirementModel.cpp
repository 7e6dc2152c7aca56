/*
 * Serves the requirement lines as a flat table. Rows come from the held CResourceLines and columns
 * from the captions, and each cell's text is decoded from the line's byte strings only when the
 * view asks for it. SetLines swaps the lines inside a model reset and drops the cached row, so the
 * view never mixes rows of old and new lines. data builds and decodes one whole row at a time and
 * keeps it, so the other cells of that row reuse it. Header tooltips come from a fixed table,
 * matched by column.
 */
#include "RequirementModel.h"

#include "common/ui/TextCodec.h"

#include <climits>
#include <iterator>

namespace {

// What each column means, for the header's tooltips.
const char* const kHeaderTips[] = {
    "The resource; \"-->\" lines are the ingredients of the subcomponent above",
    "How well your skill uses the resource: 100% at the optimum skill, \"Too Low\" below the minimum",
    "How many one craft takes at your level; \"5->3\": your level is below the minimum, where one craft takes 5, and 3 "
    "at the optimum skill",
    "The skill the resource is worked with",
    "The skill level from which the resource can be used",
    "The skill level at which the resource is used best",
    "Your level in that skill, with the techniques applied",
    "The price of one on your price list",
    "The price of what one craft needs",
};

} // namespace

CRequirementModel::CRequirementModel(QStringList captions, QObject* parent)
    : QAbstractTableModel(parent)
    , m_captions(std::move(captions))
{ }

void CRequirementModel::SetLines(std::unique_ptr<CResourceLines> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    // The cached row was built from the old lines; without this reset, the same row number would
    // keep showing the old texts.
    m_lastRow.reset();
    endResetModel();
}

void CRequirementModel::Clear()
{
    SetLines(nullptr);
}

int CRequirementModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_lines)
        return 0;
    // Qt counts rows as int, so a count past INT_MAX is clamped and only the first INT_MAX lines
    // are shown.
    return static_cast<int>(std::min<size_t>(m_lines->Count(), INT_MAX));
}

int CRequirementModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

QVariant CRequirementModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_lines || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    // The cache is keyed by row number alone, so moving to another row rebuilds and decodes every
    // text of that row.
    if (!m_lastRow || m_lastRow->first != index.row()) {
        const CResourceLine line = m_lines->Line(static_cast<size_t>(index.row()));
        QStringList texts;
        for (const std::string* text : line.Texts())
            texts << DecodeDataText(*text);
        m_lastRow.emplace(index.row(), std::move(texts));
    }
    // The column picks one of the row's decoded texts; the columns number as many as the captions.
    return m_lastRow->second.at(index.column());
}

QVariant CRequirementModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_captions.at(section);
    if (role == Qt::TextAlignmentRole)
        return int(section == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // Columns past the end of the tip table get no tooltip.
    if (role == Qt::ToolTipRole && section < static_cast<int>(std::size(kHeaderTips)))
        return QString::fromLatin1(kHeaderTips[section]);
    return {};
}
