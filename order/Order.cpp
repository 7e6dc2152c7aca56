#include "Order.h"

#include "data/Repository.h"
#include "data/TagDocument.h"
#include "data/TextUtil.h"

#include <algorithm>

namespace {

bool SameTechniques(const COrderLine& a, const COrderLine& b)
{
    if (a.m_techNames.size() != b.m_techNames.size())
        return false;
    for (const auto& name : b.m_techNames)
        if (std::find(a.m_techNames.begin(), a.m_techNames.end(), name) == a.m_techNames.end())
            return false;
    return true;
}

} // namespace

void COrder::AddOrderLine(const COrderLine& line, int32_t quantity)
{
    for (auto& existing : m_lines)
        if (existing.m_name == line.m_name && SameTechniques(existing, line)) {
            existing.m_orderQty += quantity;
            if (m_observer)
                m_observer->OrderListChanged();
            return;
        }
    m_lines.push_back(line);
    m_lines.back().m_orderQty = quantity;
    if (m_observer)
        m_observer->OrderListChanged();
}

void COrder::RemoveOrderItem(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_lines.size())
        return;
    if (m_lines[index].m_orderQty > 1)
        --m_lines[index].m_orderQty;
    else
        m_lines.erase(m_lines.begin() + index);
    if (m_observer) {
        m_observer->OrderListChanged();
        m_observer->RebuildReport();
        m_observer->ResetTryout();
    }
}

void COrder::ClearOrder()
{
    m_lines.clear();
    if (m_observer) {
        m_observer->OrderListChanged();
        m_observer->RebuildReport();
        m_observer->ResetTryout();
    }
}

std::string COrder::FormatOrderFile() const
{
    CTagWriter w;
    w.OpenTag("order");
    for (const auto& line : m_lines) {
        w.OpenTag("item");
        w.WriteElement("item-name", line.m_name);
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

bool COrder::SaveOrderFile(const std::string& path, std::string* error) const
{
    return AtomicWriteFile(path, FormatOrderFile(), error);
}

bool COrder::ReadOrder(const CRepository& repo, CTagDocument& doc, bool replace, std::vector<std::string>* skipped)
{
    const CTagNode root = CTagNode::Root();
    CTagNode top("order");
    CTagNode item("item");
    CTagNode tech("tech");
    if (replace && m_observer)
        m_observer->ResetTryout();
    if (!top.FindNext(doc, root))
        return false;
    if (replace)
        m_lines.clear();
    while (item.FindNext(doc, top)) {
        const std::string_view name = item.ChildText(doc, "item-name");
        const int32_t quantity = ParseLeadingInt(item.ChildText(doc, "item-qty"));
        const CFormula* formula = repo.FindFormulaAnyCraft(name);
        if (!formula) {
            if (skipped)
                skipped->emplace_back(name);
            continue;
        }
        COrderLine line = *formula;
        while (tech.FindNext(doc, item))
            line.m_techNames.emplace_back(tech.ChildText(doc, "tech-name"));
        line.m_orderQty = quantity == 0 ? 1 : quantity;
        m_lines.push_back(std::move(line));
    }
    if (m_observer) {
        m_observer->OrderListChanged();
        m_observer->RebuildReport();
    }
    return true;
}

bool COrder::LoadOrderFile(const CRepository& repo, const std::string& path, bool replace,
                           std::vector<std::string>* skipped)
{
    CTagDocument doc;
    doc.Load(path);
    return ReadOrder(repo, doc, replace, skipped);
}

bool COrder::LoadOrderText(const CRepository& repo, std::string text, bool replace, std::vector<std::string>* skipped)
{
    CTagDocument doc;
    doc.LoadFromText(std::move(text));
    return ReadOrder(repo, doc, replace, skipped);
}
