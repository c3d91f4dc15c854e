// A message filter on the dialog manager: Space's character goes straight to the control
// with the focus, with no mnemonic looked for.
#include "MessageBoxKeys.h"

#include <cstring>

namespace {

constexpr char DialogClass[] = "#32770";

bool InDialog(HWND Window)
{
    const HWND Top = Window ? GetAncestor(Window, GA_ROOT) : nullptr;
    char Class[sizeof(DialogClass) + 1]{};
    return Top && GetClassNameA(Top, Class, sizeof(Class)) > 0 && std::strcmp(Class, DialogClass) == 0;
}

} // namespace

TMessageBoxKeys::TMessageBoxKeys()
    : Hook(SetWindowsHookExA(WH_MSGFILTER, &TMessageBoxKeys::Filter, nullptr, GetCurrentThreadId()))
{
}

TMessageBoxKeys::~TMessageBoxKeys()
{
    if (Hook)
        UnhookWindowsHookEx(Hook);
}

LRESULT CALLBACK TMessageBoxKeys::Filter(int Code, WPARAM WParam, LPARAM LParam)
{
    // The Info box says "Use Y,X & Cursor": "& " there is text, not Space's mnemonic (the
    // box draws its text with no mnemonics at all). Dispatched here, the character reaches
    // the button as any other; the dialog manager does not see it.
    if (Code == MSGF_DIALOGBOX || Code == MSGF_MESSAGEBOX) {
        MSG* Message = reinterpret_cast<MSG*>(LParam);
        if (Message && Message->message == WM_CHAR && Message->wParam == L' ' && InDialog(Message->hwnd)) {
            DispatchMessageW(Message);
            return 1;
        }
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}
