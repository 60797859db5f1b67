#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BalanceRun.h"

// What the runs of every policy and seed add up to: the summary table, the findings and the charts.
class BalanceReport {
public:
    struct Options {
        int reachLevels = 0;     // a building the best player has not unlocked by then is a finding
        double offlineHours = 24; // the idle player's gap, for the offline-income finding
    };

    BalanceReport(std::vector<BalanceRow> rows, Options options);
    // Median [min-max] over seeds, a column per policy.
    std::string SummaryTable() const;
    // One warning line each, naming the table row that causes it.
    std::vector<std::string> Findings() const;
    // PNG and SVG charts with gnuplot, and index.html with them and the summary; false when gnuplot failed.
    bool WriteCharts(const std::filesystem::path& outDir, const std::vector<std::string>& findings) const;

private:
    using Run = std::vector<const BalanceRow*>; // one policy and seed, in order
    std::vector<std::string> Policies() const;
    std::vector<std::string> summaryLines_;
    std::vector<BalanceRow> rows_;
    Options options_;
    std::map<std::string, std::map<uint64_t, Run>> runs_; // policy -> seed -> rows
};
