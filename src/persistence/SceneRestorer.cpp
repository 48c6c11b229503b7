#include "persistence/SceneRestorer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockColor.h"
#include "core/BlockController.h"
#include "core/Generator.h"
#include "core/GridMath.h"
#include "core/LevelSetting.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "core/WellRules.h"
#include "persistence/Serializator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"

namespace game {
namespace {

constexpr std::string_view kFiguresFolder = "Figures/";
constexpr std::string_view kCloneSuffix = "(Clone)";

// A rotation made of quarter turns about the axes: every entry of its matrix is -1, 0 or 1.
bool IsQuarterTurns(const glm::quat& q) {
    // The tolerance absorbs rounding in the stored numbers. A turn of 45 degrees gives entries of
    // about 0.707, which lie 0.293 from the nearest whole number, and is refused.
    const glm::mat3 m = glm::mat3_cast(q);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (std::abs(m[c][r] - std::round(m[c][r])) > 1.0e-3f)
                return false;
    return true;
}

// Without a skin or a renderer the cube keeps the look it has; a skin without a material changes
// only the mesh.
void ApplySkin(engine::Node* cube, const BlockCustom* skin) {
    if (!skin)
        return;
    if (auto* r = cube->GetComponent<engine::MeshRenderer>()) {
        r->SetMesh(skin->blockMesh);
        // Each cube its own instance, as the generator makes them: colouring one never
        // changes another.
        if (skin->blockMaterial)
            r->SetMaterial(skin->blockMaterial->Clone());
    }
}

std::string Describe(glm::vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace

std::string SceneRestorer::TemplatePath(const std::string& blockName) {
    std::string name = blockName;
    // Removes the suffix wherever it occurs, so both "Tee4(Clone)" and "Tee4(Clone)(Clone)" give
    // "Figures/Tee4". Each pass shortens the name, so the loop ends.
    for (std::size_t at; (at = name.find(kCloneSuffix)) != std::string::npos;)
        name.erase(at, kCloneSuffix.size());
    return std::string(kFiguresFolder) + name;
}

// The reverse of TemplatePath: "Figures/Tee4" becomes "Tee4(Clone)". The two must stay in step, or
// a saved piece cannot be found again when the game is resumed.
std::string SceneRestorer::BlockName(const std::string& templatePath) {
    std::string_view name = templatePath;
    if (name.starts_with(kFiguresFolder))
        name.remove_prefix(kFiguresFolder.size());
    return std::string(name) + std::string(kCloneSuffix);
}

std::string SceneRestorer::SceneName() const {
    return scene() ? scene()->name() : std::string();
}

void SceneRestorer::Load() {
    // The four references are taken from the binder each time, while session and rig are looked up
    // only if they are not set yet.
    if (SceneBinder* binder = SceneBinder::instance()) {
        plane = binder->planeController();
        blockController = binder->blockController();
        generator = binder->generator();
        levelSetting = binder->levelSetting();
        if (!session)
            session = binder->uIController();
    }
    if (!rig && scene())
        rig = scene()->FindObjectOfType<MainCamera>();
    if (rig)
        roll = rig->roll;
    // Only stores the callback; the saved text is not read before the controller calls it. If the
    // Ref yields no restorer by then, the answer is false, the same as Resume gives when it cannot
    // restore a game.
    if (blockController)
        blockController->resumeSavedGame =
            [self = engine::Ref<SceneRestorer>(this)](BlockController& controller) {
                SceneRestorer* restorer = self.get();
                return restorer && restorer->Resume(controller);
            };
}

void SceneRestorer::OnApplicationPause(bool paused) {
    // The app going to the background may be the last the game hears of it: the log says
    // what was kept, to hold against what the next start resumes.
    if (paused && SaveScene())
        engine::Log::Info("Saved the game of {} on pause: {} cubes, score {}, {} s left",
                          SceneName(), plane->Matr.Count(), state.Score, state.timeToEnd);
}

void SceneRestorer::OnApplicationQuit() {
    SaveScene();
}

bool SceneRestorer::SaveScene(const std::vector<engine::PrefChange>& alongside) {
    if (ClearS)
        return false;
    // Before the falling-piece controller has started, the scene holds no game yet; saving it
    // would overwrite a stored game that has not even been read.
    if (!blockController || !blockController->started() || !plane)
        return false;
    Capture(state, true);
    Serializator::SaveJson(state, SceneName(), alongside);
    return true;
}

void SceneRestorer::ClearSaves() {
    PrefKeys::LevelSave.Delete(SceneName());
    if (!ClearS)
        engine::Log::Info("The saved game of {} is deleted; this game is not saved again",
                          SceneName());
    ClearS = true;
}

// Fills every field of s from the live scene, with neutral values for objects that are absent.
// SaveScene passes withGrid as true; Generates passes false to get only the scalar start values,
// without cubes or a falling piece.
void SceneRestorer::Capture(GameState& s, bool withGrid) const {
    const BlockController* bc = blockController.get();
    const PlaneController* field = plane.get();
    const PlaySession::Earnings earned =
        session ? session->GameEarnings() : PlaySession::Earnings{};
    s.Score = earned.score;
    s.CameraRot = glm::vec3(0.0f, bc ? bc->targetRotate : 0.0f, 0.0f);
    s.CameraPos = rig ? rig->node()->position() : glm::vec3(0.0f);
    s.SpeedFall = bc ? bc->SpeedFall : 0.0f;
    s.stopPosPassed = bc && bc->stopPosPassed;

    // The list keeps its room from one save to the next: a held key saves every frame.
    s.Items.clear();
    if (withGrid && field) {
        const BlockGrid& g = field->Matr;
        for (int i = 0; i < g.X(); ++i)
            for (int j = 0; j < g.Y(); ++j)
                for (int k = 0; k < g.Z(); ++k) {
                    engine::Node* cube = g.Get(i, j, k);
                    if (!cube)
                        continue;
                    // A cube without a BlockColor is saved as opaque white with skin 0 of set 0.
                    // Empty cells are not written at all; the cell numbers (i, j, k) go into the
                    // record, and RebuildGrid places the cube by them.
                    const BlockColor* c = cube->GetComponent<BlockColor>();
                    s.Items.emplace_back(
                        "Box", cube->position(), cube->rotation(), glm::vec3(i, j, k),
                        c ? c->getColor() : Color32(255, 255, 255, 255),
                        c ? c->CustomizationSetNum : 0, c ? c->CustomizationBlockNum : 0);
                }
    }

    const Block* piece = bc ? bc->block.get() : nullptr;
    const engine::Node* root = bc ? bc->blockTransform.get() : nullptr;
    // The piece and its root node are saved together or not at all. The other branch has to reset
    // the fields because the same state object serves one save after another, and an earlier piece
    // would otherwise remain in it. CreateBlock takes the empty name as "no piece stored".
    if (withGrid && piece && root) {
        s.BlockName = BlockName(piece->templatePath);
        s.BlockPosition = root->position();
        s.BlockRotation = root->rotation();
        s.BlockColor = piece->getColor();
        s.BlockCustomizationSetNum = piece->BlockCustomizationSetNum;
        s.BlockCustomizationNum = piece->BlockCustomizationNum;
    } else {
        s.BlockName.clear();
        s.BlockPosition = glm::vec3(0.0f);
        s.BlockRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        s.BlockColor = Color32(0, 0, 0, 0);
        s.BlockCustomizationSetNum = 0;
        s.BlockCustomizationNum = 0;
    }
    s.filledLayer = field ? field->filledLayer : 0;
    s.nextBlock =
        generator && generator->tempNextBlock ? *generator->tempNextBlock : SerializableNextBlock();
    s.moneyReceived = earned.money;
    s.blocksLowered = field ? field->blocksLowered : 0;
    s.timeToEnd = field ? field->timeToEnd : 0.0f;
    s.Turbo = false;
}

// Returns false only before the scene has been changed, so the controller can then start a new
// game. Once Generates has succeeded, the remaining steps replace what they cannot restore and the
// result is true.
bool SceneRestorer::Resume(BlockController& controller) {
    mended_.clear();
    nextBlockUsed_ = false;
    if (!plane || !generator)
        return false;
    if (!Generates())
        return false;
    // CreateBlock fills the controller's two references itself on success; after a failure
    // FreshPiece sets them.
    if (!CreateBlock(controller.blockTransform, controller.block))
        FreshPiece(controller);
    // FreshPiece may already have turned the stored next piece into the falling one; creating it
    // here as well would hand out the same descriptor twice.
    if (!nextBlockUsed_)
        CreateNextBlock();

    const std::string key = PrefKeys::LevelSaveKey(SceneName());
    engine::Log::Info("Resumed the saved game of {}: {} cubes, score {}, {} s left", SceneName(),
                      plane->Matr.Count(), state.Score, state.timeToEnd);
    // Logged last, because the steps above keep adding notes to mended_. The stored text goes
    // along, so the damaged values can still be read in the log.
    if (!read_.whole() || !mended_.empty())
        Serializator::LogDamage(key, read_, mended_, text_);
    return true;
}

bool SceneRestorer::Generates() {
    const std::string key = PrefKeys::LevelSaveKey(SceneName());
    std::optional<std::string> text = Serializator::StoredText(SceneName());
    if (!text) {
        engine::Log::Warning("The saved game {} is not a text; a new game starts", key);
        return false;
    }
    // Kept in a member because Resume needs the text for the damage log after this method has
    // returned.
    text_ = std::move(*text);
    // What the text lacks or cannot say keeps the value of the fresh scene (the clock at the
    // level's start time, not 0, which would end the game at once).
    GameState fresh;
    Capture(fresh, false);
    state = fresh;
    read_ = Serializator::FromJson(text_, state);
    // Up to here only the restorer's own members have changed, so the untouched scene can serve
    // the new game.
    if (!read_.json) {
        Serializator::LogDamage(key, read_, {"a new game starts"}, text_);
        return false;
    }
    // Remembered so that the later steps can tell an absent descriptor from one that does not fit;
    // only the second gets a note of its own.
    nextBlockMissing_ = read_.Missing("nextBlock");
    // The grid must be rebuilt first: RebuildCamera measures the height of the stack in it when
    // the stored rig height is unusable.
    RebuildGrid();
    RebuildCamera(fresh);
    RebuildCounters(fresh);
    return true;
}

void SceneRestorer::RebuildGrid() {
    BlockGrid& g = plane->Matr;
    // The first record naming each cell, in list order; records naming no cell of the grid,
    // or a cell already named, are left out.
    std::vector<int> owner(static_cast<std::size_t>(g.cellCount()), -1);
    // Gives each cell its own slot in owner. In a well of 5x10x5, cell (1, 2, 3) gets (1 * 10 + 2)
    // * 5 + 3 = 63.
    auto cellIndex = [&](int i, int j, int k) {
        return static_cast<std::size_t>((i * g.Y() + j) * g.Z() + k);
    };
    for (std::size_t n = 0; n < state.Items.size(); ++n) {
        const glm::vec3 p = state.Items[n].placeInArray;
        const glm::vec3 cell = glm::round(p);
        const glm::vec3 off = p - cell;
        // Compares the squared distance, so the cell numbers may be off by less than 0.00001. A z
        // of 3.5 is 0.5 away from a whole number, squared 0.25, and the record is left out.
        if (glm::dot(off, off) >= 1.0e-10f) {
            mended_.push_back(fmt::format("Items[{}]: {} is no cell; left out", n, Describe(p)));
            continue;
        }
        // Written as "not inside" so that NaN, which slips through the test above, fails here. It
        // must come before the casts, since converting a float that does not fit an int is
        // undefined.
        if (!(cell.x >= 0.0f && cell.x < static_cast<float>(g.X()) && cell.y >= 0.0f &&
              cell.y < static_cast<float>(g.Y()) && cell.z >= 0.0f &&
              cell.z < static_cast<float>(g.Z()))) {
            mended_.push_back(
                fmt::format("Items[{}]: cell {} is outside the {}x{}x{} well; left out", n,
                            Describe(p), g.X(), g.Y(), g.Z()));
            continue;
        }
        int& slot = owner[cellIndex(static_cast<int>(cell.x), static_cast<int>(cell.y),
                                    static_cast<int>(cell.z))];
        // The slot holds the index of the record that claimed the cell, or -1. The earlier record
        // keeps the cell, and its index goes into the note about the later one.
        if (slot >= 0) {
            mended_.push_back(fmt::format("Items[{}]: cell {} is taken by Items[{}]; left out", n,
                                          Describe(p), slot));
            continue;
        }
        slot = static_cast<int>(n);
    }

    const engine::Prefab* box = engine::Resources::Load("Box");
    if (!box)
        return;
    engine::Node* field = plane->node();
    // Cubes are made in cell order, the order in which Capture writes them, whatever the order of
    // the stored list.
    for (int i = 0; i < g.X(); ++i)
        for (int j = 0; j < g.Y(); ++j)
            for (int k = 0; k < g.Z(); ++k) {
                const int n = owner[cellIndex(i, j, k)];
                if (n < 0)
                    continue;
                SerializableBlock& record = state.Items[static_cast<std::size_t>(n)];
                // A cube lies in the centre of its cell; one stored far from it is put there, so
                // that what is seen and what the grid holds agree.
                const glm::vec3 centre(i + 0.5f, static_cast<float>(j), k + 0.5f);
                glm::vec3 position = record.position;
                // In x and z a centre lies at a half, in y on the whole number: cell (2, 0, 3) has
                // its centre at (2.5, 0, 3.5). Offsets of up to 0.25 are kept as stored; a y of
                // 0.3 is moved back to 0.
                const glm::vec3 d = glm::abs(position - centre);
                if (d.x > 0.25f || d.y > 0.25f || d.z > 0.25f) {
                    mended_.push_back(
                        fmt::format("Items[{}]: position {} is not in its cell; put "
                                    "at {}",
                                    n, Describe(position), Describe(centre)));
                    position = centre;
                }
                engine::Node* cube = engine::Instantiate(*box, field, position, record.rotation);
                std::int32_t set = record.customizationSetNum;
                std::int32_t skin = record.customizationBlockNum;
                // May correct both numbers, so they are used as indices only after this call. The
                // corrected numbers also go into BlockColor below, from which Capture reads them,
                // so the next save holds a skin that exists.
                if (CheckSkin(set, skin, fmt::format("Items[{}]", n)))
                    ApplySkin(cube, &generator->Set(set)->blocks[static_cast<std::size_t>(skin)]);
                if (auto* c = cube->GetComponent<BlockColor>()) {
                    c->CustomizationBlockNum = skin;
                    c->CustomizationSetNum = set;
                    // The game never stores a see-through cube: alpha 0 is a colour that was
                    // not there, and the cube keeps its skin's own.
                    if (record.color.a != 0)
                        c->setColor(record.color);
                }
                record.inst = cube;
                g.Set(i, j, k, cube);
            }
}

// Checks a skin and replaces the numbers in place when it does not exist. With four skins in set
// 3, skin 9 of set 3 becomes skin 0 of set 3; if there is no set 12, skin 9 of set 12 becomes skin
// 0 of set 0.
bool SceneRestorer::CheckSkin(std::int32_t& set, std::int32_t& skin, const std::string& what) {
    const BlockSet* s = generator ? generator->Set(set) : nullptr;
    if (s && skin >= 0 && skin < static_cast<std::int32_t>(s->blocks.size()))
        return true;
    // The skin set's first skin, or the first skin of the first set when the set is gone.
    const std::int32_t newSet = s ? set : 0;
    mended_.push_back(
        fmt::format("{}: skin {} of skin set {} does not exist; skin 0 of set {} "
                    "is used",
                    what, skin, set, newSet));
    set = newSet;
    skin = 0;
    const BlockSet* fallback = generator ? generator->Set(set) : nullptr;
    // Even the replacement may be absent, when set 0 does not exist or the set has no skins. False
    // tells the caller not to index into the blocks.
    return fallback && !fallback->blocks.empty();
}

void SceneRestorer::RebuildCamera(const GameState& fresh) {
    BlockController* bc = blockController.get();
    const float stored = state.CameraRot.y;
    // The camera rests on quarter turns. 360 (a turn to the left still finishing) is the view
    // of 0: set as 360, the camera would read its yaw as 0 and turn a full circle.
    float turn = std::fmod(std::round(stored / 90.0f) * 90.0f, 360.0f);
    // fmod keeps the sign, so a turn to the left comes out negative: -90 becomes 270. A stored 450
    // has already become 90, and 100 was rounded to 90.
    if (turn < 0.0f)
        turn += 360.0f;
    // A stored 360 becomes 0 without a note, because an ordinary save during a turn can contain
    // it.
    if (std::abs(turn - stored) > 1.0e-3f && stored != 360.0f)
        mended_.push_back(fmt::format("CameraRot.y: {} is no quarter turn; the camera is set to {}",
                                      stored, turn));
    if (state.CameraRot.x != 0.0f || state.CameraRot.z != 0.0f)
        mended_.push_back(
            "CameraRot: the camera turns only about the vertical; x and z are left "
            "out");
    // The target and, below, the roll node get the same angle, and the leftover velocity is
    // cleared, so the camera starts at rest in the restored view.
    if (bc) {
        bc->targetRotate = turn;
        bc->yVelocity = 0.0f;
    }
    if (roll)
        roll->SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));

