/*
 * Reads a picture's width, height and channel count through stb_image without decoding its pixels,
 * and registers that probe with the asset database as the loader that makes Texture assets.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Texture> Texture::Probe(const std::string& address, const std::filesystem::path& file) {
    auto t = std::make_shared<Texture>();
    if (!stbi_info(file.c_str(), &t->width, &t->height, &t->channels)) {
        Log::Error("Texture: not a picture: " + address);
        return nullptr;
    }
    t->address = address;
    t->file = file;
    return t;
}

void RegisterTextureAssetLoaders() { AssetDatabase::RegisterLoader<Texture>(&Texture::Probe); }

} // namespace engine
