// A recursive-descent reader working straight on the bytes. Recursion happens only per
// nested object and stops at the depth limit; every loop advances through the text,
// whose size is bounded first, so time and memory stay bounded for any input.
#include "FormResource.h"

#include <cstdint>
#include <unordered_set>
#include <utility>

using namespace FormResourceLimits;

// The prefix is built from the parameter Line, which hides the accessor of the same name; FLine is
// not yet set while the base class is being constructed.
EResourceError::EResourceError(int Line, const std::string& What)
    : std::runtime_error("line " + std::to_string(Line) + ": " + What), FLine(Line)
{
}

namespace {

// Both bounds are long long so that MaxInteger + 1 and a negated magnitude can be computed without
// overflowing a 32-bit int.
constexpr long long MinInteger = INT32_MIN;
constexpr long long MaxInteger = INT32_MAX;
// Offending text longer than this is cut in messages.
constexpr std::size_t QuotedTextLength = 40;

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool IsIdentifierStart(char C) { return IsLetter(C) || C == '_'; }
bool IsIdentifierChar(char C) { return IsIdentifierStart(C) || IsDigit(C); }
// Bytes from 0x80 up fail this test whether char is signed (they are negative) or unsigned (they
// are not below 0x7F).
bool IsPrintable(char C) { return C >= 0x20 && C < 0x7F; }

// Returns -1 for anything that is not a hexadecimal digit, including the '\0' that Peek gives at
// the end of the text, so loops on this result stop there.
int HexDigit(char C)
{
    if (IsDigit(C))
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

// Only Word is lowered, so Keyword must be passed in lower case: END matches "end", but nothing
// would ever match "End". Comparing the sizes first saves a copy for most words.
bool SameWord(std::string_view Word, std::string_view Keyword)
{
    return Word.size() == Keyword.size() && AsciiLower(Word) == Keyword;
}

bool IsKeyword(std::string_view Word)
{
    return SameWord(Word, "object") || SameWord(Word, "end") || SameWord(Word, "inherited")
           || SameWord(Word, "inline");
}

// A text of 41 characters shows its first 40 followed by three dots, so a huge token cannot blow
// up a message.
std::string Quoted(std::string_view Text)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "'" + string.
    const bool Cut = Text.size() > QuotedTextLength;
    std::string Result(1, '\'');
    Result.append(Cut ? Text.substr(0, QuotedTextLength) : Text);
    Result.append(Cut ? "...'" : "'");
    return Result;
}

std::string ByteName(char C)
{
    static const char Digits[] = "0123456789ABCDEF";
    // Without the cast a byte such as 0xC3 could be negative and index in front of Digits. As 195
    // it gives 12 and 3, hence "byte 0xC3".
    const auto Byte = static_cast<unsigned char>(C);
    return std::string("byte 0x") + Digits[Byte >> 4] + Digits[Byte & 0xF];
}

// Walks the text once, front to back, with FPos as the cursor. ReadRoot calls ReadObject, which
// calls itself for children and ReadValue for properties; ReadValue picks a reader by the first
// byte. Each reader leaves FPos on the first byte it did not consume. An error throws out of the
// whole read, so no partial tree is returned. FPos and the component names are not reset, so one
// reader serves one ReadRoot call.
class TFormReader {
public:
    explicit TFormReader(std::string_view Text) : FText(Text) {}

    TResourceObject ReadRoot()
    {
        SkipBlanks();
        if (AtEnd())
            Fail("no object in the text");
        // Taken before the word is read and handed on as the object's line, because ReadObject
        // starts after the keyword and may cross line breaks before it reports on the object.
        const int WordLine = FLine;
        const std::string Word = IsIdentifierStart(Peek()) ? ReadIdentifier() : std::string();
        if (!SameWord(Word, "object")) {
            // Gives the more exact message for 'end', 'inherited' and 'inline', and simply returns
            // for other words, including the empty one.
            RefuseKeyword(Word, WordLine);
            Fail(WordLine, "expected 'object' at the start, found "
                               + (Word.empty() ? Describe() : Quoted(Word)));
        }
        TResourceObject Root = ReadObject(WordLine, 1);
        SkipBlanks();
        if (!AtEnd()) {
            const int TrailLine = FLine;
            // ReadIdentifier moves the cursor here, which does no harm as both outcomes throw;
            // TrailLine already holds the line to report.
            if (IsIdentifierStart(Peek()) && SameWord(ReadIdentifier(), "end"))
                Fail(TrailLine, "'end' without an object");
            Fail(TrailLine, "text after the end of the root object");
        }
        return Root;
    }

private:
    // A view, not a copy: the caller's buffer must outlive the reader. The tree it returns holds
    // its own strings.
    std::string_view FText;
    std::size_t FPos = 0;
    int FLine = 1;
    // Shared by the whole tree, so a nested object may not reuse the name of an object anywhere
    // else, not even in another branch.
    std::unordered_set<std::string> FComponentNames; // lower case

