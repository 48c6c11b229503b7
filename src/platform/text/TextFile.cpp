/*
 * Copies a file's bytes through a string stream in binary mode, so line endings reach the caller
 * untranslated.
 */
#include "platform/text/TextFile.h"

#include <fstream>
#include <sstream>

namespace engine {

bool ReadTextFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace engine
