// Space presses a message box's focused button, as in every Windows message box, whatever
// its text holds.
#pragma once

#include "WindowsApi.h"

// While it lives, the thread's dialog boxes take no ampersand before a space in a control's
// text for the mnemonic of Space: the dialog manager would move the focus there, and the
// button that Space was pressing would let go without a click. Made on the thread that shows
// the boxes.
class TMessageBoxKeys {
public:
    TMessageBoxKeys();
    ~TMessageBoxKeys();
    TMessageBoxKeys(const TMessageBoxKeys&) = delete;
    TMessageBoxKeys& operator=(const TMessageBoxKeys&) = delete;

private:
    static LRESULT CALLBACK Filter(int Code, WPARAM WParam, LPARAM LParam);
    HHOOK Hook = nullptr;
};
