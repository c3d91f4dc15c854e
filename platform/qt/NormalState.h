// Windows of fixed size where the compositor draws no title bars: it may still maximise
// them (weston's Super+Shift+M, Super+Shift+F), and it ends the connection of a maximised
// window that keeps a smaller size. Such a window gives the compositor no maximum size,
// takes the large size for a moment and asks back for its normal state.
#pragma once

class QWidget;

// Whether the compositor holds the window maximised or full screen now.
bool HeldLarge(const QWidget& Window);

// Asks for the window's normal state once the large size the compositor gave is on the
// screen; the compositor then gives the normal size back itself.
void AskBackForNormalState(QWidget& Window);
