#include "persistence/Serializator.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/text/JsonWriter.h"
#include "platform/text/ParsedJson.h"

namespace game {
namespace {

using engine::JsonWriter;

// One buffer for every save of the run: a full well's text is some 140 KB, and a fresh block
// of that size costs a round of page faults each time.
std::string& SaveBuffer() {
    static std::string buffer;
    return buffer;
}

// The hash of the text last written under each key.
std::map<std::string, std::size_t, std::less<>>& LastSaved() {
    static std::map<std::string, std::size_t, std::less<>> saved;
    return saved;
}

const engine::GlobalState kLastSaved(engine::GlobalScope::Process, [] {
    LastSaved().clear();
    std::string().swap(SaveBuffer());
});

// --- writing ---

// A vector, a rotation or a colour: an object of a few named numbers. The members are a fold
// of inline writes, so each key stays a constant the writer copies without looking at it.
template <typename... T>
void WriteComponents(JsonWriter& w, std::string_view key,
                     const std::pair<std::string_view, T>&... members) {
    w.Key(key);
    w.BeginObject();
    (w.Member(members.first, members.second), ...);
    w.EndObject();
}

// A member of WriteComponents (a value) or of MemberReader::Components (where to read it to).
template <typename T>
std::pair<std::string_view, T> Named(std::string_view name, T value) {
    return {name, value};
}

void WriteVec3(JsonWriter& w, std::string_view key, const glm::vec3& v) {
    WriteComponents(w, key, Named("x", v.x), Named("y", v.y), Named("z", v.z));
}

void WriteQuat(JsonWriter& w, std::string_view key, const glm::quat& q) {
    WriteComponents(w, key, Named("x", q.x), Named("y", q.y), Named("z", q.z), Named("w", q.w));
}

void WriteColor(JsonWriter& w, std::string_view key, Color32 c) {
    WriteComponents(w, key, Named("r", c.r), Named("g", c.g), Named("b", c.b), Named("a", c.a));
}

void WriteNextBlock(JsonWriter& w, const SerializableNextBlock& n) {
    w.Key("nextBlock");
    w.BeginObject();
    w.Member("figureNum", n.figureNum);
    w.Member("blockType", static_cast<std::int32_t>(n.blockType));
    w.Member("BlockCustomizationSetNum", n.BlockCustomizationSetNum);
    w.Member("BlockCustomizationNum", n.BlockCustomizationNum);
    w.Member("colorizable", n.colorizable);
    WriteColor(w, "color", n.color);
    w.EndObject();
}

void WriteItem(JsonWriter& w, const SerializableBlock& b) {
    w.BeginObject();
    // The cube object itself cannot be stored; its place is kept so the member order holds.
    w.Key("inst");
    w.BeginObject();
    w.Member("instanceID", 0);
    w.EndObject();
    w.Member("name", b.name);
    WriteVec3(w, "position", b.position);
    WriteQuat(w, "rotation", b.rotation);
    WriteVec3(w, "placeInArray", b.placeInArray);
    WriteColor(w, "color", b.color);
    w.Member("customizationSetNum", b.customizationSetNum);
    w.Member("customizationBlockNum", b.customizationBlockNum);
    w.EndObject();
}

// --- reading ---

using Value = engine::ParsedJson::Value;

// Reads the members of one JSON object into fields, noting what is missing or unusable under
// the object's path.
class MemberReader {
  public:
    MemberReader(Value object, std::string path, Serializator::ReadResult& result)
        : object_(object), path_(std::move(path)), result_(result) {}

