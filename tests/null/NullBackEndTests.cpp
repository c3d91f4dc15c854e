// The framework's shared code and the game's main form over the null back end: the form
// built from its resource (or refused, with the fault named), its layout, keys, shortcuts, taps and repaints from a scripted
// queue, the board drawn into the box's pixels, and a whole session through the application.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "BoardGeometry.h"
#include "BrokenFormResource.h"
#include "FormResource.h"
#include "GlintorbUnit.h"
#include "NullBackEnd.h"
#include "VirtualKeys.h"

namespace {

// The main form with its state open, and pauses that return at once.
class NullForm : public TFmGlintorb {
public:
    using TFmGlintorb::Buffer;
    using TFmGlintorb::TFmGlintorb;
    using TGlintorbRules::Board;
    using TGlintorbRules::CursorUp;
    using TGlintorbRules::CursorX;
    using TGlintorbRules::CursorY;
    using TGlintorbRules::MoveCursorDown;
    using TGlintorbRules::MoveCursorLeft;
    using TGlintorbRules::MoveCursorRight;
    using TGlintorbRules::MoveCursorUp;
    using TGlintorbRules::Started;

protected:
    void Pause(unsigned /*Milliseconds*/) override {}
};

// The screen colour of each colour code; code 0 is the white field.
constexpr std::array<TColor, 8> ExpectedColors{clWhite, clRed, clGreen, clBlue, clYellow, clPurple, clGray, clLime};

bool Never() { return false; }

class NullFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NullEvents::Clear();
        Form = std::make_unique<NullForm>(nullptr);
        TFramework::CreateFromResource(*Form);
        Form->Show();
    }

    // Handles what the test queued, as the event loop would.
    void Play() { NullEvents::HandleScriptedEvents(*Form, Never); }
    TFormWindow& Window() const { return TFramework::Window(*Form); }
    TPaintBoxWidget& Box() const { return TFramework::Widget(*Form->GlintorbBox); }

    std::unique_ptr<NullForm> Form;
};

TEST_F(NullFormTest, TakesItsPropertiesFromTheShippedResource)
{
    EXPECT_EQ(Form->Caption(), "Glintorb");
    EXPECT_EQ(Window().Caption, "Glintorb");
    EXPECT_EQ(Form->Left(), 569);
    EXPECT_EQ(Form->Top(), 304);
    EXPECT_EQ(Form->ClientWidth(), 156);
    EXPECT_EQ(Form->ClientHeight(), 155);
    EXPECT_EQ(Window().Border, TFormBorderStyle::bsToolWindow);
    EXPECT_EQ(Window().Color, clBtnFace);
    EXPECT_TRUE(Box().Opaque) << "the form's OnCreate makes the board opaque";
}

TEST_F(NullFormTest, BuildsTheMenuBarFromTheMenuTree)
{
    EXPECT_EQ(Window().Titles, (std::vector<std::string>{"Game", "Help"}));
    std::vector<std::string> Texts;
    for (const auto& Entry : Window().Entries)
        Texts.push_back(Entry->Text);
    EXPECT_EQ(Texts, (std::vector<std::string>{"New", "-", "Exit", "Info", "Instructions"}));
    ASSERT_EQ(TFramework::Action(*Form->MINew), Window().Entries[0].get());
    EXPECT_EQ(TFramework::Action(*Form->MIExit)->ShortCut, ShortCutToText(16472));
    EXPECT_EQ(TFramework::Action(*Form->MIInfo)->ShortCut, "");
}

TEST_F(NullFormTest, LaysTheAlignedBoxOverTheWholeClientArea)
{
    EXPECT_EQ((std::array{Form->GlintorbBox->Left(), Form->GlintorbBox->Top(), Form->GlintorbBox->Width(),
                          Form->GlintorbBox->Height()}),
              (std::array{0, 0, 156, 155}));
    Form->SetClientWidth(200);
    Form->SetClientHeight(80);
    EXPECT_EQ(Form->GlintorbBox->Width(), 200);
    EXPECT_EQ(Form->GlintorbBox->Height(), 80);
    EXPECT_EQ((std::array{Box().Bounds.Left, Box().Bounds.Top, Box().Bounds.Right, Box().Bounds.Bottom}),
              (std::array{0, 0, 200, 80}));
}

TEST(NullPaintBox, StartsAtItsDefaultSizeAndNeverTakesANegativeOne)
{
    TPaintBox Box(nullptr);
    EXPECT_EQ((std::array{Box.Left(), Box.Top(), Box.Width(), Box.Height()}), (std::array{0, 0, 105, 105}));
    Box.SetBounds(3, 4, -5, 7);
    EXPECT_EQ((std::array{Box.Left(), Box.Top(), Box.Width(), Box.Height()}), (std::array{3, 4, 0, 7}));
    EXPECT_EQ(TFramework::Widget(Box).Bounds.Width(), 0);
}

struct CursorKey {
    const char* Name;
    WORD Key;
    void (*Move)(NullForm& Rules);
};

void PrintTo(const CursorKey& Case, std::ostream* Out) { *Out << Case.Name; }

class NullCursorKeys : public NullFormTest, public ::testing::WithParamInterface<CursorKey> {};

