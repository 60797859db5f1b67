#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The encoded ogg bytes of a clip and, once a backend asks, its 16-bit PCM. Voices share it so a
// clip released while still sounding keeps its samples until the voice ends.
class AudioData {
public:
    // The bytes are shared: a clip made again from kept bytes copies none.
    explicit AudioData(std::shared_ptr<const std::vector<uint8_t>> ogg) : ogg_(std::move(ogg)) {}
    // Interleaved samples, decoded on the first call; empty when decoding fails.
    const std::vector<int16_t>& Pcm();
    const std::vector<uint8_t>& ogg() const { return *ogg_; }

private:
    std::shared_ptr<const std::vector<uint8_t>> ogg_;
    std::vector<int16_t> pcm_;
    bool decoded_ = false;
};

// A sound asset: an ogg file read once, with its format and length known without decoding it.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    std::string name;     // the file name without extension
    int channels = 0;
    int frequency = 0;
    uint32_t samples = 0; // per channel
    float length = 0;     // seconds
    std::shared_ptr<AudioData> data;

    // Null (with a log line naming `label`) when the bytes are not an ogg vorbis stream.
    static std::shared_ptr<AudioClip> FromOgg(std::vector<uint8_t> bytes, const std::string& label);
    static std::shared_ptr<AudioClip> FromOgg(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& label);
    // Format and length from the ogg pages alone; false when the bytes do not read as ogg vorbis.
    static bool ReadOggInfo(const std::vector<uint8_t>& bytes, int& channels, int& frequency, uint32_t& samples);
};

// Teaches the asset database to load .ogg files as AudioClip.
void RegisterAudioAssetLoaders();

} // namespace engine
