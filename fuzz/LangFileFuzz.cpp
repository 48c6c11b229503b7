// The language file and its look-ups. The first line of the input names a group and an id
// (separated by a tab) to look up besides the game's own keys; the rest is the file.

#include "FuzzTarget.h"
#include "lang/AutoLang.h"
#include "lang/LangKeys.h"

CUBEWELL_FUZZ_TARGET(LangFile) {
    const std::size_t lineEnd = data.find('\n');
    const std::string_view first = data.substr(0, lineEnd);
    const std::string_view xml =
        lineEnd == std::string_view::npos ? std::string_view() : data.substr(lineEnd + 1);
    const std::size_t tab = first.find('\t');
    const std::string group(first.substr(0, tab));
    const std::string id(tab == std::string_view::npos ? std::string_view()
                                                       : first.substr(tab + 1));

    const bool ready = game::AutoLang::LoadDocument(std::string(xml), "LangFile.xml");
    FUZZ_CHECK(ready == game::AutoLang::documentReady());
    for (auto language :
         {game::AutoLang::GameLanguage::English, game::AutoLang::GameLanguage::Russian}) {
        game::AutoLang::SetLanguage(language);
        const std::string text = game::AutoLang::getText(group, id);
        FUZZ_CHECK(ready || text == id);
        for (std::size_t k = 0; k < game::LangKeys::kCount; k += 16)
            game::AutoLang::getText(game::LangKeys::kAll[k]);
    }
}