    bool AtEnd() const { return FPos >= FText.size(); }
    // The '\0' at the end matches no digit, letter or punctuation, so scanning loops stop without
    // a test of their own. A real zero byte looks the same, so code that must tell them apart asks
    // AtEnd.
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }
    char PeekAt(std::size_t Ahead) const
    {
        return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0';
    }

    [[noreturn]] void Fail(int Line, const std::string& What) const
    {
        throw EResourceError(Line, What);
    }
    [[noreturn]] void Fail(const std::string& What) const { Fail(FLine, What); }

    // What stands at the current position, for "found ..." in messages.
    std::string Describe() const
    {
        if (AtEnd())
            return "end of text";
        if (!IsPrintable(Peek()))
            return ByteName(Peek());
        if (IsIdentifierStart(Peek())) {
            std::size_t End = FPos;
            while (End < FText.size() && IsIdentifierChar(FText[End]))
                ++End;
            return Quoted(FText.substr(FPos, End - FPos));
        }
        return Quoted(FText.substr(FPos, 1));
    }

    // Line breaks and spaces separate tokens and carry no meaning; any other byte that
    // is not printable ASCII may only appear inside a quoted string.
    void SkipBlanks()
    {
        // Only '\n' counts a line, so a "\r\n" pair counts once. This is the one place that
        // advances FLine, which is why line breaks must be passed here and not by moving FPos
        // directly.
        while (!AtEnd()) {
            const char C = Peek();
            if (C == '\n')
                ++FLine;
            else if (C != ' ' && C != '\t' && C != '\r')
                break;
            ++FPos;
        }
        if (!AtEnd() && !IsPrintable(Peek()))
            Fail("unexpected " + ByteName(Peek()));
    }

    void RefuseKeyword(std::string_view Word, int Line) const
    {
        if (SameWord(Word, "end"))
            Fail(Line, "'end' without an object");
        if (SameWord(Word, "inherited") || SameWord(Word, "inline"))
            Fail(Line, "'" + AsciiLower(Word) + "' objects are not supported, only 'object'");
    }

    // Expects the current byte to start an identifier.
    std::string ReadIdentifier()
    {
        const std::size_t Start = FPos;
        while (!AtEnd() && IsIdentifierChar(Peek())) {
            ++FPos;
            // Checked at each step, so reading stops at character 256 rather than after copying an
            // overlong run.
            if (FPos - Start > MaxIdentifierLength)
                Fail("identifier " + Quoted(FText.substr(Start, FPos - Start))
                     + " longer than " + std::to_string(MaxIdentifierLength) + " characters");
        }
        return std::string(FText.substr(Start, FPos - Start));
    }

    // An identifier that may not be a keyword, such as an object's name or class.
    std::string ReadPlainName(const std::string& What, const std::string& After)
    {
        SkipBlanks();
        if (!IsIdentifierStart(Peek()))
            Fail("expected " + What + " after " + After + ", found " + Describe());
        const int NameLine = FLine;
        std::string Name = ReadIdentifier();
        if (IsKeyword(Name))
            Fail(NameLine, "expected " + What + " after " + After + ", found keyword "
                               + Quoted(Name));
        return Name;
    }

    // Continues a property name whose first identifier has been read.
    std::string ReadDottedName(std::string Name)
    {
        while (Peek() == '.') {
            ++FPos;
            if (!IsIdentifierStart(Peek()))
                Fail("expected an identifier after '.' in " + Quoted(Name + ".") + ", found "
                     + Describe());
            Name += '.';
            Name += ReadIdentifier();
            // ReadIdentifier limits each part by itself; this limits the joined name, dots
            // included. Two parts of 200 characters pass the first check and fail here.
            if (Name.size() > MaxIdentifierLength)
                Fail("property name " + Quoted(Name) + " longer than "
                     + std::to_string(MaxIdentifierLength) + " characters");
        }
        return Name;
    }

