#include "core/PlaneController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Block.h"
#include "core/BlockDeleteAtTime.h"
#include "core/CameraShake.h"
#include "core/CoreAudio.h"
#include "core/EventManager.h"
#include "core/ExplosionFlash.h"
#include "core/FloatingText.h"
#include "core/GridMath.h"
#include "core/LandingOutline.h"
#include "core/LevelSetting.h"
#include "core/PieceSupply.h"
#include "core/SceneBinder.h"
#include "core/ShadowColor.h"
#include "core/WellRules.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace game {
namespace {

const engine::Prefab* TemplateOrNull(const char* path) {
    return engine::Resources::Has(path) ? engine::Resources::Load(path) : nullptr;
}

constexpr float kClearBlastForce = 3000.0f;
constexpr float kClearBlastRadius = 20.0f;

// The rules' quarter turn for a turn of `angle` degrees about a world axis, or -1 when it is not
// a quarter turn about x or z.
int QuarterTurnOf(const glm::vec3& axis, float angle) {
    const glm::vec3 a = glm::normalize(axis);
    const float quarters = angle / 90.0f;
    if (std::abs(std::abs(quarters) - 1.0f) > 1.0e-4f)
        return -1;
    const bool positive = quarters > 0.0f;
    if (std::abs(std::abs(a.x) - 1.0f) < 1.0e-4f)
        return positive == (a.x > 0.0f) ? WellRules::PlusX : WellRules::MinusX;
    if (std::abs(std::abs(a.z) - 1.0f) < 1.0e-4f)
        return positive == (a.z > 0.0f) ? WellRules::PlusZ : WellRules::MinusZ;
    return -1;
}

// A cube fixed in the well stays where it is until a layer clears: the renderer may keep it
// with what stands still at once (after its many moves while falling). Part of the stack now,
// it no longer shows through what stands in front of it.
void Settle(engine::Node& cube) {
    std::vector<engine::MeshRenderer*> renderers;
    cube.GetComponentsInChildren(renderers);
    for (engine::MeshRenderer* r : renderers) {
        r->keepsMoving = false;
        r->showsThrough = false;
        r->Settle();
    }
}

}  // namespace

void PlaneController::Load() {
    if (SceneBinder* binder = SceneBinder::instance()) {
        levelSetting = binder->levelSetting();
        blockController = binder->pieceSupply();
        uiController = binder->uIController();
    }
    glm::ivec3 size(6, 15, 6);
    if (levelSetting)
        size = levelSetting->FieldSize();
    else
        engine::Log::Warning(
            "PlaneController: the registry has no level setting; using a {}x{}x{} well", size.x,
            size.y, size.z);
    Matr = BlockGrid(size.x, size.y, size.z);
    timeToEnd = levelSetting ? static_cast<float>(levelSetting->startTime) : 120.0f;
    if (!Setka)
        Setka = TemplateOrNull("Setka");
    if (!Shadow)
        Shadow = TemplateOrNull("Shadow");
    if (!TextX)
        TextX = TemplateOrNull("TextX");
    if (!BlockUpKiller)
        BlockUpKiller = TemplateOrNull("BlockUpKiller");
}

void PlaneController::Start() {
    if (Setka) {
        const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        for (int a = 0; a < Matr.X(); ++a)
            for (int k = 0; k < Matr.Z(); ++k)
                engine::Instantiate(*Setka, node(), glm::vec3(a + 0.5f, -0.5f, k + 0.5f), flat);
    }
    // The outline of where the falling piece will rest, worked out again every frame.
    engine::Node* outline = scene()->CreateNode("LandingOutline");
    auto* edges = outline->AddComponent<engine::LineRenderer>();
    edges->segments = true;
    edges->showsThrough = true;
    edges->width = LandingOutline::kWidth;
    edges->color = {1.0f, 1.0f, 1.0f, 0.85f};
    auto* landing = outline->AddComponent<LandingOutline>();
    landing->plane = this;
    landing->line = edges;
    if (uiController)
        uiController->SetTimeToEnd(timeToEnd);
}

void PlaneController::Update() {
    CheckLanding();
    RunClock();
}

bool PlaneController::paused() const {
    return uiController && uiController->Pause();
}

// ---------------------------------------------------------------------------------------------
// The falling piece

void PlaneController::CubePositions(std::vector<glm::vec3>& out) const {
    out.clear();
    if (!block)
        return;
    const glm::vec3 fallback = BlockTransform ? BlockTransform->position() : glm::vec3(0.0f);
    for (const auto& cube : block->waypoints)
        out.push_back(cube ? cube->position() : fallback);
}

