// The stored text of a running game: its exact shape, exact numbers, and a reader that takes
// whatever a damaged or foreign text still holds without ever failing.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "core/PrefKeys.h"
#include "persistence/Serializator.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/text/Json.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

GameState SmallGame() {
    GameState s;
    s.Score = 12.5f;
    s.CameraRot = {0.0f, 90.0f, 0.0f};
    s.CameraPos = {3.0f, 10.0f, 3.0f};
    s.SpeedFall = 0.0f;
    s.stopPosPassed = true;
    s.BlockPosition = {2.5f, 5.0f, 1.5f};
    s.BlockColor = {174, 53, 50, 255};
    s.BlockName = "Tee4(Clone)";
    s.filledLayer = 2;
    s.blocksLowered = 7;
    s.moneyReceived = 4.5f;
    s.timeToEnd = 97.25f;
    s.nextBlock = SerializableNextBlock(3, BlockType::Block, 0, 0, true, {50, 92, 174, 255});
    s.AddItem(SerializableBlock("Box", {0.5f, 0.0f, 0.5f}, glm::quat(1, 0, 0, 0), {0, 0, 0},
                                {106, 174, 50, 255}, 0, 0));
    return s;
}

constexpr const char* kSmallGameText =
    R"j({"Score":12.5,"CameraRot":{"x":0.0,"y":90.0,"z":0.0},"CameraPos":{"x":3.0,"y":10.0,)j"
    R"j("z":3.0},"SpeedFall":0.0,"stopPosPassed":true,"BlockPosition":{"x":2.5,"y":5.0,"z":1.5},)j"
    R"j("BlockColor":{"r":174,"g":53,"b":50,"a":255},"BlockName":"Tee4(Clone)","filledLayer":2,)j"
    R"j("blocksLowered":7,"moneyReceived":4.5,"timeToEnd":97.25,"BlockCustomizationSetNum":0,)j"
    R"j("BlockCustomizationNum":0,"BlockRotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)j"
    R"j("Turbo":false,"nextBlock":{"figureNum":3,"blockType":0,"BlockCustomizationSetNum":0,)j"
    R"j("BlockCustomizationNum":0,"colorizable":true,"color":{"r":50,"g":92,"b":174,"a":255}},)j"
    R"j("Items":[{"inst":{"instanceID":0},"name":"Box","position":{"x":0.5,"y":0.0,"z":0.5},)j"
    R"j("rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"placeInArray":{"x":0.0,"y":0.0,"z":0.0},)j"
    R"j("color":{"r":106,"g":174,"b":50,"a":255},"customizationSetNum":0,)j"
    R"j("customizationBlockNum":0}]})j";

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

void ExpectSameBits(glm::vec3 a, glm::vec3 b) {
    EXPECT_EQ(Bits(a.x), Bits(b.x));
    EXPECT_EQ(Bits(a.y), Bits(b.y));
    EXPECT_EQ(Bits(a.z), Bits(b.z));
}

TEST(SerializatorTest, StoredTextHasTheFixedShape) {
    EXPECT_EQ(Serializator::ToJson(SmallGame()), kSmallGameText);
    // "Turbo" is false whatever the record holds.
    GameState turbo = SmallGame();
    turbo.Turbo = true;
    EXPECT_EQ(Serializator::ToJson(turbo), kSmallGameText);
    // An empty well is an empty list.
    GameState empty;
    const std::string text = Serializator::ToJson(empty);
    EXPECT_NE(text.find(R"j("Items":[]})j"), std::string::npos) << text;
}

