#pragma once
#include <string>

namespace engine {

class Font;

// A widget's hold on its font asset: loads the address on first use, follows changes of it, and
// gives the asset back on Release. An empty or missing address reads as the default chain.
class FontHandle {
public:
    FontHandle() = default;
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;
    ~FontHandle() { Release(); }

    const Font& Get(const std::string& address);
    void Release();

private:
    const Font* font_ = nullptr;
    std::string address_;
    std::string failed_; // an address that did not load is not tried every frame
};

} // namespace engine
