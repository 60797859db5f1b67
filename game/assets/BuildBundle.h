#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/assets/BundleData.h"

struct zip;

// The content-build step that turns a folder of tables into the scrambled archive the game loads.
class BuildBundle {
public:
    // A text container: an asset bundle, or a ZIP archive.
    class TextBundle : public BundleData {
    public:
        // Nothing sets it, so archives are opened without a password.
        static inline std::string Password;

        TextBundle(std::unique_ptr<AssetBundle> bundle, const std::string& path, bool isZip);
        ~TextBundle() override;
        TextBundle(const TextBundle&) = delete;
        TextBundle& operator=(const TextBundle&) = delete;

        // The bytes of one text file of the container (not unscrambled), or none.
        std::optional<std::vector<uint8_t>> LoadBytes(const std::string& assetPath);
        void Unload(bool all) override;

        bool _isZip = false;
        zip* _zipFile = nullptr;
    };

    // Copies sourcePath to the work folder "../Temp" beside it, scrambles every file there, packs it into
    // targetPath/abName (compression level 3, entry times not kept) and deletes the work folder.
    static bool BuildTextBundle(const std::string& sourcePath, const std::string& targetPath, const std::string& abName);
};
