// Notices when another X client destroys a window of ours (XDestroyWindow, as
// `xdotool windowclose` does). Qt does not, and the game would run on with no window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

#include <functional>
#include <memory>

// While the returned watch lives, calls Destroyed when the X window that Window names
// (0 for none) is destroyed. Null on other platforms.
std::unique_ptr<QAbstractNativeEventFilter> WatchForDestroyedWindow(std::function<quintptr()> Window,
                                                                    std::function<void()> Destroyed);
