#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

const std::vector<int16_t>& AudioData::Pcm() {
    if (decoded_) return pcm_;
    decoded_ = true;
    int channels = 0, rate = 0;
    short* out = nullptr;
    const int frames = stb_vorbis_decode_memory(ogg_.data(), static_cast<int>(ogg_.size()), &channels, &rate, &out);
    if (frames > 0 && out) pcm_.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    free(out);
    return pcm_;
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::vector<uint8_t> bytes, const std::string& label) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v) {
        Log::Error("AudioClip: not an ogg vorbis file: " + label);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    clip->channels = info.channels;
    clip->frequency = static_cast<int>(info.sample_rate);
    clip->samples = stb_vorbis_stream_length_in_samples(v);
    clip->length = clip->frequency > 0 ? static_cast<float>(clip->samples) / static_cast<float>(clip->frequency) : 0;
    stb_vorbis_close(v);
    clip->name = std::filesystem::path(label).stem().string();
    clip->data = std::make_shared<AudioData>(std::move(bytes));
    return clip;
}

void RegisterAudioAssetLoaders() {
    AssetDatabase::RegisterLoader<AudioClip>(
        [](const std::string& address, const std::filesystem::path& file) -> std::shared_ptr<AudioClip> {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                Log::Error("AssetDatabase: cannot read " + address);
                return nullptr;
            }
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return AudioClip::FromOgg(std::move(bytes), address);
        });
}

} // namespace engine
