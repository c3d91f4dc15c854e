// Menu items and the main menu: the tree a form resource builds, searched by shortcut
// for the back ends that match shortcuts themselves.
#include "Menus.h"

#include <cctype>

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner) {}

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

namespace {

TMenuItem* FindIn(TMenuItem* Item, TShortCut Code)
{
    // Only leaves can match: an item with children is searched through and its own shortcut
    // ignored. The first match in menu order wins.
    if (Item->Count() == 0)
        return !Item->IsLine() && Item->ShortCut() == Code ? Item : nullptr;
    for (int Index = 0; Index < Item->Count(); ++Index)
        if (TMenuItem* Found = FindIn(Item->Items(Index), Code))
            return Found;
    return nullptr;
}

} // namespace

TMenuItem* TMainMenu::FindShortCut(TShortCut Code) const
{
    // 0 is what an item without a shortcut holds and what ShortCutOf gives for keys above 0xFF;
    // without this test such a key would find the first leaf that has no shortcut.
    if (Code == 0)
        return nullptr;
    for (TMenuItem* Item : TopItems)
        if (TMenuItem* Found = FindIn(Item, Code))
            return Found;
    return nullptr;
}

char MnemonicOf(const std::string& Caption)
{
    // Stops one short of the end, so a trailing "&" marks nothing. "A && &b" skips the pair and
    // gives 'B'.
    for (std::size_t Index = 0; Index + 1 < Caption.size(); ++Index)
        if (Caption[Index] == '&') {
            if (Caption[Index + 1] != '&')
                return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[Index + 1])));
            ++Index; // "&&" is a plain "&"
        }
    return 0;
}

std::string VisibleCaption(const std::string& Caption)
{
    std::string Text;
    for (std::size_t Index = 0; Index < Caption.size(); ++Index) {
        // Drops the mark and keeps whatever follows it, so "A&&B &C" becomes "A&B C"; a lone "&"
        // at the end is dropped.
        if (Caption[Index] == '&' && Index + 1 < Caption.size())
            ++Index;
        else if (Caption[Index] == '&')
            continue;
        Text += Caption[Index];
    }
    return Text;
}
