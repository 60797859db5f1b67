// poptown-balance: plays the real game headless with bot players of several policies over several
// seeds, in parallel, and reports what a designer tunes by: CSVs, a summary, findings and charts.
#include <CLI/CLI.hpp>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BalanceReport.h"
#include "BalanceRun.h"
#include "ContentChecker.h"
#include "engine/app/EngineRegistration.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/assets/BuildBundle.h"
#include "game/assets/IOUtils.h"
#include "game/tables/CsvManager.h"

namespace fs = std::filesystem;

namespace {
// One simulated player. It is copied from pending to running to finished; the pid and pipe are set
// by the parent after the fork, and the pipe is open only while the job is in the running list.
struct Job {
    PlayerPolicy policy;
    uint64_t seed = 0;
    fs::path csv;
    pid_t pid = -1;
    int pipe = -1;
    int rows = 0;
    bool ok = false;
};

// The child: one policy and seed, its rows to a CSV, one byte down the pipe per row for the progress.
int RunChild(const Job& job, int levels, const std::vector<fs::path>& roots, int progressFd) {
    BalanceRun run(job.policy, job.seed, levels, roots);
    // The rows gather in memory and reach the disk in one atomic write after the last one, so a
    // run that Play reports as failed writes no CSV and exits with 1.
    std::string text = BalanceRow::Header() + "\n";
    const bool ok = run.Play([&](const BalanceRow& r) {
        text += r.Csv() + "\n";
        const char b = 1;
        (void)!::write(progressFd, &b, 1);
    });
    return ok && engine::WriteFileAtomic(job.csv, text) ? 0 : 1;
}

void DrawProgress(int done, int total, size_t running, double seconds) {
    const int width = 40;
    // With 15 of 60 rows done, 40 * 15 / 60 fills 10 cells. A total of zero shows a full bar
    // instead of dividing by zero.
    const int filled = total ? width * done / total : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d rows, %zu running, %.1f s ", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total, running, seconds);
    std::fflush(stderr);
}

// A designer's table sources, packed as the build packs them, so changed tables need no rebuild.
bool PackTables(const fs::path& tables, const fs::path& work, fs::path& root) {
    // Copies the CSV sources to a staging folder and bundles them under a folder laid out like a
    // content root, which is handed back through root. An exception on the way is printed and
    // becomes false, and main then stops with 1.
    try {
        const fs::path staged = work / "tables";
        fs::create_directories(staged);
        // The staging folder outlives a run, so a table since deleted from the sources would still
        // be packed if it were not emptied first.
        IOUtils::DeleteAllInDirectory(staged.string());
        IOUtils::CopyAllDirectoryToTarget(tables.string(), staged.string(), "*.csv", true, true);
        root = work / "root";
        BuildBundle::BuildTextBundle(staged.string(), (root / "Assets" / "AssetBundleRoot").string(), "csv.bytes");
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "poptown-balance: cannot pack %s: %s\n", tables.c_str(), e.what());
        return false;
    }
}
} // namespace

