#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/reflect/EnumTable.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // triangles, counter-clockwise seen from outside
};

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
POPTOWN_ENUM(PrimitiveType, Cube, Sphere, Capsule, Cylinder, Plane, Quad)

// The built-in shapes, in the familiar unit sizes: box 1x1x1, sphere diameter 1, cylinder and capsule
// diameter 1 and height 2, quad 1x1 facing -z, plane 10x10 facing +y. All centred on the origin.
class Primitives {
public:
    static MeshData Make(PrimitiveType type);
    // A coarser version of the curved shapes for far, small objects (the same shape otherwise).
    static MeshData MakeCoarse(PrimitiveType type);
    // Radius of a sphere around the shape at unit scale.
    static float BoundingRadius(PrimitiveType type);

private:
    static MeshData Cube();
    static MeshData Sphere(int rings, int segments);
    static MeshData Cylinder(int segments);
    static MeshData Capsule(int rings, int segments);
    static MeshData Quad();
    static MeshData Plane();
};

} // namespace engine
