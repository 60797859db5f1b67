/*
 * Packs a folder of tables into a scrambled ZIP archive and opens text containers for reading. A
 * TextBundle works through either a ZIP handle or an AssetBundle, chosen by its isZip flag. The
 * build scrambles a copy, so the source folder stays readable.
 */
#include "game/assets/BuildBundle.h"

#include <filesystem>
#include <zip.h>

#include "engine/core/Log.h"
#include "game/assets/IOUtils.h"
#include "game/assets/ZipHelper.h"

namespace fs = std::filesystem;

BuildBundle::TextBundle::TextBundle(std::unique_ptr<AssetBundle> b, const std::string& path, bool isZip)
    : BundleData(std::move(b), path), _isZip(isZip) {
    if (_isZip) {
        int err = 0;
        _zipFile = zip_open(path.c_str(), ZIP_RDONLY, &err);
        if (!_zipFile) engine::Log::Error("cannot open the ZIP archive " + path + " (error " + std::to_string(err) + ")");
        else if (!Password.empty()) zip_set_default_password(_zipFile, Password.c_str());
    } else {
        // The container is opened from path here, replacing any bundle passed to the constructor.
        bundle = AssetBundle::LoadFromFile(path);
        if (!bundle) engine::Log::Error("no assetbunle path:" + path);
    }
}

BuildBundle::TextBundle::~TextBundle() {
    // zip_discard closes the archive without writing anything back.
    if (_zipFile) zip_discard(_zipFile);
}

std::optional<std::vector<uint8_t>> BuildBundle::TextBundle::LoadBytes(const std::string& assetPath) {
    if (_isZip) return ZipHelper::ExtractFileToMemory(_zipFile, assetPath);
    if (!bundle) return std::nullopt;
    auto asset = bundle->LoadAsset(assetPath);
    if (!asset) return std::nullopt;
    return asset->bytes;
}

void BuildBundle::TextBundle::Unload(bool all) {
    if (_zipFile) {
        zip_discard(_zipFile);
        // Cleared so that the destructor does not discard the handle a second time.
        _zipFile = nullptr;
    } else {
        BundleData::Unload(all);
    }
}

bool BuildBundle::BuildTextBundle(const std::string& sourcePath, const std::string& targetPath, const std::string& abName) {
    if (sourcePath.empty()) return true;
    // For "content/tables" the work folder is "content/Temp". It is emptied before the copy and
    // removed at the end, so nothing else can be kept there.
    const std::string work = (fs::path(sourcePath) / "../Temp").lexically_normal().string();
    IOUtils::DeleteAllInDirectory(work);
    IOUtils::CopyAllDirectoryToTarget(sourcePath, work, "*", false, true);
    // Must come before Zip, so that the archive holds the scrambled bytes.
    ZipHelper::EncryptAllFilesInDirectory(work);
    ZipHelper::Zip(work, (fs::path(targetPath) / abName).string(), "*", 3, false);
    std::error_code ec;
    // With an error code passed in, a failed removal does not throw, and the build still reports
    // success.
    fs::remove_all(work, ec);
    return true;
}
