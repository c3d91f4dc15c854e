// Reader for the text form of a form resource: the tree of `object Name: TClass ... end`
// blocks with their stored properties, from which the main window is built.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Hard bounds, so that any text, however odd, costs bounded time, memory and stack.
namespace FormResourceLimits {
inline constexpr int MaxNestingDepth = 64;                  // the root object is depth 1
inline constexpr std::size_t MaxTextSize = 1024 * 1024;     // bytes of the whole text
inline constexpr std::size_t MaxIdentifierLength = 255;     // also a whole dotted name
inline constexpr std::size_t MaxStringLength = 64 * 1024;   // bytes of one decoded string
} // namespace FormResourceLimits

struct TResourceValue {
    enum class TKind { Integer, String, Identifier, Set };

    TKind Kind = TKind::Integer;
    // Integer: always within the 32-bit signed range. A hexadecimal literal is read as a
    // 32-bit pattern, so $FFFFFFFF is -1.
    long long Integer = 0;
    // String: the decoded bytes; a #code becomes the one byte of that value and quoted
    // bytes are kept as they are. Identifier: the name as written.
    std::string Text;
    // Set: the element identifiers in written order; empty for [].
    std::vector<std::string> Elements;
};

struct TResourceProperty {
    std::string Name; // identifiers joined with dots, as written: Font.Name
    TResourceValue Value;
    int Line = 0;     // of the name
};

struct TResourceObject {
    std::string Name;
    std::string ClassName;
    int Line = 0; // of the `object` keyword
    std::vector<TResourceProperty> Properties;   // in written order
    std::vector<TResourceObject> Children;       // in written order
};

class EResourceError : public std::runtime_error {
public:
    // what() reads "line 7: unterminated string".
    EResourceError(int Line, const std::string& What);
    int Line() const { return FLine; }

private:
    int FLine;
};

// Names in a form resource compare without regard to ASCII case.
std::string AsciiLower(std::string_view Text);
bool SameName(std::string_view A, std::string_view B);

// Reads the whole text, which must hold exactly one root object. Keywords are matched
// without regard to case, and so are the component names and property names that must
// be unique. Throws EResourceError naming the offending thing and its line.
TResourceObject ReadFormResource(std::string_view Text);
