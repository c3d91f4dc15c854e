// Forms. A form is built from its resource, the text that lists its components, their
// properties and the names of the handlers their events call; the form class declares
// those components and handlers by name.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"
#include "Menus.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TApplication;
class TFormWindow; // the back end's top-level window
struct TFramework;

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

    template <class TObjectClass, class TMethodClass>
    void Handler(const std::string& Name, TObjectClass* Object, void (TMethodClass::*Method)(TObject*, double, double))
    {
        TapHandlers[Name] = [Object, Method](TObject* Sender, double X, double Y) { (Object->*Method)(Sender, X, Y); };
    }

    // Fills the field of that name; false when it holds another class.
    using TFieldSetter = std::function<bool(TComponent*)>;
    std::map<std::string, TFieldSetter> Components;
    std::map<std::string, TNotifyEvent> NotifyHandlers;
    std::map<std::string, TKeyEvent> KeyHandlers;
    std::map<std::string, TTapEvent> TapHandlers;
};

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;

    // The class name, which also names the form's resource.
    virtual const char* ClassName() const = 0;

    std::string Caption() const { return CaptionText; }
    void SetCaption(const std::string& Value);
    int Left() const;
    int Top() const;
    void SetLeft(int Value);
    void SetTop(int Value);
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    TFormBorderStyle BorderStyle() const { return Border; }
    void SetBorderStyle(TFormBorderStyle Value);
    TColor Color() const { return BackgroundColor; }
    void SetColor(TColor Value);
    TMainMenu* Menu() const { return MainMenuComponent; }
    void SetMenu(TMainMenu* Value) { MainMenuComponent = Value; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TKeyEvent OnKeyDown;

    // Paints at once whatever waits to be painted.
    void Update();
    // Closes the form; closing the main form ends the application.
    void Close();
    void Show();

protected:
    virtual void DeclarePublished(TPublishedTable& Table) = 0;
    TFormWindow& NativeWindow() const override { return *Window; }

private:
    friend class TApplication;
    friend struct TFramework;

    // Creation and destruction as the application runs them: from the resource, then
    // OnCreate; OnDestroy while the form is still whole.
    void CreateFromResource();
    void Destroying();
    void KeyDown(WORD& Key, TShiftState Shift);
    // Runs the menu item whose shortcut the key is, for back ends that match shortcuts
    // themselves; false when no item has it.
    bool RunShortCut(WORD Key, TShiftState Shift);
    // The window system lost what the window showed: paint it again from the game state.
    void InvalidateControls();

    TFormWindow* Window;
    std::string CaptionText;
    // Set by the application on its main form: closing that one ends the application.
    std::function<void()> WhenClosed;
    TFormBorderStyle Border = TFormBorderStyle::bsSizeable;
    TColor BackgroundColor = clBtnFace;
    TMainMenu* MainMenuComponent = nullptr;
    bool Destroyed = false;
};
