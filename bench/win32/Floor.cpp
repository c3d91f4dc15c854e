// The floor for the Windows whole-program figures: the cheapest plain Win32 program that
// shows the game's window (caption, the same menu bar and menus with their shortcuts, a
// fixed 156 x 155 client area at the screen's DPI) and, like the game, repaints that whole
// area on every key; on New it makes a cascade's passes as the game does (the area changed,
// shown through a DC of the window, a 100 ms Sleep), so that its pass period is what Wine's own
// way to the screen costs. No form resource, no icon, no game: what the game costs beyond it
// is ours. It is measured from outside under Wine, as the game is.
#include <windows.h>

namespace {

constexpr UINT CommandNew = 1;
constexpr UINT CommandExit = 2;
constexpr UINT CommandInfo = 3;
constexpr UINT CommandInstructions = 4;

bool Flipped = false;

void Fill(HWND Window, HDC Surface)
{
    RECT Area;
    GetClientRect(Window, &Area);
    // The game's bare board and its field: the shades of its clBtnFace and clWhite.
    static const HBRUSH Shades[2] = {CreateSolidBrush(RGB(240, 240, 240)), CreateSolidBrush(RGB(255, 255, 255))};
    FillRect(Surface, &Area, Shades[Flipped ? 1 : 0]);
}

// Each key flips between two shades, so the pixels on screen really change, as the game's
// cursor does. As the game shows its own drawing: through a DC of the window, then two
// looks at the input, the second of which finds no X event waiting, when Wine puts what
// the DC drew on the X screen.
void Redraw(HWND Window)
{
    Flipped = !Flipped;
    const HDC Surface = GetDC(Window);
    Fill(Window, Surface);
    ReleaseDC(Window, Surface);
    GetInputState();
    GetInputState();
}

// As many passes as a new game's cascade makes on average.
constexpr int CascadePasses = 8;

void Cascade(HWND Window)
{
    for (int Pass = 0; Pass < CascadePasses; ++Pass) {
        Redraw(Window);
        Sleep(100);
    }
}

HMENU MakeMenuBar()
{
    const HMENU Bar = CreateMenu();
    const HMENU Game = CreatePopupMenu();
    const HMENU Help = CreatePopupMenu();
    AppendMenuA(Game, MF_STRING, CommandNew, "&New\tCtrl+N");
    AppendMenuA(Game, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(Game, MF_STRING, CommandExit, "E&xit\tCtrl+X");
    AppendMenuA(Help, MF_STRING, CommandInfo, "Info");
    AppendMenuA(Help, MF_STRING, CommandInstructions, "Instructions");
    AppendMenuA(Bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Game), "&Game");
    AppendMenuA(Bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Help), "Help");
    return Bar;
}

LRESULT CALLBACK WindowProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    switch (Message) {
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        Fill(Window, BeginPaint(Window, &Paint));
        EndPaint(Window, &Paint);
        return 0;
    }
    case WM_KEYDOWN:
        // The shortcuts are matched here, as the game does; every other key repaints.
        if (WParam == 'X' && GetKeyState(VK_CONTROL) < 0)
            DestroyWindow(Window);
        else if (WParam == 'N' && GetKeyState(VK_CONTROL) < 0)
            Cascade(Window);
        else
            Redraw(Window);
        return 0;
    case WM_COMMAND:
        if (LOWORD(WParam) == CommandExit)
            DestroyWindow(Window);
        else if (LOWORD(WParam) == CommandNew)
            Cascade(Window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(Window, Message, WParam, LParam);
    }
}

// As the game: per-monitor DPI awareness, looked up at run time.
void BecomeDpiAware()
{
    using TSetContext = BOOL WINAPI(DPI_AWARENESS_CONTEXT);
    const HMODULE User32 = GetModuleHandleA("user32.dll");
    auto* SetContext = reinterpret_cast<TSetContext*>(
        reinterpret_cast<void*>(GetProcAddress(User32, "SetProcessDpiAwarenessContext")));
    if (!(SetContext && SetContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)))
        SetProcessDPIAware();
}

} // namespace

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE, LPSTR, int Show)
{
    BecomeDpiAware();
    WNDCLASSA Class{};
    Class.lpfnWndProc = WindowProcedure;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Class.lpszClassName = "GlintorbFloor";
    RegisterClassA(&Class);

    const HDC Screen = GetDC(nullptr);
    const int Dpi = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT Frame{0, 0, MulDiv(156, Dpi, 96), MulDiv(155, Dpi, 96)};
    AdjustWindowRectEx(&Frame, Style, TRUE, WS_EX_APPWINDOW);
    const HWND Window = CreateWindowExA(WS_EX_APPWINDOW, Class.lpszClassName, "Glintorb", Style, CW_USEDEFAULT,
                                        CW_USEDEFAULT, Frame.right - Frame.left, Frame.bottom - Frame.top, nullptr,
                                        MakeMenuBar(), Instance, nullptr);
    ShowWindow(Window, Show);
    UpdateWindow(Window);
    MSG Message;
    while (GetMessageA(&Message, nullptr, 0, 0) > 0) {
        TranslateMessage(&Message);
        DispatchMessageA(&Message);
    }
    return 0;
}
