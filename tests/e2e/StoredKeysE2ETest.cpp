// Every key the game stores is an entry of the preference table: the game is played through its
// flows (boot, bot games on every planet with purchases, the three shops, the key bindings) with
// a store that records each key written, and each is checked against the table and its type.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bot/AutoPlayer.h"
#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "core/PrefKeys.h"
#include "input/KeyBindings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Prefs.h"
#include "scenes/LevelScene.h"
#include "scenes/Scenes.h"
#include "session/SceneNameConstants.h"
#include "shops/BoostCatalogue.h"

namespace game {
namespace {

// A memory store that notes the type of every key written to it.
class RecordingStore final : public engine::PrefsStore {
  public:
    explicit RecordingStore(std::map<std::string, engine::PrefType>& written) : written_(written) {}
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    bool DeleteKey(std::string_view key) override { return inner_.DeleteKey(key); }
    bool DeleteAll() override { return inner_.DeleteAll(); }
    void ForEach(const std::function<void(const engine::PrefEntry&)>& visit) const override {
        inner_.ForEach(visit);
    }
    bool Commit(const std::vector<engine::PrefChange>& changes) override {
        for (const engine::PrefChange& change : changes)
            if (change.value)
                written_[change.key] = engine::TypeOf(*change.value);
        return inner_.Commit(changes);
    }

  protected:
    std::optional<engine::PrefValue> Read(std::string_view key) const override {
        return inner_.GetValue(key);
    }
    bool Write(std::string_view key, engine::PrefValue value) override {
        written_[std::string(key)] = engine::TypeOf(value);
        if (const auto* i = std::get_if<std::int32_t>(&value))
            return inner_.SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value))
            return inner_.SetFloat(key, *f);
        return inner_.SetString(key, std::get<std::string>(value));
    }

  private:
    engine::MemoryPrefsStore inner_;
    std::map<std::string, engine::PrefType>& written_;
};

TEST(StoredKeysE2E, EveryKeyTheGameWritesIsInThePreferenceTable) {
    std::string error;
    ASSERT_TRUE(LoadAuthoredData(&error)) << error;
    ASSERT_TRUE(BoostCatalogue::loaded() || BoostCatalogue::Load(&error)) << error;
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    std::map<std::string, engine::PrefType> written;
    auto play = [&](const std::string& first, int games) {
        engine::Application app;
        RegisterCoreResources();
        ASSERT_TRUE(RegisterAllScenes(&error)) << error;
        SetLevelSceneryEnabled(false);
        engine::Random::SetSeed(5);
        AutoPlayConfig config{true, 0.7f, games};
        config.shop = true;
        InstallAutoPlayer(app, config);
        app.LoadSceneNow(first);
        app.Run(60 * 60 * 20);
    };
    engine::Globals::Reset(engine::GlobalScope::Process);
    engine::Prefs::SetStore(std::make_unique<RecordingStore>(written));
    // The boot opens the first level; the bot plays, buys boosts and plays again.
    play(SceneNameConstants::Zero, 2);
    for (const std::string& level : AuthoredData::LevelNames())
        play(level, 1);
    // The daily well twice: the day's attempt, then practice.
    play(SceneNameConstants::Daily, 2);
    {
        engine::Application app;
        RegisterCoreResources();
        ASSERT_TRUE(RegisterAllScenes(&error)) << error;
        for (const char* shop : {SceneNameConstants::PlanetShop, SceneNameConstants::BlockShop,
                                 SceneNameConstants::BoostShop}) {
            app.LoadSceneNow(shop);
            for (int f = 0; f < 30; ++f)
                app.RunFrame();
        }
    }
    KeyBindings::ResetToDefaults();

    EXPECT_GE(written.size(), 15u);
    for (const auto& [key, type] : written) {
        SCOPED_TRACE(key);
        const PrefKeyInfo* info = PrefKeys::Find(key);
        ASSERT_NE(info, nullptr) << "stored outside the table of core/PrefKeys.h";
        EXPECT_EQ(info->type, type);
    }
    engine::Prefs::SetStore(nullptr);
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

}  // namespace
}  // namespace game
