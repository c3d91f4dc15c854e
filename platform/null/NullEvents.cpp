// The null back end's display and event loop: the events come from a queue a test fills,
// and the loop ends when it is empty.
#include <deque>
#include <variant>

#include "Application.h"
#include "NullBackEnd.h"

namespace {

struct TScriptedKey {
    WORD Key;
    TShiftState Shift;
};
struct TScriptedMenuCommand {
    TMenuItem* Item;
};
struct TScriptedTap {
    TPaintBox* Box;
    double X;
    double Y;
};
struct TScriptedExpose {};
struct TScriptedClose {};
using TEvent = std::variant<TScriptedKey, TScriptedMenuCommand, TScriptedTap, TScriptedExpose, TScriptedClose>;

std::deque<TEvent>& Queue()
{
    static std::deque<TEvent> Events;
    return Events;
}

void PaintPending(TFormWindow& Window)
{
    for (TPaintBoxWidget* Box : Window.Boxes)
        Box->PaintIfNeeded();
}

void Handle(TForm& Form, const TEvent& Event)
{
    TFormWindow& Window = TFramework::Window(Form);
    if (const auto* Key = std::get_if<TScriptedKey>(&Event)) {
        WORD Code = Key->Key;
        // The menu takes its shortcuts before the form sees the key.
        if (!TFramework::RunShortCut(Form, Code, Key->Shift))
            TFramework::KeyDown(Form, Code, Key->Shift);
    } else if (const auto* Menu = std::get_if<TScriptedMenuCommand>(&Event)) {
        Menu->Item->Click();
    } else if (const auto* Tap = std::get_if<TScriptedTap>(&Event)) {
        TFramework::Tap(*Tap->Box, Tap->X, Tap->Y);
    } else if (std::holds_alternative<TScriptedExpose>(Event)) {
        TFramework::Exposed(Form);
    } else {
        BackEnd::CloseWindow(Window, Form);
    }
    PaintPending(Window);
}

} // namespace

// ---- The application's display

struct TDisplay {
    bool Open = false;
};

TDisplay* BackEnd::MakeDisplay() { return new TDisplay; }
void BackEnd::DestroyDisplay(TDisplay* Display) { delete Display; }

bool BackEnd::OpenDisplay(TDisplay& Display, TApplication& /*Application*/)
{
    Display.Open = true;
    return true;
}

int BackEnd::RunEventLoop(TDisplay& /*Display*/, TApplication& Application)
{
    TForm& Main = *Application.MainForm();
    Main.Show();
    NullEvents::HandleScriptedEvents(Main, [&Application] { return Application.IsTerminated(); });
    return Application.ExitCode();
}

// The loop looks at the application's state after every event.
void BackEnd::EndEventLoop(TDisplay& /*Display*/) {}

void BackEnd::CloseDisplay(TDisplay& Display) { Display.Open = false; }

void BackEnd::ShowFatalError(TDisplay& /*Display*/, const std::string& Message)
{
    NullEvents::ShownBoxes().push_back({"Glintorb", Message});
}

// ---- Message boxes and the scripted events

#ifndef _WIN32
int MessageBoxA(HWND /*Owner*/, const char* Text, const char* Caption, unsigned /*Type*/)
{
    NullEvents::ShownBoxes().push_back({Caption ? Caption : "", Text ? Text : ""});
    return IDOK;
}
#endif

std::vector<NullEvents::TShownBox>& NullEvents::ShownBoxes()
{
    static std::vector<TShownBox> Boxes;
    return Boxes;
}

void NullEvents::Key(WORD Key, TShiftState Shift) { Queue().push_back(TScriptedKey{Key, Shift}); }
void NullEvents::MenuCommand(TMenuItem& Item) { Queue().push_back(TScriptedMenuCommand{&Item}); }
void NullEvents::Tap(TPaintBox& Box, double X, double Y) { Queue().push_back(TScriptedTap{&Box, X, Y}); }
void NullEvents::Expose() { Queue().push_back(TScriptedExpose{}); }
void NullEvents::Close() { Queue().push_back(TScriptedClose{}); }

void NullEvents::Clear() { Queue().clear(); }

void NullEvents::HandleScriptedEvents(TForm& Form, const std::function<bool()>& Done)
{
    // What waits to be painted is painted before the first event, as a window is when shown.
    PaintPending(TFramework::Window(Form));
    while (!Queue().empty() && !Done()) {
        const TEvent Event = Queue().front();
        Queue().pop_front();
        Handle(Form, Event);
    }
}
