// Dots per inch of windows and the system, and window sizes for a given DPI. Each call
// falls back to what older Windows offers when the per-monitor functions are missing.
#pragma once

#include "WindowsApi.h"

inline constexpr unsigned DefaultDpi = 96;

// The real pixels a length in logical pixels (at 96 DPI) takes at Dpi.
inline int Scaled(int Logical, unsigned Dpi)
{
    return MulDiv(Logical, static_cast<int>(Dpi), static_cast<int>(DefaultDpi));
}

// Per-monitor DPI awareness when the program's manifest did not give it (it was
// stripped, or the system reads another manifest entry).
void BecomeDpiAware();
unsigned SystemDpi();
unsigned WindowDpi(HWND Window);
// The outer size of a window whose client area is ClientWidth x ClientHeight real pixels.
SIZE WindowSizeFor(int ClientWidth, int ClientHeight, DWORD Style, DWORD ExtendedStyle, bool HasMenu,
                   unsigned Dpi);
