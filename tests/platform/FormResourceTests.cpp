// Tests of the form-resource reader: a whole window read back, each kind of value, the
// refusals of malformed text with their lines, and the size limits.
#include "FormResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TKind = TResourceValue::TKind;
using namespace FormResourceLimits;

const char* const Sample = R"(object FmGlintorb: TFmGlintorb
  Left = 569
  Caption = 'Glintorb'
  Font.Height = -11
  Font.Style = []
  OldCreateOrder = False
  BorderStyle = bsToolWindow
  object MainMenu: TMainMenu
    object MIGame: TMenuItem
      Caption = '&Game'
    end
  end
end
)";

// Checks what all kinds of property have in common and leaves the value itself to the caller,
// because the member that holds it depends on the kind: Integer, Text or Elements.
void ExpectProperty(const TResourceProperty& Property, const std::string& Name, int Line,
                    TKind Kind)
{
    EXPECT_EQ(Property.Name, Name);
    // A failure is reported at this line and not at the caller's, so the property name is added to
    // tell which call it was.
    EXPECT_EQ(Property.Line, Line) << Name;
    EXPECT_EQ(Property.Value.Kind, Kind) << Name;
}

// Walks the sample from the root down to the innermost object, checking each object's name, class
// and line before its properties.
TEST(FormResource, ReadsTheWindowSampleBackFieldByField)
{
    const TResourceObject Form = ReadFormResource(Sample);
    EXPECT_EQ(Form.Name, "FmGlintorb");
    EXPECT_EQ(Form.ClassName, "TFmGlintorb");
    EXPECT_EQ(Form.Line, 1);
    // ASSERT and not EXPECT, because the indexes up to 5 below would read past the end of a
    // shorter vector. The other size checks placed before an index do the same.
    ASSERT_EQ(Form.Properties.size(), 6u);

    ExpectProperty(Form.Properties[0], "Left", 2, TKind::Integer);
    EXPECT_EQ(Form.Properties[0].Value.Integer, 569);
    ExpectProperty(Form.Properties[1], "Caption", 3, TKind::String);
    EXPECT_EQ(Form.Properties[1].Value.Text, "Glintorb");
    // A dotted name stays one property with the dot in its name; no Font object is made around it.
    ExpectProperty(Form.Properties[2], "Font.Height", 4, TKind::Integer);
    EXPECT_EQ(Form.Properties[2].Value.Integer, -11);
    ExpectProperty(Form.Properties[3], "Font.Style", 5, TKind::Set);
    // An empty set still has the kind Set, so it differs from a property that has no value.
    EXPECT_TRUE(Form.Properties[3].Value.Elements.empty());
    // False gets no boolean kind. The reader hands it over as an identifier, and whoever uses the
    // value has to interpret the word.
    ExpectProperty(Form.Properties[4], "OldCreateOrder", 6, TKind::Identifier);
    EXPECT_EQ(Form.Properties[4].Value.Text, "False");
    ExpectProperty(Form.Properties[5], "BorderStyle", 7, TKind::Identifier);
    EXPECT_EQ(Form.Properties[5].Value.Text, "bsToolWindow");

    ASSERT_EQ(Form.Children.size(), 1u);
    const TResourceObject& Menu = Form.Children[0];
    EXPECT_EQ(Menu.Name, "MainMenu");
    EXPECT_EQ(Menu.ClassName, "TMainMenu");
    // An object carries the line of its opening 'object' word, not that of its 'end'.
    EXPECT_EQ(Menu.Line, 8);
    EXPECT_TRUE(Menu.Properties.empty());
    ASSERT_EQ(Menu.Children.size(), 1u);

    const TResourceObject& Game = Menu.Children[0];
    EXPECT_EQ(Game.Name, "MIGame");
    EXPECT_EQ(Game.ClassName, "TMenuItem");
    EXPECT_EQ(Game.Line, 9);
    EXPECT_TRUE(Game.Children.empty());
    ASSERT_EQ(Game.Properties.size(), 1u);
    ExpectProperty(Game.Properties[0], "Caption", 10, TKind::String);
    EXPECT_EQ(Game.Properties[0].Value.Text, "&Game");
}

