/*
 * Turns the JSON files of the data folder into one checked catalogue in memory and builds game
 * objects from it. LoadFrom reads the levels, the figure sets they name and the skins into a fresh
 * Store, runs the checks that span files, and only then moves it over the shared one. Each Parse
 * function writes its output only on success; the code in it relies on Fail and FailValue not
 * returning. Level, Figures and AllFigures hand out pointers into the shared Store, which the next
 * successful load makes invalid.
 */
#include "core/AuthoredData.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "core/DataReader.h"
#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/text/TextFile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Accepts resource paths such as "Models/Bomb-1". A dot is not in the set, so neither a file
// extension nor ".." gets through. The characters are taken as unsigned char because isalnum is
// undefined for negative values, which a plain char can hold for non-ASCII text.
bool ValidName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '/';
    });
}

// A name that becomes part of a file name, a preference key or a language lookup.
bool ValidKey(const std::string& name) {
    return ValidName(name) && name.find('/') == std::string::npos;
}

// An absent member gives the fallback, but a present one must be right: a bad colour is an error
// and is not replaced by the fallback.
glm::vec4 ReadColor(const DataValue& object, std::string_view key, glm::vec4 fallback) {
    const std::optional<DataValue> v = object.find(key);
    if (!v)
        return fallback;
    if (!v->isArray() || (v->size() != 3 && v->size() != 4))
        v->FailValue("must be a list of 3 or 4 numbers in [0, 1]");
    // Starting from ones makes a colour of three channels opaque: [0.5, 0, 0] becomes (0.5, 0, 0,
    // 1).
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < v->size(); ++i) {
        const DataValue channel = (*v)[i];
        const std::optional<double> n = channel.number();
        if (!n || *n < 0.0 || *n > 1.0)
            channel.FailValue("must be a number in [0, 1]");
        c[static_cast<int>(i)] = static_cast<float>(*n);
    }
    return c;
}

// The members of a look are optional, so an empty object gives a white, bevelled "Cube" with the
// "Lit" shader and no glow.
CubeLook ReadLook(const DataValue& value) {
    const DataValue o = value.Object();
    CubeLook look;
    look.mesh = o.String("mesh", "Cube");
    // The default is not empty, so an empty name can only come from the file and the member is
    // there to be blamed.
    if (look.mesh.empty())
        o.member("mesh").Fail("must name a mesh");
    look.shader = o.String("shader", "Lit");
    look.color = ReadColor(o, "color", glm::vec4(1.0f));
    // The emission is read like a colour, but its fourth channel is dropped here; MakeMaterial
    // puts a 1 in its place.
    look.emission = glm::vec3(ReadColor(o, "emission", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)));
    look.bevel = o.Bool("bevel", true);
    return look;
}

