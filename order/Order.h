#pragma once

#include "data/Formula.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CRepository;
class CTechniqueLookup;

// The number of items a line produces: its crafts times the formula's quantity produced (64
// bits, so that no product of two 32-bit numbers overflows).
int64_t ItemsProduced(const COrderLine& line);

// The crafts that make at least `items` items of a formula producing `produced` a craft (a
// quantity produced below 1 counts as 1); 0 for no items. Stops at the largest quantity.
int32_t CraftsForItems(int64_t items, int32_t produced);

// A line shows its techniques in four slots: the first four of its names that the lookup
// resolves, in order; names it does not resolve take no slot, and a free slot is null. The
// lookup carries its work record from line to line, as one refresh of a list of lines does.
inline constexpr size_t kTechniqueSlots = 4;
using CTechniqueSlots = std::array<const CTechnique*, kTechniqueSlots>;
CTechniqueSlots TechniqueSlots(CTechniqueLookup& lookup, const COrderLine& line);
// The image of the shared image list that stands for an empty slot or a missing technique.
inline constexpr int32_t kEmptySlotImage = 2;
// The slots' icons: each technique's m_icon, kEmptySlotImage for a free slot.
std::array<int32_t, kTechniqueSlots> TechniqueIcons(const CTechniqueSlots& slots);

// Told what to refresh after the order changed: the order list view, the report and the
// tryout (whose slots refer to order lines by position).
class IOrderObserver
{
public:
    virtual ~IOrderObserver() = default;
    virtual void OrderListChanged() { }
    virtual void RebuildReport() { }
    virtual void ResetTryout() { }
};

// An order file's text taken apart into its items, not yet matched with any data: taking a file
// apart needs no data directory. COrder::LoadOrder matches it with the data.
class COrderFile
{
public:
    explicit COrderFile(std::string text);
    COrderFile(COrderFile&&) noexcept;
    COrderFile& operator=(COrderFile&&) noexcept;
    ~COrderFile();

    // True when the text has an "order" element; LoadOrder takes no other.
    bool IsOrder() const;

    struct CParts;

private:
    friend class COrder;
    std::unique_ptr<CParts> m_parts; // null once moved from
};

// The list of things the user intends to craft.
class COrder
{
public:
    const std::vector<COrderLine>& Lines() const { return m_lines; }
    bool Empty() const { return m_lines.empty(); }
    size_t Size() const { return m_lines.size(); }

    void SetObserver(IOrderObserver* observer) { m_observer = observer; }

    // True when lines were added or removed since the order was last started (ClearOrder),
    // replaced by a load, or marked saved.
    bool Modified() const { return m_modified; }
    // The order as it stands has been written to a file.
    void MarkSaved() { m_modified = false; }

    // Adds `quantity` to the first line of the same name with the same technique names, in any
    // order and each as often; otherwise appends the line with that quantity. The sum stops at
    // the largest quantity instead of wrapping.
    void AddOrderLine(const COrderLine& line, int32_t quantity);
    // Takes one off the line at `index`, removing it at quantity 1. Nothing for a bad index.
    void RemoveOrderItem(int index);
    // Removes the line at `index` whatever its quantity. Nothing for a bad index.
    void RemoveOrderLine(int index);
    // Sets the quantity (crafts) of the line at `index`; 0 or less removes the line. Nothing for
    // a bad index or an unchanged quantity.
    void SetOrderQty(int index, int32_t crafts);
    // Puts `lines` in place of the order's lines (an undo or redo), with the order's modified
    // state; the observer is told as for a replacing load.
    void SetLines(std::vector<COrderLine> lines, bool modified);
    // Starts a new, empty order: no line, and nothing remembered of the files loaded before.
    void ClearOrder();

    std::string FormatOrderFile() const;
    // Writes the order file atomically; false when it could not be written, with the reason
    // in `error`. Once written, the lines dropped when that file was loaded are gone from it:
    // the order forgets them.
    bool SaveOrderFile(const std::string& path, std::string* error = nullptr);
    // Reads an order file: with `replace` the order is emptied first, otherwise the file's
    // lines are appended. False when the file cannot be read (given `unreadable`, the reason
    // is stored there) or has no "order" element; a failed load changes nothing, the order and
    // its observer's pages stay as they were. The lines read that name one formula share one
    // copy of it. Lines naming a formula that the repository does not have are dropped; given
    // `skipped`, their names are appended to it in file order, and the order remembers them
    // for that file (see DroppedFrom).
    bool LoadOrderFile(const CRepository& repo, const std::string& path, bool replace,
                       std::vector<std::string>* skipped = nullptr, std::string* unreadable = nullptr);
    // With `borrowFormulas` the lines refer to the repository's own formulas instead of copies:
    // for a caller that keeps the repository, unchanged, for as long as the order.
    bool LoadOrderText(const CRepository& repo, std::string text, bool replace,
                       std::vector<std::string>* skipped = nullptr, bool borrowFormulas = false);
    // LoadOrderText for an order file taken apart beforehand.
    bool LoadOrder(const CRepository& repo, const COrderFile& file, bool replace,
                   std::vector<std::string>* skipped = nullptr, bool borrowFormulas = false);

    // The names of the lines that were dropped when the file at `path` (by this or any other
    // path to it) was loaded into this order, in file order: saving the order over that file
    // would lose them for good. Empty when there are none.
    std::vector<std::string> DroppedFrom(const std::string& path) const;

private:
    // The lines dropped from one loaded file.
    struct CDroppedLines
    {
        std::string m_path;
        std::vector<std::string> m_names;
    };

    void NotifyLinesChanged();
    bool ReadOrder(const CRepository& repo, class CTagDocument& doc, bool replace, std::vector<std::string>* skipped,
                   bool borrowFormulas = false);
    bool TakeOrder(const CRepository& repo, const COrderFile::CParts& file, bool replace,
                   std::vector<std::string>* skipped, bool borrowFormulas);

    std::vector<COrderLine> m_lines;
    std::vector<CDroppedLines> m_dropped;
    IOrderObserver* m_observer = nullptr;
    bool m_modified = false;
};
