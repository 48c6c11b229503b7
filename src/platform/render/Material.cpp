/*
 * Finds named colours and floats by linear search; setters overwrite a match or append, so a name
 * stays unique within its list. Setters and assignment call Changed() even when the values are
 * equal.
 */
#include "platform/render/Material.h"

namespace engine {

// One counter serves every caller, so no two materials draw the same number; the first is 1, never
// 0.
uint64_t Material::Next() {
    static uint64_t next = 0;
    return ++next;
}

// Members not listed here start from their own initialisers instead of being copied.
Material::Material(const Material& other)
    : shader_(other.shader_), colors_(other.colors_), floats_(other.floats_) {}

Material& Material::operator=(const Material& other) {
    shader_ = other.shader_;
    colors_ = other.colors_;
    floats_ = other.floats_;
    Changed();
    return *this;
}

void Material::SetColor(const std::string& name, const glm::vec4& value) {
    Changed();
    for (auto& [n, v] : colors_)
        if (n == name) {
            v = value;
            return;
        }
    colors_.emplace_back(name, value);
}

glm::vec4 Material::GetColor(const std::string& name) const {
    for (auto& [n, v] : colors_)
        if (n == name)
            return v;
    // An unset name reads as opaque white; HasColor tells that apart from a stored white.
    return glm::vec4(1.0f);
}

bool Material::HasColor(const std::string& name) const {
    for (auto& [n, v] : colors_)
        if (n == name)
            return true;
    return false;
}

void Material::SetFloat(const std::string& name, float value) {
    Changed();
    for (auto& [n, v] : floats_)
        if (n == name) {
            v = value;
            return;
        }
    floats_.emplace_back(name, value);
}

float Material::GetFloat(const std::string& name, float fallback) const {
    for (auto& [n, v] : floats_)
        if (n == name)
            return v;
    return fallback;
}

bool Material::HasFloat(const std::string& name) const {
    for (auto& [n, v] : floats_)
        if (n == name)
            return true;
    return false;
}

}  // namespace engine