// Reads the "cubes" list, with the count limits given by the caller and `what` naming the owner in
// the message. The order of the file is kept, which matters later: LoadFrom compares the lists of
// figures with the same name element by element.
std::vector<glm::ivec3> ReadCubes(const DataValue& object, size_t minCount, size_t maxCount,
                                  const char* what) {
    const DataValue list = object.member("cubes");
    list.Array();
    if (list.size() < minCount || list.size() > maxCount)
        list.Fail(fmt::format("{} has {} cubes, it must have {} to {}", what, list.size(), minCount,
                              maxCount));
    std::vector<glm::ivec3> cubes;
    for (size_t i = 0; i < list.size(); ++i) {
        const DataValue c = list[i];
        if (!c.isArray() || c.size() != 3)
            c.FailValue("must be a list of 3 whole numbers (x, y, z)");
        glm::ivec3 v;
        for (int a = 0; a < 3; ++a)
            v[a] = c[static_cast<size_t>(a)].Int();
        cubes.push_back(v);
    }
    // Compares each cell with those before it, so the later of two equal cells is reported and the
    // message gives the index of the earlier one. With at most 27 cubes that is 351 comparisons at
    // worst.
    for (size_t i = 0; i < cubes.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (cubes[i] == cubes[k])
                list[i].FailValue(fmt::format("the same cell as cubes[{}]", k));
    return cubes;
}

// Reads a named model of 1 to 27 cubes. With `withLook` false the file's "look" is not read and
// the returned look keeps its defaults.
ModelData ReadModel(const DataValue& object, std::string_view key, bool withLook) {
    const DataValue o = object.member(key).Object();
    ModelData m;
    const DataValue name = o.member("name");
    m.name = name.String();
    if (!ValidName(m.name))
        name.FailValue("must be a resource path of letters, digits, '_', '-' and '/'");
    m.cubes = ReadCubes(o, 1, 27, "the model");
    if (withLook)
        m.look = ReadLook(o.member("look"));
    return m;
}

// The limits are handed over in double precision; only the result is narrowed to the float the
// mood stores.
float Bounded(const DataValue& value, double min, double max, const char* what) {
    return static_cast<float>(value.Number(min, max, what));
}

// An opaque colour of three channels 0 to 255.
glm::vec4 ReadRgb(const DataValue& object, std::string_view key) {
    const DataValue v = object.member(key);
    if (!v.isArray() || v.size() != 3)
        v.FailValue("must be [r, g, b] with channels 0 to 255");
    // The loop below fills three channels, so the fourth stays 1 and the colour is opaque.
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < 3; ++i) {
        const std::int32_t channel = v[i].Int();
        if (channel < 0 || channel > 255)
            v[i].FailValue("a channel must be 0 to 255");
        // Scales the byte range to [0, 1]: 0 gives 0, 51 gives 0.2 and 255 gives 1.
        c[static_cast<int>(i)] = static_cast<float>(channel) / 255.0f;
    }
    return c;
}

// Reads the sky, light and fog of a planet. "mood" and its members are required, apart from "fog";
// once "fog" is there, its colour, start and end are required too.
PlanetMood ReadMood(const DataValue& root) {
    const DataValue o = root.member("mood").Object();
    PlanetMood m;
    m.skyTop = ReadRgb(o, "skyTop");
    m.skyHorizon = ReadRgb(o, "skyHorizon");
    m.ambient = ReadRgb(o, "ambient");
    m.sunColor = ReadRgb(o, "sunColor");
    m.sunIntensity = Bounded(o.member("sunIntensity"), 0.0, 8.0, "the sun's strength");
    const DataValue angles = o.member("sunAngles");
    if (!angles.isArray() || angles.size() != 3)
        angles.FailValue(
            "must be [pitch, yaw, roll] in degrees, the pitch from 0 (at the horizon) to 90 "
            "(straight down)");
    m.sunEuler.x = Bounded(angles[0], 0.0, 90.0, "the sun's pitch");
    m.sunEuler.y = Bounded(angles[1], -360.0, 360.0, "the sun's yaw");
    m.sunEuler.z = Bounded(angles[2], -360.0, 360.0, "the sun's roll");
    // No "fog": a clear view to the horizon.
    if (const std::optional<DataValue> fog = o.find("fog")) {
        const DataValue f = fog->Object();
        m.fog = true;
        m.fogColor = ReadRgb(f, "color");
        m.fogStart = Bounded(f.member("start"), 0.0, 10000.0, "the fog's start");
        m.fogEnd = Bounded(f.member("end"), 0.0, 10000.0, "the fog's end");
        // Compared after narrowing to float, so the two stored values really differ. Equal
        // distances fail as well: start 50 with end 50 is refused, which keeps the fog's depth
        // above zero.
        if (!(m.fogEnd > m.fogStart))
            f.member("end").FailValue("the fog must end beyond its start");
    }
    return m;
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
    // Rebuilds the name of a planet's file from its scene name, since by now only the parsed
    // entries are left to put in a message.
    auto file = [](const LevelInShop& p) { return "data/levels/" + p.sceneName + ".json"; };
    std::vector<LevelInShop>& list = planets.levels;
    // Sorting comes first: it brings equal orders next to each other for the check below, and it
    // moves the entries, so no pointer into the list may be taken before it.
    std::stable_sort(list.begin(), list.end(),
                     [](const LevelInShop& a, const LevelInShop& b) { return a.order < b.order; });
    // After the sort only neighbours need comparing. Orders 3, 1, 1 become 1, 1, 3 and the second
    // entry is reported against the first. Gaps such as 1, 2, 5 are accepted.
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].order == list[i - 1].order)
            return fail(fmt::format("{}: order = {}, the same place in the planet shop as {}",
                                    file(list[i]), list[i].order, file(list[i - 1])));
    // The list is not sorted by leaderboard, so here each planet is compared with all those before
    // it.
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (list[i].leaderboard == list[k].leaderboard)
                return fail(fmt::format("{}: leaderboard = {}, already the leaderboard of {}",
                                        file(list[i]), DataReader::Quote(list[i].leaderboard),
                                        file(list[k])));
    const std::string first(PrefKeys::FirstLevel);
    const LevelInShop* firstLevel = planets[first];
    if (!firstLevel)
        return fail(
            fmt::format("data/levels/{}.json: missing; {} is the first level, the one a "
                        "new player starts on",
                        first, first));
    // Compares addresses, which works because the lookup gives a pointer to an element of this
    // same list. If the first level has order 2 and another planet order 1, that other planet is
    // at the front and the message names both.
    if (&list.front() != firstLevel)
        return fail(
            fmt::format("{}: order = {} puts it before {} (order {}), but the first level "
                        "a new player starts on must be the first planet of the shop",
                        file(list.front()), list.front().order, first, firstLevel->order));
    return true;
}

