/*
 * Decodes an image with stb_image into four bytes per pixel, the stride At() assumes; a failed
 * decode leaves px empty.
 */
#include "support/Picture.h"

#include "stb_image.h"

namespace poptown::test {

Picture Picture::Load(const std::string& path) {
    Picture im;
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &im.w, &im.h, &n, 4);
    if (d) {
        im.px.assign(d, d + static_cast<size_t>(im.w) * static_cast<size_t>(im.h) * 4);
        stbi_image_free(d);
    }
    return im;
}

} // namespace poptown::test
