// The test form's logging and the shared fixture.
#include "WindowTestSupport.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "System.h"

// Lets window tests drive the real form and check what it did. DrawBoard and UpdateWindow log
// their name and then run the form's own code, while Pause only logs; the entries join into one
// comma-separated string. OpenMainForm brings a form to its first paint and then empties that log,
// so a test starts with no entries from the opening. The fixture does this before each test and
// destroys the forms afterwards.
void TestForm::Log(const std::string& Frame)
{
    if (!Frames.empty())
        Frames += ", ";
    Frames += Frame;
}

void TestForm::DrawBoard()
{
    Log("draw");
    TFmGlintorb::DrawBoard();
}

void TestForm::UpdateWindow()
{
    Log("update");
    TFmGlintorb::UpdateWindow();
}

void TestForm::Pause(unsigned Milliseconds)
{
    Log("pause " + std::to_string(Milliseconds));
}

// Calls Code once for each of the 63 cells and replaces the whole cell, so its second member goes
// back to false. Nothing is drawn until DrawBoard is called.
void TestForm::FillBoard(const std::function<int(int Column, int Row)>& Code)
{
    for (int Column = 0; Column < 7; ++Column)
        for (int Row = 0; Row < 9; ++Row)
            Board[Column][Row] = TCell{static_cast<std::uint8_t>(Code(Column, Row)), false};
}

void TestForm::PlaceCursor(int X, int Y, bool Up)
{
    CursorX = X;
    CursorY = Y;
    CursorUp = Up;
}

// The text starts with a line break and has a blank after every digit, so expected strings need
// both: StablePattern gives "\n1 2 3 4 5 6 7 " for row 0 and "\n 4 5 6 7 1 2 3 " for row 1.
std::string TestForm::Picture() const
{
    std::string Text;
    for (int Row = 0; Row < 9; ++Row) {
        Text += Row % 2 ? "\n " : "\n";
        for (int Column = 0; Column < 7; ++Column) {
            Text += static_cast<char>('0' + Board[Column][Row].Color);
            Text += ' ';
        }
    }
    return Text;
}

QImage TestForm::Screen() const
{
    TCanvasSurface& Surface = TFramework::Widget(*GlintorbBox).Surface();
    Surface.EndPainting();
    return Surface.Image();
}

QImage TestForm::BufferImage() const
{
    if (!Buffer)
        return QImage();
    TCanvasSurface& Surface = TFramework::Surface(*Buffer);
    Surface.EndPainting();
    return Surface.Image();
}

bool OpenMainForm(TestForm*& Form)
{
    Application->CreateForm(Form);
    if (!Form) {
        ADD_FAILURE() << "the application made no main form";
        return false;
    }
    Form->Show();
    QWidget* Window = Form->Window();
    if (!QTest::qWaitForWindowExposed(Window)) {
        ADD_FAILURE() << "the window was never exposed";
        return false;
    }
    Window->activateWindow();
    if (!QTest::qWaitForWindowActive(Window)) {
        ADD_FAILURE() << "the window never became active";
        return false;
    }
    // The paint arrives through the event loop, which qWaitFor keeps running until the buffer
    // exists or the wait times out.
    if (!QTest::qWaitFor([&] { return Form->Buffer != nullptr; })) {
        ADD_FAILURE() << "the first paint made no buffer";
        return false;
    }
    Form->Frames.clear();
    return true;
}

void ShownFormTest::SetUp()
{
    ASSERT_TRUE(OpenMainForm(Form));
}

// GoogleTest calls this even after a fatal failure in SetUp, so a half-opened form is destroyed
// too.
void ShownFormTest::TearDown()
{
    Application->DestroyForms();
    SetRandomSource({});
}

// Neighbours differ by 1 along a row and by 2, 3 or 4 between rows, never by a multiple of 7, so
// their codes cannot match.
int StablePattern(int Column, int Row)
{
    return 1 + (Column + 3 * Row) % 7;
}

TColor ExpectedColor(int Code)
{
    switch (Code) {
    case 0: return RGB(255, 255, 255);
    case 1: return RGB(255, 0, 0);     // red
    case 2: return RGB(0, 128, 0);     // green
    case 3: return RGB(0, 0, 255);     // blue
    case 4: return RGB(255, 255, 0);   // yellow
    case 5: return RGB(128, 0, 128);   // purple
    case 6: return RGB(128, 128, 128); // gray
    case 7: return RGB(0, 255, 0);     // lime
    }
    ADD_FAILURE() << "no colour code " << Code;
    return RGB(0, 0, 0);
}

std::string Rgb(TColor Color)
{
    return std::to_string(GetRValue(Color)) + "," + std::to_string(GetGValue(Color)) + "," +
           std::to_string(GetBValue(Color));
}

// All three channels must be low: pure blue (0, 0, 255) is not dark, nor is gray at 128.
bool IsDark(TColor Color)
{
    return GetRValue(Color) <= 96 && GetGValue(Color) <= 96 && GetBValue(Color) <= 96;
}

TColor ColorAt(const QImage& Image, int RealX, int RealY)
{
    const QColor Color = Image.pixelColor(RealX, RealY);
    return RGB(Color.red(), Color.green(), Color.blue());
}

// An unset or empty variable means 1.0, but text that is no number gives 0.0.
double ExpectedPixelRatio()
{
    const QByteArray Factor = qgetenv("QT_SCALE_FACTOR");
    return Factor.isEmpty() ? 1.0 : Factor.toDouble();
}
