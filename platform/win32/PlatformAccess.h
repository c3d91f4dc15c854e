// The Windows objects behind the framework's public classes. Internal: for the back end
// itself and for tests and benchmarks that drive or read the window directly.
#pragma once

#include "CanvasSurface.h"
#include "Controls.h"
#include "FormWindow.h"
#include "Forms.h"
#include "Graphics.h"
#include "Menus.h"
#include "PaintBoxWidget.h"

struct TPlatformAccess {
    static TFormWindow& Window(const TForm& Form) { return *Form.Window; }
    static TPaintBoxWidget& Widget(const TPaintBox& Box) { return *Box.Widget; }
    static TMenuAction* Action(const TMenuItem& Item) { return Item.Action; }
    static TMenuAction*& ActionSlot(TMenuItem& Item) { return Item.Action; }
    static TCanvasSurface& Surface(TBitmap& Bitmap) { return *Bitmap.SurfaceState; }
    static void CreateFromResource(TForm& Form) { Form.CreateFromResource(); }
    static bool RunShortCut(TForm& Form, WORD Key, TShiftState Shift) { return Form.RunShortCut(Key, Shift); }
    static void KeyDown(TForm& Form, WORD& Key, TShiftState Shift) { Form.KeyDown(Key, Shift); }
    // The window closed: closing the main form ends the application.
    static void Closed(TForm& Form)
    {
        if (Form.WhenClosed)
            Form.WhenClosed();
    }
    // As when the window system lost what the window showed.
    static void InvalidateControls(TForm& Form) { Form.InvalidateControls(); }
};
