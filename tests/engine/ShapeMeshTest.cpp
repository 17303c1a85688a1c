#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/ShapeMesh.h"

using namespace eng;

namespace {

struct Case {
    Shape shape;
    MeshDetail detail;
    size_t triangles;
    size_t vertices;
    bool closed;  // every edge between exactly two triangles; a dome is open at its equator
    Vec3 inside;  // a point inside, which every face looks away from
};

// Counted by hand from each shape's make-up: a cylinder of n segments has 2n side triangles and n
// on each cap; a sphere of r bands n around has n at each pole and 2n in each other band; a bevelled
// box of k bands in its bevel has (2k + 1) squares along each side of a face.
const std::vector<Case> kCases{
    {Shape::Box, MeshDetail::Near, 12, 24, true, {0, 0, 0}},
    {Shape::Wedge, MeshDetail::Near, 8, 18, true, {0, -0.25f, -0.25f}},
    {Shape::Cylinder, MeshDetail::Near, 64, 66, true, {0, 0, 0}},
    {Shape::Cylinder, MeshDetail::Far, 32, 34, true, {0, 0, 0}},
    {Shape::Cone, MeshDetail::Near, 32, 49, true, {0, -0.2f, 0}},
    {Shape::Cone, MeshDetail::Far, 16, 25, true, {0, -0.2f, 0}},
    {Shape::Sphere, MeshDetail::Near, 288, 146, true, {0, 0, 0}},
    {Shape::Sphere, MeshDetail::Far, 80, 42, true, {0, 0, 0}},
    {Shape::Capsule, MeshDetail::Near, 84, 49, false, {0, 0, 0}},
    {Shape::Capsule, MeshDetail::Far, 18, 13, false, {0, 0, 0}},
    {Shape::BevelBox, MeshDetail::Near, 588, 296, true, {0, 0, 0}},
    {Shape::BevelBox, MeshDetail::Far, 108, 56, true, {0, 0, 0}},
    {Shape::Quad, MeshDetail::Near, 2, 4, false, {0, 0, 0.5f}},
};

using Point = std::tuple<long, long, long>;
Point at(Vec3 p) { return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)}; }

TEST(ShapeMeshTest, CountsNormalsAndClosure) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(shapeName(c.shape)) + (c.detail == MeshDetail::Far ? " far" : " near"));
        const ShapeMesh m = shapeMesh(c.shape, c.detail);
        EXPECT_EQ(m.triangles(), c.triangles);
        EXPECT_EQ(m.vertices.size(), c.vertices);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
            // Inside the unit box, and each normal leaves the inside.
            EXPECT_LE(std::abs(v.position.x), 0.5f + 1e-6f);
            EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-6f);
            EXPECT_LE(std::abs(v.position.z), 0.5f + 1e-6f);
            EXPECT_GT(glm::dot(v.normal, v.position - c.inside), 0.0f)
                << v.position.x << " " << v.position.y << " " << v.position.z;
        }
        // Edges by place, whatever the normals of the corners.
        std::map<std::pair<Point, Point>, int> edges;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                Point a = at(m.vertices[m.indices[t + k]].position), b = at(m.vertices[m.indices[t + (k + 1) % 3]].position);
                ASSERT_NE(a, b) << "a triangle with two corners in one place";
                if (b < a) std::swap(a, b);
                ++edges[{a, b}];
            }
        }
        size_t open = 0;
        for (const auto& [edge, count] : edges) {
            EXPECT_LE(count, 2);
            if (count == 1) ++open;
        }
        if (c.closed) EXPECT_EQ(open, 0u);
        if (c.shape == Shape::Capsule) {  // the dome is open along its rim alone, at its equator
            const size_t around = c.detail == MeshDetail::Near ? 12 : 6;
            EXPECT_EQ(open, around);
            for (const auto& [edge, count] : edges)
                if (count == 1) EXPECT_EQ(std::get<1>(edge.first), 0);
        }
    }
}

// The bevel rounds only the edges: the middle of each face is flat, the corners are a ball's.
TEST(ShapeMeshTest, BevelledBoxKeepsFlatFacesAndRoundCorners) {
    const ShapeMesh m = shapeMesh(Shape::BevelBox);
    size_t flatUp = 0, corners = 0;
    for (const MeshVertex& v : m.vertices) {
        if (v.normal == Vec3(0, 1, 0)) {
            ++flatUp;
            EXPECT_FLOAT_EQ(v.position.y, 0.5f);
            EXPECT_LE(std::abs(v.position.x), 0.5f - kBevel + 1e-6f);
        }
        const float c = 0.5f - kBevel + kBevel / std::sqrt(3.0f);
        if (std::abs(std::abs(v.position.x) - c) < 1e-5f && std::abs(std::abs(v.position.y) - c) < 1e-5f &&
            std::abs(std::abs(v.position.z) - c) < 1e-5f)
            ++corners;
    }
    EXPECT_EQ(flatUp, 4u);   // the four corners of the flat middle; no vertex inside it
    EXPECT_EQ(corners, 8u);  // the cube's corners, pulled onto the ball
}

}  // namespace
