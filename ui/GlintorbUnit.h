// The main form: the game's window, its menu and keys, and the drawing of the board.
// The rules are the form's own fields and methods; the form supplies their frame points.
#pragma once

#include <memory>

#include "Controls.h"
#include "Forms.h"
#include "GlintorbRules.h"
#include "Graphics.h"
#include "Menus.h"

class TFmGlintorb : public TForm, public TGlintorbRules {
public:
    explicit TFmGlintorb(TComponent* Owner);
    const char* ClassName() const override { return "TFmGlintorb"; }

    // Components, filled from the form resource.
    TMainMenu* MainMenu = nullptr;
    TMenuItem* MIGame = nullptr;
    TMenuItem* MINew = nullptr;
    TMenuItem* MIExit = nullptr;
    TMenuItem* N1 = nullptr;
    TPaintBox* GlintorbBox = nullptr;
    TMenuItem* MIHelp = nullptr;
    TMenuItem* MIInfo = nullptr;
    TMenuItem* MIInstructions = nullptr;

    // Event handlers, bound by name in the form resource.
    void MIExitClick(TObject* Sender);
    void GlintorbBoxPaint(TObject* Sender);
    // A tap on the board (from back ends with touch input), in the board's logical pixels.
    void GlintorbBoxTap(TObject* Sender, double X, double Y);
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void MIInfoClick(TObject* Sender);
    void MIInstructionsClick(TObject* Sender);

protected:
    void DeclarePublished(TPublishedTable& Table) override;

    void DrawBoard() override;
    void UpdateWindow() override { Update(); }

    // Replaced at every paint; every frame is drawn here whole, then copied to the
    // window in one piece.
    std::unique_ptr<TBitmap> Buffer;
};

extern TFmGlintorb* FmGlintorb;