// The names are written in reverse alphabetical order, B before A and Top before Left, so a reader
// that sorted them or kept them in a sorted map would fail here.
TEST(FormResource, KeepsSiblingsAndPropertiesInWrittenOrder)
{
    const TResourceObject Form = ReadFormResource("object F: TF\n"
                                                 "  object B: TX\n  end\n"
                                                 "  object A: TX\n    Top = 2\n    Left = 1\n  end\n"
                                                 "end\n");
    ASSERT_EQ(Form.Children.size(), 2u);
    EXPECT_EQ(Form.Children[0].Name, "B");
    EXPECT_EQ(Form.Children[1].Name, "A");
    ASSERT_EQ(Form.Children[1].Properties.size(), 2u);
    EXPECT_EQ(Form.Children[1].Properties[0].Name, "Top");
    EXPECT_EQ(Form.Children[1].Properties[1].Name, "Left");
}

// Line ends are plain white space to the reader. The number 1 ends at the space, the word 'object'
// then starts a child instead of another property, and the two 'end' words close B first and A
// second.
TEST(FormResource, ReadsObjectsAndPropertiesSharingOneLine)
{
    const TResourceObject Form = ReadFormResource("object A: TA Tag = 1 object B: TB end end");
    ASSERT_EQ(Form.Children.size(), 1u);
    EXPECT_EQ(Form.Children[0].Name, "B");
    EXPECT_EQ(Form.Children[0].Line, 1);
    ASSERT_EQ(Form.Properties.size(), 1u);
    EXPECT_EQ(Form.Properties[0].Value.Integer, 1);
}

TEST(FormResource, MatchesKeywordsWithoutRegardToCaseAndCountsCrLfLines)
{
    const TResourceObject Form =
        ReadFormResource("OBJECT F: TF\r\n  Object C: TC\r\n    Tag = 1\r\n  End\r\nEND\r\n");
    ASSERT_EQ(Form.Children.size(), 1u);
    EXPECT_EQ(Form.Children[0].Line, 2);
    ASSERT_EQ(Form.Children[0].Properties.size(), 1u);
    EXPECT_EQ(Form.Children[0].Properties[0].Line, 3);
}

// One property's value, written after "Value = ", read back.
struct TValueCase {
    // Becomes the last part of the gtest name, so it may hold only letters, digits and underscores
    // and must be unique within the table.
    const char* Name;
    std::string Written;
    TKind Kind;
    // Only the member that belongs to Kind is compared. Rows for strings and sets pass 0, and sets
    // also an empty text, merely to reach the later members of the aggregate.
    long long Integer = 0;
    // A std::string and not a C string, because an expected text may contain a zero byte, as in
    // the row for character code zero.
    std::string Text = {};
    std::vector<std::string> Elements = {};
};

// Resource text on one line of plain ASCII, cut short: gtest lists a case on one line, and
// ctest's test discovery reads that list.
std::string Shown(std::string_view Text)
{
    // Counts bytes read, not characters written. An escaped byte takes up to four characters, so
    // the result can be longer than 60.
    constexpr std::size_t Longest = 60;
    std::string Result = "\"";
    for (std::size_t Index = 0; Index < Text.size() && Index < Longest; ++Index) {
        // Where char is signed, a byte such as 0xC3 would be negative without this cast, and the
        // %02X below would print it as FFFFFFC3.
        const unsigned char Byte = static_cast<unsigned char>(Text[Index]);
        if (Byte == '\n')
            Result += "\\n";
        else if (Byte == '\r')
            Result += "\\r";
        else if (Byte == '\t')
            Result += "\\t";
        else if (Byte == '"' || Byte == '\\')
            Result += {'\\', static_cast<char>(Byte)};
        else if (Byte < 0x20 || Byte >= 0x7F) {
            // Room for the backslash, the x, two hexadecimal digits and the terminating zero. Two
            // digits are enough because Byte is at most 0xFF.
            char Escape[5];
            std::snprintf(Escape, sizeof Escape, "\\x%02X", Byte);
            Result += Escape;
        } else
            Result += static_cast<char>(Byte);
    }
    // The dots show that text was left out: 60 bytes print whole, 61 bytes print as the first 60
    // and the dots.
    if (Text.size() > Longest)
        Result += "...";
    return Result + "\"";
}

