/*
 * Builds a complete synthetic configuration directory of tagged text files from a seed and a set
 * of sizes: crafts with their formulas, subcomponents, technique groups, two price lists, skill
 * profiles, a history file and a sample order. One splitmix64 stream in SWorld drives every random
 * choice in a fixed call order (components, subcomponents, techniques, craft formulas, then
 * profiles), so the same seed and sizes give the same files. SWorld also carries the state those
 * steps share: the set of names in use, the tier pools and the technique group ids that formulas
 * borrow. Each file is assembled in memory by CTagText and written through a temporary file that
 * is then renamed. GenerateOrder reads the Crafts and Techs trees back from disk with a line
 * scanner and writes an order of formulas with techniques that fit them; GenerateGameData calls it
 * last, and it can also run alone on an existing directory.
 */
#include "GameDataGenerator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Small helpers

// splitmix64: tiny, fast and identical on every platform (the standard distributions are not, so
// none of them is used here). The order in which operands and arguments are evaluated is not fixed
// by the language, so every draw below stands in a statement of its own, or is sequenced by "?:",
// "&&" or a comma-free initialisation, to keep the output the same whatever the compiler.
class CRandom
{
public:
    // Mixes the seed once so that nearby seeds such as 1 and 2 start from unrelated states; the
    // construction is fixed, so a seed always yields the same sequence.
    explicit CRandom(std::uint64_t seed)
        : m_state(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL)
    { }

    // Every helper draws through Next, but Below returns 0 without drawing when n <= 0 and Range
    // returns lo without drawing when hi <= lo. Such calls leave the sequence where it was, so
    // changing a range bound can shift every later draw, not only the one value.
    std::uint64_t Next()
    {
        // The state moves on by a fixed odd step on every call; the lines after it only scramble
        // that counter into the returned value.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A number in [0, n); 0 when n <= 0.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // A number in [lo, hi].
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }
    // True for p of the 100 equally likely values of Below(100): Percent(25) is true when the draw
    // is 0 to 24, Percent(0) is never true and Percent(100) always is.
    bool Percent(int p) { return Below(100) < p; }
    // Uses exactly one draw per call, Below(size). Callers keep the vector non-empty; the
    // technique bonuses of the dye kind are empty but are never picked, because dyes get no
    // bonuses.
    template <class T> const T& Pick(const std::vector<T>& v)
    {
        return v[static_cast<std::size_t>(Below(static_cast<int>(v.size())))];
    }
    // Same as the vector overload, with the size known at compile time.
    template <class T, std::size_t N> const T& Pick(const std::array<T, N>& v)
    {
        return v[static_cast<std::size_t>(Below(static_cast<int>(N)))];
    }

private:
    // The only state; two generators built from the same seed stay in step as long as they receive
    // the same calls in the same order.
    std::uint64_t m_state;
};

// Builds one file in the tagged syntax: one element per line, one tab per nesting level, LF ends.
class CTagText
{
public:
    // Writes the opening tag on its own line and indents every following line one tab deeper until
    // the matching Close.
    void Open(std::string_view tag)
    {
        Indent();
        m_text += '<';
        m_text += tag;
        m_text += ">\n";
        ++m_depth;
    }
    // A leaf element on one line: indent, opening tag, the text exactly as given, closing tag. The
    // text is inserted without any change.
    void Element(std::string_view tag, std::string_view text)
    {
        Indent();
        m_text += '<';
        m_text += tag;
        m_text += '>';
        m_text += text;
        m_text += "</";
        m_text += tag;
        m_text += ">\n";
    }
    // Numbers are written in decimal with std::to_string, so a tier of 3 becomes
    // "<item-tier>3</item-tier>".
    void Element(std::string_view tag, long long value) { Element(tag, std::to_string(value)); }
    // Depth drops before indenting, so the closing tag lines up with its opening tag. Open and
    // Close must pair by the caller; the tag name is not checked against the one opened.
    void Close(std::string_view tag)
    {
        --m_depth;
        Indent();
        m_text += "</";
        m_text += tag;
        m_text += ">\n";
    }
    // The text is complete only after every Open has been closed; the writers pass it to WriteFile
    // after the final Close.
    const std::string& Text() const { return m_text; }

private:
    // A negative depth, reached only by more Close than Open calls, is treated as zero so the
    // append length never wraps.
    void Indent() { m_text.append(static_cast<std::size_t>(std::max(m_depth, 0)), '\t'); }
    std::string m_text;
    int m_depth = 0;
};

// Lets a failure be reported and returned in one statement; the message is dropped when the caller
// passed a null error pointer.
bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// Writes the whole text in one go through a temporary file beside the target, then renames it over
// the target, so a failed run never leaves a half-written file under the real name.
bool WriteFile(const fs::path& path, const std::string& text, std::string* error)
{
    // The directory is created first so that the temporary file can be opened beside the target.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        return Fail(error, "cannot create directory " + path.parent_path().string() + ": " + ec.message());
    // The temporary name is the full target name plus ".part", so it lies in the same directory
    // and the final rename stays within that directory.
    fs::path tmp = path;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return Fail(error, "cannot create " + tmp.string());
        // One write of the whole text; the stream is then flushed and checked so a short write is
        // reported before the rename and never promoted to the real name.
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out)
            return Fail(error, "cannot write " + tmp.string());
    }
    // Replaces any file already under the target name; a rerun of the generator overwrites its
    // earlier output this way.
    fs::rename(tmp, path, ec);
    if (ec) {
        // On a failed rename the temporary file is removed; its own error code is overwritten and
        // not reported.
        fs::remove(tmp, ec);
        return Fail(error, "cannot rename " + tmp.string() + " to " + path.string());
    }
    return true;
}

// Money text form: "1g 234s 123c " (each non-zero unit followed by one space).
std::string MoneyText(long long copper)
{
    // Zero and negative amounts produce an empty string, not "0c".
    if (copper <= 0)
        return {};
    // The units split the copper amount at fixed places: 1234567 copper gives m = 0, g = 1, s =
    // 234 and c = 567, written "1g 234s 567c ". Gold wraps at 100 and silver and copper at 1000.
    const long long m = copper / 100000000, g = copper / 1000000 % 100, s = copper / 1000 % 1000, c = copper % 1000;
    std::string text;
    if (m > 0)
        text += std::to_string(m) + "m ";
    if (g > 0)
        text += std::to_string(g) + "g ";
    if (s > 0)
        text += std::to_string(s) + "s ";
    if (c > 0)
        text += std::to_string(c) + "c ";
    return text;
}

// Leading-integer conversion, as the data readers do it.
int LeadingInt(std::string_view s)
{
    // Reads the integer at the start of the text: leading blanks and tabs are skipped, one sign is
    // allowed, and reading stops at the first non-digit, so " 12abc" gives 12 and "abc" gives 0.
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    long long v = 0;
    // Accumulation stops once the value reaches 1000000000, so an arbitrarily long run of digits
    // cannot keep growing the long long.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 1000000000)
        v = v * 10 + (s[i++] - '0');
    return static_cast<int>(negative ? -v : v);
}

// Up to ten comma-separated group ids; the ids not given are -1.
std::array<int, 10> GroupIds(std::string_view s)
{
    // Slots that the text does not fill stay -1, which SharesGroup treats as the end of the list.
    std::array<int, 10> ids;
    ids.fill(-1);
    std::size_t pos = 0;
    // Each pass reads one id: "0,110" stores 0 and then 110 and stops at the end of the text,
    // leaving ids 2 to 9 at -1.
    for (int k = 0; k < 10; ++k) {
        std::size_t i = pos;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        std::size_t j = i;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            ++j;
        // A position that does not start with a digit, after an optional sign, ends the list;
        // "5,,7" stores only the 5.
        if (j >= s.size() || s[j] < '0' || s[j] > '9')
            break;
        // The id itself comes from LeadingInt on the rest of the text, which stops at the comma; j
        // is then moved past the digits by the next loop.
        ids[static_cast<std::size_t>(k)] = LeadingInt(s.substr(i));
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            ++j;
        // Anything but a comma after the digits ends the list, so text after a space or a
        // semicolon is ignored.
        if (j >= s.size() || s[j] != ',')
            break;
        pos = j + 1;
    }
    return ids;
}

// Compares only the first five ids of each list, stopping on either side at the first -1; two
// lists that both start with -1 never share a group.
bool SharesGroup(const std::array<int, 10>& a, const std::array<int, 10>& b)
{
    for (std::size_t i = 0; i < 5 && a[i] != -1; ++i)
        for (std::size_t j = 0; j < 5 && b[j] != -1; ++j)
            if (a[i] == b[j])
                return true;
    return false;
}

// Looks the tier up in a fixed table: tiers 1 and 2 give 1, 3 and 4 give 2, 5 and 6 give 3, 7 and
// 8 give 4; tier 0, tier 9 and any tier outside 0 to 9 give 0.
int DefaultMaxTechs(int tier)
{
    static const int table[10] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 0};
    return tier >= 0 && tier <= 9 ? table[tier] : 0;
}

// ---------------------------------------------------------------------------------------------
// Vocabulary. Names are made of an invented compound word and a noun: "Duskvein Ore".

const std::vector<std::string> kWordStarts = {
    "Ash",    "Brim",   "Cinder", "Dusk",    "Ember",   "Fern",    "Gloam",  "Hollow", "Ivy",   "Jasper",
    "Kiln",   "Lumen",  "Mire",   "Night",   "Oaken",   "Pale",    "Quartz", "Rime",   "Sable", "Thorn",
    "Umber",  "Vesper", "Wyrm",   "Yew",     "Amber",   "Bramble", "Cobalt", "Dun",    "Elder", "Flint",
    "Gale",   "Heath",  "Ivory",  "Juniper", "Kestrel", "Larch",   "Moss",   "Nettle", "Opal",  "Peat",
    "Russet", "Storm",  "Tallow", "Vale",    "Willow",  "Sorrel"};