TEST_P(NullCursorKeys, ReachTheFormAndMoveTheCursorAsTheRulesDo)
{
    NullForm Twin(nullptr);
    for (NullForm* Each : {Form.get(), &Twin}) {
        Each->CursorX = 3;
        Each->CursorY = 4;
        Each->CursorUp = false;
    }
    GetParam().Move(Twin);
    NullEvents::Key(GetParam().Key);
    Play();
    EXPECT_EQ((std::array{Form->CursorX, Form->CursorY, static_cast<int>(Form->CursorUp)}),
              (std::array{Twin.CursorX, Twin.CursorY, static_cast<int>(Twin.CursorUp)}));
}

INSTANTIATE_TEST_SUITE_P(Keys, NullCursorKeys,
                         ::testing::Values(CursorKey{"left", VK_LEFT, [](NullForm& Rules) { Rules.MoveCursorLeft(); }},
                                           CursorKey{"right", VK_RIGHT, [](NullForm& Rules) { Rules.MoveCursorRight(); }},
                                           CursorKey{"up", VK_UP, [](NullForm& Rules) { Rules.MoveCursorUp(); }},
                                           CursorKey{"down", VK_DOWN, [](NullForm& Rules) { Rules.MoveCursorDown(); }}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(NullFormTest, RunsTheMenuItemOfAShortcutAndLeavesThePlainLetterToTheForm)
{
    NullEvents::Key('N');
    Play();
    EXPECT_FALSE(Form->Started) << "N alone is no shortcut";
    NullEvents::Key('N', TShiftState() << ssCtrl);
    Play();
    EXPECT_TRUE(Form->Started) << "Ctrl+N runs New";
}

TEST_F(NullFormTest, ShowsTheDealtBoardInTheBoxPixels)
{
    NullEvents::MenuCommand(*Form->MINew);
    Play();
    ASSERT_TRUE(Form->Buffer);
    ASSERT_FALSE(Box().Screen.Calls.empty());
    EXPECT_EQ(Box().Screen.Calls.back(), "Draw 0 0 156 155");
    // Each bubble's middle, which no later circle covers, in its colour on screen; the
    // cursor's two rows aside.
    for (int Column = 0; Column <= 6; ++Column)
        for (int Row = 0; Row <= 8; ++Row) {
            if (Row == Form->CursorY || Row == Form->CursorY + 1)
                continue;
            const int X = BoardGeometry::CellPitch * Column + BoardGeometry::Inset
                          + BoardGeometry::OddRowShift * (Row % 2) + BoardGeometry::BubbleSize / 2;
            const int Y = BoardGeometry::RowPitch * Row + BoardGeometry::Inset + BoardGeometry::BubbleSize / 2;
            EXPECT_EQ(Form->GlintorbBox->Canvas->Pixel(X, Y), ExpectedColors[Form->Board[Column][Row].Color & 7])
                << "bubble " << Column << ", " << Row;
        }
}

TEST_F(NullFormTest, PaintsAgainWhenTheWindowSystemLostThePicture)
{
    Play();
    const TBitmap* First = Form->Buffer.get();
    ASSERT_NE(First, nullptr) << "showing the form paints it";
    NullEvents::Expose();
    Play();
    EXPECT_NE(Form->Buffer.get(), First) << "a lost picture is painted anew from the game";
}

TEST_F(NullFormTest, MovesTheCursorToTheTappedTriangle)
{
    const BoardGeometry::TCursorPlace Place = BoardGeometry::TriangleAt(75, 70);
    NullEvents::Tap(*Form->GlintorbBox, 75, 70);
    Play();
    EXPECT_EQ((std::array{Form->CursorX, Form->CursorY, static_cast<int>(Form->CursorUp)}),
              (std::array{Place.X, Place.Y, static_cast<int>(Place.Up)}));
}

#ifndef _WIN32
// On Windows the game calls user32's box, which the null back end cannot stand in for.
TEST_F(NullFormTest, ShowsTheInfoBoxFromTheHelpMenu)
{
    NullEvents::ShownBoxes().clear();
    NullEvents::MenuCommand(*Form->MIInfo);
    Play();
    ASSERT_EQ(NullEvents::ShownBoxes().size(), 1u);
    EXPECT_EQ(NullEvents::ShownBoxes()[0].Caption, "Glintorb");
    EXPECT_NE(NullEvents::ShownBoxes()[0].Text.find("Use Y,X & Cursor"), std::string::npos);
}
#endif

TEST_P(BrokenFormResource, IsRefusedWithAMessageNamingTheFault)
{
    auto Form = std::make_unique<NullForm>(nullptr);
    try {
        TFramework::CreateFromResource(*Form);
        ADD_FAILURE() << "the window was built";
    } catch (const EResourceError& Error) {
        EXPECT_EQ(std::string(Error.what()), Expected());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenFormResource, ::testing::ValuesIn(BrokenCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The one test of the application object: it runs once in a process.
TEST(NullApplication, EndsWithStatusZeroWhenCtrlXExitsAndDestroysItsForms)
{
    NullForm* Main = nullptr;
    NullEvents::Clear();
    Application->Initialize();
    Application->CreateForm(Main);
    ASSERT_NE(Main, nullptr);
    ASSERT_EQ(Application->MainForm(), Main);
    NullEvents::Key('N', TShiftState() << ssCtrl);
    NullEvents::Key('X', TShiftState() << ssCtrl);
    NullEvents::Key(VK_RIGHT); // after the exit: never handled
    Application->Run();
    EXPECT_TRUE(Application->IsTerminated());
    EXPECT_EQ(Application->ExitCode(), 0);
    EXPECT_EQ(Main, nullptr) << "the form is destroyed, and its reference cleared";
    EXPECT_EQ(Application->MainForm(), nullptr);
}

} // namespace
