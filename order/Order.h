#pragma once

#include "data/Formula.h"

#include <string>
#include <vector>

class CRepository;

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
    bool LoadOrderText(const CRepository& repo, std::string text, bool replace,
                       std::vector<std::string>* skipped = nullptr);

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

    bool ReadOrder(const CRepository& repo, class CTagDocument& doc, bool replace, std::vector<std::string>* skipped);

    std::vector<COrderLine> m_lines;
    std::vector<CDroppedLines> m_dropped;
    IOrderObserver* m_observer = nullptr;
    bool m_modified = false;
};
