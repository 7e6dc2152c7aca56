/*
 * Turns a formula into the rows of the Description grid. BuildDescription resets the model and
 * adds logical rows through AddDescriptionRow. Each logical row is stored as an entry and then
 * wrapped by WrapRow into one or more grid rows through PushRow. Because the entries are kept,
 * SetExtraWidth can rebuild every grid row when the pane's width changes. The wrap width comes
 * from the measuring widths, the extra pixels and the scale. Text width comes from the caller's
 * measure function, or its bold one for bold styles, and DescriptionRowStyle gives the colours and
 * bold flags used to draw each style.
 */
#include "Description.h"

#include "Calculation.h"

#include "data/DataText.h"
#include "data/Repository.h"
#include "data/TextUtil.h"

#include <algorithm>

namespace {

bool IsBreak(char c)
{
    return c == ' ' || c == ',' || c == '.';
}

// Offsets at which the characters of `s` begin, followed by s.size(). A character is a UTF-8
// sequence when the whole text is valid UTF-8, otherwise a byte (Windows-1252 text), so that a
// cut never splits a character.
std::vector<size_t> CharacterOffsets(std::string_view s)
{
    std::vector<size_t> offsets;
    offsets.reserve(s.size() + 1);
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8SequenceLength(s, i);
        // If a single sequence is rejected, the whole text falls back to one offset per byte, and
        // the offsets gathered so far are dropped.
        if (n == 0) {
            offsets.clear();
            for (size_t k = 0; k < s.size(); ++k)
                offsets.push_back(k);
            break;
        }
        offsets.push_back(i);
        i += n;
    }
    // The closing end offset lets offsets[first + chars] mark the end of the last character. For
    // "aé" in UTF-8 the offsets are {0, 1, 3}, so there are 2 characters.
    offsets.push_back(s.size());
    return offsets;
}

} // namespace

CDescriptionRowStyle DescriptionRowStyle(EDescriptionStyle style)
{
    // Only Plain and Info set a background. Title and Description leave it unset, so the grid
    // keeps its own.
    constexpr uint32_t kWhite = 0xFFFFFF;
    CDescriptionRowStyle s;
    switch (style) {
    case EDescriptionStyle::Plain:
        s.m_label.m_background = kWhite;
        s.m_value.m_background = kWhite;
        s.m_value.m_textColour = 0x404080; // (64, 64, 128)
        break;
    case EDescriptionStyle::Info:
        s.m_label.m_background = kWhite;
        s.m_value.m_background = kWhite;
        s.m_value.m_textColour = 0x804040; // (128, 64, 64)
        break;
    case EDescriptionStyle::Title:
        s.m_label.m_bold = s.m_value.m_bold = true;
        break;
    case EDescriptionStyle::Description:
        s.m_label.m_textColour = s.m_value.m_textColour = 0x808040; // (128, 128, 64)
        break;
    }
    // Derived from CDescriptionRow::Merged so the two always agree: true for Title and
    // Description.
    s.m_merged = CDescriptionRow{"", "", style}.Merged();
    return s;
}

std::string EquipSlotText(std::string_view slotList)
{
    std::string shown;
    size_t start = 0;
    // Using <= lets the piece after the last comma be read. Empty entries are skipped, so
    // ",Head,Neck," gives "Head, Neck" and an empty list gives "".
    while (start <= slotList.size()) {
        size_t end = slotList.find(',', start);
        if (end == std::string_view::npos)
            end = slotList.size();
        const std::string_view entry = slotList.substr(start, end - start);
        if (!entry.empty()) {
            if (!shown.empty())
                shown += ", ";
            shown += entry;
        }
        start = end + 1;
    }
    return shown;
}

std::string SignedBonusText(const CBonus& bonus)
{
    // A negative value brings its own sign.
    return (bonus.m_value < 0 ? "" : "+") + IntToString(bonus.m_value) + " " + bonus.m_name;
}

CDescriptionModel::CDescriptionModel(TextWidthFn measure, int scaleDescription, TextWidthFn measureBold)
    : m_measure(std::move(measure))
    , m_measureBold(std::move(measureBold))
    , m_scale(scaleDescription)
{ }

void CDescriptionModel::AppendGridRow(std::string_view label, std::string_view piece, EDescriptionStyle style)
{
    // Recorded as unwrapped, so SetExtraWidth pushes it again as one grid row.
    m_entries.push_back({std::string(label), std::string(piece), style, false});
    PushRow(label, piece, style);
}

void CDescriptionModel::PushRow(std::string_view label, std::string_view piece, EDescriptionStyle style)
{
    CDescriptionRow row;
    // A spanning label is replaced by the piece, so both cells hold the text of a merged row.
    row.m_label = std::string(label == kSpanLabel ? piece : label);
    row.m_value = std::string(piece);
    row.m_style = style;
    m_rows.push_back(std::move(row));
}

void CDescriptionModel::SetExtraWidth(int pixels)
{
    // An unchanged width keeps the current rows without measuring anything.
    if (pixels == m_extra)
        return;
    m_extra = pixels;
    // Rows are rebuilt from the entries in the order they were added.
    m_rows.clear();
    for (const CEntry& e : m_entries) {
        if (e.m_wrapped)
            WrapRow(e.m_label, e.m_value, e.m_style);
        else
            PushRow(e.m_label, e.m_value, e.m_style);
    }
}

void CDescriptionModel::AddDescriptionRow(std::string_view label, std::string_view value, EDescriptionStyle style)
{
    m_entries.push_back({std::string(label), std::string(value), style, true});
    WrapRow(label, value, style);
}