    // Called with the cursor just after the word 'object' and returns just after the matching
    // 'end'. ObjectLine is the line of that keyword.
    TResourceObject ReadObject(int ObjectLine, int Depth)
    {
        // Tested before anything else is read, so an object at depth 65 throws instead of
        // recursing further.
        if (Depth > MaxNestingDepth)
            Fail(ObjectLine, "nesting deeper than " + std::to_string(MaxNestingDepth) + " objects");
        TResourceObject Object;
        Object.Line = ObjectLine;
        Object.Name = ReadPlainName("an object name", "'object'");
        // The lowered name is stored for comparison only; Object.Name keeps its written case.
        // Button1 and BUTTON1 therefore collide.
        if (!FComponentNames.insert(AsciiLower(Object.Name)).second)
            Fail(ObjectLine, "duplicate component name " + Quoted(Object.Name));
        SkipBlanks();
        if (Peek() != ':')
            Fail("expected ':' after object name " + Quoted(Object.Name) + ", found " + Describe());
        ++FPos;
        Object.ClassName = ReadPlainName("a class name", "':'");

        // Made anew for each object, so parent and child may both set Left. The key is the whole
        // dotted name: Font.Name and Font.Size go together, Font.Name and font.name do not.
        std::unordered_set<std::string> PropertyNames; // lower case
        for (;;) {
            SkipBlanks();
            // Comes before the identifier test so that a cut-off text names the object still open
            // and where it began, instead of reporting an unexpected end of text.
            if (AtEnd())
                Fail("missing 'end' of object " + Quoted(Object.Name) + " from line "
                     + std::to_string(ObjectLine));
            if (!IsIdentifierStart(Peek()))
                Fail("expected a property, 'object' or 'end' in " + Quoted(Object.Name)
                     + ", found " + Describe());
            const int WordLine = FLine;
            const std::string Word = ReadIdentifier();
            if (SameWord(Word, "end"))
                return Object;
            if (SameWord(Word, "object")) {
                // Depth grows by one per level, not per sibling, so the number of children side by
                // side is not limited by it.
                Object.Children.push_back(ReadObject(WordLine, Depth + 1));
                continue;
            }
            RefuseKeyword(Word, WordLine);

            TResourceProperty Property;
            Property.Line = WordLine;
            Property.Name = ReadDottedName(Word);
            // The binary form stores all properties before the children; a property
            // after a child means the text was put together wrongly.
            if (!Object.Children.empty())
                Fail(WordLine, "property " + Quoted(Property.Name) + " after the child objects of "
                                   + Quoted(Object.Name));
            if (!PropertyNames.insert(AsciiLower(Property.Name)).second)
                Fail(WordLine, "property " + Quoted(Property.Name) + " given twice on "
                                   + Quoted(Object.Name));
            SkipBlanks();
            if (Peek() != '=')
                Fail("expected '=' after " + Quoted(Property.Name) + ", found " + Describe());
            ++FPos;
            Property.Value = ReadValue(Property.Name);
            Object.Properties.push_back(std::move(Property));
        }
    }

    // Picks the reader from the first byte without consuming it, as the readers need that byte
    // themselves: the sign, the '$', the quote or the bracket. PropertyName serves the messages
    // only.
    TResourceValue ReadValue(const std::string& PropertyName)
    {
        SkipBlanks();
        const char C = Peek();
        if (IsDigit(C) || C == '-' || C == '+')
            return ReadDecimal();
        if (C == '$')
            return ReadHexadecimal();
        if (C == '\'' || C == '#')
            return ReadString();
        if (C == '[')
            return ReadSet();
        if (IsIdentifierStart(C)) {
            const int WordLine = FLine;
            TResourceValue Value;
            Value.Kind = TResourceValue::TKind::Identifier;
            Value.Text = ReadIdentifier();
            if (IsKeyword(Value.Text))
                Fail(WordLine, "expected a value for " + Quoted(PropertyName) + ", found keyword "
                                   + Quoted(Value.Text));
            if (Peek() == '.')
                Fail("dotted value " + Quoted(Value.Text + ".") + " is not supported");
            return Value;
        }
        if (C == '{')
            Fail("binary data '{...}' is not supported");
        if (C == '<')
            Fail("collections '<...>' are not supported");
        if (C == '(')
            Fail("lists '(...)' are not supported");
        Fail("expected a value for " + Quoted(PropertyName) + ", found " + Describe());
    }

