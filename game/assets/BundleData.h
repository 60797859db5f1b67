/*
 * Owns one opened AssetBundle together with its path and hands out shared assets from it. A null
 * bundle is allowed: lookups then find nothing.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/assets/AssetBundle.h"

// One asset bundle opened from a file.
class BundleData {
public:
    // Inside the parentheses the names mean the parameters, which hide the members of the same
    // name.
    BundleData(std::unique_ptr<AssetBundle> bundle, std::string assetPath)
        : bundle(std::move(bundle)), assetPath(std::move(assetPath)) {}
    virtual ~BundleData() = default;

    std::unique_ptr<AssetBundle> bundle;
    std::string assetPath;

    // One asset of the bundle by name, or null (logged).
    template <class T = engine::TextAsset>
    std::shared_ptr<T> Load(const std::string& name) {
        // Any other asset type is refused at compile time.
        static_assert(std::is_same_v<T, engine::TextAsset>, "plain asset bundles hold text assets");
        std::shared_ptr<T> asset = bundle ? bundle->LoadAsset(name) : nullptr;
        if (!asset) engine::Log::Error("no asset name:" + name);
        return asset;
    }
    template <class T = engine::TextAsset>
    std::vector<std::shared_ptr<T>> LoadAll() {
        static_assert(std::is_same_v<T, engine::TextAsset>, "plain asset bundles hold text assets");
        return bundle ? bundle->LoadAllAssets() : std::vector<std::shared_ptr<T>>{};
    }
    virtual void Unload(bool all) {
        if (bundle) bundle->Unload(all);
        // From here on Load logs and returns null, LoadAll returns an empty list, and a second
        // Unload does nothing.
        bundle.reset();
    }
};
