#pragma once

#include "costing/Report.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;

// The "Filter" group that the Reports and Cost File pages share: the drop-down of filter
// presets above the ten component type boxes. Ticking a box makes the filter "Custom"; a
// preset ticks the boxes it names. Either way Changed() tells the page to show the new
// selection. It starts with every type ticked and "No Filter" chosen.
class CTypeFilterGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit CTypeFilterGroup(QWidget* parent = nullptr);

    // The types ticked, in the order of the component types.
    CTypeFilter Types() const;

    QComboBox* Presets() const { return m_presets; }
    QCheckBox* Box(size_t type) const { return m_boxes[type]; }

signals:
    void Changed();

private:
    void OnBoxClicked();
    void OnPresetChosen(int index);

    QComboBox* m_presets = nullptr;
    std::array<QCheckBox*, std::tuple_size_v<CTypeFilter>> m_boxes{};
};
