#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OpenALAudio.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Never destroyed: sources going down during static teardown still find a backend.
std::unique_ptr<AudioBackend>& Current() {
    static auto* backend = new std::unique_ptr<AudioBackend>(std::make_unique<NullAudio>());
    return *backend;
}
} // namespace

AudioBackend& Audio::Backend() { return *Current(); }

bool Audio::OpenDevice() {
    if (auto al = OpenALAudio::Open()) {
        Current() = std::move(al);
        Log::Info("Audio: OpenAL device open");
        return true;
    }
    UseNull();
    return false;
}

void Audio::UseNull() { Current() = std::make_unique<NullAudio>(); }

void Audio::Set(std::unique_ptr<AudioBackend> backend) {
    if (backend) Current() = std::move(backend);
}

} // namespace engine
