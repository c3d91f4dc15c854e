// The application's display over the Win32 message loop: DPI awareness, the message
// boxes' hooks, finer timer ticks while the game runs, and an end with status 0 when the
// main form closes.
#include "Application.h"

#include <cstdio>
#include <optional>
#include <string>

#include "BackEndInternals.h"
#include "Dpi.h"
#include "MessageBoxKeys.h"
#include "MessageBoxPlacement.h"

#include <mmsystem.h>

namespace {

// Windows wakes sleeping threads on its timer's ticks, 15.6 ms apart unless a program asks
// for finer ones: a cascade's 100 ms pauses would last 109 ms. Finer ticks are asked for
// while the game runs, and given back when it ends. winmm, which asks, is loaded from the
// system's own folder, and only at the player's first key or click: no cascade comes before
// one, and loading it before the first frame delays that frame (by 10 to 20 ms under Wine).
class TFineTimer {
public:
    TFineTimer() = default;
    ~TFineTimer()
    {
        if (EndPeriod)
            EndPeriod(1);
        if (Library)
            FreeLibrary(Library);
    }
    TFineTimer(const TFineTimer&) = delete;
    TFineTimer& operator=(const TFineTimer&) = delete;

    // Asks the first time a message of the player's input comes; nothing after that.
    void AskAtInput(const MSG& Message)
    {
        if (Asked || !IsInput(Message.message))
            return;
        Asked = true;
        Library = LoadLibraryExA("winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!Library)
            return;
        auto* const BeginPeriod = ModuleFunction<TPeriodFunction>(Library, "timeBeginPeriod");
        auto* const End = ModuleFunction<TPeriodFunction>(Library, "timeEndPeriod");
        if (BeginPeriod && End && BeginPeriod(1) == TIMERR_NOERROR)
            EndPeriod = End;
    }

private:
    using TPeriodFunction = UINT WINAPI(UINT);

    static bool IsInput(UINT Message)
    {
        return (Message >= WM_KEYFIRST && Message <= WM_KEYLAST) || (Message >= WM_MOUSEFIRST && Message <= WM_MOUSELAST)
               || (Message >= WM_NCLBUTTONDOWN && Message <= WM_NCMBUTTONDBLCLK);
    }

    bool Asked = false;
    HMODULE Library = nullptr;
    TPeriodFunction* EndPeriod = nullptr;
};

} // namespace

// Windows needs no connection of the game's own: the message queue comes with the thread.
// What the thread's message boxes need of the game is hooked on it as it starts.
struct TDisplay {
    bool Initialized = false;
    std::optional<TMessageBoxKeys> BoxKeys;
    std::optional<TMessageBoxPlacement> BoxPlacement;
    // Asked for while the loop runs, given back once the forms are gone.
    std::optional<TFineTimer> FineTimer;
};

TDisplay* BackEnd::MakeDisplay() { return new TDisplay; }

void BackEnd::DestroyDisplay(TDisplay* Display) { delete Display; }

bool BackEnd::OpenDisplay(TDisplay& Display, TApplication& /*Application*/)
{
    if (Display.Initialized)
        return true;
    Display.Initialized = true;
    BecomeDpiAware();
    Display.BoxKeys.emplace();
    Display.BoxPlacement.emplace();
    return true;
}

int BackEnd::RunEventLoop(TDisplay& Display, TApplication& Application)
{
    TFormWindow& Window = TFramework::Window(*Application.MainForm());
    if (!Window.Create()) {
        Application.ShowFatalError("cannot open the game's window (Windows error "
                                   + std::to_string(Window.CreationError()) + ")");
        return 1;
    }
    TFineTimer& FineTimer = Display.FineTimer.emplace();
    Application.MainForm()->Show();
    MSG Message{};
    while (!Application.IsTerminated()) {
        const BOOL Got = GetMessageA(&Message, nullptr, 0, 0);
        if (Got == 0 || Got == -1)
            break;
        FineTimer.AskAtInput(Message);
        TranslateMessage(&Message);
        DispatchMessageA(&Message);
    }
    return Application.ExitCode();
}

// Also ends a message box's own loop, should one be open.
void BackEnd::EndEventLoop(TDisplay& /*Display*/) { PostQuitMessage(0); }

void BackEnd::CloseDisplay(TDisplay& Display) { Display.FineTimer.reset(); }

void BackEnd::ShowFatalError(TDisplay& /*Display*/, const std::string& Message)
{
    std::fprintf(stderr, "glintorb: %s\n", Message.c_str());
    std::fflush(stderr);
    MessageBoxA(nullptr, Message.c_str(), "Glintorb", MB_OK | MB_ICONERROR);
}
