// The yardstick for the program's start-up: a program that links the same Qt libraries as the
// calculator, prints a line and ends, as `veldras-calc --help` does before reading anything.
#include <QApplication>

#include <cstdio>

int main(int argc, char** /*argv*/)
{
    // A call into Qt Widgets, so that the library is loaded as the calculator loads it.
    if (argc > 1 && QApplication::instance())
        return 1;
    std::puts("bare Qt program");
    return 0;
}
