// Resources built into the program (its form resource and icon), found by name.
#pragma once

#include <optional>
#include <string_view>

void RegisterResource(std::string_view Name, std::string_view Data);
std::optional<std::string_view> FindResourceData(std::string_view Name);

// Registers at start-up, from a static object in the program's generated resource file.
struct TResourceRegistration {
    TResourceRegistration(std::string_view Name, std::string_view Data) { RegisterResource(Name, Data); }
};
