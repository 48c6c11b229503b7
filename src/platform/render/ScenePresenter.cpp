/*
 * Gathers the loaded scene and the persistent one into a single RenderFrame and hands it to the
 * Renderer. RenderScenes first passes on a changed quality level, then Collect clears the frame
 * and runs CollectScene on both scenes, the loaded one first, so that its enabled light and
 * settings win. StillFor judges rest by frames_, a count of collections and not of seconds, so
 * Collect advances it before it looks at any renderer.
 */
#include "platform/render/ScenePresenter.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

ScenePresenter::ScenePresenter(Renderer& renderer) : renderer_(renderer) {
    // The callback holds a bare this, so it must not outlive the presenter; the destructor
    // unregisters it for that reason.
    ScreenCapture::SetProvider([this](CapturedImage& out) {
        PixelImage img = renderer_.ReadPixels();
        // An empty read-back reports failure and leaves out untouched.
        if (img.empty())
            return false;
        out.width = img.width;
        out.height = img.height;
        out.rgb = std::move(img.rgb);
        return true;
    });
}

ScenePresenter::~ScenePresenter() {
    ScreenCapture::SetProvider(nullptr);
}

RenderMaterial ScenePresenter::ToRenderMaterial(const Material& m) {
    RenderMaterial r;
    r.baseColor = m.GetColor("_BaseColor");
    // Without this property the emission keeps the RenderMaterial default.
    if (m.HasColor("_EmissionColor"))
        r.emission = glm::vec3(m.GetColor("_EmissionColor"));
    r.playingForward = m.GetFloat("_PlayingForward", 0.0f);
    r.appearFxTime = m.GetFloat("_AppearFXTime", 0.0f);
    // The float property acts as a switch at 0.5, and a material that lacks it counts as 1, so its
    // bevel is on.
    r.bevel = m.GetFloat("_Bevel", 1.0f) > 0.5f;
    r.alpha = m.GetFloat("_Alpha", 1.0f);
    r.unlit = m.shader() == "Unlit";
    return r;
}

// Updates the history in s as well as answering, so it is meant to be called at most once per
// collection for a given s. A since of 0 means never seen.
bool ScenePresenter::StillFor(MeshRenderer::Stillness& s, uint64_t look) {
    // Needed stillness: 2 frames after it appears, then 8, 32, 128... after each time it moves
    // again after a rest (a move lasting many frames counts once), at most 30 s at 60 fps.
    auto needed = [](int moves) { return std::min(1800L, 1L << (1 + 2 * std::min(moves, 5))); };
    if (s.since == 0 || s.look != look) {
        // A change in the frame right after the previous change continues the same move. Changes
        // at frames 10, 11 and 12 add one move; changes at 10 and 12 add two, because frame 11 was
        // a rest.
        if (s.since == 0 || frames_ - s.since >= 2)
            ++s.moves;
        s.look = look;
        s.since = frames_;
    }
    // On a scene's first frame nearly everything is scenery that stays put: all of it counts as
    // static at once, and what moves is told apart by the next frames.
    if (s.moves == 1 && s.since == sceneStart_)
        return true;
    // The first appearance already counted as one move, hence the - 1. With moves at 1 the wait is
    // 1 << 1 = 2 frames, at 3 it is 32, and from 6 on 1 << 11 = 2048 is cut to 1800.
    return frames_ - s.since >= needed(s.moves - 1);
}

MeshId ScenePresenter::MeshIdFor(const std::string& name) {
    auto it = meshIds_.find(name);
    if (it != meshIds_.end() && it->second >= 0)
        return it->second;
    // Only found ids are served from the cache. A missing name is looked up again on each call, so
    // a mesh registered later starts to be drawn, while the stored negative id keeps the warning
    // to one per name.
    MeshId id = MeshLibrary::Find(name);
    if (id < 0 && it == meshIds_.end())
        Log::Warning("render: no mesh named '{}'; its renderers are not drawn", name);
    meshIds_[name] = id;
    return id;
}

