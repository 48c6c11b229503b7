#include "platform/render/Material.h"

namespace engine {

void Material::SetColor(const std::string& name, const glm::vec4& value) {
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
    return glm::vec4(1.0f);
}

bool Material::HasColor(const std::string& name) const {
    for (auto& [n, v] : colors_)
        if (n == name)
            return true;
    return false;
}

void Material::SetFloat(const std::string& name, float value) {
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
