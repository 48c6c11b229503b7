#include "scenery/MoveWater.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace game {
namespace {

// Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
void RecalculateNormals(engine::MeshData& data) {
    std::vector<glm::vec3> sum(data.vertices.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
        // A triangle with an index past the vertices is skipped, which keeps the reads and sums in
        // bounds.
        if (a >= sum.size() || b >= sum.size() || c >= sum.size())
            continue;
        const glm::vec3& pa = data.vertices[a].position;
        // The cross product is twice the triangle's area long, so adding it unnormalised gives the
        // area weighting.
        const glm::vec3 n =
            glm::cross(data.vertices[b].position - pa, data.vertices[c].position - pa);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (size_t i = 0; i < sum.size(); ++i) {
        const float len = glm::length(sum[i]);
        // A vertex without a usable triangle keeps its old normal, which avoids a division by
        // zero.
        if (len > 0.0f)
            data.vertices[i].normal = sum[i] / len;
    }
}

}  // namespace

void MoveWater::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    const engine::MeshData* source = nullptr;
    if (renderer) {
        mesh = engine::MeshLibrary::Find(renderer->mesh());
        source = engine::MeshLibrary::Get(mesh);
    }
    if (!source || source->vertices.empty()) {
        engine::Log::Warning("MoveWater on '{}' has no mesh to ripple", node()->name());
        mesh = -1;
        return;
    }
    meshName_ = renderer->mesh();
    data_ = *source;
    flat_ = *source;
    row = static_cast<int>(std::sqrt(static_cast<double>(data_.vertices.size())));
    dobavka.resize(static_cast<size_t>(row));
    for (int i = 0; i < row; ++i)
        dobavka[static_cast<size_t>(i)] = kRowPhase * i;
    vertices.clear();
    vertices.reserve(data_.vertices.size());
    for (const engine::MeshVertex& v : data_.vertices)
        vertices.push_back(v.position);
    for (glm::vec3& v : vertices)
        v.y += engine::Random::Range(-kJitter, kJitter);
    StartSequence(WaveLoop());
}

engine::Sequence MoveWater::WaveLoop() {
    for (;;) {
        Wave(engine::Time::timeSinceLevelLoad());
        co_await engine::Seconds(kStepSeconds);
    }
}

void MoveWater::Wave(float seconds) {
    if (mesh < 0)
        return;
    for (int i = 0; i < row; ++i) {
        const float rise =
            kAmplitude * std::sin(seconds + static_cast<float>(dobavka[static_cast<size_t>(i)]));
        for (int j = 0; j < row; ++j)
            vertices[static_cast<size_t>(i * row + j)].y += rise;
    }
    if (!engine::MeshLibrary::liveUpdates()) {
        // Nothing draws live shapes: the heights above are all that must move on, and a ripple
        // left in the library is smoothed flat again once.
        if (shaped_) {
            shaped_ = false;
            engine::MeshLibrary::Register(meshName_, flat_);
        }
        return;
    }
    // A renderer that draws the surface now and then (into a cached layer) has not taken the
    // last shape yet: the next one is built when it has.
    if (shaped_ && !engine::MeshLibrary::Taken(mesh))
        return;
    shaped_ = true;
    for (size_t k = 0; k < vertices.size(); ++k)
        data_.vertices[k].position = vertices[k];
    RecalculateNormals(data_);
    engine::MeshLibrary::Register(meshName_, data_);
}

}  // namespace game
