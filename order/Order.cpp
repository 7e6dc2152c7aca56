/*
 * Keeps the user's order as a list of lines, each a formula with a craft quantity and technique
 * names. Add, remove and set calls edit the lines, mark the order modified and tell an optional
 * observer which views to refresh. Order files are written as nested order, item and tech tags and
 * read in two stages: ScanOrder takes the text apart into COrderFile::CParts, whose names are
 * views into the kept text, and TakeOrder then matches the item names with the repository's
 * formulas and builds lines. Names that match no formula are remembered per file path in
 * m_dropped, which DroppedFrom answers by file identity and which a successful save over that file
 * clears.
 */
#include "Order.h"

#include "craft/Calculation.h"
#include "data/Repository.h"
#include "data/Saturating.h"
#include "data/TagDocument.h"
#include "data/TagVocabulary.h"
#include "data/TextUtil.h"
#include "data/VectorState.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>

int64_t ItemsProduced(const COrderLine& line)
{
    // The crafts are widened to 64 bits before the multiplication, so 2,000,000 crafts producing
    // 2,000 each give an exact 4,000,000,000, past INT32_MAX.
    return int64_t(line.m_orderQty) * line.Formula().m_qtyProduced;
}

int32_t CraftsForItems(int64_t items, int32_t produced)
{
    if (items <= 0)
        return 0;
    // A quantity produced of 0 or less counts as one item per craft, which also keeps the division
    // below from dividing by zero.
    const int64_t perCraft = std::max<int32_t>(produced, 1);
    // Rounds up: 10 items at 3 per craft give 10 / 3 = 3, plus 1 for the remainder, so 4 crafts.
    const int64_t crafts = items / perCraft + (items % perCraft != 0);
    // Large item counts with small yields can exceed 32 bits; the result stops at INT32_MAX
    // instead of being truncated.
    return static_cast<int32_t>(std::min<int64_t>(crafts, INT32_MAX));
}

CTechniqueSlots TechniqueSlots(CTechniqueLookup& lookup, const COrderLine& line)
{
    CTechniqueSlots slots{};
    // `shown` counts the filled slots; a name the lookup does not resolve does not advance it, so
    // the next resolvable name takes that slot.
    size_t shown = 0;
    for (const std::string& name : line.m_techNames) {
        // Further names are ignored once four slots are filled; slots left unfilled stay null from
        // the value initialisation above.
        if (shown == slots.size())
            break;
        if (const CTechnique* t = lookup.Find(name))
            slots[shown++] = t;
    }
    return slots;
}

std::array<int32_t, kTechniqueSlots> TechniqueIcons(const CTechniqueSlots& slots)
{
    std::array<int32_t, kTechniqueSlots> icons{};
    for (size_t i = 0; i < slots.size(); ++i)
        icons[i] = slots[i] ? slots[i]->m_icon : kEmptySlotImage;
    return icons;
}

namespace {

// The same techniques, each applied as often: a technique without groups can be applied twice,
// so [Polish, Polish] and [Polish, Edge] are different lines, while the order of application
// does not matter.
bool SameTechniques(const COrderLine& a, const COrderLine& b)
{
    // Lines with different technique counts can never match, and checking the counts first spares
    // the sorting.
    if (a.m_techNames.size() != b.m_techNames.size())
        return false;
    // The views point into both lines' strings, which live for the whole call; sorting both and
    // comparing element by element treats the names as a multiset.
    std::vector<std::string_view> x(a.m_techNames.begin(), a.m_techNames.end());
    std::vector<std::string_view> y(b.m_techNames.begin(), b.m_techNames.end());
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x == y;
}

namespace fs = std::filesystem;

fs::path FsPath(const std::string& path)
{
#ifdef _WIN32
    // On Windows the bytes are taken as UTF-8 by building the path from a u8string; a plain
    // std::string would be read in the system code page.
    return fs::path(std::u8string(path.begin(), path.end()));
#else
    return fs::path(path);
#endif
}

// True when both paths lead to the same file: the file itself when both exist, otherwise the
// same place once links, "." and ".." are resolved.
bool SameFile(const std::string& a, const std::string& b)
{
    // Identical spellings are equal without any file-system call, even for a file that does not
    // exist yet.
    if (a == b)
        return true;
    std::error_code ec;
    // fs::equivalent reports an error when either path does not exist; only then is the comparison
    // by resolved path used.
    const bool same = fs::equivalent(FsPath(a), FsPath(b), ec);
    if (!ec)
        return same;
    std::error_code ecA, ecB;
    // weakly_canonical resolves the part of the path that exists and normalises the rest, so a
    // file not yet written can still be compared; an error on either side counts as different
    // files.
    const fs::path canonicalA = fs::weakly_canonical(fs::absolute(FsPath(a), ecA), ecA);
    const fs::path canonicalB = fs::weakly_canonical(fs::absolute(FsPath(b), ecB), ecB);
    return !ecA && !ecB && canonicalA == canonicalB;
}

} // namespace

