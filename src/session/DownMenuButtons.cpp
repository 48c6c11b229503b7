#include "session/DownMenuButtons.h"

#include "core/CoreAudio.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "lang/PlanetTitle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/services/GamesService.h"
#include "platform/services/WebOpener.h"
#include "services/GameConstants.h"
#include "services/PlayGamesScript.h"
#include "session/DailySession.h"
#include "session/LevelRecord.h"
#include "ui/Tooltips.h"

namespace game {

std::string DownMenuButtons::SceneName() const {
    // The daily well's records are those of the planet it is played on.
    return DailySession::PlanetOf(scene());
}

void DownMenuButtons::RecordsBtn() {
    const std::string board = PlayGamesScript::LeaderboardOf(SceneName());
    engine::GamesService& games = engine::GamesService::Get();
    if (games.IsAuthenticated()) {
        CoreAudio::PlayAudio(SoundEffect::Click, false);
        PlayGamesScript::ShowLeaderboadsUI(board);
        return;
    }
    // The answer comes later, maybe after this scene has gone.
    games.Authenticate([board, record = LevelRecord(SceneName())](bool success) {
        if (success) {
            // A record kept while signed out would otherwise wait for the next sign-in at
            // start: the leaderboard shows the player's real best now.
            if (record.Exists())
                PlayGamesScript::AddScoreToLeaderboard(board, record.Stored());
            PlayGamesScript::ShowLeaderboadsUI(board);
            CoreAudio::PlayAudio(SoundEffect::Click, false);
            PrefKeys::UsePlayGames.Set(1);
        } else {
            engine::Log::Info("Login failed for some reason");
            CoreAudio::PlayAudio(SoundEffect::Refuse, false);
            Tooltips::Say(AutoLang::getText(LangKeys::TooltipsNotSignedIn), 3.0f);
        }
    });
}

void DownMenuButtons::ShareBtn() {
    if (DailySession* daily = scene() ? scene()->FindObjectOfType<DailySession>() : nullptr) {
        ShareDaily(*daily);
        return;
    }
    const std::string name = SceneName();
    const LevelRecord record(name);
    if (!record.Exists()) {
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        Tooltips::Say(AutoLang::getText(LangKeys::TooltipsNoRecords), kNoRecordSeconds);
        return;
    }
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    const std::string text =
        FormatRecordText(AutoLang::getText(LangKeys::MenuMyRecordIs), record.Stored(),
                         PlanetTitle(name), GameConstants::ApplicationURL);
    shareController.ShareScreenshotWithText(this, text);
}

void DownMenuButtons::ShareDaily(DailySession& daily) {
    const std::optional<std::string> text = daily.ShareText();
    if (!text) {
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        Tooltips::Say(AutoLang::getText(LangKeys::TooltipsDailyNotOver), kNoRecordSeconds);
        return;
    }
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    shareController.ShareScreenshotWithText(this, *text);
}

std::string DownMenuButtons::FormatRecordText(const std::string& format, int record,
                                              const std::string& planet, const std::string& page) {
    // The localized text carries {0} record, {1} planet, {2} store page.
    return AutoLang::FillText(format, {std::to_string(record), planet, page});
}

void DownMenuButtons::ApplicationPageBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    // A configured address that is no web address is refused (and logged) by the opener; a
    // browser that cannot be started fails there too. Either way the player is told.
    if (!engine::WebOpener::Get().Open(GameConstants::ApplicationURL)) {
        CoreAudio::PlayAudio(SoundEffect::Refuse, false);
        Tooltips::Say(AutoLang::getText(LangKeys::TooltipsStorePageFailed), kStorePageSeconds);
        return;
    }
    // The browser opens behind the game's window or not at all in sight: the game says where
    // the player is to look.
    Tooltips::Say(AutoLang::Fill(LangKeys::TooltipsStoreOpened, {GameConstants::ApplicationURL}),
                  kStorePageSeconds);
}

}  // namespace game