TEST(SerializatorTest, EveryValueReadsBackExactly) {
    GameState s = SmallGame();
    // Values that need every digit a float has, and signs and extremes.
    s.Score = 1.0f / 3.0f;
    s.CameraPos = {2.9999998f, 10.000001f, -0.0f};
    s.SpeedFall = 1e-7f;
    s.BlockPosition = {1.1f, 12.345678f, 3.4028235e38f};
    s.moneyReceived = 123456.79f;
    s.timeToEnd = 0.1f;
    s.BlockRotation = glm::normalize(glm::quat(0.7f, 0.1f, -0.7f, 0.1f));
    s.filledLayer = 2147483647;
    s.blocksLowered = -2147483647 - 1;
    s.BlockName = "Quote\"d \\ Земля";
    s.nextBlock = SerializableNextBlock(-1, BlockType::Bomb, 7, 65536, false, {0, 0, 0, 0});
    for (int n = 0; n < 50; ++n)
        s.AddItem(SerializableBlock("Box", {n * 0.37f, n * 1.0f, 5.0f / (n + 1)},
                                    glm::normalize(glm::quat(1.0f, n * 0.01f, 0.0f, 0.3f)),
                                    {n % 6, n % 15, n % 4},
                                    {static_cast<std::uint8_t>(n), 255, 0, 1}, n, -n));
    const std::string text = Serializator::ToJson(s);
    // The text is the library's own compact form of itself: nothing to reformat.
    std::optional<engine::Json> parsed = engine::ParseJson(text);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(engine::DumpJson(*parsed) == text);

    GameState back;
    Serializator::ReadResult result = Serializator::FromJson(text, back);
    EXPECT_TRUE(result.whole()) << result.error;
    EXPECT_EQ(Bits(back.Score), Bits(s.Score));
    ExpectSameBits(back.CameraPos, s.CameraPos);
    EXPECT_EQ(Bits(back.SpeedFall), Bits(s.SpeedFall));
    ExpectSameBits(back.BlockPosition, s.BlockPosition);
    EXPECT_EQ(Bits(back.moneyReceived), Bits(s.moneyReceived));
    EXPECT_EQ(Bits(back.timeToEnd), Bits(s.timeToEnd));
    EXPECT_EQ(Bits(back.BlockRotation.x), Bits(s.BlockRotation.x));
    EXPECT_EQ(Bits(back.BlockRotation.w), Bits(s.BlockRotation.w));
    EXPECT_EQ(back.filledLayer, s.filledLayer);
    EXPECT_EQ(back.blocksLowered, s.blocksLowered);
    EXPECT_EQ(back.BlockName, s.BlockName);
    EXPECT_EQ(back.BlockColor, s.BlockColor);
    EXPECT_EQ(back.stopPosPassed, s.stopPosPassed);
    EXPECT_EQ(back.nextBlock, s.nextBlock);
    ASSERT_EQ(back.Items.size(), s.Items.size());
    for (size_t i = 0; i < s.Items.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameBits(back.Items[i].position, s.Items[i].position);
        ExpectSameBits(back.Items[i].placeInArray, s.Items[i].placeInArray);
        EXPECT_EQ(Bits(back.Items[i].rotation.y), Bits(s.Items[i].rotation.y));
        EXPECT_EQ(back.Items[i].color, s.Items[i].color);
        EXPECT_EQ(back.Items[i].customizationSetNum, s.Items[i].customizationSetNum);
        EXPECT_EQ(back.Items[i].customizationBlockNum, s.Items[i].customizationBlockNum);
        EXPECT_EQ(back.Items[i].name, "Box");
    }
    // And the record read back writes the same text again.
    EXPECT_TRUE(Serializator::ToJson(back) == text);
}

TEST(SerializatorTest, ItemsEmptyOrMissingReadAsAnEmptyWell) {
    GameState s = SmallGame();
    Serializator::ReadResult empty = Serializator::FromJson(R"j({"Items":[]})j", s);
    EXPECT_TRUE(empty.json);
    EXPECT_TRUE(s.Items.empty());
    EXPECT_FALSE(empty.Missing("Items"));

    GameState t = SmallGame();
    Serializator::ReadResult missing = Serializator::FromJson(R"j({"Score":3})j", t);
    EXPECT_TRUE(missing.json);
    EXPECT_TRUE(t.Items.empty());
    EXPECT_TRUE(missing.Missing("Items"));
    // What is missing keeps the value the record had; what is there is read (an integer
    // written without a fraction is a float all the same).
    EXPECT_EQ(t.Score, 3.0f);
    EXPECT_EQ(t.timeToEnd, 97.25f);
    EXPECT_TRUE(missing.Missing("timeToEnd"));
    EXPECT_TRUE(missing.Missing("nextBlock"));
    // Unknown members are ignored without a word.
    GameState u;
    Serializator::ReadResult extra =
        Serializator::FromJson(std::string(kSmallGameText).insert(1, R"j("Future":[1,2],)j"), u);
    EXPECT_TRUE(extra.whole());
}

