// The main menu and its items. A shortcut is the framework's integer code (ShortCuts.h).
#pragma once

#include <string>
#include <vector>

#include "Classes.h"
#include "ShortCuts.h"

class TMenuAction; // the back end's menu entry
struct TPlatformAccess;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* Owner);
    ~TMenuItem() override;

    // "&" marks the mnemonic letter; "-" makes the item a separator line.
    const std::string& Caption() const { return CaptionText; }
    void SetCaption(const std::string& Value);
    TShortCut ShortCut() const { return ShortCutValue; }
    void SetShortCut(TShortCut Value);
    TNotifyEvent OnClick;

    void Add(TMenuItem* Item);
    int Count() const { return static_cast<int>(Children.size()); }
    TMenuItem* Items(int Index) const { return Children.at(static_cast<std::size_t>(Index)); }
    bool IsLine() const { return CaptionText == "-"; }

    // Runs OnClick, as choosing the item does.
    void Click();

private:
    friend struct TPlatformAccess;

    std::string CaptionText;
    TShortCut ShortCutValue = 0;
    std::vector<TMenuItem*> Children;
    TMenuAction* Action;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* Owner);

    void Add(TMenuItem* Item) { TopItems.push_back(Item); }
    int Count() const { return static_cast<int>(TopItems.size()); }
    TMenuItem* Items(int Index) const { return TopItems.at(static_cast<std::size_t>(Index)); }

private:
    std::vector<TMenuItem*> TopItems;
};
