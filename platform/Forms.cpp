// What every back end's form does alike: building itself from its resource, its OnCreate
// and OnDestroy, and handing keys to its handler or its menu's shortcuts.
#include "Forms.h"

#include "FormLoader.h"
#include "Resources.h"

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
