/*
 * Turns an address into a font, holding at most one loaded asset and falling back to the default
 * font.
 */
#include "engine/ui/FontHandle.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Font.h"

namespace engine {

const Font& FontHandle::Get(const std::string& address) {
    if (address.empty()) return Font::Default();
    if (font_ && address_ == address) return *font_;
    if (address == failed_) return Font::Default();
    // Must run before address_ changes, because Release gives the old font back by that address.
    Release();
    font_ = AssetDatabase::Load<Font>(address);
    if (!font_) {
        failed_ = address;
        return Font::Default();
    }
    address_ = address;
    return *font_;
}

void FontHandle::Release() {
    if (font_) AssetDatabase::Release<Font>(address_);
    font_ = nullptr;
    address_.clear();
}

} // namespace engine
