#include "app/Commands.h"
#include "app/ui/CalcApplication.h"
#include "app/ui/CalcMainWindow.h"
#include "app/ui/CalcRun.h"
#include "app/ui/DataPlaces.h"
#include "app/ui/QtSettingsStore.h"
#include "common/ui/DialogUnits.h"
#include "common/ui/UserPrompts.h"
#include "data/Repository.h"
#include "order/Order.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// The displays the window system would be opened on, for the message that none could be.
std::string DisplayNames()
{
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    std::string names;
    if (!wayland.isEmpty())
        names = "the Wayland display " + wayland.toStdString();
    if (!x11.isEmpty())
        names += (names.empty() ? "the display " : " nor to the display ") + x11.toStdString();
    if (names.empty())
        names = "a display";
    return names;
}

// While the application object opens the window system, Qt's complaints about platform plugins
// are held back, and the fatal message Qt ends with when no display answers becomes one line
// naming the display and exit status 1, instead of an abort and a core dump.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::cerr << "veldras-calc: cannot connect to " << DisplayNames()
                  << "; for the headless commands see veldras-calc --help\n";
        std::cerr.flush();
        std::_Exit(1);
    }
    if (context.category && std::string_view(context.category).starts_with("qt.qpa"))
        return;
    std::cerr << message.toLocal8Bit().constData() << "\n";
}

} // namespace

std::string UserDataDirOfWindow()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return base.isEmpty() ? std::string() : QDir(base).filePath(QStringLiteral("Config")).toStdString();
}

std::string InstalledDataDir()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
#if defined(Q_OS_WIN)
    return programDir.filePath(QStringLiteral("Config")).toStdString();
#elif defined(Q_OS_MACOS)
    return QDir::cleanPath(programDir.filePath(QStringLiteral("../Resources/Config"))).toStdString();
#else
    return QDir::cleanPath(programDir.filePath(QStringLiteral("../share/veldras-calc/Config"))).toStdString();
#endif
}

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
    const QtMessageHandler previousHandler = qInstallMessageHandler(StartupMessageHandler);
    CCalcApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    // Qt adopts the user's locale for the C library; the engine's numbers ("%3.1f", strtod)
    // are written and read with a decimal point whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("veldras-calc"));
    QApplication::setDesktopFileName(QStringLiteral(VELDRAS_APP_ID));
    QApplication::setWindowIcon(CCalcMainWindow::AppIcon());
    // The windows are laid out in dialog units of an 8-point interface font.
    ApplyDesignFont();

    // Without --data-dir or ./Config the calculator works on the user's own copy of the data,
    // made from the installed data the first time, so that orders, price lists and profiles
    // can be saved beside it.
    std::string notice;
    const CDataDirChoice dataDir =
        PrepareWindowDataDir(CDataDirPlaces{line.m_dataDir, QDir::currentPath().toStdString(), UserDataDirOfWindow()},
                             InstalledDataDir(), notice);

    CQtSettingsStore store;
    CRepository repo;
    COrder order;
    CUserPrompts prompts;
    // The common options name this run's profile and price list, as for the commands; they
    // serve this run only, and one that cannot serve is reported in the window.
    std::unique_ptr<CCalcMainWindow> window;
    const int opened = RunOutOfMemoryGuarded("while loading the data directory", std::cerr, [&] {
        window = OpenCalculatorWindow(line, dataDir.m_path, store, repo, order, prompts);
        return window ? 0 : 1;
    });
    if (opened != 0)
        return opened;
    app.SetMessageTarget(&prompts, window.get());
    if (!notice.empty())
        window->ShowStatus(QString::fromStdString(notice));
    return QApplication::exec();
}
