// What every back end's form does alike: building itself from its resource, its OnCreate
// and OnDestroy, its caption, position and client size, painting and closing through its
// window, and handing keys to its handler or its menu's shortcuts.
#include "Forms.h"

#include <vector>

#include "BackEnd.h"
#include "FormLoader.h"
#include "Resources.h"

TForm::TForm(TComponent* Owner) : TWinControl(Owner), Window(BackEnd::MakeFormWindow(*this)) {}

TForm::~TForm()
{
    // The controls live on the window: free them first.
    DestroyComponents();
    BackEnd::DestroyFormWindow(Window);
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
    BackEnd::BuildMenuBar(*Window, MainMenuComponent);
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

void TForm::SetCaption(const std::string& Value)
{
    CaptionText = Value;
    BackEnd::SetCaption(*Window, Value);
}

int TForm::Left() const { return BackEnd::WindowPosition(*Window).X; }
int TForm::Top() const { return BackEnd::WindowPosition(*Window).Y; }
void TForm::SetLeft(int Value) { BackEnd::MoveWindow(*Window, Value, Top()); }
void TForm::SetTop(int Value) { BackEnd::MoveWindow(*Window, Left(), Value); }

void TForm::SetClientWidth(int Value)
{
    BackEnd::SetClientSize(*Window, Value, ClientHeight());
    Realign();
}

void TForm::SetClientHeight(int Value)
{
    BackEnd::SetClientSize(*Window, ClientWidth(), Value);
    Realign();
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    Border = Value;
    BackEnd::SetBorderStyle(*Window, Value);
}

void TForm::SetColor(TColor Value)
{
    BackgroundColor = Value;
    BackEnd::SetColor(*Window, Value);
}

void TForm::Update()
{
    std::vector<TPaintBoxWidget*> Boxes;
    Boxes.reserve(Controls().size());
    for (TPaintBox* Control : Controls())
        Boxes.push_back(&TFramework::Widget(*Control));
    BackEnd::PaintNow(*Window, Boxes);
}

void TForm::Close() { BackEnd::CloseWindow(*Window, *this); }

void TForm::Show() { BackEnd::ShowWindow(*Window); }

void TForm::InvalidateControls()
{
    for (TPaintBox* Control : Controls())
        BackEnd::InvalidatePaintBox(TFramework::Widget(*Control));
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
