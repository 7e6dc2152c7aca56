#pragma once

// Writes data directories of game size for benchmarks and load tests: the same layout and file
// shapes as the bundled Config directory (crafts with a "Subcomponents" craft and nested craft
// directories, technique groups, price lists, profiles, the version history, orders and Tmp/),
// scaled to the counts asked for. Standard library only; the output depends on nothing but the
// sizes and the seed, so two runs with the same arguments write byte-identical files.

#include <string>

struct CGameDataSize
{
    int crafts = 24;          // craft directories, the "Subcomponents" craft included (at least 2)
    int formulas = 20000;     // items over all crafts, subcomponents included (at least 1)
    int techniqueGroups = 40; // technique group directories (at least 1)
    int techniques = 3000;    // techniques over all groups
    int components = 2500;    // raw components: resources and technique components (at least 10)
    int profiles = 6;         // profile files, "Optimum.xml" first (at least 1)
};

// Writes a complete data directory into configDir. The directory is created when missing; an
// existing directory must be empty or hold an earlier output of this generator (recognised by its
// marker file), whose generated parts are then replaced. Also writes Orders/Sample.xml, an order
// of 25 lines made by GenerateOrder. On failure returns false and, if error is given, says why.
bool GenerateGameData(const std::string& configDir, const CGameDataSize& size, unsigned seed,
                      std::string* error = nullptr);

// Writes an order file of exactly `lines` items (lines >= 0) to orderPath. The formulas and
// techniques are read back from the craft and technique files under configDir (any data directory
// in the tagged syntax, not only a generated one): items are drawn from the formulas that are not
// subcomponents (all formulas if there are only subcomponents), with quantities from 1 to 5, and
// about four lines in ten carry one to three techniques chosen so that they fit the formula by tier,
// slot, capacity and group, preferring technique names that occur in one group only. Files are read
// in sorted name order, so the result depends only on the directory's contents and the seed.
bool GenerateOrder(const std::string& configDir, const std::string& orderPath, int lines, unsigned seed,
                   std::string* error = nullptr);
