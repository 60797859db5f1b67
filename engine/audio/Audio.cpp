/*
 * Holds the current audio backend and swaps it between null and OpenAL. An early call can start
 * opening the device on a worker thread; the later open call collects that result, or opens
 * directly when none is pending, and only then replaces the backend.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OpenALAudio.h"
#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <future>
#endif

namespace engine {
namespace {
// Never destroyed: sources going down during static teardown still find a backend.
std::unique_ptr<AudioBackend>& Current() {
    static auto* backend = new std::unique_ptr<AudioBackend>(std::make_unique<NullAudio>());
    return *backend;
}
} // namespace

// The reference lasts only until the next swap destroys the backend, so fetch it anew rather than
// keep it.
AudioBackend& Audio::Backend() { return *Current(); }

#ifndef __EMSCRIPTEN__
namespace {
struct Opening {
    std::unique_ptr<OpenALAudio> device;
    std::string why;
};
std::future<Opening>& Begun() {
    static std::future<Opening> begun;
    return begun;
}
} // namespace

void Audio::BeginOpeningDevice() {
    if (Begun().valid()) return;
    Begun() = std::async(std::launch::async, [] {
        Opening o;
        o.device = OpenALAudio::TryOpen(o.why);
        return o;
    });
}
#else
void Audio::BeginOpeningDevice() {} // no threads in the browser: OpenDevice opens it
#endif

bool Audio::OpenDevice() {
    std::unique_ptr<OpenALAudio> al;
    std::string why;
#ifndef __EMSCRIPTEN__
    if (Begun().valid()) {
        // get() waits for the worker and leaves the future invalid, so a second OpenDevice opens
        // afresh instead of collecting twice.
        Opening o = Begun().get();
        al = std::move(o.device);
        why = std::move(o.why);
    } else
#endif
        al = OpenALAudio::TryOpen(why);
    if (al) {
        Current() = std::move(al);
        Log::Info("Audio: OpenAL device open");
        return true;
    }
    Log::Warning(why);
    UseNull();
    return false;
}

void Audio::UseNull() {
#ifndef __EMSCRIPTEN__
    if (Begun().valid()) Begun().get(); // a device opened and never taken is closed
#endif
    Current() = std::make_unique<NullAudio>();
}

void Audio::Set(std::unique_ptr<AudioBackend> backend) {
    if (backend) Current() = std::move(backend);
}

} // namespace engine