// gtest finds this function by argument-dependent lookup, so it has to stay in the namespace of
// TValueCase. Without it gtest would fall back to dumping the bytes of the struct, which include
// pointers and differ from run to run.
void PrintTo(const TValueCase& Case, std::ostream* Stream)
{
    *Stream << "Value = " << Shown(Case.Written);
}

// Holds no state of its own; it only ties the parameter type to the suite name that TEST_P and the
// instantiation share.
class FormResourceValue : public testing::TestWithParam<TValueCase> {};

// Puts the written value into an object with a single property and reads the whole text, so the
// value goes through the same path as in a real window. The 'end' on the next line also shows that
// the reader stops where the value stops.
TEST_P(FormResourceValue, IsReadAsWritten)
{
    const TValueCase& Case = GetParam();
    const TResourceObject Form = ReadFormResource("object F: TF\n  Value = " + Case.Written + "\nend\n");
    ASSERT_EQ(Form.Properties.size(), 1u);
    const TResourceValue& Value = Form.Properties[0].Value;
    // Stops here on a wrong kind, since the member compared below would then say nothing about the
    // value.
    ASSERT_EQ(Value.Kind, Case.Kind);
    // Strings and identifiers both keep their characters in Text, so the kind checked above is all
    // that tells 'Glintorb' in quotes from a bare word.
    switch (Case.Kind) {
    case TKind::Integer: EXPECT_EQ(Value.Integer, Case.Integer); break;
    case TKind::String:
    case TKind::Identifier: EXPECT_EQ(Value.Text, Case.Text); break;
    case TKind::Set: EXPECT_EQ(Value.Elements, Case.Elements); break;
    }
}

// Decimal numbers must fit a signed 32-bit integer. Hexadecimal ones give the 32-bit pattern, so
// $7FFFFFFF is 2147483647 and $FFFFFFFF is -1. Within quotes a doubled quote stands for one: in
// 'it''s''' the outer two delimit, and the pairs leave it's with one more quote at the end. Quoted
// parts and # codes join directly when adjacent, while a plus sign carries the string on to the
// next line. The row with character code zero passes a length of 2, as a plain literal would end
// at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    EachKind, FormResourceValue,
    testing::Values(
        TValueCase{"DecimalInteger", "16462", TKind::Integer, 16462},
        TValueCase{"NegativeInteger", "-11", TKind::Integer, -11},
        TValueCase{"IntegerWithPlusSign", "+7", TKind::Integer, 7},
        TValueCase{"SmallestInteger", "-2147483648", TKind::Integer, -2147483648LL},
        TValueCase{"LargestInteger", "2147483647", TKind::Integer, 2147483647},
        TValueCase{"LeadingZeros", "000012", TKind::Integer, 12},
        TValueCase{"Hexadecimal", "$1F", TKind::Integer, 31},
        TValueCase{"HexadecimalLowerCase", "$ff00", TKind::Integer, 0xFF00},
        TValueCase{"HexadecimalTopBitIsNegative", "$FFFFFFFF", TKind::Integer, -1},
        TValueCase{"HexadecimalLargestPositive", "$7FFFFFFF", TKind::Integer, 2147483647},
        TValueCase{"QuotedString", "'Glintorb'", TKind::String, 0, "Glintorb"},
        TValueCase{"EmptyString", "''", TKind::String, 0, ""},
        TValueCase{"DoubledQuoteIsOneQuote", "'it''s'''", TKind::String, 0, "it's'"},
        TValueCase{"CharacterCodesBetweenParts", "'a'#13#10'b'", TKind::String, 0, "a\r\nb"},
        TValueCase{"CharacterCodesAlone", "#89#88", TKind::String, 0, "YX"},
        TValueCase{"CharacterCodeZero", "'a'#0", TKind::String, 0, std::string("a\0", 2)},
        TValueCase{"CharacterCode255", "#255", TKind::String, 0, "\xFF"},
        TValueCase{"PartsJoinedWithPlusAcrossLines", "\n    'Use Y,X' +\n    ' & Cursor' + #33",
                   TKind::String, 0, "Use Y,X & Cursor!"},
        TValueCase{"BytesAboveAsciiKeptInQuotes", "'caf\xC3\xA9'", TKind::String, 0, "caf\xC3\xA9"},
        TValueCase{"Identifier", "bsToolWindow", TKind::Identifier, 0, "bsToolWindow"},
        TValueCase{"IdentifierWithUnderscoreAndDigits", "_Charset_2", TKind::Identifier, 0,
                   "_Charset_2"},
        TValueCase{"EmptySet", "[]", TKind::Set},
        TValueCase{"SetOfTwo", "[fsBold, fsItalic]", TKind::Set, 0, "", {"fsBold", "fsItalic"}},
        TValueCase{"SetAcrossLines", "[\n  akLeft ,\n  akTop\n]", TKind::Set, 0, "",
                   {"akLeft", "akTop"}}),
    [](const testing::TestParamInfo<TValueCase>& Info) { return std::string(Info.param.Name); });

