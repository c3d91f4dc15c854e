// What every back end's application does alike: owning the forms, building each from its
// resource, running until terminated and destroying them newest first; the display, the
// event loop and the fatal box are the back end's.
#include "Application.h"

#include <exception>

#include "BackEnd.h"

TApplication* const Application = new TApplication;

TApplication::TApplication() : Display(BackEnd::MakeDisplay()) {}

TApplication::~TApplication() { BackEnd::DestroyDisplay(Display); }

void TApplication::Initialize()
{
    if (BackEnd::OpenDisplay(*Display, *this))
        return;
    Terminated = true;
    ExitStatus = 1;
}

void TApplication::Run()
{
    if (!Terminated && MainFormObject)
        ExitStatus = BackEnd::RunEventLoop(*Display, *this);
    DestroyForms();
    BackEnd::CloseDisplay(*Display);
}

void TApplication::Terminate()
{
    if (Terminated)
        return;
    Terminated = true;
    BackEnd::EndEventLoop(*Display);
}

void TApplication::ShowFatalError(const std::string& Message) { BackEnd::ShowFatalError(*Display, Message); }

// The first form adopted becomes the main form, and closing it ends the application.
void TApplication::Adopt(TForm* Form, std::function<void()> ClearReference)
{
    // Owned before it is built, so that a failed build can drop the form by removing the last
    // entry.
    Forms.push_back({std::unique_ptr<TForm>(Form), std::move(ClearReference)});
    if (!MainFormObject) {
        MainFormObject = Form;
        Form->WhenClosed = [this] { Terminate(); };
    }
    try {
        Form->CreateFromResource();
    } catch (const std::exception& Error) {
        ShowFatalError(std::string("the window cannot be built from its form resource: ") + Error.what());
        Forms.back().ClearReference();
        Forms.pop_back();
        if (MainFormObject == Form)
            MainFormObject = nullptr;
        Terminated = true;
        ExitStatus = 1;
    }
}

void TApplication::DestroyForms()
{
    // Destroying runs while the caller's reference still points to the form. Both pointers to it
    // are cleared before Last leaves scope and deletes it.
    while (!Forms.empty()) {
        TOwnedForm Last = std::move(Forms.back());
        Forms.pop_back();
        Last.Form->Destroying();
        if (MainFormObject == Last.Form.get())
            MainFormObject = nullptr;
        Last.ClearReference();
    }
}

void TApplication::TellFormsTheyGo()
{
    for (auto Owned = Forms.rbegin(); Owned != Forms.rend(); ++Owned)
        Owned->Form->Destroying();
}
