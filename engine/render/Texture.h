#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A picture asset as the scene sees it: its address, file and size. The renderer decodes the
// pixels when it first draws it; headless runs never do.
class Texture {
public:
    std::string address;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
    int channels = 0;

    // Null (with a log line) when the file is not a picture stb_image knows.
    static std::shared_ptr<Texture> Probe(const std::string& address, const std::filesystem::path& file);
};

// Teaches the asset database to load .png and .jpg files as Texture.
void RegisterTextureAssetLoaders();

} // namespace engine
