// Whether the process may open enough files to run the game at all.
#pragma once

#include <optional>
#include <string>

// The line to end with when the limit on open files (ulimit -n) is too low for the game;
// nothing when it is enough. Below it, libraries fail in ways that say nothing of the
// limit: a GLib abort, a window never painted, a display platform said to be missing.
std::optional<std::string> DescriptorLimitProblem();