// Word pairs one start from kWordStarts with one end from this list, giving 46 times 30 possible
// compound words.
const std::vector<std::string> kWordEnds = {"vein",   "root",  "stone", "glow",  "wood",  "bloom", "fen",  "crest",
                                            "shade",  "moor",  "glass", "fall",  "brook", "thorn", "ward", "mere",
                                            "hallow", "spire", "gleam", "marsh", "drift", "ridge", "wick", "bough",
                                            "lode",   "shard", "spark", "frost", "weald", "tide"};
// Prefixed to some formula names and to some technique names.
const std::vector<std::string> kAdjectives = {
    "Warden's",  "Runed",    "Gilded",   "Stalwart", "Tempered",  "Etched",  "Hallowed", "Weathered",
    "Lacquered", "Braided",  "Storied",  "Keen",     "Humble",    "Sturdy",  "Elegant",  "Ancient",
    "Pilgrim's", "Ranger's", "Tinker's", "Courtly",  "Burnished", "Quilted", "Twilit",   "Hearthsworn"};
// Ten regions, used for the names of repeated crafts and technique groups and for the "Note" info
// of formulas.
const std::vector<std::string> kRegions = {"Highland",  "Coastal",  "Sunward",     "Duskward",   "Riverland",
                                           "Marshland", "Frontier", "Old Quarter", "Northmarch", "Saltflats"};
// Description appends up to two of these sentences at random; the same sentence may be picked
// twice.
const std::vector<std::string> kFlavour = {"It is favoured by caravan guards who cannot afford to carry a spare.",
                                           "Few crafters attempt it before their apprenticeship is over.",
                                           "The finish darkens with age, which owners take as a mark of quality.",
                                           "Traders along the river roads pay well for a good one.",
                                           "Its maker's mark is stamped where only the wearer will see it.",
                                           "The pattern has not changed in three generations.",
                                           "A careless hand ruins more of these than it finishes.",
                                           "Guild inspectors test every piece before it may be sold.",
                                           "It smells faintly of the workshop for weeks after it is finished.",
                                           "Some swear it brings luck; most simply find it reliable.",
                                           "The design came over the mountains with the first settlers.",
                                           "It is heavier than it looks and sturdier than it needs to be."};

// The ten component types and the nouns their raw materials take.
struct SComponentType
{
    // The price list writes this name as the component type of every component and subcomponent of
    // the type.
    std::string name;
    // Candidate last words of a raw material name, also lowered and reused in subcomponent
    // descriptions.
    std::vector<std::string> nouns;
    // Not read in the shown code; refinements and slots carry their own icon ranges.
    int iconLo, iconHi;
};
// The position of an entry is its type index: MakeComponents assigns types in this order and
// kRefinements must list its entries in the same order.
const std::vector<SComponentType> kComponentTypes = {
    {"Drop", {"Fang", "Claw", "Scale", "Feather", "Eye", "Ichor", "Horn", "Sinew"}, 200, 259},
    {"Earthenware", {"Clay", "Ash", "Glaze", "Slip"}, 440, 499},
    {"Essence", {"Essence", "Mote", "Dust", "Spark"}, 200, 259},
    {"Fabric", {"Fleece", "Fibre", "Skein", "Boll", "Floss"}, 320, 379},
    {"Gem", {"Crystal", "Shard", "Geode", "Pearl"}, 440, 499},
    {"Leather", {"Hide", "Pelt", "Skin", "Scales"}, 320, 379},
    {"Metal", {"Ore", "Nugget", "Flakes", "Slag"}, 260, 319},
    {"Stone", {"Block", "Slab", "Chunk", "Grit"}, 440, 499},
    {"Wood", {"Log", "Bough", "Bark", "Burl"}, 380, 439},
    {"Other", {"Oil", "Wax", "Salt", "Resin", "Dye", "Tallow"}, 200, 259}};

// What a subcomponent made from a raw material of each type is called, and the skill that makes it.
struct SRefinement
{
    std::vector<std::string> nouns;
    std::string skill;
    int iconLo, iconHi;
};
// Indexed by the same type number as kComponentTypes, so a subcomponent of type 6 is named from
// the Metal refinement and worked with its skill.
const std::vector<SRefinement> kRefinements = {{{"Tincture", "Reagent"}, "Essence Shaping", 200, 259},   // Drop
                                               {{"Vial", "Tile", "Crucible"}, "Earthencraft", 440, 499}, // Earthenware
                                               {{"Infusion", "Phial"}, "Essence Shaping", 200, 259},     // Essence
                                               {{"Thread", "Cord", "Bolt"}, "Spinning", 320, 379},       // Fabric
                                               {{"Cut Gem", "Cabochon", "Facet"}, "Gemworking", 440, 499}, // Gem
                                               {{"Leather", "Strap", "Lacing"}, "Tanning", 320, 379},      // Leather
                                               {{"Ingot", "Bar", "Wire", "Rivets"}, "Smelting", 260, 319}, // Metal
                                               {{"Brick", "Whetstone", "Tile"}, "Stoneworking", 440, 499}, // Stone
                                               {{"Plank", "Haft", "Dowel"}, "Lumbering", 380, 439},        // Wood
                                               {{"Varnish", "Ink", "Binding"}, "Salvaging", 200, 259}};    // Other

// A family of items: the slots they go in and what they are called there.
struct SSlotNouns
{
    // Written verbatim as item-slot; a comma inside it, as in "Tool,Weapon", makes one slot text
    // that covers two slots.
    std::string slot;
    std::vector<std::string> nouns;
    int iconLo, iconHi;
};
// Chooses which details, infos and bonuses WriteFormula writes for every formula of a family.
enum class EDetails { Weapon, Armor, Jewel, Consumable, Spell, Tool };
struct SFamily
{
    std::vector<SSlotNouns> slots;
    EDetails details;
};

// Weapons and shields share the single slot text "Tool,Weapon", which the reader later frames as
// ",Tool,Weapon," and matches against technique slot lists.
const SFamily kWeapons = {{{"Tool,Weapon",
                            {"Sword", "Blade", "Saber", "Axe", "Mace", "Warhammer", "Spear", "Glaive", "Dagger",
                             "Falchion", "Maul", "Pike", "Kite Shield", "Buckler"},
                            20,
                            79}},
                          EDetails::Weapon};
const SFamily kPlate = {{{"Chest", {"Cuirass", "Hauberk", "Breastplate", "Brigandine"}, 80, 139},
                         {"Legs", {"Greaves", "Chausses", "Legplates"}, 80, 139},
                         {"Head", {"Helm", "Coif", "Barbute"}, 80, 139},
                         {"Shoulder", {"Pauldrons", "Spaulders"}, 80, 139},
                         {"Arms", {"Rerebraces", "Armguards"}, 80, 139},
                         {"Hands", {"Gauntlets", "Plated Grips"}, 80, 139},
                         {"Feet", {"Sabatons", "Plated Boots"}, 80, 139},
                         {"Forearm", {"Vambraces", "Forearm Guards"}, 80, 139},
                         {"Wrist", {"Wristguard", "Cuff"}, 80, 139}},
                        EDetails::Armor};
const SFamily kCloth = {{{"Chest", {"Robe", "Tunic", "Doublet", "Vestments"}, 80, 139},
                         {"Legs", {"Leggings", "Trousers", "Breeches"}, 80, 139},
                         {"Head", {"Hood", "Cap", "Cowl"}, 80, 139},
                         {"Back", {"Cloak", "Cape", "Shroud"}, 80, 139},
                         {"Waist", {"Sash", "Cord", "Girdle"}, 80, 139},
                         {"Hands", {"Gloves", "Mitts"}, 80, 139},
                         {"Feet", {"Slippers", "Shoes"}, 80, 139},
                         {"Face", {"Veil", "Mask"}, 80, 139},
                         {"Shoulder", {"Mantle", "Tippet"}, 80, 139}},
                        EDetails::Armor};
const SFamily kLeather = {{{"Chest", {"Jerkin", "Jack", "Longcoat"}, 80, 139},
                           {"Legs", {"Leggings", "Chaps"}, 80, 139},
                           {"Waist", {"Belt", "Baldric"}, 80, 139},
                           {"Wrist", {"Bracers", "Wrist Wraps"}, 80, 139},
                           {"Backpack", {"Satchel", "Pack", "Rucksack", "Haversack"}, 620, 639},
                           {"Feet", {"Boots", "Moccasins"}, 80, 139},
                           {"Hands", {"Gloves", "Grips"}, 80, 139},
                           {"Arms", {"Arm Wraps", "Sleeves"}, 80, 139},
                           {"Back", {"Quiver", "Cape"}, 80, 139}},
                          EDetails::Armor};
const SFamily kJewels = {{{"Finger", {"Ring", "Band", "Signet"}, 140, 199},
                          {"Ear", {"Earring", "Ear Cuff", "Stud"}, 140, 199},
                          {"Neck", {"Amulet", "Pendant", "Torc", "Choker"}, 140, 199},
                          {"Wrist", {"Bracelet", "Bangle"}, 140, 199},
                          {"Head", {"Circlet", "Diadem"}, 140, 199},
                          {"Face", {"Loupe", "Monocle"}, 140, 199}},
                         EDetails::Jewel};
const SFamily kBows = {
    {{"Tool,Weapon",
      {"Bow", "Longbow", "Staff", "Stave", "Crossbow", "Wand", "Cudgel", "Tower Shield", "Quarterstaff"},
      20,
      79}},
    EDetails::Weapon};
const SFamily kBrews = {{{"Consumable", {"Draught", "Tonic", "Elixir", "Philter", "Cordial"}, 200, 259},
                         {"Resource", {"Oil", "Salve", "Powder", "Tincture"}, 200, 259}},
                        EDetails::Consumable};
