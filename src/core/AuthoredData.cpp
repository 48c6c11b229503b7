#include "core/AuthoredData.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/text/Json.h"
#include "platform/text/JsonNumbers.h"
#include "platform/text/TextFile.h"

namespace game {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// A failed check: carries the full message.
struct DataError {
    std::string message;
};

// Reads one file's JSON with messages of the form "<file>: <entry>: <reason>".
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const std::string& entry, const std::string& reason) const {
        throw DataError{entry.empty() ? fmt::format("{}: {}", file_, reason)
                                      : fmt::format("{}: {}: {}", file_, entry, reason)};
    }
    // "entry = value, reason"
    [[noreturn]] void FailValue(const std::string& entry, const Json& value,
                                const std::string& reason) const {
        throw DataError{fmt::format("{}: {} = {}, {}", file_, entry, value.dump(), reason)};
    }

    Json Parse(const std::string& text) const {
        std::string why;
        std::optional<Json> j = engine::ParseJsonAs<Json>(text, &why);
        if (!j)
            Fail("", "not valid JSON: " + why);
        if (!j->is_object())
            Fail("", "the file must hold one JSON object");
        return std::move(*j);
    }

    const Json* Member(const Json& object, const std::string& key, const std::string& entry,
                       bool required) const {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required)
                Fail(Join(entry, key), "missing");
            return nullptr;
        }
        return &*it;
    }

    // Numbers are read range-checked: a value the 32-bit field cannot hold is refused, never
    // wrapped or cast out of range.
    float Float(const Json& value, const std::string& entry) const {
        std::string reason;
        std::optional<float> f = engine::JsonFloat(value, &reason);
        if (!f)
            FailValue(entry, value, value.is_number() ? reason : "must be a number");
        return *f;
    }

    float Number(const Json& object, const std::string& key, const std::string& entry,
                 float fallback, bool required = false) const {
        const Json* v = Member(object, key, entry, required);
        return v ? Float(*v, Join(entry, key)) : fallback;
    }

    std::int32_t Integer(const Json& value, const std::string& entry) const {
        std::string reason;
        std::optional<std::int32_t> i = engine::JsonInt32(value, &reason);
        if (!i)
            FailValue(entry, value, value.is_number() ? reason : "must be a whole number");
        return *i;
    }

    std::int32_t Integer(const Json& object, const std::string& key, const std::string& entry,
                         std::int32_t fallback, bool required = false) const {
        const Json* v = Member(object, key, entry, required);
        return v ? Integer(*v, Join(entry, key)) : fallback;
    }

    bool Bool(const Json& object, const std::string& key, const std::string& entry,
              bool fallback) const {
        const Json* v = Member(object, key, entry, false);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            FailValue(Join(entry, key), *v, "must be true or false");
        return v->get<bool>();
    }

    std::string String(const Json& object, const std::string& key, const std::string& entry,
                       const std::string& fallback, bool required = false) const {
        const Json* v = Member(object, key, entry, required);
        if (!v)
            return fallback;
        if (!v->is_string())
            FailValue(Join(entry, key), *v, "must be a text");
        return v->get<std::string>();
    }

    const Json& Array(const Json& object, const std::string& key, const std::string& entry) const {
        const Json* v = Member(object, key, entry, true);
        if (!v->is_array())
            FailValue(Join(entry, key), *v, "must be a list");
        return *v;
    }

    const Json& Object(const Json& value, const std::string& entry) const {
        if (!value.is_object())
            FailValue(entry, value, "must be an object");
        return value;
    }

    static std::string Join(const std::string& entry, const std::string& key) {
        return entry.empty() ? key : entry + "." + key;
    }
    static std::string Index(const std::string& entry, size_t i) {
        return fmt::format("{}[{}]", entry, i);
    }

  private:
    std::string file_;
};

bool ValidName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '/';
    });
}

