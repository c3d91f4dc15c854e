// The application object: it opens the display, makes the forms, runs the event loop
// and takes everything down again at the end of Run, never later.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"

struct TDisplay;

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Opens the connection to the display. When there is none, or it cannot show a
    // window, it says so in one line and the application ends with status 1 instead of
    // running.
    void Initialize();

    // Creates the form from its resource and keeps it until the application ends;
    // the first form created is the main form.
    template <class TFormClass>
    void CreateForm(TFormClass*& Reference)
    {
        if (Terminated)
            return;
        auto* Form = new TFormClass(nullptr);
        Reference = Form;
        Adopt(Form, [&Reference] { Reference = nullptr; });
    }

    // Shows the main form and handles events until it closes; then destroys the forms
    // and closes the display.
    void Run();
    // Ends the event loop, also from inside a nested one (an open message box).
    void Terminate();

    TForm* MainForm() const { return MainFormObject; }
    bool IsTerminated() const { return Terminated; }
    int ExitCode() const { return ExitStatus; }
    // Reports a fault that stops the program: on standard error, and in a box when a
    // window can be shown.
    void ShowFatalError(const std::string& Message);
    // OnDestroy and deletion of every form, newest first.
    void DestroyForms();
    // OnDestroy of every form, newest first, the forms kept: for an end of the process that
    // comes at once, with nothing left to take down.
    void TellFormsTheyGo();

private:
    void Adopt(TForm* Form, std::function<void()> ClearReference);

    struct TOwnedForm {
        std::unique_ptr<TForm> Form;
        std::function<void()> ClearReference;
    };
    std::vector<TOwnedForm> Forms;
    TForm* MainFormObject = nullptr;
    bool Terminated = false;
    int ExitStatus = 0;
    // The back end's connection to the window system.
    TDisplay* const Display;
};

// The one application object. It lives for the whole process and is never destroyed by
// static destruction: Run ends everything in good order, and a broken display connection
// ends the process at once.
extern TApplication* const Application;