// A refused text: a fragment of the message and the line it must name.
struct TMalformedCase {
    // Serves as the gtest name suffix, under the same rules as in TValueCase.
    const char* Name;
    // Holds a length, so that the row with a zero byte outside a string reaches the reader uncut.
    std::string Text;
    // Any part of the message that identifies the refusal; the remaining words may change without
    // breaking the row.
    const char* Fragment;
    // Counted from 1. It is where the reader notices the fault, which can be a line after the one
    // that causes it.
    int Line;
};

// A refused text by the line it is refused at.
void PrintTo(const TMalformedCase& Case, std::ostream* Stream)
{
    // A view, so that cutting out one line below copies nothing.
    const std::string_view Text = Case.Text;
    std::size_t Start = 0;
    for (int Line = 1; Line < Case.Line && Start < Text.size(); ++Line) {
        const std::size_t End = Text.find('\n', Start);
        Start = End == std::string_view::npos ? Text.size() : End + 1;
    }
    *Stream << "line " << Case.Line << ": ";
    // If no line end follows, find gives npos, and the huge count left after subtracting Start is
    // cut by substr to the rest of the text.
    if (Start < Text.size())
        *Stream << Shown(Text.substr(Start, Text.find('\n', Start) - Start));
    else
        *Stream << "end of text";
}

// A second fixture because a suite has one parameter type, and these rows are of another struct
// than the values.
class FormResourceMalformed : public testing::TestWithParam<TMalformedCase> {};

// A refusal has to be an EResourceError. Any other exception leaves the try block uncaught, and
// gtest then fails the case.
TEST_P(FormResourceMalformed, IsRefusedNamingTheFaultAndItsLine)
{
    const TMalformedCase& Case = GetParam();
    try {
        ReadFormResource(Case.Text);
        // Reached only if the reader returned normally. FAIL also leaves the test, so a text that
        // was accepted is reported once.
        FAIL() << "accepted";
    } catch (const EResourceError& Error) {
        // The line is given twice, as a number for callers and within the message for people, and
        // both have to agree with the row.
        EXPECT_EQ(Error.Line(), Case.Line) << Error.what();
        const std::string Message = Error.what();
        EXPECT_EQ(Message.rfind("line " + std::to_string(Case.Line) + ": ", 0), 0u) << Message;
        EXPECT_NE(Message.find(Case.Fragment), std::string::npos) << Message;
    }
}

const std::string Head = "object F: TF\n"; // line 1

