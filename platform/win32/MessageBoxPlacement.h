// The help boxes open beside the game's window, not in the middle of the screen where
// Windows puts a box with no owner.
#pragma once

#include <map>

#include "BoxPlacement.h"
#include "WindowsApi.h"

// While it lives, each message box the thread opens is moved beside the main form's window
// as it is first activated (a CBT hook, the documented moment to move one), each further
// box in the next free place. The boxes stay ownerless. Made on the thread that shows them.
class TMessageBoxPlacement {
public:
    TMessageBoxPlacement();
    ~TMessageBoxPlacement();
    TMessageBoxPlacement(const TMessageBoxPlacement&) = delete;
    TMessageBoxPlacement& operator=(const TMessageBoxPlacement&) = delete;

private:
    static LRESULT CALLBACK Watch(int Code, WPARAM WParam, LPARAM LParam);
    void Activating(HWND Window);
    void Destroying(HWND Window);

    HHOOK Hook = nullptr;
    // The boxes placed and still open, with their places.
    std::map<HWND, int> Placed;
    TBoxSlots Slots;
};
