/*
 * Generates the vertices and indices of the built-in shapes. AddQuad makes flat faces, Revolve
 * sweeps a profile around y and Disc closes flat ends; each appends to the mesh and offsets its
 * indices by the vertices already there, so one shape can combine several. Triangles wind
 * counter-clockwise seen from the side their normals point to. Make and MakeCoarse choose the
 * detail, and BoundingRadius repeats the resulting sizes as constants.
 */
#include "engine/render/Primitives.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// u and v are half edges, so a face of side 1 takes vectors of length 0.5. Faces share no corners,
// which keeps normals flat and gives each face the full 0..1 texture.
void AddQuad(MeshData& m, glm::vec3 c, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    // Corners c±u±v; wound counter-clockwise around n.
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({c - u - v, n, {0, 0}});
    m.vertices.push_back({c + u - v, n, {1, 0}});
    m.vertices.push_back({c + u + v, n, {1, 1}});
    m.vertices.push_back({c - u + v, n, {0, 1}});
    // u × v tells which way the first order would face. Plane has u × v = (0, -25, 0) against an
    // upward n, so it takes the second order.
    if (glm::dot(glm::cross(u, v), n) >= 0)
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// A surface of revolution around y from a profile of (radius, y, normal-in-profile) rings.
struct Ring {
    float radius, y;
    glm::vec2 normal; // (outward, up)
    float v;
};
// Rings must run from bottom to top, or the surface faces inwards.
void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const Ring& r : rings) {
        // The first column is repeated at s = segments with u = 1; sharing it would squeeze the
        // texture backwards into the last strip.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            m.vertices.push_back({{r.radius * ca, r.y, r.radius * sa},
                                  glm::normalize(glm::vec3(r.normal.x * ca, r.normal.y, r.normal.x * sa)),
                                  {static_cast<float>(s) / static_cast<float>(segments), r.v}});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = base + r * stride + s, b = a + stride;
            // At a pole, where the radius is 0, one triangle of each pair has no area.
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

void Disc(MeshData& m, float y, float radius, int segments, bool up) {
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 n(0, up ? 1 : -1, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back(
            {{radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        uint32_t a = centre + 1 + s;
        // Angles grow from +x towards +z, clockwise seen from above, so the upper disc takes its
        // rim in reverse.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a + 1, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
    }
}
} // namespace

MeshData Primitives::Cube() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0}, {1, 0, 0});
    AddQuad(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, {-1, 0, 0});
    AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h}, {0, 1, 0});
    AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
    AddQuad(m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
    AddQuad(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0}, {0, 0, -1});
    return m;
}

// The radius is 0.5. rings is a divisor and must be at least 1; 10 rings and 20 segments give 11 ×
// 21 = 231 vertices.
MeshData Primitives::Sphere(int rings, int segments) {
    MeshData m;
    std::vector<Ring> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings); // 0 at the bottom
        float y = -0.5f * std::cos(phi), rad = 0.5f * std::sin(phi);
        profile.push_back({rad, y, {std::sin(phi), -std::cos(phi)}, static_cast<float>(r) / static_cast<float>(rings)});
    }
    Revolve(m, profile, segments);
    return m;
}

MeshData Primitives::Cylinder(int segments) {
    MeshData m;
    Revolve(m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, segments);
    Disc(m, 1, 0.5f, segments, true);
    Disc(m, -1, 0.5f, segments, false);
    return m;
}

MeshData Primitives::Capsule(int rings, int segments) {
    MeshData m;
    std::vector<Ring> profile;
    // Each cap gets half the rings, rounded down; rings below 2 would divide by zero.
    const int half = rings / 2;
    for (int r = 0; r <= half; ++r) { // bottom cap
        float phi = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(half);
        profile.push_back({0.5f * std::sin(phi), -0.5f - 0.5f * std::cos(phi), {std::sin(phi), -std::cos(phi)},
                           0.25f * static_cast<float>(r) / static_cast<float>(half)});
    }
    // The caps end at radius 0.5, at y -0.5 and 0.5; the strip Revolve makes between those two
    // rings is the straight side, with v from 0.25 to 0.75.
    for (int r = 0; r <= half; ++r) { // top cap
        float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(half);
        profile.push_back({0.5f * std::sin(phi), 0.5f - 0.5f * std::cos(phi), {std::sin(phi), -std::cos(phi)},
                           0.75f + 0.25f * static_cast<float>(r) / static_cast<float>(half)});
    }
    Revolve(m, profile, segments);
    return m;
}

MeshData Primitives::Quad() {
    MeshData m;
    // Faces -z, towards a camera that looks along +z.
    AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

MeshData Primitives::Plane() {
    MeshData m;
    AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
    return m;
}

MeshData Primitives::Make(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Cylinder: return Cylinder(20);
    case PrimitiveType::Sphere: return Sphere(10, 20);
    case PrimitiveType::Capsule: return Capsule(10, 20);
    case PrimitiveType::Quad: return Quad();
    case PrimitiveType::Plane: return Plane();
    }
    return Cube();
}

MeshData Primitives::MakeCoarse(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cylinder: return Cylinder(8);
    case PrimitiveType::Sphere: return Sphere(5, 8);
    case PrimitiveType::Capsule: return Capsule(4, 8);
    // Cube, quad and plane have no segments to reduce; a sphere drops from 400 triangles to 80.
    default: return Make(type);
    }
}

// Distance from the origin to the farthest vertex before scaling, rounded up where inexact: a
// cube's sqrt(0.75) = 0.86603 becomes 0.8661, a cylinder's sqrt(0.25 + 1) = 1.11803 becomes
// 1.1181. Resizing a shape above means changing its value here.
float Primitives::BoundingRadius(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube: return 0.8661f;
    case PrimitiveType::Sphere: return 0.5f;
    case PrimitiveType::Cylinder: return 1.1181f;
    case PrimitiveType::Capsule: return 1.0f;
    case PrimitiveType::Quad: return 0.7072f;
    case PrimitiveType::Plane: return 7.072f;
    }
    return 1;
}

} // namespace engine
