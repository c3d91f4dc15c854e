// A start that fails over the null back end: a form resource the game cannot build ends the
// application before its loop, with status 1 and the fault in one box. Its own program, as
// the application object runs once in a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "Application.h"
#include "GlintorbUnit.h"
#include "NullBackEnd.h"
#include "Resources.h"

namespace {

TEST(NullStart, EndsWithStatusOneAndTheFaultInABoxWhenTheFormResourceNamesAnUnknownHandler)
{
    const std::optional<std::string_view> Shipped = FindResourceData("TFmGlintorb");
    ASSERT_TRUE(Shipped.has_value());
    static std::string Broken(*Shipped); // registered by reference: it must outlive the test
    const std::string Good = "OnKeyDown = FormKeyDown";
    const auto At = Broken.find(Good);
    ASSERT_NE(At, std::string::npos);
    Broken.replace(At, Good.size(), "OnKeyDown = FormKeyUp");
    RegisterResource("TFmGlintorb", Broken);
    const int Line = 1 + static_cast<int>(std::count(Broken.begin(), Broken.begin() + At, '\n'));

    NullEvents::ShownBoxes().clear();
    TFmGlintorb* Main = nullptr;
    Application->Initialize();
    Application->CreateForm(Main);
    EXPECT_EQ(Main, nullptr) << "the half-built form is gone, and its reference cleared";
    EXPECT_TRUE(Application->IsTerminated());
    ASSERT_EQ(NullEvents::ShownBoxes().size(), 1u);
    EXPECT_EQ(NullEvents::ShownBoxes()[0].Text, "the window cannot be built from its form resource: line "
                                                    + std::to_string(Line)
                                                    + ": unknown handler 'FormKeyUp' for OnKeyDown");
    Application->Run();
    EXPECT_EQ(Application->ExitCode(), 1);
}

} // namespace
