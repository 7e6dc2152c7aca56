#include "Commands.h"

#include "costing/Export.h"
#include "costing/Report.h"
#include "craft/Calculation.h"
#include "data/DataText.h"
#include "data/Platform.h"
#include "data/Repository.h"
#include "data/TextUtil.h"
#include "data/VectorState.h"
#include "order/Order.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#ifndef VELDRAS_VERSION
#define VELDRAS_VERSION "0.0.0"
#endif

namespace {

// Every message of the commands begins with the program's name, so that a script's log says
// where it came from.
std::ostream& Error(std::ostream& err)
{
    return err << "veldras-calc: ";
}

int UsageError(const std::string& message, std::ostream& err)
{
    Error(err) << message << "\n" << UsageText();
    return 2;
}

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value,
               bool& matched, std::string& error)
{
    const std::string& a = args[i];
    matched = false;
    if (a == name) {
        matched = true;
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    }
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        matched = true;
        value = a.substr(name.size() + 1);
    }
    return true;
}

bool IsTerminalControl(std::string_view s, size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x20 || b == 0x7F)
        return true;
    return b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) <= 0x9F;
}

// A data text as the table shows it: control characters (escape, bell, a UTF-8 encoded C1
// control ...) become "?", so that a data file cannot drive the terminal. A text without any
// is handed back as it is; otherwise the safe text is built in `scratch`.
std::string_view TerminalSafe(std::string_view s, std::string& scratch)
{
    size_t i = 0;
    while (i < s.size() && !IsTerminalControl(s, i))
        ++i;
    if (i == s.size())
        return s;
    scratch.assign(s.substr(0, i));
    for (; i < s.size(); ++i) {
        if (IsTerminalControl(s, i)) {
            scratch += '?';
            if (static_cast<unsigned char>(s[i]) == 0xC2)
                ++i;
        } else {
            scratch += s[i];
        }
    }
    return scratch;
}

// A data text for the terminal, as a new string (see TerminalSafe).
std::string Shown(std::string_view s)
{
    std::string scratch;
    const std::string_view safe = TerminalSafe(s, scratch);
    return safe.data() == scratch.data() ? std::move(scratch) : std::string(safe);
}

// Set by the program's main when the process ends as soon as the command returns.
bool g_commandEndsProcess = false;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_LEAK__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

// What a command builds: the loaded data, the order, the report. When the process ends right
// after the command, freeing its many small pieces one by one is wasted time (a tenth of a large
// report's run): the object is then parked where the program can still reach it and the system
// takes the memory back at exit. In-process callers (the tests) and sanitizer builds, whose
// leak checks should see the program's own teardown, free it as usual.
template <class T> class CCommandObject
{
public:
    CCommandObject()
        : m_object(std::make_unique<T>())
    { }
    CCommandObject(const CCommandObject&) = delete;
    CCommandObject& operator=(const CCommandObject&) = delete;
    ~CCommandObject()
    {
        if (kSanitizedBuild || !g_commandEndsProcess || std::uncaught_exceptions() > 0)
            return;
        try {
            static auto* parked = new std::vector<void*>();
            parked->push_back(m_object.get());
            (void)m_object.release();
        } catch (const std::bad_alloc&) { // not parked: freed as usual
        }
    }
    T& operator*() const { return *m_object; }

private:
    std::unique_ptr<T> m_object;
};

// Loads the data directory as start-up does, then applies --profile and --price-list.
int LoadForCommand(const CCommandLine& line, ISettingsStore& store, CRepository& repo, std::ostream& err)
{
    // A data directory that was named must be there. Without one the commands look for ./Config,
    // then the user's data folder; they never make a copy of the installed data, which is the
    // window's work.
    std::error_code ec;
    if (!line.m_dataDir.empty() && !std::filesystem::is_directory(PathFromText(line.m_dataDir), ec)) {
        Error(err) << "No data directory " << Shown(line.m_dataDir) << "\n";
        return 1;
    }
    const CDataDirChoice dataDir = ChooseDataDir(line, UserDataDir());
    if (dataDir.m_source == EDataDirSource::None || dataDir.m_source == EDataDirSource::UserDirNew) {
        Error(err) << "No data directory: use --data-dir DIR\n";
        return 1;
    }
    LoadRepository(repo, store, dataDir.m_path);
    if (!line.m_profile.empty()) {
        if (!repo.m_profiles.Find(line.m_profile)) {
            Error(err) << "No profile " << Shown(line.m_profile) << "\n";
            return 1;
        }
        repo.m_settings.m_currentProfile = line.m_profile;
    }
    std::string unreadable;
    if (!line.m_priceList.empty() && !repo.LoadPriceList(line.m_priceList, &unreadable)) {
        if (unreadable.empty())
            Error(err) << "File is not a valid Cost File\n";
        else
            Error(err) << "Cannot read " << Shown(line.m_priceList) << ": " << unreadable << "\n";
        return 1;
    }
    return 0;
}

