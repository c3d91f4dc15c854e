// The page's message loop and where each kind of event goes.
#include "EventLoop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Application.h"
#include "BackEndInternals.h"
#include "KeyMapping.h"
#include "MenuBar.h"
#include "Page.h"

namespace {

// Takes events from the page's queue one by one and passes each to the main form, its menu or a
// paint box, with painting left for an empty queue. A dismissed box only has its number stored
// here; the loop that waits for that box finds it through TakeDismissedBox, its Done test. Loops
// can nest, and all of them share this list and stop once the application has ended.
std::vector<int> DismissedBoxes;

std::string EventText(int Index)
{
    char Buffer[64];
    const int Length = PageEventText(Index, Buffer, sizeof Buffer);
    // The reported length is held to 0..63, so the string never reads past the buffer, and a
    // longer text is cut.
    return std::string(Buffer, static_cast<std::size_t>(std::clamp(Length, 0, static_cast<int>(sizeof Buffer) - 1)));
}

void HandleKey(TForm& Form)
{
    WORD Key = VirtualKeyFromBrowser(EventText(0), EventText(1));
    const TShiftState Shift = ShiftStateFromBrowser(PageEventNumber(0) != 0, PageEventNumber(1) != 0,
                                                    PageEventNumber(2) != 0);
    // The menu takes its shortcuts before the form sees the key.
    if (!TFramework::RunShortCut(Form, Key, Shift))
        TFramework::KeyDown(Form, Key, Shift);
}

void HandleEvent(int Kind)
{
    TForm* Form = Application->MainForm();
    switch (Kind) {
    case peKey:
        if (Form)
            HandleKey(*Form);
        break;
    case peMenuCommand:
        if (Form)
            RunMenuCommand(TFramework::Window(*Form), PageEventNumber(0));
        break;
    case peBoxDismissed:
        DismissedBoxes.push_back(PageEventNumber(0));
        break;
    case peCanvasResized:
        if (TPaintBoxWidget* Widget = TPaintBoxWidget::Find(PageEventNumber(0)))
            Widget->Resized(PageEventNumber(1), PageEventNumber(2), PageEventReal(3));
        break;
    case peTap:
        if (TPaintBoxWidget* Widget = TPaintBoxWidget::Find(PageEventNumber(0)))
            Widget->Tapped(PageEventReal(1), PageEventReal(2));
        break;
    default:
        break;
    }
}

} // namespace

void HandleEventsUntil(TDoneTest Done, int Argument)
{
    while (!Application->IsTerminated() && !Done(Argument)) {
        if (const int Kind = PageTakeEvent()) {
            // Going back to the top tests Done after every event, so a loop whose box was just
            // dismissed ends before taking another.
            HandleEvent(Kind);
            continue;
        }
        // As on the desktop, painting waits until nothing else does.
        TPaintBoxWidget::PaintAllPending();
        if (!Application->IsTerminated() && !Done(Argument))
            PageWaitForEvent();
    }
}

bool TakeDismissedBox(int Box)
{
    const auto Found = std::find(DismissedBoxes.begin(), DismissedBoxes.end(), Box);
    if (Found == DismissedBoxes.end())
        return false;
    // Only this box's entry goes. If box 1 is dismissed while a loop inside waits for box 2, the 1
    // stays until the outer loop asks.
    DismissedBoxes.erase(Found);
    return true;
}