// Damaged texts never throw; each says what is wrong, and the rest of the record is read.
TEST(SerializatorTest, DamagedTextsAreReadAsFarAsTheyGo) {
    struct Case {
        const char* text;
        bool json;
        const char* problem;  // a part of one reported problem, or "" for none
    };
    const Case cases[] = {
        {"", false, ""},
        {"not json at all", false, ""},
        {R"j({"Score":12.5,"Items":[{"inst":)j", false, ""},
        {"[1,2,3]", false, ""},
        {"\"LevelSave\"", false, ""},
        {R"j({"Score":"a lot"})j", true, "Score: must be a number"},
        {R"j({"Score":null})j", true, "Score: must be a number"},
        {R"j({"filledLayer":2.5})j", true, "filledLayer: must be a whole number"},
        {R"j({"filledLayer":4294967296})j", true, "filledLayer: must be a whole number"},
        {R"j({"stopPosPassed":1})j", true, "stopPosPassed: must be true or false"},
        {R"j({"CameraRot":[0,90,0]})j", true, "CameraRot: must be an object"},
        {R"j({"CameraRot":{"x":0,"y":"ninety","z":0}})j", true, "CameraRot.y: must be a number"},
        {R"j({"BlockColor":{"r":300,"g":0,"b":0,"a":255}})j", true,
         "BlockColor.r: must be a whole"},
        {R"j({"BlockColor":{"r":-1,"g":0,"b":0,"a":255}})j", true, "BlockColor.r: must be a whole"},
        {R"j({"BlockRotation":{"x":0,"y":0,"z":0,"w":0}})j", true, "BlockRotation: is no rotation"},
        {R"j({"BlockName":42})j", true, "BlockName: must be a string"},
        {R"j({"nextBlock":{"blockType":7}})j", true, "nextBlock.blockType: must be 0"},
        {R"j({"nextBlock":"L3"})j", true, "nextBlock: must be an object"},
        {R"j({"Items":{"0":{}}})j", true, "Items: must be an array"},
        {R"j({"Items":[1,{"name":"Box"}]})j", true, "Items[0]: must be an object"},
        // Beyond the float range: that one number is unusable, not the whole text.
        {R"j({"Items":[{"placeInArray":{"x":1,"y":1e39,"z":1}}]})j", true,
         "Items[0].placeInArray.y: must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameState s = SmallGame();
        Serializator::ReadResult r = Serializator::FromJson(c.text, s);
        EXPECT_EQ(r.json, c.json) << r.error;
        if (!c.json) {
            EXPECT_FALSE(r.error.empty());
            EXPECT_EQ(Serializator::ToJson(s), kSmallGameText) << "nothing is read";
        }
        if (*c.problem) {
            bool found = false;
            for (const std::string& p : r.problems)
                found |= p.find(c.problem) != std::string::npos;
            EXPECT_TRUE(found) << "problems: " << testing::PrintToString(r.problems);
        }
    }
    // The unusable member keeps its value; a usable neighbour is still read.
    GameState s = SmallGame();
    Serializator::FromJson(R"j({"BlockColor":{"r":300,"g":7,"b":0,"a":255},"timeToEnd":"x"})j", s);
    EXPECT_EQ(s.BlockColor, Color32(174, 7, 0, 255));
    EXPECT_EQ(s.timeToEnd, 97.25f);
    // A rotation off unit length is brought back to it.
    Serializator::FromJson(R"j({"BlockRotation":{"x":0,"y":0,"z":0,"w":2}})j", s);
    EXPECT_EQ(s.BlockRotation, glm::quat(1, 0, 0, 0));
}

TEST(SerializatorTest, EachLevelHasItsOwnStoredGame) {
    LogCapture log;
    GameState earth = SmallGame();
    GameState tower = SmallGame();
    tower.Score = 99.0f;
    tower.Items.clear();
    Serializator::SaveJson(earth, "Earth2");
    Serializator::SaveJson(tower, "Tower");
    EXPECT_EQ(Prefs::GetString("LevelSaveEarth2"), kSmallGameText);
    EXPECT_EQ(Serializator::DeJson("Tower").Score, 99.0f);
    EXPECT_EQ(Serializator::DeJson("Earth2").Items.size(), 1u);
    EXPECT_TRUE(Serializator::DeJson("TrappistH").Items.empty());
    EXPECT_EQ(log.Count(LogLevel::Info, "Saved the running game as LevelSaveEarth2"), 1);
    // The same game saved again (a held key) is not logged again.
    Serializator::SaveJson(earth, "Earth2");
    EXPECT_EQ(log.Count(LogLevel::Info, "Saved the running game as LevelSaveEarth2"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);

    // A text changed or deleted behind the saver's back is written again, the same game or not.
    Prefs::SetString(PrefKeys::LevelSaveKey("Earth2"), "edited");
    Serializator::SaveJson(earth, "Earth2");
    EXPECT_EQ(Prefs::GetString("LevelSaveEarth2"), kSmallGameText);
    Prefs::DeleteKey(PrefKeys::LevelSaveKey("Earth2"));
    Serializator::SaveJson(earth, "Earth2");
    EXPECT_EQ(Prefs::GetString("LevelSaveEarth2"), kSmallGameText);

    // A damaged stored text is logged with the text itself.
    Prefs::SetString(PrefKeys::LevelSaveKey("Tower"), R"j({"Score":"oops"})j");
    EXPECT_EQ(Serializator::DeJson("Tower").Score, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, R"j(Stored text: {"Score":"oops"})j"), 1);
}

}  // namespace
}  // namespace game