int RunSummary(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    if (!line.m_args.empty()) {
        return UsageError("summary: unexpected argument " + line.m_args.front(), err);
    }
    CCommandObject<CRepository> loaded;
    CRepository& repo = *loaded;
    if (int status = LoadForCommand(line, store, repo, err))
        return status;
    out << "data directory: " << Shown(repo.m_dataDir) << kLineEnd << "crafts: " << repo.Crafts().size() << kLineEnd
        << "formulas: " << repo.FormulaCount() << kLineEnd << "technique groups: " << repo.TechniqueGroups().size()
        << kLineEnd << "techniques: " << repo.TechniqueCount() << kLineEnd
        << "price list: " << Shown(repo.CurrentCostFile()) << kLineEnd
        << "components: " << repo.m_priceList.Entries().size() << kLineEnd
        << "profiles: " << repo.m_profiles.Profiles().size() << kLineEnd
        << "history items: " << repo.m_history.m_items.size() << kLineEnd
        << "owned materials: " << repo.m_inventory.Entries().size() << kLineEnd
        << "latest version: " << Shown(repo.m_history.m_latestVersion) << kLineEnd;
    return 0;
}

// A subcommand's own options: "--name VALUE" (or "--name=VALUE") for the value options, bare
// flags for the others. Value options may repeat; their values are kept in order.
struct CSubOptions
{
    std::map<std::string, std::vector<std::string>> m_values;
    std::set<std::string> m_flags;

    const std::string* Last(const std::string& name) const
    {
        auto it = m_values.find(name);
        return it == m_values.end() || it->second.empty() ? nullptr : &it->second.back();
    }
    std::vector<std::string> All(const std::string& name) const
    {
        auto it = m_values.find(name);
        return it == m_values.end() ? std::vector<std::string>() : it->second;
    }
};

bool ParseSubOptions(const CCommandLine& line, const std::set<std::string>& valueNames,
                     const std::set<std::string>& flagNames, CSubOptions& options, std::string& error)
{
    const auto& args = line.m_args;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (flagNames.count(a)) {
            options.m_flags.insert(a);
            continue;
        }
        const size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        if (!valueNames.count(name)) {
            error = line.m_command + ": unknown argument " + a;
            return false;
        }
        if (eq != std::string::npos) {
            options.m_values[name].push_back(a.substr(eq + 1));
        } else if (i + 1 < args.size()) {
            options.m_values[name].push_back(args[++i]);
        } else {
            error = line.m_command + ": option " + name + " needs a value";
            return false;
        }
    }
    return true;
}

// The formula and applied technique names shared by "formula" and "techniques".
struct CFormulaQuery
{
    std::string m_craft;
    std::string m_formula;
    std::vector<std::string> m_techs;
};

int ParseFormulaQuery(const CCommandLine& line, CFormulaQuery& query, std::ostream& err)
{
    CSubOptions options;
    std::string error;
    if (!ParseSubOptions(line, {"--craft", "--formula", "--tech"}, {}, options, error))
        return UsageError(error, err);
    const std::string* craft = options.Last("--craft");
    const std::string* formula = options.Last("--formula");
    if (!craft || !formula)
        return UsageError(line.m_command + ": --craft and --formula are required", err);
    query.m_craft = *craft;
    query.m_formula = *formula;
    query.m_techs = options.All("--tech");
    return 0;
}

const CFormula* ResolveQuery(const CRepository& repo, const CFormulaQuery& query, std::ostream& err)
{
    const CFormula* f = repo.FindFormula(query.m_craft, query.m_formula);
    if (!f)
        Error(err) << "No formula " << Shown(query.m_formula) << " in craft " << Shown(query.m_craft) << "\n";
    return f;
}

