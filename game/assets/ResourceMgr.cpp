/*
 * Turns paths into asset addresses and passes loads, instances and releases on to
 * engine::AssetDatabase. For table files, LoadCSVBytes opens the configuration archive on first
 * use, keeps it open in csvZip, then extracts one entry per call and unscrambles it. Plain asset
 * bundles take a separate route, in which GetAssetbundleData caches them by path for
 * LoadTextAsset.
 */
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
    csvError_.clear();
    if (csvZipName.empty() || csvName.empty()) return std::nullopt;
    auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
        csvError_ = why;
        Log::Error(why);
        return std::nullopt;
    };
    const std::string address = PathMgr::Instance().aaPath + "/" + "AssetBundleRoot/" + csvZipName;
    // A failed open is final for this object: later calls repeat the stored reason without trying
    // again.
    if (!csvOpenError_.empty()) {
        csvError_ = csvOpenError_;
        return std::nullopt;
    }
    if (!csvZip) {
        engine::TextAsset* raw = SyncLoadAsset<engine::TextAsset>(address, true);
        // Not logged here: every table fails the same way, and the one who preloads says it once.
        if (!raw) {
            csvError_ = csvOpenError_ = "the configuration archive " + address + " is missing or cannot be read";
            return std::nullopt;
        }
        zip_error_t err;
        zip_error_init(&err);
        // The 0 leaves the bytes with raw and the source merely reads them, so raw must stay
        // loaded as long as the archive is open.
        zip_source_t* src = zip_source_buffer_create(raw->bytes.data(), raw->bytes.size(), 0, &err);
        // Consistency checks catch a cut or patched archive at open rather than table by table.
        zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
        if (za && zip_get_num_entries(za, 0) <= 0) {
            // An empty file opens as an empty archive: for the tables it is as damaged as any.
            zip_discard(za);
            za = nullptr;
            src = nullptr; // the archive owned it
            zip_error_set(&err, ZIP_ER_NOZIP, 0);
        }
        if (!za) {
            // The text may belong to err, so it is copied before zip_error_fini.
            const std::string why = zip_error_strerror(&err);
            // A failed open leaves the source with the caller. It goes before raw, whose bytes it
            // refers to.
            if (src) zip_source_free(src);
            zip_error_fini(&err);
            Release(raw);
            csvError_ = csvOpenError_ = "cannot open the configuration archive " + address + ": " + why;
            return std::nullopt;
        }
        zip_error_fini(&err);
        csvZip = za;
        csvZipBytes_ = raw;
    }
    std::optional<std::vector<uint8_t>> bytes;
    // An exception means that the entry exists but cannot be read, and an empty result that there
    // is no such file; the two get different messages.
    try {
        bytes = ZipHelper::ExtractFileToMemory(csvZip, csvName, maxTableBytes);
    } catch (const std::exception& e) {
        return fail("cannot read " + csvName + " from " + address + ": " + e.what());
    }
    if (!bytes) return fail("the configuration archive " + address + " has no " + csvName);
    // Each extraction counts, also a repeated one. Four tables of the full 4 MiB reach exactly 16
    // MiB and still pass; one byte more fails.
    csvInflated_ += bytes->size();
    if (csvInflated_ > maxTablesBytes)
        return fail("the tables of " + address + " are larger than the limit of " + std::to_string(maxTablesBytes) +
                    " bytes");
    // The cast cannot overflow, since maxTableBytes holds a table to 4 MiB.
    ZipHelper::Decrypt(*bytes, static_cast<int>(bytes->size()));
    return bytes;
}

// The bundle stays owned by bundleDic, so the pointer is good only while its entry is there. A
// failed load is not cached, and the next call tries the file again.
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

// Empty names and a switched-off isAssetBundleMode give null without a log line; a bundle that
// cannot be opened is logged by GetAssetbundleData.
std::shared_ptr<engine::TextAsset> ResourceMgr::LoadTextAsset(const std::string& abPath, const std::string& filePath) {
    if (abPath.empty() || filePath.empty() || !isAssetBundleMode) return nullptr;
    BundleData* data = GetAssetbundleData(abPath);
    return data ? data->Load<engine::TextAsset>(filePath) : nullptr;
}