INSTANTIATE_TEST_SUITE_P(
    Refusals, FormResourceMalformed,
    testing::Values(
        TMalformedCase{"EmptyText", "", "no object in the text", 1},
        TMalformedCase{"OnlyBlankLines", "\n  \n\t\n", "no object in the text", 4},
        TMalformedCase{"TextNotStartingWithObject", "form F: TF\nend\n",
                       "expected 'object' at the start, found 'form'", 1},
        TMalformedCase{"TruncatedBeforeEnd", Head + "  object MIGame: TMenuItem\n    Caption = '&Game'\n",
                       "missing 'end' of object 'MIGame' from line 2", 4},
        TMalformedCase{"EndWithoutObject", "\nend\n", "'end' without an object", 2},
        TMalformedCase{"EndAfterTheRootEnd", Head + "end\nend\n", "'end' without an object", 3},
        TMalformedCase{"TextAfterTheRootEnd", Head + "end\nobject G: TG\nend\n",
                       "text after the end of the root object", 3},
        TMalformedCase{"DuplicateComponentName",
                       Head + "  object MINew: TMenuItem\n  end\n  object MINew: TMenuItem\n  end\nend\n",
                       "duplicate component name 'MINew'", 4},
        TMalformedCase{"DuplicateComponentNameInOtherCaseAndBranch",
                       Head + "  object A: TX\n    object MINew: TX\n    end\n  end\n"
                              "  object minew: TX\n  end\nend\n",
                       "duplicate component name 'minew'", 6},
        TMalformedCase{"ComponentNamedLikeTheRoot", Head + "  object f: TX\n  end\nend\n",
                       "duplicate component name 'f'", 2},
        TMalformedCase{"PropertyGivenTwice", Head + "  Left = 1\n  Top = 2\n  Left = 3\nend\n",
                       "property 'Left' given twice on 'F'", 4},
        TMalformedCase{"DottedPropertyGivenTwiceInOtherCase",
                       Head + "  Font.Name = 'A'\n  font.name = 'B'\nend\n",
                       "property 'font.name' given twice", 3},
        TMalformedCase{"PropertyAfterAChild", Head + "  object C: TC\n  end\n  Left = 1\nend\n",
                       "property 'Left' after the child objects of 'F'", 4},
        TMalformedCase{"ControlByteOutsideString", Head + "  Left = 1\x01\nend\n", "unexpected byte 0x01", 2},
        TMalformedCase{"NulByteOutsideString", Head + std::string("  \0", 3) + "Left = 1\nend\n",
                       "unexpected byte 0x00", 2},
        TMalformedCase{"HighByteOutsideString", Head + "  Capti\xC3\xB3n = 'x'\nend\n",
                       "unexpected byte 0xC3", 2},
        TMalformedCase{"ByteOrderMark", "\xEF\xBB\xBF" + Head + "end\n", "unexpected byte 0xEF", 1},
        TMalformedCase{"ControlByteInsideString", Head + "  Caption = 'a\tb'\nend\n",
                       "unexpected byte 0x09 in string", 2},
        TMalformedCase{"StringUnterminatedAtLineEnd", Head + "  Left = 1\n  Caption = 'Glintorb\nend\n",
                       "unterminated string", 3},
        TMalformedCase{"StringUnterminatedAtTextEnd", Head + "  Caption = 'it''s", "unterminated string", 2},
        TMalformedCase{"SecondStringPartUnterminated", Head + "  Caption = 'a' +\n    'b\nend\n",
                       "unterminated string", 3},
        TMalformedCase{"PlusWithoutString", Head + "  Caption = 'a' +\nend\n",
                       "expected a string after '+', found 'end'", 3},
        TMalformedCase{"CharacterCodeAbove255", Head + "  Caption = 'a'#256\nend\n",
                       "character code '#256' out of range 0..255", 2},
        TMalformedCase{"CharacterCodeWithManyDigits",
                       Head + "  Caption = #25" + std::string(30, '0') + "\nend\n",
                       "out of range 0..255", 2},
        TMalformedCase{"CharacterCodeWithoutDigits", Head + "  Caption = #$41\nend\n",
                       "expected a decimal character code after '#'", 2},
        TMalformedCase{"IntegerAboveRange", Head + "  Tag = 2147483648\nend\n",
                       "integer '2147483648' out of range -2147483648..2147483647", 2},
        TMalformedCase{"IntegerBelowRange", Head + "  Tag = -2147483649\nend\n",
                       "integer '-2147483649' out of range", 2},
        TMalformedCase{"IntegerWithThousandsOfDigits", Head + "  Tag = " + std::string(5000, '9') + "\nend\n",
                       "out of range", 2},
        TMalformedCase{"HexadecimalWiderThan32Bits", Head + "  Tag = $100000000\nend\n",
                       "hexadecimal value '$100000000' wider than 32 bits", 2},
        TMalformedCase{"DollarWithoutDigits", Head + "  Tag = $\nend\n",
                       "expected hexadecimal digits after '$'", 2},
        TMalformedCase{"SignWithoutDigits", Head + "  Tag = -x\nend\n",
                       "expected digits after '-', found 'x'", 2},
        TMalformedCase{"NumberRunningIntoLetters", Head + "  Width = 12px\nend\n",
                       "unexpected character 'p' after number '12'", 2},
        TMalformedCase{"FloatWithPoint", Head + "  Scale = 1.5\nend\n",
                       "floating-point value '1.5' is not supported", 2},
        TMalformedCase{"FloatWithExponent", Head + "  Scale = 1e5\nend\n",
                       "floating-point value '1e5' is not supported", 2},
        TMalformedCase{"BinaryData", Head + "  Picture.Data = {\n    0A0B}\nend\n",
                       "binary data '{...}' is not supported", 2},
        TMalformedCase{"Collection", Head + "  Items = <\n    item\n    end>\nend\n",
                       "collections '<...>' are not supported", 2},
        TMalformedCase{"List", Head + "  Lines.Strings = (\n    'a')\nend\n",
                       "lists '(...)' are not supported", 2},
        TMalformedCase{"DottedValue", Head + "  Menu = Other.MainMenu\nend\n",
                       "dotted value 'Other.' is not supported", 2},
        TMalformedCase{"InheritedObject", "inherited F: TF\nend\n",
                       "'inherited' objects are not supported", 1},
        TMalformedCase{"InlineChild", Head + "  INLINE C: TC\n  end\nend\n",
                       "'inline' objects are not supported", 2},
        TMalformedCase{"ObjectWithoutName", Head + "  object : TC\n  end\nend\n",
                       "expected an object name after 'object', found ':'", 2},
        TMalformedCase{"ObjectWithoutColon", Head + "  object C TC\n  end\nend\n",
                       "expected ':' after object name 'C', found 'TC'", 2},
        TMalformedCase{"ObjectWithoutClass", Head + "  object C:\n  end\nend\n",
                       "expected a class name after ':', found keyword 'end'", 3},
        TMalformedCase{"KeywordAsObjectName", "object End: TF\nend\n", "found keyword 'End'", 1},
        TMalformedCase{"PropertyWithoutEquals", Head + "  Left 569\nend\n",
                       "expected '=' after 'Left', found '5'", 2},
        TMalformedCase{"PropertyWithoutValue", Head + "  Left =\nend\n",
                       "expected a value for 'Left', found keyword 'end'", 3},
        TMalformedCase{"PropertyValueAtTextEnd", Head + "  Left =",
                       "expected a value for 'Left', found end of text", 2},
        TMalformedCase{"DotEndingPropertyName", Head + "  Font. = 1\nend\n",
                       "expected an identifier after '.' in 'Font.'", 2},
        TMalformedCase{"LineComment", Head + "  // the window\nend\n",
                       "expected a property, 'object' or 'end' in 'F', found '/'", 2},
        TMalformedCase{"SetUnterminated", Head + "  Font.Style = [fsBold", "unterminated set", 2},
        TMalformedCase{"SetOfNumbers", Head + "  Font.Style = [1]\nend\n",
                       "expected an identifier in set, found '1'", 2},
        TMalformedCase{"SetWithTrailingComma", Head + "  Font.Style = [fsBold,]\nend\n",
                       "expected an identifier in set, found ']'", 2},
        TMalformedCase{"SetWithoutComma", Head + "  Font.Style = [fsBold fsItalic]\nend\n",
                       "expected ',' or ']' in set, found 'fsItalic'", 2}),
    [](const testing::TestParamInfo<TMalformedCase>& Info) { return std::string(Info.param.Name); });