// Parses a formula query, loads the data and resolves the formula; a non-zero status ends
// the command.
int LoadQuery(const CCommandLine& line, ISettingsStore& store, CRepository& repo, CFormulaQuery& query,
              const CFormula*& formula, std::ostream& err)
{
    if (int status = ParseFormulaQuery(line, query, err))
        return status;
    if (int status = LoadForCommand(line, store, repo, err))
        return status;
    formula = ResolveQuery(repo, query, err);
    if (!formula)
        return 1;
    for (const std::string& tech : query.m_techs)
        if (!repo.FindTechnique(tech, std::string_view())) {
            Error(err) << "No technique " << Shown(tech) << "\n";
            return 1;
        }
    return 0;
}

int RunFormula(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    CFormulaQuery query;
    CCommandObject<CRepository> loaded;
    CRepository& repo = *loaded;
    const CFormula* f = nullptr;
    if (int status = LoadQuery(line, store, repo, query, f, err))
        return status;
    // Line by line: a formula naming one subcomponent many times has resources times
    // ingredients lines, which are printed as they are made, never held all at once.
    std::string scratch;
    const CResourceLines lines(repo, *f, query.m_techs);
    for (size_t i = 0; i < lines.Count(); ++i) {
        const CResourceLine l = lines.Line(i);
        bool first = true;
        for (const std::string* text : l.Texts()) {
            if (!first)
                out << '\t';
            out << TerminalSafe(*text, scratch);
            first = false;
        }
        out << kLineEnd;
    }
    return 0;
}

int RunTechniques(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    CFormulaQuery query;
    CCommandObject<CRepository> loaded;
    CRepository& repo = *loaded;
    const CFormula* f = nullptr;
    if (int status = LoadQuery(line, store, repo, query, f, err))
        return status;
    const std::vector<const CTechnique*> applied = ResolveTechniques(repo, query.m_techs);
    const CTechniqueFitTest fits(*f, applied);
    std::string scratch;
    for (const CCraft& group : repo.TechniqueGroups()) {
        const std::string groupName = Shown(group.m_name);
        for (const CTechnique& t : group.m_formulas)
            if (fits.Fits(t))
                out << groupName << '\t' << TerminalSafe(t.m_name, scratch) << kLineEnd;
    }
    return 0;
}

// Columns a text takes on a terminal: its characters when it is valid UTF-8, otherwise its
// bytes (a single-byte code page).
size_t DisplayWidth(std::string_view s)
{
    size_t characters = 0;
    for (size_t i = 0; i < s.size(); ++characters) {
        const size_t n = Utf8SequenceLength(s, i);
        if (n == 0)
            return s.size();
        i += n;
    }
    return characters;
}

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The widest a table column grows; a longer text is cut and ends in "...". The CSV and HTML
// formats keep every text whole.
constexpr size_t kMaxColumnWidth = 60;

// The text cut to at most `maxWidth` columns, the last three of them "...". Valid UTF-8 is
// cut between characters, other text between bytes (as DisplayWidth counts it).
std::string_view FitColumn(std::string_view s, size_t maxWidth, std::string& scratch)
{
    const size_t width = DisplayWidth(s);
    if (width <= maxWidth)
        return s;
    const size_t keep = maxWidth - 3;
    size_t end = keep;
    if (width != s.size()) { // valid UTF-8 with multi-byte characters: skip `keep` characters
        end = 0;
        for (size_t n = 0; n < keep; ++n) {
            ++end;
            while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
                ++end;
        }
    }
    scratch.assign(s.substr(0, end)).append("...");
    return scratch;
}

// Most cells are short printable ASCII and are shown as they are, trailing blanks dropped, one
// column a byte. True for such a cell, with `shown` set to its trimmed text.
bool ShownAsIs(std::string_view text, std::string_view& shown)
{
    shown = TrimRight(text);
    if (shown.size() > kMaxColumnWidth)
        return false;
    // Eight bytes at a time: a byte is printable ASCII when it is at least 0x20 and adding one
    // leaves it below 0x80, so neither test sets its top bit.
    constexpr uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
    const char* p = shown.data();
    size_t n = shown.size();
    const auto printable = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, 8);
        return (((w - kOnes * 0x20) | (w + kOnes) | w) & kTops) == 0;
    };
    for (; n >= 8; p += 8, n -= 8)
        if (!printable(p))
            return false;
    if (n > 0 && shown.size() >= 8) // the last bytes, in the word that ends the text
        return printable(shown.data() + shown.size() - 8);
    for (; n > 0; ++p, --n)
        if (*p < 0x20 || *p >= 0x7F)
            return false;
    return true;
}

