/*
 * Turns a material's named values into a changed part and colour just before drawing. shadePart
 * picks a branch by shader name; the reveal and shield branches share keepBetween to trim a part
 * to a band of heights. The caller's part is never written: changes go to scratch and color, and
 * color may already be altered when null comes back.
 */
#include "engine/present/ShaderLooks.h"

#include <algorithm>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Model.h"

namespace eng {

namespace {

// Fresh plaster: what an unfinished building's walls lean toward.
constexpr Color kUnfinished{0.86f, 0.82f, 0.74f, 1};
constexpr float kUnfinishedShare = 0.4f;

// The result keeps a's alpha; b's is ignored.
Color mixed(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// Keeps the part between two heights, squeezing one that crosses either; false when none of it is left.
bool keepBetween(ModelPart& p, float low, float high) {
    // Heights come from position and size alone, so the part's rotation plays no role. A part from
    // 0 to 4 trimmed at 3 gets size 3 and centre 1.5.
    const float bottom = p.position.y - p.size.y / 2, top = p.position.y + p.size.y / 2;
    const float from = std::max(bottom, low), to = std::min(top, high);
    if (to <= from + 1e-4f) return false;
    if (from == bottom && to == top) return true;
    p.size.y = to - from;
    p.position.y = (from + to) / 2;
    return true;
}

}  // namespace

const ModelPart* shadePart(const Material* material, const ModelPart& part, ModelPart& scratch, Color& color) {
    if (!material) return &part;
    const std::string& shader = material->shader();
    if (shader == kRevealShader) {
        const float bottom = material->getFloat("_BotPos"), top = material->getFloat("_TopPos", 1);
        // With _BotPos 2, _TopPos 10 and _Cutout 0.25 the cut is at height 4.
        const float cut = bottom + (top - bottom) * std::clamp(material->getFloat("_Cutout"), 0.0f, 1.0f);
        if (material->getFloat("_IsDone") < 0.5f) color = mixed(color, kUnfinished, kUnfinishedShare);
        scratch = part;
        return keepBetween(scratch, -1e9f, cut) ? &scratch : nullptr;
    }
    if (shader == kCrumbleShader) {
        if (material->getFloat("_IsDamaged") < 0.5f || material->getFloat("_KeepWhole") >= 0.5f) return &part;
        const float left = std::clamp(material->getFloat("_Treshold", 1), 0.0f, 1.0f);
        scratch = part;
        // At left 0.5 the part sits at 0.775 of its height, leans 7 degrees more and keeps 0.8 of
        // its brightness. The sign of x picks the side it leans to.
        scratch.position.y *= 0.55f + 0.45f * left;
        scratch.rotation.z += (1 - left) * (part.position.x >= 0 ? -14.0f : 14.0f);
        color = {color.r * (0.6f + 0.4f * left), color.g * (0.6f + 0.4f * left), color.b * (0.6f + 0.4f * left), color.a};
        return &scratch;
    }
    if (shader == kShieldShader) {
        const float reveal = std::clamp(material->getFloat("_Reveal", 1), 0.0f, 1.0f);
        if (reveal <= 0) return nullptr;
        color.a *= reveal;
        // Without a _TopPos there is no band to cut to, so the part just fades.
        if (!material->hasProperty("_TopPos")) return &part;
        scratch = part;
        return keepBetween(scratch, material->getFloat("_BottomPos"), material->getFloat("_TopPos")) ? &scratch : nullptr;
    }
    return &part;
}

}  // namespace eng
