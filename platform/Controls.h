// Visual controls. The game has one: the paint box, an area that its owner draws on
// through its canvas, from the paint handler or at any other moment.
#pragma once

#include <memory>

#include "Classes.h"
#include "Graphics.h"

enum class TControlStyleMember { csOpaque };
using TControlStyle = TSet<TControlStyleMember>;
inline constexpr TControlStyleMember csOpaque = TControlStyleMember::csOpaque;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
inline constexpr TAlign alNone = TAlign::alNone;
inline constexpr TAlign alTop = TAlign::alTop;
inline constexpr TAlign alBottom = TAlign::alBottom;
inline constexpr TAlign alLeft = TAlign::alLeft;
inline constexpr TAlign alRight = TAlign::alRight;
inline constexpr TAlign alClient = TAlign::alClient;

class TForm;
class TPaintBoxWidget;

class TPaintBox : public TComponent {
public:
    explicit TPaintBox(TComponent* Owner);
    ~TPaintBox() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int Left, int Top, int Width, int Height);

    TAlign Align() const { return AlignValue; }
    void SetAlign(TAlign Value);
    TControlStyle ControlStyle() const { return Style; }
    void SetControlStyle(TControlStyle Value);

    TNotifyEvent OnPaint;

    // Places the control on the form's client area.
    void SetParent(TForm* Form);
    TPaintBoxWidget* Widget() const { return WidgetObject; }

private:
    TPaintBoxWidget* WidgetObject;

public:
    // Draws on what the window shows: changes appear at the next repaint, at once after
    // the form's Update.
    TCanvas* const Canvas;

private:
    TAlign AlignValue = alNone;
    TControlStyle Style;
};
