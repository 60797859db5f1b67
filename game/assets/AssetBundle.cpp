/*
 * Reads a TAR file through libarchive into a map from entry path to shared bytes. LoadFromFile
 * does all the file work, and the other methods use only the map. A failure part way through gives
 * null, not a partly filled bundle.
 */
#include "game/assets/AssetBundle.h"

#include <archive.h>
#include <archive_entry.h>
#include <strings.h>

#include "engine/core/Log.h"
#include "game/assets/ZipHelper.h"

namespace {
// Lets unique_ptr free the reader on every return path.
struct ReadDeleter {
    void operator()(struct archive* a) const { archive_read_free(a); }
};
} // namespace

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::unique_ptr<struct archive, ReadDeleter> a(archive_read_new());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), path.c_str(), 10240) != ARCHIVE_OK) return nullptr;
    auto bundle = std::make_unique<AssetBundle>();
    archive_entry* entry = nullptr;
    while (true) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // Codes below ARCHIVE_WARN are failures; a mere warning still leaves a usable entry.
        if (r < ARCHIVE_WARN) return nullptr;
        // Directories and links are skipped, as only regular files become assets.
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        auto asset = std::make_shared<engine::TextAsset>();
        uint8_t buffer[ZipHelper::BUFFER_SIZE];
        la_ssize_t n;
        while ((n = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) asset->bytes.insert(asset->bytes.end(), buffer, buffer + n);
        // The read loop stops on 0 at the entry's end and on a negative value for an error, so the
        // two are told apart here.
        if (n < 0) return nullptr;
        const char* name = archive_entry_pathname(entry);
        // When two entries share a path, the later one replaces the earlier.
        bundle->assets_[name ? name : ""] = std::move(asset);
    }
    return bundle;
}

std::shared_ptr<engine::TextAsset> AssetBundle::LoadAsset(const std::string& name) const {
    if (auto it = assets_.find(name); it != assets_.end()) return it->second;
    // The scan follows the map's order: with "A.csv" and "a.csv" stored, asking for "A.CSV" gives
    // "A.csv", as capitals sort first.
    for (const auto& [n, a] : assets_)
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return a;
    return nullptr;
}

std::vector<std::shared_ptr<engine::TextAsset>> AssetBundle::LoadAllAssets() const {
    std::vector<std::shared_ptr<engine::TextAsset>> all;
    for (const auto& [n, a] : assets_) all.push_back(a);
    return all;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& [n, a] : assets_) names.push_back(n);
    return names;
}

void AssetBundle::Unload(bool) { assets_.clear(); }
