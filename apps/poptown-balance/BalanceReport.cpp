/*
 * Turns the flat list of balance rows into a text table, a list of warnings, and a folder of
 * charts with an HTML page. The constructor groups the rows by policy and seed into runs_, and the
 * other methods read from there, relying on the rows of a run being in the order they were played.
 * SummaryTable and Findings are independent of each other; WriteCharts takes the findings as an
 * argument and calls SummaryTable itself for the page. Numbers are first worked out per seed and
 * then reduced to a median with its range, so one odd seed does not hide in an average.
 */
#include "BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVLevelConfig.h"

namespace fs = std::filesystem;

namespace {
// Column order of the policies this report knows; Findings also looks these names up literally, so
// a renamed policy loses its checks there.
const char* const kPolicyOrder[] = {"best", "careless", "idle"};

// Takes a copy because it sorts. An even count gives the mean of the middle two: {1, 2, 4, 10}
// gives 3. An empty input gives NAN, so callers test for emptiness before they print or compare
// the result.
double Median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "12.5 [10.0-14.0]", or "-" when no seed got there; `missing` seeds shown as "(2 of 3)".
std::string Spread(const std::vector<double>& v, size_t seeds, const char* fmt = "%.1f") {
    // `v` holds one value per seed that has one, so its size against `seeds` shows how many fell
    // short. Values 10, 12 and 14 out of 5 seeds print as "12.0 [10.0-14.0] (3/5)"; a single value
    // prints without the range.
    if (v.empty()) return "-";
    char a[32], lo[32], hi[32];
    std::snprintf(a, sizeof a, fmt, Median(v));
    std::snprintf(lo, sizeof lo, fmt, *std::min_element(v.begin(), v.end()));
    std::snprintf(hi, sizeof hi, fmt, *std::max_element(v.begin(), v.end()));
    std::string s = a;
    if (v.size() > 1) s += std::string(" [") + lo + "-" + hi + "]";
    if (v.size() < seeds) s += " (" + std::to_string(v.size()) + "/" + std::to_string(seeds) + ")";
    return s;
}

std::string BuildingName(int n) { // the n-th building of the table, 1-based
    const auto& t = CSVBuildingUnlock::Instance();
    // A count can exceed the table, for instance when rows come from a run with other tables, so
    // it falls back to a plain number instead of letting at() throw.
    if (n < 1 || n > t.Count()) return "building " + std::to_string(n);
    const auto& row = t.Items().at(static_cast<size_t>(n - 1));
    return std::to_string(row.nID) + " " + row.strName;
}

// Minutes on the player's clock until the run first owned n buildings.
double MinutesTo(const std::vector<const BalanceRow*>& run, int n) {
    // Takes the first row with at least n buildings, so the rows must be in time order. A building
    // bought during a visit shows up in that visit's home row, which makes the time the end of the
    // visit and not the moment of purchase.
    for (const BalanceRow* r : run)
        if (r->buildings >= n) return r->wallSeconds / 60;
    // NAN marks a run that never got there; callers leave it out of the sample, which Spread then
    // shows as a smaller seed count.
    return NAN;
}
} // namespace

BalanceReport::BalanceReport(std::vector<BalanceRow> rows, Options options) : rows_(std::move(rows)), options_(options) {
    // The runs hold pointers into rows_, so rows_ must not grow, shrink or be reordered after
    // this. It reads from rows_ and not from the `rows` parameter, which has been moved from by
    // now.
    for (const BalanceRow& r : rows_) runs_[r.policy][r.seed].push_back(&r);
}

// Known policies come first in their fixed order, then others in the map's alphabetical order. The
// position also picks the line colour in the charts. Names come from runs_ only, so runs_.at(p)
// cannot throw for them.
std::vector<std::string> BalanceReport::Policies() const {
    std::vector<std::string> out;
    for (const char* p : kPolicyOrder)
        if (runs_.contains(p)) out.emplace_back(p);
    for (const auto& [p, runs] : runs_)
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
}

