/*
 * Turns picture files into mipmapped GL textures, cached by path. A prefetched picture moves from
 * `queue_` through `reading_` to `ready_` on the worker, and Upload then enters it in `textures_`
 * and `sizes_` on the caller's thread. Load takes a picture from whichever stage it has reached,
 * or reads it itself. The mutex guards the state shared with the worker; the texture maps are
 * changed without it, so the calls that use them belong on the one thread that owns the GL
 * context.
 */
#include "engine/render/gl/TextureLoader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "stb_image.h"

namespace engine::gl {
namespace {
// Read-ahead pictures waiting for GL stay under this many bytes.
constexpr size_t kMaxReadyBytes = size_t{48} << 20;

// Clear pixels take the colour of their visible neighbours (a few pixels deep), so that filtering a
// scaled picture does not pull the clear pixels' black into its smoothed edges.
void BleedColourIntoClearPixels(unsigned char* rgba, int w, int h) {
    // Marks the pixels whose colour may spread, at first those with alpha above 0. Alpha is never
    // written here, so filled pixels stay invisible.
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    bool anyClear = false;
    for (size_t i = 0; i < known.size(); ++i) {
        known[i] = rgba[i * 4 + 3] > 0;
        anyClear |= !known[i];
    }
    if (!anyClear) return;
    for (int pass = 0; pass < 4; ++pass) {
        // New marks go into a copy, so a pixel filled in this pass is no source until the next.
        // Colour thus spreads one pixel per pass, instead of running along the scan order.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                    const size_t j = static_cast<size_t>(ny[k]) * w + nx[k];
                    if (!known[j]) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += rgba[j * 4 + c];
                    ++n;
                }
                if (!n) continue;
                // Integer mean of the known neighbours: 200 and 101 give 301 / 2 = 150.
                for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = static_cast<unsigned char>(sum[c] / n);
                next[i] = 1;
            }
        known.swap(next);
    }
}

// One level down: each pixel the mean of (up to) four.
std::vector<unsigned char> Halve(const std::vector<unsigned char>& from, int w, int h, int nw, int nh) {
    std::vector<unsigned char> to(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    const auto at = [&](int x, int y, int c) {
        return static_cast<int>(from[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                                     static_cast<size_t>(c)]);
    };
    for (int y = 0; y < nh; ++y) {
        // The clamps matter once a side is 1: a 4x1 level has y0 = y1 = 0, so its row counts
        // twice. An odd side loses its last row or column: w = 5 gives nw = 2, which reads x from
        // 0 to 3.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            // The + 2 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4 gives 11 where 43
            // / 4 would give 10.
            for (int c = 0; c < 4; ++c)
                to[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
                    static_cast<unsigned char>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return to;
}

size_t Bytes(const std::vector<std::vector<unsigned char>>& levels) {
    size_t n = 0;
    for (const auto& l : levels) n += l.size();
    return n;
}
} // namespace

// The worker is joined before the members it uses are destroyed; a read already under way finishes
// first. DeleteAll calls GL for existing textures, so the context must still be current.
TextureLoader::~TextureLoader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    DeleteAll();
}

// Touches no member and makes no GL call, so the worker can run it without the lock. A failed read
// returns `ok` false and no levels.
TextureLoader::Picture TextureLoader::Read(const std::string& path) {
    // The mip chain is made here rather than by the driver: a software renderer's mipmap generation
    // draws with a shader it must first compile (tens of milliseconds at the first picture).
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &n, 4);
    if (!data) return p;
    BleedColourIntoClearPixels(data, p.width, p.height);
    // GL's rows go bottom-up (flipped here: stb's flip switch is process-wide, and this runs on a worker).
    const size_t row = static_cast<size_t>(p.width) * 4;
    std::vector<unsigned char> level(row * static_cast<size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&level[static_cast<size_t>(y) * row], data + static_cast<size_t>(p.height - 1 - y) * row, row);
    stbi_image_free(data);
    int w = p.width, h = p.height;
    p.levels.push_back(std::move(level));
    // A 5x3 picture gives levels of 5x3, 2x1 and 1x1. Upload repeats this halving to work out each
    // level's size, so the two must change together.
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        p.levels.push_back(Halve(p.levels.back(), w, h, nw, nh));
        w = nw;
        h = nh;
    }
    p.ok = true;
    return p;
}

