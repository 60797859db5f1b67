/*
 * Keeps a shared list of enabled cameras and maps points between the world and the reference
 * screen. OnEnable and OnDisable maintain the list that main() and allCameras() read.
 * WorldToScreenPoint applies the view and projection matrices and ScreenToWorldPoint undoes them,
 * so a change to the view's z sign or the screen scale must be made in both.
 */
#include "engine/render/Camera.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>
#include <string>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Non-owning pointers in the order of enabling; a camera must be disabled before it is destroyed,
// or its entry dangles.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
} // namespace

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

Camera* Camera::main() {
    static const std::string kTag = "MainCamera"; // asked every frame: no text made per call
    for (Camera* c : Enabled())
        if (c->CompareTag(kTag)) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Enabled();
    // Sorts the copy, since main() depends on enabling order; cameras of equal depth keep that
    // order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::mat4 Camera::viewMatrix() const {
    // Objects face +z with +x on their right (a left-handed frame). The view keeps the camera's
    // right on screen right and looks down view -z, so the view matrix mirrors z (its determinant is -1).
    const Transform* t = transform();
    const glm::vec3 eye = t->position(), r = t->right(), u = t->up(), f = t->forward();
    glm::mat4 v(1);
    for (int i = 0; i < 3; ++i) {
        v[i][0] = r[i];
        v[i][1] = u[i];
        v[i][2] = -f[i];
    }
    // Moves the eye to the origin: for an unrotated camera at (0, 0, -10), v[3][2] is -10, so the
    // world origin lies at view z -10, ten units in front.
    v[3][0] = -glm::dot(r, eye);
    v[3][1] = -glm::dot(u, eye);
    v[3][2] = glm::dot(f, eye);
    return v;
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreenPoint(world, viewMatrix(), projectionMatrix());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::mat4& viewM,
                                     const glm::mat4& projection) const {
    const glm::vec4 view = viewM * glm::vec4(world, 1);
    glm::vec4 clip = projection * view;
    // In perspective a point in the camera's own plane has w 0; the small value avoids dividing by
    // zero.
    if (clip.w == 0) clip.w = 1e-6f;
    const glm::vec3 ndc = glm::vec3(clip) / (orthographic ? 1.0f : clip.w);
    return {(ndc.x * 0.5f + 0.5f) * kScreenWidth, (ndc.y * 0.5f + 0.5f) * kScreenHeight, -view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float nx = screen.x / kScreenWidth * 2 - 1, ny = screen.y / kScreenHeight * 2 - 1;
    glm::vec3 viewPoint;
    if (orthographic) {
        viewPoint = {nx * orthographicSize * aspect(), ny * orthographicSize, -screen.z};
    } else {
        // Half the view height at distance 1: 60 degrees gives 0.577, so at z = 10 the top edge is
        // 5.77 units up.
        const float tanHalf = std::tan(glm::radians(fieldOfView) / 2);
        viewPoint = {nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, -screen.z};
    }
    return glm::vec3(glm::inverse(viewMatrix()) * glm::vec4(viewPoint, 1));
}

POPTOWN_REFLECT(Camera)

} // namespace engine
