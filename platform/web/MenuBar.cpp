// The menu bar over the page's HTML bar: titles and items keep their "&" mnemonic as an
// underlined letter, and show their shortcut's text.
#include "MenuBar.h"

#include "Page.h"

namespace {

void AddItems(TFormWindow& Window, int Title, const TMenuItem& Parent)
{
    for (int Index = 0; Index < Parent.Count(); ++Index) {
        TMenuItem* Item = Parent.Items(Index);
        if (Item->IsLine()) {
            PageMenuAddLine(Title);
            continue;
        }
        // A deeper submenu is shown flat under its title: the game has none.
        if (Item->Count() > 0) {
            AddItems(Window, Title, *Item);
            continue;
        }
        const int Command = static_cast<int>(Window.Commands.size());
        Window.Commands.push_back(Item);
        const std::string& Caption = Item->Caption();
        PageMenuAddItem(Title, VisibleCaption(Caption).c_str(), MnemonicPosition(Caption), MnemonicOf(Caption),
                        ShortCutToText(Item->ShortCut()).c_str(), Command);
    }
}

} // namespace

void FillMenuBar(TFormWindow& Window, const TMainMenu* Menu)
{
    PageMenuClear();
    Window.Commands.clear();
    if (!Menu)
        return;
    for (int Index = 0; Index < Menu->Count(); ++Index) {
        const TMenuItem& Top = *Menu->Items(Index);
        const std::string& Caption = Top.Caption();
        const int Title =
            PageMenuAddTitle(VisibleCaption(Caption).c_str(), MnemonicPosition(Caption), MnemonicOf(Caption));
        AddItems(Window, Title, Top);
    }
}

void RunMenuCommand(const TFormWindow& Window, int Command)
{
    if (Command < 0 || static_cast<std::size_t>(Command) >= Window.Commands.size())
        return;
    Window.Commands[static_cast<std::size_t>(Command)]->Click();
}