std::string BalanceReport::SummaryTable() const {
    const auto policies = Policies();
    std::vector<std::pair<std::string, std::vector<std::string>>> table;
    // Builds one table row by calling `cell` once per policy with that policy's seed map. The
    // cells keep the order of `policies`, which the column widths below depend on.
    auto add = [&](const std::string& what, auto cell) {
        std::vector<std::string> cells;
        for (const auto& p : policies) cells.push_back(cell(runs_.at(p)));
        table.emplace_back(what, cells);
    };
    add("levels played", [](const auto& runs) {
        std::vector<double> v;
        for (const auto& [s, run] : runs) v.push_back(static_cast<double>(std::count_if(run.begin(), run.end(), [](auto* r) { return r->kind == "level"; })));
        return Spread(v, runs.size(), "%.0f");
    });
    add("play time, min (game)", [](const auto& runs) {
        std::vector<double> v;
        // gameSeconds counts from the start of the run, so the last row alone holds the total.
        for (const auto& [s, run] : runs) v.push_back(run.empty() ? 0 : run.back()->gameSeconds / 60);
        return Spread(v, runs.size());
    });
    add("level after 1 h of play", [](const auto& runs) {
        std::vector<double> v;
        bool shorter = false;
        for (const auto& [s, run] : runs) {
            double level = 0;
            // Keeps overwriting until the hour is over, so the last level row within it wins:
            // level 12 at 3500 s and level 13 at 3700 s give 12.
            for (auto* r : run)
                if (r->kind == "level" && r->gameSeconds <= 3600) level = r->levelId;
            // One seed that ended before the hour is enough to mark the whole cell, since its
            // level is then only as far as the run went.
            shorter |= run.empty() || run.back()->gameSeconds < 3600;
            v.push_back(level);
        }
        return Spread(v, runs.size(), "%.0f") + (shorter ? " (run < 1 h)" : "");
    });
    add("deaths per level", [](const auto& runs) {
        std::vector<double> v;
        for (const auto& [s, run] : runs) {
            double deaths = 0, levels = 0;
            for (auto* r : run)
                if (r->kind == "level") deaths += r->deaths, ++levels;
            // A seed without level rows is left out instead of counting as zero, which also avoids
            // dividing by zero.
            if (levels > 0) v.push_back(deaths / levels);
        }
        return Spread(v, runs.size(), "%.2f");
    });
    add("no-op choices, % of rows", [](const auto& runs) {
        std::vector<double> v;
        for (const auto& [s, run] : runs) {
            double noop = 0, rows = 0;
            for (auto* r : run)
                if (r->kind == "level") {
                    noop += r->noOpRows;
                    // Gate rows are joined by ";", so the row count is the separators plus one:
                    // two separators mean three rows. An empty string has to be handled apart, or
                    // it would count as one row.
                    rows += r->gates.empty() ? 0 : 1 + static_cast<double>(std::count(r->gates.begin(), r->gates.end(), ';'));
                }
            if (rows > 0) v.push_back(100 * noop / rows);
        }
        return Spread(v, runs.size());
    });
    add("final balance", [](const auto& runs) {
        std::vector<double> v;
        for (const auto& [s, run] : runs) v.push_back(run.empty() ? 0 : static_cast<double>(run.back()->balance));
        return Spread(v, runs.size(), "%.0f");
    });
    int most = 0;
    // The highest count over all policies, so the columns share the same building lines and a
    // policy that never gets that far shows "-".
    for (const auto& r : rows_) most = std::max(most, r.buildings);
    for (int n = 1; n <= most; ++n)
        add("min to building " + BuildingName(n), [n](const auto& runs) {
            std::vector<double> v;
            for (const auto& [s, run] : runs)
                if (double m = MinutesTo(run, n); !std::isnan(m)) v.push_back(m);
            return Spread(v, runs.size());
        });

    const std::string heading = "median [min-max] over seeds";
    // Starting from the heading's own length keeps `w0 - first.size()` in `line` from going below
    // zero, which would wrap around as an unsigned value. The cell widths start from the policy
    // names for the same reason.
    size_t w0 = heading.size();
    std::vector<size_t> w(policies.size());
    for (size_t i = 0; i < policies.size(); ++i) w[i] = policies[i].size();
    for (const auto& [what, cells] : table) {
        w0 = std::max(w0, what.size());
        for (size_t i = 0; i < cells.size(); ++i) w[i] = std::max(w[i], cells[i].size());
    }
    std::ostringstream o;
    auto line = [&](const std::string& first, const std::vector<std::string>& cells) {
        o << first << std::string(w0 - first.size(), ' ');
        for (size_t i = 0; i < cells.size(); ++i) o << " | " << cells[i] << std::string(w[i] - cells[i].size(), ' ');
        o << "\n";
    };
    // Empty cells here mean the heading line has no columns; the policy names follow on a line of
    // their own.
    line(heading, {});
    line("", policies);
    for (const auto& [what, cells] : table) line(what, cells);
    return o.str();
}

