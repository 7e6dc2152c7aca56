#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class CCalcMainWindow;
class COrder;
class CRepository;
class ISettingsStore;
class IUserPrompts;
struct CCommandLine;

// The message for a data directory named on the command line that is not there (the run
// cannot begin), or an empty text.
QString MissingDataDirMessage(const CCommandLine& line);

// Applies the profile and price list the command line names for this run to the loaded
// repository. One that cannot serve leaves the stored one in place, so that nothing of it is
// written back at close; the returned messages say why: "No profile NAME", "Cannot read FILE:
// REASON", "File is not a valid Cost File".
QStringList ApplyRunOptions(CRepository& repo, const CCommandLine& line);

// Opens the calculator window on `dataDir` for the command line `line`: loads the repository,
// applies the run's options and shows the window, then shows each message about the options.
// Returns null, after saying so, when the run cannot begin. The repository, store, order and
// prompts must outlive the window.
std::unique_ptr<CCalcMainWindow> OpenCalculatorWindow(const CCommandLine& line, const std::string& dataDir,
                                                      ISettingsStore& store, CRepository& repo, COrder& order,
                                                      IUserPrompts& prompts);