// The key lives in `textures_` beside the file paths, so a repeated size returns the same texture
// and DeleteAll frees it as well.
GLuint TextureLoader::Blank(int width, int height) {
    const std::string key = "blank " + std::to_string(width) + "x" + std::to_string(height);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Picture p;
    p.width = width;
    p.height = height;
    for (int w = width, h = height;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        p.levels.emplace_back(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, uint8_t{255});
        if (w == 1 && h == 1) break;
    }
    p.ok = true;
    return Upload(key, p);
}

GLuint TextureLoader::Upload(const std::string& path, const Picture& p) {
    if (!p.ok) {
        Log::Error("texture unreadable: " + path);
        // The failure is cached as 0, so later Loads of this path return at once without reading
        // the file or logging again.
        textures_[path] = 0;
        return 0;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int w = p.width, h = p.height;
    for (size_t level = 0; level < p.levels.size(); ++level) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     p.levels[level].data());
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // This filter samples between mip levels, so the chain must reach 1x1; with a level missing
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures_[path] = t;
    sizes_[t] = {static_cast<float>(p.width), static_cast<float>(p.height)};
    return t;
}

GLuint TextureLoader::Load(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    Picture p;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Off the queue, so the worker cannot start on a picture this thread is about to handle.
        if (auto q = std::find(queue_.begin(), queue_.end(), path); q != queue_.end()) queue_.erase(q);
        // Waiting releases the lock, which lets the worker store its result in `ready_` before the
        // lookup below.
        changed_.wait(lock, [&] { return reading_ != path; });
        if (auto r = ready_.find(path); r != ready_.end()) {
            p = std::move(r->second);
            readyBytes_ -= Bytes(p.levels);
            ready_.erase(r);
        }
    }
    changed_.notify_all();
    // Holds when the picture was not read ahead, and also when the worker failed on it; such a
    // file is tried once more here.
    if (!p.ok && p.levels.empty()) {
        if (FrameStats::enabled()) FrameStats::Note("texture " + std::filesystem::path(path).filename().string());
        p = Read(path);
    }
    return Upload(path, p);
}

glm::vec2 TextureLoader::Size(GLuint texture) const {
    auto it = sizes_.find(texture);
    return it == sizes_.end() ? glm::vec2(0) : it->second;
}

void TextureLoader::Prefetch(const std::vector<std::string>& paths) {
#ifdef __EMSCRIPTEN__
    (void)paths; // no worker threads in the browser build: pictures load when first shown
#else
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& p : paths)
            if (!textures_.count(p) && !ready_.count(p) && reading_ != p &&
                std::find(queue_.begin(), queue_.end(), p) == queue_.end())
                queue_.push_back(p);
        // One worker serves all later calls: it is only woken if it already runs, and not created
        // while there is nothing to read.
        if (queue_.empty() || worker_.joinable()) {
            changed_.notify_all();
            return;
        }
    }
    worker_ = std::thread([this] { Work(); });
#endif
}

void TextureLoader::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // The budget is checked before a read, so one picture can carry the total past it: with 47
        // MiB ready, a 1024x1024 picture still adds about 5.3 MiB with its mip levels.
        changed_.wait(lock, [&] { return stop_ || (!queue_.empty() && readyBytes_ < kMaxReadyBytes); });
        if (stop_) return;
        // Popped and named under the same lock, so Load finds the path either queued or being
        // read, with no gap between.
        reading_ = queue_.front();
        queue_.pop_front();
        const std::string path = reading_;
        lock.unlock();
        Picture p = Read(path);
        lock.lock();
        // Counted before the move below empties `p.levels`.
        readyBytes_ += Bytes(p.levels);
        ready_[path] = std::move(p);
        // Cleared only after the result is stored, so a Load waiting on this path wakes to find it
        // in `ready_`.
        reading_.clear();
        changed_.notify_all();
    }
}

int TextureLoader::UploadReady(int count) {
    int sent = 0;
    while (sent < count) {
        std::string path;
        Picture p;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (ready_.empty()) break;
            // `ready_` is sorted by path, so pictures go to GL in path order, not in the order
            // they were prefetched.
            auto it = ready_.begin();
            path = it->first;
            p = std::move(it->second);
            readyBytes_ -= Bytes(p.levels);
            ready_.erase(it);
        }
        // Taking a picture out frees budget that the worker may be waiting for.
        changed_.notify_all();
        if (!textures_.count(path)) Upload(path, p);
        ++sent;
    }
    return sent;
}

// Leaves the queue and the read-ahead pictures alone; a later Load makes its texture anew.
void TextureLoader::DeleteAll() {
    for (auto& [_, t] : textures_)
        if (t) glDeleteTextures(1, &t);
    textures_.clear();
    sizes_.clear();
}

} // namespace engine::gl
