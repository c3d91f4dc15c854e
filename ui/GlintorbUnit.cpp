// The main form's handlers and the board's drawing.
#include "GlintorbUnit.h"

#include <array>

#include "BoardGeometry.h"
#include "MessageBox.h"
#include "VirtualKeys.h"

TFmGlintorb* FmGlintorb = nullptr;

namespace {

// Screen colour of each colour code; code 0 is never drawn.
constexpr std::array<TColor, 8> BubbleColors{clWhite, clRed, clGreen, clBlue, clYellow, clPurple, clGray, clLime};

using BoardGeometry::BubbleSize;
using BoardGeometry::CellPitch;
using BoardGeometry::Inset;
using BoardGeometry::OddRowShift;
using BoardGeometry::RowPitch;
constexpr int OutlineWidth = 3;

// The cursor's corners from the origin of its cell (column x cell pitch, row x row
// pitch, plus the odd-row shift): pointing down, or pointing up.
constexpr std::array<TPoint, 3> DownCursorCorners{{{10, 10}, {36, 10}, {23, 32}}};
constexpr std::array<TPoint, 3> UpCursorCorners{{{13, 10}, {0, 32}, {26, 32}}};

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
    Table.Handler("GlintorbBoxTap", this, &TFmGlintorb::GlintorbBoxTap);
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
    Canvas->Pen->Width = OutlineWidth;
    Canvas->Brush->Color = clWhite;
    Canvas->FillRect(TRect{0, 0, Buffer->Width(), Buffer->Height()});
    // Later circles cover the edges of earlier ones: column by column, top to bottom.
    for (int c = 0; c <= 6; ++c)
        for (int r = 0; r <= 8; ++r) {
            const std::uint8_t Code = Board[c][r].Color;
            Canvas->Brush->Color = BubbleColors[Code & 7];
            if (Code != 0) {
                const int Left = CellPitch * c + Inset + OddRowShift * Odd(r);
                const int Top = RowPitch * r + Inset;
                Canvas->Ellipse(Left, Top, Left + BubbleSize, Top + BubbleSize);
            }
        }
    const int CellLeft = CellPitch * CursorX + OddRowShift * Odd(CursorY);
    const int CellTop = RowPitch * CursorY;
    const auto& Corners = CursorUp ? UpCursorCorners : DownCursorCorners;
    std::array<TPoint, 4> Cursor;
    for (std::size_t Index = 0; Index < Corners.size(); ++Index)
        Cursor[Index] = TPoint{CellLeft + Corners[Index].X, CellTop + Corners[Index].Y};
    Cursor[3] = Cursor[0]; // closed
    Canvas->Polyline(Cursor);
    GlintorbBox->Canvas->Draw(0, 0, Buffer.get());
}

void TFmGlintorb::GlintorbBoxTap(TObject* /*Sender*/, double X, double Y)
{
    // A tap only moves the cursor, as an arrow key does: no turn, no resolution.
    const BoardGeometry::TCursorPlace Place = BoardGeometry::TriangleAt(X, Y);
    CursorX = Place.X;
    CursorY = Place.Y;
    CursorUp = Place.Up;
    DrawBoard();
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
