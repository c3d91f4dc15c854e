// The page objects behind the framework's public classes, for the back end itself and the
// event loop that hands keys and menu commands to the form.
#pragma once

#include "CanvasSurface.h"
#include "Controls.h"
#include "FormWindow.h"
#include "Forms.h"
#include "Graphics.h"
#include "PaintBoxWidget.h"

struct TPlatformAccess {
    static TFormWindow& Window(const TForm& Form) { return *Form.Window; }
    static TPaintBoxWidget& Widget(const TPaintBox& Box) { return *Box.Widget; }
    static TCanvasSurface& Surface(TBitmap& Bitmap) { return *Bitmap.SurfaceState; }
    static void KeyDown(TForm& Form, WORD& Key, TShiftState Shift) { Form.KeyDown(Key, Shift); }
    static bool RunShortCut(TForm& Form, WORD Key, TShiftState Shift) { return Form.RunShortCut(Key, Shift); }
};
