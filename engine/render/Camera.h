#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

// A view of the world. Screen points are in reference-screen pixels (1080 × 1920, origin bottom-left),
// the same space as touches and screen canvases.
class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5; // half the view height in units
    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0; // cameras draw in increasing depth
    Color backgroundColor{0.53f, 0.81f, 0.98f, 1};
    bool clearColor = true; // false: draws over the cameras before it (overlay cameras)

    static constexpr float kScreenWidth = 1080, kScreenHeight = 1920;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, by depth.
    static std::vector<Camera*> allCameras();

    float aspect() const { return kScreenWidth / kScreenHeight; }
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    // x, y in reference pixels; z the distance in front of the camera (negative: behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The same with the matrices taken once by the caller (many points in one frame).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::mat4& view, const glm::mat4& projection) const;
    // The point `screen.z` units in front of the camera under the screen point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

    POPTOWN_COMPONENT_DECL(Camera, Behaviour, orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth,
                      backgroundColor, clearColor)
};

} // namespace engine
