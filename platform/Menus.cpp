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

namespace {

// A caption read once: the text as shown and where its mnemonic letter stands in it.
struct TCaptionMarks {
    std::string Text;
    int Mnemonic = -1;
};

TCaptionMarks ReadCaption(const std::string& Caption)
{
    TCaptionMarks Marks;
    for (std::size_t Index = 0; Index < Caption.size(); ++Index) {
        if (Caption[Index] == '&') {
            if (Index + 1 == Caption.size())
                break; // a trailing mark shows nothing
            ++Index;
            // "&&" is a plain "&"; only the first single mark names the mnemonic.
            if (Caption[Index] != '&' && Marks.Mnemonic < 0)
                Marks.Mnemonic = static_cast<int>(Marks.Text.size());
        }
        Marks.Text += Caption[Index];
    }
    return Marks;
}

} // namespace

char MnemonicOf(const std::string& Caption)
{
    const TCaptionMarks Marks = ReadCaption(Caption);
    if (Marks.Mnemonic < 0)
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(Marks.Text[static_cast<std::size_t>(Marks.Mnemonic)])));
}

int MnemonicPosition(const std::string& Caption)
{
    return ReadCaption(Caption).Mnemonic;
}

std::string VisibleCaption(const std::string& Caption)
{
    return ReadCaption(Caption).Text;
}
