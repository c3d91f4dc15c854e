// Notices when another X client destroys a window of ours (XDestroyWindow, as
// `xdotool windowclose` does). Qt does not, and the game would run on with no window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

#include <functional>
#include <memory>

// While the returned watch lives, calls Destroyed when the X window that Window names
// (0 for none) is destroyed, from the event loop. Null on other platforms.
//
// A cascade keeps the event loop, and so the news, waiting until it is over, and so would
// every key queued behind it: CheckWindowStillThere, at each of its frames, asks the X server
// instead, and calls DestroyedMidFrame (which must not return) when the window is gone.
std::unique_ptr<QAbstractNativeEventFilter> WatchForDestroyedWindow(std::function<quintptr()> Window,
                                                                    std::function<void()> Destroyed,
                                                                    std::function<void()> DestroyedMidFrame);

// From the main thread, while the game draws a frame. Does nothing while no watch lives.
void CheckWindowStillThere();
