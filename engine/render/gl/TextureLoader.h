#pragma once
#include <epoxy/gl.h>
#include <condition_variable>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::gl {

// Pictures as GL textures, cached by path. A picture is read, its clear pixels coloured and its
// mip chain halved on the CPU; `Prefetch` does that on a worker thread for pictures a later frame
// will show, and `UploadReady` sends a few finished ones to GL per frame, so a scene or window that
// first shows them does not wait for PNG decoding.
class TextureLoader {
public:
    TextureLoader() = default;
    ~TextureLoader();
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    // The texture for a PNG file; 0 when it cannot be read. Waits for the worker if it is on it.
    GLuint Load(const std::string& path);
    // A white picture of this size made as a loaded one is (mip chain, filtering), for warming up.
    GLuint Blank(int width, int height);
    glm::vec2 Size(GLuint texture) const;
    // Pictures to read ahead, in this order (ones already loaded or queued are skipped).
    void Prefetch(const std::vector<std::string>& paths);
    // Sends up to `count` read-ahead pictures to GL; returns how many it sent.
    int UploadReady(int count);
    void DeleteAll();

private:
    struct Picture {
        bool ok = false;
        int width = 0, height = 0;
        std::vector<std::vector<unsigned char>> levels; // RGBA, bottom row first, halving
    };
    static Picture Read(const std::string& path);
    GLuint Upload(const std::string& path, const Picture& p);
    void Work();

    std::map<std::string, GLuint> textures_;
    std::map<GLuint, glm::vec2> sizes_;
    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::string reading_;
    std::map<std::string, Picture> ready_;
    size_t readyBytes_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace engine::gl