// The last entry spans two schools; SpellSchool takes the first, so its scrolls are described and
// required as Storm.
const SFamily kSpells = {{{"Spell:Flame", {"Bolt", "Lance", "Nova", "Brand"}, 500, 559},
                          {"Spell:Frost", {"Bind", "Ward", "Shard", "Veil"}, 500, 559},
                          {"Spell:Storm", {"Call", "Surge", "Lash"}, 500, 559},
                          {"Spell:Mind", {"Insight", "Whisper", "Clarity"}, 500, 559},
                          {"Spell:Life", {"Mending", "Bloom", "Renewal"}, 500, 559},
                          {"Spell:Storm,Spell:Frost", {"Tempest", "Squall"}, 500, 559}},
                         EDetails::Spell};
const SFamily kTools = {
    {{"Tool,Weapon", {"Pick", "Hammer", "Chisel", "Tongs", "Saw", "Sickle", "Shears", "Awl"}, 620, 639},
     {"Backpack", {"Tool Roll", "Kit Bag"}, 620, 639},
     {"Face", {"Goggles", "Visor"}, 620, 639},
     {"Hands", {"Work Gloves", "Tool Grips"}, 620, 639}},
    EDetails::Tool};
const SFamily kFood = {{{"Consumable", {"Stew", "Bread", "Pie", "Tea", "Broth", "Pastry"}, 200, 259}},
                       EDetails::Consumable};

// A kind of craft: its name, emblem, the items it makes and the skills that work its resources.
struct SCraftKind
{
    // Used as the craft name of the first craft of the kind; later crafts of the same kind append
    // the region in brackets.
    std::string name;
    int icon;
    // Points at one of the families above; the craft writes formulas only from that family.
    const SFamily* family;
    // Each resource of a formula is worked with one of these skills, picked per resource.
    std::vector<std::string> skills;
    std::string description;
};
// GenerateGameData cycles through these ten kinds in order, so with 12 other crafts kinds 0 and 1
// appear twice.
const std::vector<SCraftKind> kCraftKinds = {
    {"Bladeforging",
     3,
     &kWeapons,
     {"Weaponcraft", "Metalworking"},
     "Blades, hafted weapons and shields hammered from refined metal."},
    {"Plateforging",
     5,
     &kPlate,
     {"Armorcraft", "Metalworking"},
     "Plate and mail armour riveted together from refined metal."},
    {"Clothcraft", 4, &kCloth, {"Tailoring", "Clothworking"}, "Garments, cloaks and hoods sewn from thread and cloth."},
    {"Hidework", 7, &kLeather, {"Leatherworking", "Tanning"}, "Jerkins, belts, boots and packs cut from cured hides."},
    {"Gemsetting",
     9,
     &kJewels,
     {"Jewelcraft", "Gemworking"},
     "Rings, earrings, amulets and circlets of wire, metal and cut stones."},
    {"Bowyery",
     8,
     &kBows,
     {"Woodworking", "Fletching", "Carpentry"},
     "Bows, staves and shields carved and bent from timber."},
    {"Brewing", 6, &kBrews, {"Alchemy", "Brewing"}, "Draughts, tonics and oils brewed from essences and reagents."},
    {"Spellbinding",
     12,
     &kSpells,
     {"Spellcraft", "Enchanting"},
     "Spell scrolls inked on vellum and bound with essence."},
    {"Toolmaking", 11, &kTools, {"Tinkering", "Fitting"}, "Gathering tools, craft tools and kits."},
    {"Hearthcraft", 10, &kFood, {"Cooking", "Foraging"}, "Food and drink for long journeys."}};

// Attribute bonuses on formulas; a formula may name the same attribute more than once.
const std::vector<std::string> kAttributes = {"Focus", "Power", "Dexterity", "Strength"};
const std::vector<std::string> kWards = {"Flame Ward", "Frost Ward", "Storm Ward",
                                         "Mind Ward",  "Slash Ward", "Pierce Ward"};
const std::vector<std::string> kBonusSkills = {"Metalworking", "Mining",      "Lumbering",  "Gemworking", "Tanning",
                                               "Spellcraft",   "Woodworking", "Jewelcraft", "Alchemy",    "Smelting"};
// Picked for the "Usable By" info of weapons.
const std::vector<std::string> kClasses = {"Sentinel", "Skirmisher", "Spellwright", "Warden", "Pathfinder", "Zealot"};

// Technique groups. Each kind fits one set of slots; the slot lists always keep "Tool,Weapon" whole.
struct STechKind
{
    // With an empty aspect the group is named by the prefix alone, "General" in the first round.
    std::string prefix; // group names: prefix + " - " + aspect, or a plain word
    std::string aspect;
    // Stored as the tech's slot-list text; the reader frames it with commas and searches it for
    // the formula's framed slot text.
    std::string slotList;
    // An empty noun list marks the dye kind, whose names are built from kDyeColours instead.
    std::vector<std::string> nouns;
    // Names of the tech bonuses; for the dye kind it is empty and never read, because dyes get no
    // bonuses.
    std::vector<std::string> bonuses;
};
// Shared slot lists; the "General" kind appends ",Tool,Weapon" so its techniques fit weapons and
// armour alike.
const std::string kArmorSlots = "Chest,Legs,Head,Shoulder,Arms,Hands,Feet,Forearm,Wrist,Waist,Back,Face";
const std::string kSoftSlots = "Chest,Legs,Head,Shoulder,Arms,Hands,Feet,Wrist,Waist,Back,Backpack,Face";
const std::string kJewelSlots = "Finger,Ear,Neck,Wrist,Head,Face";
const std::string kSpellSlots = "Spell:Flame,Spell:Storm,Spell:Frost,Spell:Mind,Spell:Life";
// Eight kinds; WriteTechniques assigns group g the kind g % 8.
const std::vector<STechKind> kTechKinds = {
    {"Smithing", "Edges", "Tool,Weapon", {"Edge", "Grind", "Temper", "Bevel", "Fuller"}, {"Damage", "Dexterity"}},
    {"Smithing",
     "Plating",
     "Chest,Legs,Head,Shoulder,Arms,Hands,Feet,Forearm,Wrist",
     {"Plating", "Rivets", "Lames", "Banding"},
     {"Armor", "Strength"}},
    {"Tailoring", "Stitches", kSoftSlots, {"Stitch", "Seam", "Hem", "Lining"}, {"Armor", "Durability", "Dexterity"}},
    {"Armor Dye", "Colours", kArmorSlots, {}, {}},
    {"Arcane", "Rites", kSpellSlots, {"Casting", "Incantation", "Chant", "Focus"}, {"Spell Power", "Cast Speed"}},
    {"Jewelcraft", "Settings", kJewelSlots, {"Setting", "Infusion", "Filigree"}, {"Focus", "Power", "Socketing"}},
    {"General",
     "",
     kArmorSlots + ",Tool,Weapon",
     {"Polish", "Finish", "Lacquer", "Binding"},
     {"Presence", "Durability"}},
    {"Toolcraft",
     "Fittings",
     "Tool,Weapon,Backpack,Face,Hands",
     {"Fitting", "Grip", "Strap", "Counterweight"},
     {"Mining", "Lumbering", "Woodworking"}}};
// Sixteen colours: a dye group with more techniques than colours appends a word to make further
// names distinct.
const std::vector<std::string> kDyeColours = {"Crimson", "Azure",  "Umber",   "Verdant", "Ochre", "Slate",
                                              "Ivory",   "Violet", "Saffron", "Teal",    "Rust",  "Sable",
                                              "Rose",    "Moss",   "Ash",     "Copper"};

// ---------------------------------------------------------------------------------------------
// The generated world

struct SResourceRef
{
    // A name of a component or a subcomponent; resources never refer to formulas.
    std::string name;
    std::string skill;
    // minLevel and optLevel come from the tier bands in MakeResource.
    int minLevel, minAmount, optLevel, optAmount; // minAmount 0: left out of the file (reads as 2 x opt)
};

struct SComponent
{
    std::string name;
    // Fixed by position in MakeComponents: component i has type i % 10.
    int type; // index into kComponentTypes
    int tier; // 1..6
    // In copper, as taken by MoneyText.
    long long price;
};

// A refined good; its type indexes kRefinements and kComponentTypes alike.
struct SSub
{
    std::string name;
    int type;
    int tier;
    long long price;
};

// State shared by every generation step; all of them draw from the same rng, so the order in which
// GenerateGameData calls them fixes every value.
struct SWorld
{
    CRandom rng;
    // Holds names only as long as UniqueName puts them there; technique names are tracked
    // separately in WriteTechniques.
    std::unordered_set<std::string> names; // every component, subcomponent and formula name
    std::vector<SComponent> components;
    // Index 0 stays empty because tiers start at 1; lookups clamp the tier to 1 to 6 first.
    std::array<std::vector<int>, 7> componentsUpToTier; // [t]: components of tier <= t
    std::vector<SSub> subs;
    std::array<std::vector<int>, 7> subsUpToTier;
    // A sorted set of every skill written in a resource; WriteProfiles gives each of them a level.
    std::set<std::string> skillsUsed;
    std::vector<std::array<int, 10>> techGroupIds; // group ids in use, for item exclusions
    // Base ids 100, 110, 120 and so on, one per technique group, pushed in group order; formulas
    // pick from them for item-group.
    std::vector<int> techGroupBase;
    explicit SWorld(unsigned seed)
        : rng(seed)
    { }
};

// Two separate statements, so the start word is always drawn before the end word.
std::string Word(CRandom& rng)
{
    std::string word = rng.Pick(kWordStarts);
    return word + rng.Pick(kWordEnds);
}

// A word followed by one of the nouns: "Duskvein Ore".
std::string WordAndNoun(CRandom& rng, const std::vector<std::string>& nouns)
{
    // The word is drawn in its own statement before the noun, keeping the draw order fixed.
    std::string name = Word(rng) + " ";
    return name + rng.Pick(nouns);
}

