#pragma once
// Reading a whole file of text (authored data, presets, catalogues) into memory.

#include <filesystem>
#include <string>

namespace engine {

// The whole file at `path`, bytes as they are. False when it is missing, cannot be read, or is
// refused as no authored data file can be (not a regular file, or larger than one may be):
// `text` is then not to be used, and `error`, when given, says why ("missing",
// "a FIFO, not a regular file") for the caller to put after the path.
bool ReadTextFile(const std::filesystem::path& path, std::string& text,
                  std::string* error = nullptr);

}  // namespace engine
