#pragma once
// The authored data of the playing field, read once at start-up and validated:
//   data/levels/<Scene>.json   one file per planet: its level setting and its catalogue entry
//                              (title, shop order and price, sky, music, scenery, leaderboard)
//   data/figures/<Set>.json    a figure set; a level uses <Scene>.json unless it names another
//   data/skins.json            the skin sets and the palette
// A bad file stops start-up with the file, the entry and the reason, for example
// "data/levels/Tower.json: fieldSize.x = 2, the well must be at least 3 wide".

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/BlockColor.h"
#include "core/BlockSettings.h"
#include "core/LevelFigureSet.h"
#include "core/LevelSetting.h"
#include "core/Levels.h"

namespace game {

struct FigureData {
    std::string name;  // resource path "Figures/<name>"
    float minBlocksLowered = 0.0f;
    bool rotated = true;
    std::vector<glm::ivec3> cubes;  // offsets from the root, each within one cell
};

struct FigureSetData {
    std::string name;  // data/figures/<name>.json
    std::vector<FigureData> figures;
};

// The look of a cube: mesh and material.
struct CubeLook {
    std::string mesh = "Cube";
    std::string shader = "Lit";
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    bool bevel = true;

    std::shared_ptr<engine::Material> MakeMaterial() const;
};

struct ModelData {
    std::string name;  // resource path
    std::vector<glm::ivec3> cubes;
    CubeLook look;  // bombs: the bomb's look; shop models use the set's skins in turn
};

struct SkinSetData {
    std::string name;
    bool colorizable = false;
    std::int32_t price = 0;
    bool purchased = false;
    std::vector<CubeLook> skins;
    ModelData bomb;
    ModelData shopModel;
};

struct SkinCatalogueData {
    std::vector<Color32> palette = BlockSettings::DefaultPalette();
    std::vector<SkinSetData> sets;
};

class AuthoredData {
  public:
    // Reads and validates every file below `dataDir` (default: the resource data folder).
    // On failure nothing already loaded is replaced and `error` names file, entry and reason.
    static bool Load(std::string* error);
    static bool LoadFrom(const std::string& dataDir, std::string* error);
    static bool loaded() { return loaded_; }
    // Loads the data unless that has happened; what is wrong with it goes to the error log.
    static bool EnsureLoaded();

    // Parsers of one file's text; `file` is the name used in messages.
    static bool ParseLevel(const std::string& text, const std::string& file, LevelSettingData& out,
                           std::string* error);
    static bool ParseFigures(const std::string& text, const std::string& file, FigureSetData& out,
                             std::string* error);
    static bool ParseSkins(const std::string& text, const std::string& file, SkinCatalogueData& out,
                           std::string* error);
    // The catalogue members of a level file (everything but the level setting); `out.sceneName`
    // is set by the caller.
    static bool ParsePlanet(const std::string& text, const std::string& file, LevelInShop& out,
                            std::string* error);

    // Loaded data; nullptr / empty when not loaded or unknown.
    // The planet catalogue, in planet-shop order.
    static const Levels& Planets();
    // Scene names of the planets, in planet-shop order.
    static std::vector<std::string> LevelNames();
    static const LevelSettingData* Level(const std::string& scene);
    // The figure set of the level `scene`.
    static const FigureSetData* Figures(const std::string& scene);
    static const SkinCatalogueData& Skins();
    // Every figure of every set, each name once.
    static std::vector<const FigureData*> AllFigures();

    // Game objects made from the data; templates are taken from the resource table, so the core
    // resources must be registered first.
    static std::shared_ptr<LevelFigureSet> MakeFigureSet(const std::string& scene);
    static std::shared_ptr<BlockSettings> MakeBlockSettings();

  private:
    struct Store;
    static Store& store();
    static inline bool loaded_ = false;
};

// Loads the authored data of the field once; the lead calls it at start-up before any scene
// loads. Returns false with a message naming file, entry and reason.
bool LoadAuthoredData(std::string* error);

}  // namespace game