// A name not used before: tries fresh random names first, then numbers a candidate.
template <class Make> std::string UniqueName(SWorld& w, Make make)
{
    // Each failed attempt still consumes the draws of make(), so a clash moves every later random
    // value.
    for (int attempt = 0; attempt < 24; ++attempt) {
        std::string name = make();
        if (w.names.insert(name).second)
            return name;
    }
    // After 24 clashes a fresh candidate is numbered, first with " 2", then " 3" and on until the
    // set accepts it; this loop ends because each number gives a new string.
    const std::string base = make();
    for (int n = 2;; ++n) {
        std::string name = base + " " + std::to_string(n);
        if (w.names.insert(name).second)
            return name;
    }
}

// Levels band by tier: minimum level and the spread up to the optimum.
SResourceRef MakeResource(CRandom& rng, const std::string& name, const std::string& skill, int tier)
{
    // Minimum level starts per tier: tier 3 starts at 150 and adds 0 to 50, so 150 to 200.
    static const int bandStart[7] = {0, 0, 60, 150, 250, 360, 460};
    SResourceRef r;
    r.name = name;
    r.skill = skill;
    // Tiers outside 0 to 6 are clamped for the band lookup; tiers 0 and 1 add at most 30, higher
    // tiers at most 50.
    r.minLevel = bandStart[std::clamp(tier, 0, 6)] + rng.Range(0, tier <= 1 ? 30 : 50);
    // The optimum lies 70 to 140 levels above the minimum, so a minimum of 160 gives an optimum of
    // 230 to 300.
    r.optLevel = r.minLevel + 70 + rng.Range(0, 70);
    // Up to 2 + tier units at the optimum: tier 3 gives 1 to 5.
    r.optAmount = rng.Range(1, 2 + tier);
    // The Percent draw comes first through "?:"; a quarter of resources get 0, otherwise the
    // minimum amount is the optimum plus 0 to optAmount + 2, so an optimum of 3 gives 3 to 8.
    r.minAmount = rng.Percent(25) ? 0 : r.optAmount + rng.Range(0, r.optAmount + 2);
    return r;
}

void WriteResource(CTagText& t, const SResourceRef& r)
{
    t.Open("item-resource");
    t.Element("resource-name", r.name);
    t.Element("resource-skill", r.skill);
    t.Element("resource-minlevel", r.minLevel);
    // The minimum amount element is left out when it is 0, as the field comment on SResourceRef
    // states.
    if (r.minAmount > 0)
        t.Element("resource-minamount", r.minAmount);
    t.Element("resource-optlevel", r.optLevel);
    t.Element("resource-optamount", r.optAmount);
    t.Close("item-resource");
}

// Prices grow fourfold per tier from 12 copper at tier 1, so tier 3 starts from 192.
long long TierPrice(CRandom& rng, int tier, int scale)
{
    long long base = 12;
    for (int i = 1; i < tier; ++i)
        base *= 4;
    // Scales by 50 to 250 percent before integer division: tier 3, scale 1 and a draw of 100 give
    // 192, and a draw of 50 gives 96.
    const long long price = base * scale * rng.Range(50, 250) / 100;
    // Adds 0 to 9 copper so that equal tiers rarely land on the same price.
    return price + rng.Range(0, 9);
}

// The first ten components are tier 1 and cover every type, which keeps every tier pool from 1 to
// 6 non-empty once count is at least 10.
void MakeComponents(SWorld& w, int count)
{
    for (int i = 0; i < count; ++i) {
        SComponent c;
        c.type = i % static_cast<int>(kComponentTypes.size()); // every type, evenly
        const SComponentType& type = kComponentTypes[static_cast<std::size_t>(c.type)];
        // The lambda is called again on every retry of UniqueName, producing a new word and noun
        // each time.
        c.name = UniqueName(w, [&] { return WordAndNoun(w.rng, type.nouns); });
        // Tiers advance every ten components and repeat after six: components 0 to 9 are tier 1,
        // 50 to 59 tier 6 and 60 to 69 tier 1 again.
        c.tier = 1 + i / 10 % 6;
        c.price = TierPrice(w.rng, c.tier, 1);
        w.components.push_back(c);
        // Adds the component to the pool of its own tier and of each higher one, so a tier 3 pool
        // also offers tiers 1 and 2.
        for (int t = c.tier; t <= 6; ++t)
            w.componentsUpToTier[static_cast<std::size_t>(t)].push_back(i);
    }
}

// Distinct raw components of at most `tier` until `out` holds `count` resources, each worked with
// one of `skills`.
void AddRawResources(SWorld& w, std::vector<SResourceRef>& out, int count, int tier,
                     const std::vector<std::string>& skills)
{
    // The pool comes from componentsUpToTier for the tier clamped to 1 to 6, so resources never
    // exceed the tier of what they make.
    const std::vector<int>& pool = w.componentsUpToTier[static_cast<std::size_t>(std::clamp(tier, 1, 6))];
    // At most count * 3 picks: when the pool holds few distinct names the list may end with fewer
    // than count entries. out may already hold subcomponents, and they count toward count.
    for (int k = 0; k < count * 3 && static_cast<int>(out.size()) < count; ++k) {
        const SComponent& c = w.components[static_cast<std::size_t>(w.rng.Pick(pool))];
        // A component already in out is skipped, so no name appears twice in one item's resources.
        if (std::any_of(out.begin(), out.end(), [&](const SResourceRef& r) { return r.name == c.name; }))
            continue;
        // The skill is picked before MakeResource draws its levels, since the argument is
        // evaluated in this statement before the call runs.
        out.push_back(MakeResource(w.rng, c.name, w.rng.Pick(skills), tier));
    }
}

