#pragma once
// A material: a shader name plus named colour and float properties ("_BaseColor",
// "_PlayingForward", "_AppearFXTime", ...). Renderers hold their own instance, so changing one
// cube's colour changes only that cube.

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Material {
  public:
    explicit Material(std::string shader = "Lit") : shader_(std::move(shader)) {}
    Material(const Material& other);
    Material& operator=(const Material& other);

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) {
        shader_ = std::move(shader);
        Changed();
    }

    void SetColor(const std::string& name, const glm::vec4& value);
    // The colour, or (1, 1, 1, 1) when the material has none under that name.
    glm::vec4 GetColor(const std::string& name) const;
    bool HasColor(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    bool HasFloat(const std::string& name) const;

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    // Unique among all materials of the process and new after every Set call (renderers keep
    // what they read from a material until it changes).
    uint64_t version() const { return version_; }

  private:
    std::string shader_;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    uint64_t version_ = Next();

    static uint64_t Next();
    void Changed() { version_ = Next(); }
};

}  // namespace engine
