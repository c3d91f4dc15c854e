// Qt's own messages about the display, turned into one line of the game's own: at start-up
// (no display server answers, a platform that is missing) and when the connection of a
// running game breaks.
#pragma once

#include <string>

// Prints "glintorb: Line" on standard error, also when it is closed or a broken pipe.
void ReportLine(const std::string& Line);

// Prints Line as ReportLine does and ends the process with status 1 at once. Only the first
// call prints, whichever thread makes it: any later one ends the process silently.
[[noreturn]] void EndWithLine(const std::string& Line);
// EndWithLine for a broken connection to the display server.
[[noreturn]] void EndWithLostConnection();

// Until EndStartupMessages, Qt's messages are kept, not printed. A fatal one (no platform
// could start) prints one line that says why, and ends the process with status 1.
void BeginStartupMessages();
// Qt started but cannot show a window: prints Line alone, dropping what Qt said.
void EndStartupMessagesWithFailure(const std::string& Line);
// Qt started: what it said meanwhile is printed as usual, and from now on a broken
// display connection ends the process with one line and status 1, and nothing Qt says
// after the X connection broke is printed.
void EndStartupMessages();
