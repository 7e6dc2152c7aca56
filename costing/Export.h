#pragma once

#include "Report.h"

#include <string>
#include <string_view>
#include <vector>

// The report written as it stands: a CSV file, or an HTML page for the browser. Each writer
// builds the whole text first and then replaces the file atomically; false when the file could
// not be written (an earlier file is then left as it was), with the reason in `error`.
// Cells are decoded as the windows show them (data/DataText.h) and written as UTF-8: the CSV
// file starts with a byte-order mark, the page declares its charset. When the total shown holds
// the crafting charge, both end with it.

std::string FormatCsv(const CReportModel& report);
bool ExportCsv(const std::string& path, const CReportModel& report, std::string* error = nullptr);

// `assumptions`, when given, is a line under the page's title saying what the numbers rest on
// (see AssumptionsLine).
std::string FormatHtml(const CReportModel& report, std::string_view assumptions = {});
bool ExportHtml(const std::string& path, const CReportModel& report, std::string* error = nullptr);

// What a report's numbers rest on, in one line of UTF-8: "Data directory: DIR; profile: NAME;
// price list: FILE". The paths are UTF-8, the profile's name a data text (decoded as the windows
// show it); an empty one reads as "none".
std::string AssumptionsLine(std::string_view dataDir, std::string_view profile, std::string_view priceList);

// The resources required as a shopping list: one "QTY x NAME" line per resource row, and each
// ingredient of a subcomponent as "  QTY x NAME" under it. The total row is left out. With
// owned materials QTY is what is still to get, and rows with nothing to get are left out.
std::vector<std::string> ShoppingListLines(const CReportModel& report);

// A CSV field: unchanged, unless it holds a comma, a double quote, a CR or an LF; then it is
// put in double quotes with every inner quote doubled.
std::string CsvField(std::string_view text);
// Text with "&", "<", ">" and '"' replaced by their HTML entities.
std::string HtmlEscape(std::string_view text);