void PlaneController::SetBlock(engine::Node* node, Block* piece) {
    BlockTransform = node;
    block = piece;
    RecalculateStopBlockPosition();
    ShadowSet();
}

bool PlaneController::FallingPiece(PieceModel& out) const {
    if (!block || !BlockTransform) {
        out.offsets.clear();
        return false;
    }
    block->Model(out);
    return true;
}

void PlaneController::RecalculateStopBlockPosition() {
    PieceModel piece;
    FallingPiece(piece);
    StopPosBlocks.resize(piece.offsets.size());
    for (size_t k = 0; k < piece.offsets.size(); ++k) {
        const glm::vec3 c = piece.Cube(k);
        StopPosBlocks[k] = glm::vec3(c.x, static_cast<float>(WellRules::LandingRow(Matr, c)), c.z);
    }
}

bool PlaneController::CheckMove(int x, int z) {
    PieceModel piece;
    FallingPiece(piece);
    return WellRules::CanMove(Matr, piece, x, z);
}

void PlaneController::CheckRotate(int x, int y) {
    if (!block || !block->Rotated)
        return;
    if (x >= 1)
        NewCheckIntersection(glm::vec3(1, 0, 0), 90.0f);
    else if (x < 0)
        NewCheckIntersection(glm::vec3(1, 0, 0), -90.0f);
    if (y >= 1)
        NewCheckIntersection(glm::vec3(0, 0, 1), 90.0f);
    else if (y < 0)
        NewCheckIntersection(glm::vec3(0, 0, 1), -90.0f);
}

bool PlaneController::NewCheckIntersection(const glm::vec3& axis, float angle) {
    engine::Node* root = BlockTransform.get();
    if (!root || !block)
        return false;
    const int turn = QuarterTurnOf(axis, angle);
    if (turn < 0) {
        engine::Log::Warning(
            "PlaneController: a turn of {} degrees about ({}, {}, {}) is no "
            "quarter turn about x or z; refused",
            angle, axis.x, axis.y, axis.z);
        return false;
    }
    PieceModel piece;
    FallingPiece(piece);
    const glm::vec3 before = piece.root;
    if (!WellRules::TurnWithKick(Matr, piece, turn))
        return false;
    // The turn is about the world axis through the root, then the kick moves the root.
    root->SetRotation(glm::angleAxis(glm::radians(angle), glm::normalize(axis)) * root->rotation());
    root->SetLocalRotation(SnapQuarterTurns(root->localRotation()));
    root->SetLocalPosition(root->localPosition() + (piece.root - before));
    return true;
}

bool PlaneController::CheckLanding() {
    if (!BlockTransform || !block)
        return false;
    std::vector<glm::vec3> cubes;
    CubePositions(cubes);
    if (StopPosBlocks.size() != cubes.size())
        RecalculateStopBlockPosition();
    // Of the cubes that reached their landing row, the one that went deepest is the reference
    // (the first such cube on a tie). In an ordinary frame every cube is less than half a cell
    // past its row and this is the same landing as taking the first cube; after a long frame it
    // keeps every cube out of occupied cells when they are rounded into the grid.
    int chosen = -1;
    float deepest = 0.0f;
    for (size_t k = 0; k < cubes.size(); ++k) {
        const float row = StopPosBlocks[k].y;
        if (cubes[k].y < Matr.Y() && cubes[k].y <= row) {
            const float depth = row - cubes[k].y;
            if (chosen < 0 || depth > deepest + 1.0e-4f) {
                chosen = static_cast<int>(k);
                deepest = depth;
            }
        }
    }
    if (chosen < 0)
        return false;
    if (block->Type == BlockType::Bomb)
        ExlodeBomb();
    else
        StopBlock(chosen);
    return true;
}

void PlaneController::StopBlock(int i) {
    if (!block || !BlockTransform || i < 0 || i >= static_cast<int>(block->waypoints.size()))
        return;
    CoreAudio::PlayAudio(SoundEffect::Land, true);
    if (uiController)
        uiController->AddScore(static_cast<float>(block->waypoints.size()));
    CameraShake::Shake(0.6f, 0.2f);
    if (engine::Node* cube = block->waypoints[static_cast<size_t>(i)].get()) {
        const float lift = StopPosBlocks[static_cast<size_t>(i)].y - cube->position().y;
        BlockTransform->SetPosition(BlockTransform->position() + glm::vec3(0.0f, lift, 0.0f));
    }
    KillBlock();
    blocksLowered += 1;
    CallBlockStop();
}