// Every authored file holds one JSON object.
void RequireObject(const DataValue& root) {
    // Runs before any member is looked up, so a file that holds a list or a bare number gets this
    // message and not one about a missing member.
    if (!root.isObject())
        root.Fail("the file must hold one JSON object");
}

}  // namespace

// Makes a new material on each call, so a change to one block's material does not reach another
// made from the same look. The bevel switch is passed to the shader as a float, 1 for on and 0 for
// off.
std::shared_ptr<engine::Material> CubeLook::MakeMaterial() const {
    auto m = std::make_shared<engine::Material>(shader);
    m->SetColor("_BaseColor", color);
    m->SetColor("_EmissionColor", glm::vec4(emission, 1.0f));
    m->SetFloat("_Bevel", bevel ? 1.0f : 0.0f);
    return m;
}

// Checks the level setting part of a level file. The values are gathered in a local copy, so `out`
// is untouched when an entry fails halfway. The catalogue members of the same file are left to
// ParsePlanet.
bool AuthoredData::ParseLevel(const std::string& text, const std::string& file,
                              LevelSettingData& out, std::string* error) {
    LevelSettingData d;
    // The scene name comes from the caller and not from the text; without this line the assignment
    // at the end would wipe it.
    d.scene = out.scene;
    const bool read = DataReader::Read(
        text, file,
        [&](const DataValue& j) {
            RequireObject(j);
            const DataValue size = j.member("fieldSize");
            size.Array();
            if (size.size() != 3)
                size.FailValue("must be a list of 3 whole numbers (X, Y, Z)");
            const char* axis[3] = {"x", "y", "z"};
            // Each number is given a name such as "fieldSize.y", so that a message about its type
            // speaks of the axis and not of a list index.
            for (int a = 0; a < 3; ++a)
                d.fieldSize[a] =
                    size[static_cast<size_t>(a)].named(fmt::format("fieldSize.{}", axis[a])).Int();
            // Checks one axis against its limits, both of them allowed. A height of 70 passes the
            // minimum of 3 but exceeds 64 and gives "fieldSize.y = 70, the well must be at most 64
            // high".
            auto checkAxis = [&](int a, int min, int max, const char* word) {
                const int v = d.fieldSize[a];
                const std::string entry = fmt::format("fieldSize.{} = {}", axis[a], v);
                if (v < min)
                    j.Fail(fmt::format("{}, the well must be at least {} {}", entry, min, word));
                if (v > max)
                    j.Fail(fmt::format("{}, the well must be at most {} {}", entry, max, word));
            };
            checkAxis(0, 3, 32, "wide");
            checkAxis(1, 3, 64, "high");
            checkAxis(2, 3, 32, "deep");

            d.startTime = j.Int("startTime", 120);
            if (d.startTime <= 0 || d.startTime > 3600)
                j.Fail(fmt::format("startTime = {}, the clock must start between 1 and 3600 s",
                                   d.startTime));
            d.layerTimeBonus = j.Float("layerTimeBonus", 10.0f);
            // The range is written as what must hold and then negated, so a value that is not a
            // number fails too; a plain "less than or greater than" test would let it through. The
            // other float ranges here have the same form.
            if (!(d.layerTimeBonus >= 0.0f && d.layerTimeBonus <= 600.0f))
                j.Fail(fmt::format("layerTimeBonus = {}, must be between 0 and 600 s",
                                   d.layerTimeBonus));
            d.moneyBonusMultiplier = j.Float("moneyBonusMultiplier", 1.0f);
            if (!(d.moneyBonusMultiplier >= 0.0f && d.moneyBonusMultiplier <= 100.0f))
                j.Fail(fmt::format("moneyBonusMultiplier = {}, must be between 0 and 100",
                                   d.moneyBonusMultiplier));
            const DataValue stars = j.member("starsHighscore");
            stars.Array();
            if (stars.size() != 3)
                stars.FailValue("must list the scores of the 3 stars");
            // The comparison below reads the list by the index of the file's entry, so the list
            // must start empty whatever a new LevelSettingData holds.
            d.starsHighscore.clear();
            for (size_t i = 0; i < 3; ++i) {
                const DataValue v = stars[i];
                // The type is tested first, so number() is only dereferenced when it holds a
                // value.
                if (!v.isNumber() || *v.number() < 0.0)
                    v.FailValue("must be a score of 0 or more");
                d.starsHighscore.push_back(v.Float());
                // The scores may be equal but must not fall: 100, 100, 300 is accepted, while 100,
                // 300, 200 is refused at the third entry.
                if (i > 0 && d.starsHighscore[i] < d.starsHighscore[i - 1])
                    v.FailValue("a star must not need less than the star before it");
            }
            d.speedFall = j.Float("speedFall", 3.0f);
            if (!(d.speedFall > 0.0f && d.speedFall <= 50.0f))
                j.Fail(fmt::format("speedFall = {}, must be above 0 and at most 50", d.speedFall));
            d.cameraHeight = j.Float("cameraHeight", 10.0f);
            // With pieces waiting 5 below the camera, the lowest height of 6 keeps them at 1 or
            // more.
            if (!(d.cameraHeight >= 6.0f && d.cameraHeight <= 200.0f))
                j.Fail(
                    fmt::format("cameraHeight = {}, must be between 6 and 200 (pieces wait 5 "
                                "below the camera)",
                                d.cameraHeight));
        },
        error);
    if (read)
        out = d;
    return read;
}