void CDescriptionModel::WrapRow(std::string_view label, std::string_view value, EDescriptionStyle style)
{
    // An empty value yields a single blank row and drops the label.
    if (value.empty()) {
        PushRow("", "", style);
        return;
    }
    const bool span = label == kSpanLabel;
    // Computed in 64 bits. With no extra width and no scale, a spanning row gets 75 + 165 - 30 =
    // 210 pixels and any other row gets 165 - 30 = 135.
    const int64_t available =
        (span ? kMeasureLabelWidth : 0) + int64_t(kMeasureValueWidth) + m_extra - m_scale - kWrapMargin;
    const std::vector<size_t> offsets = CharacterOffsets(value);
    const size_t total = offsets.size() - 1;

    // A row is wrapped with the font it is drawn in: bold rows take more room.
    const TextWidthFn& measure = DescriptionRowStyle(style).m_value.m_bold && m_measureBold ? m_measureBold : m_measure;

    std::string_view rowLabel = label;
    for (size_t first = 0; first < total;) {
        const size_t remaining = total - first;
        auto prefix = [&](size_t chars) {
            return value.substr(offsets[first], offsets[first + chars] - offsets[first]);
        };
        // The comparison is strict: text exactly as wide as the room does not fit.
        auto fits = [&](size_t chars) { return measure(prefix(chars)) < available; };

        // The longest prefix that fits, found by doubling and then halving, so that a row
        // costs a few measurements of about its own length whatever the rest holds.
        size_t fit = 0;     // known to fit (0: nothing known)
        size_t tooLong = 0; // known not to fit (0: not found yet)
        // For example, with 10 characters left where 9 fit, probes 1, 2, 4 and 8 fit and 10 fails;
        // halving then tries 9, which fits. If even 1 character fails, tooLong is 1 and fit is 0.
        for (size_t step = 1;; step *= 2) {
            const size_t probe = std::min(step, remaining);
            if (!fits(probe)) {
                tooLong = probe;
                break;
            }
            fit = probe;
            if (probe == remaining)
                break;
        }
        // The loop keeps fit fitting and tooLong not fitting, and stops when the two are adjacent.
        if (tooLong != 0)
            while (tooLong - fit > 1) {
                const size_t mid = fit + (tooLong - fit) / 2;
                (fits(mid) ? fit : tooLong) = mid;
            }

        size_t take = fit;
        // When the whole rest fits it is taken as is, with no search for a break.
        if (fit < remaining) {
            // Break after the last blank, comma or period that fits.
            while (take > 0 && !IsBreak(value[offsets[first + take] - 1]))
                --take;
            // A word wider than the whole width is cut where it stops fitting.
            if (take == 0)
                take = std::max<size_t>(fit, 1);
        }
        // The break character stays at the end of the row. From "Deals fire" with a fit of "Deals
        // fi", take backs up to "Deals " and the next row starts at "fire".
        PushRow(rowLabel, prefix(take), style);
        // Continuation rows of a spanning row keep the span label so they stay merged. Other
        // continuation rows have an empty label.
        rowLabel = span ? kSpanLabel : std::string_view();
        first += take;
    }
}

void CDescriptionModel::BuildDescription(const CRepository& repo, const CFormula& f,
                                         const std::vector<std::string>& names, int32_t adj)
{
    // The scale is set before any row is wrapped.
    m_scale = repo.m_settings.m_scaleDescription;
    // Clearing the entries means a later SetExtraWidth rewraps only this formula.
    Reset();
    AddDescriptionRow(kSpanLabel, f.m_name, EDescriptionStyle::Title);
    if (!f.m_description.empty())
        AddDescriptionRow(kSpanLabel, f.m_description, EDescriptionStyle::Description);
    AddDescriptionRow("", "", EDescriptionStyle::Plain);

    const std::string& slots = f.m_slotList;
    const auto contains = [&slots](std::string_view s) { return slots.find(s) != std::string::npos; };
    // The slot row is left out when the slot list contains any of these substrings.
    if (!contains("Spell:") && !contains("Resource") && !contains("Subcomponent")) {
        AddDescriptionRow("Equip Slot", EquipSlotText(slots), EDescriptionStyle::Plain);
    }
    for (const CBonus& b : f.m_bonuses)
        AddDescriptionRow("", SignedBonusText(b), EDescriptionStyle::Plain);
    for (const CNameValue& d : f.m_details)
        AddDescriptionRow(d.m_name, d.m_value, EDescriptionStyle::Plain);
    // A technique's bonus shows its number only when it is positive.
    for (const CTechnique* t : ResolveTechniques(repo, names))
        for (const CBonus& b : t->m_bonuses)
            AddDescriptionRow("", b.m_value > 0 ? "+" + IntToString(b.m_value) + " " + b.m_name : b.m_name,
                              EDescriptionStyle::Plain);
    if (f.m_qtyProduced > 1)
        AddDescriptionRow("Qty Produced", IntToString(f.m_qtyProduced), EDescriptionStyle::Plain);
    AddDescriptionRow("", " ", EDescriptionStyle::Plain);

    const bool spell = contains("Spell:");
    std::string_view previous;
    for (const CNameValue& info : f.m_infos) {
        // Consecutive infos with the same name show the label only once. For names A, A, B the
        // labels are "A", "", "B".
        const std::string_view label = info.m_name == previous ? std::string_view() : std::string_view(info.m_name);
        previous = info.m_name;
        // Only spell formulas pass the value through the adjustment with adj.
        const std::string value = spell ? AdjustRequirementText(info.m_name, info.m_value, adj) : info.m_value;
        AddDescriptionRow(label, "- " + value, EDescriptionStyle::Info);
    }
}
