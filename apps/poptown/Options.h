#pragma once
#include <cstdint>
#include <string>

// The game's command line. Parsed in its own file, so that the heavy option library is compiled once
// and not again whenever an engine header changes.
struct Options {
    bool headless = false;
    bool frameStats = false;
    int frames = -1;
    double seconds = -1;
    std::string dataDir;
    std::string contentDir;
    uint64_t seed = 0;
    bool quiet = false;
    std::string lang;
    std::string screenshot;
    bool logTool = false;
    bool tour = false;
    bool home = false;
    int popcorn = 0;
    bool autoplay = false;
    int levels = -1;
    std::string showWindow;
    std::string death;
    std::string record, replay;
    std::string calendar;
    int64_t calendarStartUtc = 0; // the start of that day, once parsed

    // Reads the command line into o: -1 to go on, else the exit code (help shown, or a bad option said).
    static int Parse(int argc, char** argv, Options& o);
};
