#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>

// Seeded autoplay is the game's reference run: two runs with one seed give the same level lines,
// analytics and saves, and those match the committed summary (a change that alters play on purpose
// rewrites it with POPTOWN_UPDATE_SUMMARY=1).
namespace {
namespace fs = std::filesystem;
const fs::path kSummary = fs::path(POPTOWN_FIXTURES_DIR) / "autoplay" / "seed1-levels20.txt";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Sh(const std::string& cmd) {
    const std::string out = (fs::temp_directory_path() / ("poptown-sh-" + std::to_string(std::random_device{}()))).string();
    EXPECT_EQ(std::system((cmd + " >'" + out + "' 2>&1").c_str()), 0) << cmd << "\n" << Read(out);
    std::string text = Read(out);
    fs::remove(out);
    return text;
}

// The run's results without wall-clock values: level and summary lines, analytics, decoded saves.
std::string Summary(const fs::path& data) {
    const std::string log = Sh(std::string("'") + POPTOWN_GAME + "' --headless --autoplay --levels 20 --seed 1 --quiet --data-dir '" +
                               data.string() + "'");
    std::ostringstream out;
    const std::regex level(R"(^\[game +([0-9.]+) s \| real +[0-9.]+ s\] ((level [0-9]+ won:|autoplay:).*)$)");
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);)
        if (std::smatch m; std::regex_match(l, m, level)) out << "[game " << m[1] << " s] " << m[2] << "\n";
    out << "analytics:\n";
    std::istringstream analytics(Read(data / "analytics.jsonl"));
    // Time stamps and durations are wall-clock seconds.
    const std::regex stamp(R"("utc":[0-9]+,"time":"[^"]*",)"), duration("pk_duration,[0-9]+");
    for (std::string l; std::getline(analytics, l);)
        out << std::regex_replace(std::regex_replace(l, stamp, ""), duration, "pk_duration,0") << "\n";
    std::set<std::string> saves;
    for (const auto& e : fs::directory_iterator(data / "Save")) saves.insert(e.path().filename().string());
    for (const auto& name : saves) {
        const std::string json = Sh(std::string("'") + POPTOWN_SAVE_TOOL + "' decode '" + (data / "Save" / name).string() + "'");
        out << "save " << name << ": " << std::regex_replace(json, std::regex(R"("Timestamp":[0-9]+)"), "\"Timestamp\":0");
    }
    return out.str();
}
} // namespace

TEST(SeededAutoplay, RepeatsItselfAndMatchesTheCommittedSummary) {
#if defined(__SANITIZE_ADDRESS__)
    // Forty levels with their home visits take minutes under the sanitizers; the three-level
    // seeded check (poptown_autoplay_golden) runs there instead.
    GTEST_SKIP() << "too long under the sanitizers";
#endif
    const fs::path dir = fs::temp_directory_path() / ("poptown-seeded-" + std::to_string(std::random_device{}()));
    const std::string first = Summary(dir / "a");
    const std::string second = Summary(dir / "b");
    fs::remove_all(dir);
    EXPECT_EQ(first, second);
    ASSERT_NE(first.find("autoplay: 20 levels won"), std::string::npos) << first;
    if (std::getenv("POPTOWN_UPDATE_SUMMARY")) {
        fs::create_directories(kSummary.parent_path());
        std::ofstream(kSummary, std::ios::binary) << first;
    }
    EXPECT_EQ(first, Read(kSummary)) << "rerun with POPTOWN_UPDATE_SUMMARY=1 when play changes on purpose";
}