// Lowers ASCII capitals only; other bytes pass through unchanged.
std::string ToLowerWord(std::string s)
{
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

// "Storm" for the slot text "Spell:Storm,Spell:Frost": the first school a spell belongs to.
std::string SpellSchool(const std::string& slot)
{
    // With no ':' the search gives npos, and npos + 1 wraps to 0, so the text up to the first
    // comma is returned.
    const std::size_t start = slot.find(':') + 1;
    const std::size_t comma = slot.find(',', start);
    return slot.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
}

// The given first sentence, sometimes followed by one or two sentences of flavour.
std::string Description(CRandom& rng, std::string text)
{
    // Fifteen percent of descriptions get two extra sentences; of the rest, half get one, so about
    // 42.5 percent get one and 42.5 percent none.
    const int extra = rng.Percent(15) ? 2 : rng.Percent(50) ? 1 : 0;
    for (int i = 0; i < extra; ++i)
        text += " " + rng.Pick(kFlavour);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Crafts

struct SCraftPlan
{
    // May hold a slash when the craft is nested in the previous one's directory.
    std::string dir;  // relative to Crafts/
    std::string name; // craft-name
    int icon = 0;
    std::string description;
    // Empty for the first craft of each kind and for Subcomponents; WriteFormula leaves the style
    // clause out when empty.
    std::string region; // the style named in descriptions; empty for the first craft of a kind
    // -1 makes the writing loop in GenerateGameData write subcomponents instead of formulas.
    int kind = -1;      // index into kCraftKinds; -1 for Subcomponents
    int formulas = 0;
    // How many files share this craft's formulas; each file repeats the craft header.
    int files = 1;
};

// Opens the item but leaves it open: the caller writes the details and resources and must close
// "item" itself.
void WriteItemHead(CTagText& t, const std::string& name, const std::string& desc, int icon, const std::string& slot,
                   int tier)
{
    t.Open("item");
    t.Element("item-name", name);
    t.Element("item-desc", desc);
    t.Element("item-icon", icon);
    t.Element("item-slot", slot);
    t.Element("item-tier", tier);
}

// One name and value pair wrapped in its own element, used for details and infos alike.
void WriteNameValue(CTagText& t, const char* tag, const char* nameTag, const char* valueTag, const std::string& n,
                    const std::string& v)
{
    t.Open(tag);
    t.Element(nameTag, n);
    t.Element(valueTag, v);
    t.Close(tag);
}

// Wraps one bonus; the caller chooses the outer tag, "item-bonus" or "tech-bonus".
void WriteBonus(CTagText& t, const char* tag, const std::string& n, int v)
{
    t.Open(tag);
    t.Element("bonus-name", n);
    t.Element("bonus-value", v);
    t.Close(tag);
}

// Only fills w.subs and the tier pools; the records are written later when the Subcomponents craft
// is written.
void MakeSubcomponents(SWorld& w, int count)
{
    for (int i = 0; i < count; ++i) {
        SSub s;
        // The type is random rather than cyclic, so a small count can leave some refinements
        // unused.
        s.type = w.rng.Below(static_cast<int>(kComponentTypes.size()));
        // Tiers cycle from sub 0: eight subcomponents get tiers 1, 2, 3, 4, 5, 6, 1, 2.
        s.tier = 1 + i % 6;
        const SRefinement& ref = kRefinements[static_cast<std::size_t>(s.type)];
        s.name = UniqueName(w, [&] { return WordAndNoun(w.rng, ref.nouns); });
        // Scale 6 makes a refined good six times the price of a component of its tier before the
        // random factor.
        s.price = TierPrice(w.rng, s.tier, 6);
        w.subs.push_back(s);
        for (int t = s.tier; t <= 6; ++t)
            w.subsUpToTier[static_cast<std::size_t>(t)].push_back(i);
    }
}

// Writes one subcomponent as an item record; it must run after every component exists, because its
// resources are raw components.
void WriteSubcomponent(SWorld& w, CTagText& t, const SSub& s)
{
    const SRefinement& ref = kRefinements[static_cast<std::size_t>(s.type)];
    const SComponentType& type = kComponentTypes[static_cast<std::size_t>(s.type)];
    // Everything after the first space: "Duskvein Ingot" gives "Ingot", "Duskvein Cut Gem" gives
    // "Cut Gem", and a numbered name keeps its number.
    const std::string noun = s.name.substr(s.name.find(' ') + 1);
    // The raw noun is drawn independently of the name, so the description may name any raw
    // material of the type.
    const std::string raw = ToLowerWord(w.rng.Pick(type.nouns));
    const std::string desc = Description(w.rng, "A batch of " + ToLowerWord(noun) + " refined from raw " + raw + ".");
    WriteItemHead(t, s.name, desc, w.rng.Range(ref.iconLo, ref.iconHi), "Subcomponent", s.tier);
    // Seventy percent of batches yield one unit and write no qty element; the rest yield 2 to 4.
    const int qty = w.rng.Percent(70) ? 1 : w.rng.Range(2, 4);
    if (qty > 1)
        t.Element("item-qty", qty);
    // Weight is written as text from 0.1 to 0.9.
    WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Weight", "0." + std::to_string(w.rng.Range(1, 9)));
    std::vector<SResourceRef> res;
    // Three to eight raw components, all worked with the refinement's one skill.
    AddRawResources(w, res, w.rng.Range(3, 8), s.tier, {ref.skill});
    w.skillsUsed.insert(ref.skill);
    for (const SResourceRef& r : res)
        WriteResource(t, r);
    t.Close("item");
}

// Writes one formula as a complete item record; region only changes the description, and tier
// bounds both the item and the resources it uses.
void WriteFormula(SWorld& w, CTagText& t, const SCraftKind& kind, const std::string& region, int tier)
{
    CRandom& rng = w.rng;
    const SSlotNouns& slot = rng.Pick(kind.family->slots);
    // The noun is fixed before the name loop, so every retry of UniqueName keeps it and varies
    // only the adjective and word.
    const std::string noun = rng.Pick(slot.nouns);
    const std::string name = UniqueName(w, [&] {
        const std::string adjective = rng.Percent(30) ? rng.Pick(kAdjectives) + " " : std::string();
        return adjective + Word(rng) + " " + noun;
    });
    const EDetails details = kind.family->details;
    // The material word is not registered in w.names; it only appears in the description.
    const std::string material = Word(rng);
    std::string first;
    if (details == EDetails::Spell) {
        first = "A scroll of " + ToLowerWord(SpellSchool(slot.slot)) + " magic, inked with " + material +
            " and sealed with wax.";
    } else if (details == EDetails::Consumable) {
        first = "A " + ToLowerWord(noun) + " prepared from " + material +
            (rng.Percent(50) ? " and river water." : " and honey.");
    } else {
        static const std::array<const char*, 4> openings = {"A sturdy", "A finely made", "A plain", "An elegant"};
        first = std::string(rng.Pick(openings)) + " " + ToLowerWord(noun) + " of " + material +
            (region.empty() ? std::string(".") : ", in the " + region + " style.");
    }
    const std::string desc = Description(rng, first);
    WriteItemHead(t, name, desc, rng.Range(slot.iconLo, slot.iconHi), slot.slot, tier);
    // About 8 percent of formulas state maxtechs: the tier default moved by -1 to 1, never below
    // 1, so tier 3 gives 1 to 3.
    if (rng.Percent(8))
        t.Element("item-maxtechs", std::max(1, DefaultMaxTechs(tier) + rng.Range(-1, 1)));
    // Group ids are only borrowed when techniques were written first. A leading "0," on the list
    // later disables the group exclusion of this formula in Fits.
    if (rng.Percent(10) && !w.techGroupBase.empty()) {
        const int base = rng.Pick(w.techGroupBase);
        t.Element("item-group", rng.Percent(30) ? "0," + std::to_string(base) : std::to_string(base));
    }
    if (details == EDetails::Consumable && rng.Percent(40))
        t.Element("item-qty", rng.Range(2, 5));
    // Advanced level falls within the tier's band of ten: tier 4 gives 40 to 49.
    if (rng.Percent(10))
        t.Element("item-advlevel", tier * 10 + rng.Range(0, 9));

    // details
    const int weight10 = rng.Range(1, 90);
    // Drawn for every formula, including those whose details do not use it; 37 gives "3.7" and 5
    // gives "0.5".
    auto weight = std::to_string(weight10 / 10) + "." + std::to_string(weight10 % 10);
    switch (details) {
    case EDetails::Weapon: {
        // Low damage rises by three per tier: tier 2 gives 8 to 11, and a low of 9 gives a high of
        // 19 to 23.
        const int lo = 2 + tier * 3 + rng.Range(0, 3);
        // "Slash" appears twice, so half of the weapons deal Slash damage.
        static const std::array<const char*, 4> kinds = {"Slash", "Crush", "Pierce", "Slash"};
        const int hi = lo * 2 + rng.Range(1, 5);
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Damage",
                       std::to_string(lo) + "-" + std::to_string(hi) + " " + rng.Pick(kinds));
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Speed",
                       "2." + std::to_string(rng.Range(0, 9)));
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Weight", weight);
        // Durability is fixed by tier alone: tier 2 gives 2000.
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Durability",
                       std::to_string(1000 + tier * 500));
        break;
    }
    case EDetails::Armor:
        // Armour of tier 3 gives 15 to 25.
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Armor",
                       std::to_string(tier * 5 + rng.Range(0, 10)));
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Weight", weight);
        // Half of the armour also states a durability of 1000 plus 400 per tier.
        if (rng.Percent(50))
            WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Durability",
                           std::to_string(1000 + tier * 400));
        break;
    case EDetails::Jewel:
    case EDetails::Tool:
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Weight",
                       "0." + std::to_string(rng.Range(1, 9)));
        break;
    case EDetails::Consumable:
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Weight", "0.2");
        break;
    case EDetails::Spell:
        // Spells carry a mana cost and a recast time instead of a weight.
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Mana Cost",
                       std::to_string(tier * 30 + rng.Range(0, 20)));
        WriteNameValue(t, "item-detail", "detail-name", "detail-value", "Recast",
                       std::to_string(rng.Range(4, 90)) + " s");
        break;
    }

    // infos
    if (details == EDetails::Spell) {
        const std::string school = SpellSchool(slot.slot);
        // Requirement levels scale with tier: tier 2 needs school 100 to 140 and focus 90 to 130.
        const int schoolLevel = tier * 50 + rng.Range(0, 40);
        const int focusLevel = tier * 45 + rng.Range(0, 40);
        WriteNameValue(t, "item-info", "info-name", "info-value", "Requirements",
                       school + " (" + std::to_string(schoolLevel) + ") Focus (" + std::to_string(focusLevel) + ")");
        WriteNameValue(t, "item-info", "info-name", "info-value", "School", school);
    } else if (details == EDetails::Weapon) {
        WriteNameValue(t, "item-info", "info-name", "info-value", "Usable By", rng.Pick(kClasses));
        // The second class is drawn independently and may repeat the first.
        if (rng.Percent(40))
            WriteNameValue(t, "item-info", "info-name", "info-value", "Usable By", rng.Pick(kClasses));
        // Only tier 3 and above get a minimum level, ten per tier.
        if (tier >= 3)
            WriteNameValue(t, "item-info", "info-name", "info-value", "Minimum Level", std::to_string(tier * 10));
    } else if (details == EDetails::Consumable) {
        WriteNameValue(t, "item-info", "info-name", "info-value", "Duration",
                       std::to_string(rng.Range(1, 10)) + " minutes");
    } else if (rng.Percent(20)) {
        WriteNameValue(t, "item-info", "info-name", "info-value", "Note",
                       "Made in the " + rng.Pick(kRegions) + " style");
    }

    // bonuses
    if (details != EDetails::Spell) {
        // Zero to three attribute bonuses, each worth tier * 2 plus 1 to 6.
        const int n = rng.Range(0, 3);
        for (int i = 0; i < n; ++i) {
            const std::string& attribute = rng.Pick(kAttributes);
            WriteBonus(t, "item-bonus", attribute, tier * 2 + rng.Range(1, 6));
        }
        // Tools get a skill bonus 60 percent of the time, other families 6 percent; the value is 5
        // or 10.
        if (rng.Percent(details == EDetails::Tool ? 60 : 6)) {
            const std::string& skill = rng.Pick(kBonusSkills);
            WriteBonus(t, "item-bonus", skill, rng.Percent(50) ? 5 : 10);
        }
        if (rng.Percent(4))
            WriteBonus(t, "item-bonus", "Socketing", 1);
        if (rng.Percent(8)) {
            const std::string& ward = rng.Pick(kWards);
            WriteBonus(t, "item-bonus", ward, tier + rng.Range(1, 4));
        }
    }

    // resources: subcomponents of at most this tier, then raw materials
    std::vector<SResourceRef> res;
    // The total number of resources; subcomponents come out of this total, not on top of it.
    const int count = rng.Range(3, 8);
    const std::vector<int>& subs = w.subsUpToTier[static_cast<std::size_t>(std::clamp(tier, 1, 6))];
    // At most count - 1 subcomponents, so at least one slot is left for raw materials.
    const int subCount = subs.empty() ? 0 : rng.Range(0, std::min(3, count - 1));
    // Up to subCount * 3 picks; a subcomponent already listed is skipped, so fewer than subCount
    // may be listed.
    for (int k = 0; k < subCount * 3 && static_cast<int>(res.size()) < subCount; ++k) {
        const SSub& s = w.subs[static_cast<std::size_t>(rng.Pick(subs))];
        if (std::none_of(res.begin(), res.end(), [&](const SResourceRef& r) { return r.name == s.name; }))
            res.push_back(MakeResource(rng, s.name, rng.Pick(kind.skills), tier));
    }
    // Fills the rest of the list with raw components up to count, skipping names already present,
    // subcomponents included.
    AddRawResources(w, res, count, tier, kind.skills);
    for (SResourceRef& r : res) {
        // Every resource skill is recorded so that WriteProfiles gives it a level.
        w.skillsUsed.insert(r.skill);
        WriteResource(t, r);
    }
    t.Close("item");
}

// ---------------------------------------------------------------------------------------------
// Techniques