glm::vec4 ReadColor(const Reader& r, const Json& object, const std::string& key,
                    const std::string& entry, glm::vec4 fallback) {
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    const std::string name = Reader::Join(entry, key);
    if (!it->is_array() || (it->size() != 3 && it->size() != 4))
        r.FailValue(name, *it, "must be a list of 3 or 4 numbers in [0, 1]");
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& v = (*it)[i];
        if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0)
            r.FailValue(Reader::Index(name, i), v, "must be a number in [0, 1]");
        c[static_cast<int>(i)] = v.get<float>();
    }
    return c;
}

CubeLook ReadLook(const Reader& r, const Json& value, const std::string& entry) {
    const Json& o = r.Object(value, entry);
    CubeLook look;
    look.mesh = r.String(o, "mesh", entry, "Cube");
    if (look.mesh.empty())
        r.Fail(Reader::Join(entry, "mesh"), "must name a mesh");
    look.shader = r.String(o, "shader", entry, "Lit");
    look.color = ReadColor(r, o, "color", entry, glm::vec4(1.0f));
    glm::vec4 e = ReadColor(r, o, "emission", entry, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    look.emission = glm::vec3(e);
    look.bevel = r.Bool(o, "bevel", entry, true);
    return look;
}

std::vector<glm::ivec3> ReadCubes(const Reader& r, const Json& object, const std::string& entry,
                                  size_t minCount, size_t maxCount, const char* what) {
    const Json& list = r.Array(object, "cubes", entry);
    const std::string name = Reader::Join(entry, "cubes");
    if (list.size() < minCount || list.size() > maxCount)
        r.Fail(name, fmt::format("{} has {} cubes, it must have {} to {}", what, list.size(),
                                 minCount, maxCount));
    std::vector<glm::ivec3> cubes;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = Reader::Index(name, i);
        const Json& c = list[i];
        if (!c.is_array() || c.size() != 3)
            r.FailValue(at, c, "must be a list of 3 whole numbers (x, y, z)");
        glm::ivec3 v;
        for (int a = 0; a < 3; ++a)
            v[a] = static_cast<int>(r.Integer(c[static_cast<size_t>(a)], Reader::Index(at, a)));
        cubes.push_back(v);
    }
    for (size_t i = 0; i < cubes.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (cubes[i] == cubes[k])
                r.FailValue(Reader::Index(name, i), list[i],
                            fmt::format("the same cell as cubes[{}]", k));
    return cubes;
}

ModelData ReadModel(const Reader& r, const Json& object, const std::string& key,
                    const std::string& entry, bool withLook) {
    const Json* v = r.Member(object, key, entry, true);
    const std::string name = Reader::Join(entry, key);
    const Json& o = r.Object(*v, name);
    ModelData m;
    m.name = r.String(o, "name", name, "", true);
    if (!ValidName(m.name))
        r.FailValue(Reader::Join(name, "name"), o["name"],
                    "must be a resource path of letters, digits, '_', '-' and '/'");
    m.cubes = ReadCubes(r, o, name, 1, 27, "the model");
    if (withLook)
        m.look = ReadLook(r, r.Member(o, "look", name, true) ? o["look"] : Json(),
                          Reader::Join(name, "look"));
    return m;
}

// A number checked before it is narrowed: `what` and the bounds go into the message.
float Bounded(const Reader& r, const Json& value, const std::string& entry, double min, double max,
              const char* what) {
    if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max))
        r.FailValue(entry, value, fmt::format("{} must be a number from {} to {}", what, min, max));
    return static_cast<float>(value.get<double>());
}

float BoundedMember(const Reader& r, const Json& object, const std::string& key,
                    const std::string& entry, double min, double max, const char* what) {
    return Bounded(r, *r.Member(object, key, entry, true), Reader::Join(entry, key), min, max,
                   what);
}