namespace {
// The table row a level comes from: its own, or the loop template (the last row) it was drawn from.
std::string LevelRow(int id) {
    // With 30 rows, level 12 is named as row 12, while level 45 is named as row 30 with a note.
    // Level 30 itself also counts as the template.
    const int rows = CSVLevelConfig::Instance().Count();
    const std::string table = "tables/CSVLevelConfig.csv row ";
    if (rows > 0 && id >= rows) return table + std::to_string(rows) + " (the loop template, drawn as level " + std::to_string(id) + ")";
    return table + std::to_string(id);
}
} // namespace

std::vector<std::string> BalanceReport::Findings() const {
    std::vector<std::string> out;
    // No-op good gates, by level row and gate row.
    std::map<std::pair<int, std::string>, int> noOps;
    // Counts how often the same gate row of the same level was seen with the same label, over the
    // level rows of all policies and seeds.
    for (const auto& r : rows_) {
        if (r.kind != "level" || r.noOpGates.empty()) continue;
        std::istringstream in(r.noOpGates);
        for (std::string g; std::getline(in, g, ';');) ++noOps[{r.levelId, g}];
    }
    for (const auto& [key, count] : noOps) {
        // Entries look like "row:label". Splitting at the first colon leaves a label that contains
        // one intact.
        const auto colon = key.second.find(':');
        out.push_back(LevelRow(key.first) + ": gate row " +
                      key.second.substr(0, colon) + ": the better gate shows the no-op label " + key.second.substr(colon + 1) +
                      " (" + std::to_string(count) + " run(s))");
    }
    // Levels the careless player loses more than half of the time.
    if (runs_.contains("careless")) {
        std::map<int, std::pair<int, int>> byLevel; // id -> (runs with a death, runs)
        // A run with several deaths in a level still adds one to the first number, because the
        // comparison yields 0 or 1.
        for (const auto& [s, run] : runs_.at("careless"))
            for (auto* r : run)
                if (r->kind == "level") byLevel[r->levelId].first += r->deaths > 0, ++byLevel[r->levelId].second;
        // Doubling avoids a division, and the test is strict: 3 of 5 is reported (6 > 5), 2 of 4
        // is not (4 > 4).
        for (const auto& [id, dr] : byLevel)
            if (dr.first * 2 > dr.second)
                out.push_back(LevelRow(id) + ": the careless player loses it in " +
                              std::to_string(dr.first) + " of " + std::to_string(dr.second) + " runs");
    }
    // Buildings the best player does not reach within the configured number of levels.
    if (runs_.contains("best")) {
        int owned = 0;
        // Takes the best seed, so a building counts as reached when a single run got it. The
        // levelId of a home row is the player's highest level, and one is taken off to compare it
        // with the limit: with reachLevels at 20, a home row at level 21 still counts and one at
        // 22 does not.
        for (const auto& [s, run] : runs_.at("best"))
            for (auto* r : run)
                if (r->kind == "home" && r->levelId - 1 <= options_.reachLevels) owned = std::max(owned, r->buildings);
        const auto& t = CSVBuildingUnlock::Instance();
        // Treats the owned count as a prefix of the table, so the rows after it are the unreached
        // ones.
        for (int n = owned + 1; n <= t.Count(); ++n) {
            const auto& row = t.Items().at(static_cast<size_t>(n - 1));
            out.push_back("tables/CSVBuildingUnlock.csv row " + std::to_string(row.nID) + " (" + row.strName +
                          "): the best player does not reach it within " + std::to_string(options_.reachLevels) + " levels");
        }
        // A runaway loop: money that only grows, with nothing bought, over the last third of a run.
        for (const auto& [s, run] : runs_.at("best")) {
            std::vector<const BalanceRow*> homes;
            for (auto* r : run)
                if (r->kind == "home") homes.push_back(r);
            // Too few visits say nothing about a trend. The minimum also keeps `from` at 4 or
            // more, so homes[i - 1] below exists.
            if (homes.size() < 6) continue;
            // Nine visits give 6, so visits 6, 7 and 8 (from zero) are each compared with the one
            // before. A single purchase or a balance that stands still clears the flag.
            const size_t from = homes.size() * 2 / 3;
            bool runaway = true;
            for (size_t i = from; i < homes.size(); ++i)
                runaway &= homes[i]->spent == 0 && homes[i]->balance > homes[i - 1]->balance;
            if (runaway) {
                out.push_back("tables/CSVBuildingUnlock.csv, tables/CSVAbilityLevel.csv: seed " + std::to_string(s) +
                              ": money grows with nothing left to buy from level " + std::to_string(homes[from]->levelId) +
                              " on (balance " + std::to_string(homes.back()->balance) + ")");
                // One seed is enough for the warning; others would repeat it.
                break;
            }
        }
    }
    // Offline income beyond what an hour of play earns.
    if (runs_.contains("idle") && runs_.contains("best")) {
        std::vector<double> perHour;
        for (const auto& [s, run] : runs_.at("best")) {
            double coins = 0;
            // Sums the coins of a whole run and scales them to an hour: 1200 coins in 1800 s of
            // game time make 2400.
            for (auto* r : run) coins += r->coinsCollected;
            if (!run.empty() && run.back()->gameSeconds > 0) perHour.push_back(coins / (run.back()->gameSeconds / 3600));
        }
        std::vector<double> offline;
        // Pairs a home visit with the level row right before it and takes off the popcorn carried
        // home, one for one. What is left of the collected coins is counted as offline income.
        for (const auto& [s, run] : runs_.at("idle"))
            for (size_t i = 1; i < run.size(); ++i)
                if (run[i]->kind == "home" && run[i - 1]->kind == "level")
                    offline.push_back(static_cast<double>(run[i]->coinsCollected - run[i - 1]->popcornHome));
        // Both samples must have values, since a median of nothing is NAN and the comparison would
        // then be false without saying why.
        if (!perHour.empty() && !offline.empty() && Median(offline) > Median(perHour)) {
            char b[200];
            std::snprintf(b, sizeof b, "offline income of %.0f per %.0f h gap exceeds an hour of play (%.0f)", Median(offline),
                          options_.offlineHours, Median(perHour));
            out.push_back("tables/CSVBuildingUnlock.csv nStoreMoneyLimit/nUpSpeed: " + std::string(b));
        }
    }
    return out;
}

