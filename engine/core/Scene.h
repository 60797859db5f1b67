#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A set of root objects loaded together and unloaded together.
class Scene {
public:
    explicit Scene(std::string name, std::string address = {}) : name_(std::move(name)), address_(std::move(address)) {}
    const std::string& name() const { return name_; }
    const std::string& address() const { return address_; }
    const std::vector<Transform*>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool isLoaded() const { return loaded_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;
    std::string name_, address_;
    std::vector<Transform*> roots_;
    bool loaded_ = true;
};

// Loads scenes by address over several frames, replacing every loaded scene but the persistent one.
class SceneManager {
public:
    // Builds the objects of the scene file at `address` into `scene`; returns false when it cannot.
    using Builder = std::function<bool(const std::string& address, Scene& scene)>;
    static void SetBuilder(Builder builder);
    static const Builder& builder();

    static AsyncOperationPtr LoadSceneAsync(const std::string& address);
    static Scene* GetActiveScene();
    static Scene* persistentScene();
    static std::vector<Scene*> loadedScenes(); // persistent scene excluded
    static bool isLoading();
};

} // namespace engine
