#pragma once

#include <string>

// The user's data folder as Qt names it for this program: AppDataLocation + "/Config", the
// same place UserDataDir() names for the commands. Needs the application's name set.
std::string UserDataDirOfWindow();

// The data installed with the program: beside it on Windows, in the application bundle's
// resources on macOS, under the installation prefix's share folder elsewhere.
std::string InstalledDataDir();