// An opaque colour of three channels 0 to 255.
glm::vec4 ReadRgb(const Reader& r, const Json& object, const std::string& key,
                  const std::string& entry) {
    const Json& v = *r.Member(object, key, entry, true);
    const std::string name = Reader::Join(entry, key);
    if (!v.is_array() || v.size() != 3)
        r.FailValue(name, v, "must be [r, g, b] with channels 0 to 255");
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < 3; ++i) {
        const long long channel = r.Integer(v[i], Reader::Index(name, i));
        if (channel < 0 || channel > 255)
            r.FailValue(Reader::Index(name, i), v[i], "a channel must be 0 to 255");
        c[static_cast<int>(i)] = static_cast<float>(channel) / 255.0f;
    }
    return c;
}

PlanetMood ReadMood(const Reader& r, const Json& object) {
    const Json* v = r.Member(object, "mood", "", true);
    const Json& o = r.Object(*v, "mood");
    PlanetMood m;
    m.skyTop = ReadRgb(r, o, "skyTop", "mood");
    m.skyHorizon = ReadRgb(r, o, "skyHorizon", "mood");
    m.ambient = ReadRgb(r, o, "ambient", "mood");
    m.sunColor = ReadRgb(r, o, "sunColor", "mood");
    m.sunIntensity = BoundedMember(r, o, "sunIntensity", "mood", 0.0, 8.0, "the sun's strength");
    const Json& angles = *r.Member(o, "sunAngles", "mood", true);
    if (!angles.is_array() || angles.size() != 3)
        r.FailValue("mood.sunAngles", angles,
                    "must be [pitch, yaw, roll] in degrees, the pitch from 0 (at the horizon) "
                    "to 90 (straight down)");
    m.sunEuler.x = Bounded(r, angles[0], "mood.sunAngles[0]", 0.0, 90.0, "the sun's pitch");
    m.sunEuler.y = Bounded(r, angles[1], "mood.sunAngles[1]", -360.0, 360.0, "the sun's yaw");
    m.sunEuler.z = Bounded(r, angles[2], "mood.sunAngles[2]", -360.0, 360.0, "the sun's roll");
    // No "fog": a clear view to the horizon.
    if (const Json* fog = r.Member(o, "fog", "mood", false)) {
        const Json& f = r.Object(*fog, "mood.fog");
        m.fog = true;
        m.fogColor = ReadRgb(r, f, "color", "mood.fog");
        m.fogStart = BoundedMember(r, f, "start", "mood.fog", 0.0, 10000.0, "the fog's start");
        m.fogEnd = BoundedMember(r, f, "end", "mood.fog", 0.0, 10000.0, "the fog's end");
        if (!(m.fogEnd > m.fogStart))
            r.FailValue("mood.fog.end", f["end"], "the fog must end beyond its start");
    }
    return m;
}

// A name that becomes part of a file name, a preference key or a language lookup.
bool ValidKey(const std::string& name) {
    return ValidName(name) && name.find('/') == std::string::npos;
}

// Puts the planets in shop order after the checks that span files: one planet per place in the
// shop, one per leaderboard, and the first level - the one a new player starts on, whose name
// the stored preferences fall back to - present and first.
bool OrderCatalogue(Levels& planets, std::string* error) {
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    auto file = [](const LevelInShop& p) { return "data/levels/" + p.sceneName + ".json"; };
    std::vector<LevelInShop>& list = planets.levels;
    std::stable_sort(list.begin(), list.end(),
                     [](const LevelInShop& a, const LevelInShop& b) { return a.order < b.order; });
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].order == list[i - 1].order)
            return fail(fmt::format("{}: order = {}, the same place in the planet shop as {}",
                                    file(list[i]), list[i].order, file(list[i - 1])));
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (list[i].leaderboard == list[k].leaderboard)
                return fail(fmt::format("{}: leaderboard = \"{}\", already the leaderboard of {}",
                                        file(list[i]), list[i].leaderboard, file(list[k])));
    const std::string first(PrefKeys::FirstLevel);
    const LevelInShop* firstLevel = planets[first];
    if (!firstLevel)
        return fail(
            fmt::format("data/levels/{}.json: missing; {} is the first level, the one a "
                        "new player starts on",
                        first, first));
    if (&list.front() != firstLevel)
        return fail(
            fmt::format("{}: order = {} puts it before {} (order {}), but the first level "
                        "a new player starts on must be the first planet of the shop",
                        file(list.front()), list.front().order, first, firstLevel->order));
    return true;
}

}  // namespace