void COrder::AddOrderLine(const COrderLine& line, int32_t quantity)
{
    // Only the first matching line takes the quantity; a line of the same name with other
    // techniques stays a separate line.
    for (auto& existing : m_lines)
        if (existing.Name() == line.Name() && SameTechniques(existing, line)) {
            existing.m_orderQty = ClampToInt32(SaturatingAdd(existing.m_orderQty, quantity));
            m_modified = true;
            // Only the list is told here; unlike NotifyLinesChanged, neither the report nor the
            // tryout is refreshed after an add.
            if (m_observer)
                m_observer->OrderListChanged();
            return;
        }
    // The whole line is copied, formula and techniques included, and its own quantity is then
    // replaced by `quantity`.
    m_lines.push_back(line);
    m_lines.back().m_orderQty = quantity;
    m_modified = true;
    if (m_observer)
        m_observer->OrderListChanged();
}

void COrder::RemoveOrderItem(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_lines.size())
        return;
    // Above 1 the quantity drops by one; at 1 or less the line is erased, which moves every later
    // line down one index.
    if (m_lines[index].m_orderQty > 1)
        --m_lines[index].m_orderQty;
    else
        m_lines.erase(m_lines.begin() + index);
    m_modified = true;
    NotifyLinesChanged();
}

void COrder::RemoveOrderLine(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_lines.size())
        return;
    m_lines.erase(m_lines.begin() + index);
    m_modified = true;
    NotifyLinesChanged();
}

void COrder::SetOrderQty(int index, int32_t crafts)
{
    if (index < 0 || static_cast<size_t>(index) >= m_lines.size())
        return;
    if (crafts <= 0) {
        // Delegating makes a zero or negative quantity behave exactly as a removal, notification
        // included.
        RemoveOrderLine(index);
        return;
    }
    // An unchanged quantity leaves the modified flag as it is and tells the observer nothing.
    if (m_lines[index].m_orderQty == crafts)
        return;
    m_lines[index].m_orderQty = crafts;
    m_modified = true;
    NotifyLinesChanged();
}

void COrder::SetLines(std::vector<COrderLine> lines, bool modified)
{
    m_lines = std::move(lines);
    m_modified = modified;
    if (m_observer) {
        // The tryout is reset before the list and report are refreshed, since its slots refer by
        // position to lines that may not exist among the new ones.
        m_observer->ResetTryout();
        m_observer->OrderListChanged();
        m_observer->RebuildReport();
    }
}

void COrder::ClearOrder()
{
    m_lines.clear();
    // The dropped records go too, so DroppedFrom answers empty for files loaded before the order
    // was started anew.
    m_dropped.clear();
    m_modified = false;
    NotifyLinesChanged();
}

void COrder::NotifyLinesChanged()
{
    // The list, the report and the doll all show the lines: each follows a change to them.
    if (m_observer) {
        m_observer->OrderListChanged();
        m_observer->RebuildReport();
        m_observer->ResetTryout();
    }
}

std::string COrder::FormatOrderFile() const
{
    // Each item holds its name, its crafts as decimal text and one tech element per technique
    // name, in line order; ScanOrder reads this same layout back.
    CTagWriter w;
    w.OpenTag("order");
    for (const auto& line : m_lines) {
        w.OpenTag("item");
        w.WriteElement("item-name", line.Name());
        w.WriteElement("item-qty", IntToString(line.m_orderQty));
        for (const auto& tech : line.m_techNames) {
            w.OpenTag("tech");
            w.WriteElement("tech-name", tech);
            w.CloseTag("tech");
        }
        w.CloseTag("item");
    }
    w.CloseTag("order");
    return w.Text();
}

bool COrder::SaveOrderFile(const std::string& path, std::string* error)
{
    // The dropped records are forgotten only once the write succeeded; a failed write keeps them,
    // so DroppedFrom still lists the names.
    if (!AtomicWriteFile(path, FormatOrderFile(), error))
        return false;
    // Matching by SameFile also removes records made under another spelling of the same file.
    std::erase_if(m_dropped, [&](const CDroppedLines& d) { return SameFile(d.m_path, path); });
    return true;
}

