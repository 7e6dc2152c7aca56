#pragma once
// The file readers as they were before the one-pass reader: each walks a loaded document with
// element cursors (CTagNode), one search per child tag. They stay as the oracle that the tests
// and the fuzz targets hold the one-pass readers to: both must give the same records for any text.

#include "data/Formula.h"
#include "data/Inventory.h"
#include "data/PriceList.h"
#include "data/Profile.h"
#include "data/VersionHistory.h"

#include <string>
#include <vector>

class CTagDocument;
class CRepository;

void CursorReadCraft(const CTagDocument& doc, CCraft& craft);
void CursorReadTechnique(const CTagDocument& doc, CCraft& group);
void CursorReadHistory(const CTagDocument& doc, CVersionHistory& history);
// The price list's entries; false when the file holds no price list.
bool CursorReadPriceList(const CTagDocument& doc, std::vector<CComponentPrice>& entries);
bool CursorReadProfile(const CTagDocument& doc, CProfile& profile);
bool CursorReadInventory(const CTagDocument& doc, CInventory& inventory);

// An order file's lines whose formula `repo` knows, and the names of those it does not.
struct CCursorOrderLine
{
    std::string m_name;
    int32_t m_qty = 0;
    std::vector<std::string> m_techNames;
    bool operator==(const CCursorOrderLine&) const = default;
};
bool CursorReadOrder(const CRepository& repo, const CTagDocument& doc, std::vector<CCursorOrderLine>& lines,
                     std::vector<std::string>& skipped);