std::shared_ptr<engine::Material> CubeLook::MakeMaterial() const {
    auto m = std::make_shared<engine::Material>(shader);
    m->SetColor("_BaseColor", color);
    m->SetColor("_EmissionColor", glm::vec4(emission, 1.0f));
    m->SetFloat("_Bevel", bevel ? 1.0f : 0.0f);
    return m;
}

bool AuthoredData::ParseLevel(const std::string& text, const std::string& file,
                              LevelSettingData& out, std::string* error) {
    try {
        Reader r(file);
        Json j = r.Parse(text);
        LevelSettingData d;
        d.scene = out.scene;
        const Json& size = r.Array(j, "fieldSize", "");
        if (size.size() != 3)
            r.FailValue("fieldSize", size, "must be a list of 3 whole numbers (X, Y, Z)");
        const char* axis[3] = {"x", "y", "z"};
        for (int a = 0; a < 3; ++a)
            d.fieldSize[a] = static_cast<int>(
                r.Integer(size[static_cast<size_t>(a)], fmt::format("fieldSize.{}", axis[a])));
        auto checkAxis = [&](int a, int min, int max, const char* word) {
            const int v = d.fieldSize[a];
            const std::string entry = fmt::format("fieldSize.{} = {}", axis[a], v);
            if (v < min)
                r.Fail("", fmt::format("{}, the well must be at least {} {}", entry, min, word));
            if (v > max)
                r.Fail("", fmt::format("{}, the well must be at most {} {}", entry, max, word));
        };
        checkAxis(0, 3, 32, "wide");
        checkAxis(1, 3, 64, "high");
        checkAxis(2, 3, 32, "deep");

        d.startTime = static_cast<std::int32_t>(r.Integer(j, "startTime", "", 120));
        if (d.startTime <= 0 || d.startTime > 3600)
            r.Fail("", fmt::format("startTime = {}, the clock must start between 1 and 3600 s",
                                   d.startTime));
        d.layerTimeBonus = static_cast<float>(r.Number(j, "layerTimeBonus", "", 10.0));
        if (!(d.layerTimeBonus >= 0.0f && d.layerTimeBonus <= 600.0f))
            r.Fail("", fmt::format("layerTimeBonus = {}, must be between 0 and 600 s",
                                   d.layerTimeBonus));
        d.moneyBonusMultiplier = static_cast<float>(r.Number(j, "moneyBonusMultiplier", "", 1.0));
        if (!(d.moneyBonusMultiplier >= 0.0f && d.moneyBonusMultiplier <= 100.0f))
            r.Fail("", fmt::format("moneyBonusMultiplier = {}, must be between 0 and 100",
                                   d.moneyBonusMultiplier));
        const Json& stars = r.Array(j, "starsHighscore", "");
        if (stars.size() != 3)
            r.FailValue("starsHighscore", stars, "must list the scores of the 3 stars");
        d.starsHighscore.clear();
        for (size_t i = 0; i < 3; ++i) {
            const Json& v = stars[i];
            const std::string entry = Reader::Index("starsHighscore", i);
            if (!v.is_number() || v.get<double>() < 0.0)
                r.FailValue(entry, v, "must be a score of 0 or more");
            d.starsHighscore.push_back(r.Float(v, entry));
            if (i > 0 && d.starsHighscore[i] < d.starsHighscore[i - 1])
                r.FailValue(entry, v, "a star must not need less than the star before it");
        }
        d.speedFall = static_cast<float>(r.Number(j, "speedFall", "", 3.0));
        if (!(d.speedFall > 0.0f && d.speedFall <= 50.0f))
            r.Fail("", fmt::format("speedFall = {}, must be above 0 and at most 50", d.speedFall));
        d.cameraHeight = static_cast<float>(r.Number(j, "cameraHeight", "", 10.0));
        if (!(d.cameraHeight >= 6.0f && d.cameraHeight <= 200.0f))
            r.Fail("", fmt::format("cameraHeight = {}, must be between 6 and 200 (pieces wait 5 "
                                   "below the camera)",
                                   d.cameraHeight));
        out = d;
        return true;
    } catch (const DataError& e) {
        if (error)
            *error = e.message;
        return false;
    }
}