std::vector<std::string> COrder::DroppedFrom(const std::string& path) const
{
    std::vector<std::string> names;
    // Records of one file made under several paths are joined, in the order the records were made.
    for (const CDroppedLines& d : m_dropped)
        if (SameFile(d.m_path, path))
            names.insert(names.end(), d.m_names.begin(), d.m_names.end());
    return names;
}

// An order file's items as the file gives them, viewing its text (kept here, so that the views
// stay put when the file object moves): each item's name and quantity, and its techniques' names
// (those of one item side by side).
struct COrderFile::CParts
{
    // m_firstTech and m_techCount pick an item's techniques out of m_techs: first 3 and count 2
    // mean m_techs[3] and m_techs[4].
    struct CItem
    {
        // A view into m_text; empty when the item has no item-name field.
        std::string_view m_name;
        // Stays 0 when the item has no item-qty field; TakeOrder reads 0 as a quantity of 1.
        int32_t m_qty = 0;
        size_t m_firstTech = 0;
        size_t m_techCount = 0;
    };
    std::string m_text;
    bool m_found = false; // the text has an "order" element
    std::vector<CItem> m_items;
    std::vector<std::string_view> m_techs;
};

namespace {

struct COrderVocabulary : CTagVocabulary
{
    // The enum values follow the order in which the elements are added (order, item, tech), and
    // field numbers count per kind in the order added, so item-name is field 0 and item-qty field
    // 1, as COrderReader::Field expects.
    enum Kind { Top, Item, Tech };
    COrderVocabulary()
    {
        AddElement("order", -1);
        AddElement("item", Top);
        AddElement("tech", Item);
        AddField(Item, "item-name");
        AddField(Item, "item-qty");
        AddField(Tech, "tech-name");
    }
};

// Takes an order file's text apart into `parts`.
class COrderReader
{
public:
    using V = COrderVocabulary;

    explicit COrderReader(COrderFile::CParts& parts)
        : m_parts(parts)
    { }

    void Open(int kind)
    {
        // Meeting an order element at all makes the text an order file, even one with no items.
        if (kind == V::Top) {
            m_parts.m_found = true;
        } else if (kind == V::Item) {
            // A new item starts with no name, quantity 0 and a technique range starting at the
            // current end of m_techs.
            m_parts.m_items.push_back({{}, 0, m_parts.m_techs.size(), 0});
        } else {
            // An empty name is appended and counted against the last item; m_tech remembers the
            // index that the tech-name field will fill.
            m_parts.m_techs.emplace_back();
            ++m_parts.m_items.back().m_techCount;
            m_tech = m_parts.m_techs.size() - 1;
        }
    }
    void Field(int kind, int field, std::string_view text)
    {
        if (kind == V::Item) {
            // Field 0 is item-name; any other item field is item-qty, parsed as the leading
            // integer. A repeated field overwrites the earlier value.
            if (field == 0)
                m_parts.m_items.back().m_name = text;
            else
                m_parts.m_items.back().m_qty = ParseLeadingInt(text);
        } else if (kind == V::Tech) {
            m_parts.m_techs[m_tech] = text;
        }
    }
    void Close(int) { }

private:
    COrderFile::CParts& m_parts;
    size_t m_tech = 0;
};

void ScanOrder(std::string_view text, COrderFile::CParts& parts)
{
    // The vocabulary is built once, on the first scan, and shared by every later one.
    static const COrderVocabulary vocabulary;
    COrderReader reader(parts);
    ScanTags(text, vocabulary, reader);
}

} // namespace

COrderFile::COrderFile(std::string text)
    : m_parts(std::make_unique<CParts>())
{
    // The text is moved into the heap-held parts before scanning, so the views point into the
    // stored string, which keeps its place when the COrderFile moves.
    m_parts->m_text = std::move(text);
    ScanOrder(m_parts->m_text, *m_parts);
}

// The moves and the destructor are defaulted here, where CParts is complete, as the unique_ptr
// needs.
COrderFile::COrderFile(COrderFile&&) noexcept = default;
COrderFile& COrderFile::operator=(COrderFile&&) noexcept = default;
COrderFile::~COrderFile() = default;

bool COrderFile::IsOrder() const
{
    return m_parts && m_parts->m_found;
}

bool COrder::ReadOrder(const CRepository& repo, CTagDocument& doc, bool replace, std::vector<std::string>* skipped,
                       bool borrowFormulas)
{
    // These parts are local; their views point into the document's text, which outlives this call.
    COrderFile::CParts parts;
    ScanOrder(doc.Text(), parts);
    return TakeOrder(repo, parts, replace, skipped, borrowFormulas);
}