// Writes the technique groups, one to three files each, and records every group's base id.
bool WriteTechniques(SWorld& w, const fs::path& techsDir, int groups, int techniques, std::string* error)
{
    CRandom& rng = w.rng;
    std::vector<std::string> techNames;
    std::set<std::string> groupNames;
    for (int g = 0; g < groups; ++g) {
        // Kinds repeat every eight groups; round counts how many times the kind has been used
        // before.
        const STechKind& kind = kTechKinds[static_cast<std::size_t>(g) % kTechKinds.size()];
        const int round = g / static_cast<int>(kTechKinds.size());
        // Adding round shifts the region on each pass: group 9 is kind 1 in round 1 and takes
        // region 0, giving "Smithing - Plating Highland".
        const std::string& region = kRegions[static_cast<std::size_t>(g + round) % kRegions.size()];
        std::string groupName;
        if (kind.aspect.empty())
            groupName = round == 0 ? kind.prefix : kind.prefix + " " + region;
        else
            groupName = kind.prefix + " - " + (round == 0 ? kind.aspect : kind.aspect + " " + region);
        // A clashing name gets " 2"; should that clash too, " 3" is appended to it, giving "name 2
        // 3".
        for (int n = 2; !groupNames.insert(groupName).second; ++n)
            groupName += " " + std::to_string(n);
        // Group g owns ids base to base + 2, used as the tech-group of its techniques.
        const int base = 100 + g * 10;
        w.techGroupBase.push_back(base);

        // Techniques are spread evenly and the first groups take the remainder: 100 over 8 groups
        // gives four groups 13 and four groups 12. A group may get none and still writes one file.
        const int count = techniques / groups + (g < techniques % groups ? 1 : 0);
        const bool dyes = kind.nouns.empty();
        // One file per forty techniques, from one to three: 85 techniques give three files.
        const int files = std::max(1, std::min(3, count / 40 + 1));
        std::set<std::string> inGroup;
        for (int f = 0; f < files; ++f) {
            CTagText t;
            t.Open("technique");
            t.Element("technique-name", groupName);
            t.Element("technique-description", "Techniques of the " + groupName + " group");
            // Splits the group's techniques over its files by integer ratio, so the last file ends
            // exactly at count.
            const int from = count * f / files, to = count * (f + 1) / files;
            for (int i = from; i < to; ++i) {
                std::string name;
                // About one name in fifty repeats a technique of an earlier group, so that lookups
                // by name meet the same name in two groups.
                if (!techNames.empty() && rng.Percent(2) && !dyes) {
                    name = rng.Pick(techNames);
                    // A repeated name already in this group is dropped and replaced by a fresh one
                    // below.
                    if (inGroup.count(name))
                        name.clear();
                }
                // Draws until the name is new to this group; for dyes the colour alone is retried
                // until each of the sixteen is used.
                while (name.empty() || inGroup.count(name)) {
                    if (dyes) {
                        name = "Armor Dye: " + rng.Pick(kDyeColours);
                        // Once the group already holds sixteen names, a word is appended so the
                        // loop can still find a new name.
                        if (inGroup.size() >= kDyeColours.size())
                            name += " " + Word(rng);
                    } else {
                        // Forty percent of names start with an adjective, the rest with a compound
                        // word, followed by one of the kind's nouns.
                        name = rng.Percent(40) ? rng.Pick(kAdjectives) + " " : Word(rng) + " ";
                        name += rng.Pick(kind.nouns);
                    }
                }
                inGroup.insert(name);
                techNames.push_back(name);
                // Dyes are tier 0 without a draw; other techniques are tier 0 ten percent of the
                // time, otherwise 1 to 6.
                const int tier = dyes ? 0 : rng.Percent(10) ? 0 : rng.Range(1, 6);
                t.Open("tech");
                t.Element("tech-name", name);
                t.Element("slot-list", kind.slotList);
                t.Element("tech-tier", tier);
                t.Element("tech-icon", rng.Range(560, 619));
                // Eight percent state an adjustment of 0, twenty percent one of 5 to 80 in steps
                // of 5, and the rest none.
                const int adj = rng.Below(100);
                if (adj < 8)
                    t.Element("tech-skilladjust", 0);
                else if (adj < 28)
                    t.Element("tech-skilladjust", rng.Range(1, 16) * 5);
                // Drawn for dyes too, though they ignore it. Dyes always use base; other
                // techniques use base plus 0 to 2 sixty percent of the time, "0,base" ten percent,
                // and no group otherwise.
                const int grp = rng.Below(100);
                if (dyes || grp < 60)
                    t.Element("tech-group", base + (dyes ? 0 : rng.Below(3)));
                else if (grp < 70)
                    t.Element("tech-group", "0," + std::to_string(base));
                // Zero to two bonuses for non-dyes; the kind's bonus list is never read for dyes.
                const int bonuses = dyes ? 0 : rng.Range(0, 2);
                for (int b = 0; b < bonuses; ++b) {
                    const std::string& bonus = rng.Pick(kind.bonuses);
                    // The first bonus has a 5 percent chance of a value of 0; otherwise values are
                    // tier plus 1 to 5.
                    WriteBonus(t, "tech-bonus", bonus, b == 0 && rng.Percent(5) ? 0 : tier + rng.Range(1, 5));
                }
                // Components are drawn from all tiers; a repeated index is skipped, so one to
                // three components are listed.
                const int comps = rng.Range(1, 3);
                std::set<int> used;
                for (int c = 0; c < comps; ++c) {
                    const int idx = rng.Below(static_cast<int>(w.components.size()));
                    if (!used.insert(idx).second)
                        continue;
                    t.Open("tech-component");
                    t.Element("component-name", w.components[static_cast<std::size_t>(idx)].name);
                    t.Element("component-amount", rng.Range(1, 4 + tier));
                    t.Close("tech-component");
                }
                t.Close("tech");
            }
            t.Close("technique");
            // Each file goes to Techs/<group name>/TechniquesN.xml; the group name is used as the
            // directory name unchanged.
            if (!WriteFile(techsDir / groupName / ("Techniques" + std::to_string(f + 1) + ".xml"), t.Text(), error))
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Price lists, profiles, history

bool WritePriceList(const fs::path& path, const SWorld& w, CRandom& rng, bool market, std::string* error)
{
    // One list holding every component and subcomponent in creation order; the market flag decides
    // whether entries are perturbed.
    CTagText t;
    t.Open("componentlist");
    t.Element("componentlist-name", "Costs");
    t.Element("componentlist-description", "Listing of all component prices");
    auto entry = [&](const std::string& name, int type, long long price) {
        if (market) {
            // With market false the entry makes no draw, so only the market list consumes rng.
            if (rng.Percent(8))
                return; // the market list leaves some names unpriced
            // Moves the price by 70 to 130 percent and adds one copper, so a base of 0 still gives
            // a non-empty price.
            price = price * rng.Range(70, 130) / 100 + 1;
        }
        t.Open("component");
        t.Element("component-name", name);
        t.Element("component-type", kComponentTypes[static_cast<std::size_t>(type)].name);
        t.Element("component-cost", MoneyText(price));
        t.Close("component");
    };
    for (const SComponent& c : w.components)
        entry(c.name, c.type, c.price);
    for (const SSub& s : w.subs)
        entry(s.name, s.type, s.price);
    t.Close("componentlist");
    return WriteFile(path, t.Text(), error);
}

// The first five profiles have fixed names and level bands; later ones are numbered files with
// levels anywhere from 0 to 1000.
bool WriteProfiles(const fs::path& dir, SWorld& w, int count, std::string* error)
{
    static const std::array<const char*, 5> names = {"Optimum.xml", "Apprentice.xml", "Journeyman.xml", "Expert.xml",
                                                     "Master.xml"};
    // "Optimum" has low and high both 1000, so Range returns 1000 without drawing.
    static const int low[5] = {1000, 30, 240, 420, 580};
    static const int high[5] = {1000, 160, 400, 600, 760};
    // Every used skill plus every bonus skill; the set keeps them sorted and without duplicates.
    std::set<std::string> skills = w.skillsUsed;
    skills.insert(kBonusSkills.begin(), kBonusSkills.end());
    for (int p = 0; p < count; ++p) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Profile%02d.xml", p + 1);
        // Profile six is named "Profile06.xml", and so on by two-digit number.
        const std::string name = p < 5 ? names[static_cast<std::size_t>(p)] : fallback;
        const int lo = p < 5 ? low[p] : 0, hi = p < 5 ? high[p] : 1000;
        CTagText t;
        t.Open("profilelist");
        t.Element("profilelist-name", name);
        t.Element("profilelist-description", "Listing of all skill");
        t.Open("costing");
        // A charge of 1000 to 10000 copper, written "1s " to "10s ".
        t.Element("costing-charge", MoneyText(1000L * w.rng.Range(1, 10)));
        long long perItem = 50 + w.rng.Range(0, 100);
        // The per-item cost triples per tier: a start of 100 gives 100, 300, 900, 2700, 8100 and
        // 24300, written for tier 4 as "2s 700c ".
        for (int tier = 1; tier <= 6; ++tier, perItem *= 3)
            t.Element("costing-tier" + std::to_string(tier), MoneyText(perItem));
        t.Element("costing-percentage", w.rng.Range(0, 30));
        t.Close("costing");
        // Each profile draws one level per skill, so adding a skill shifts the levels of all later
        // skills and profiles.
        for (const std::string& s : skills) {
            t.Open("skill");
            t.Element("skill-name", s);
            t.Element("skill-lvl", w.rng.Range(lo, hi));
            t.Close("skill");
        }
        t.Close("profilelist");
        if (!WriteFile(dir / name, t.Text(), error))
            return false;
    }
    return true;
}

// Writes three fixed history entries; only the first names the seed and the requested sizes.
bool WriteHistory(const fs::path& path, const CGameDataSize& size, unsigned seed, std::string* error)
{
    CTagText t;
    t.Open("history");
    const std::string sizes = std::to_string(size.formulas) + " formulas, " + std::to_string(size.techniques) +
        " techniques, " + std::to_string(size.components) + " components";
    const std::array<std::array<std::string, 3>, 3> items = {
        {{"1.3.0", "Generated data set", "Generated with seed " + std::to_string(seed) + ": " + sizes + "."},
         {"1.2.0", "Larger price lists", "Every component and subcomponent carries a price."},
         {"1.1.0", "Techniques", "Technique groups with and without a craft prefix."}}};
    for (const auto& item : items) {
        t.Open("historyitem");
        t.Element("historyitem-version", item[0]);
        t.Element("historyitem-title", item[1]);
        t.Element("historyitem-date", "2025-01-01");
        t.Element("historyitem-authors", "Data generator");
        t.Open("item-comment");
        t.Element("comment-line", item[2]);
        t.Close("item-comment");
        t.Close("historyitem");
    }
    t.Close("history");
    return WriteFile(path, t.Text(), error);
}

// The marker PrepareDirectory requires before it clears a non-empty directory.
const char* const kMarker = ".veldras-generated";

// Makes configDir ready: missing or empty, or an earlier output whose generated parts are removed.
bool PrepareDirectory(const fs::path& dir, std::string* error)
{
    // Errors from the queries below leave ec set and yield false; a failed exists check falls
    // through to create_directories, which reports its own error.
    std::error_code ec;
    if (fs::exists(dir, ec)) {
        if (!fs::is_directory(dir, ec))
            return Fail(error, dir.string() + " exists and is not a directory");
        // An empty directory is used as it is, with no marker needed.
        const bool empty = fs::is_empty(dir, ec);
        if (!empty) {
            if (!fs::exists(dir / kMarker, ec))
                return Fail(error, dir.string() + " is not empty and was not written by this generator");
            // Only these generated subtrees are removed; other files in the directory stay, and
            // History.xml and the marker are overwritten later.
            for (const char* part : {"Crafts", "Techs", "Components", "Profiles", "Orders", "Tmp"}) {
                fs::remove_all(dir / part, ec);
                if (ec)
                    return Fail(error, "cannot remove " + (dir / part).string() + ": " + ec.message());
            }
        }
    }
    fs::create_directories(dir, ec);
    if (ec)
        return Fail(error, "cannot create " + dir.string() + ": " + ec.message());
    // Written after clearing, so an interrupted run still leaves a directory that a rerun accepts.
    return WriteFile(dir / kMarker,
                     "Written by the Veldras data generator; rerunning it replaces this directory's data.\n", error);
}

// ---------------------------------------------------------------------------------------------
// Reading back names for orders: a plain line scan of the tagged files.

struct SLine
{
    std::string tag;
    std::string text;
};

// Reads one line in the writer's layout: "\t<item-tier>3</item-tier>" gives the tag "item-tier"
// and the text "3", and "</item>" gives the tag "/item" with no text.
SLine SplitLine(const std::string& line)
{
    SLine out;
    const std::size_t open = line.find('<');
    if (open == std::string::npos)
        return out;
    const std::size_t close = line.find('>', open);
    // A line with no closing bracket, or "<>", yields an empty tag and is ignored by ScanRecords.
    if (close == std::string::npos || close == open + 1)
        return out;
    out.tag = line.substr(open + 1, close - open - 1);
    // The text runs to the first "</" after the tag; without one, as on an opening line, the text
    // stays empty.
    const std::size_t end = line.find("</", close + 1);
    if (end != std::string::npos)
        out.text = line.substr(close + 1, end - close - 1);
    return out;
}

std::vector<fs::path> XmlFilesBelow(const fs::path& root)
{
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing or unreadable directory gives an empty list rather than an error.
    if (!fs::is_directory(root, ec))
        return files;
    // Any iteration error ends the walk quietly with the files found so far.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // Only files inside a subdirectory count: files lying directly in Crafts/ or Techs/ are ignored.
        if (it.depth() >= 1 && it->is_regular_file(ec) &&
            it->path().filename().string().find(".xml") != std::string::npos)
            files.push_back(it->path());
    }
    // Sorted so the records, and so the picks in GenerateOrder, come in the same order on every
    // file system.
    std::sort(files.begin(), files.end());
    return files;
}

// The fields of one record as read back; techniques and formulas share the layout.
struct SReadRecord
{
    std::string name;
    // Stored as ",Chest," or ",Tool,Weapon,", so a search for ",Legs," matches a whole entry and
    // never a part of a longer one.
    std::string slots; // comma-framed
    int tier = 0;
    int maxTechs = 0;
    // Reset to -1 at the start of each record; the zeroes of this default would otherwise read as
    // a leading group 0.
    std::array<int, 10> groups{};
};

// Calls onRecord once per recordTag element in every file; the tag names say which child lines
// fill which field.
template <class OnRecord>
void ScanRecords(const std::vector<fs::path>& files, const std::string& recordTag, const std::string& nameTag,
                 const std::string& slotTag, const std::string& tierTag, const std::string& groupTag, OnRecord onRecord)
{
    // SplitLine keeps the slash of a closing tag, so the closing line is matched as "/tag".
    const std::string closing = "/" + recordTag;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        SReadRecord rec;
        bool inside = false;
        while (std::getline(in, line)) {
            const SLine l = SplitLine(line);
            // A new opening tag restarts the record, discarding any unclosed one before it.
            if (l.tag == recordTag) {
                rec = SReadRecord();
                // A record without a slot line keeps ",,", which no generated slot list contains.
                rec.slots = ",,";
                rec.groups.fill(-1);
                inside = true;
            } else if (!inside) {
                continue;
            } else if (l.tag == closing) {
                onRecord(rec);
                inside = false;
            } else if (l.tag == nameTag) {
                rec.name = l.text;
            } else if (l.tag == slotTag) {
                // Frames the slot text with commas; see the field comment on slots.
                rec.slots = "," + l.text + ",";
            } else if (l.tag == tierTag) {
                rec.tier = LeadingInt(l.text);
            } else if (l.tag == "item-maxtechs") {
                rec.maxTechs = LeadingInt(l.text);
            } else if (l.tag == groupTag) {
                rec.groups = GroupIds(l.text);
            }
        }
    }
}

