// The form's top-level window and its window procedure: painting from the paint boxes'
// retained pixels, keys and menu shortcuts, menu commands, DPI changes and closing.
#include "FormWindow.h"

#include <algorithm>

#include "BackEndInternals.h"
#include "Dpi.h"
#include "PaintBoxWidget.h"

namespace {

constexpr char ClassName[] = "GlintorbForm";

void RegisterWindowClass()
{
    static bool Registered = false;
    if (Registered)
        return;
    const HINSTANCE Instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA Class{};
    Class.cbSize = sizeof(Class);
    Class.style = CS_DBLCLKS;
    Class.lpfnWndProc = DefWindowProcA;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    Class.hIcon = static_cast<HICON>(LoadImageA(Instance, "MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    Class.hIconSm = static_cast<HICON>(LoadImageA(Instance, "MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), 0));
    Class.lpszClassName = ClassName;
    Registered = RegisterClassExA(&Class) != 0;
}

// Window styles by border style. A tool window stays an ordinary window, with a
// minimise button: as the game's only window it keeps its place in the taskbar and the
// task switcher.
void StylesFor(TFormBorderStyle Border, DWORD& Style, DWORD& ExtendedStyle)
{
    constexpr DWORD Fixed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    ExtendedStyle = WS_EX_APPWINDOW;
    switch (Border) {
    case TFormBorderStyle::bsNone: Style = WS_POPUP; break;
    case TFormBorderStyle::bsSingle: Style = Fixed | WS_MAXIMIZEBOX; break;
    case TFormBorderStyle::bsDialog:
        Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        ExtendedStyle |= WS_EX_DLGMODALFRAME;
        break;
    case TFormBorderStyle::bsToolWindow: Style = Fixed; break;
    case TFormBorderStyle::bsSizeable: Style = WS_OVERLAPPEDWINDOW; break;
    case TFormBorderStyle::bsSizeToolWin: Style = Fixed | WS_THICKFRAME; break;
    }
}

// The keys held as the message being handled was sent: the whole keyboard in one request,
// not one a key, as each is a trip to Wine's server.
TShiftState CurrentShiftState()
{
    BYTE Keys[256]{};
    GetKeyboardState(Keys);
    TShiftState Shift;
    if (Keys[VK_SHIFT] & 0x80)
        Shift = Shift << ssShift;
    if (Keys[VK_CONTROL] & 0x80)
        Shift = Shift << ssCtrl;
    if (Keys[VK_MENU] & 0x80)
        Shift = Shift << ssAlt;
    return Shift;
}

} // namespace

TFormWindow::TFormWindow(TForm& Form) : Form(Form), Client(*this)
{
    StylesFor(TFormBorderStyle::bsSizeable, Style, ExtendedStyle);
    Background = CreateSolidBrush(clBtnFace);
    DpiValue = SystemDpi();
}

bool TFormWindow::Create()
{
    if (WindowHandle || Created)
        return WindowHandle != nullptr;
    Created = true;
    RegisterWindowClass();
    // Made once, with everything the form's resource set: its style, caption, menu,
    // size and place. Under Wine each later change of frame is a round of messages
    // between the program, Wine's server and the X server.
    const unsigned Assumed = DpiValue;
    const SIZE Size = FrameSize(Assumed);
    int X = CW_USEDEFAULT, Y = CW_USEDEFAULT;
    if (Placed) {
        const POINT Place = OnWorkArea(RECT{Position.x, Position.y, Position.x + Size.cx, Position.y + Size.cy});
        X = Place.x;
        Y = Place.y;
    }
    WindowHandle = CreateWindowExA(ExtendedStyle, ClassName, CaptionText.c_str(), Style, X, Y, Size.cx, Size.cy,
                                   nullptr, Menu, GetModuleHandleA(nullptr), nullptr);
    if (!WindowHandle) {
        CreationErrorCode = GetLastError();
        return false;
    }
    SetWindowLongPtrA(WindowHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(WindowHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TFormWindow::Procedure));
    // On a monitor of another DPI than the system's, the frame is made again for it.
    DpiValue = WindowDpi(WindowHandle);
    if (DpiValue != Assumed)
        FitFrame();
    else
        CoverWrappedMenu(Size);
    return true;
}

TFormWindow::~TFormWindow()
{
    Destroying = true;
    if (WindowHandle) {
        SetMenu(WindowHandle, nullptr);
        DestroyWindow(WindowHandle);
    }
    if (Menu)
        DestroyMenu(Menu);
    DeleteObject(Background);
}

