// The lines of a message box's text. The game joins its lines with LF CR, as the desktop
// it came from did; a box that shows lines itself must not show the stray CR.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Line breaks of any convention (LF, CR, CR LF or LF CR) each end one line.
std::vector<std::string> MessageLines(std::string_view Text);