void PlaneController::KillBlock() {
    engine::Node* root = BlockTransform.get();
    if (!root || !block)
        return;
    // A copy: the cubes leave the piece, whose list goes with it.
    const std::vector<engine::Ref<engine::Node>> cubes = block->waypoints;
    const bool overflow = FixLandedCubes(cubes);
    // The field's own references read empty once the destruction takes effect at the end of the
    // frame, unless the next piece replaces them before: the clearing's shadow pass moves the
    // piece's marks, which the next piece then takes over, instead of making them anew.
    engine::Destroy(root);
    if (blockController)
        blockController->ForgetPiece();
    if (overflow) {
        // Cubes above the well stay where they are, outside the grid.
        if (uiController)
            uiController->GameOver();
        return;
    }
    CheckClear();
    if (blockController)
        blockController->BringNextPiece();
    else
        engine::Log::Error("PlaneController: no falling-piece controller to bring the next piece");
}

bool PlaneController::FixLandedCubes(const std::vector<engine::Ref<engine::Node>>& cubes) {
    bool overflow = false;
    for (const auto& ref : cubes) {
        engine::Node* cube = ref.get();
        if (!cube)
            continue;
        cube->SetName("Box");
        cube->SetParent(node(), true);
        glm::vec3 p = cube->position();
        p.y = std::round(p.y);
        cube->SetPosition(p);
        const int i = Trunc(p.x), j = Trunc(p.y), k = Trunc(p.z);
        if (j >= Matr.Y()) {
            overflow = true;
        } else if (!Matr.InBounds(i, j, k) || Matr.Occupied(i, j, k)) {
            // Moves and turns keep cubes inside the walls and out of fixed cubes; should one get
            // here anyway it is removed rather than hiding a fixed cube's reference.
            engine::Log::Error("KillBlock: cube at ({}, {}, {}) cannot enter the grid; removed",
                               p.x, p.y, p.z);
            engine::Destroy(cube);
        } else {
            Matr.Set(i, j, k, cube);
            Settle(*cube);
        }
    }
    return overflow;
}

// ---------------------------------------------------------------------------------------------
// Clearing and the clock

void PlaneController::CheckClear() {
    const int X = Matr.X(), Y = Matr.Y(), Z = Matr.Z();
    // Downward scan. Clearing a layer only moves the layers above it, which were already found
    // not full and stay not full, so the full layers are exactly those full now: every one of
    // them, adjacent or not, is cleared in this call.
    int full[64];
    const int n = WellRules::FullLayers(Matr, full, 64);
    for (int f = 0; f < n; ++f) {
        const int a = full[f];
        engine::Log::Info("Deleted layer {}", a);
        CoreAudio::PlayAudio(SoundEffect::LayerClear, glm::vec2(1.0f, 1.2f), 1.0f);
        for (int i = 0; i < X; ++i)
            for (int k = 0; k < Z; ++k)
                DestroyBlock(i, a, k);
    }
    // Each cube above a cleared layer drops one cell per cleared layer beneath it: the same
    // cells and positions as dropping everything above each layer by one, layer by layer.
    if (n > 0)
        for (int r = full[n - 1] + 1; r < Y; ++r) {
            const int drop = r - WellRules::LayerAfterClear(r, full, n);
            if (drop == 0)
                continue;
            for (int i = 0; i < X; ++i)
                for (int k = 0; k < Z; ++k)
                    if (engine::Node* cube = Matr.Get(i, r, k)) {
                        Matr.Set(i, r - drop, k, cube);
                        Matr.Clear(i, r, k);
                        cube->Translate(glm::vec3(0.0f, -static_cast<float>(drop), 0.0f));
                        Settle(*cube);
                    }
        }
    RecalculateStopBlockPosition();
    ShadowSet();
    if (n == 0)
        return;
    const double area = static_cast<double>(X) * Z;
    const double nn = static_cast<double>(n) * n;
    if (uiController) {
        uiController->AddScore(static_cast<float>(std::trunc(nn * area)));
        uiController->AddMoneyWithBonuses(static_cast<float>(std::trunc(nn / 3.0 * area)));
    }
    if (n > 1)
        CallText(fmt::format("X{}", n), true);
    filledLayer += n;
    const float bonus = CalculateTimeBonus(n);
    timeToEnd += bonus;
    CallTextWithDelay(TimeBonusText(bonus), 0.3f);
    EventManager::TriggerEvent(EventConstants::LayerFill, this);
}