bool COrder::LoadOrder(const CRepository& repo, const COrderFile& file, bool replace, std::vector<std::string>* skipped,
                       bool borrowFormulas)
{
    // A moved-from file has no parts and loads nothing.
    return file.m_parts && TakeOrder(repo, *file.m_parts, replace, skipped, borrowFormulas);
}

bool COrder::TakeOrder(const CRepository& repo, const COrderFile::CParts& file, bool replace,
                       std::vector<std::string>* skipped, bool borrowFormulas)
{
    // The file is checked before anything changes: a file that is no order leaves the order,
    // and the tryout whose slots point into it, as they were.
    if (!file.m_found)
        return false;
    if (replace && m_observer)
        m_observer->ResetTryout();
    if (replace) {
        m_lines.clear();
        m_dropped.clear();
    }
    // Remembered so that an append can tell whether it added any line.
    const size_t before = m_lines.size();
    // One copy of each formula named, shared by all of this load's lines of that name.
    std::unordered_map<const CFormula*, std::shared_ptr<const CFormula>> copies;
    // The names keep item order, so formulas[k] answers m_items[k].
    std::vector<std::string_view> names;
    names.reserve(file.m_items.size());
    for (const COrderFile::CParts::CItem& item : file.m_items)
        names.push_back(item.m_name);
    ClearUpperVectorState();
    const std::vector<const CFormula*> formulas = repo.FindFormulasAnyCraft(names);
    m_lines.reserve(m_lines.size() + file.m_items.size()); // a long order is not moved as it grows
    for (size_t k = 0; k < file.m_items.size(); ++k) {
        const COrderFile::CParts::CItem& item = file.m_items[k];
        const CFormula* formula = formulas[k];
        if (!formula) {
            if (skipped)
                skipped->emplace_back(item.m_name);
            continue;
        }
        std::shared_ptr<const CFormula> shared;
        if (borrowFormulas) {
            // The aliasing constructor pairs an empty owner with the formula pointer: the line
            // points at the repository's own formula without owning it.
            shared = std::shared_ptr<const CFormula>(std::shared_ptr<const CFormula>(), formula); // owns nothing
        } else {
            // Copies are keyed by the repository's pointer, so three items naming one formula make
            // a single copy, shared by all three lines.
            std::shared_ptr<const CFormula>& copy = copies[formula];
            if (!copy)
                copy = std::make_shared<const CFormula>(*formula);
            shared = copy;
        }
        // A quantity of 0, from a missing or unreadable item-qty, becomes 1; other values are kept
        // as read.
        COrderLine line(std::move(shared), item.m_qty == 0 ? 1 : item.m_qty);
        for (size_t i = 0; i < item.m_techCount; ++i)
            line.m_techNames.emplace_back(file.m_techs[item.m_firstTech + i]);
        // The skill adjustment is computed only for lines with techniques.
        if (!line.m_techNames.empty())
            line.m_skillAdjust = TotalSkillAdjust(repo, line.m_techNames);
        m_lines.push_back(std::move(line));
    }
    // A replaced order stands as its file holds it; lines appended from a file change it.
    if (replace)
        m_modified = false;
    else if (m_lines.size() != before)
        m_modified = true;
    // No tryout reset here: appended lines leave the existing lines at their positions, and a
    // replacing load has already reset it.
    if (m_observer) {
        m_observer->OrderListChanged();
        m_observer->RebuildReport();
    }
    return true;
}

bool COrder::LoadOrderFile(const CRepository& repo, const std::string& path, bool replace,
                           std::vector<std::string>* skipped, std::string* unreadable)
{
    CTagDocument doc;
    // A file read only in part is not taken: saving that part back would lose the rest.
    if (!doc.Load(path, unreadable))
        return false;
    // Dropped names are always collected, even when the caller passes no `skipped`, so they can be
    // remembered for this path.
    std::vector<std::string> dropped;
    if (!ReadOrder(repo, doc, replace, &dropped))
        return false;
    // Recorded under the path as given; SameFile later matches other spellings of it.
    if (!dropped.empty())
        m_dropped.push_back({path, dropped});
    if (skipped)
        skipped->insert(skipped->end(), dropped.begin(), dropped.end());
    return true;
}

bool COrder::LoadOrderText(const CRepository& repo, std::string text, bool replace, std::vector<std::string>* skipped,
                           bool borrowFormulas)
{
    CTagDocument doc;
    // Text with no file behind it: nothing is recorded in m_dropped, and the unmatched names go
    // only to `skipped`.
    doc.LoadFromText(std::move(text));
    return ReadOrder(repo, doc, replace, skipped, borrowFormulas);
}