// Any other cell as the table shows it: control characters replaced, cut to kMaxColumnWidth,
// with its display width.
struct CChangedCell
{
    std::string m_text;
    size_t m_width = 0;
};

CChangedCell ShowChanged(std::string_view trimmed)
{
    std::string scratch, cutScratch;
    const std::string_view shown = FitColumn(TerminalSafe(trimmed, scratch), kMaxColumnWidth, cutScratch);
    return {std::string(shown), DisplayWidth(shown)};
}

// Text put together a row at a time. With a stream it is passed on in pieces of about
// kPieceSize bytes, so that a long report never stands whole in memory; without one it is kept
// for Take.
class CTextOut
{
public:
    explicit CTextOut(std::ostream* stream = nullptr)
        : m_stream(stream)
    {
        m_buffer.resize(kPieceSize);
    }
    // Room for `n` bytes at the end, to be written and then given back to Commit.
    char* Room(size_t n)
    {
        if (m_stream && m_used > 0 && m_used + n > m_buffer.size())
            Flush();
        if (m_used + n > m_buffer.size())
            m_buffer.resize(std::max(m_buffer.size() * 2, m_used + n));
        return m_buffer.data() + m_used;
    }
    // Keeps what was written from Room's answer up to `end`.
    void Commit(const char* end) { m_used = static_cast<size_t>(end - m_buffer.data()); }
    void Append(std::string_view text)
    {
        char* p = Room(text.size());
        std::memcpy(p, text.data(), text.size());
        Commit(p + text.size());
    }
    // Passes what is kept on to the stream.
    void Flush()
    {
        if (m_stream && m_used > 0)
            m_stream->write(m_buffer.data(), static_cast<std::streamsize>(m_used));
        m_used = 0;
    }
    std::string Take()
    {
        m_buffer.resize(m_used);
        m_used = 0;
        return std::move(m_buffer);
    }

private:
    static constexpr size_t kPieceSize = size_t{64} * 1024;
    std::ostream* m_stream;
    std::string m_buffer;
    size_t m_used = 0;
};

// One table as aligned text: the first column left-aligned, the others right-aligned, two
// blanks between columns, a rule under the header. A column is as wide as its widest text, up to
// kMaxColumnWidth, so that one long name cannot pad every other row to its length. A first pass
// measures the columns and keeps the few cells that had to change; the second writes the rows
// straight into `out`. `cell(row, column)` gives the text of a cell.
template <size_t N, class CellFn>
void WriteTable(CTextOut& out, const std::array<std::string_view, N>& headers, size_t rowCount, CellFn cell)
{
    const auto text = [&](size_t r, size_t c) -> std::string_view { return r == 0 ? headers[c] : cell(r - 1, c); };
    // Each cell's shown width as the first pass found it, or kChanged for a cell kept in `changed`;
    // a cell shown as it is is its text's first `width` bytes.
    constexpr uint8_t kChanged = 0xFF;
    static_assert(kMaxColumnWidth < kChanged);
    std::vector<uint8_t> asIs((rowCount + 1) * N);
    std::vector<CChangedCell> changed; // in the order of the cells
    std::array<size_t, N> width{};
    for (size_t r = 0, at = 0; r <= rowCount; ++r)
        for (size_t c = 0; c < N; ++c, ++at) {
            std::string_view shown;
            if (ShownAsIs(text(r, c), shown)) {
                asIs[at] = static_cast<uint8_t>(shown.size());
                width[c] = std::max(width[c], shown.size());
            } else {
                asIs[at] = kChanged;
                const CChangedCell& cut = changed.emplace_back(ShowChanged(shown));
                width[c] = std::max(width[c], cut.m_width);
            }
        }
    size_t ruleWidth = 0;
    for (size_t c = 0; c < N; ++c)
        ruleWidth += width[c] + (c ? 2 : 0);

    char* p = nullptr;
    const auto put = [&p](std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    };
    const auto blanks = [&p](size_t n) {
        std::memset(p, ' ', n);
        p += n;
    };
    size_t nextChanged = 0;
    for (size_t r = 0, at = 0; r <= rowCount; ++r) {
        // A row fits in the rule's width and the line end, but for the extra bytes of its
        // changed cells; the header row has the rule under it.
        size_t room = ruleWidth + kLineEnd.size() + (r == 0 ? ruleWidth + kLineEnd.size() : 0);
        // The cells up to the last that shows anything: the blanks of empty cells after it would
        // only be trimmed off again.
        size_t shownCells = 0;
        for (size_t c = 0, k = nextChanged; c < N; ++c) {
            size_t bytes = asIs[at + c];
            if (bytes == kChanged) {
                bytes = changed[k].m_text.size();
                room += bytes - changed[k].m_width;
                ++k;
            }
            if (bytes > 0)
                shownCells = c + 1;
        }
        p = out.Room(room);
        char* const rowStart = p;
        for (size_t c = 0; c < N; ++c, ++at) {
            std::string_view shown;
            size_t shownWidth = 0;
            if (asIs[at] != kChanged) {
                shownWidth = asIs[at];
                if (c < shownCells)
                    shown = text(r, c).substr(0, shownWidth);
            } else {
                const CChangedCell& cut = changed[nextChanged++];
                shown = cut.m_text;
                shownWidth = cut.m_width;
            }
            if (c >= shownCells)
                continue;
            const size_t pad = width[c] - shownWidth;
            if (c == 0) {
                put(shown);
                if (shownCells > 1)
                    blanks(pad);
            } else {
                blanks(2 + pad);
                put(shown);
            }
        }
        // The row ends without trailing blanks.
        while (p > rowStart && (p[-1] == ' ' || p[-1] == '\t'))
            --p;
        put(kLineEnd);
        if (r == 0) {
            std::memset(p, '-', ruleWidth);
            p += ruleWidth;
            put(kLineEnd);
        }
        out.Commit(p);
    }
}