void PlaneController::DestroyBlock(int x, int y, int z) {
    engine::Node* cube = Matr.Get(x, y, z);
    if (!cube)
        return;
    const float r1 = engine::Random::Range(-1.0f, 1.0f);
    // Fixed cubes are children of the field; when the field itself is not moved (always, in the
    // game's scenes) their local height is their world height.
    const engine::Node* field = node();
    const bool fieldAtOrigin = cube->parent() == field && !field->parent() &&
                               field->localPosition() == glm::vec3(0.0f) &&
                               field->localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                               field->localScale() == glm::vec3(1.0f);
    const float cubeY = fieldAtOrigin ? cube->localPosition().y : cube->position().y;
    const float r2 = engine::Random::Range(-1.0f, 1.0f);
    // From near the well's vertical axis, three quarters of a unit below the layer: the layer
    // bursts outward and slightly upward.
    DestroyBlock(x, y, z, glm::vec3(r1 + Matr.X() * 0.5f, cubeY - 0.75f, r2 + Matr.Z() * 0.5f));
}

void PlaneController::DestroyBlock(int x, int y, int z, const glm::vec3& explosionPosition) {
    engine::Node* cube = Matr.Get(x, y, z);
    if (!cube)
        return;
    auto* body = cube->AddComponent<BlockDeleteAtTime>();
    body->AddExplosionForce(kClearBlastForce, explosionPosition, kClearBlastRadius);
    Matr.Clear(x, y, z);
}

float PlaneController::CalculateTimeBonus(std::int32_t deletedLayer) const {
    const float bonus = levelSetting ? levelSetting->layerTimeBonus : 10.0f;
    return bonus * 0.5f * static_cast<float>(deletedLayer - 1) +
           bonus * static_cast<float>(deletedLayer);
}

std::string PlaneController::TimeBonusText(float seconds) {
    return fmt::format("+{:.7g}s", seconds);
}

void PlaneController::CallText(const std::string& text, bool withAudio) {
    engine::Node* parent = uiController ? uiController->FloatingTextParent() : nullptr;
    if (TextX) {
        engine::Node* copy = engine::Instantiate(*TextX, parent);
        if (copy) {
            copy->SetLocalPosition(glm::vec3(0.0f));
            copy->SetLocalScale(glm::vec3(1.0f));
            copy->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (auto* widget = copy->GetComponentInChildren<FloatingText>())
                widget->text = text;
        }
    }
    if (withAudio)
        CoreAudio::PlayAudio(SoundEffect::Multiplier, false);
}

void PlaneController::CallTextWithDelay(const std::string& text, float delay) {
    StartSequence(CallTextAfter(text, delay));
}

engine::Sequence PlaneController::CallTextAfter(std::string text, float delay) {
    co_await engine::Seconds(delay);
    CallText(text, false);
}

void PlaneController::RunClock() {
    if (paused())
        return;
    timeToEnd -= engine::Time::deltaTime();
    // Game over pauses the game, so the clock stops at once (slightly below 0, shown as 00:00).
    if (timeToEnd <= 0.0f && uiController)
        uiController->GameOver();
    if (uiController)
        uiController->SetTimeToEnd(timeToEnd);
}

// ---------------------------------------------------------------------------------------------
// Shadows

void PlaneController::ShadowSet() {
    // The marks of the last rebuild are moved and recoloured rather than made anew (the shadow
    // is rebuilt after every move and turn); those left over are destroyed.
    spareMarks_.clear();
    for (auto& mark : shadows)
        if (mark)
            spareMarks_.push_back(mark.get());
    size_t spare = 0;
    PieceModel piece;
    FallingPiece(piece);
    shadows.assign(piece.offsets.size(), engine::Ref<engine::Node>());
    for (size_t b = 0; b < piece.offsets.size() && Shadow; ++b) {
        const glm::vec3 p = piece.Cube(b);
        const int column_x = Trunc(p.x), column_z = Trunc(p.z);
        bool marked = false;
        for (size_t m = 0; m < b && !marked; ++m)
            if (shadows[m]) {
                const glm::vec3 q = shadows[m]->position();
                marked = Trunc(q.x) == column_x && Trunc(q.z) == column_z;
            }
        if (marked)
            continue;
        engine::Node* mark = spare < spareMarks_.size() ? spareMarks_[spare++]
                                                        : engine::Instantiate(*Shadow, nullptr, p);
        if (!mark)
            continue;
        shadows[b] = mark;
        const int top = WellRules::ColumnTop(Matr, column_x, column_z, Trunc(p.y));
        mark->SetPosition(glm::vec3(static_cast<float>(column_x), static_cast<float>(top),
                                    static_cast<float>(column_z)));
        if (auto* color = mark->GetComponentInChildren<ShadowColor>())
            color->AutoColor(WouldOverflow(piece, mark->position()));
    }
    for (; spare < spareMarks_.size(); ++spare)
        engine::Destroy(spareMarks_[spare]);
    spareMarks_.clear();
}

