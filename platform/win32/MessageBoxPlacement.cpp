// Moving each new message box beside the game's window as Windows activates it.
#include "MessageBoxPlacement.h"

#include <algorithm>
#include <cstring>

#include "Application.h"
#include "BackEndInternals.h"

namespace {

constexpr char DialogClass[] = "#32770";

// One hook a thread: the object whose hook runs.
TMessageBoxPlacement* Current = nullptr;

bool IsOwnerlessBox(HWND Window)
{
    char Class[sizeof(DialogClass) + 1]{};
    return GetClassNameA(Window, Class, sizeof(Class)) > 0 && std::strcmp(Class, DialogClass) == 0
           && GetAncestor(Window, GA_ROOT) == Window && !GetWindow(Window, GW_OWNER);
}

TScreenRect ScreenRect(const RECT& Rect)
{
    return {Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top};
}

} // namespace

TMessageBoxPlacement::TMessageBoxPlacement()
{
    Current = this;
    Hook = SetWindowsHookExA(WH_CBT, &TMessageBoxPlacement::Watch, nullptr, GetCurrentThreadId());
}

TMessageBoxPlacement::~TMessageBoxPlacement()
{
    if (Hook)
        UnhookWindowsHookEx(Hook);
    if (Current == this)
        Current = nullptr;
}

LRESULT CALLBACK TMessageBoxPlacement::Watch(int Code, WPARAM WParam, LPARAM LParam)
{
    if (Current && Code == HCBT_ACTIVATE)
        Current->Activating(reinterpret_cast<HWND>(WParam));
    else if (Current && Code == HCBT_DESTROYWND)
        Current->Destroying(reinterpret_cast<HWND>(WParam));
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

void TMessageBoxPlacement::Activating(HWND Box)
{
    // Only as a box first comes up: one moved away by the player stays where it was put.
    if (Placed.count(Box) || !IsOwnerlessBox(Box))
        return;
    const TForm* Game = Application->MainForm();
    const HWND GameWindow = Game ? TFramework::Window(*Game).Handle() : nullptr;
    if (!GameWindow || !IsWindowVisible(GameWindow) || IsIconic(GameWindow))
        return;
    RECT GameFrame{}, BoxFrame{};
    MONITORINFO Monitor{};
    Monitor.cbSize = sizeof(Monitor);
    if (!GetWindowRect(GameWindow, &GameFrame) || !GetWindowRect(Box, &BoxFrame)
        || !GetMonitorInfoA(MonitorFromWindow(GameWindow, MONITOR_DEFAULTTONEAREST), &Monitor))
        return;
    // One title bar apart, so that each box of a stack shows its own.
    POINT ClientCorner{0, 0};
    ClientToScreen(Box, &ClientCorner);
    const int Step = std::max<int>(ClientCorner.y - BoxFrame.top, GetSystemMetrics(SM_CYCAPTION));
    const int Slot = Slots.Take();
    Placed[Box] = Slot;
    const TScreenPoint Corner = PlaceBoxBeside(ScreenRect(GameFrame), BoxFrame.right - BoxFrame.left,
                                               BoxFrame.bottom - BoxFrame.top, ScreenRect(Monitor.rcWork), Slot, Step);
    SetWindowPos(Box, nullptr, Corner.X, Corner.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMessageBoxPlacement::Destroying(HWND Box)
{
    const auto Found = Placed.find(Box);
    if (Found == Placed.end())
        return;
    Slots.Free(Found->second);
    Placed.erase(Found);
}
