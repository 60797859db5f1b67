#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Raw bytes of a file asset (tables, archives, any text).
struct TextAsset {
    std::vector<uint8_t> bytes;
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct Prefab;    // engine/assets/Prefab.h
struct FileStamp; // engine/core/FileStamp.h

// Assets by address: address -> file below a content root, cached typed loads with reference counts,
// prefab instances. A missing address is one logged error and a null result.
class AssetDatabase {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& address, const std::filesystem::path& file)>;

    // The file for an address, or empty when no content root holds it.
    static std::filesystem::path Resolve(const std::string& address);
    static bool Exists(const std::string& address) { return !Resolve(address).empty(); }
    // The stamp of that file, as of the last look at the disk while no change was noticed since
    // (loaders that keep what they read use it instead of looking again).
    static bool StampOf(const std::string& address, FileStamp& stamp);

    // Teaches the database how to load assets of type T from a file.
    template <class T>
    static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&, const std::filesystem::path&)> fn) {
        AddLoader(typeid(T), [fn](const std::string& a, const std::filesystem::path& f) -> std::shared_ptr<void> {
            return fn(a, f);
        });
    }

    // Assets of type T outlive the unused-asset unload (bounded, least recently used first) and are
    // taken up again while their file is unchanged; for types whose loader reads nothing but the file.
    template <class T>
    static void KeepAfterUnload() {
        KeepAfterUnload(typeid(T));
    }

    // One reference more to the asset (loaded on the first); null when it cannot be loaded.
    template <class T>
    static T* Load(const std::string& address) {
        return static_cast<T*>(LoadUntyped(typeid(T), address));
    }
    // One reference less; without references the asset stays cached until UnloadUnusedAssets.
    template <class T>
    static void Release(const std::string& address) {
        ReleaseUntyped(typeid(T), address);
    }
    template <class T>
    static void Release(const T* asset) {
        ReleaseAsset(asset);
    }
    template <class T>
    static int RefCount(const std::string& address) {
        return RefCountUntyped(typeid(T), address);
    }

    // Builds objects from the prefab at `address` under `parent` (local placement). Release with ReleaseInstance.
    static GameObject* Instantiate(const std::string& address, Transform* parent = nullptr);
    // Destroys the instance and releases its prefab.
    static void ReleaseInstance(GameObject* instance);
    static bool IsInstance(const GameObject* go);

    // Counts the unused-asset unloads (and resets): a loaded asset stays loaded until the count changes.
    static uint64_t UnloadCount();

    // Everything still held: "address (type) x count" lines.
    static std::vector<std::string> Held();
    // Drops the prefab references of instances whose objects went with their scene, then every
    // asset nothing holds.
    static void UnloadUnusedAssets();
    // Logs what is still held (debug builds call this at exit).
    static void ReportLeaks();
    static void ResetForTests();

private:
    static void AddLoader(std::type_index type, Loader loader);
    static void KeepAfterUnload(std::type_index type);
    static void* LoadUntyped(std::type_index type, const std::string& address);
    static void ReleaseUntyped(std::type_index type, const std::string& address);
    static void ReleaseAsset(const void* asset);
    static int RefCountUntyped(std::type_index type, const std::string& address);
};

// The loaders for TextAsset and Prefab, and the scene builder for scene addresses.
void RegisterFileAssetLoaders();

} // namespace engine
