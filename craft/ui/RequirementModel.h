#pragma once

#include "craft/Calculation.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <optional>

// The Craft page's requirement list as a table model over the engine's requirement lines.
// A line is made only when the view asks for it, so a formula whose lines number in the
// millions (one subcomponent named thousands of times) shows at once and costs the memory of
// its resources, not of its lines. The last line made is kept for the view's next cells.
class CRequirementModel : public QAbstractTableModel
{
public:
    // `captions`: the nine column headers.
    explicit CRequirementModel(QStringList captions, QObject* parent = nullptr);

    // The lines of a formula; the repository, the formula and its techniques must outlive them.
    void SetLines(std::unique_ptr<CResourceLines> lines);
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_captions;
    std::unique_ptr<CResourceLines> m_lines;
    mutable std::optional<std::pair<int, QStringList>> m_lastRow;
};