bool PlaneController::CheckWillBeGameOver(engine::Node* shadow) const {
    if (!shadow)
        return false;
    PieceModel piece;
    FallingPiece(piece);
    return WouldOverflow(piece, shadow->position());
}

bool PlaneController::WouldOverflow(const PieceModel& piece, const glm::vec3& s) const {
    float high = -1000000.0f, low = 1000000.0f;
    for (size_t k = 0; k < piece.offsets.size(); ++k) {
        const glm::vec3 p = piece.Cube(k);
        high = std::max(high, p.y);
        if (Trunc(p.x) == Trunc(s.x) && Trunc(p.z) == Trunc(s.z))
            low = std::min(low, p.y);
    }
    // Resting on this column, the piece's lowest cube here sits at layer s.y + 1 and its highest
    // (high - low) above that: is that at the top of the well or beyond?
    return high - low + 1.0f + s.y >= static_cast<float>(Matr.Y());
}

// ---------------------------------------------------------------------------------------------
// Bombs and the magnet

int PlaneController::BombRadius() const {
    return bombRadiusSource ? std::max(0, bombRadiusSource()) : 1;
}

void PlaneController::ExlodeBomb() {
    engine::Node* root = BlockTransform.get();
    if (!root || !block)
        return;
    const glm::vec3 p = root->position();
    const glm::ivec3 c(Trunc(p.x), static_cast<int>(std::lround(p.y)), Trunc(p.z));
    const int L = BombRadius();
    engine::Node* blast =
        block->explosionEffect ? engine::Instantiate(*block->explosionEffect, nullptr, p) : nullptr;
    if (ExplosionFlash* look = blast ? blast->GetComponent<ExplosionFlash>() : nullptr) {
        look->radius = L;
        if (!block->waypoints.empty() && block->waypoints[0])
            if (auto* shell = block->waypoints[0]->GetComponent<engine::MeshRenderer>())
                look->shellColor = shell->material().GetColor("_BaseColor");
    }
    engine::Destroy(root);
    BlockTransform.reset();
    block.reset();
    if (blockController) {
        blockController->ForgetPiece();
        blockController->BringNextPiece();
    }
    CoreAudio::PlayAudio(SoundEffect::Explosion, true);
    CameraShake::Shake(L / 3.0f, L / 3.0f);
    int count = 0;
    for (int h = c.y + L; h >= c.y - L; --h)
        for (int m = c.x + L; m >= c.x - L; --m)
            for (int r = c.z + L; r >= c.z - L; --r)
                if (Matr.Occupied(m, h, r)) {
                    DestroyBlock(m, h, r, p);
                    ++count;
                }
    if (uiController)
        uiController->AddScore(count * 1.5f);
    // The next piece was registered before the blast: its landing rows and shadows now see the
    // cells it emptied.
    RecalculateStopBlockPosition();
    ShadowSet();
    CallBlockStop();
}

void PlaneController::DeleteUpperLayer(std::int32_t Layers) {
    int count = 0;
    for (int i = 0; i < Matr.X(); ++i)
        for (int k = 0; k < Matr.Z(); ++k) {
            int budget = Layers;
            for (int b = Matr.Y() - 1; b >= 0 && budget > 0; --b) {
                engine::Node* cube = Matr.Get(i, b, k);
                if (!cube)
                    continue;
                --budget;
                if (BlockUpKiller) {
                    engine::Node* carrier =
                        engine::Instantiate(*BlockUpKiller, nullptr, cube->position());
                    cube->SetParent(carrier, true);
                } else {
                    engine::Destroy(cube);
                }
                ++count;
                Matr.Clear(i, b, k);
                RecalculateStopBlockPosition();
                ShadowSet();
            }
        }
    if (uiController)
        uiController->AddScore(count * 1.5f);
}

void PlaneController::AddBlockStopListener(engine::Object* owner, BlockStopCallback callback) {
    OnBlockStop.push_back(
        {engine::Ref<engine::Object>(owner), owner != nullptr, std::move(callback)});
}

void PlaneController::CallBlockStop() {
    // A copy: a callback may add listeners.
    const auto listeners = OnBlockStop;
    for (const BlockStopListener& l : listeners)
        if (l.callback && (!l.tracked || l.owner))
            l.callback(this, Matr);
}

}  // namespace game
