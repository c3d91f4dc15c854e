// Visual controls and the container that lays them out. The game has one control: the
// paint box, an area its owner draws on through its canvas, from the paint handler or at
// any other moment. The form is the container.
#pragma once

#include <vector>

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

class TFormWindow;     // the back end's window whose client area holds a container's controls
class TPaintBoxWidget; // the back end's widget behind a paint box
class TPaintBox;
struct TFramework;

// Holds controls on its client area and lays them out: an alClient control fills it.
class TWinControl : public TComponent {
public:
    using TComponent::TComponent;

    int ClientWidth() const;
    int ClientHeight() const;

protected:
    // Places every control again after the client area or a control's alignment changed.
    void Realign();
    const std::vector<TPaintBox*>& Controls() const { return ControlList; }
    virtual TFormWindow& NativeWindow() const = 0;

private:
    friend class TPaintBox;
    void InsertControl(TPaintBox* Control);

    std::vector<TPaintBox*> ControlList;
    bool Realigning = false;
};

class TPaintBox : public TComponent {
public:
    explicit TPaintBox(TComponent* Owner);
    ~TPaintBox() override;

    int Left() const { return Bounds.Left; }
    int Top() const { return Bounds.Top; }
    int Width() const { return Bounds.Width(); }
    int Height() const { return Bounds.Height(); }
    void SetBounds(int Left, int Top, int Width, int Height);

    TAlign Align() const { return AlignValue; }
    void SetAlign(TAlign Value);
    TControlStyle ControlStyle() const { return Style; }
    void SetControlStyle(TControlStyle Value);

    TNotifyEvent OnPaint;
    // A finger or pen tapped the box; only back ends with touch input deliver it. A mouse
    // click does not.
    TTapEvent OnTap;

    // Places the control on the container's client area.
    void SetParent(TWinControl* Parent);

private:
    friend class TWinControl;
    friend struct TFramework;

    TPaintBoxWidget* Widget;
    TRect Bounds;
    TWinControl* ParentControl = nullptr;

public:
    // Draws on what the window shows: changes appear at the next repaint, at once after
    // the form's Update.
    TCanvas* const Canvas;

private:
    TAlign AlignValue = alNone;
    TControlStyle Style;
};
