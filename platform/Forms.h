// Forms and the application object. A form is built from its resource, the text that
// lists its components, their properties and the names of the handlers their events
// call; the form class declares those components and handlers by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"
#include "Menus.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TFormWindow;
class TForm;

// What a form class offers its resource: component fields to fill and handlers to bind.
class TPublishedTable {
public:
    template <class TComponentClass>
    void Component(const std::string& Name, TComponentClass*& Field)
    {
        Components[Name] = [&Field](TComponent* Made) {
            auto* Typed = dynamic_cast<TComponentClass*>(Made);
            if (Typed)
                Field = Typed;
            return Typed != nullptr;
        };
    }

    template <class TObjectClass, class TMethodClass>
    void Handler(const std::string& Name, TObjectClass* Object, void (TMethodClass::*Method)(TObject*))
    {
        NotifyHandlers[Name] = [Object, Method](TObject* Sender) { (Object->*Method)(Sender); };
    }

    template <class TObjectClass, class TMethodClass>
    void Handler(const std::string& Name, TObjectClass* Object,
                 void (TMethodClass::*Method)(TObject*, WORD&, TShiftState))
    {
        KeyHandlers[Name] = [Object, Method](TObject* Sender, WORD& Key, TShiftState Shift) {
            (Object->*Method)(Sender, Key, Shift);
        };
    }

    // Fills the field of that name; false when it holds another class.
    using TFieldSetter = std::function<bool(TComponent*)>;
    std::map<std::string, TFieldSetter> Components;
    std::map<std::string, TNotifyEvent> NotifyHandlers;
    std::map<std::string, TKeyEvent> KeyHandlers;
};

class TForm : public TComponent {
public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;

    // The class name, which also names the form's resource.
    virtual const char* ClassName() const = 0;

    std::string Caption() const;
    void SetCaption(const std::string& Value);
    int Left() const;
    int Top() const;
    void SetLeft(int Value);
    void SetTop(int Value);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    TFormBorderStyle BorderStyle() const { return Border; }
    void SetBorderStyle(TFormBorderStyle Value);
    TColor Color() const { return BackgroundColor; }
    void SetColor(TColor Value);
    TMainMenu* Menu() const { return MainMenuComponent; }
    void SetMenu(TMainMenu* Value) { MainMenuComponent = Value; }
    TFont* const Font;

    // Design-time values kept for completeness: the window is laid out in logical pixels
    // and Qt scales it for the screen.
    bool OldCreateOrder = false;
    int PixelsPerInch = 96;
    int TextHeight = 13;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TKeyEvent OnKeyDown;

    // Paints at once whatever waits to be painted.
    void Update();
    // Closes the form; closing the main form ends the application.
    void Close();
    void Show();

    // Creation and destruction as the application runs them: from the resource, then
    // OnCreate; OnDestroy while the form is still whole.
    void CreateFromResource();
    void Destroying();

    TFormWindow* Window() const { return WindowObject; }
    void AddControl(TPaintBox* Control);
    const std::vector<TPaintBox*>& Controls() const { return ControlList; }
    // Called when the window system needs the window repainted.
    void InvalidateControls();
    void KeyDown(WORD& Key, TShiftState Shift);

protected:
    virtual void DeclarePublished(TPublishedTable& Table) = 0;

private:
    void BuildMenuBar();

    TFont FontValue;
    TFormWindow* WindowObject;
    TFormBorderStyle Border = TFormBorderStyle::bsSizeable;
    TColor BackgroundColor = clBtnFace;
    TMainMenu* MainMenuComponent = nullptr;
    std::vector<TPaintBox*> ControlList;
    bool Destroyed = false;
};

class TApplication {
public:
    TApplication();
    ~TApplication();

    // Opens the connection to the display. Without a display it says so and the
    // application ends with a failure status instead of running.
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

    // Shows the main form and handles events until it closes; then destroys the forms.
    void Run();
    // Ends the event loop, also from inside a nested one (an open message box).
    void Terminate();

    TForm* MainForm() const { return MainFormObject; }
    bool IsTerminated() const { return Terminated; }
    int ExitCode() const { return ExitStatus; }
    // Reports a fault that stops the program: on standard error, and in a box when a
    // display is open.
    void ShowFatalError(const std::string& Message);
    // OnDestroy and deletion of every form, newest first.
    void DestroyForms();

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
    struct TQtState;
    std::unique_ptr<TQtState> Qt;
};

extern TApplication* Application;