SIZE TFormWindow::FrameSize(unsigned Dpi) const
{
    return WindowSizeFor(Scaled(Client.Width, Dpi), Scaled(Client.Height, Dpi), Style, ExtendedStyle,
                         Menu != nullptr, Dpi);
}

void TFormWindow::FitFrame()
{
    if (!WindowHandle)
        return;
    const SIZE Size = FrameSize(DpiValue);
    SetWindowPos(WindowHandle, nullptr, 0, 0, Size.cx, Size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CoverWrappedMenu(Size);
}

void TFormWindow::CoverWrappedMenu(SIZE Size)
{
    // A menu bar that wraps onto a second line takes more than the frame allowed for.
    RECT Inside{};
    GetClientRect(WindowHandle, &Inside);
    const int Short = Scaled(Client.Height, DpiValue) - (Inside.bottom - Inside.top);
    if (Short > 0)
        SetWindowPos(WindowHandle, nullptr, 0, 0, Size.cx, Size.cy + Short, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFormWindow::SetClientSize(int Width, int Height)
{
    Client.Width = std::max(Width, 0);
    Client.Height = std::max(Height, 0);
    FitFrame();
}

void TFormWindow::SetBorderStyle(TFormBorderStyle Border)
{
    StylesFor(Border, Style, ExtendedStyle);
    if (!WindowHandle)
        return;
    SetWindowLongPtrA(WindowHandle, GWL_STYLE, static_cast<LONG_PTR>(Style));
    SetWindowLongPtrA(WindowHandle, GWL_EXSTYLE, static_cast<LONG_PTR>(ExtendedStyle));
    SetWindowPos(WindowHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    FitFrame();
}

void TFormWindow::SetBackground(TColor Color)
{
    DeleteObject(Background);
    Background = CreateSolidBrush(Color);
    if (WindowHandle)
        InvalidateRect(WindowHandle, nullptr, FALSE);
}

void TFormWindow::SetMenuBar(HMENU NewMenu, std::vector<std::unique_ptr<TMenuAction>> NewActions)
{
    if (WindowHandle)
        SetMenu(WindowHandle, NewMenu);
    if (Menu)
        DestroyMenu(Menu);
    Menu = NewMenu;
    Actions = std::move(NewActions);
    FitFrame();
}

std::string TFormWindow::Caption() const
{
    if (!WindowHandle)
        return CaptionText;
    std::string Text(static_cast<std::size_t>(GetWindowTextLengthA(WindowHandle)) + 1, '\0');
    Text.resize(static_cast<std::size_t>(GetWindowTextA(WindowHandle, Text.data(), static_cast<int>(Text.size()))));
    return Text;
}

void TFormWindow::SetCaption(const std::string& Text)
{
    CaptionText = Text;
    if (WindowHandle)
        SetWindowTextA(WindowHandle, Text.c_str());
}

POINT TFormWindow::FramePosition() const
{
    RECT Frame{};
    if (!WindowHandle)
        return Placed ? Position : POINT{0, 0};
    GetWindowRect(WindowHandle, &Frame);
    return POINT{Frame.left, Frame.top};
}

void TFormWindow::MoveFrame(int Left, int Top)
{
    Position = POINT{Left, Top};
    Placed = true;
    if (WindowHandle)
        SetWindowPos(WindowHandle, nullptr, Left, Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT TFormWindow::OnWorkArea(const RECT& Frame)
{
    // The stored position suits a large screen at 96 DPI; on a small or scaled screen it
    // could put the window out of sight, so keep it on the work area of its monitor.
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof(Monitor);
    if (!GetMonitorInfoA(MonitorFromRect(&Frame, MONITOR_DEFAULTTONEAREST), &Monitor))
        return POINT{Frame.left, Frame.top};
    const RECT& Work = Monitor.rcWork;
    const LONG Width = Frame.right - Frame.left, Height = Frame.bottom - Frame.top;
    return POINT{std::clamp(Frame.left, Work.left, std::max(Work.left, Work.right - Width)),
                 std::clamp(Frame.top, Work.top, std::max(Work.top, Work.bottom - Height))};
}

void TFormWindow::AddBox(TPaintBoxWidget* Box)
{
    Boxes.push_back(Box);
}

void TFormWindow::RemoveBox(TPaintBoxWidget* Box)
{
    Boxes.erase(std::remove(Boxes.begin(), Boxes.end(), Box), Boxes.end());
}

RECT TFormWindow::RealRect(const RECT& Logical) const
{
    return RECT{Scaled(Logical.left, DpiValue), Scaled(Logical.top, DpiValue), Scaled(Logical.right, DpiValue),
                Scaled(Logical.bottom, DpiValue)};
}

void TFormWindow::InvalidateOwn(const RECT& Logical)
{
    InvalidateOwnPixels(RealRect(Logical));
}

void TFormWindow::InvalidateOwnPixels(const RECT& Real)
{
    if (!WindowHandle || IsRectEmpty(&Real))
        return;
    UnionRect(&OwnInvalid, &OwnInvalid, &Real);
    InvalidateRect(WindowHandle, &Real, FALSE);
}

void TFormWindow::OwnChanged(const RECT& Logical)
{
    if (Responding == 0) {
        InvalidateOwn(Logical);
        return;
    }
    const RECT Real = RealRect(Logical);
    if (WindowHandle && !IsRectEmpty(&Real))
        UnionRect(&OwnPending, &OwnPending, &Real);
}

void TFormWindow::ShowOwnChanges()
{
    if (IsRectEmpty(&OwnPending) || Painting || !WindowHandle)
        return;
    const RECT Area = OwnPending;
    SetRectEmpty(&OwnPending);
    // Straight through a DC of the window, not through a paint message: under Wine that
    // spares a cascade pass the paint's trips to Wine's server, a third of a millisecond.
    bool Current = true;
    for (const TPaintBoxWidget* Box : Boxes)
        Current = Current && Box->ShowsAsPainted(DpiValue);
    const HDC Context = Current ? GetDC(WindowHandle) : nullptr;
    if (!Context) {
        // Pixels not yet made at this DPI: the paint makes them.
        InvalidateOwnPixels(Area);
        return;
    }
    IntersectClipRect(Context, Area.left, Area.top, Area.right, Area.bottom);
    for (TPaintBoxWidget* Box : Boxes)
        Box->Present(Context, DpiValue);
    ReleaseDC(WindowHandle, Context);
}

void TFormWindow::Update()
{
    if (!WindowHandle)
        return;
    ShowOwnChanges();
    // What the window system asked for (the window uncovered, say) is painted as ever.
    if (GetUpdateRect(WindowHandle, nullptr, FALSE))
        UpdateWindow(WindowHandle);
    // Wine puts what a window's DC drew on the X screen when the thread looks at its input
    // and finds no X event waiting: the first look takes in any that came (a key released,
    // say), the second then finds none. Neither takes a message.
    GetInputState();
    GetInputState();
}

void TFormWindow::Show()
{
    if (!WindowHandle) {
        // A window made now is made on the work area already.
        if (!Create())
            return;
    } else {
        RECT Frame{};
        GetWindowRect(WindowHandle, &Frame);
        const POINT Place = OnWorkArea(Frame);
        if (Place.x != Frame.left || Place.y != Frame.top)
            SetWindowPos(WindowHandle, nullptr, Place.x, Place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(WindowHandle, SW_SHOW);
    SetForegroundWindow(WindowHandle);
    UpdateWindow(WindowHandle);
}

void TFormWindow::Paint()
{
    PAINTSTRUCT Paint{};
    const HDC Context = BeginPaint(WindowHandle, &Paint);
    // A repaint that only our own drawing asked for shows what the boxes hold; any other
    // (the first show, a new DPI, the window system losing what was shown) has them
    // painted again from the game state first. The bounds of what is painted tell, so
    // that the update region need not be asked of Wine's server: they lie within the
    // bounds of our own drawing's changes only if nothing else was asked. The pixels
    // between the changes (a pass moves bubbles far apart) are as current as the changes.
    RECT Together{};
    UnionRect(&Together, &OwnInvalid, &Paint.rcPaint);
    const bool SystemAsked = !IsRectEmpty(&Paint.rcPaint) && !EqualRect(&Together, &OwnInvalid);
    // What the boxes' painting invalidates from here on waits for the next paint.
    SetRectEmpty(&OwnInvalid);
    if (!Painting) {
        Painting = true;
        const TBitmapDpiScope BitmapDpi(DpiValue);
        for (TPaintBoxWidget* Box : std::vector<TPaintBoxWidget*>(Boxes))
            Box->Prepare(DpiValue, SystemAsked);
        Painting = false;
    }
    if (Context) {
        // The background only where no opaque box covers what is painted (on a key, the
        // board covers all of it).
        bool Covered = false;
        for (TPaintBoxWidget* Box : Boxes)
            if (Box->IsOpaque()) {
                const RECT Area = Box->RealBounds(DpiValue);
                Covered = Covered
                          || (Area.left <= Paint.rcPaint.left && Area.top <= Paint.rcPaint.top
                              && Paint.rcPaint.right <= Area.right && Paint.rcPaint.bottom <= Area.bottom);
            }
        if (!Covered) {
            RECT Inside{};
            GetClientRect(WindowHandle, &Inside);
            const int Saved = SaveDC(Context);
            for (TPaintBoxWidget* Box : Boxes)
                if (Box->IsOpaque()) {
                    const RECT Area = Box->RealBounds(DpiValue);
                    ExcludeClipRect(Context, Area.left, Area.top, Area.right, Area.bottom);
                }
            FillRect(Context, &Inside, Background);
            RestoreDC(Context, Saved);
        }
        for (TPaintBoxWidget* Box : Boxes)
            Box->Present(Context, DpiValue);
    }
    EndPaint(WindowHandle, &Paint);
}

void TFormWindow::KeyDown(WPARAM Key)
{
    WORD Code = static_cast<WORD>(Key);
    const TShiftState Shift = CurrentShiftState();
    // The menu takes its shortcuts first, here rather than through an accelerator table:
    // a message box's own loop would never translate one.
    if (TFramework::RunShortCut(Form, Code, Shift))
        return;
    TFramework::KeyDown(Form, Code, Shift);
}

void TFormWindow::Close()
{
    if (WindowHandle)
        SendMessageA(WindowHandle, WM_CLOSE, 0, 0);
    else
        Closed();
}

void TFormWindow::Closed()
{
    TFramework::Closed(Form);
}

LRESULT CALLBACK TFormWindow::Procedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
{
    auto* Self = reinterpret_cast<TFormWindow*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
    if (!Self)
        return DefWindowProcA(Window, Message, WParam, LParam);
    if (Message == WM_NCDESTROY) {
        // The last message the window gets: the form no longer has one.
        SetWindowLongPtrA(Window, GWLP_USERDATA, 0);
        Self->WindowHandle = nullptr;
        return DefWindowProcA(Window, Message, WParam, LParam);
    }
    ++Self->Responding;
    const LRESULT Result = Self->Respond(Message, WParam, LParam);
    // Handling the message may have destroyed the window, and with the form Self too.
    if (reinterpret_cast<TFormWindow*>(GetWindowLongPtrA(Window, GWLP_USERDATA)) == Self) {
        --Self->Responding;
        Self->ShowOwnChanges();
    }
    return Result;
}

LRESULT TFormWindow::Respond(UINT Message, WPARAM WParam, LPARAM LParam)
{
    switch (Message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills every pixel
    case WM_KEYDOWN:
        if (!ClosedOnce) {
            KeyDown(WParam);
            // What the key changed is shown now, before the key's release is read.
            Update();
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt and F10 still open the menu, Alt with a letter its item, Alt+F4 closes; what
        // the key drew is shown before the menu takes the keys.
        if (!ClosedOnce) {
            KeyDown(WParam);
            ShowOwnChanges();
        }
        return DefWindowProcA(WindowHandle, Message, WParam, LParam);
    case WM_COMMAND:
        if (HIWORD(WParam) == 0 && LParam == 0 && !ClosedOnce)
            for (const auto& Action : Actions)
                if (Action->Command == LOWORD(WParam)) {
                    Action->Item.Click();
                    break;
                }
        return 0;
    case WM_GETDPISCALEDSIZE: {
        // The frame that keeps the client area at its logical size at the new DPI.
        auto* Size = reinterpret_cast<SIZE*>(LParam);
        *Size = FrameSize(static_cast<unsigned>(WParam));
        return TRUE;
    }
    case WM_DPICHANGED: {
        DpiValue = HIWORD(WParam);
        const auto* Suggested = reinterpret_cast<const RECT*>(LParam);
        const SIZE Size = FrameSize(DpiValue);
        SetWindowPos(WindowHandle, nullptr, Suggested->left, Suggested->top, Size.cx, Size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        FitFrame();
        // New pixels at the new DPI, painted from the game state.
        InvalidateRect(WindowHandle, nullptr, FALSE);
        return 0;
    }
    case WM_CLOSE:
        if (!ClosedOnce) {
            ClosedOnce = true;
            ShowWindow(WindowHandle, SW_HIDE);
            Closed();
        }
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (WParam && !ClosedOnce) {
            ClosedOnce = true;
            Closed();
        }
        return 0;
    case WM_DESTROY:
        // Destroyed by anything but the form itself: the game ends as when it is closed.
        if (!Destroying && !ClosedOnce) {
            ClosedOnce = true;
            Closed();
        }
        return 0;
    default:
        return DefWindowProcA(WindowHandle, Message, WParam, LParam);
    }
}
