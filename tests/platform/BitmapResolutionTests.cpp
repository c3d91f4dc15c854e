// Where a bitmap takes its resolution from: the painting window's through its paint, else
// the main window's, else the screen's.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "BitmapResolution.h"

namespace {

// What the platform would tell, set by each case.
std::optional<unsigned> MainWindowDpi;
unsigned ScreenDpi = 96;

TBitmapResolution<unsigned> Resolution([] { return MainWindowDpi; }, [] { return ScreenDpi; });

struct TResolutionCase {
    const char* Name;
    unsigned Painting; // 0: no window paints
    std::optional<unsigned> MainWindow;
    unsigned Screen;
    unsigned Expected;
};

void PrintTo(const TResolutionCase& Case, std::ostream* Out) { *Out << Case.Name; }

class BitmapResolution : public testing::TestWithParam<TResolutionCase> {};

TEST_P(BitmapResolution, IsTheFirstOfPaintingWindowMainWindowAndScreen)
{
    const TResolutionCase& Case = GetParam();
    MainWindowDpi = Case.MainWindow;
    ScreenDpi = Case.Screen;
    if (Case.Painting > 0) {
        const TBitmapResolution<unsigned>::TPaintScope Paint(Resolution, Case.Painting);
        EXPECT_EQ(Resolution.Current(), Case.Expected);
    } else {
        EXPECT_EQ(Resolution.Current(), Case.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, BitmapResolution,
                         testing::Values(TResolutionCase{"PaintingWindowFirst", 192, 144, 120, 192},
                                         TResolutionCase{"MainWindowOutsidePaints", 0, 144, 120, 144},
                                         TResolutionCase{"ScreenWithoutMainWindow", 0, std::nullopt, 120, 120},
                                         TResolutionCase{"PaintingWindowWithoutMainWindow", 192, std::nullopt, 120,
                                                         192}),
                         [](const testing::TestParamInfo<TResolutionCase>& Info) { return Info.param.Name; });

TEST(BitmapResolutionPaint, GivesTheFormerResolutionBackWhenItEnds)
{
    MainWindowDpi = 144;
    {
        const TBitmapResolution<unsigned>::TPaintScope Outer(Resolution, 192);
        {
            const TBitmapResolution<unsigned>::TPaintScope Inner(Resolution, 96);
            EXPECT_EQ(Resolution.Current(), 96u);
        }
        EXPECT_EQ(Resolution.Current(), 192u);
    }
    EXPECT_EQ(Resolution.Current(), 144u);
}

TEST(BitmapResolutionPaint, TakesRatiosAsWellAsDotsPerInch)
{
    TBitmapResolution<double> Ratio([]() -> std::optional<double> { return std::nullopt; }, [] { return 1.0; });
    EXPECT_EQ(Ratio.Current(), 1.0);
    const TBitmapResolution<double>::TPaintScope Paint(Ratio, 1.5);
    EXPECT_EQ(Ratio.Current(), 1.5);
}

} // namespace
