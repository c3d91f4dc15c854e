// The main menu and its items. A shortcut is the framework's integer code (ShortCuts.h).
// The items are plain data; each back end builds its own menu bar from them once the
// form's resource has been loaded.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"
#include "ShortCuts.h"

class TMenuAction; // the back end's menu entry, made when it builds the menu bar
struct TFramework;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* Owner);

    // "&" marks the mnemonic letter ("&&" is a plain "&"); "-" makes the item a separator.
    const std::string& Caption() const { return CaptionText; }
    void SetCaption(const std::string& Value) { CaptionText = Value; }
    TShortCut ShortCut() const { return ShortCutValue; }
    void SetShortCut(TShortCut Value) { ShortCutValue = Value; }
    TNotifyEvent OnClick;

    void Add(TMenuItem* Item);
    int Count() const { return static_cast<int>(Children.size()); }
    TMenuItem* Items(int Index) const { return Children.at(static_cast<std::size_t>(Index)); }
    bool IsLine() const { return CaptionText == "-"; }

    // Runs OnClick, as choosing the item does.
    void Click();

private:
    friend struct TFramework;

    std::string CaptionText;
    TShortCut ShortCutValue = 0;
    std::vector<TMenuItem*> Children;
    TMenuAction* Action = nullptr; // owned by the back end's menu bar
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* Owner);

    void Add(TMenuItem* Item) { TopItems.push_back(Item); }
    int Count() const { return static_cast<int>(TopItems.size()); }
    TMenuItem* Items(int Index) const { return TopItems.at(static_cast<std::size_t>(Index)); }

    // The item, at any depth, whose shortcut this is; nullptr when none has it.
    TMenuItem* FindShortCut(TShortCut Code) const;

private:
    std::vector<TMenuItem*> TopItems;
};

// The mnemonic letter a caption marks, upper-cased; 0 when it marks none.
char MnemonicOf(const std::string& Caption);
// Where the mnemonic letter stands in the caption as shown; -1 when none is marked.
int MnemonicPosition(const std::string& Caption);
// The caption as shown: without its "&" marks, "&&" read as "&".
std::string VisibleCaption(const std::string& Caption);