    void Float(std::string_view key, float& field) {
        if (std::optional<Value> v = Find(key)) {
            if (std::optional<float> f = v->asFloat())
                field = *f;
            else
                Problem(key, "must be a number");
        }
    }
    void Int(std::string_view key, std::int32_t& field) {
        if (std::optional<Value> v = Find(key)) {
            if (std::optional<std::int32_t> i = AsInt(*v))
                field = *i;
            else
                Problem(key, "must be a whole number from -2147483648 to 2147483647");
        }
    }
    void Bool(std::string_view key, bool& field) {
        if (std::optional<Value> v = Find(key)) {
            if (v->isBool())
                field = v->boolean();
            else
                Problem(key, "must be true or false");
        }
    }
    void String(std::string_view key, std::string& field) {
        if (std::optional<Value> v = Find(key)) {
            if (v->isString())
                field = v->string();
            else
                Problem(key, "must be a string");
        }
    }
    // Reads the object `key`, written by WriteComponents, into the named fields; false when
    // it is missing or not an object.
    template <typename... T>
    bool Components(std::string_view key, const std::pair<std::string_view, T*>&... fields) {
        std::optional<MemberReader> r = Nested(key);
        if (!r)
            return false;
        (r->Component(fields.first, *fields.second), ...);
        return true;
    }
    void Component(std::string_view key, float& field) { Float(key, field); }
    void Component(std::string_view key, std::uint8_t& field) { Channel(key, field); }
    void Vec3(std::string_view key, glm::vec3& field) {
        Components(key, Named("x", &field.x), Named("y", &field.y), Named("z", &field.z));
    }
    void Quat(std::string_view key, glm::quat& field) {
        glm::quat q = field;
        if (!Components(key, Named("x", &q.x), Named("y", &q.y), Named("z", &q.z),
                        Named("w", &q.w)))
            return;
        // The game's rotations are unit quaternions, stored with every digit: one that is read
        // back is kept bit for bit, one far off unit length is brought back to it, and one
        // without a length is no rotation at all.
        const float length = glm::length(q);
        if (!(length > 1.0e-3f) || !std::isfinite(length))
            Problem(key, "is no rotation (its length is 0)");
        else if (std::abs(length - 1.0f) > 1.0e-3f)
            field = q / length;
        else
            field = q;
    }
    void Color(std::string_view key, Color32& field) {
        Components(key, Named("r", &field.r), Named("g", &field.g), Named("b", &field.b),
                   Named("a", &field.a));
    }
    void Channel(std::string_view key, std::uint8_t& field) {
        if (std::optional<Value> v = Find(key)) {
            std::optional<std::int32_t> i = AsInt(*v);
            if (i && *i >= 0 && *i <= 255)
                field = static_cast<std::uint8_t>(*i);
            else
                Problem(key, "must be a whole number from 0 to 255");
        }
    }
    // A reader of the member's own members, or nothing when it is missing or not an object.
    std::optional<MemberReader> Nested(std::string_view key) {
        std::optional<Value> v = Find(key);
        if (!v)
            return std::nullopt;
        if (!v->isObject()) {
            Problem(key, "must be an object");
            return std::nullopt;
        }
        return MemberReader(*v, Path(key), result_);
    }
    // The member, or nothing (noted as missing).
    std::optional<Value> Find(std::string_view key) {
        std::optional<Value> v = object_.find(key, &cursor_);
        if (!v)
            result_.missing.push_back(Path(key));
        return v;
    }
    void Problem(std::string_view key, std::string_view why) {
        result_.problems.push_back(fmt::format("{}: {}", Path(key), why));
    }
    std::string Path(std::string_view key) const {
        return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
    }
    Serializator::ReadResult& result() { return result_; }

