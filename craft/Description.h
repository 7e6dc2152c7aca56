#pragma once

#include "data/Formula.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CRepository;

// The Description grid as a model: two columns, label and value, each logical row word-wrapped
// to the grid's width. Text widths come from a function the caller passes in (the windows
// measure with the grid's font), in pixels.

enum class EDescriptionStyle { Plain, Info, Title, Description };

struct CDescriptionRow
{
    std::string m_label; // for a spanning row: the same text as m_value
    std::string m_value;
    EDescriptionStyle m_style = EDescriptionStyle::Plain;

    // Title and description rows show their text once, across both cells, centred.
    bool Merged() const { return m_style == EDescriptionStyle::Title || m_style == EDescriptionStyle::Description; }
    bool operator==(const CDescriptionRow&) const = default;
};

// Colours as 0xRRGGBB.
struct CDescriptionCellStyle
{
    std::optional<uint32_t> m_background;
    std::optional<uint32_t> m_textColour;
    bool m_bold = false;
};
struct CDescriptionRowStyle
{
    CDescriptionCellStyle m_label;
    CDescriptionCellStyle m_value;
    bool m_merged = false; // both cells merged into one, centred (see CDescriptionRow::Merged)
};
CDescriptionRowStyle DescriptionRowStyle(EDescriptionStyle style);

// The label that makes a row span both columns.
inline constexpr std::string_view kSpanLabel = "*";

// Grid geometry: column widths in twips, and the measuring widths (pixels) that set the wrap.
inline constexpr int kDescriptionLabelTwips = 1150;
inline constexpr int kDescriptionValueTwips = 2400;
inline constexpr int kMeasureLabelWidth = 75;
inline constexpr int kMeasureValueWidth = 165;
inline constexpr int kWrapMargin = 30;

using TextWidthFn = std::function<int(std::string_view)>;

// The "Equip Slot" text of a comma-framed slot list: its entries with ", " between them.
std::string EquipSlotText(std::string_view slotList);
// A bonus as the Description shows an item's own bonus: "+5 Strength", "+0 Luck", "-5 Strength".
std::string SignedBonusText(const CBonus& bonus);

class CDescriptionModel
{
public:
    // `scaleDescription`: pixels taken off every wrap width (the "ScaleDescription" setting).
    // `measureBold` measures the rows drawn in bold (the title); without it `measure` serves.
    explicit CDescriptionModel(TextWidthFn measure, int scaleDescription = 0, TextWidthFn measureBold = {});

    const std::vector<CDescriptionRow>& Rows() const { return m_rows; }
    void Reset()
    {
        m_rows.clear();
        m_entries.clear();
    }
    void SetScale(int scaleDescription) { m_scale = scaleDescription; }

    // Pixels every wrap width gains beyond the measuring widths: what the value column is wider
    // than its default. Changing it wraps the rows added so far anew; 0 wraps as the measuring
    // widths alone.
    void SetExtraWidth(int pixels);
    int ExtraWidth() const { return m_extra; }

    // Resets the grid and fills it for formula `f` with the named techniques applied and the
    // total skill adjustment `adj`. The wrap widths follow the repository's
    // "ScaleDescription" setting.
    void BuildDescription(const CRepository& repo, const CFormula& f, const std::vector<std::string>& names,
                          int32_t adj);
    // One logical row, wrapped over as many grid rows as it needs; only the first carries the
    // label. Pieces break after a blank, comma or period; a word wider than the whole width is
    // cut at the last character that fits (at least one character a row).
    void AddDescriptionRow(std::string_view label, std::string_view value, EDescriptionStyle style);
    // One grid row; a spanning label puts the piece in both cells.
    void AppendGridRow(std::string_view label, std::string_view piece, EDescriptionStyle style);

private:
    // A row as added, before wrapping, so that a new width can wrap it again.
    struct CEntry
    {
        std::string m_label;
        std::string m_value;
        EDescriptionStyle m_style;
        bool m_wrapped; // false: added as one grid row (AppendGridRow)
    };
    void PushRow(std::string_view label, std::string_view piece, EDescriptionStyle style);
    void WrapRow(std::string_view label, std::string_view value, EDescriptionStyle style);

    TextWidthFn m_measure;
    TextWidthFn m_measureBold;
    int m_scale = 0;
    int m_extra = 0;
    std::vector<CDescriptionRow> m_rows;
    std::vector<CEntry> m_entries;
};
