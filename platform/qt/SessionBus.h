// A session bus that takes connections but never answers: libdbus would wait for it for
// good, holding the game's start in Qt's accessibility bridge.
#pragma once

#include <optional>
#include <string>

// Before QApplication: asks the session bus the game would use (DBUS_SESSION_BUS_ADDRESS,
// else the runtime directory's bus) for the first word of a D-Bus handshake. When it takes
// the connection but does not answer within half a second, points the variable nowhere, so the
// game runs without it and so without accessibility, and returns the line that says so.
std::optional<std::string> BypassSilentSessionBus();
