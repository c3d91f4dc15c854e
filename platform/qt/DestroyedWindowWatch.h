// Notices when another X client destroys a window of ours (XDestroyWindow, as
// `xdotool windowclose` does). Qt does not, and the game would run on with no window.
#pragma once

#include <QtGlobal>

#include <functional>

// From now on, when the X window that Window names (0 for none) is destroyed, calls
// Destroyed. Does nothing on other platforms.
void WatchForDestroyedWindow(std::function<quintptr()> Window, std::function<void()> Destroyed);