    // A number must not run into a letter, a dot or another digit of a longer literal.
    void RefuseNumberTail(std::size_t Start)
    {
        const char C = Peek();
        // An e means an exponent only in a decimal literal; after '$' it is a digit, so
        // FText[Start] tells the two apart. For 1.5e-3 the digits stopped at the dot, and the scan
        // goes on so that the message quotes the whole number.
        if (C == '.' || ((C == 'e' || C == 'E') && FText[Start] != '$')) {
            std::size_t End = FPos + 1;
            while (End < FText.size()
                   && (IsDigit(FText[End]) || FText[End] == '.' || FText[End] == 'e'
                       || FText[End] == 'E' || FText[End] == '-' || FText[End] == '+'))
                ++End;
            Fail("floating-point value " + Quoted(FText.substr(Start, End - Start))
                 + " is not supported");
        }
        // Without this, 12abc would give the value 12 and leave abc to be read as the next
        // property name.
        if (IsIdentifierChar(C))
            Fail("unexpected character " + Quoted(FText.substr(FPos, 1)) + " after number "
                 + Quoted(FText.substr(Start, FPos - Start)));
    }

    TResourceValue ReadDecimal()
    {
        const std::size_t Start = FPos;
        const bool Negative = Peek() == '-';
        if (Peek() == '-' || Peek() == '+')
            ++FPos;
        if (!IsDigit(Peek()))
            Fail("expected digits after " + Quoted(FText.substr(Start, 1)) + ", found "
                 + Describe());
        // Accumulation stops growing once past the range, so no overflow whatever the
        // number of digits.
        long long Magnitude = 0;
        while (IsDigit(Peek())) {
            // The guard admits 2147483648, which is valid with a minus sign. One more digit makes
            // at most 21474836489, and growth ends there. Further digits are still consumed, so
            // the message can quote the whole literal.
            if (Magnitude <= MaxInteger + 1)
                Magnitude = Magnitude * 10 + (Peek() - '0');
            ++FPos;
        }
        RefuseNumberTail(Start);
        const long long Value = Negative ? -Magnitude : Magnitude;
        if (Value < MinInteger || Value > MaxInteger)
            Fail("integer " + Quoted(FText.substr(Start, FPos - Start)) + " out of range "
                 + std::to_string(MinInteger) + ".." + std::to_string(MaxInteger));
        TResourceValue Result;
        Result.Kind = TResourceValue::TKind::Integer;
        Result.Integer = Value;
        return Result;
    }