// Decides whether tech t may go on formula f after the techniques already applied, given the
// formula's technique limit.
bool Fits(const SReadRecord& t, const SReadRecord& f, const std::vector<const SReadRecord*>& applied, int maxTechs)
{
    // A tech of a higher tier than the formula never fits.
    if (t.tier > f.tier)
        return false;
    // Only techs of tier above 0 count toward the limit, and a tier 0 tech is accepted however
    // many are applied: with maxTechs 1 and one tier 2 tech applied, only tier 0 techs still fit.
    const int tiered = static_cast<int>(
        std::count_if(applied.begin(), applied.end(), [](const SReadRecord* a) { return a->tier > 0; }));
    if (!(tiered < maxTechs || t.tier == 0))
        return false;
    // The tech's framed slot list must contain the formula's framed slot text, so ",Tool,Weapon,"
    // fits a list holding ",Tool,Weapon,". A spell tech also fits when its own list lies inside
    // the formula's.
    const bool slot = t.slots.find(f.slots) != std::string::npos ||
        (f.slots.find(t.slots) != std::string::npos && t.slots.find("Spell:") != std::string::npos);
    if (!slot)
        return false;
    // A formula whose group list starts with 0 excludes nothing; otherwise a tech sharing one of
    // its groups is rejected.
    if (f.groups[0] != 0 && SharesGroup(t.groups, f.groups))
        return false;
    // Rejects a repeated name, and a tech sharing a group with an applied one unless that applied
    // tech's list starts with 0. A new "0,110" tech after an applied "110" tech is rejected; the
    // reverse order is allowed.
    for (const SReadRecord* a : applied)
        if (a->name == t.name || (a->groups[0] != 0 && SharesGroup(t.groups, a->groups)))
            return false;
    return true;
}

} // namespace

// -------------------------------------------------------------------------------------------------

