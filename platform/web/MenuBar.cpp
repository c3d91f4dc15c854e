// The menu bar over the page's HTML bar: titles and items keep their "&" mnemonic as an
// underlined letter, and show their shortcut's text.
#include "MenuBar.h"

#include "Page.h"

namespace {

// Where the mnemonic letter stands in the caption as shown; -1 when none is marked.
int MnemonicIndex(const std::string& Caption)
{
    for (std::size_t Index = 0; Index + 1 < Caption.size(); ++Index)
        if (Caption[Index] == '&') {
            if (Caption[Index + 1] != '&')
                return static_cast<int>(VisibleCaption(Caption.substr(0, Index)).size());
            ++Index;
        }
    return -1;
}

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
        PageMenuAddItem(Title, VisibleCaption(Item->Caption()).c_str(), MnemonicIndex(Item->Caption()),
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
        const int Title = PageMenuAddTitle(VisibleCaption(Top.Caption()).c_str(), MnemonicIndex(Top.Caption()));
        AddItems(Window, Title, Top);
    }
}

void RunMenuCommand(const TFormWindow& Window, int Command)
{
    if (Command < 0 || static_cast<std::size_t>(Command) >= Window.Commands.size())
        return;
    Window.Commands[static_cast<std::size_t>(Command)]->Click();
}
