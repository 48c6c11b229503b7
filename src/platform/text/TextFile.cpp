/*
 * Reads a whole file through ReadableFile, as FileKind::Authored, passing its result straight
 * back.
 */
#include "platform/text/TextFile.h"

#include "platform/storage/ReadableFile.h"

namespace engine {

bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string* error) {
    return ReadableFile::ReadAll(path, FileKind::Authored, text, error);
}

}  // namespace engine
