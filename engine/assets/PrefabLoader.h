#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;
struct Prefab;

// Builds objects from prefab and scene JSON: components by type name, fields by reflection,
// "@path" references bound once every object exists, nested prefabs with per-component overrides.
// Awake / OnEnable run after the whole tree is built. Problems are logged with file and object path;
// the rest still loads.
class PrefabLoader {
public:
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent);
    // Builds the roots of the scene file "<address>.scene" into `scene`.
    static bool BuildScene(const std::string& address, Scene& scene);
    // Builds one object tree from JSON (tests, tools); `file` names the source in messages.
    static GameObject* Build(const nlohmann::json& root, Transform* parent, const std::string& file);
};

} // namespace engine
