/*
 * Builds the filter group's widgets and keeps the preset drop-down and the type boxes in step. A
 * click on a box switches the drop-down to "Custom", and choosing any other preset rewrites every
 * box from ApplyFilterPreset. Both paths emit Changed only after the boxes and the drop-down
 * agree, so a page that reads Types() in its handler sees the final selection.
 */
#include "TypeFilterGroup.h"

#include "common/ui/DialogUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

namespace {

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CTypeFilterGroup::CTypeFilterGroup(QWidget* parent)
    : QGroupBox(QStringLiteral("Filter"), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(DialogUnitsX(4), DialogUnitsY(2), DialogUnitsX(4), DialogUnitsY(3));
    layout->setSpacing(DialogUnitsY(1));
    m_presets = new QComboBox(this);
    m_presets->setObjectName(QStringLiteral("filter"));
    m_presets->setAccessibleName(QStringLiteral("Filter"));
    // Items are added in the order of kFilterPresetNames, so an item's index is cast straight to
    // EFilterPreset in OnPresetChosen; the two must stay aligned.
    for (std::string_view name : kFilterPresetNames)
        m_presets->addItem(Latin1(name));
    m_presets->setCurrentIndex(static_cast<int>(EFilterPreset::NoFilter));
    layout->addWidget(m_presets);
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i] = new QCheckBox(Latin1(kComponentTypeCaptions[i]), this);
        m_boxes[i]->setChecked(true);
        layout->addWidget(m_boxes[i]);
        connect(m_boxes[i], &QCheckBox::clicked, this, &CTypeFilterGroup::OnBoxClicked);
    }
    // activated fires only on a choice by the user, so the setCurrentIndex calls in the
    // constructor and in OnBoxClicked do not reapply a preset.
    connect(m_presets, &QComboBox::activated, this, &CTypeFilterGroup::OnPresetChosen);
}

CTypeFilter CTypeFilterGroup::Types() const
{
    CTypeFilter types{};
    for (size_t i = 0; i < m_boxes.size(); ++i)
        types[i] = m_boxes[i]->isChecked();
    return types;
}

void CTypeFilterGroup::OnBoxClicked()
{
    m_presets->setCurrentIndex(static_cast<int>(EFilterPreset::Custom));
    emit Changed();
}

void CTypeFilterGroup::OnPresetChosen(int index)
{
    // "Custom" keeps the boxes as they are.
    const auto preset = static_cast<EFilterPreset>(index);
    if (preset == EFilterPreset::Custom)
        return;
    const CTypeFilter boxes = ApplyFilterPreset(preset, Types());
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(boxes[i]);
    emit Changed();
}
