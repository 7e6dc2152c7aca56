/*
 * Starts a calculator run from a command line. A missing data directory ends the run before
 * anything is loaded. Otherwise the repository is loaded, the profile and price list the line
 * names are applied, and the window is built and shown. Messages about options that could not be
 * applied are gathered first and only shown once the window stands, with it as their parent.
 */
#include "CalcRun.h"

#include "app/Commands.h"
#include "app/ui/CalcMainWindow.h"
#include "common/ui/TextCodec.h"
#include "common/ui/UserPrompts.h"
#include "data/PriceList.h"
#include "data/Repository.h"

#include <filesystem>

QString MissingDataDirMessage(const CCommandLine& line)
{
    std::error_code ec;
    // An empty name means no directory was given and passes. The error_code overload reports a
    // failure instead of throwing, and such a failure counts as not a directory.
    if (line.m_dataDir.empty() || std::filesystem::is_directory(line.m_dataDir, ec))
        return {};
    return QStringLiteral("No data directory %1").arg(FromPath(line.m_dataDir));
}

QStringList ApplyRunOptions(CRepository& repo, const CCommandLine& line)
{
    QStringList messages;
    if (!line.m_profile.empty()) {
        // An unknown profile leaves the current profile unchanged.
        if (repo.m_profiles.Find(line.m_profile))
            repo.m_settings.m_currentProfile = line.m_profile;
        else
            messages << QStringLiteral("No profile %1").arg(DecodeDataText(line.m_profile));
    }
    if (!line.m_priceList.empty()) {
        // Read aside: a file that fails leaves the stored list and its path as they were.
        CPriceList loaded;
        std::string reason;
        switch (loaded.Load(line.m_priceList, &reason)) {
        case CPriceList::LoadResult::Loaded:
            repo.m_priceList = std::move(loaded);
            repo.m_settings.m_currentCostFile = line.m_priceList;
            break;
        case CPriceList::LoadResult::Unreadable:
            messages << CannotReadMessage(FromPath(line.m_priceList), reason);
            break;
        case CPriceList::LoadResult::NotAPriceList:
            messages << QStringLiteral("File is not a valid Cost File");
            break;
        }
    }
    return messages;
}

std::unique_ptr<CCalcMainWindow> OpenCalculatorWindow(const CCommandLine& line, const std::string& dataDir,
                                                      ISettingsStore& store, CRepository& repo, COrder& order,
                                                      IUserPrompts& prompts)
{
    // Returning here skips LoadRepository, so the repository stays untouched.
    if (const QString missing = MissingDataDirMessage(line); !missing.isEmpty()) {
        prompts.ShowMessage(nullptr, missing);
        return nullptr;
    }
    LoadRepository(repo, store, dataDir);
    const QStringList messages = ApplyRunOptions(repo, line);
    auto window = std::make_unique<CCalcMainWindow>(repo, store, order, prompts);
    window->show();
    // Shown after show() so that each message sits over the visible window.
    for (const QString& message : messages)
        prompts.ShowMessage(window.get(), message);
    return window;
}