void ScenePresenter::CollectScene(Scene& scene, SceneParts& parts, RenderFrame& frame,
                                  bool& haveLight, bool& haveSettings) {
    // The raw pointers in parts hold good only for this serial and structure version, so a change
    // of either repeats all the searches. Enabled flags are not cached; they are read below on
    // every call.
    if (parts.serial != scene.serial() || parts.version != scene.structureVersion()) {
        parts.serial = scene.serial();
        parts.version = scene.structureVersion();
        // Only the one object found here is considered. If it is disabled, the scene collected
        // next may supply the settings, but no second object of this scene is tried; the light
        // works the same way.
        parts.settings = scene.FindObjectOfType<RenderSettings>();
        parts.light = scene.FindObjectOfType<Light>();
        parts.cameras = scene.FindObjectsOfType<Camera>();
        parts.meshes = scene.FindObjectsOfType<MeshRenderer>();
        parts.sprites = scene.FindObjectsOfType<SpriteRenderer>();
        parts.lines = scene.FindObjectsOfType<LineRenderer>();
        parts.particles = scene.FindObjectsOfType<ParticleSystem>();
    }
    if (!haveSettings)
        if (auto* s = parts.settings; s && s->enabled()) {
            frame.skyTop = glm::vec3(s->skyTop);
            frame.skyHorizon = glm::vec3(s->skyHorizon);
            frame.light.ambient = glm::vec3(s->ambient);
            frame.fog = s->fog;
            frame.fogColor = glm::vec3(s->fogColor);
            frame.fogStart = s->fogStart;
            frame.fogEnd = s->fogEnd;
            haveSettings = true;
        }
    if (!haveLight)
        if (auto* l = parts.light; l && l->enabled()) {
            // The light travels along its node's local +z axis: an unrotated node gives (0, 0, 1).
            frame.light.direction = l->node()->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
            frame.light.color = glm::vec3(l->color);
            frame.light.intensity = l->intensity;
            frame.light.shadows = l->shadows;
            haveLight = true;
        }
    for (Camera* c : parts.cameras) {
        if (!c->enabled())
            continue;
        // The lens supplies the starting values, so the assignments below must follow it or they
        // would be overwritten.
        RenderCamera rc = c->Lens();
        rc.view = c->ViewMatrix();
        rc.viewport = c->viewport;
        switch (c->clear) {
            case Camera::Clear::Sky:
                rc.clear = RenderCamera::Clear::Sky;
                break;
            case Camera::Clear::SolidColor:
                rc.clear = RenderCamera::Clear::SolidColor;
                break;
            case Camera::Clear::DepthOnly:
                rc.clear = RenderCamera::Clear::DepthOnly;
                break;
            case Camera::Clear::Nothing:
                rc.clear = RenderCamera::Clear::Nothing;
                break;
        }
        rc.clearColor = c->backgroundColor;
        rc.order = c->depth;
        rc.layerMask = c->cullingMask;
        frame.cameras.push_back(rc);
    }
    for (MeshRenderer* r : parts.meshes) {
        if (!r->enabled() || !r->sharedMaterial())
            continue;
        MeshId id = MeshIdFor(r->mesh());
        if (id < 0)
            continue;
        MeshInstance m;
        m.mesh = id;
        const Material& material = *r->sharedMaterial();
        // The pointer catches a swapped material and the version an edited one; when both match,
        // the property lookups by name are skipped.
        if (r->readMaterial_ != &material || r->readVersion_ != material.version()) {
            r->readMaterial_ = &material;
            r->readVersion_ = material.version();
            r->read_ = ToRenderMaterial(material);
        }
        m.material = r->read_;
        const Node& node = *r->node();
        m.world = node.worldMatrix();
        m.layer = r->layer;
        m.castsShadows = r->castShadows;
        m.receivesShadows = r->receiveShadows;
        // The looks are worked out again only when something they hash changed.
        MeshRenderer::Looks& looks = r->looks_;
        const uint64_t world = node.worldVersion();
        const uint32_t meshVersion = MeshLibrary::Version(id);
        if (looks.world != world || looks.material != r->readMaterial_ ||
            looks.materialVersion != r->readVersion_ || looks.mesh != id ||
            looks.meshVersion != meshVersion || looks.layer != m.layer ||
            looks.casts != m.castsShadows || looks.receives != m.receivesShadows) {
            // LookOf reads m, so what it hashes must be filled in before this point; isStatic,
            // reshapesInPlace and showsThrough are not set yet. A new input to the hash also needs
            // a term in the condition above, or an outdated look would be reused.
            looks = {world,   r->readMaterial_, r->readVersion_,   id,        meshVersion,
                     m.layer, m.castsShadows,   m.receivesShadows, LookOf(m), LookOf(m, false)};
        }
        m.look = looks.look;
        m.placeLook = looks.placeLook;
        const bool moves = r->keepsMoving || r->showsThrough;
        // The && order matters because StillFor changes its history: a renderer marked as moving
        // touches neither history, and the place history advances only in frames where the full
        // look is not at rest. The two flags are therefore never both true.
        m.isStatic = !moves && StillFor(r->stillness_, m.look);
        m.reshapesInPlace = !m.isStatic && !moves && StillFor(r->placeStillness_, m.placeLook);
        m.showsThrough = r->showsThrough;
        frame.meshes.push_back(m);
    }
    for (SpriteRenderer* r : parts.sprites) {
        if (!r->enabled() || r->color.a <= 0.0f)
            continue;
        SpriteInstance s;
        s.world = r->node()->worldMatrix();
        s.faceCamera = r->faceCamera;
        s.color = r->color;
        s.shape = r->shape;
        s.texture = r->sprite;
        s.layer = r->layer;
        s.showsThrough = r->showsThrough;
        frame.sprites.push_back(std::move(s));
    }
    for (LineRenderer* r : parts.lines) {
        if (!r->enabled() || r->points.size() < 2)
            continue;
        LineStrip l;
        // This is a copy, so the conversion to world space below leaves the component's own points
        // alone.
        l.points = r->points;
        if (!r->useWorldSpace)
            for (glm::vec3& p : l.points)
                p = r->node()->TransformPoint(p);
        l.width = r->width;
        l.color = r->color;
        l.loop = r->loop;
        l.segments = r->segments;
        l.layer = r->layer;
        l.showsThrough = r->showsThrough;
        frame.lines.push_back(std::move(l));
    }
    for (ParticleSystem* p : parts.particles)
        if (p->enabled())
            p->Collect(frame.particles);
}

