#pragma once
// Filling in the placeholders of localized texts. The texts come from a data file a translator
// edits, so they are filled by plain replacement in one pass and never used as a format string.

#include <string>
#include <string_view>
#include <vector>

namespace game {

class LangFormat {
  public:
    // `format` with each {0}..{9} replaced by that value; a placeholder without a value, and
    // any other brace, stays as written.
    static std::string Fill(std::string_view format, const std::vector<std::string>& values);
    // The day "YYYY-MM-DD" as the language's "DateFormat" writes it; empty for another text.
    static std::string Day(const std::string& day);
};

}  // namespace game
