#include "app/Commands.h"
#include "app/ui/CalcMainDlg.h"
#include "app/ui/CalcRun.h"
#include "app/ui/QtSettingsStore.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/UserPrompts.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <QApplication>

#include <clocale>
#include <iostream>

// Opens the calculator on the data directory. Whatever the directory lacks stays empty and the
// window opens all the same; only a data directory named on the command line that is not there
// ends the run, with status 1.
int RunCalculatorWindow(int argc, char** argv, const CCommandLine& line)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without a display Qt would abort; say what is missing and how to work without one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::cerr << "veldras-calc: no display to open the window on; for the headless commands see "
                     "veldras-calc --help\n";
        return 1;
    }
#endif
    QApplication app(argc, argv);
    // Qt adopts the user's locale for the C library; the engine's numbers ("%3.1f", strtod)
    // are written and read with a decimal point whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("veldras-calc"));
    QApplication::setDesktopFileName(QStringLiteral("veldras-calc"));
    QApplication::setWindowIcon(CCalcMainDlg::AppIcon());
    // The windows are laid out in dialog units of an 8-point interface font.
    ApplyDesignFont();

    CQtSettingsStore store;
    CRepository repo;
    COrder order;
    CUserPrompts prompts;
    // The common options name this run's profile and price list, as for the commands; they
    // serve this run only, and one that cannot serve is reported in the window.
    const std::unique_ptr<CCalcMainDlg> window =
        OpenCalculatorWindow(line, ResolveDataDir(line), store, repo, order, prompts);
    if (!window)
        return 1;
    return QApplication::exec();
}
