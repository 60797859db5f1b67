/*
 * Plays clips through OpenAL on one device and context that live as long as the object. Start
 * uploads a clip's samples once, through BufferFor, and gives each voice its own source on that
 * shared buffer. A buffer counts its voices and only watches its samples, while a voice owns a
 * share of them. Finished voices are noticed by polling: Update, which Start also runs, frees
 * their sources and then the buffers nobody needs.
 */
#include "engine/audio/OpenALAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<OpenALAudio> OpenALAudio::Open() {
    std::string why;
    auto al = TryOpen(why);
    if (!al) Log::Warning(why);
    return al;
}

std::unique_ptr<OpenALAudio> OpenALAudio::TryOpen(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "Audio: no OpenAL device, sound is off";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Each failure releases what was opened so far, the context before the device it belongs to.
    if (!context || !alcMakeContextCurrent(context)) {
        why = "Audio: no OpenAL context, sound is off";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenALAudio>(new OpenALAudio(device, context));
}

OpenALAudio::~OpenALAudio() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses. Both need the current context, so it is detached and destroyed only afterwards, and
    // the device closes last.
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [data, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Returns the AL buffer for the clip's samples, uploading them on first use, or 0 on failure. The
// key is the address of the samples, so clips that share them share one buffer.
unsigned int OpenALAudio::BufferFor(const AudioClip& clip) {
    auto it = buffers_.find(clip.data.get());
    if (it != buffers_.end()) {
        if (!it->second.data.expired()) return it->second.id;
        // A new clip at the address of one that is gone (and unused, or it would not be gone).
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    const std::vector<int16_t>& pcm = clip.data->Pcm();
    if (pcm.empty() || (clip.channels != 1 && clip.channels != 2)) {
        Log::Error("Audio: cannot decode " + clip.name);
        return 0;
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.frequency);
    // AL keeps its first error until it is read, so this one check covers both generating and
    // filling the buffer.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        Log::Error("Audio: cannot upload " + clip.name);
        return 0;
    }
    buffers_[clip.data.get()] = Buffer{clip.data, id, 0};
    return id;
}

VoiceId OpenALAudio::Start(const AudioClip& clip, float gain, bool loop) {
    Update();
    if (!clip.data) return 0;
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
#ifndef __EMSCRIPTEN__
    // The browser's OpenAL keeps the 1.1 limit of 1 and reports an error that the next check would see.
    alSourcef(source, AL_MAX_GAIN, 8.0f);
#endif
    alSourcef(source, AL_GAIN, gain);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE); // 2D sound
    alSourcePlay(source);
    // Counted only once the source exists, so that each increment is matched by the decrement in
    // Free.
    ++buffers_[clip.data.get()].users;
    const VoiceId id = ++next_;
    // The voice's share of the samples keeps the buffer's weak pointer from expiring, so BufferFor
    // cannot delete a buffer that is still playing.
    voices_[id] = Voice{source, clip.data, clip.frequency};
    return id;
}

// Ignores unknown ids, so stopping a voice that has already ended does nothing. The buffer stays
// for Update to judge, and the voice is erased last because its data pointer is the key for
// finding that buffer.
void OpenALAudio::Free(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    if (auto b = buffers_.find(it->second.data.get()); b != buffers_.end()) --b->second.users;
    voices_.erase(it);
}

void OpenALAudio::Stop(VoiceId voice) { Free(voice); }

void OpenALAudio::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) alSourcef(it->second.source, AL_GAIN, gain);
}

void OpenALAudio::SetLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end())
        alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenALAudio::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenALAudio::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    ALfloat s = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &s);
    return s;
}

void OpenALAudio::SetPaused(bool paused) {
    auto* device = static_cast<ALCdevice*>(device_);
    // Pauses the device and not the sources: a paused source would not be AL_PLAYING, and Update
    // would free its voice. Without the extension nothing happens.
    if (!alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) return;
    auto fn = paused ? alcGetProcAddress(device, "alcDevicePauseSOFT") : alcGetProcAddress(device, "alcDeviceResumeSOFT");
    // The extension's pause and resume share one signature (its header is not in every OpenAL, e.g. the web's).
    using DevicePause = void (*)(ALCdevice*);
    if (fn) reinterpret_cast<DevicePause>(fn)(device);
}

void OpenALAudio::Update() {
    // Ids are collected first because Free erases from voices_, which would invalidate the
    // iterator of this loop.
    std::vector<VoiceId> done;
    for (auto& [id, v] : voices_)
        if (!IsPlaying(id)) done.push_back(id);
    for (VoiceId id : done) Free(id);
    // Buffers whose clip is gone and that no voice plays.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Runs after the voices are freed, since that lowers the counts and may release the last
        // share of the samples. A buffer whose clip is alive stays even with no users, so playing
        // it again needs no upload.
        if (it->second.users <= 0 && it->second.data.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