// Each limit: text built around a size that is accepted at the limit and refused one past it.
struct TLimitCase {
    // Used for the gtest name and also printed by PrintTo below.
    const char* Name;
    // Returns a text in which the limited quantity measures exactly the size passed in. It has to
    // hold for both Limit and Limit + 1, with nothing else in the text refused at either size.
    std::function<std::string(std::size_t)> Build;
    // The largest size that is still accepted.
    std::size_t Limit;
    std::string Fragment;
    // The line of the refusal one past the limit; the accepted text has none.
    int Line;
};

// Prints the limit and not the text, which would run to a megabyte for the largest case.
void PrintTo(const TLimitCase& Case, std::ostream* Stream)
{
    *Stream << Case.Name << " at most " << Case.Limit;
}

class FormResourceLimit : public testing::TestWithParam<TLimitCase> {};

// Tries both sides of the limit, so a comparison that is off by one in either direction fails. For
// strings, 65536 bytes have to be read and 65537 refused.
TEST_P(FormResourceLimit, HoldsAtTheLimitAndIsRefusedOnePast)
{
    const TLimitCase& Case = GetParam();
    // A failure here does not end the test, so the refusal is still tried.
    EXPECT_NO_THROW(ReadFormResource(Case.Build(Case.Limit)));
    try {
        ReadFormResource(Case.Build(Case.Limit + 1));
        FAIL() << "accepted one past the limit";
    } catch (const EResourceError& Error) {
        EXPECT_EQ(Error.Line(), Case.Line) << Error.what();
        // The fragments spell the limits out as numbers, so changing a constant in
        // FormResourceLimits means changing its text in the table as well.
        EXPECT_NE(std::string(Error.what()).find(Case.Fragment), std::string::npos) << Error.what();
    }
}