// The report as the table command shows it, written to `out`.
void WriteReportTable(const CReportModel& report, CTextOut& out)
{
    ClearUpperVectorState();
    // The products table's third column is hidden.
    WriteTable(out, std::array{kProductsHeaders[0], kProductsHeaders[1], kProductsHeaders[3], kProductsHeaders[4]},
               report.m_products.m_rows.size(),
               [&](size_t r, size_t c) -> std::string_view { return report.m_products.Cell(r, c < 2 ? c : c + 1); });
    out.Append(kLineEnd);
    const size_t resources = report.m_resources.m_rows.size();
    if (report.m_usesInventory) {
        WriteTable(out, kOwnedResourcesHeaders, resources, [&](size_t r, size_t c) -> std::string_view {
            switch (c) {
            case 2:
                return report.m_resources.Owned(r);
            case 3:
                return report.m_resources.ToGet(r);
            default:
                return report.m_resources.Cell(r, c < 2 ? c : c - 2);
            }
        });
    } else {
        WriteTable(out, kResourcesHeaders, resources,
                   [&](size_t r, size_t c) -> std::string_view { return report.m_resources.Cell(r, c); });
    }
    out.Append(kLineEnd);
    out.Append(TrimRight("Total Cost: " + report.m_totalShown));
    out.Append(kLineEnd);
    if (report.m_usesInventory) {
        out.Append(TrimRight("Still To Buy: " + report.m_stillToBuy));
        out.Append(kLineEnd);
    }
}

bool ParseTypes(const std::string& list, CTypeFilter& types, std::string& error)
{
    types.fill(false);
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        if (!name.empty()) {
            const int index = ComponentTypeIndex(name);
            if (index < 0) {
                error = "report: unknown component type " + name;
                return false;
            }
            types[static_cast<size_t>(index)] = true;
        }
        start = comma + 1;
    }
    return true;
}

