#pragma once

#include <string>
#include <vector>

// The program's arguments, without the program's name, as UTF-8 texts. On Windows they are
// taken from the wide command line, since `argv` holds them in the ANSI code page there and
// loses every character outside it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes the standard streams ready for the headless commands. On Windows standard output goes
// into binary mode, since the commands write the platform's line ends themselves and text mode
// would add a second CR to each; a console shows the output as UTF-8 until the program ends.
// Elsewhere a reader that goes away (a closed pipe) makes writes fail, which the commands
// report, instead of ending the process.
void PrepareCommandOutput();

// For a Windows program built without a console of its own (the window's program): its
// standard streams that the parent did not hand over (redirected to a file or a pipe) are
// connected to the console it was started from, if any, so that a command typed there prints
// there. True when it attached to one. Does nothing elsewhere.
bool AttachParentConsole();
