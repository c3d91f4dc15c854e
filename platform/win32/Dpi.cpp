// DPI queries through user32's newer functions, looked up at run time so that the program
// still starts on Windows versions without them.
#include "Dpi.h"

namespace {

// Gives null when this Windows lacks the function, so each caller tests the pointer before calling
// through it.
template <class TFunction>
TFunction* User32Function(const char* Name)
{
    // The handle is fetched once per function type and adds no reference, so nothing frees it.
    static const HMODULE User32 = GetModuleHandleA("user32.dll");
    return ModuleFunction<TFunction>(User32, Name);
}

} // namespace

void BecomeDpiAware()
{
    // Awareness the process already has, system-wide included, is left as it is.
    if (IsProcessDPIAware())
        return;
    using TSetContext = BOOL WINAPI(DPI_AWARENESS_CONTEXT);
    if (auto* SetContext = User32Function<TSetContext>("SetProcessDpiAwarenessContext")) {
        // If both per-monitor modes are refused, control falls through to system-wide awareness
        // below.
        if (SetContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
            || SetContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
            return;
    }
    SetProcessDPIAware();
}

unsigned SystemDpi()
{
    using TGetDpiForSystem = UINT WINAPI();
    if (auto* GetForSystem = User32Function<TGetDpiForSystem>("GetDpiForSystem"))
        return GetForSystem();
    const HDC Screen = GetDC(nullptr);
    const int Dpi = Screen ? GetDeviceCaps(Screen, LOGPIXELSX) : 0;
    if (Screen)
        ReleaseDC(nullptr, Screen);
    // A zero, from a missing screen DC or a failed query, becomes 96.
    return Dpi > 0 ? static_cast<unsigned>(Dpi) : DefaultDpi;
}

unsigned WindowDpi(HWND Window)
{
    using TGetDpiForWindow = UINT WINAPI(HWND);
    // A null window, or a DPI of 0 for an invalid one, falls through to the system's DPI.
    if (auto* GetForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow"))
        if (const UINT Dpi = Window ? GetForWindow(Window) : 0)
            return Dpi;
    return SystemDpi();
}

SIZE WindowSizeFor(int ClientWidth, int ClientHeight, DWORD Style, DWORD ExtendedStyle, bool HasMenu,
                   unsigned Dpi)
{
    RECT Frame{0, 0, ClientWidth, ClientHeight};
    using TAdjustForDpi = BOOL WINAPI(LPRECT, DWORD, BOOL, DWORD, UINT);
    auto* AdjustForDpi = User32Function<TAdjustForDpi>("AdjustWindowRectExForDpi");
    // This fallback takes no DPI, so Dpi then has no effect on the frame.
    if (!(AdjustForDpi && AdjustForDpi(&Frame, Style, HasMenu, ExtendedStyle, Dpi)))
        AdjustWindowRectEx(&Frame, Style, HasMenu, ExtendedStyle);
    // The frame grows outward from the client area, so left and top turn negative: 100 wide with
    // 8-pixel borders spans -8 to 108, giving 116.
    return SIZE{Frame.right - Frame.left, Frame.bottom - Frame.top};
}
