// The application object on a page: the forms' lifetime, the page's message loop, and the
// quiet end a page has instead of closing its tab.
#include "Application.h"

#include "EventLoop.h"
#include "Page.h"

TApplication* const Application = new TApplication;

struct TApplication::TDisplay {
    bool FaultShown = false;
};

TApplication::TApplication() : Display(std::make_unique<TDisplay>()) {}

TApplication::~TApplication() = default;

// The page is the display: there is nothing to open.
void TApplication::Initialize() {}

void TApplication::Run()
{
    if (!Terminated && MainFormObject) {
        MainFormObject->Show();
        HandleEventsUntil([](int) { return false; }, 0);
    }
    DestroyForms();
    PageBoxCloseAll();
    if (!Display->FaultShown)
        PageShowEnded();
}

void TApplication::Terminate() { Terminated = true; }

void TApplication::ShowFatalError(const std::string& Message)
{
    Display->FaultShown = true;
    PageShowFault(Message.c_str());
}
