#pragma once
// Reading a whole file of text (authored data, presets, catalogues) into memory.

#include <filesystem>
#include <string>

namespace engine {

// The whole file at `path`, bytes as they are. False when it cannot be opened or a read fails
// before its end (`text` is then not to be used).
bool ReadTextFile(const std::filesystem::path& path, std::string& text);

}  // namespace engine
