// Splitting a message box's text into its lines.
#include "MessageLines.h"

std::vector<std::string> MessageLines(std::string_view Text)
{
    std::vector<std::string> Lines(1);
    for (std::size_t Index = 0; Index < Text.size(); ++Index) {
        const char Character = Text[Index];
        if (Character != '\n' && Character != '\r') {
            Lines.back() += Character;
            continue;
        }
        // A pair of different break characters is one break.
        const std::size_t Next = Index + 1;
        if (Next < Text.size() && (Text[Next] == '\n' || Text[Next] == '\r') && Text[Next] != Character)
            ++Index;
        Lines.emplace_back();
    }
    return Lines;
}