int RunReport(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    CSubOptions options;
    std::string error;
    if (!ParseSubOptions(line, {"--order", "--types", "--format", "--output", "--inventory"},
                         {"--charge", "--per-item", "--markup", "--no-inventory"}, options, error))
        return UsageError(error, err);
    const std::string* orderPath = options.Last("--order");
    if (!orderPath)
        return UsageError("report: --order is required", err);
    CReportOptions reportOptions;
    if (const std::string* types = options.Last("--types"))
        if (!ParseTypes(*types, reportOptions.m_types, error))
            return UsageError(error, err);
    const std::string format = options.Last("--format") ? *options.Last("--format") : "table";
    if (format != "table" && format != "csv" && format != "html")
        return UsageError("report: unknown format " + format, err);

    CCommandObject<CRepository> loaded;
    CRepository& repo = *loaded;
    if (int status = LoadForCommand(line, store, repo, err))
        return status;
    reportOptions.m_addCharge = options.m_flags.count("--charge") > 0;
    reportOptions.m_addCostPerItem = options.m_flags.count("--per-item") > 0;
    reportOptions.m_addMarkup = options.m_flags.count("--markup") > 0;
    // Owned materials as the Reports page takes them: the data directory's inventory when it
    // lists any, or the one named for this run.
    if (const std::string* inventoryPath = options.Last("--inventory")) {
        std::string reason;
        const CInventory::LoadResult read = repo.m_inventory.Load(*inventoryPath, &reason);
        if (read == CInventory::LoadResult::Unreadable) {
            Error(err) << "Cannot read " << *inventoryPath << ": " << reason << "\n";
            return 1;
        }
        if (read == CInventory::LoadResult::NotAnInventory) {
            Error(err) << "File is not a valid Inventory File\n";
            return 1;
        }
    }
    if (options.m_flags.count("--no-inventory") == 0 && (options.Last("--inventory") || !repo.m_inventory.Empty()))
        reportOptions.m_inventory = &repo.m_inventory;

    std::string orderText, reason;
    if (!ReadWholeFile(*orderPath, orderText, kMaxReadSize, &reason)) {
        Error(err) << "Cannot read " << *orderPath << ": " << reason << "\n";
        return 1;
    }
    CCommandObject<std::optional<COrderFile>> fileObject;
    const COrderFile& file = (*fileObject).emplace(std::move(orderText));
    CCommandObject<COrder> orderObject;
    COrder& order = *orderObject;
    std::vector<std::string> skipped;
    // The repository outlives the order and does not change: the lines need no formula copies.
    if (!order.LoadOrder(repo, file, true, &skipped, true)) {
        Error(err) << "File is not a valid Order File\n";
        return 1;
    }
    for (const std::string& name : skipped)
        Error(err) << "Skipped order line: " << Shown(name) << " (no such formula)\n";
    CCommandObject<CReportModel> reportObject;
    CReportModel& report = *reportObject;
    report = RebuildReport(order, repo, reportOptions);
    const std::string* output = options.Last("--output");
    if (format == "table" && !output) {
        // Straight to standard output, a piece at a time.
        CTextOut table(&out);
        WriteReportTable(report, table);
        table.Flush();
        return 0;
    }
    std::string text;
    if (format == "table") {
        CTextOut table;
        WriteReportTable(report, table);
        text = table.Take();
    } else {
        text = format == "csv" ? FormatCsv(report) : FormatHtml(report);
    }
    if (output) {
        std::string reason;
        if (!AtomicWriteFile(*output, text, &reason)) {
            Error(err) << "Cannot write " << *output << ": " << reason << "\n";
            return 1;
        }
        return 0;
    }
    out << text;
    return 0;
}

using CommandFn = std::function<int(const CCommandLine&, ISettingsStore&, std::ostream&, std::ostream&)>;

const std::map<std::string, CommandFn>& Commands()
{
    static const std::map<std::string, CommandFn> commands = {
        {"summary", RunSummary},
        {"formula", RunFormula},
        {"techniques", RunTechniques},
        {"report", RunReport},
    };
    return commands;
}

} // namespace

const char* UsageText()
{
    return "Usage: veldras-calc [--data-dir DIR] [--profile NAME] [--price-list FILE] [COMMAND ...]\n"
           "\n"
           "Without a command the calculator opens its window on DIR (default: ./Config when it exists,\n"
           "otherwise the user's own data folder).\n"
           "\n"
           "Commands:\n"
           "  summary      load the data directory and count what it holds\n"
           "  formula --craft CRAFT --formula NAME [--tech NAME]...\n"
           "               the formula's requirement lines, tab-separated\n"
           "  techniques --craft CRAFT --formula NAME [--tech NAME]...\n"
           "               the techniques that fit the formula: group, tab, technique\n"
           "  report --order FILE [--types TYPE,...] [--charge] [--per-item] [--markup]\n"
           "         [--inventory FILE | --no-inventory] [--format table|csv|html] [--output FILE]\n"
           "               the order's report; TYPE is one of Drop, Earthenware, Essence,\n"
           "               Fabric, Gem, Leather, Metal, Stone, Wood, Other (default: all);\n"
           "               owned materials come off what is still to get: those of the data\n"
           "               directory's Inventory.xml, or of --inventory FILE for this run\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR     the data directory (default: ./Config, else the user's data folder)\n"
           "  --profile NAME     the current profile for this run\n"
           "  --price-list FILE  the price list for this run\n"
           "  -h, --help         show this text\n"
           "  --version          show the program's version\n";
}

