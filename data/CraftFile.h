#pragma once

#include "Formula.h"

#include <string>
#include <string_view>

// Reads one craft file into `craft`: the first "craft" element sets the craft's name, icon
// and description and appends one formula per "item". A file without "craft" adds nothing.
void ReadCraftFile(const std::string& path, CCraft& craft);

// Reads one technique file into a technique group: one technique per "tech" of the first
// "technique" element. The group keeps its directory name.
void ReadTechniqueFile(const std::string& path, CCraft& group);

class CTagDocument;
// The same readers on an already loaded document (used by the file readers, tests and fuzzing).
void ReadCraftDocument(const CTagDocument& document, CCraft& craft);
void ReadTechniqueDocument(const CTagDocument& document, CCraft& group);
// The same readers on a file's text.
void ReadCraftText(std::string_view text, CCraft& craft);
void ReadTechniqueText(std::string_view text, CCraft& group);
