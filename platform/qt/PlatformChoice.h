// Which of Qt's display platforms the game starts on: on a Wayland desktop the compositor,
// falling back to X11, but only after asking the compositor whether it answers at all. Qt's
// Wayland client waits for a compositor that takes the connection and never answers for
// good, even with an X server there to fall back on.
#pragma once

#include <optional>
#include <string>

struct TPlatformChoice {
    // For Qt's -platform option; empty leaves the choice to Qt (QT_QPA_PLATFORM or its default).
    std::string Platform;
    // What the game says about its choice, if anything.
    std::optional<std::string> Line;
    // The game cannot start: Line says why.
    bool Fails = false;
};

// Before QApplication, with a display named in the environment.
TPlatformChoice ChoosePlatform();
