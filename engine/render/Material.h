#pragma once
// A material: a shader name and named properties (floats, colours, textures by resource path) that
// the shader reads. Materials are shared by the renderers that use them; a renderer's material()
// gives it a copy of its own. Changes are recorded as "material.set" under the material's name,
// only when a value really changes.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Engine;

class Material {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";

    // `engine` is where changes are recorded; it may be null.
    Material(Engine* engine, std::string name, std::string shader = "Standard");
    static std::shared_ptr<Material> create(Engine& engine, std::string name, std::string shader = "Standard");
    std::shared_ptr<Material> copy(std::string name) const;

    const std::string& name() const { return name_; }
    const std::string& shader() const { return shader_; }

    void setFloat(const std::string& property, float value);
    float getFloat(const std::string& property, float fallback = 0) const;
    void setColor(const std::string& property, const Color& value);
    Color getColor(const std::string& property, const Color& fallback = {}) const;
    void setTexture(const std::string& property, const std::string& path);
    std::string getTexture(const std::string& property) const;  // "" when none
    bool hasProperty(const std::string& property) const;

    Color color() const { return getColor(kColor); }
    void setColor(const Color& value) { setColor(kColor, value); }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, std::string>& textures() const { return textures_; }

private:
    template <class V>
    void recordSet(const std::string& property, const V& value) const;

    Engine* engine_;
    std::string name_;
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::string> textures_;
};

}  // namespace eng
