// The main form's handlers and the board's drawing.
#include "GlintorbUnit.h"

#include <array>

#include "MessageBox.h"
#include "VirtualKeys.h"

TFmGlintorb* FmGlintorb = nullptr;

namespace {

// Screen colour of each colour code; code 0 is never drawn.
constexpr std::array<TColor, 8> BubbleColors{clWhite, clRed, clGreen, clBlue, clYellow, clPurple, clGray, clLime};

} // namespace

TFmGlintorb::TFmGlintorb(TComponent* Owner) : TForm(Owner) {}

void TFmGlintorb::DeclarePublished(TPublishedTable& Table)
{
    Table.Component("MainMenu", MainMenu);
    Table.Component("MIGame", MIGame);
    Table.Component("MINew", MINew);
    Table.Component("MIExit", MIExit);
    Table.Component("N1", N1);
    Table.Component("GlintorbBox", GlintorbBox);
    Table.Component("MIHelp", MIHelp);
    Table.Component("MIInfo", MIInfo);
    Table.Component("MIInstructions", MIInstructions);
    Table.Handler("MIExitClick", this, &TFmGlintorb::MIExitClick);
    Table.Handler("MINewClick", this, &TFmGlintorb::MINewClick);
    Table.Handler("GlintorbBoxPaint", this, &TFmGlintorb::GlintorbBoxPaint);
    Table.Handler("FormCreate", this, &TFmGlintorb::FormCreate);
    Table.Handler("FormDestroy", this, &TFmGlintorb::FormDestroy);
    Table.Handler("FormKeyDown", this, &TFmGlintorb::FormKeyDown);
    Table.Handler("MIInfoClick", this, &TFmGlintorb::MIInfoClick);
    Table.Handler("MIInstructionsClick", this, &TFmGlintorb::MIInstructionsClick);
}

void TFmGlintorb::FormCreate(TObject* /*Sender*/)
{
    GlintorbBox->SetControlStyle(GlintorbBox->ControlStyle() << csOpaque);
    CursorX = 0;
    CursorY = 0;
    Started = false;
}

void TFmGlintorb::FormDestroy(TObject* /*Sender*/)
{
    Buffer.reset();
}

void TFmGlintorb::MIExitClick(TObject* /*Sender*/)
{
    Close();
}

void TFmGlintorb::GlintorbBoxPaint(TObject* /*Sender*/)
{
    Randomize();
    Buffer = std::make_unique<TBitmap>();
    Buffer->Canvas->Brush->Style = bsSolid;
    Buffer->SetWidth(GlintorbBox->Width());
    Buffer->SetHeight(GlintorbBox->Height());
    DrawBoard();
}

void TFmGlintorb::DrawBoard()
{
    if (!Started || !Buffer)
        return;
    TCanvas* Canvas = Buffer->Canvas;
    Canvas->Pen->Width = 3;
    Canvas->Brush->Color = clWhite;
    Canvas->FillRect(TRect{0, 0, Buffer->Width(), Buffer->Height()});
    // Later circles cover the edges of earlier ones: column by column, top to bottom.
    for (int c = 0; c <= 6; ++c)
        for (int r = 0; r <= 8; ++r) {
            const std::uint8_t Code = Board[c][r].Color;
            Canvas->Brush->Color = BubbleColors[Code & 7];
            if (Code != 0) {
                const int Left = 20 * c + 3 + 10 * Odd(r);
                const int Top = 16 * r + 3;
                Canvas->Ellipse(Left, Top, Left + 20, Top + 20);
            }
        }
    const int bx = 20 * CursorX;
    const int by = 16 * CursorY;
    const int Shift = 10 * Odd(CursorY); // odd rows sit half a cell to the right
    std::array<TPoint, 4> Cursor;
    if (!CursorUp)
        Cursor = {{{bx + 10 + Shift, by + 10}, {bx + 36 + Shift, by + 10}, {bx + 23 + Shift, by + 32}, {}}};
    else
        Cursor = {{{bx + 13 + Shift, by + 10}, {bx + Shift, by + 32}, {bx + 26 + Shift, by + 32}, {}}};
    Cursor[3] = Cursor[0];
    Canvas->Polyline(Cursor);
    GlintorbBox->Canvas->Draw(0, 0, Buffer.get());
}

void TFmGlintorb::FormKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/)
{
    switch (Key) {
    case VK_LEFT: MoveCursorLeft(); break;
    case VK_RIGHT: MoveCursorRight(); break;
    case VK_UP: MoveCursorUp(); break;
    case VK_DOWN: MoveCursorDown(); break;
    case 'Y':
    case VK_SPACE:
        RotateLeft();
        ResolveBoard();
        break;
    case 'X':
        RotateRight();
        ResolveBoard();
        break;
    default: ResolveBoard(); break;
    }
    DrawBoard();
}

void TFmGlintorb::MIInfoClick(TObject* /*Sender*/)
{
    MessageBoxA(nullptr, "Glintorb\n\rby Ondrelle\n\rUse Y,X & Cursor", "Glintorb", MB_OK);
}

void TFmGlintorb::MIInstructionsClick(TObject* /*Sender*/)
{
    MessageBoxA(nullptr, "Y = Left turn\n\rX = Right turn\n\rCursor = Cursor\n\rWin or Loose disabled!", "Glintorb",
                MB_OK);
}