int main(int argc, char** argv) {
    std::string policiesText = "best,careless,idle", content, out = "balance-out";
    // Half the hardware threads by default, 4 of 8. hardware_concurrency may return 0 when the
    // count is unknown, so the result is raised to at least 1.
    int seeds = 3, levels = 30, jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
    int reachLevels = 0;
    double offlineHours = 24, wrong = 0.2, miss = 0.2, carelessMultiplier = 0.5;
    CLI::App cli{"Plays the game headless with bot players and reports balance: CSVs, a summary, findings, charts."};
    cli.add_option("--policies", policiesText, "Player policies, comma-separated: best, careless, idle")->capture_default_str();
    cli.add_option("--seeds", seeds, "Seeds per policy (1..K)")->check(CLI::PositiveNumber)->capture_default_str();
    cli.add_option("--levels", levels, "Runner levels each player plays (a home visit after each)")->check(CLI::PositiveNumber)->capture_default_str();
    cli.add_option("--offline-hours", offlineHours, "The idle player's gap between sessions, in hours")->check(CLI::NonNegativeNumber)->capture_default_str();
    cli.add_option("--careless-wrong", wrong, "Share of gate rows the careless player takes the worse gate of")->check(CLI::Range(0.0, 1.0))->capture_default_str();
    cli.add_option("--careless-miss", miss, "Share of hazards the careless player does not jump")->check(CLI::Range(0.0, 1.0))->capture_default_str();
    cli.add_option("--careless-multiplier", carelessMultiplier, "Share of settlements the careless player claims with the multiplier")->check(CLI::Range(0.0, 1.0))->capture_default_str();
    cli.add_option("--reach-levels", reachLevels, "A building the best player has not unlocked within this many levels is a finding (default: --levels)");
    cli.add_option("--content", content, "Content folder read before the built-in one; its tables/ are packed for the run")->check(CLI::ExistingDirectory);
    cli.add_option("--jobs", jobs, "Players simulated at once, each in its own process")->check(CLI::PositiveNumber)->capture_default_str();
    cli.add_option("--out", out, "Folder for the CSVs, charts and index.html")->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    // Zero or a negative number means the option was left out, and the limit becomes the number of
    // levels played.
    if (reachLevels <= 0) reachLevels = levels;

    std::vector<PlayerPolicy> policies;
    std::istringstream names(policiesText);
    // Names are matched exactly, without trimming, so a space after a comma makes the policy
    // unknown and ends the program with 2 before anything is played.
    for (std::string n; std::getline(names, n, ',');) {
        PlayerPolicy p;
        p.name = n;
        if (n == "best") {
            p.runner.multiplierShare = 1;
        } else if (n == "careless") {
            // In order: the share of worse gates taken, of hazards not jumped and of settlements
            // claimed with the multiplier.
            p.runner = {wrong, miss, carelessMultiplier};
            p.spending = HomeVisit::Spending::BUILDINGS_ONLY;
        } else if (n == "idle") {
            p.runner.multiplierShare = 1;
            p.offlineHours = offlineHours;
        } else {
            std::fprintf(stderr, "poptown-balance: unknown policy %s (best, careless, idle)\n", n.c_str());
            return 2;
        }
        policies.push_back(p);
    }
    // Echoed log lines would land on stderr in the middle of the progress bar. The children are
    // forked later and inherit the setting.
    engine::Log::SetEchoToStderr(false);
    const fs::path outDir = fs::absolute(out);
    fs::create_directories(outDir);

    // The content as the game will see it; its problems are findings too.
    std::vector<std::string> findings;
    for (const auto& p : ContentChecker(content).Run()) findings.push_back(p.Line());
    std::vector<fs::path> roots;
    if (!content.empty()) {
        fs::path packed;
        if (fs::is_directory(fs::path(content) / "tables")) {
            if (!PackTables(fs::path(content) / "tables", outDir / ".packed", packed)) return 1;
            // The packed tables go in ahead of the content folder, and both later go ahead of the
            // built-in roots, so the designer's tables are found first.
            roots.push_back(packed);
        }
        roots.push_back(fs::absolute(content));
    }

    std::vector<Job> pending;
    for (const auto& p : policies)
        for (int s = 1; s <= seeds; ++s) {
            Job j;
            j.policy = p;
            j.seed = static_cast<uint64_t>(s);
            j.csv = outDir / (p.name + "-seed" + std::to_string(s) + ".csv");
            pending.push_back(j);
        }
    // Each level gives two rows, the level and the home visit after it: 3 policies with 3 seeds
    // and 30 levels make 540.
    const int total = static_cast<int>(pending.size()) * levels * 2;
    const bool tty = ::isatty(STDERR_FILENO);
    const auto t0 = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    std::vector<Job> running, finished;
    int done = 0;
    size_t next = 0;
    // A fork copies unwritten stdio buffers into the child, so stdout is emptied before the first
    // one.
    std::fflush(stdout);
    while (next < pending.size() || !running.empty()) {
        // Tops the running set up to the job limit; a slot freed by a finished child is filled on
        // the next pass of the outer loop.
        while (next < pending.size() && static_cast<int>(running.size()) < jobs) {
            Job j = pending[next++];
            int fds[2];
            if (::pipe(fds) != 0) return 1;
            // The child leaves through _exit, which skips the parent's exit handlers and buffered
            // output. The parent closes its copy of the write end before it forks again; otherwise
            // it, or a later child, would hold the pipe open and the read below would never return
            // 0 for a finished child.
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                ::_exit(RunChild(j, levels, roots, fds[1]));
            }
            ::close(fds[1]);
            j.pid = pid;
            j.pipe = fds[0];
            running.push_back(j);
        }
        // Rebuilt on each pass in the order of the running list, so that one index serves both.
        // The wait is at most 200 ms, which keeps the clock in the progress line moving when no
        // row arrives.
        std::vector<pollfd> polls;
        for (const Job& j : running) polls.push_back({j.pipe, POLLIN, 0});
        ::poll(polls.data(), polls.size(), 200);
        for (size_t i = 0; i < running.size();) {
            Job& j = running[i];
            char buf[256];
            // A pipe with nothing to report gets -1 and is left alone. After a hang-up the unread
            // bytes still come first, and 0 follows only when the pipe is empty, so no row is lost
            // from the count.
            const ssize_t n = (polls[i].revents & (POLLIN | POLLHUP)) ? ::read(j.pipe, buf, sizeof buf) : -1;
            if (n > 0) {
                // One byte stands for one row, so the number of bytes read is the number of new
                // rows.
                j.rows += static_cast<int>(n);
                done += static_cast<int>(n);
            }
            if (n == 0) { // the child closed its end: it is done
                ::close(j.pipe);
                int status = 0;
                ::waitpid(j.pid, &status, 0);
                // Only a normal exit with code 0 counts; a child killed by a signal is a failed
                // player too.
                j.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                finished.push_back(j);
                // Both lists drop the same index to stay in step, and i is not advanced because
                // the next job has moved into this place.
                running.erase(running.begin() + static_cast<long>(i));
                polls.erase(polls.begin() + static_cast<long>(i));
                continue;
            }
            ++i;
        }
        if (tty) DrawProgress(done, total, running.size(), elapsed());
    }
    const double seconds = elapsed();
    if (tty) std::fprintf(stderr, "\n");

    // Back in one process: every CSV read back, the tables for the names.
    std::vector<BalanceRow> rows;
    int levelsPlayed = 0, failed = 0;
    // Jobs come in the order they finished, which can differ from run to run, and the rows are
    // gathered in that order.
    for (const Job& j : finished) {
        if (!j.ok) {
            ++failed;
            std::fprintf(stderr, "poptown-balance: %s seed %llu did not finish\n", j.policy.name.c_str(),
                         static_cast<unsigned long long>(j.seed));
        }
        std::ifstream in(j.csv);
        std::string line;
        // The first line is the header RunChild wrote; lines that FromCsv refuses are skipped.
        std::getline(in, line);
        for (BalanceRow r; std::getline(in, line);)
            if (BalanceRow::FromCsv(line, r)) {
                levelsPlayed += r.kind == "level";
                rows.push_back(r);
            }
    }
    {
        // The children were given these roots through RunChild, but the parent still has its own.
        // It needs the same order before the tables load, or the report would take names from
        // other tables than those played.
        auto r = engine::Application::contentRoots();
        r.insert(r.begin(), roots.begin(), roots.end());
        engine::Application::SetContentRoots(r);
        engine::RegisterEngineAssetLoaders();
        CsvManager::PreloadAssets();
    }
    BalanceReport report(rows, {reachLevels, offlineHours});
    for (const auto& f : report.Findings()) findings.push_back(f);
    std::printf("%s\n", report.SummaryTable().c_str());
    for (const auto& f : findings) std::printf("warning: %s\n", f.c_str());
    // A chart failure is only reported; the exit code depends on the players alone, so neither it
    // nor a finding turns the result into 1.
    if (!report.WriteCharts(outDir, findings)) std::fprintf(stderr, "poptown-balance: gnuplot failed (see %s)\n", (outDir / "chart-data" / "gnuplot.log").c_str());
    std::printf("%d players, %d levels in %.2f s (%.1f levels/s on %d jobs); CSVs, charts and index.html in %s\n",
                static_cast<int>(finished.size()), levelsPlayed, seconds, seconds > 0 ? levelsPlayed / seconds : 0.0, jobs,
                outDir.c_str());
    return failed ? 1 : 0;
}