    static std::optional<std::int32_t> AsInt(const Value& v) {
        std::optional<std::int64_t> i = v.asInteger();
        if (!i || *i < std::numeric_limits<std::int32_t>::min() ||
            *i > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(*i);
    }

  private:
    Value object_;
    // Members are read in their stored order: each search starts after the last one found.
    std::uint32_t cursor_ = 0;
    std::string path_;
    Serializator::ReadResult& result_;
};

void ReadNextBlock(MemberReader& parent, SerializableNextBlock& n) {
    std::optional<MemberReader> r = parent.Nested("nextBlock");
    if (!r)
        return;
    r->Int("figureNum", n.figureNum);
    std::int32_t type = static_cast<std::int32_t>(n.blockType);
    r->Int("blockType", type);
    if (type == static_cast<std::int32_t>(BlockType::Block) ||
        type == static_cast<std::int32_t>(BlockType::Bomb))
        n.blockType = static_cast<BlockType>(type);
    else
        r->Problem("blockType", "must be 0 (a piece) or 1 (a bomb)");
    r->Int("BlockCustomizationSetNum", n.BlockCustomizationSetNum);
    r->Int("BlockCustomizationNum", n.BlockCustomizationNum);
    r->Bool("colorizable", n.colorizable);
    r->Color("color", n.color);
}

void ReadItems(MemberReader& parent, Value root, std::vector<SerializableBlock>& items) {
    std::optional<Value> list = root.find("Items");
    if (!list) {
        // An absent list is an empty well.
        parent.Find("Items");
        items.clear();
        return;
    }
    if (!list->isArray()) {
        parent.Problem("Items", "must be an array");
        return;
    }
    items.clear();
    items.reserve(list->size());
    std::size_t i = 0;
    list->forEach([&](Value record) {
        const std::string path = fmt::format("Items[{}]", i++);
        if (!record.isObject()) {
            parent.Problem(path, "must be an object; skipped");
            return;
        }
        // "inst" is only a placeholder and is not read.
        SerializableBlock b;
        MemberReader r(record, path, parent.result());
        r.String("name", b.name);
        r.Vec3("position", b.position);
        r.Quat("rotation", b.rotation);
        r.Vec3("placeInArray", b.placeInArray);
        r.Color("color", b.color);
        r.Int("customizationSetNum", b.customizationSetNum);
        r.Int("customizationBlockNum", b.customizationBlockNum);
        items.push_back(std::move(b));
    });
}

}  // namespace

bool Serializator::ReadResult::Missing(std::string_view path) const {
    return std::find(missing.begin(), missing.end(), path) != missing.end();
}

void Serializator::AppendJson(const GameState& s, std::string& out) {
    // About 260 bytes per cube: one allocation for a whole well.
    out.reserve(out.size() + 700 + s.Items.size() * 270);
    JsonWriter w(out);
    w.BeginObject();
    w.Member("Score", s.Score);
    WriteVec3(w, "CameraRot", s.CameraRot);
    WriteVec3(w, "CameraPos", s.CameraPos);
    w.Member("SpeedFall", s.SpeedFall);
    w.Member("stopPosPassed", s.stopPosPassed);
    WriteVec3(w, "BlockPosition", s.BlockPosition);
    WriteColor(w, "BlockColor", s.BlockColor);
    w.Member("BlockName", s.BlockName);
    w.Member("filledLayer", s.filledLayer);
    w.Member("blocksLowered", s.blocksLowered);
    w.Member("moneyReceived", s.moneyReceived);
    w.Member("timeToEnd", s.timeToEnd);
    w.Member("BlockCustomizationSetNum", s.BlockCustomizationSetNum);
    w.Member("BlockCustomizationNum", s.BlockCustomizationNum);
    WriteQuat(w, "BlockRotation", s.BlockRotation);
    w.Member("Turbo", false);
    WriteNextBlock(w, s.nextBlock);
    w.Key("Items");
    w.BeginArray();
    for (const SerializableBlock& b : s.Items)
        WriteItem(w, b);
    w.EndArray();
    w.EndObject();
}

std::string Serializator::ToJson(const GameState& state) {
    std::string out;
    AppendJson(state, out);
    return out;
}

Serializator::ReadResult Serializator::FromJson(std::string_view text, GameState& s) {
    ReadResult result;
    engine::ParsedJson json;
    if (!json.Parse(text, &result.error))
        return result;
    const Value root = json.root();
    if (!root.isObject()) {
        result.error = fmt::format("the text is a JSON {}, not an object", root.typeName());
        return result;
    }
    result.json = true;
    MemberReader r(root, "", result);
    r.Float("Score", s.Score);
    r.Vec3("CameraRot", s.CameraRot);
    r.Vec3("CameraPos", s.CameraPos);
    r.Float("SpeedFall", s.SpeedFall);
    r.Bool("stopPosPassed", s.stopPosPassed);
    r.Vec3("BlockPosition", s.BlockPosition);
    r.Color("BlockColor", s.BlockColor);
    r.String("BlockName", s.BlockName);
    r.Int("filledLayer", s.filledLayer);
    r.Int("blocksLowered", s.blocksLowered);
    r.Float("moneyReceived", s.moneyReceived);
    r.Float("timeToEnd", s.timeToEnd);
    r.Int("BlockCustomizationSetNum", s.BlockCustomizationSetNum);
    r.Int("BlockCustomizationNum", s.BlockCustomizationNum);
    r.Quat("BlockRotation", s.BlockRotation);
    // "Turbo" is written for the record's shape only and never read.
    ReadNextBlock(r, s.nextBlock);
    ReadItems(r, root, s.Items);
    return result;
}

std::size_t Serializator::SaveJson(const GameState& state, std::string_view scene,
                                   const std::vector<engine::PrefChange>& alongside) {
    std::string& text = SaveBuffer();
    text.clear();
    AppendJson(state, text);
    const std::string key = PrefKeys::LevelSaveKey(scene);
    const std::size_t hash = std::hash<std::string>{}(text);
    auto [last, added] = LastSaved().try_emplace(key, hash);
    const bool sameAsLast = !added && last->second == hash;
    // A held system key saves the same game on every frame (the pause menu stands still).
    // When the store already holds exactly this text, writing it again would only wear the
    // disk; anything else, a text changed or deleted behind our back included, is written.
    if (alongside.empty() && sameAsLast && PrefKeys::LevelSave.Stored(scene) == text)
        return text.size();
    // A write the store cannot make durable is kept by it for the run and tried again; it
    // says so itself, and so does the banner of unsaved progress.
    bool stored = false;
    if (alongside.empty()) {
        stored = PrefKeys::LevelSave.Set(scene, text);
    } else {
        std::vector<engine::PrefChange> changes = alongside;
        changes.emplace_back(key, text);
        stored = engine::Prefs::Commit(changes);
    }
    last->second = hash;
    if (!sameAsLast)
        engine::Log::Info("{} the running game as {}: {} cubes, {} bytes",
                          stored ? "Saved" : "Kept (not yet on disk)", key, state.Items.size(),
                          text.size());
    return text.size();
}

std::size_t Serializator::SaveJson(const GameState& state) {
    return SaveJson(state, engine::ActiveScene() ? engine::ActiveScene()->name() : "");
}

std::optional<std::string> Serializator::StoredText(std::string_view scene) {
    return PrefKeys::LevelSave.Stored(scene);
}

GameState Serializator::DeJson(std::string_view scene) {
    GameState state;
    std::optional<std::string> text = StoredText(scene);
    if (!text)
        return state;
    ReadResult result = FromJson(*text, state);
    if (!result.whole())
        LogDamage(PrefKeys::LevelSaveKey(scene), result, {}, *text);
    return state;
}

GameState Serializator::DeJson() {
    return DeJson(engine::ActiveScene() ? engine::ActiveScene()->name() : "");
}

void Serializator::LogDamage(std::string_view key, const ReadResult& result,
                             const std::vector<std::string>& more, std::string_view text) {
    std::vector<std::string> lines;
    if (!result.json)
        lines.push_back(fmt::format("it is not a JSON object ({})", result.error));
    if (!result.missing.empty())
        lines.push_back(fmt::format("missing {}", fmt::join(result.missing, ", ")));
    for (const std::string& p : result.problems)
        lines.push_back(p);
    for (const std::string& p : more)
        lines.push_back(p);
    // A badly damaged well could list hundreds of cubes; the first ones tell the story.
    constexpr std::size_t kShown = 12;
    std::string what = fmt::format(
        "{}", fmt::join(lines.begin(),
                        lines.begin() + static_cast<long>(std::min(lines.size(), kShown)), "; "));
    if (lines.size() > kShown)
        what += fmt::format("; and {} more", lines.size() - kShown);
    engine::Log::Warning("The saved game {} is damaged: {}. Stored text: {}", key, what, text);
}

}  // namespace game