    TResourceValue ReadHexadecimal()
    {
        const std::size_t Start = FPos;
        ++FPos;
        if (HexDigit(Peek()) < 0)
            Fail("expected hexadecimal digits after '$', found " + Describe());
        std::uint64_t Pattern = 0;
        bool TooWide = false;
        while (HexDigit(Peek()) >= 0) {
            Pattern = Pattern * 16 + static_cast<std::uint64_t>(HexDigit(Peek()));
            // Pattern is at most 32 bits wide before each step, so multiplying by 16 fits in 64
            // bits. Resetting it keeps that true for any length, while TooWide remembers the
            // excess. Leading zeros are harmless: $0000000001 is 1.
            if (Pattern > UINT32_MAX) {
                TooWide = true;
                Pattern = 0;
            }
            ++FPos;
        }
        RefuseNumberTail(Start);
        if (TooWide)
            Fail("hexadecimal value " + Quoted(FText.substr(Start, FPos - Start))
                 + " wider than 32 bits");
        TResourceValue Result;
        Result.Kind = TResourceValue::TKind::Integer;
        // Narrowing through 32 bits turns the top bit into the sign: $80000000 becomes
        // -2147483648. Assigning Pattern directly would give 2147483648, outside the range
        // promised for Integer.
        Result.Integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(Pattern));
        return Result;
    }

    void AppendToString(std::string& Text, char C, int StartLine) const
    {
        // Tested before appending, so exactly 65536 bytes are accepted. Joined pieces share one
        // Text and count together, and the error names the line where the first piece starts.
        if (Text.size() >= MaxStringLength)
            Fail(StartLine, "string longer than " + std::to_string(MaxStringLength) + " bytes");
        Text += C;
    }

    // Quoted parts and #codes follow each other without blanks; '+' joins pieces, also
    // across lines.
    TResourceValue ReadString()
    {
        TResourceValue Result;
        Result.Kind = TResourceValue::TKind::String;
        const int StartLine = FLine;
        for (;;) {
            if (Peek() == '\'') {
                const int QuoteLine = FLine;
                ++FPos;
                for (;;) {
                    if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                        Fail(QuoteLine, "unterminated string");
                    // In the control-byte test below, the cast keeps bytes from 0x80 up from
                    // looking negative and being refused where char is signed. A tab is refused
                    // and has to be written as #9.
                    const char C = Peek();
                    if (C == '\'') {
                        // A doubled quote stands for one: in 'It''s' the first of the pair is
                        // skipped and the second is appended, giving It's. A single quote ends
                        // this part.
                        if (PeekAt(1) != '\'') {
                            ++FPos;
                            break;
                        }
                        ++FPos;
                    } else if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F) {
                        Fail("unexpected " + ByteName(C) + " in string; write it as #code");
                    }
                    AppendToString(Result.Text, C, StartLine);
                    ++FPos;
                }
            } else if (Peek() == '#') {
                ++FPos;
                if (!IsDigit(Peek()))
                    Fail("expected a decimal character code after '#', found " + Describe());
                const std::size_t Start = FPos;
                int Code = 0;
                while (IsDigit(Peek())) {
                    // Stops growing once past 255, so a long run of digits cannot overflow int:
                    // #2560 stays at 256 and is refused, while #65 gives the byte for A.
                    if (Code <= 255)
                        Code = Code * 10 + (Peek() - '0');
                    ++FPos;
                }
                if (Code > 255)
                    Fail("character code " + Quoted("#" + std::string(FText.substr(Start, FPos - Start)))
                         + " out of range 0..255");
                AppendToString(Result.Text, static_cast<char>(Code), StartLine);
            } else {
                // Looking for '+' means passing the blanks first, so on return the cursor may
                // already stand at the next token, lines further down.
                SkipBlanks();
                if (Peek() != '+')
                    return Result;
                ++FPos;
                SkipBlanks();
                if (Peek() != '\'' && Peek() != '#')
                    Fail("expected a string after '+', found " + Describe());
            }
        }
    }

    TResourceValue ReadSet()
    {
        TResourceValue Result;
        Result.Kind = TResourceValue::TKind::Set;
        const int StartLine = FLine;
        ++FPos;
        SkipBlanks();
        // The empty set is accepted only here. After a comma the loop insists on an identifier, so
        // [a,] is an error. Repeated elements are kept as written.
        if (Peek() == ']') {
            ++FPos;
            return Result;
        }
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail(StartLine, "unterminated set");
            if (!IsIdentifierStart(Peek()))
                Fail("expected an identifier in set, found " + Describe());
            const int ElementLine = FLine;
            Result.Elements.push_back(ReadIdentifier());
            if (IsKeyword(Result.Elements.back()))
                Fail(ElementLine, "expected an identifier in set, found keyword "
                                      + Quoted(Result.Elements.back()));
            SkipBlanks();
            if (AtEnd())
                Fail(StartLine, "unterminated set");
            if (Peek() == ']') {
                ++FPos;
                return Result;
            }
            if (Peek() != ',')
                Fail("expected ',' or ']' in set, found " + Describe());
            ++FPos;
        }
    }
};

} // namespace

// Changes only A to Z, independent of the locale, and keeps the length, which lets SameWord and
// SameName compare sizes first.
std::string AsciiLower(std::string_view Text)
{
    std::string Result(Text);
    for (char& C : Result)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return Result;
}

bool SameName(std::string_view A, std::string_view B)
{
    return A.size() == B.size() && AsciiLower(A) == AsciiLower(B);
}

TResourceObject ReadFormResource(std::string_view Text)
{
    if (Text.size() > MaxTextSize)
        throw EResourceError(1, "text larger than " + std::to_string(MaxTextSize) + " bytes");
    return TFormReader(Text).ReadRoot();
}
