#include "game/assets/ResourceMgr.h"

#include <zip.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/assets/PathMgr.h"
#include "game/assets/ZipHelper.h"

using engine::Log;

ResourceMgr::~ResourceMgr() {
    if (csvZip) zip_discard(csvZip);
}

engine::GameObject* ResourceMgr::SyncInstantiatePrefab(const std::string& path, engine::Transform* parent, bool changeSlash) {
    return engine::AssetDatabase::Instantiate(Address(path, changeSlash), parent);
}

engine::GameObject* ResourceMgr::SyncLoadWindowInstance(const std::string& path, bool changeSlash) {
    // Windows draw on the screen canvas of their prefab; pointing it at the UI camera comes with the canvas.
    return SyncInstantiatePrefab(path, nullptr, changeSlash);
}

void ResourceMgr::ReleaseInstanceObject(engine::GameObject* instance) {
    if (instance) engine::AssetDatabase::ReleaseInstance(instance);
}

void ResourceMgr::ReleaseHandle(AssetLoadHandle& handle) {
    if (handle.IsValid()) engine::AssetDatabase::Release<void>(handle.asset);
    handle = AssetLoadHandle{};
}

std::optional<std::vector<uint8_t>> ResourceMgr::LoadCSVBytes(const std::string& csvZipName, const std::string& csvName) {
    if (csvZipName.empty() || csvName.empty()) return std::nullopt;
    if (!csvZip) {
        const std::string address = PathMgr::Instance().aaPath + "/" + "AssetBundleRoot/" + csvZipName;
        engine::TextAsset* raw = SyncLoadAsset<engine::TextAsset>(address, true);
        if (!raw) return std::nullopt;
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* src = zip_source_buffer_create(raw->bytes.data(), raw->bytes.size(), 0, &err);
        zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
        if (!za) {
            Log::Error("cannot open the configuration archive " + address + ": " + zip_error_strerror(&err));
            if (src) zip_source_free(src);
            zip_error_fini(&err);
            Release(raw);
            return std::nullopt;
        }
        zip_error_fini(&err);
        csvZip = za;
        csvZipBytes_ = raw;
    }
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = ZipHelper::ExtractFileToMemory(csvZip, csvName);
    } catch (const std::exception& e) {
        // A damaged entry costs its table, not the boot.
        Log::Error(std::string("cannot read ") + csvName + " from " + csvZipName + ": " + e.what());
        return std::nullopt;
    }
    if (bytes) ZipHelper::Decrypt(*bytes, static_cast<int>(bytes->size()));
    return bytes;
}

BundleData* ResourceMgr::GetAssetbundleData(const std::string& path) {
    if (auto it = bundleDic.find(path); it != bundleDic.end()) return it->second.get();
    std::unique_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(path);
    if (!bundle) {
        Log::Error("no assetbunle path:" + path);
        return nullptr;
    }
    auto data = std::make_unique<BundleData>(std::move(bundle), path);
    BundleData* result = data.get();
    bundleDic.emplace(path, std::move(data));
    return result;
}

std::shared_ptr<engine::TextAsset> ResourceMgr::LoadTextAsset(const std::string& abPath, const std::string& filePath) {
    if (abPath.empty() || filePath.empty() || !isAssetBundleMode) return nullptr;
    BundleData* data = GetAssetbundleData(abPath);
    return data ? data->Load<engine::TextAsset>(filePath) : nullptr;
}
