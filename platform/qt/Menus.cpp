// Menu items over QAction: the caption keeps its "&" mnemonic, the shortcut becomes a
// key sequence, and triggering the action runs OnClick. The menu bar is built from them.
#include "Menus.h"

#include <QMenu>

#include "KeyMapping.h"
#include "MenuActions.h"
#include "PlatformAccess.h"

namespace {

// The bar and its menus alike: a leaf becomes an action, an item with items a submenu.
template <class TContainer>
void AddMenuItem(TContainer& Container, const TMenuItem& Item)
{
    if (Item.Count() == 0) {
        Container.addAction(&TPlatformAccess::Action(Item));
        return;
    }
    QMenu* Submenu = Container.addMenu(QString::fromStdString(Item.Caption()));
    for (int Index = 0; Index < Item.Count(); ++Index)
        AddMenuItem(*Submenu, *Item.Items(Index));
}

} // namespace

void FillMenuBar(QMenuBar& Bar, const TMainMenu* Menu)
{
    Bar.clear();
    if (!Menu) {
        Bar.hide();
        return;
    }
    for (int Index = 0; Index < Menu->Count(); ++Index)
        AddMenuItem(Bar, *Menu->Items(Index));
    Bar.show();
}

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), Action(new TMenuAction())
{
    QObject::connect(Action, &QAction::triggered, [this] { Click(); });
}

TMenuItem::~TMenuItem()
{
    delete Action;
}

void TMenuItem::SetCaption(const std::string& Value)
{
    CaptionText = Value;
    Action->setSeparator(IsLine());
    // A separator shows only its line: a style draws a separator's text beside it.
    Action->setText(IsLine() ? QString() : QString::fromStdString(Value));
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    ShortCutValue = Value;
    Action->setShortcut(KeySequenceFromShortCut(Value));
}

void TMenuItem::Add(TMenuItem* Item)
{
    Children.push_back(Item);
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

TMainMenu::TMainMenu(TComponent* Owner) : TComponent(Owner) {}
