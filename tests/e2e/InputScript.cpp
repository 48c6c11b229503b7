/*
 * Collects script lines in call order, without sorting them by frame, and writes them out one per
 * line.
 */
#include "e2e/InputScript.h"

#include <fstream>

namespace game {

void InputScript::Tap(long frame, glm::vec2 at) {
    lines.push_back(std::to_string(frame) + " tap " + std::to_string(at.x) + " " +
                    std::to_string(at.y));
}

void InputScript::Key(long frame, const char* key) {
    lines.push_back(std::to_string(frame) + " key " + key + " down");
    lines.push_back(std::to_string(frame + 1) + " key " + key + " up");
}

void InputScript::QuickDrops(long from, long to) {
    // From 10 to 35 the presses fall at 10 and 22; one at 34 would be released at 35, too late.
    for (long f = from; f + 1 < to; f += 12)
        Key(f, "Space");
}

std::string InputScript::Write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    for (const std::string& l : lines)
        out << l << '\n';
    return file.string();
}

}  // namespace game
