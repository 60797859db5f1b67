#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "game/assets/AssetLoadHandle.h"
#include "game/assets/BundleData.h"
#include "game/core/Singleton.h"

struct zip;
namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The game's single door to its assets: synchronous loads and instances by address, the configuration
// archive's table files, and a file-based route to plain asset bundles.
class ResourceMgr : public Singleton<ResourceMgr> {
public:
    ResourceMgr() = default;
    ~ResourceMgr() override;
    ResourceMgr(const ResourceMgr&) = delete;
    ResourceMgr& operator=(const ResourceMgr&) = delete;

    // The opened configuration archive, kept open for the run.
    zip* csvZip = nullptr;
    bool isAssetBundleMode = true;
    std::map<std::string, std::unique_ptr<BundleData>> bundleDic;

    // The boot's "start the asset system" step: the asset database needs no start of its own.
    void InitializeAsync() {}

    // Loads the asset of type T at file (one reference; release with Release).
    template <class T>
    T* SyncLoadAsset(const std::string& file, bool changeSlash = true, bool = false) {
        return engine::AssetDatabase::Load<T>(Address(file, changeSlash));
    }
    // The same, handing the load's handle back (release with ReleaseHandle).
    template <class T>
    T* SyncLoadAsset(const std::string& file, AssetLoadHandle& handle, bool changeSlash = true) {
        const std::string address = Address(file, changeSlash);
        T* asset = engine::AssetDatabase::Load<T>(address);
        handle = AssetLoadHandle{address, asset};
        return asset;
    }
    // Instantiates the template at path under parent (local placement); release with ReleaseInstanceObject.
    engine::GameObject* SyncInstantiatePrefab(const std::string& path, engine::Transform* parent, bool changeSlash = true);
    engine::GameObject* SyncLoadWindowInstance(const std::string& path, bool changeSlash = true);
    void ReleaseInstanceObject(engine::GameObject* instance);

    template <class T>
    void Release(const T* asset) {
        if (asset) engine::AssetDatabase::Release<T>(asset);
    }
    // Releases the load behind the handle; the handle is emptied, so a second release does nothing.
    void ReleaseHandle(AssetLoadHandle& handle);

    // A configuration archive is a few kilobytes: bounds on one table and on all of them together.
    static constexpr uint64_t maxTableBytes = uint64_t{4} << 20;
    static constexpr uint64_t maxTablesBytes = uint64_t{16} << 20;
    // The unscrambled bytes of entry csvName of the configuration archive csvZipName, or none, the
    // reason in csvError(). A damaged or missing entry is logged; an archive that cannot be opened is
    // not (every table would say it): the caller says it once.
    std::optional<std::vector<uint8_t>> LoadCSVBytes(const std::string& csvZipName, const std::string& csvName);
    // Why the last table could not be read from the archive; empty when it could.
    const std::string& csvError() const { return csvError_; }

    // Opens (once) the plain asset bundle in the file at path; null (logged) when it cannot be opened.
    BundleData* GetAssetbundleData(const std::string& path);
    std::shared_ptr<engine::TextAsset> LoadTextAsset(const std::string& abPath, const std::string& filePath);

    static std::string Address(std::string file, bool changeSlash) {
        if (changeSlash) std::replace(file.begin(), file.end(), '\\', '/');
        return file;
    }

private:
    engine::TextAsset* csvZipBytes_ = nullptr; // the archive's raw asset, held while csvZip reads it
    uint64_t csvInflated_ = 0;                 // bytes of tables taken from the archive so far
    std::string csvError_;
    std::string csvOpenError_; // the archive could not be opened: every table fails with this
};
