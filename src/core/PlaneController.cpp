#include "core/PlaneController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "core/Block.h"
#include "core/BlockController.h"
#include "core/BlockDeleteAtTime.h"
#include "core/CameraShake.h"
#include "core/CoreAudio.h"
#include "core/EventManager.h"
#include "core/FloatingText.h"
#include "core/GridMath.h"
#include "core/LevelSetting.h"
#include "core/SceneBinder.h"
#include "core/ShadowColor.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace game {
namespace {

const engine::Prefab* TemplateOrNull(const char* path) {
    return engine::Resources::Has(path) ? engine::Resources::Load(path) : nullptr;
}

constexpr float kDebrisMass = 5.0f;
constexpr float kClearBlastForce = 3000.0f;
constexpr float kClearBlastRadius = 20.0f;

}  // namespace

void PlaneController::Load() {
    if (SceneBinder* binder = SceneBinder::instance()) {
        levelSetting = binder->levelSetting();
        blockController = binder->blockController();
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

int PlaneController::ColumnTop(int i, int k, int fromLayer) const {
    for (int r = std::min(fromLayer, Matr.Y() - 1); r >= 0; --r)
        if (Matr.Occupied(i, r, k))
            return r;
    return -1;
}

void PlaneController::RecalculateStopBlockPosition() {
    std::vector<glm::vec3> cubes;
    CubePositions(cubes);
    StopPosBlocks.assign(cubes.size(), glm::vec3(0.0f));
    for (size_t k = 0; k < cubes.size(); ++k) {
        const glm::vec3 p = cubes[k];
        // The scan starts at the cube's own layer, so a cube under an overhang lands in the
        // hollow beneath it.
        const int top = ColumnTop(Trunc(p.x), Trunc(p.z), Trunc(p.y));
        StopPosBlocks[k] = glm::vec3(p.x, static_cast<float>(top + 1), p.z);
    }
}

bool PlaneController::CheckMove(int x, int z) {
    std::vector<glm::vec3> cubes;
    CubePositions(cubes);
    const float X = static_cast<float>(Matr.X()), Z = static_cast<float>(Matr.Z());
    for (const glm::vec3& p : cubes)
        if (p.x + x < 0.0f || p.x + x > X || p.z + z < 0.0f || p.z + z > Z)
            return false;
    for (const glm::vec3& p : cubes) {
        if (!(p.y < Matr.Y() - 1))
            continue;
        // A falling cube overlaps the layer of its centre and the one above.
        const int i = Trunc(p.x + x), j = Trunc(p.y), k = Trunc(p.z + z);
        if (Matr.Occupied(i, j, k) || Matr.Occupied(i, j + 1, k))
            return false;
    }
    return true;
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
    const glm::vec3 savedPosition = root->localPosition();
    const glm::quat savedRotation = root->localRotation();

    // The turn is about the world axis through the root, so the root itself stays in place.
    root->SetRotation(glm::angleAxis(glm::radians(angle), glm::normalize(axis)) * root->rotation());
    root->SetLocalRotation(SnapQuarterTurns(root->localRotation()));

    const float X = static_cast<float>(Matr.X()), Z = static_cast<float>(Matr.Z());
    std::vector<glm::vec3> cubes;
    CubePositions(cubes);
    // Wall kick: the first cube that sticks out decides, one cell along one axis.
    glm::vec3 shift(0.0f);
    for (const glm::vec3& p : cubes) {
        if (p.x < 0.0f)
            shift = glm::vec3(1, 0, 0);
        else if (p.x >= X)
            shift = glm::vec3(-1, 0, 0);
        else if (p.z < 0.0f)
            shift = glm::vec3(0, 0, 1);
        else if (p.z >= Z)
            shift = glm::vec3(0, 0, -1);
        if (shift != glm::vec3(0.0f))
            break;
    }
    root->SetLocalPosition(savedPosition + shift);

    bool refused = false;
    for (glm::vec3 p : cubes) {
        p += shift;
        if (p.x < 0.0f || p.x >= X || p.z < 0.0f || p.z >= Z || p.y <= -1.0f) {
            refused = true;
            break;
        }
        // Only the cube's own layer is tested here, not the one above.
        const int j = Trunc(p.y);
        if (j < Matr.Y() && Matr.Occupied(Trunc(p.x), j, Trunc(p.z))) {
            refused = true;
            break;
        }
    }
    if (refused) {
        root->SetLocalPosition(savedPosition);
        root->SetLocalRotation(savedRotation);
        return false;
    }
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
    if (blockController) {
        blockController->KillBlock();
    } else {
        engine::Log::Error(
            "PlaneController: no falling-piece controller; the landed piece is dropped");
        BlockTransform.reset();
        block.reset();
    }
    blocksLowered += 1;
    CallBlockStop();
}

// ---------------------------------------------------------------------------------------------
// Clearing and the clock

void PlaneController::CheckClear() {
    const int X = Matr.X(), Y = Matr.Y(), Z = Matr.Z();
    // Downward scan. Clearing a layer only moves the layers above it, which were already found
    // not full and stay not full, so the full layers are exactly those full now: every one of
    // them, adjacent or not, is cleared in this call.
    int full[64];
    int n = 0;
    for (int a = Y - 1; a >= 0 && n < 64; --a)
        if (Matr.LayerFull(a))
            full[n++] = a;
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
        for (int i = 0; i < X; ++i)
            for (int k = 0; k < Z; ++k) {
                int drop = 0;
                for (int r = 0; r < Y; ++r) {
                    if (drop < n && full[n - 1 - drop] == r) {
                        ++drop;
                        continue;
                    }
                    if (drop == 0)
                        continue;
                    if (engine::Node* cube = Matr.Get(i, r, k)) {
                        Matr.Set(i, r - drop, k, cube);
                        Matr.Clear(i, r, k);
                        cube->Translate(glm::vec3(0.0f, -static_cast<float>(drop), 0.0f));
                    }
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
    auto* box = cube->GetComponent<engine::BoxCollider>();
    if (!box)
        box = cube->AddComponent<engine::BoxCollider>();
    auto* body = cube->AddComponent<engine::RigidBody>();
    body->mass = kDebrisMass;
    body->collider = box;
    cube->AddComponent<BlockDeleteAtTime>();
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
    for (auto& mark : shadows)
        if (mark)
            engine::Destroy(mark.get());
    std::vector<glm::vec3> cubes;
    CubePositions(cubes);
    shadows.assign(cubes.size(), engine::Ref<engine::Node>());
    if (!Shadow)
        return;
    for (size_t b = 0; b < cubes.size(); ++b) {
        const glm::vec3 p = cubes[b];
        const int column_x = Trunc(p.x), column_z = Trunc(p.z);
        bool marked = false;
        for (size_t m = 0; m < b && !marked; ++m)
            if (shadows[m]) {
                const glm::vec3 q = shadows[m]->position();
                marked = Trunc(q.x) == column_x && Trunc(q.z) == column_z;
            }
        if (marked)
            continue;
        engine::Node* mark = engine::Instantiate(*Shadow, nullptr, p);
        if (!mark)
            continue;
        shadows[b] = mark;
        const int top = ColumnTop(column_x, column_z, Trunc(p.y));
        mark->SetPosition(glm::vec3(static_cast<float>(column_x), static_cast<float>(top),
                                    static_cast<float>(column_z)));
        if (auto* color = mark->GetComponentInChildren<ShadowColor>())
            color->AutoColor(CheckWillBeGameOver(mark));
    }
}

bool PlaneController::CheckWillBeGameOver(engine::Node* shadow) const {
    if (!shadow)
        return false;
    std::vector<glm::vec3> cubes;
    CubePositions(cubes);
    const glm::vec3 s = shadow->position();
    float high = -1000000.0f, low = 1000000.0f;
    for (const glm::vec3& p : cubes) {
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
    if (block->explosionEffect)
        engine::Instantiate(*block->explosionEffect, nullptr, p);
    if (blockController) {
        blockController->KillBomb();
    } else {
        engine::Destroy(root);
        BlockTransform.reset();
        block.reset();
    }
    const int L = BombRadius();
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
