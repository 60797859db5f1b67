/*
 * Maps a font file into memory and reads its metrics through stb_truetype in unscaled font units.
 * Open either finishes the whole object or returns null. Glyph, advance and kerning lookups then
 * try a map first and ask the library only on a miss. Those const lookups write to the maps, so
 * threads sharing a face need their own locking.
 */
#include "engine/ui/FontFace.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, int index) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file is refused here because mmap rejects a length of 0.
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
        if (fd >= 0) ::close(fd);
        Log::Error("Font: cannot read " + file.string());
        return nullptr;
    }
    // The mapping stays valid after its descriptor is closed, so the descriptor is not kept.
    void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) {
        Log::Error("Font: cannot map " + file.string());
        return nullptr;
    }
    // The constructor is private, which rules out make_shared. Once data_ and size_ are set, the
    // destructor unmaps the file, also on the early return below.
    std::shared_ptr<FontFace> face(new FontFace());
    face->data_ = static_cast<const unsigned char*>(map);
    face->size_ = static_cast<size_t>(st.st_size);
    face->path_ = file.string();
    face->index_ = index;
    face->info_ = std::make_unique<stbtt_fontinfo>();
    const int offset = stbtt_GetFontOffsetForIndex(face->data_, index);
    if (offset < 0 || !stbtt_InitFont(face->info_.get(), face->data_, offset)) {
        Log::Error("Font: no face " + std::to_string(index) + " in " + file.string());
        return nullptr;
    }
    stbtt_GetFontVMetrics(face->info_.get(), &face->ascent_, &face->descent_, &face->lineGap_);
    return face;
}

FontFace::~FontFace() {
    if (data_) munmap(const_cast<unsigned char*>(data_), size_);
}

int FontFace::GlyphIndex(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(cp));
    glyphs_.emplace(cp, g);
    return g;
}

float FontFace::Scale(float pixelsPerEm) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelsPerEm); }

int FontFace::AdvanceUnits(int glyph) const {
    auto it = advances_.find(glyph);
    if (it != advances_.end()) return it->second;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &lsb);
    advances_.emplace(glyph, advance);
    return advance;
}

int FontFace::KernUnits(int a, int b) const {
    // The first glyph fills the high 32 bits, so (3, 5) and (5, 3) get different keys.
    const uint64_t key = uint64_t{static_cast<uint32_t>(a)} << 32 | static_cast<uint32_t>(b);
    auto it = kerns_.find(key);
    if (it != kerns_.end()) return it->second;
    const int kern = stbtt_GetGlyphKernAdvance(info_.get(), a, b);
    kerns_.emplace(key, kern);
    return kern;
}

} // namespace engine