std::string NestedObjects(std::size_t Depth)
{
    std::string Text;
    for (std::size_t Level = 0; Level < Depth; ++Level)
        Text += "object O" + std::to_string(Level) + ": TO\n";
    // Each header needs its own 'end', or the accepted text would fail as truncated.
    for (std::size_t Level = 0; Level < Depth; ++Level)
        Text += "end\n";
    return Text;
}

// Pads with spaces after the root's 'end', where they mean nothing, so only the total size counts.
// Size has to be at least the 17 bytes of the object itself; a smaller one would cut it off.
std::string PaddedToSize(std::size_t Size)
{
    std::string Text = "object F: TF\nend\n";
    Text.resize(Size, ' ');
    return Text;
}

std::string PropertyNamed(std::string Name) { return Head + "  " + Name + " = 1\nend\n"; }

// Written is the whole value including its quotes, so a caller can also pass joined parts.
std::string CaptionOf(std::string Written) { return Head + "  Caption = " + Written + "\nend\n"; }

INSTANTIATE_TEST_SUITE_P(
    EachLimit, FormResourceLimit,
    testing::Values(
        TLimitCase{"NestingDepth", NestedObjects, MaxNestingDepth, "nesting deeper than 64 objects",
                   MaxNestingDepth + 1},
        TLimitCase{"TextSize", PaddedToSize, MaxTextSize, "text larger than 1048576 bytes", 1},
        TLimitCase{"IdentifierLength",
                   [](std::size_t Length) { return PropertyNamed(std::string(Length, 'a')); },
                   MaxIdentifierLength, "longer than 255 characters", 2},
        TLimitCase{"ComponentNameLength",
                   [](std::size_t Length) { return "object " + std::string(Length, 'N') + ": TF\nend\n"; },
                   MaxIdentifierLength, "longer than 255 characters", 1},
        TLimitCase{"DottedNameLength",
                   [](std::size_t Length) { return PropertyNamed("Font." + std::string(Length - 5, 'a')); },
                   MaxIdentifierLength, "property name 'Font.", 2},
        TLimitCase{"StringLength",
                   [](std::size_t Length) { return CaptionOf("'" + std::string(Length, 's') + "'"); },
                   MaxStringLength, "string longer than 65536 bytes", 2},
        TLimitCase{"StringLengthAcrossJoinedParts",
                   [](std::size_t Length) {
                       return CaptionOf("'" + std::string(Length / 2, 's') + "' +\n  '"
                                        + std::string(Length - Length / 2 - 1, 's') + "'#33");
                   },
                   MaxStringLength, "string longer than 65536 bytes", 2}),
    [](const testing::TestParamInfo<TLimitCase>& Info) { return std::string(Info.param.Name); });

} // namespace
