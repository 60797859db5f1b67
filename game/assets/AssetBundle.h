#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"

// A plain asset bundle: an uncompressed TAR file whose file entries are the bundle's assets, named by
// their paths inside it. Read whole into memory when opened.
class AssetBundle {
public:
    // The bundle in the file at path, or null (logged) when it cannot be read.
    static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path);

    // The asset named name (exact name first, then ignoring letter case), or null.
    std::shared_ptr<engine::TextAsset> LoadAsset(const std::string& name) const;
    std::vector<std::shared_ptr<engine::TextAsset>> LoadAllAssets() const;
    std::vector<std::string> GetAllAssetNames() const;
    // Drops the bundle's contents; with all, also the assets handed out (they are shared, so held copies live on).
    void Unload(bool all);

private:
    std::map<std::string, std::shared_ptr<engine::TextAsset>> assets_;
};
