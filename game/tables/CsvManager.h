#pragma once
#include <string>
#include <vector>

// Hands every table its raw text from the configuration archive at start-up; the tables parse it
// on their first use.
class CsvManager {
public:
    static constexpr int CSV_COUNT = 10;
    // Tables handed over by the last preload.
    static inline int PreloadedCSVs = 0;

    // Tables the last preload could not take from the archive, with the first reason.
    static inline std::vector<std::string> MissingCSVs;
    static inline std::string MissingReason;

    static void PreloadAssets();
    // Release of all ten tables, in preload order.
    static void Release();
};
