#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

// The content-update step of start-up. This game checks no remote catalogue.
class DownloadMgr {
public:
    // Waits one frame and ends.
    static engine::Routine CheckHotUpdate();
    // Downloads the remote dependencies of the keys and logs the outcome.
    static engine::Routine StartDownloadAsync(std::vector<std::string> keyList);

    // Tests replace the update check to model a slow one; empty means the real one.
    static inline std::function<engine::Routine()> updateCheckForTests;
};