// Checks one figure set. As in ParseLevel, the name is carried over from `out` and the result is
// handed over only when the whole file is good.
bool AuthoredData::ParseFigures(const std::string& text, const std::string& file,
                                FigureSetData& out, std::string* error) {
    FigureSetData d;
    d.name = out.name;
    const bool read = DataReader::Read(
        text, file,
        [&](const DataValue& j) {
            RequireObject(j);
            const DataValue list = j.member("figures");
            list.Array();
            if (list.size() == 0)
                list.Fail("is empty, a figure set needs at least one figure");
            std::set<std::string> names;
            for (size_t i = 0; i < list.size(); ++i) {
                const DataValue o = list[i].Object();
                FigureData f;
                const DataValue name = o.member("name");
                f.name = name.String();
                // The name is appended to "Figures/" to find the template, so the stricter test is
                // used, which refuses a slash.
                if (!ValidKey(f.name))
                    name.FailValue("must be letters, digits, '_' and '-'");
                // From here on the entry is named by its path and the figure's name, so later
                // messages show which figure is wrong without counting list entries.
                const DataValue figure = o.named(o.path() + " " + DataReader::Quote(f.name));
                if (!names.insert(f.name).second)
                    figure.Fail("a figure of that name is already in the set");
                f.minBlocksLowered = figure.Float("minBlocksLowered", 0.0f);
                if (!(f.minBlocksLowered >= 0.0f))
                    figure.Fail(fmt::format("minBlocksLowered = {}, must be 0 or more",
                                            f.minBlocksLowered));
                f.rotated = figure.Bool("rotated", true);
                f.cubes = ReadCubes(figure, 1, 5, "a figure");
                for (size_t c = 0; c < f.cubes.size(); ++c) {
                    const glm::ivec3 v = f.cubes[c];
                    // Looks at each axis by itself: (1, -1, 1) is accepted although it is a corner
                    // of the block, and (0, 2, 0) is refused.
                    if (std::abs(v.x) > 1 || std::abs(v.y) > 1 || std::abs(v.z) > 1)
                        figure.member("cubes")[c].Fail(
                            fmt::format("({}, {}, {}) is outside the 3 x 3 x 3 block around the "
                                        "root; every offset must be -1, 0 or 1",
                                        v.x, v.y, v.z));
                }
                d.figures.push_back(std::move(f));
            }
            // Negative values were refused above, so this looks for a figure with exactly 0, which
            // is also the value of a figure that leaves the member out.
            const bool hasStarter =
                std::any_of(d.figures.begin(), d.figures.end(),
                            [](const FigureData& f) { return f.minBlocksLowered <= 0.0f; });
            if (!hasStarter)
                list.Fail(
                    "no figure has minBlocksLowered 0, so a new game would have no figure to draw");
        },
        error);
    if (read)
        out = std::move(d);
    return read;
}

