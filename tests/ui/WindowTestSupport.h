// What the window tests share: the main form opened up for them, a fixture that shows it
// as the game starts, and the board's expected colours and pictures.
#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Application.h"
#include "BackEndInternals.h"
#include "GlintorbUnit.h"

// The main form with its game state open to the tests. Every frame point is logged in
// order, and pauses return at once so a cascade runs through without sleeping.
class TestForm : public TFmGlintorb {
public:
    using TFmGlintorb::TFmGlintorb;
    using TFmGlintorb::Buffer;
    using TGlintorbRules::Board;
    using TGlintorbRules::CursorUp;
    using TGlintorbRules::CursorX;
    using TGlintorbRules::CursorY;
    using TGlintorbRules::Started;

    // The Qt window behind the form.
    TFormWindow* Window() const { return &TFramework::Window(*this); }

    // Public, so a test can draw a frame of a board it set up itself.
    void DrawBoard() override;

    void FillBoard(const std::function<int(int Column, int Row)>& Code);
    void PlaceCursor(int X, int Y, bool Up);
    // One line per row, top first; odd rows indented by one, as they sit on screen.
    std::string Picture() const;
    // What the paint box shows: its retained screen image.
    QImage Screen() const;
    QImage BufferImage() const;

    // "draw, update, pause 100, draw"
    std::string Frames;

protected:
    void UpdateWindow() override;
    void Pause(unsigned Milliseconds) override;

private:
    void Log(const std::string& Frame);
};

// The Qt action behind a menu item.
inline QAction* ActionOf(const TMenuItem* Item) { return TFramework::Action(*Item); }

// Creates the main form through the application, shows it, and waits until it is active
// and its first paint has made the buffer. False, with a failure, if any of that fails.
bool OpenMainForm(TestForm*& Form);

// A shown, active main form for each test; destroyed again with the application's forms.
class ShownFormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestForm* Form = nullptr;
};

// Every bubble differs from its six neighbours, so this board holds no line and a turn
// anywhere in the middle of it makes none either.
int StablePattern(int Column, int Row);

// The colour each code must show, RGB as the player sees it; code 0 is the white field.
TColor ExpectedColor(int Code);
std::string Rgb(TColor Color);
// Near black: the pen's colour, allowing for the antialiased edge of a line.
bool IsDark(TColor Color);
TColor ColorAt(const QImage& Image, int RealX, int RealY);
// Real pixels per logical one that this run's screen should have (QT_SCALE_FACTOR).
double ExpectedPixelRatio();
