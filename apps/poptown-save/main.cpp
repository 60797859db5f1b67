// poptown-save: shows, decodes, encodes and edits the game's save files with the game's own codec.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/save/FileUtils.h"

namespace fs = std::filesystem;
using Json = FileUtils::Json;

namespace {

// One line on stderr; the caller then exits non-zero.
int Fail(const std::string& what) {
    // Returns the exit status, so that a command can report and leave in one statement: return
    // Fail(error).
    std::fprintf(stderr, "poptown-save: %s\n", what.c_str());
    return 1;
}

// On any status but Ok the result is nullopt and error holds a full message starting with the
// path, ready for Fail.
std::optional<std::string> ReadText(const fs::path& path, std::string& error) {
    // The game's own bounded, non-blocking read: a pipe or a huge file is refused, not waited for.
    std::string text, why;
    switch (FileUtils::ReadSaveBytes(path, text, &why)) {
    case FileUtils::ReadStatus::Ok: return text;
    case FileUtils::ReadStatus::Missing: error = path.string() + ": no such file"; break;
    case FileUtils::ReadStatus::NotAFile: error = path.string() + ": not a regular file"; break;
    case FileUtils::ReadStatus::TooLarge:
        error = path.string() + ": larger than " + std::to_string(FileUtils::maxFileBytes) + " bytes";
        break;
    case FileUtils::ReadStatus::Unreadable: error = path.string() + ": cannot be read (" + why + ")"; break;
    }
    return std::nullopt;
}

// Reads and decodes in one step. Either failure leaves its message in error, so callers test the
// result and pass error on unchanged.
std::optional<Json> ReadSave(const fs::path& path, std::string& error) {
    auto text = ReadText(path, error);
    if (!text) return std::nullopt;
    std::string why;
    auto json = FileUtils::DecodeFileText(*text, &why);
    if (!json) error = path.string() + ": " + why;
    return json;
}

// The replace handler matters: by default dump throws on invalid UTF-8, and a damaged string in a
// save should still be shown.
std::string Pretty(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

// The reverse of ReadSave: compact text, then encrypted, then written in a single call. Encode and
// Set both end here, after their input has been checked.
bool WriteSave(const fs::path& path, const Json& json, std::string& error) {
    if (!engine::WriteFileAtomic(path, FileUtils::EncryptJson(FileUtils::Dump(json)))) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

int Show(const fs::path& path) {
    std::error_code ec;
    // A path that does not exist is not a directory either, so it takes the single-file branch and
    // gets ReadSave's "no such file" message.
    if (!fs::is_directory(path, ec)) {
        std::string error;
        auto json = ReadSave(path, error);
        if (!json) return Fail(error);
        std::printf("%s\n", Pretty(*json).c_str());
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    if (ec) return Fail(path.string() + ": " + ec.message());
    // Directory iteration has no set order; sorting makes the listing repeatable.
    std::sort(files.begin(), files.end());
    int rc = 0;
    for (const auto& file : files) {
        // Damaged files set aside and temporary files of cut writes are named, not decoded.
        if (file.extension() != FileUtils::extension) {
            std::printf("== %s (not a save file; show it by name to decode it)\n", file.filename().string().c_str());
            continue;
        }
        std::string error;
        auto json = ReadSave(file, error);
        std::printf("== %s\n", file.filename().string().c_str());
        if (json) {
            std::printf("%s\n", Pretty(*json).c_str());
        } else {
            // stdout may be buffered and stderr is not, so the heading is flushed to appear before
            // its error.
            std::fflush(stdout);
            // One bad file does not end the listing; the remaining ones are still shown and the
            // exit status becomes 1.
            rc = Fail(error);
        }
    }
    return rc;
}

int Decode(const fs::path& path) {
    std::string error;
    auto json = ReadSave(path, error);
    if (!json) return Fail(error);
    // This is the same Dump text that WriteSave encrypts, so for a save holding an object the
    // output can be edited and given back to encode.
    std::printf("%s\n", FileUtils::Dump(*json).c_str());
    return 0;
}

// The JSON input goes through ReadText too, so the size limit for saves applies to it. Nothing is
// written until it has parsed and proved to be an object, so bad input leaves the output file
// alone.
int Encode(const fs::path& input, const fs::path& output) {
    std::string error;
    auto text = ReadText(input, error);
    if (!text) return Fail(error);
    std::string why;
    auto json = FileUtils::ParseBounded(*text, &why);
    if (!json) return Fail(input.string() + ": " + why);
    // Arrays and bare values are valid JSON, but this command accepts only an object with
    // top-level keys.
    if (!json->is_object()) return Fail(input.string() + ": not a JSON object");
    if (!WriteSave(output, *json, error)) return Fail(error);
    return 0;
}

// Reads the whole save, changes one top-level key and writes it back to the same path. The value
// is parsed first, so a typing mistake is refused before the file is opened. Strings need their
// JSON quotes: "abc" with quotes is accepted, a bare abc is not.
int Set(const fs::path& path, const std::string& key, const std::string& valueText) {
    auto parsed = FileUtils::ParseBounded(valueText);
    if (!parsed) return Fail("value is not JSON: " + valueText);
    const Json value = std::move(*parsed);
    std::string error;
    auto json = ReadSave(path, error);
    if (!json) return Fail(error);
    (*json)[key] = value; // an existing key keeps its place
    if (!WriteSave(path, *json, error)) return Fail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false); // errors are reported as one line each, below
    CLI::App cli{"poptown-save: the game's save files (Save/*.bin) as JSON"};
    // Exactly one subcommand must be given, which is why main can end with Set and no further
    // test.
    cli.require_subcommand(1);
    // The subcommands share these three, since a run fills them for one subcommand only. Their
    // meaning depends on it: b is the output file for encode but the key for set.
    std::string a, b, c;

    auto* show = cli.add_subcommand("show", "Print a save file, or every save file of a Save folder, as indented JSON");
    show->add_option("path", a, "A .bin file or a Save folder")->required();
    auto* decode = cli.add_subcommand("decode", "Print a save file as compact JSON, the text the game scrambles");
    decode->add_option("file", a, "A .bin file")->required();
    auto* encode = cli.add_subcommand("encode", "Write a JSON object as a save file");
    encode->add_option("json-file", a, "A file holding one JSON object")->required();
    encode->add_option("out", b, "The .bin file to write")->required();
    auto* set = cli.add_subcommand("set", "Set one top-level key of a save file (an existing key keeps its place)");
    set->add_option("file", a, "A .bin file")->required();
    set->add_option("key", b, "The key")->required();
    set->add_option("json-value", c, "The new value as JSON, for example 500, true or '{\"IsUnlock\":true}'")->required();
    CLI11_PARSE(cli, argc, argv);

    // A subcommand tests true when it was the one on the command line.
    if (*show) return Show(a);
    if (*decode) return Decode(a);
    if (*encode) return Encode(a, b);
    return Set(a, b, c);
}
