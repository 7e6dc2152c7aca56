#include "app/Commands.h"
#include "app/ui/QtSettingsStore.h"

#include <iostream>

// Until the windows exist, opening the calculator prints the summary of the data directory.
int RunCalculatorWindow(int, char**, const CCommandLine& line)
{
    CCommandLine summary = line;
    summary.m_command = "summary";
    CQtSettingsStore store;
    return RunHeadless(summary, store, std::cout, std::cerr);
}
