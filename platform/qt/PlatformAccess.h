// The Qt objects behind the framework's public classes. Internal: for the back end
// itself and for the window tests and benchmarks that drive or read the window directly.
#pragma once

#include "CanvasSurface.h"
#include "Controls.h"
#include "FormWindow.h"
#include "Forms.h"
#include "Graphics.h"
#include "MenuActions.h"
#include "Menus.h"
#include "PaintBoxWidget.h"

struct TPlatformAccess {
    static TFormWindow& Window(const TForm& Form) { return *Form.Window; }
    static TPaintBoxWidget& Widget(const TPaintBox& Box) { return *Box.Widget; }
    static TMenuAction& Action(const TMenuItem& Item) { return *Item.Action; }
    static TMenuAction*& ActionSlot(TMenuItem& Item) { return Item.Action; }
    static TCanvasSurface& Surface(TBitmap& Bitmap) { return *Bitmap.SurfaceState; }
    static void CreateFromResource(TForm& Form) { Form.CreateFromResource(); }
    // As when the window system lost what the window showed.
    static void InvalidateControls(TForm& Form) { Form.InvalidateControls(); }
};