bool AuthoredData::ParseFigures(const std::string& text, const std::string& file,
                                FigureSetData& out, std::string* error) {
    try {
        Reader r(file);
        Json j = r.Parse(text);
        FigureSetData d;
        d.name = out.name;
        const Json& list = r.Array(j, "figures", "");
        if (list.empty())
            r.Fail("figures", "is empty, a figure set needs at least one figure");
        std::set<std::string> names;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string entry = Reader::Index("figures", i);
            const Json& o = r.Object(list[i], entry);
            FigureData f;
            f.name = r.String(o, "name", entry, "", true);
            if (!ValidName(f.name) || f.name.find('/') != std::string::npos)
                r.FailValue(Reader::Join(entry, "name"), o["name"],
                            "must be letters, digits, '_' and '-'");
            entry += " \"" + f.name + "\"";
            if (!names.insert(f.name).second)
                r.Fail(entry, "a figure of that name is already in the set");
            f.minBlocksLowered = static_cast<float>(r.Number(o, "minBlocksLowered", entry, 0.0));
            if (!(f.minBlocksLowered >= 0.0f))
                r.Fail(entry,
                       fmt::format("minBlocksLowered = {}, must be 0 or more", f.minBlocksLowered));
            f.rotated = r.Bool(o, "rotated", entry, true);
            f.cubes = ReadCubes(r, o, entry, 1, 5, "a figure");
            for (size_t c = 0; c < f.cubes.size(); ++c) {
                const glm::ivec3 v = f.cubes[c];
                if (std::abs(v.x) > 1 || std::abs(v.y) > 1 || std::abs(v.z) > 1)
                    r.Fail(Reader::Index(entry + ".cubes", c),
                           fmt::format("({}, {}, {}) is outside the 3 x 3 x 3 block around the "
                                       "root; every offset must be -1, 0 or 1",
                                       v.x, v.y, v.z));
            }
            d.figures.push_back(std::move(f));
        }
        const bool hasStarter =
            std::any_of(d.figures.begin(), d.figures.end(),
                        [](const FigureData& f) { return f.minBlocksLowered <= 0.0f; });
        if (!hasStarter)
            r.Fail("figures",
                   "no figure has minBlocksLowered 0, so a new game would have no "
                   "figure to draw");
        out = std::move(d);
        return true;
    } catch (const DataError& e) {
        if (error)
            *error = e.message;
        return false;
    }
}

