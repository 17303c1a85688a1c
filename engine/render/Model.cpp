/*
 * Reads a model from its JSON node into near parts and optional far parts, picks which of the
 * models seen in a frame use the far ones, and measures a model's box. Anything malformed is
 * reported through the node that holds it, and the reading relies on that call not returning.
 * Parts start from the defaults of ModelPart, so an absent key leaves the default, save for the
 * colour, which comes from the model.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "engine/content/Content.h"

namespace eng {

namespace {

// Both name lookups search this table. An entry short of kShapeCount would be filled with a null
// name, which shapeFromName would then compare against.
constexpr std::array<std::pair<Shape, const char*>, kShapeCount> kShapes{{{Shape::Box, "box"},
                                                                          {Shape::Cylinder, "cylinder"},
                                                                          {Shape::Cone, "cone"},
                                                                          {Shape::Sphere, "sphere"},
                                                                          {Shape::Quad, "quad"},
                                                                          {Shape::Capsule, "capsule"},
                                                                          {Shape::BevelBox, "bevelbox"},
                                                                          {Shape::Wedge, "wedge"}}};

// A single number fills all three axes, so a size of 2 reads as (2, 2, 2).
Vec3 vec3(const ContentNode& parent, const std::string& key, const Vec3& fallback) {
    if (!parent.has(key)) return fallback;
    const ContentNode node = parent[key];
    if (node.json().is_number()) return Vec3(node.asFloat());
    return node.asVec3();
}

Color color(const ContentNode& parent, const std::string& key, const Color& fallback) {
    if (!parent.has(key)) return fallback;
    return parent[key].asColor();
}

ModelPart readPart(const ContentNode& node, const Color& modelColor) {
    ModelPart part;
    const ContentNode shape = node["shape"];
    const auto s = shapeFromName(shape.asString());
    if (!s)
        shape.fail("unknown shape \"" + shape.asString() + "\" (box, bevelbox, wedge, cylinder, cone, sphere, quad, capsule)");
    part.shape = *s;
    part.position = vec3(node, "position", part.position);
    part.rotation = vec3(node, "rotation", part.rotation);
    part.size = vec3(node, "size", part.size);
    // Zero passes. The defaults are positive, so a negative value can only come from a "size" key
    // that is there to blame.
    if (part.size.x < 0 || part.size.y < 0 || part.size.z < 0) node["size"].fail("sizes must not be negative");
    part.color = color(node, "color", modelColor);
    part.slot = node.getInt("slot", 0);
    if (part.slot < 0 || part.slot > 15) node["slot"].fail("must be 0 to 15");
    if (node.has("pattern")) {
        const ContentNode pattern = node["pattern"];
        const std::string name = pattern.asString();
        if (name == "grass") part.pattern = Pattern::Grass;
        else if (name == "sand") part.pattern = Pattern::Sand;
        else if (name == "tarmac") part.pattern = Pattern::Tarmac;
        else pattern.fail("unknown pattern \"" + name + "\" (grass, sand, tarmac)");
    }
    return part;
}

std::vector<ModelPart> readParts(const ContentNode& node, const Color& modelColor) {
    // The node itself is then the part, with its shape, position and colour beside the model's own
    // keys.
    if (!node.has("parts")) return {readPart(node, modelColor)};  // a single shape
    const ContentNode parts = node["parts"];
    // An empty list is refused, so a loaded model has at least one part, and empty farParts can
    // only mean that no "far" was given.
    if (!parts.json().is_array() || parts.size() == 0) parts.fail("expected a non-empty list of parts");
    std::vector<ModelPart> out;
    for (const ContentNode& p : parts.elements()) out.push_back(readPart(p, modelColor));
    return out;
}

}  // namespace

const char* shapeName(Shape shape) {
    for (const auto& [s, name] : kShapes)
        if (s == shape) return name;
    return "box";
}

std::optional<Shape> shapeFromName(std::string_view name) {
    for (const auto& [s, n] : kShapes)
        if (name == n) return s;
    return std::nullopt;
}

Model Model::fromContent(const ContentNode& node, std::string name) {
    Model model;
    model.name = std::move(name);
    if (!node.json().is_object()) node.fail("a model is an object with a \"shape\" or \"parts\"");
    // Read before the parts because near and far ones alike fall back to it.
    const Color modelColor = color(node, "color", Color{});
    model.parts = readParts(node, modelColor);
    model.castsShadow = node.getBool("shadow", true);
    if (node.has("far")) {
        const ContentNode far = node["far"];
        if (!far.json().is_object()) far.fail("expected {\"distance\": N, \"parts\": [...]} or a shape");
        model.farDistance = far["distance"].asFloat();
        // Written as a negation so that a NaN fails as well.
        if (!(model.farDistance > 0)) far["distance"].fail("must be above 0");
        model.farParts = readParts(far, modelColor);
        model.farKeep = far.getInt("keep", 0);
        if (model.farKeep < 0 || model.farKeep > 100000) far["keep"].fail("must be 0 to 100000");
    }
    return model;
}

// Works in two passes: the first finds for each model the distance from which its copies turn far,
// the second answers in the order of `seen`. With farDistance 100, farKeep 2 and copies at 50,
// 120, 150, 180 and 200, four lie beyond; the entry at index 2 is 180, so only the last two are
// drawn far.
std::vector<bool> drawnFar(const std::vector<std::pair<const Model*, float>>& seen) {
    std::map<const Model*, std::vector<float>> beyond;
    for (const auto& [model, distance] : seen)
        if (model && !model->farParts.empty() && model->farKeep > 0 && distance > model->farDistance)
            beyond[model].push_back(distance);
    std::map<const Model*, float> farFrom;  // the keep-th nearest's distance beyond; none: all kept
    for (auto& [model, distances] : beyond) {
        const size_t keep = static_cast<size_t>(model->farKeep);
        // No entry means all are kept; it also keeps the index below inside the list.
        if (distances.size() <= keep) continue;
        // Puts at index `keep` the value a full sort would put there, without sorting the rest.
        std::nth_element(distances.begin(), distances.begin() + static_cast<std::ptrdiff_t>(keep), distances.end());
        farFrom[model] = distances[keep];
    }
    std::vector<bool> far;
    far.reserve(seen.size());
    for (const auto& [model, distance] : seen) {
        // The same strict comparison as in the first pass: a copy exactly at farDistance stays
        // near.
        if (!model || model->farParts.empty() || !(distance > model->farDistance)) {
            far.push_back(false);
            continue;
        }
        if (model->farKeep <= 0) {
            far.push_back(true);
            continue;
        }
        const auto from = farFrom.find(model);
        // Copies tied at the cut all go far, since equal distances cannot be told apart here.
        far.push_back(from != farFrom.end() && distance >= from->second);
    }
    return far;
}

ModelBounds Model::bounds() const {
    if (parts.empty()) return {};
    // Starts inside out so that the first corner sets both ends; without parts it would stay so,
    // hence the early return.
    ModelBounds b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    for (const ModelPart& p : parts) {
        const Quat r = math::fromEuler(p.rotation);
        // A quad has no depth, so its z size is ignored.
        const Vec3 half = p.size * 0.5f * Vec3(1, 1, p.shape == Shape::Quad ? 0 : 1);
        // The bits of i choose the signs: 5 is binary 101, giving +x, -y, +z. Round shapes are
        // measured by their enclosing box too, so the result may be roomier than the shape.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner =
                p.position + r * Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            b.min = glm::min(b.min, corner);
            b.max = glm::max(b.max, corner);
        }
    }
    return b;
}

}  // namespace eng
