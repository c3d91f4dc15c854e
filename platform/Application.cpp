// What every back end's application does alike: owning the forms, building each from its
// resource, and destroying them newest first.
#include "Application.h"

#include <exception>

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