// Checks the palette and the skin sets. Sets stay in the order of the file, and the first of them
// has a special role, checked at the end.
bool AuthoredData::ParseSkins(const std::string& text, const std::string& file,
                              SkinCatalogueData& out, std::string* error) {
    SkinCatalogueData d;
    const bool read = DataReader::Read(
        text, file,
        [&](const DataValue& j) {
            RequireObject(j);
            // The palette is optional; without it the default palette that SkinCatalogueData
            // starts with stays in place.
            if (const std::optional<DataValue> palette = j.find("palette")) {
                if (!palette->isArray() || palette->size() == 0)
                    palette->FailValue("must be a non-empty list of [r, g, b, a] colours");
                // An authored palette replaces the default one instead of being added to it.
                d.palette.clear();
                for (size_t i = 0; i < palette->size(); ++i) {
                    const DataValue c = (*palette)[i];
                    if (!c.isArray() || c.size() != 4)
                        c.FailValue("must be [r, g, b, a] with channels 0 to 255");
                    Color32 col;
                    for (int a = 0; a < 4; ++a) {
                        const DataValue channel = c[static_cast<size_t>(a)];
                        const std::int32_t v = channel.Int();
                        // The range must be checked before the cast below: 256 would wrap to 0 in
                        // a byte and pass unnoticed.
                        if (v < 0 || v > 255)
                            channel.FailValue("a channel must be 0 to 255");
                        col[a] = static_cast<std::uint8_t>(v);
                    }
                    d.palette.push_back(col);
                }
            }
            const DataValue sets = j.member("sets");
            sets.Array();
            if (sets.size() == 0)
                sets.Fail("is empty, at least one skin set is needed");
            // Both sets live across the whole loop, so a repeated name is found in any two entries
            // and not just within one.
            std::set<std::string> names, models;
            for (size_t i = 0; i < sets.size(); ++i) {
                const DataValue o = sets[i].Object();
                SkinSetData s;
                const DataValue name = o.member("name");
                s.name = name.String();
                if (s.name.empty())
                    name.Fail("must not be empty");
                const DataValue set = o.named(o.path() + " " + DataReader::Quote(s.name));
                if (!names.insert(s.name).second)
                    set.Fail("a skin set of that name is already listed");
                s.colorizable = set.Bool("colorizable", false);
                // The price has to be written out even when it is 0, unlike the two flags, which
                // are false when left out.
                s.price = set.member("price").Int();
                if (s.price < 0)
                    set.Fail(fmt::format("price = {}, must be 0 or more", s.price));
                s.purchased = set.Bool("purchased", false);
                const DataValue skins = set.member("skins");
                skins.Array();
                if (skins.size() == 0)
                    skins.Fail("is empty, a skin set needs at least one skin");
                for (size_t k = 0; k < skins.size(); ++k)
                    s.skins.push_back(ReadLook(skins[k]));
                // The bomb brings its own look. The shop model is read without one, so its look
                // member holds only defaults.
                s.bomb = ReadModel(set, "bomb", true);
                s.shopModel = ReadModel(set, "shopModel", false);
                // Bombs and shop models are both fetched by name through Resources::Load, so they
                // share one pool of names. Neither two sets nor the bomb and shop model of one set
                // may use the same name.
                for (const std::string& m : {s.bomb.name, s.shopModel.name})
                    if (!models.insert(m).second)
                        set.Fail(fmt::format("the template name {} is used twice",
                                             DataReader::Quote(m)));
                d.sets.push_back(std::move(s));
            }
            // The list was found not to be empty above, so front() has an element, and entry 0 of
            // the file is the same set.
            if (!d.sets.front().purchased)
                sets[0].Fail("must be purchased: it is the set every player starts with");
        },
        error);
    if (read)
        out = std::move(d);
    return read;
}

