// The application object over QApplication: opening the display, the forms' lifetime,
// the event loop, and an end in good order however the session ends.
#include "Application.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "BackEndInternals.h"
#include "DescriptorLimit.h"
#include "DestroyedWindowWatch.h"
#include "DisplayConnection.h"
#include "DisplayMessages.h"
#include "PlatformChoice.h"
#include "Resources.h"
#include "ScaleFactor.h"
#include "SessionBus.h"
#include "StandardDescriptors.h"

namespace {

bool HaveDisplay()
{
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    if (Platform && *Platform)
        return true; // whatever platform was asked for, Qt will say if it cannot start
    const char* X11 = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    return (X11 && *X11) || (Wayland && *Wayland);
}

// With no session bus, libdbus would start one of its own (dbus-launch) the first time
// Qt looks for the accessibility bus, and that helper outlives the game. The game needs
// no bus of its own: where there is none, give an address that connects nowhere.
void KeepDBusFromStartingABus()
{
    const char* Address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (Address && *Address)
        return;
    const char* RuntimeDirectory = std::getenv("XDG_RUNTIME_DIR");
    std::error_code Error;
    if (RuntimeDirectory && *RuntimeDirectory
        && std::filesystem::exists(std::filesystem::path(RuntimeDirectory) / "bus", Error))
        return; // the user's bus, found there without an address
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// True between the start and the end of the event loop. Something that exit()s meanwhile
// (a library giving up on the display) must not run the forms' destructors from the
// static destruction that follows, when Qt's own statics are already gone.
bool LoopRunning = false;

void LeaveAtOnceIfExitedWhileRunning()
{
    if (!LoopRunning)
        return;
    EndWithLine("the window system ended the game");
}

} // namespace

struct TDisplay {
    int ArgumentCount = 1;
    char ProgramName[9] = "glintorb";
    char PlatformOption[10] = "-platform";
    std::string Platform;
    char* Arguments[4] = {ProgramName, nullptr, nullptr, nullptr};
    std::unique_ptr<QApplication> App;
    // Taken down before App, while the application it is installed in still exists.
    std::unique_ptr<QAbstractNativeEventFilter> DestroyedWindowWatch;
    // The event loop ran: what it opened is closed after the forms go.
    bool LoopRan = false;
};

TDisplay* BackEnd::MakeDisplay() { return new TDisplay; }

void BackEnd::DestroyDisplay(TDisplay* Display) { delete Display; }

bool BackEnd::OpenDisplay(TDisplay& Display, TApplication& Application)
{
    if (Display.App)
        return true;
    OpenClosedStandardDescriptors();
    // A reader of standard error that went away must not end the game on its next line.
    std::signal(SIGPIPE, SIG_IGN);
    if (const auto Problem = DescriptorLimitProblem()) {
        ReportLine(*Problem);
        return false;
    }
    if (!HaveDisplay()) {
        ReportLine("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start the game from a graphical "
                   "desktop session");
        return false;
    }
    if (const auto Problem = ScaleFactorValueProblem()) {
        ReportLine(*Problem);
        return false;
    }
    // On a Wayland desktop the game is a native Wayland client, falling back to X11 (as
    // XWayland) when the Wayland platform is not installed, or the compositor does not answer.
    const TPlatformChoice Choice = ChoosePlatform();
    if (Choice.Line)
        ReportLine(*Choice.Line);
    if (Choice.Fails)
        return false;
    if (!Choice.Platform.empty()) {
        Display.Platform = Choice.Platform;
        Display.Arguments[1] = Display.PlatformOption;
        Display.Arguments[2] = Display.Platform.data();
        Display.ArgumentCount = 3;
    }
    // The menu bar is the window's own: a desktop-wide menu would be asked for over D-Bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    KeepDBusFromStartingABus();
    if (const auto Bypassed = BypassSilentSessionBus())
        ReportLine(*Bypassed);
    BeginStartupMessages();
    Display.App = std::make_unique<QApplication>(Display.ArgumentCount, Display.Arguments);
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen || Screen->geometry().isEmpty()) {
        // A scale far from 1 leaves the screen, in Qt's scaled pixels, no size at all.
        const auto ScaleProblem = ScaleFactorEmptyScreenProblem(Screen);
        EndStartupMessagesWithFailure(ScaleProblem ? *ScaleProblem
                                                   : "cannot open the display: the display platform '"
                                                         + QGuiApplication::platformName().toStdString()
                                                         + "' has no screen to show the window on");
        return false;
    }
    RememberDisplayConnection();
    EndStartupMessages();
    std::atexit(LeaveAtOnceIfExitedWhileRunning);
    // A main window destroyed by another client ends the game as closing it does; in the
    // middle of a cascade, at once, with nothing left to show it on: the forms are told they
    // go, as on Wayland (RunEventLoop), and the process ends.
    Display.DestroyedWindowWatch = WatchForDestroyedWindow(
        [&Application] {
            const TForm* Main = Application.MainForm();
            return Main ? TFramework::Window(*Main).internalWinId() : 0;
        },
        [&Application] { Application.Terminate(); },
        [&Application] {
            Application.TellFormsTheyGo();
            std::fflush(nullptr);
            std::_Exit(0);
        });
    QCoreApplication::setApplicationName("glintorb");
    QGuiApplication::setApplicationDisplayName("Glintorb");
    QGuiApplication::setDesktopFileName("io.github.glintorb.glintorb");
    // The application quits when its main form closes, not when its last window does:
    // an open message box must not keep it alive, nor closing one end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (const auto Icon = FindResourceData("MAINICON")) {
        QImage Image;
        if (Image.loadFromData(reinterpret_cast<const uchar*>(Icon->data()), static_cast<int>(Icon->size()), "XPM"))
            QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(Image)));
    }
    return true;
}

int BackEnd::RunEventLoop(TDisplay& Display, TApplication& Application)
{
    if (!Display.App)
        return Application.ExitCode();
    Display.LoopRan = true;
    int ExitStatus = 1;
    const TFormWindow& Window = TFramework::Window(*Application.MainForm());
    if (const auto Problem
        = ScaleFactorSizeProblem(Window.screen(), Window.sizeHint(), Window.ClientArea()->minimumWidth())) {
        ReportLine(*Problem);
    } else {
        Application.MainForm()->Show();
        LoopRunning = true;
        ExitStatus = QApplication::exec();
        LoopRunning = false;
    }
    if (OnWayland()) {
        // Qt 6.4's Wayland client can hang for good in QApplication's destructor, waiting
        // for its event thread, and a window destroyed while that thread handles the
        // window's frame callback frees what the thread is using ("QMutex: destroying
        // locked mutex"). So the forms are told they go, their windows are left, and the
        // process ends: the compositor takes the windows down with the connection.
        Application.TellFormsTheyGo();
        SendDisplayRequests();
        std::fflush(nullptr);
        std::_Exit(ExitStatus);
    }
    return ExitStatus;
}

void BackEnd::EndEventLoop(TDisplay& /*Display*/) { QCoreApplication::exit(0); }

void BackEnd::CloseDisplay(TDisplay& Display)
{
    if (!Display.LoopRan)
        return;
    ForgetDisplayConnection();
    Display.DestroyedWindowWatch.reset();
    Display.App.reset();
}

void BackEnd::ShowFatalError(TDisplay& Display, const std::string& Message)
{
    ReportLine(Message);
    if (Display.App) {
        QMessageBox Box(QMessageBox::Critical, QStringLiteral("Glintorb"), QString::fromStdString(Message),
                        QMessageBox::Ok);
        Box.exec();
    }
}
