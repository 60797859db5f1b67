#pragma once

// Stand-in until the table preload lands: hands nothing over.
class CsvManager {
public:
    static constexpr int CSV_COUNT = 10;
    static inline int PreloadedCSVs = 0;
    static void PreloadAssets();
    static void Release();
};
