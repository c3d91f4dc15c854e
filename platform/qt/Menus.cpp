// The menu bar over QMenuBar: each leaf item becomes a QAction whose caption keeps its
// "&" mnemonic, whose shortcut becomes a key sequence, and whose trigger runs OnClick.
#include "MenuActions.h"

#include <QMenu>

#include "BackEndInternals.h"
#include "KeyMapping.h"

namespace {

// The bar and its menus alike: a leaf becomes an action, an item with items a submenu.
template <class TContainer>
void AddMenuItem(TContainer& Container, QObject& Owner, TMenuItem& Item)
{
    if (Item.Count() == 0) {
        auto* Action = new TMenuAction(&Owner);
        Action->setSeparator(Item.IsLine());
        // A separator shows only its line: a style draws a separator's text beside it.
        Action->setText(Item.IsLine() ? QString() : QString::fromStdString(Item.Caption()));
        Action->setShortcut(KeySequenceFromShortCut(Item.ShortCut()));
        QObject::connect(Action, &QAction::triggered, [&Item] { Item.Click(); });
        delete TFramework::ActionSlot(Item);
        TFramework::ActionSlot(Item) = Action;
        Container.addAction(Action);
        return;
    }
    QMenu* Submenu = Container.addMenu(QString::fromStdString(Item.Caption()));
    for (int Index = 0; Index < Item.Count(); ++Index)
        AddMenuItem(*Submenu, Owner, *Item.Items(Index));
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
        AddMenuItem(Bar, Bar, *Menu->Items(Index));
    Bar.show();
}