bool AuthoredData::ParseSkins(const std::string& text, const std::string& file,
                              SkinCatalogueData& out, std::string* error) {
    try {
        Reader r(file);
        Json j = r.Parse(text);
        SkinCatalogueData d;
        if (auto it = j.find("palette"); it != j.end()) {
            if (!it->is_array() || it->empty())
                r.FailValue("palette", *it, "must be a non-empty list of [r, g, b, a] colours");
            d.palette.clear();
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& c = (*it)[i];
                const std::string entry = Reader::Index("palette", i);
                if (!c.is_array() || c.size() != 4)
                    r.FailValue(entry, c, "must be [r, g, b, a] with channels 0 to 255");
                Color32 col;
                for (int a = 0; a < 4; ++a) {
                    long long v = r.Integer(c[static_cast<size_t>(a)], Reader::Index(entry, a));
                    if (v < 0 || v > 255)
                        r.FailValue(Reader::Index(entry, a), c[static_cast<size_t>(a)],
                                    "a channel must be 0 to 255");
                    col[a] = static_cast<std::uint8_t>(v);
                }
                d.palette.push_back(col);
            }
        }
        const Json& sets = r.Array(j, "sets", "");
        if (sets.empty())
            r.Fail("sets", "is empty, at least one skin set is needed");
        std::set<std::string> names, models;
        for (size_t i = 0; i < sets.size(); ++i) {
            std::string entry = Reader::Index("sets", i);
            const Json& o = r.Object(sets[i], entry);
            SkinSetData s;
            s.name = r.String(o, "name", entry, "", true);
            if (s.name.empty())
                r.Fail(Reader::Join(entry, "name"), "must not be empty");
            entry += " \"" + s.name + "\"";
            if (!names.insert(s.name).second)
                r.Fail(entry, "a skin set of that name is already listed");
            s.colorizable = r.Bool(o, "colorizable", entry, false);
            s.price = static_cast<std::int32_t>(r.Integer(o, "price", entry, 0, true));
            if (s.price < 0)
                r.Fail(entry, fmt::format("price = {}, must be 0 or more", s.price));
            s.purchased = r.Bool(o, "purchased", entry, false);
            const Json& skins = r.Array(o, "skins", entry);
            if (skins.empty())
                r.Fail(Reader::Join(entry, "skins"),
                       "is empty, a skin set needs at least one skin");
            for (size_t k = 0; k < skins.size(); ++k)
                s.skins.push_back(ReadLook(r, skins[k], Reader::Index(entry + ".skins", k)));
            s.bomb = ReadModel(r, o, "bomb", entry, true);
            s.shopModel = ReadModel(r, o, "shopModel", entry, false);
            for (const std::string& m : {s.bomb.name, s.shopModel.name})
                if (!models.insert(m).second)
                    r.Fail(entry, fmt::format("the template name \"{}\" is used twice", m));
            d.sets.push_back(std::move(s));
        }
        if (!d.sets.front().purchased)
            r.Fail("sets[0]", "must be purchased: it is the set every player starts with");
        out = std::move(d);
        return true;
    } catch (const DataError& e) {
        if (error)
            *error = e.message;
        return false;
    }
}

bool AuthoredData::ParsePlanet(const std::string& text, const std::string& file, LevelInShop& out,
                               std::string* error) {
    try {
        Reader r(file);
        Json j = r.Parse(text);
        LevelInShop p;
        p.sceneName = out.sceneName;
        p.levelSetting = out.levelSetting;
        auto key = [&](const char* member, const std::string& fallback, bool required) {
            std::string v = r.String(j, member, "", fallback, required);
            if (!ValidKey(v))
                r.FailValue(member, j[member], "must be letters, digits, '_' and '-'");
            return v;
        };
        p.nameKey = key("nameKey", "", true);
        p.order = static_cast<std::int32_t>(r.Integer(j, "order", "", 0, true));
        if (p.order < 1)
            r.FailValue("order", j["order"], "the place in the planet shop must be 1 or more");
        p.price = static_cast<std::int32_t>(r.Integer(j, "price", "", 0, true));
        if (p.price < 0)
            r.FailValue("price", j["price"], "must be 0 or more");
        p.openRecord = static_cast<std::int32_t>(r.Integer(j, "openRecord", "", 0, true));
        if (p.openRecord < 0)
            r.FailValue("openRecord", j["openRecord"], "must be 0 or more");
        p.enabled = r.Bool(j, "enabled", "", true);
        p.figureSet = key("figureSet", p.sceneName, false);
        p.scenery = key("scenery", "", true);
        p.leaderboard = r.String(j, "leaderboard", "", "", true);
        if (p.leaderboard.empty())
            r.Fail("leaderboard", "must name the planet's leaderboard");
        p.music = r.String(j, "music", "", "", false);
        if (j.contains("music")) {
            const fs::path music(p.music);
            const bool inside = !music.empty() && music.is_relative() &&
                                std::none_of(music.begin(), music.end(),
                                             [](const fs::path& part) { return part == ".."; });
            if (!inside || music.extension() != ".wav")
                r.FailValue("music", j["music"],
                            "must be a WAV file inside the data folder, such as "
                            "\"Sound/Music/SunnyCity.wav\"");
        }
        p.mood = ReadMood(r, j);
        out = std::move(p);
        return true;
    } catch (const DataError& e) {
        if (error)
            *error = e.message;
        return false;
    }
}

