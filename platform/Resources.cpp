// The table of built-in resources.
#include "Resources.h"

#include <map>
#include <string>

namespace {

std::map<std::string, std::string_view, std::less<>>& Table()
{
    // Built on first use, because static objects in other source files may register before this
    // file's own statics exist.
    static std::map<std::string, std::string_view, std::less<>> Entries;
    return Entries;
}

} // namespace

void RegisterResource(std::string_view Name, std::string_view Data)
{
    // Keeps only a view, so Data must outlive the table; a repeated name replaces the entry.
    Table()[std::string(Name)] = Data;
}

std::optional<std::string_view> FindResourceData(std::string_view Name)
{
    const auto Found = Table().find(Name);
    if (Found == Table().end())
        return std::nullopt;
    return Found->second;
}
