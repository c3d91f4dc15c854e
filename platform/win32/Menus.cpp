// The menu bar as a Win32 menu: captions keep their "&" mnemonics, a shortcut's text
// follows its caption after a tab, and each leaf item gets a command of its own.

#include <memory>
#include <vector>

#include "BackEndInternals.h"
#include "FormWindow.h"

namespace {

// The first command; 0 means no command to Windows.
constexpr UINT FirstCommand = 100;

void AddItem(HMENU Parent, TMenuItem& Item, std::vector<std::unique_ptr<TMenuAction>>& Actions)
{
    if (Item.Count() > 0) {
        const HMENU Submenu = CreatePopupMenu();
        for (int Index = 0; Index < Item.Count(); ++Index)
            AddItem(Submenu, *Item.Items(Index), Actions);
        AppendMenuA(Parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Submenu), Item.Caption().c_str());
        return;
    }
    if (Item.IsLine()) {
        AppendMenuA(Parent, MF_SEPARATOR, 0, nullptr);
        return;
    }
    const UINT Command = FirstCommand + static_cast<UINT>(Actions.size());
    Actions.push_back(std::make_unique<TMenuAction>(Command, Item));
    TFramework::ActionSlot(Item) = Actions.back().get();
    std::string Text = Item.Caption();
    const std::string ShortCut = ShortCutToText(Item.ShortCut());
    if (!ShortCut.empty())
        Text += "\t" + ShortCut;
    AppendMenuA(Parent, MF_STRING, Command, Text.c_str());
}

} // namespace

void BackEnd::BuildMenuBar(TFormWindow& Window, const TMainMenu* Menu)
{
    std::vector<std::unique_ptr<TMenuAction>> Actions;
    HMENU Bar = nullptr;
    if (Menu && Menu->Count() > 0) {
        Bar = CreateMenu();
        for (int Index = 0; Index < Menu->Count(); ++Index)
            AddItem(Bar, *Menu->Items(Index), Actions);
    }
    Window.SetMenuBar(Bar, std::move(Actions));
}
