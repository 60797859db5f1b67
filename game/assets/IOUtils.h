#pragma once
#include <string>
#include <string_view>

// Folder-tree tools of the content build.
class IOUtils {
public:
    // Deletes every file and sub-folder of dir; dir itself stays. Nothing when dir is missing.
    static void DeleteAllInDirectory(const std::string& dir);
    // Copies the matching, not hidden files of a folder; unless rootOnly, also its sub-folders, into
    // their own folders (keepHierachy) or all into targetPath.
    static void CopyAllDirectoryToTarget(const std::string& sourcePath, const std::string& targetPath,
                                         const std::string& searchPattern, bool rootOnly, bool keepHierachy);
    // A file name against wildcards ("*", "?"); several patterns separated by "|" or ";".
    static bool MatchSearchPattern(std::string_view fileName, std::string_view searchPatterns);
    // True for names the file system treats as hidden (a leading dot).
    static bool IsHidden(std::string_view fileName);
};
