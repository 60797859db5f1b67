#pragma once
#include <string>

#include "game/core/Singleton.h"

// The two root paths of the asset door.
class PathMgr : public Singleton<PathMgr> {
public:
    PathMgr();
    // The application data folder's "ABResources" (read by nothing at present).
    std::string abPath;
    // The root of addressable asset addresses.
    std::string aaPath = "Assets";
};