// Checks the catalogue part of a level file. The caller sets the scene name beforehand, because it
// is the default name of the figure set.
bool AuthoredData::ParsePlanet(const std::string& text, const std::string& file, LevelInShop& out,
                               std::string* error) {
    LevelInShop p;
    p.sceneName = out.sceneName;
    // The caller has already parsed the level setting into `out`; it is copied here so that
    // handing over the new entry does not erase it.
    p.levelSetting = out.levelSetting;
    const bool read = DataReader::Read(
        text, file,
        [&](const DataValue& j) {
            RequireObject(j);
            // Reads a name that must pass ValidKey. A required member always yields a value, so
            // the fallback is used only for an optional one; the fallback itself is not checked
            // here.
            auto key = [&](const char* member, const std::string& fallback, bool required) {
                const std::optional<DataValue> v = required ? j.member(member) : j.find(member);
                if (!v)
                    return fallback;
                std::string name = v->String();
                if (!ValidKey(name))
                    v->FailValue("must be letters, digits, '_' and '-'");
                return name;
            };
            p.nameKey = key("nameKey", "", true);
            const DataValue order = j.member("order");
            p.order = order.Int();
            if (p.order < 1)
                order.FailValue("the place in the planet shop must be 1 or more");
            const DataValue price = j.member("price");
            p.price = price.Int();
            if (p.price < 0)
                price.FailValue("must be 0 or more");
            const DataValue openRecord = j.member("openRecord");
            p.openRecord = openRecord.Int();
            if (p.openRecord < 0)
                openRecord.FailValue("must be 0 or more");
            p.enabled = j.Bool("enabled", true);
            // A level without "figureSet" uses the set with its own scene name: "Tower" then reads
            // figures/Tower.json.
            p.figureSet = key("figureSet", p.sceneName, false);
            p.scenery = key("scenery", "", true);
            const DataValue leaderboard = j.member("leaderboard");
            p.leaderboard = leaderboard.String();
            if (p.leaderboard.empty())
                leaderboard.Fail("must name the planet's leaderboard");
            if (const std::optional<DataValue> musicValue = j.find("music")) {
                p.music = musicValue->String();
                const fs::path music(p.music);
                // Refuses an absolute path and any ".." part, even one that would end up inside
                // the folder again, such as "Sound/../a.wav". The path is only looked at as text
                // here; LoadFrom checks that the file exists.
                const bool inside = !music.empty() && music.is_relative() &&
                                    std::none_of(music.begin(), music.end(),
                                                 [](const fs::path& part) { return part == ".."; });
                // The extension is compared exactly, so ".WAV" is refused. An empty name fails
                // too, which lets LoadFrom take an empty `music` to mean that the member was left
                // out.
                if (!inside || music.extension() != ".wav")
                    musicValue->FailValue(
                        "must be a WAV file inside the data folder, such as "
                        "\"Sound/Music/SunnyCity.wav\"");
            }
            p.mood = ReadMood(j);
        },
        error);
    if (read)
        out = std::move(p);
    return read;
}