const char* ProgramVersion()
{
    return VELDRAS_VERSION;
}

bool ParseCommandLine(const std::vector<std::string>& args, CCommandLine& line, std::string& error)
{
    line = CCommandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool matched = false;
        for (auto [name, target] : {std::pair<const char*, std::string*>{"--data-dir", &line.m_dataDir},
                                    {"--profile", &line.m_profile},
                                    {"--price-list", &line.m_priceList}}) {
            if (!TakeValue(args, i, name, *target, matched, error))
                return false;
            if (matched && target == &line.m_dataDir && target->empty()) {
                error = "option --data-dir needs a directory";
                return false;
            }
            if (matched)
                break;
        }
        if (matched)
            continue;
        if (a == "--help" || a == "-h") {
            line.m_help = true;
        } else if (a == "--version") {
            line.m_version = true;
        } else if (line.m_command.empty()) {
            if (a.empty()) {
                error = "empty command";
                return false;
            }
            if (a[0] == '-') {
                error = "unknown option " + a;
                return false;
            }
            line.m_command = a;
        } else {
            line.m_args.push_back(a);
        }
    }
    return true;
}

CDataDirChoice ChooseDataDir(const CCommandLine& line, const std::string& userDir)
{
    std::error_code ec;
    const std::string cwd = PathText(std::filesystem::current_path(ec));
    return ChooseDataDir(CDataDirPlaces{line.m_dataDir, ec ? "." : cwd, userDir});
}

int RunOutOfMemoryGuarded(const std::string& doing, std::ostream& err, const std::function<int()>& run)
{
    try {
        return run();
    } catch (const std::bad_alloc&) {
        // Whatever the command built is gone with the stack; the message needs no memory of note.
        err << "veldras-calc: Out of memory " << doing << "\n";
        return 1;
    }
}

namespace {

// What a command line does, for the out-of-memory message.
std::string DoingWhat(const CCommandLine& line)
{
    if (line.m_command == "summary")
        return "while loading the data directory";
    if (line.m_command == "formula")
        return "while listing the formula's requirements";
    if (line.m_command == "techniques")
        return "while listing the techniques that fit";
    if (line.m_command == "report")
        return "while making the report";
    return "while running the command";
}

// A text of "\n"-ended lines with the platform's line ends, as everything on standard output
// takes them (it is in binary mode on Windows).
std::string WithLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n')
            out += kLineEnd;
        else
            out += c;
    }
    return out;
}

int RunOne(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    if (line.m_help) {
        out << WithLineEnds(UsageText());
        return 0;
    }
    if (line.m_version) {
        out << "veldras-calc " << ProgramVersion() << kLineEnd;
        return 0;
    }
    auto it = Commands().find(line.m_command);
    if (it == Commands().end()) {
        Error(err) << "unknown command " << line.m_command << "\n" << UsageText();
        return 2;
    }
    return it->second(line, store, out, err);
}

} // namespace

int RunHeadless(const CCommandLine& line, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    const int status = RunOutOfMemoryGuarded(DoingWhat(line), err, [&] { return RunOne(line, store, out, err); });
    // Output that did not arrive (a full disk, a closed pipe) is a failure, not a success.
    out.flush();
    if (!out) {
        Error(err) << "Cannot write standard output\n";
        return 1;
    }
    return status;
}

void SetCommandEndsProcess(bool endsProcess)
{
    g_commandEndsProcess = endsProcess;
}

int RunCommandLine(const std::vector<std::string>& args, ISettingsStore& store, std::ostream& out, std::ostream& err)
{
    CCommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        Error(err) << error << "\n" << UsageText();
        return 2;
    }
    return RunHeadless(line, store, out, err);
}