// Works in a fixed order: data files, one gnuplot script per image format, the gnuplot runs, then
// the page. The result reflects gnuplot's exit codes alone.
bool BalanceReport::WriteCharts(const fs::path& outDir, const std::vector<std::string>& findings) const {
    const fs::path data = outDir / "chart-data";
    fs::create_directories(data);
    const auto policies = Policies();
    // One data file per policy and seed (blank-line separated blocks for gnuplot's "index").
    for (const auto& p : policies) {
        std::ofstream money(data / (p + "-home.dat")), levels(data / (p + "-levels.dat"));
        for (const auto& [s, run] : runs_.at(p)) {
            money << "# seed " << s << "\n";
            levels << "# seed " << s << "\n";
            // The column order written here is what the "using" strings of the charts refer to. In
            // the levels file, 1 is the running number, 2 the limit, 3 the score, 4 the popcorn; a
            // new column belongs at the end.
            for (auto* r : run) {
                if (r->kind == "home") money << r->wallSeconds / 60 << ' ' << r->balance << ' ' << r->coinsCollected << "\n";
                else levels << r->index << ' ' << r->levelLimit << ' ' << r->scoreAfter << ' ' << r->popcornHome << ' ' << r->deaths << ' ' << r->levelId << "\n";
            }
            // The blank lines also break the drawn line, so seeds appear as separate curves and
            // are not joined end to start.
            money << "\n\n";
            levels << "\n\n";
        }
        std::ofstream unlock(data / (p + "-unlock.dat"));
        int most = 0;
        for (const auto& r : rows_) most = std::max(most, r.buildings);
        for (int n = 1; n <= most; ++n) {
            std::vector<double> v;
            for (const auto& [s, run] : runs_.at(p))
                if (double m = MinutesTo(run, n); !std::isnan(m)) v.push_back(m);
            // Columns are x, median, low and high, the order yerrorlines expects. A building no
            // seed reached gets no line at all.
            if (!v.empty()) unlock << n << ' ' << Median(v) << ' ' << *std::min_element(v.begin(), v.end()) << ' ' << *std::max_element(v.begin(), v.end()) << "\n";
        }
        std::ofstream deaths(data / (p + "-deaths.dat"));
        std::map<int, std::pair<double, double>> byLevel;
        for (const auto& [s, run] : runs_.at(p))
            for (auto* r : run)
                if (r->kind == "level") byLevel[r->levelId].first += r->deaths, byLevel[r->levelId].second += 1;
        // Mean deaths per played row of that level: 3 deaths over 4 rows give 0.75. An entry
        // exists only once a row was counted, so the divisor is at least 1.
        for (const auto& [id, d] : byLevel) deaths << id << ' ' << d.first / d.second << "\n";
    }
    // Makes one comma-separated gnuplot plot list with an entry per policy. The colour number
    // follows the policy's position, so a policy keeps its colour across the charts and when two
    // lists are joined into one plot.
    auto plots = [&](const std::string& file, const std::string& using_, const std::string& style) {
        std::string s;
        for (size_t i = 0; i < policies.size(); ++i)
            s += (i ? ", " : "") + std::string("'") + (data / (policies[i] + file)).string() + "' using " + using_ + " " +
                 style + " lc " + std::to_string(i + 1) + " title '" + policies[i] + "'";
        return s;
    };
    struct Chart {
        const char* name;
        const char* title;
        const char* xlabel;
        const char* ylabel;
        std::string plot;
        // The player's clock spans minutes for a player who plays on and weeks for one who comes back daily.
        const char* axes = "";
    };
    // The plot strings carry the paths of the data files written above, so file suffixes and
    // column numbers have to change in both places together.
    const std::vector<Chart> charts = {
        {"balance", "Balance after each home visit", "player clock (min, log scale)", "coins", plots("-home.dat", "1:2", "with linespoints pt 7 ps 0.5"),
         "set logscale x"},
        {"popcorn", "Popcorn carried home per level", "level played", "grams", plots("-levels.dat", "1:4", "with linespoints pt 7 ps 0.5")},
        {"unlocks", "Time to each building (median, min-max)", "buildings owned", "player clock (min, log scale)",
         plots("-unlock.dat", "1:2:3:4", "with yerrorlines pt 7"), "set logscale y"},
        {"score-vs-limit", "Score reached (after the multiplier) and the level limit", "level played", "grams",
         plots("-levels.dat", "1:3", "with points pt 7 ps 0.6") + ", " + plots("-levels.dat", "1:2", "with steps dt 2")},
        {"deaths", "Deaths per level", "level id", "deaths per run", plots("-deaths.dat", "1:2", "with linespoints pt 7")},
    };
    bool ok = true;
    for (const auto& [terminal, ext] : {std::pair{"pngcairo size 900,540 font 'DejaVu Sans,10'", "png"},
                                        std::pair{"svg size 900,540 font 'DejaVu Sans,10'", "svg"}}) {
        const fs::path script = data / (std::string("charts-") + ext + ".gp");
        std::ofstream gp(script);
        gp << "set terminal " << terminal << "\nset grid\nset key outside right top\nset datafile commentschars '#'\n";
        for (const auto& c : charts) {
            gp << "set output '" << (outDir / (std::string(c.name) + "." + ext)).string() << "'\n";
            gp << "set title '" << c.title << "'\nset xlabel '" << c.xlabel << "'\nset ylabel '" << c.ylabel << "'\n";
            // gnuplot settings last from one plot to the next, so the log scale of an earlier
            // chart is cleared before this one sets its own axes.
            gp << "unset logscale\n" << c.axes << "\nplot " << c.plot << "\n";
        }
        // Makes gnuplot finish and close the last image.
        gp << "unset output\n";
        // The script must be flushed to disk before gnuplot opens it.
        gp.close();
        const std::string cmd = "gnuplot '" + script.string() + "' 2>'" + (data / "gnuplot.log").string() + "'";
        // Uses &= so a failure in one format is remembered while the other is still tried, and the
        // page is written either way.
        ok &= std::system(cmd.c_str()) == 0;
    }
    std::ofstream html(outDir / "index.html");
    auto esc = [](const std::string& s) {
        std::string o;
        // Handles each character once, so the "&" of an inserted entity is not escaped again. The
        // std::string in the last branch gives the whole conditional one common type.
        for (char c : s) o += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
        return o;
    };
    html << "<!doctype html><html><head><meta charset='utf-8'><title>Poptown balance</title>"
            "<style>body{font-family:sans-serif;margin:2em}pre{background:#f6f6f6;padding:1em}img{max-width:100%}</style>"
            "</head><body><h1>Poptown balance</h1><h2>Summary</h2><pre>"
         << esc(SummaryTable()) << "</pre><h2>Findings</h2><ul>";
    for (const auto& f : findings) html << "<li>" << esc(f) << "</li>";
    if (findings.empty()) html << "<li>none</li>";
    html << "</ul>";
    for (const auto& c : charts)
        html << "<h2>" << c.title << "</h2><a href='" << c.name << ".svg'><img src='" << c.name << ".png' alt='" << c.title << "'></a>";
    html << "</body></html>\n";
    return ok;
}
