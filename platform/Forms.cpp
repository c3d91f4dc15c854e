// What every back end's form does alike: building itself from its resource, its OnCreate
// and OnDestroy, its client size, and handing keys to its handler or its menu's shortcuts.
#include "Forms.h"

#include "FormLoader.h"
#include "FormWindow.h" // the back end's
#include "Resources.h"

TForm::~TForm()
{
    // The controls live on the window: free them first.
    DestroyComponents();
    delete Window;
}

void TForm::CreateFromResource()
{
    const auto Text = FindResourceData(ClassName());
    if (!Text)
        throw EResourceError(0, std::string("no form resource for ") + ClassName());
    TPublishedTable Published;
    DeclarePublished(Published);
    LoadForm(*this, ReadFormResource(*Text), Published);
    // Menus are built once, after loading, when every item and caption is known.
    BuildMenuBar();
    if (OnCreate)
        OnCreate(this);
}

void TForm::Destroying()
{
    if (Destroyed)
        return;
    Destroyed = true;
    if (OnDestroy)
        OnDestroy(this);
}

void TForm::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TForm::SetClientWidth(int Value)
{
    ResizeClientArea(Value, ClientHeight());
    Realign();
}

void TForm::SetClientHeight(int Value)
{
    ResizeClientArea(ClientWidth(), Value);
    Realign();
}

bool TForm::RunShortCut(WORD Key, TShiftState Shift)
{
    if (!MainMenuComponent)
        return false;
    TMenuItem* Item = MainMenuComponent->FindShortCut(ShortCutOf(Key, Shift));
    if (!Item)
        return false;
    Item->Click();
    return true;
}