bool GenerateGameData(const std::string& configDir, const CGameDataSize& size, unsigned seed, std::string* error)
{
    // Checks every size before touching the directory, so invalid sizes leave it unchanged.
    if (size.crafts < 2)
        return Fail(error, "at least 2 crafts are needed (the Subcomponents craft and one more)");
    if (size.formulas < 1)
        return Fail(error, "at least 1 formula is needed");
    if (size.techniqueGroups < 1)
        return Fail(error, "at least 1 technique group is needed");
    if (size.techniques < 0)
        return Fail(error, "the number of techniques cannot be negative");
    // Ten or more components put one of each type into tier 1, which keeps the tier pools used by
    // resources non-empty.
    if (size.components < 10)
        return Fail(error, "at least 10 components are needed (one of each type)");
    if (size.profiles < 1)
        return Fail(error, "at least 1 profile is needed");

    // PrepareDirectory either fails without deleting anything or leaves the directory empty of
    // generated parts with the marker written.
    const fs::path root(configDir);
    if (!PrepareDirectory(root, error))
        return false;

    // Everything up to the price lists draws from this one stream, in the order of the calls
    // below.
    SWorld w(seed);
    // Components first: subcomponents, techniques and formulas all refer to them by name.
    MakeComponents(w, size.components);

    // Subcomponents take about one formula in twelve, the rest is spread over the other crafts.
    const int subCount = std::clamp(size.formulas / 12, 1, size.formulas);
    // One formula in twelve goes to subcomponents, at least one: 100 formulas give 8, and 5
    // formulas give 1.
    MakeSubcomponents(w, subCount);

    // Technique groups first: formulas borrow their group ids for exclusions.
    if (!WriteTechniques(w, root / "Techs", size.techniqueGroups, size.techniques, error))
        return false;

    // Craft directories: every fifth craft is nested inside the one before it.
    std::vector<SCraftPlan> plans;
    {
        // The Subcomponents craft is always first in the plan list and keeps kind -1.
        SCraftPlan sub;
        sub.dir = "Subcomponents";
        sub.name = "Subcomponents";
        sub.icon = 5;
        sub.description = "Intermediate goods that other crafts build upon.";
        sub.formulas = subCount;
        // Two files up to 399 subcomponents, one more per 400, at most six.
        sub.files = std::clamp(subCount / 400 + 2, 2, 6);
        plans.push_back(sub);
    }
    // At least one, since crafts must be 2 or more.
    const int others = size.crafts - 1;
    const int rest = size.formulas - subCount;
    std::set<std::string> craftNames;
    for (int c = 0; c < others; ++c) {
        SCraftPlan p;
        // Kinds cycle through the ten entries; round is how many times the kind has been used
        // before.
        p.kind = c % static_cast<int>(kCraftKinds.size());
        const SCraftKind& kind = kCraftKinds[static_cast<std::size_t>(p.kind)];
        const int round = c / static_cast<int>(kCraftKinds.size());
        // The first round has no region; round 1 takes region 0, round 2 region 1 and so on,
        // wrapping after ten.
        p.region = round == 0 ? std::string() : kRegions[static_cast<std::size_t>(round - 1) % kRegions.size()];
        // A second Hidework craft is named "Hidework (Highland)".
        p.name = round == 0 ? kind.name : kind.name + " (" + p.region + ")";
        // Clashing names get " 2", then " 3" appended to that, as with technique groups.
        for (int n = 2; !craftNames.insert(p.name).second; ++n)
            p.name += " " + std::to_string(n);
        p.icon = kind.icon;
        p.description = kind.description;
        // Directory names keep letters and digits; other runs become one "_": "Hidework_Coastal".
        std::string dir;
        // Letters and digits are kept; any run of other characters becomes one underscore.
        for (char ch : p.name) {
            const bool keep = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
            if (keep)
                dir += ch;
            else if (!dir.empty() && dir.back() != '_')
                dir += '_';
        }
        // Trailing underscores, such as the one left by a closing bracket, are removed.
        while (!dir.empty() && dir.back() == '_')
            dir.pop_back();
        // Crafts 4, 9, 14 and so on go inside the directory of the craft made just before them:
        // craft 4, Gemsetting, goes to "Hidework/Gemsetting".
        const bool nested = c % 5 == 4 && !plans.empty() && plans.back().kind >= 0;
        p.dir = nested ? plans.back().dir + "/" + dir : dir;
        // The remaining formulas are shared evenly and the first crafts take the remainder: 92
        // over 9 crafts gives two crafts 11 and seven 10. A craft may get 0 formulas and still
        // writes its files.
        p.formulas = rest / others + (c < rest % others ? 1 : 0);
        // Two files up to 299 formulas, one more per 300, at most five.
        p.files = std::clamp(p.formulas / 300 + 2, 2, 5);
        plans.push_back(p);
    }

    const fs::path crafts = root / "Crafts";
    for (std::size_t c = 0; c < plans.size(); ++c) {
        const SCraftPlan& p = plans[c];
        // A null kind selects the subcomponent writer for the Subcomponents plan.
        const SCraftKind* kind = p.kind >= 0 ? &kCraftKinds[static_cast<std::size_t>(p.kind)] : nullptr;
        int written = 0;
        for (int f = 0; f < p.files; ++f) {
            // Cumulative end index for this file, so the files split the craft's formulas with the
            // last one ending at p.formulas.
            const int to = p.formulas * (f + 1) / p.files;
            CTagText t;
            t.Open("craft");
            t.Element("craft-name", p.name);
            t.Element("craft-icon", p.icon);
            t.Element("craft-description", p.description);
            for (; written < to; ++written) {
                // The tier rises with the position in the craft: with 100 formulas, 0 to 16 are
                // tier 1 and 17 to 33 tier 2, up to tier 6; the subcomponent branch writes w.subs
                // in creation order instead.
                if (kind)
                    WriteFormula(w, t, *kind, p.region, 1 + (written * 6) / std::max(1, p.formulas));
                else
                    WriteSubcomponent(w, t, w.subs[static_cast<std::size_t>(written)]);
            }
            t.Close("craft");
            // The file name is the craft name up to its first space: "Hidework (Highland)" writes
            // "Hidework_1.xml" in directory "Hidework_Highland".
            if (!WriteFile(crafts / p.dir / (p.name.substr(0, p.name.find(' ')) + "_" + std::to_string(f + 1) + ".xml"),
                           t.Text(), error))
                return false;
        }
    }

    // A separate stream prices the two lists, so w.rng is not advanced by them and the profiles
    // continue from where the crafts left it.
    CRandom priceRng(seed ^ 0xC0FFEEu);
    // The first list makes no draws, so the market list starts from the fresh stream.
    if (!WritePriceList(root / "Components" / "ComponentCosts_ICE.xml", w, priceRng, false, error) ||
        !WritePriceList(root / "Components" / "ComponentCosts_Market.xml", w, priceRng, true, error) ||
        !WriteProfiles(root / "Profiles", w, size.profiles, error) ||
        !WriteHistory(root / "History.xml", size, seed, error))
        return false;

    std::error_code ec;
    // Tmp is created empty.
    fs::create_directories(root / "Tmp", ec);
    if (ec)
        return Fail(error, "cannot create " + (root / "Tmp").string() + ": " + ec.message());
    // The sample order is read back from the files just written, with 25 lines and the same seed.
    return GenerateOrder(configDir, (root / "Orders" / "Sample.xml").string(), 25, seed, error);
}

// Reads a configuration directory and writes an order of lines random formulas; it depends only on
// the files and the seed, not on any generator state.
bool GenerateOrder(const std::string& configDir, const std::string& orderPath, int lines, unsigned seed,
                   std::string* error)
{
    // Zero lines is allowed and writes an empty order.
    if (lines < 0)
        return Fail(error, "the number of order lines cannot be negative");
    const fs::path root(configDir);
    std::error_code ec;
    // Only Crafts is required; a missing Techs directory means no techniques are applied.
    if (!fs::is_directory(root / "Crafts", ec))
        return Fail(error, configDir + " has no Crafts directory");

    std::vector<SReadRecord> formulas, subcomponents;
    // A record named by an empty string is dropped; a record whose slot text is exactly
    // "Subcomponent" is kept aside from the formulas.
    ScanRecords(XmlFilesBelow(root / "Crafts"), "item", "item-name", "item-slot", "item-tier", "item-group",
                [&](const SReadRecord& r) {
                    if (r.name.empty())
                        return;
                    (r.slots == ",Subcomponent," ? subcomponents : formulas).push_back(r);
                });
    // Subcomponents are ordered only when the directory holds no other formulas.
    if (formulas.empty())
        formulas.swap(subcomponents);
    // With no records at all an order of zero lines is still written.
    if (formulas.empty() && lines > 0)
        return Fail(error, configDir + " holds no formulas to order");

    std::vector<SReadRecord> techs;
    std::unordered_map<std::string, int> techNameCount;
    // Every technique record is kept and its name counted across all groups.
    ScanRecords(XmlFilesBelow(root / "Techs"), "tech", "tech-name", "slot-list", "tech-tier", "tech-group",
                [&](const SReadRecord& r) {
                    techs.push_back(r);
                    ++techNameCount[r.name];
                });
    // Techniques by the comma-framed slot list of the formula they fit, found once per slot list.
    std::map<std::string, std::vector<int>> bySlot;

    // Seeded differently from the generator's streams, so the order's picks do not repeat the
    // world's.
    CRandom rng(seed * 2654435761u + 17u);
    CTagText t;
    t.Open("order");
    for (int i = 0; i < lines; ++i) {
        const SReadRecord& f = rng.Pick(formulas);
        t.Open("item");
        t.Element("item-name", f.name);
        // Sixty percent of lines order one unit, the rest 2 to 5.
        t.Element("item-qty", rng.Percent(60) ? 1 : rng.Range(2, 5));
        // Percent is drawn before the empty check, so the draw sequence is the same with or
        // without techniques.
        if (rng.Percent(40) && !techs.empty()) {
            // The list of fitting techniques is built once per distinct slot text and reused for
            // later lines with the same slots.
            auto found = bySlot.find(f.slots);
            if (found == bySlot.end()) {
                std::vector<int> fitting;
                for (int k = 0; k < static_cast<int>(techs.size()); ++k) {
                    const SReadRecord& tech = techs[static_cast<std::size_t>(k)];
                    // A technique whose name occurs in more than one record is never applied; the
                    // slot test is the same one Fits makes.
                    if (techNameCount[tech.name] == 1 &&
                        (tech.slots.find(f.slots) != std::string::npos ||
                         (f.slots.find(tech.slots) != std::string::npos &&
                          tech.slots.find("Spell:") != std::string::npos)))
                        fitting.push_back(k);
                }
                found = bySlot.emplace(f.slots, std::move(fitting)).first;
            }
            // An explicit maxtechs wins; otherwise the tier default, so a tier 1 formula without
            // one allows one tech above tier 0.
            const int maxTechs = f.maxTechs != 0 ? f.maxTechs : DefaultMaxTechs(f.tier);
            // One to three techniques are wanted, but at most twelve picks are made, so fewer may
            // be applied.
            const int wanted = rng.Range(1, 3);
            std::vector<const SReadRecord*> applied;
            for (int attempt = 0; attempt < 12 && static_cast<int>(applied.size()) < wanted && !found->second.empty();
                 ++attempt) {
                // Picks may repeat; Fits rejects a tech whose name is already applied.
                const SReadRecord& tech = techs[static_cast<std::size_t>(rng.Pick(found->second))];
                if (Fits(tech, f, applied, maxTechs))
                    applied.push_back(&tech);
            }
            // Only the names are written; the tech records themselves stay in their files.
            for (const SReadRecord* a : applied) {
                t.Open("tech");
                t.Element("tech-name", a->name);
                t.Close("tech");
            }
        }
        t.Close("item");
    }
    t.Close("order");
    // Written through a temporary file; missing parent directories of orderPath are created first.
    return WriteFile(fs::path(orderPath), t.Text(), error);
}
