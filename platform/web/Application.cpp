// The application's display on a page: the page's message loop, and the quiet end a page has
// instead of closing its tab.
#include "Application.h"
#include "BackEnd.h"

#include "EventLoop.h"
#include "Page.h"

struct TDisplay {
    bool FaultShown = false;
};

TDisplay* BackEnd::MakeDisplay() { return new TDisplay; }

void BackEnd::DestroyDisplay(TDisplay* Display) { delete Display; }

// The page is the display: there is nothing to open.
bool BackEnd::OpenDisplay(TDisplay& /*Display*/, TApplication& /*Application*/) { return true; }

int BackEnd::RunEventLoop(TDisplay& /*Display*/, TApplication& Application)
{
    Application.MainForm()->Show();
    HandleEventsUntil([](int) { return false; }, 0);
    return Application.ExitCode();
}

// The loop looks at the application's state after every event.
void BackEnd::EndEventLoop(TDisplay& /*Display*/) {}

void BackEnd::CloseDisplay(TDisplay& Display)
{
    PageBoxCloseAll();
    if (!Display.FaultShown)
        PageShowEnded();
}

void BackEnd::ShowFatalError(TDisplay& Display, const std::string& Message)
{
    Display.FaultShown = true;
    PageShowFault(Message.c_str());
}
