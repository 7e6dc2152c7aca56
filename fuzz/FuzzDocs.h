#pragma once
// Helpers for the reader targets: counting a tag's lines, which bounds what a reader may give.

#include "data/TagDocument.h"

#include <string_view>

inline size_t CountLinesWithTag(const CTagDocument& doc, std::string_view tag)
{
    size_t n = 0;
    for (size_t i = 0; i < doc.LineCount(); ++i)
        n += doc.LineTag(i) == tag;
    return n;
}
