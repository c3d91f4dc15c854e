// libFuzzer target for the form-resource reader: any bytes either are refused with
// EResourceError or give a tree that keeps the reader's promises and reads back the same
// when written out again.
#include "FormResource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

using namespace FormResourceLimits;

namespace {

// The trap ends the process instead of throwing, so no EResourceError handler can swallow a failed
// check, and it stays in builds that define NDEBUG.
void Check(bool Holds)
{
    if (!Holds)
        __builtin_trap();
}

bool IsIdentifier(std::string_view Text)
{
    if (Text.empty() || Text.size() > MaxIdentifierLength)
        return false;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        const bool Letter = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
        if (!Letter && !(I > 0 && C >= '0' && C <= '9'))
            return false;
    }
    return true;
}

// The length limit covers the whole name, dots included, and each part between dots must be an
// identifier by itself. For "Ab.C" the parts are "Ab" (Start 0, Dot 2) and "C" (Start 3, no dot).
// "A..B" and "A." fail on an empty part.
bool IsDottedName(std::string_view Text)
{
    if (Text.empty() || Text.size() > MaxIdentifierLength)
        return false;
    std::size_t Start = 0;
    for (;;) {
        const std::size_t Dot = Text.find('.', Start);
        if (!IsIdentifier(Text.substr(Start, Dot == std::string_view::npos ? Dot : Dot - Start)))
            return false;
        if (Dot == std::string_view::npos)
            return true;
        // After a trailing dot Start equals the size, which substr still accepts, giving an empty
        // part that is refused.
        Start = Dot + 1;
    }
}

void CheckValue(const TResourceValue& Value)
{
    switch (Value.Kind) {
    case TResourceValue::TKind::Integer:
        Check(Value.Integer >= INT32_MIN && Value.Integer <= INT32_MAX);
        break;
    case TResourceValue::TKind::String:
        Check(Value.Text.size() <= MaxStringLength);
        break;
    case TResourceValue::TKind::Identifier:
        Check(IsIdentifier(Value.Text));
        break;
    case TResourceValue::TKind::Set:
        for (const std::string& Element : Value.Elements)
            Check(IsIdentifier(Element));
        break;
    // A kind added to the reader traps here until it gets a case; WriteValue needs one too, as it
    // has no default and would write nothing.
    default:
        Check(false);
    }
}

// ComponentNames is one set for the whole tree, so a name may occur once at any depth, ignoring
// ASCII case, while property names need only be unique within their object.
void CheckObject(const TResourceObject& Object, int Depth, int ParentLine,
                 std::unordered_set<std::string>& ComponentNames)
{
    Check(Depth <= MaxNestingDepth);
    Check(IsIdentifier(Object.Name) && IsIdentifier(Object.ClassName));
    Check(ComponentNames.insert(AsciiLower(Object.Name)).second);
    Check(Object.Line >= ParentLine); // objects may share a line
    std::unordered_set<std::string> PropertyNames;
    int LastLine = Object.Line;
    for (const TResourceProperty& Property : Object.Properties) {
        Check(IsDottedName(Property.Name));
        Check(PropertyNames.insert(AsciiLower(Property.Name)).second);
        Check(Property.Line >= LastLine);
        LastLine = Property.Line;
        CheckValue(Property.Value);
    }
    for (const TResourceObject& Child : Object.Children) {
        Check(Child.Line >= LastLine);
        CheckObject(Child, Depth + 1, Object.Line, ComponentNames);
        LastLine = Child.Line;
    }
}

// Writes the tree in the plainest form the reader accepts: strings as quoted printable
// ASCII with every other byte as a #code.
void WriteValue(const TResourceValue& Value, std::string& Out)
{
    switch (Value.Kind) {
    case TResourceValue::TKind::Integer:
        Out += std::to_string(Value.Integer);
        break;
    case TResourceValue::TKind::String: {
        // The loop below would write nothing for an empty string, leaving the property without a
        // value.
        if (Value.Text.empty()) {
            Out += "''";
            break;
        }
        // Quoted tells whether a quote is open. The bytes a, 10, b come out as 'a'#10'b': the
        // quote closes before the code, reopens after it and is closed after the loop.
        bool Quoted = false;
        for (const char C : Value.Text) {
            // Bytes from 0x80 up fail this test whether char is signed or not; the cast below then
            // writes 0xE9 as #233, not as a negative number.
            const bool Printable = C >= 0x20 && C < 0x7F;
            if (Printable != Quoted) {
                Out += '\'';
                Quoted = Printable;
            }
            if (Printable)
                Out += C == '\'' ? std::string("''") : std::string(1, C);
            else
                Out += "#" + std::to_string(static_cast<unsigned char>(C));
        }
        if (Quoted)
            Out += '\'';
        break;
    }
    case TResourceValue::TKind::Identifier:
        Out += Value.Text;
        break;
    case TResourceValue::TKind::Set:
        Out += '[';
        for (std::size_t I = 0; I < Value.Elements.size(); ++I)
            Out += (I ? ", " : "") + Value.Elements[I];
        Out += ']';
        break;
    }
}

// Names go out unescaped and the recursion has no limit of its own, so CheckObject must have
// passed the tree first.
void WriteObject(const TResourceObject& Object, std::string& Out)
{
    Out += "object " + Object.Name + ": " + Object.ClassName + "\n";
    for (const TResourceProperty& Property : Object.Properties) {
        Out += Property.Name + " = ";
        WriteValue(Property.Value, Out);
        Out += '\n';
    }
    for (const TResourceObject& Child : Object.Children)
        WriteObject(Child, Out);
    Out += "end\n";
}

// Every field is compared whatever the kind, so fields that a kind does not use must match too.
bool SameValue(const TResourceValue& A, const TResourceValue& B)
{
    return A.Kind == B.Kind && A.Integer == B.Integer && A.Text == B.Text
           && A.Elements == B.Elements;
}

// Line numbers are left out, since the rewritten text is laid out afresh. The sizes are compared
// first so that the loops can index both trees.
bool SameTree(const TResourceObject& A, const TResourceObject& B)
{
    if (A.Name != B.Name || A.ClassName != B.ClassName
        || A.Properties.size() != B.Properties.size() || A.Children.size() != B.Children.size())
        return false;
    for (std::size_t I = 0; I < A.Properties.size(); ++I)
        if (A.Properties[I].Name != B.Properties[I].Name
            || !SameValue(A.Properties[I].Value, B.Properties[I].Value))
            return false;
    for (std::size_t I = 0; I < A.Children.size(); ++I)
        if (!SameTree(A.Children[I], B.Children[I]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    TResourceObject Root;
    // Only EResourceError counts as a refusal; any other exception escapes and is reported by
    // libFuzzer as a crash.
    try {
        Root = ReadFormResource(Text);
    } catch (const EResourceError&) {
        return 0;
    }
    std::unordered_set<std::string> ComponentNames;
    CheckObject(Root, 1, 1, ComponentNames);

    std::string Written;
    WriteObject(Root, Written);
    // #codes can make the written text longer than the input; past the size limit the
    // refusal would be right, so the comparison only covers texts within it.
    if (Written.size() <= MaxTextSize) {
        try {
            Check(SameTree(Root, ReadFormResource(Written)));
        } catch (const EResourceError&) {
            // The text was written from a tree the reader had accepted, so refusing it now is a
            // failure.
            Check(false);
        }
    }
    return 0;
}
