/*
 * Empties folders, matches file names against wildcard lists and copies folder trees.
 * CopyAllDirectoryToTarget copies the matching files of one folder and then calls itself for the
 * sub-folders, choosing with IsHidden and MatchSearchPattern. A missing source is logged, while a
 * failed read, write or delete throws std::runtime_error. The methods share no state.
 */
#include "game/assets/IOUtils.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

void IOUtils::DeleteAllInDirectory(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    // The children are listed first, because removing entries while a directory_iterator is open
    // leaves unspecified what it still returns.
    std::vector<fs::path> children;
    for (const auto& e : fs::directory_iterator(dir, ec)) children.push_back(e.path());
    for (const auto& p : children) {
        fs::remove_all(p, ec);
        if (ec) throw std::runtime_error("cannot delete " + p.string() + ": " + ec.message());
    }
}

bool IOUtils::MatchSearchPattern(std::string_view fileName, std::string_view searchPatterns) {
    const std::string name(fileName);
    size_t from = 0;
    // For "*.png;*.csv" the pieces are characters 0 to 4 and 6 to 10; from then becomes 12, past
    // the size of 11, and the loop ends. Empty pieces are skipped, so an empty list matches
    // nothing.
    while (from <= searchPatterns.size()) {
        size_t end = searchPatterns.find_first_of("|;", from);
        if (end == std::string_view::npos) end = searchPatterns.size();
        const std::string pattern(searchPatterns.substr(from, end - from));
        if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
        from = end + 1;
    }
    return false;
}

bool IOUtils::IsHidden(std::string_view fileName) { return !fileName.empty() && fileName[0] == '.'; }

void IOUtils::CopyAllDirectoryToTarget(const std::string& sourcePath, const std::string& targetPath,
                                       const std::string& searchPattern, bool rootOnly, bool keepHierachy) {
    std::error_code ec;
    if (!fs::is_directory(sourcePath, ec)) {
        engine::Log::Error("not exist path:" + sourcePath);
        return;
    }
    fs::create_directories(targetPath, ec);
    std::vector<fs::path> files, folders;
    for (const auto& e : fs::directory_iterator(sourcePath, ec)) {
        const std::string name = e.path().filename().string();
        if (IsHidden(name)) continue;
        // The pattern tests files only, so a folder need not match it to be entered.
        if (e.is_directory(ec)) folders.push_back(e.path());
        else if (e.is_regular_file(ec) && MatchSearchPattern(name, searchPattern)) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + f.string());
        if (!engine::WriteFileAtomic(fs::path(targetPath) / f.filename(), bytes))
            throw std::runtime_error("cannot write " + (fs::path(targetPath) / f.filename()).string());
    }
    if (rootOnly) return;
    for (const auto& d : folders) {
        // A child that is the source folder itself, such as a link back to it, would be copied
        // into itself again and again.
        if (fs::equivalent(d, sourcePath, ec)) continue;
        // For sub-folder ui and target out this gives out/ui, or out itself when the hierarchy is
        // not kept.
        const std::string target = keepHierachy ? (fs::path(targetPath) / d.filename()).string() : targetPath;
        CopyAllDirectoryToTarget(d.string(), target, searchPattern, false, keepHierachy);
    }
}
