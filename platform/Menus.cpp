// Menu items over QAction: the caption keeps its "&" mnemonic, the shortcut becomes a
// key sequence, and triggering the action runs OnClick.
#include "Menus.h"

#include <QAction>

#include "KeyMapping.h"

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    TShortCut Code = Key & 0xFF;
    if (Shift.Contains(ssShift))
        Code |= scShift;
    if (Shift.Contains(ssCtrl))
        Code |= scCtrl;
    if (Shift.Contains(ssAlt))
        Code |= scAlt;
    return Code;
}

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), ActionObject(new QAction())
{
    QObject::connect(ActionObject, &QAction::triggered, [this] { Click(); });
}

TMenuItem::~TMenuItem()
{
    delete ActionObject;
}

void TMenuItem::SetCaption(const std::string& Value)
{
    CaptionText = Value;
    ActionObject->setSeparator(IsLine());
    ActionObject->setText(QString::fromStdString(Value));
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    ShortCutValue = Value;
    ActionObject->setShortcut(KeySequenceFromShortCut(Value));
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