    // The rig only moves up and down, between its start height and the top of the well.
    if (rig) {
        engine::Node* node = rig->node();
        glm::vec3 position = node->position();
        const float low = rig->startCameraHeight;
        const float high = low + static_cast<float>(plane->Matr.Y());
        float y = state.CameraPos.y;
        // With a start height of 10 and a well 12 high, values from 9 to 22 are accepted. The
        // negated form also sends NaN into the repair.
        if (!(y >= low - 1.0f && y <= high)) {
            // Derives the height from the restored stack: for a FindHeight of 7 and a start height
            // of 10 the rig goes to 10 + 5 = 15. The max keeps it from going below its start
            // height over a low stack.
            const float wanted =
                low + static_cast<float>(std::max(MainCamera::FindHeight(plane->Matr) - 2, 0));
            mended_.push_back(
                fmt::format("CameraPos.y: {} is outside the rig's range {} to {}; "
                            "the rig is put at {}",
                            y, low, high, wanted));
            y = wanted;
        }
        // The stored x and z are only compared and noted. The position written back starts from
        // the rig's own, and just its y is replaced.
        if (std::abs(state.CameraPos.x - fresh.CameraPos.x) > 1.0e-3f ||
            std::abs(state.CameraPos.z - fresh.CameraPos.z) > 1.0e-3f)
            mended_.push_back(
                fmt::format("CameraPos: the rig stands above the well's centre, not "
                            "at x {}, z {}",
                            state.CameraPos.x, state.CameraPos.z));
        position.y = y;
        node->SetPosition(position);
    }
}

int SceneRestorer::MostCubesOfAPiece() const {
    int most = 0;
    if (const FigureSetData* figures = AuthoredData::Figures(SceneName()))
        for (const FigureData& f : figures->figures)
            most = std::max(most, static_cast<int>(f.cubes.size()));
    // Without the level's figures: a piece is no larger than the well it falls into.
    return most > 0 ? most : plane->Matr.cellCount();
}

void SceneRestorer::RebuildCounters(const GameState& fresh) {
    // Each stored number within what the rules let a game reach, from the counters the others
    // are bounded by: a number outside is mended, below its range to the fresh game's value
    // and above it to the top of the range.
    auto inRange = [&](auto& value, auto low, auto high, auto freshValue, const char* name,
                       const std::string& why) {
        if (value >= low && value <= high)
            return;
        const auto mended = value > high ? high : freshValue;
        mended_.push_back(fmt::format(
            "{}: {} is {} {}; {} is used", name, value, value > high ? "above" : "below",
            value > high ? fmt::format("{}, {}", high, why) : fmt::format("{}", low), mended));
        value = mended;
    };
    const BlockGrid& g = plane->Matr;
    const double area = static_cast<double>(g.X()) * g.Z();
    const double cells = static_cast<double>(g.cellCount());
    const double cubesPerPiece = MostCubesOfAPiece();
    inRange(state.blocksLowered, 0, kMostPieces, fresh.blocksLowered, "blocksLowered",
            "more pieces than any game lands");
    // Every cleared layer took a layer's worth of cubes, which landed pieces brought (or the
    // well held when the game began).
    const double cubesBrought = state.blocksLowered * cubesPerPiece + cells;
    inRange(state.filledLayer, 0, static_cast<std::int32_t>(cubesBrought / area), fresh.filledLayer,
            "filledLayer",
            fmt::format("more layers than {} landed pieces fill", state.blocksLowered));
    // The clock starts at the level's start time and only clearing puts time back on it, most
    // per layer when a whole well clears at once.
    const float start =
        levelSetting ? static_cast<float>(levelSetting->startTime) : fresh.timeToEnd;
    const float mostTime = start + static_cast<float>(state.filledLayer) *
                                       plane->CalculateTimeBonus(g.Y()) / static_cast<float>(g.Y());
    if (!(state.timeToEnd > 0.0f)) {
        // A game whose clock ran out is over and never saved.
        mended_.push_back(fmt::format("timeToEnd: {} is not above 0; {} is used", state.timeToEnd,
                                      fresh.timeToEnd));
        state.timeToEnd = fresh.timeToEnd;
    }
    inRange(state.timeToEnd, 0.0f, mostTime, fresh.timeToEnd, "timeToEnd",
            fmt::format("more than the start time and {} cleared layers give", state.filledLayer));
    // Score comes from landed cubes, from cubes a bomb or the magnet took (every cube there
    // was) and from cleared layers, at most a well's height of layers at once.
    const double cubes = state.blocksLowered * cubesPerPiece;
    const auto mostScore = static_cast<float>(
        cubes + 1.5 * (cubes + cells) + static_cast<double>(state.filledLayer) * g.Y() * area);
    inRange(state.Score, 0.0f, mostScore, fresh.Score, "Score",
            fmt::format("more than {} pieces and {} layers score", state.blocksLowered,
                        state.filledLayer));
    // Clearing n layers at once pays n * n / 3 of a layer's cells, and n is at most the well's
    // height: each layer cleared paid at most a third of the well's cells, times this session's
    // and level's multipliers (which only grow as boosts are bought), with room for the
    // rounding of a sum of floats.
    const float mostPaid = session ? session->MoneyWithBonuses(static_cast<float>(
                                         static_cast<double>(state.filledLayer) * cells / 3.0))
                                   : kMostMoney;
    inRange(state.moneyReceived, 0.0f, std::min(mostPaid * 1.001f, kMostMoney), fresh.moneyReceived,
            "moneyReceived", fmt::format("more than {} cleared layers pay", state.filledLayer));
    // A piece falls at the level's first speed, the quick drop's or not at all.
    const float fastest =
        std::max(fresh.SpeedFall, blockController ? blockController->startSpeedFall : 0.0f);
    inRange(state.SpeedFall, 0.0f, fastest, fresh.SpeedFall, "SpeedFall",
            "faster than a piece falls");

    if (PlaySession* s = session.get())
        s->RestoreEarnings({state.Score, state.moneyReceived});
    if (BlockController* bc = blockController.get()) {
        bc->SpeedFall = state.SpeedFall;
        bc->stopPosPassed = state.stopPosPassed;
    }
    plane->filledLayer = state.filledLayer;
    plane->blocksLowered = state.blocksLowered;
    plane->timeToEnd = state.timeToEnd;
    generator->ResumeAfter(state.blocksLowered);
}

// Both output references are written only after the piece has passed its checks. A false return
// leaves them as they were and leaves no half-made piece in the scene.
bool SceneRestorer::CreateBlock(engine::Ref<engine::Node>& Block, engine::Ref<game::Block>& block) {
    if (state.BlockName.empty()) {
        // A name absent from the text is already recorded in read_, so only a name that is present
        // but empty gets a note.
        if (!read_.Missing("BlockName"))
            mended_.push_back("no falling piece is stored; a fresh piece is made");
        return false;
    }
    const std::string path = TemplatePath(state.BlockName);
    // Has is asked first, so a template name that does not exist ends in a mended note and a fresh
    // piece, without a call to Load.
    const engine::Prefab* prefab =
        engine::Resources::Has(path) ? engine::Resources::Load(path) : nullptr;
    if (!prefab) {
        mended_.push_back(
            fmt::format("BlockName: there is no piece template {}; a fresh piece is "
                        "made",
                        path));
        return false;
    }
    glm::quat rotation = state.BlockRotation;
    if (!IsQuarterTurns(rotation)) {
        mended_.push_back(
            "BlockRotation: a piece turns only in quarter turns; it is made unturned");
        rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    engine::Node* root = engine::Instantiate(*prefab, plane->node(), state.BlockPosition, rotation);
    game::Block* piece = root ? root->GetComponent<game::Block>() : nullptr;
    if (!piece) {
        // The template exists but carries no Block component, so what was just made from it is
        // removed again.
        if (root)
            engine::Destroy(root);
        mended_.push_back(fmt::format("BlockName: {} is no piece; a fresh piece is made", path));
        return false;
    }

    // Where the field's own move check would let a piece be (inside the side walls, clear of
    // the fixed cubes), on cell centres and above the floor, as every falling piece is.
    PieceModel model;
    // The piece has to exist before it can be tested, since the model and the cube positions are
    // taken from the real nodes. Offsets of 0 ask whether it may be where it stands now.
    bool fits = piece->Model(model) && WellRules::CanMove(plane->Matr, model, 0, 0);
    for (const engine::Ref<engine::Node>& ref : piece->waypoints) {
        if (!fits)
            break;
        const glm::vec3 c = ref->position();
        // A centre at x 2.5 gives 2.5 - 2 - 0.5 = 0 and fits; one at x 2.0 gives -0.5 and does
        // not. The height is only tested against -1, because a falling piece may be between two
        // layers.
        fits = c.y > -1.0f && std::abs(c.x - std::floor(c.x) - 0.5f) < 1.0e-3f &&
               std::abs(c.z - std::floor(c.z) - 0.5f) < 1.0e-3f;
    }
    if (!fits) {
        // Removed before the return, or it would stay in the well beside the fresh piece.
        engine::Destroy(root);
        mended_.push_back(
            fmt::format("the stored piece {} at {} does not fit the well; a "
                        "fresh piece is made",
                        state.BlockName, Describe(state.BlockPosition)));
        return false;
    }

    // A bomb returns below with these stored numbers unchanged; an ordinary piece gets them
    // overwritten by the ones CheckSkin has approved or corrected.
    piece->BlockCustomizationSetNum = state.BlockCustomizationSetNum;
    piece->BlockCustomizationNum = state.BlockCustomizationNum;
    Block = root;
    block = piece;
    // A bomb keeps the look of its template.
    if (piece->Type != BlockType::Block)
        return true;

    std::int32_t set = state.BlockCustomizationSetNum;
    std::int32_t skin = state.BlockCustomizationNum;
    // True also means that the set exists and contains the skin, which is why the loop below may
    // use skinSet without a null test when skinned is set.
    const bool skinned = CheckSkin(set, skin, "the falling piece");
    piece->BlockCustomizationSetNum = set;
    piece->BlockCustomizationNum = skin;
    const BlockSet* skinSet = generator->Set(set);
    if (skinSet)
        piece->Colorizeble = skinSet->blockColorizable;
    for (engine::Node* cube : root->children()) {
        if (skinned)
            ApplySkin(cube, &skinSet->blocks[static_cast<std::size_t>(skin)]);
        if (auto* c = cube->GetComponent<BlockColor>()) {
            c->CustomizationSetNum = set;
            c->CustomizationBlockNum = skin;
            // Capture writes alpha 0 when there is no piece, and a colour absent from the text
            // keeps that value. The cubes then stay in the colour of their skin.
            if (state.BlockColor.a != 0)
                c->setColor(state.BlockColor);
        }
    }
    return true;
}

bool SceneRestorer::NextBlockFits(const SerializableNextBlock& next) const {
    const BlockSet* set = generator ? generator->Set(next.BlockCustomizationSetNum) : nullptr;
    if (!set)
        return false;
    // For a bomb only the bomb template of the set matters; its figure and skin numbers are
    // ignored.
    if (next.blockType == BlockType::Bomb)
        return set->bombPrefab != nullptr;
    const LevelFigureSet* figures = generator->levelFigureSet.get();
    // The range tests stand before the index they protect, and && stops at the first failure. With
    // seven figures, numbers 0 to 6 pass and 7 is refused.
    return figures && next.figureNum >= 0 &&
           next.figureNum < static_cast<std::int32_t>(figures->blockFigures.size()) &&
           figures->blockFigures[static_cast<std::size_t>(next.figureNum)].prefab &&
           next.BlockCustomizationNum >= 0 &&
           next.BlockCustomizationNum < static_cast<std::int32_t>(set->blocks.size());
}

void SceneRestorer::FreshPiece(BlockController& controller) {
    // Made like the piece after a landing: at the camera's height, on its way down to the
    // waiting height at the quick speed.
    controller.stopPosPassed = false;
    // Replaces the speed that RebuildCounters restored, which belonged to the stored piece.
    controller.SpeedFall = controller.startSpeedFall;
    game::Block* piece = nullptr;
    if (!nextBlockMissing_ && NextBlockFits(state.nextBlock)) {
        piece = generator->Generate(state.nextBlock);
    } else {
        if (!nextBlockMissing_)
            mended_.push_back(
                "nextBlock: it does not fit the level's figures and skins; a new "
                "one is drawn");
        // The newly drawn descriptor is handed over first, and then the falling piece is generated
        // without an argument. Here the level's own draw takes the place of the stored one.
        generator->CreateNextBlock(generator->GenerateNextBlock(BlockType::Block));
        piece = generator->Generate();
    }
    // Set in both cases, so Resume does not create the next piece a second time.
    nextBlockUsed_ = true;
    controller.block = piece;
    controller.blockTransform = piece ? piece->node() : nullptr;
}

// Reached when the stored falling piece was restored, so the stored descriptor has not been used
// yet and can become the next piece.
void SceneRestorer::CreateNextBlock() {
    if (!nextBlockMissing_ && NextBlockFits(state.nextBlock)) {
        generator->CreateNextBlock(state.nextBlock);
        return;
    }
    // An absent descriptor is drawn anew without a note here, since read_ already reports it.
    if (!nextBlockMissing_)
        mended_.push_back(fmt::format(
            "nextBlock: figure {}, type {}, skin {} of set {} does not "
            "fit the level's figures and skins; a new one is drawn",
            state.nextBlock.figureNum, static_cast<int>(state.nextBlock.blockType),
            state.nextBlock.BlockCustomizationNum, state.nextBlock.BlockCustomizationSetNum));
    generator->CreateNextBlock(generator->GenerateNextBlock(BlockType::Block));
}

}  // namespace game
