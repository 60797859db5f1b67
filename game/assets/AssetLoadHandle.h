#pragma once
#include <string>

// The handle of one synchronous load, given back to the caller to release the load by handle.
struct AssetLoadHandle {
    std::string address;
    const void* asset = nullptr;
    bool IsValid() const { return asset != nullptr; }
};
