#pragma once
#include <vector>

// The runner level to play: its id and its plates. The hub keeps it between scenes and the runner
// fills and reads it, so it sits below both.
struct LevelData {
    int levelID = 0;
    std::vector<int> plateIDList;
};
