#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <unordered_map>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/FileStamp.h"
#include "engine/core/Log.h"

namespace engine {

const std::vector<int16_t>& AudioData::Pcm() {
    if (decoded_) return pcm_;
    decoded_ = true;
    int channels = 0, rate = 0;
    short* out = nullptr;
    const int frames = stb_vorbis_decode_memory(ogg_->data(), static_cast<int>(ogg_->size()), &channels, &rate, &out);
    if (frames > 0 && out) pcm_.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    free(out);
    return pcm_;
}

namespace {
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
} // namespace

bool AudioClip::ReadOggInfo(const std::vector<uint8_t>& b, int& channels, int& frequency, uint32_t& samples) {
    // The identification header opens the first page; the length is the granule position of the
    // last page (the one flagged end of stream), as a decoder would report it.
    constexpr size_t kHead = 27;
    size_t at = 0;
    bool first = true, sawEnd = false;
    uint32_t lo = 0, hi = 0;
    while (at + kHead <= b.size() && !sawEnd) {
        const uint8_t* page = b.data() + at;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') return false;
        const size_t segments = page[26];
        if (at + kHead + segments > b.size()) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += page[kHead + i];
        const size_t data = at + kHead + segments;
        if (data + body > b.size()) return false;
        if (first) {
            const uint8_t* id = b.data() + data;
            if (body < 16 || id[0] != 1 || std::string(reinterpret_cast<const char*>(id + 1), 6) != "vorbis") return false;
            channels = id[11];
            frequency = static_cast<int>(Le32(id + 12));
            first = false;
        }
        lo = Le32(page + 6), hi = Le32(page + 10);
        sawEnd = (page[5] & 4) != 0;
        at = data + body;
    }
    if (first || channels <= 0 || frequency <= 0) return false;
    if (lo == 0xffffffffu && hi == 0xffffffffu) lo = 0, hi = 0; // unknown
    samples = hi ? 0xfffffffeu : lo;
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::vector<uint8_t> bytes, const std::string& label) {
    return FromOgg(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), label);
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::shared_ptr<const std::vector<uint8_t>> shared, const std::string& label) {
    const std::vector<uint8_t>& bytes = *shared;
    auto clip = std::make_shared<AudioClip>();
    // The headers give format and length without setting up a decoder; odd files go to the decoder.
    if (!ReadOggInfo(bytes, clip->channels, clip->frequency, clip->samples)) {
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
        if (!v) {
            Log::Error("AudioClip: not an ogg vorbis file: " + label);
            return nullptr;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(v);
        clip->channels = info.channels;
        clip->frequency = static_cast<int>(info.sample_rate);
        clip->samples = stb_vorbis_stream_length_in_samples(v);
        stb_vorbis_close(v);
    }
    clip->length = clip->frequency > 0 ? static_cast<float>(clip->samples) / static_cast<float>(clip->frequency) : 0;
    clip->name = std::filesystem::path(label).stem().string();
    clip->data = std::make_shared<AudioData>(std::move(shared));
    return clip;
}

namespace {
// The ogg bytes of clips read before, with what tells their file apart without reading it (inode,
// size, change times). A clip comes back after every unused-asset unload; its file is then not read
// again while it is unchanged. Only bytes are kept: each load still makes a new clip (sources that
// hold the old one by weak pointer see it go at the unload) and decodes on its own.
struct KnownOgg {
    FileStamp stamp;
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};
constexpr size_t kKnownOggBudget = size_t{4} << 20; // effects are a few kilobytes; music is read as before
std::unordered_map<std::string, KnownOgg>& KnownOggs() {
    static auto& known = *new std::unordered_map<std::string, KnownOgg>;
    return known;
}
size_t& KnownOggBytes() {
    static size_t bytes = 0;
    return bytes;
}

bool ReadWhole(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::shared_ptr<AudioClip> LoadOgg(const std::string& address, const std::filesystem::path& file) {
    auto& known = KnownOggs();
    FileStamp before;
    const bool stamped = AssetDatabase::StampOf(address, before); // as the lookup that gave `file` saw it
    if (auto it = known.find(file.native()); it != known.end()) {
        if (stamped && it->second.stamp == before) return AudioClip::FromOgg(it->second.bytes, address);
        KnownOggBytes() -= it->second.bytes->size();
        known.erase(it);
    }
    std::vector<uint8_t> read;
    if (!ReadWhole(file, read)) {
        Log::Error("AssetDatabase: cannot read " + address);
        return nullptr;
    }
    auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(read));
    FileStamp after;
    const bool keep = stamped && FileStamp::Of(file, after) && after == before &&
                      KnownOggBytes() + bytes->size() <= kKnownOggBudget;
    auto clip = AudioClip::FromOgg(bytes, address);
    // Only files that made a clip: a bad one is read (and logged) again at each load, as before.
    if (clip && keep) {
        KnownOggBytes() += bytes->size();
        known.insert_or_assign(file.native(), KnownOgg{before, std::move(bytes)});
    }
    return clip;
}
} // namespace

void RegisterAudioAssetLoaders() { AssetDatabase::RegisterLoader<AudioClip>(LoadOgg); }

} // namespace engine