void ScenePresenter::Collect(Scene& loaded, Scene& persistent, RenderFrame& frame) {
    // Advancing first keeps frames_ at 1 or more, since 0 stands for never seen in a stillness
    // record. Each call counts, including one made outside RenderScenes.
    ++frames_;
    if (loaded.serial() != lastScene_) {
        lastScene_ = loaded.serial();
        // Renderers first seen in this same frame match sceneStart_ in StillFor and are static at
        // once.
        sceneStart_ = frames_;
    }
    frame.Clear();
    frame.time = Time::time();
    bool haveLight = false, haveSettings = false;
    CollectScene(loaded, loadedParts_, frame, haveLight, haveSettings);
    CollectScene(persistent, persistentParts_, frame, haveLight, haveSettings);
    // With no enabled light in either scene there is nothing to cast shadows, so the flag is
    // forced off.
    if (!haveLight)
        frame.light.shadows = false;
}

void ScenePresenter::RenderScenes(Scene& loaded, Scene& persistent) {
    // The level is applied before BeginFrame, so a change takes effect between frames and never in
    // the middle of one.
    if (QualitySettings::version() != qualityVersion_) {
        qualityVersion_ = QualitySettings::version();
        renderer_.SetQuality(QualitySettings::GetQualityLevel());
    }
    Collect(loaded, persistent, frame_);
    renderer_.BeginFrame();
    renderer_.Draw(frame_);
}

void ScenePresenter::BeginOverlay() {
    renderer_.BeginOverlay();
}

void ScenePresenter::EndOverlay() {
    renderer_.EndOverlay();
}

void ScenePresenter::Present() {
    renderer_.Present();
}

}  // namespace engine