struct AuthoredData::Store {
    Levels planets;
    // By set name.
    std::map<std::string, FigureSetData> figures;
    SkinCatalogueData skins;
};

AuthoredData::Store& AuthoredData::store() {
    static Store s;
    return s;
}

bool AuthoredData::Load(std::string* error) {
    return LoadFrom(engine::Resources::dataDir(), error);
}

bool AuthoredData::EnsureLoaded() {
    if (loaded_)
        return true;
    std::string error;
    if (!Load(&error))
        engine::Log::Error("Authored data not loaded: {}", error);
    return loaded_;
}

bool AuthoredData::LoadFrom(const std::string& dataDir, std::string* error) {
    auto fail = [&](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    const fs::path root(dataDir);
    // Files are named as the player sees them in messages: "data/levels/Tower.json".
    auto shown = [](const std::string& relative) { return "data/" + relative; };

    Store next;
    std::error_code ec;
    std::vector<std::string> scenes;
    for (const auto& e : fs::directory_iterator(root / "levels", ec))
        if (!e.is_directory() && e.path().extension() == ".json")
            scenes.push_back(e.path().stem().string());
    if (ec)
        return fail(fmt::format("{}: cannot read the folder ({})", shown("levels"), ec.message()));
    if (scenes.empty())
        return fail(fmt::format("{}: no level files (<Scene>.json)", shown("levels")));
    std::sort(scenes.begin(), scenes.end());

    std::map<std::string, const FigureData*> figureByName;
    for (const std::string& scene : scenes) {
        std::string text;
        const std::string levelFile = "levels/" + scene + ".json";
        // The file name is the scene name, which every per-level preference key carries.
        if (!ValidKey(scene))
            return fail(
                fmt::format("{}: the file name is the level's scene name and part of its "
                            "stored keys; use letters, digits, '_' and '-'",
                            shown(levelFile)));
        std::string why;
        if (!engine::ReadTextFile(root / levelFile, text, &why))
            return fail(fmt::format("{}: {}", shown(levelFile), why));
        LevelInShop planet;
        planet.sceneName = scene;
        planet.levelSetting.scene = scene;
        if (!ParseLevel(text, shown(levelFile), planet.levelSetting, error) ||
            !ParsePlanet(text, shown(levelFile), planet, error))
            return false;
        if (!planet.music.empty() && !fs::is_regular_file(root / planet.music))
            return fail(fmt::format("{}: music = \"{}\", there is no such file in the data folder",
                                    shown(levelFile), planet.music));

        // Levels may share a figure set; each file is read once.
        const std::string figureFile = "figures/" + planet.figureSet + ".json";
        if (!next.figures.count(planet.figureSet)) {
            if (!engine::ReadTextFile(root / figureFile, text, &why))
                return fail(fmt::format(
                    "{}: {}, every level needs a figure set{}", shown(figureFile), why,
                    planet.figureSet == scene
                        ? std::string()
                        : fmt::format(" ({} names it as its figureSet)", shown(levelFile))));
            FigureSetData set;
            set.name = planet.figureSet;
            if (!ParseFigures(text, shown(figureFile), set, error))
                return false;
            next.figures[planet.figureSet] = std::move(set);
        }
        next.planets.levels.push_back(std::move(planet));
    }
    if (!OrderCatalogue(next.planets, error))
        return false;
    // Figure templates are shared by name ("Figures/<name>"): one name, one shape.
    for (const auto& [setName, set] : next.figures) {
        for (const FigureData& f : set.figures) {
            auto [it, added] = figureByName.emplace(f.name, &f);
            if (!added && (it->second->cubes != f.cubes || it->second->rotated != f.rotated))
                return fail(
                    fmt::format("{}: figure \"{}\" differs from the figure of the same "
                                "name in another set; give it another name",
                                shown("figures/" + setName + ".json"), f.name));
        }
    }

    std::string text, why;
    if (!engine::ReadTextFile(root / "skins.json", text, &why))
        return fail(fmt::format("{}: {}", shown("skins.json"), why));
    if (!ParseSkins(text, shown("skins.json"), next.skins, error))
        return false;

    store() = std::move(next);
    loaded_ = true;
    engine::Log::Info("Authored data loaded: {} levels, {} skin sets",
                      store().planets.levels.size(), store().skins.sets.size());
    return true;
}

const Levels& AuthoredData::Planets() {
    return store().planets;
}

std::vector<std::string> AuthoredData::LevelNames() {
    std::vector<std::string> out;
    for (const LevelInShop& planet : store().planets.levels)
        out.push_back(planet.sceneName);
    return out;
}

const LevelSettingData* AuthoredData::Level(const std::string& scene) {
    const LevelInShop* planet = store().planets[scene];
    return planet ? &planet->levelSetting : nullptr;
}

const FigureSetData* AuthoredData::Figures(const std::string& scene) {
    const LevelInShop* planet = store().planets[scene];
    if (!planet)
        return nullptr;
    auto it = store().figures.find(planet->figureSet);
    return it == store().figures.end() ? nullptr : &it->second;
}

const SkinCatalogueData& AuthoredData::Skins() {
    return store().skins;
}

std::vector<const FigureData*> AuthoredData::AllFigures() {
    std::vector<const FigureData*> out;
    std::set<std::string> seen;
    for (const auto& [scene, set] : store().figures)
        for (const FigureData& f : set.figures)
            if (seen.insert(f.name).second)
                out.push_back(&f);
    return out;
}

std::shared_ptr<LevelFigureSet> AuthoredData::MakeFigureSet(const std::string& scene) {
    auto set = std::make_shared<LevelFigureSet>();
    if (const FigureSetData* data = Figures(scene))
        for (const FigureData& f : data->figures)
            set->blockFigures.push_back(
                {engine::Resources::Load("Figures/" + f.name), f.minBlocksLowered});
    return set;
}

std::shared_ptr<BlockSettings> AuthoredData::MakeBlockSettings() {
    auto settings = std::make_shared<BlockSettings>();
    const SkinCatalogueData& data = Skins();
    settings->BlockColors = data.palette;
    for (const SkinSetData& s : data.sets) {
        auto set = std::make_shared<BlockSet>();
        set->name = s.name;
        for (const CubeLook& look : s.skins)
            set->blocks.push_back({look.mesh, look.MakeMaterial()});
        set->blockColorizable = s.colorizable;
        set->bombPrefab = engine::Resources::Load(s.bomb.name);
        set->prefabForShop = engine::Resources::Load(s.shopModel.name);
        set->price = s.price;
        set->isPurchased = s.purchased;
        settings->blockSets.push_back(std::move(set));
    }
    return settings;
}

bool LoadAuthoredData(std::string* error) {
    return AuthoredData::Load(error);
}

}  // namespace game