// Holds what one load produces. Keeping it in a single value lets LoadFrom build a complete
// replacement and swap it in with one move.
struct AuthoredData::Store {
    Levels planets;
    // By set name.
    std::map<std::string, FigureSetData> figures;
    SkinCatalogueData skins;
};

// The store is created on first use, so it exists however early another static object asks for it;
// until a load succeeds it is empty.
AuthoredData::Store& AuthoredData::store() {
    static Store s;
    return s;
}

bool AuthoredData::Load(std::string* error) {
    return LoadFrom(engine::Resources::dataDir(), error);
}

// Returns whether data is loaded after the call. A failed load leaves the flag false, so the next
// call reads the files again and logs the error again.
bool AuthoredData::EnsureLoaded() {
    if (loaded_)
        return true;
    std::string error;
    if (!Load(&error))
        engine::Log::Error("Authored data not loaded: {}", error);
    return loaded_;
}

// Loads in a fixed order: level files with their figure sets, the shop order, figures shared
// between sets, then the skins. It stops at the first error. `error` may be null, in which case
// only the return value tells of the failure.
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
    // With an error code the iterator does not throw when the folder cannot be opened; the loop
    // then has nothing to visit and the code is tested after it.
    std::error_code ec;
    std::vector<std::string> scenes;
    for (const auto& e : fs::directory_iterator(root / "levels", ec))
        if (!e.is_directory() && e.path().extension() == ".json")
            scenes.push_back(e.path().stem().string());
    if (ec)
        return fail(fmt::format("{}: cannot read the folder ({})", shown("levels"), ec.message()));
    if (scenes.empty())
        return fail(fmt::format("{}: no level files (<Scene>.json)", shown("levels")));
    // A folder is listed in no particular order. Sorting makes the first error reported the same
    // on each run.
    std::sort(scenes.begin(), scenes.end());

    // Used after the level loop to find figures that share a name. It points into `next.figures`,
    // so it must be filled once the sets are complete and not be used after `next` is moved.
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
        // ParseLevel goes first because ParsePlanet carries its result over. Both have already put
        // a message in `error`, so it is not set again here.
        if (!ParseLevel(text, shown(levelFile), planet.levelSetting, error) ||
            !ParsePlanet(text, shown(levelFile), planet, error))
            return false;
        if (!planet.music.empty() && !fs::is_regular_file(root / planet.music))
            return fail(fmt::format("{}: music = {}, there is no such file in the data folder",
                                    shown(levelFile), DataReader::Quote(planet.music)));

        // Levels may share a figure set; each file is read once.
        const std::string figureFile = "figures/" + planet.figureSet + ".json";
        // Both level parsers are done with `text` by now, so it is reused for the figure file. If
        // two levels name the same set, the second finds it in the map and skips the reading.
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
        // Moving the planet empties its strings, so it comes after the last use of its figure set
        // name.
        next.planets.levels.push_back(std::move(planet));
    }
    // Needs the whole list, since duplicates and the place of the first level can only be judged
    // once each level has been read.
    if (!OrderCatalogue(next.planets, error))
        return false;
    // Figure templates are shared by name ("Figures/<name>"): one name, one shape.
    for (const auto& [setName, set] : next.figures) {
        for (const FigureData& f : set.figures) {
            // The first figure of a name is kept and later ones are compared with it. The cubes
            // must match in order too, so the same cells listed differently count as another
            // shape. minBlocksLowered is not compared: sets may bring in the same figure at
            // different times.
            auto [it, added] = figureByName.emplace(f.name, &f);
            if (!added && (it->second->cubes != f.cubes || it->second->rotated != f.rotated))
                return fail(
                    fmt::format("{}: figure {} differs from the figure of the same "
                                "name in another set; give it another name",
                                shown("figures/" + setName + ".json"), DataReader::Quote(f.name)));
        }
    }

    std::string text, why;
    if (!engine::ReadTextFile(root / "skins.json", text, &why))
        return fail(fmt::format("{}: {}", shown("skins.json"), why));
    if (!ParseSkins(text, shown("skins.json"), next.skins, error))
        return false;

    // The last step that changes shared state, after the final check. An earlier return leaves the
    // old data and the flag as they were, so a failed reload keeps the game on what it had.
    store() = std::move(next);
    loaded_ = true;
    engine::Log::Info("Authored data loaded: {} levels, {} skin sets",
                      store().planets.levels.size(), store().skins.sets.size());
    return true;
}

