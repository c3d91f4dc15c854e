// The form's repaints on a real window under Wine: what the game's own drawing changed is
// copied to the screen from the pixels it drew, however scattered the changes and whether
// drawn in a key handler or not, and only a repaint the window system asks for has the
// paint box painted anew.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BackEndInternals.h"

namespace {

constexpr int BoxWidth = 156, BoxHeight = 155;

class TRepaintForm : public TForm {
public:
    TRepaintForm() : TForm(nullptr), Box(new TPaintBox(this))
    {
        SetClientWidth(BoxWidth);
        SetClientHeight(BoxHeight);
        Box->SetParent(this);
        Box->SetAlign(alClient);
        Box->OnPaint = [this](TObject*) {
            ++Paints;
            Box->Canvas->Brush->Color = Colour;
            Box->Canvas->FillRect(TRect{0, 0, BoxWidth, BoxHeight});
        };
    }
    const char* ClassName() const override { return "TRepaintForm"; }

    TPaintBox* const Box;
    TColor Colour = clWhite; // what the box is painted with anew
    int Paints = 0;

protected:
    void DeclarePublished(TPublishedTable&) override {}
};

HWND WindowOf(const TForm& Form)
{
    return TFramework::Window(Form).Handle();
}

// Hands Wine's messages on (the window manager's, the first show's) until none came for a while.
void Settle()
{
    for (int Quiet = 0; Quiet < 20;) {
        MSG Message{};
        if (PeekMessageA(&Message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&Message);
            Quiet = 0;
        } else {
            Sleep(10);
            ++Quiet;
        }
    }
}

COLORREF Shown(const TForm& Form, int X, int Y)
{
    const HWND Window = WindowOf(Form);
    const HDC Context = GetDC(Window);
    const COLORREF Colour = GetPixel(Context, X, Y);
    ReleaseDC(Window, Context);
    return Colour;
}

struct TChanges {
    std::string Name;
    std::vector<TRect> Rects;
};

void PrintTo(const TChanges& Changes, std::ostream* Out)
{
    *Out << Changes.Name;
}

class OwnDrawing : public testing::TestWithParam<TChanges> {};

TEST_P(OwnDrawing, reaches_the_screen_without_painting_the_box_anew)
{
    TRepaintForm Form;
    Form.Show();
    Settle();
    ASSERT_NE(WindowOf(Form), nullptr);
    ASSERT_GE(Form.Paints, 1) << "the first show paints the box";
    const int Before = Form.Paints;

    Form.Box->Canvas->Brush->Color = clRed;
    for (const TRect& Rect : GetParam().Rects)
        Form.Box->Canvas->FillRect(Rect);
    Form.Update();

    EXPECT_EQ(Form.Paints, Before) << "the box was painted anew for the game's own drawing";
    for (const TRect& Rect : GetParam().Rects)
        EXPECT_EQ(Shown(Form, (Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2), clRed)
            << "a change at (" << Rect.Left << ", " << Rect.Top << ") is not on the screen";
    EXPECT_EQ(Shown(Form, BoxWidth / 2, 1), clWhite) << "what did not change";
}

INSTANTIATE_TEST_SUITE_P(Changes, OwnDrawing,
                         testing::Values(TChanges{"one", {{10, 10, 20, 20}}},
                                         TChanges{"two_far_apart", {{2, 2, 8, 8}, {148, 147, 154, 153}}},
                                         TChanges{"three_in_a_row", {{2, 70, 8, 76}, {70, 70, 76, 76}, {148, 70, 154, 76}}}),
                         [](const testing::TestParamInfo<TChanges>& Info) { return Info.param.Name; });

// The game draws inside its key handler, a cascade's passes each followed by Update and its
// last drawing not: each is on the window as Update returns, the last as the key is handled,
// and none has the box painted anew or leaves a part of the window waiting for a paint.
struct TKeyDrawing {
    std::string Name;
    bool Updates;
};

void PrintTo(const TKeyDrawing& Drawing, std::ostream* Out)
{
    *Out << Drawing.Name;
}

class DrawingInAKeyHandler : public testing::TestWithParam<TKeyDrawing> {};

TEST_P(DrawingInAKeyHandler, is_on_the_window_without_a_paint)
{
    TRepaintForm Form;
    COLORREF ShownAfterUpdate = CLR_INVALID;
    Form.OnKeyDown = [&](TObject*, WORD&, TShiftState) {
        Form.Box->Canvas->Brush->Color = clRed;
        Form.Box->Canvas->FillRect(TRect{10, 10, 20, 20});
        if (GetParam().Updates) {
            Form.Update();
            ShownAfterUpdate = Shown(Form, 15, 15);
        }
    };
    Form.Show();
    Settle();
    ASSERT_NE(WindowOf(Form), nullptr);
    const int Before = Form.Paints;

    SendMessageA(WindowOf(Form), WM_KEYDOWN, 'A', 0);

    if (GetParam().Updates) {
        EXPECT_EQ(ShownAfterUpdate, clRed) << "not on the window as Update returned";
    }
    EXPECT_EQ(Shown(Form, 15, 15), clRed) << "not on the window once the key was handled";
    EXPECT_EQ(Shown(Form, BoxWidth / 2, 1), clWhite) << "what did not change";
    EXPECT_EQ(Form.Paints, Before) << "the box was painted anew for the game's own drawing";
    EXPECT_FALSE(GetUpdateRect(WindowOf(Form), nullptr, FALSE)) << "a part of the window waits for a paint";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawingInAKeyHandler,
                         testing::Values(TKeyDrawing{"a_pass_then_update", true},
                                         TKeyDrawing{"the_last_drawing", false}),
                         [](const testing::TestParamInfo<TKeyDrawing>& Info) { return Info.param.Name; });

TEST(WindowSystemRepaint, paints_the_box_anew)
{
    TRepaintForm Form;
    Form.Show();
    Settle();
    const int Before = Form.Paints;
    Form.Colour = clBlue;
    // As when the window was covered and is shown again.
    InvalidateRect(WindowOf(Form), nullptr, FALSE);
    Form.Update();
    EXPECT_EQ(Form.Paints, Before + 1);
    EXPECT_EQ(Shown(Form, BoxWidth / 2, BoxHeight / 2), clBlue);
}

TEST(WindowSystemRepaint, among_own_changes_paints_the_box_anew)
{
    TRepaintForm Form;
    Form.Show();
    Settle();
    const int Before = Form.Paints;
    Form.Box->Canvas->Brush->Color = clRed;
    Form.Box->Canvas->FillRect(TRect{2, 2, 8, 8});
    Form.Colour = clBlue;
    const RECT Uncovered{100, 100, 120, 120};
    InvalidateRect(WindowOf(Form), &Uncovered, FALSE);
    Form.Update();
    EXPECT_EQ(Form.Paints, Before + 1);
    EXPECT_EQ(Shown(Form, 110, 110), clBlue);
}

} // namespace
