// Message boxes on the page: non-modal boxes beside the board, one element per line; the
// call returns when its box is dismissed, handling the game's events meanwhile, as an
// ownerless box's own message loop does on the desktop.
#include "MessageBox.h"

#include <string>

#include "EventLoop.h"
#include "MessageLines.h"
#include "Page.h"

int MessageBoxA(HWND /*Owner*/, const char* Text, const char* Caption, unsigned /*Type*/)
{
    const int Box = PageBoxOpen(Caption ? Caption : "");
    for (const std::string& Line : MessageLines(Text ? Text : ""))
        PageBoxAddLine(Box, Line.c_str());
    PageBoxShow(Box);
    HandleEventsUntil(TakeDismissedBox, Box);
    return IDOK;
}
