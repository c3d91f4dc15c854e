// Form resources the loader must refuse, each the shipped one with one fault, and a fixture
// that registers it in place of the shipped one for a test. Shared by the window tests and the
// tests over the null back end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "Resources.h"

struct BrokenCase {
    const char* Name;
    std::string Find; // in the shipped text, exactly once
    std::string Replace;
    std::string LineOf; // the message names the line this text is on in the broken text
    std::string Message;
};

// Failures name the case, not its bytes.
inline void PrintTo(const BrokenCase& Case, std::ostream* Out) { *Out << Case.Name; }

inline int LineOf(const std::string& Text, const std::string& What)
{
    const auto At = Text.find(What);
    return At == std::string::npos ? 0 : 1 + static_cast<int>(std::count(Text.begin(), Text.begin() + At, '\n'));
}

class BrokenFormResource : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override
    {
        const std::optional<std::string_view> Shipped = FindResourceData("TFmGlintorb");
        ASSERT_TRUE(Shipped.has_value()) << "no form resource is built in";
        Original = *Shipped;
        Broken = std::string(Original);
        const BrokenCase& Case = GetParam();
        const auto At = Broken.find(Case.Find);
        ASSERT_NE(At, std::string::npos) << Case.Find;
        ASSERT_EQ(Broken.find(Case.Find, At + 1), std::string::npos) << Case.Find << " is not unique";
        Broken.replace(At, Case.Find.size(), Case.Replace);
        RegisterResource("TFmGlintorb", Broken);
    }

    void TearDown() override
    {
        if (!Original.empty())
            RegisterResource("TFmGlintorb", Original);
    }

    std::string Expected() const
    {
        const BrokenCase& Case = GetParam();
        return "line " + std::to_string(LineOf(Broken, Case.LineOf)) + ": " + Case.Message;
    }

    std::string_view Original;
    std::string Broken; // registered by reference: it must outlive the test
};

inline const std::string N1Block = "      object N1: TMenuItem\n        Caption = '-'\n      end\n";

inline const BrokenCase BrokenCases[] = {
    {"UnknownClass", "GlintorbBox: TPaintBox", "GlintorbBox: TImage", "GlintorbBox: TImage",
     "unknown class TImage of component GlintorbBox"},
    {"UnknownProperty", "ClientHeight = 155", "ClientHight = 155", "ClientHight",
     "unknown property ClientHight of FmGlintorb (TFmGlintorb)"},
    {"WrongValueType", "ShortCut = 16462", "ShortCut = 'Ctrl+N'", "'Ctrl+N'",
     "property ShortCut wants a number, not a string"},
    {"UnknownValue", "bsToolWindow", "bsToolWin", "bsToolWin", "unknown value 'bsToolWin' for BorderStyle"},
    {"UnknownHandler", "OnClick = MINewClick", "OnClick = MIStartClick", "MIStartClick",
     "unknown handler 'MIStartClick' for OnClick"},
    {"HandlerOfTheWrongKind", "OnKeyDown = FormKeyDown", "OnKeyDown = FormCreate", "OnKeyDown",
     "handler 'FormCreate' does not fit OnKeyDown"},
    {"TapHandlerOfTheWrongKind", "OnTap = GlintorbBoxTap", "OnTap = GlintorbBoxPaint", "OnTap",
     "handler 'GlintorbBoxPaint' does not fit OnTap"},
    {"MissingComponent", N1Block, "", "object FmGlintorb", "the form's component N1 is missing from the resource"},
    {"AnotherFormsResource", "FmGlintorb: TFmGlintorb", "FmOther: TFmOther", "FmOther",
     "the resource describes a TFmOther, not a TFmGlintorb"},
};