// The reference is to a member of the static store, so after another load it shows the new
// catalogue.
const Levels& AuthoredData::Planets() {
    return store().planets;
}

std::vector<std::string> AuthoredData::LevelNames() {
    std::vector<std::string> out;
    for (const LevelInShop& planet : store().planets.levels)
        out.push_back(planet.sceneName);
    return out;
}

// The setting lies inside the planet's entry, so an unknown scene gives nullptr, and so does any
// scene before the first load.
const LevelSettingData* AuthoredData::Level(const std::string& scene) {
    const LevelInShop* planet = store().planets[scene];
    return planet ? &planet->levelSetting : nullptr;
}

// Takes two steps, from scene to planet and from the planet's figureSet to the set, because levels
// can share one. find is used since operator[] would add an empty set for a missing name.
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

// Goes through the sets by name in map order and takes the first figure of each name. Its shape
// holds for all of that name, as LoadFrom made sure, but its minBlocksLowered is that of the first
// set only.
std::vector<const FigureData*> AuthoredData::AllFigures() {
    std::vector<const FigureData*> out;
    std::set<std::string> seen;
    for (const auto& [scene, set] : store().figures)
        for (const FigureData& f : set.figures)
            if (seen.insert(f.name).second)
                out.push_back(&f);
    return out;
}

// For an unknown scene the result is an empty set and not a null pointer. The template is looked
// up by name and may be shared, while the threshold is taken from this level's own set.
std::shared_ptr<LevelFigureSet> AuthoredData::MakeFigureSet(const std::string& scene) {
    auto set = std::make_shared<LevelFigureSet>();
    if (const FigureSetData* data = Figures(scene))
        for (const FigureData& f : data->figures)
            set->blockFigures.push_back(
                {engine::Resources::Load("Figures/" + f.name), f.minBlocksLowered});
    return set;
}

// Builds new settings on each call, with prices and purchase flags copied from the catalogue, so
// changing them in the result leaves the authored data as it was.
std::shared_ptr<BlockSettings> AuthoredData::MakeBlockSettings() {
    auto settings = std::make_shared<BlockSettings>();
    const SkinCatalogueData& data = Skins();
    settings->BlockColors = data.palette;
    for (const SkinSetData& s : data.sets) {
        auto set = std::make_shared<BlockSet>();
        set->name = s.name;
        // Each skin gets a material of its own, in the order of the file.
        for (const CubeLook& look : s.skins)
            set->blocks.push_back({look.mesh, look.MakeMaterial()});
        set->blockColorizable = s.colorizable;
        // Bomb and shop model names are whole resource paths, used as they stand, whereas figure
        // names get "Figures/" put before them. Cubes and looks of the models are not used here,
        // only the names.
        set->bombPrefab = engine::Resources::Load(s.bomb.name);
        set->prefabForShop = engine::Resources::Load(s.shopModel.name);
        set->price = s.price;
        set->isPurchased = s.purchased;
        settings->blockSets.push_back(std::move(set));
    }
    return settings;
}

// Goes straight to Load, so the message reaches the caller; EnsureLoaded would write it to the log
// instead.
bool LoadAuthoredData(std::string* error) {
    return AuthoredData::Load(error);
}

}  // namespace game
