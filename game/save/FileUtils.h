#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The save codec: the only code that touches the files below the data folder's Save/.
// A file holds the Base64 of the UTF-8 bytes of the JSON text whose 16-bit units are XOR-ed with the key.
class FileUtils {
public:
    using Json = nlohmann::ordered_json;
    // The game uses UTF-8 at every call site; the parameter keeps the call sites explicit.
    enum class TextEncoding { UTF8 };

    static const std::string encryptKey; // a build setting; must stay the same for the life of the saves
    static constexpr std::string_view extension = ".bin";
    // A save is a few hundred bytes; beyond these the file is not one the game wrote (damaged).
    static constexpr size_t maxFileBytes = size_t{1} << 20;
    static constexpr int maxDepth = 32;
    // What an owner checks in a decoded file: empty when it is usable, else the reason it is damaged.
    using Validator = std::function<std::string(const Json&)>;

    // The data folder followed by "/Save"; read at every call, so a changed data folder is honoured.
    static std::filesystem::path filePathRoot();
    static std::filesystem::path FilePath(std::string_view fileName, std::string_view extension);
    // The data folder followed by "/SaveLastGood": the copy of each save as it was last read whole and valid.
    static std::filesystem::path lastGoodRoot();

    // Compact JSON, keys in insertion order. False (logged) when the file could not be replaced.
    static bool WriteJsonFile(const Json& json, std::string_view fileName, std::string_view extension);
    static bool WriteJsonFile(const std::string& json, std::string_view fileName, std::string_view extension);
    static bool WriteJsonFile(const char* json, std::string_view fileName, std::string_view extension) {
        return WriteJsonFile(std::string(json), fileName, extension);
    }

    // None for a missing file ("no json file in:" logged) and for a damaged one, which is moved aside
    // under a new name (never overwritten), so the caller goes on with its defaults either way.
    // A file that cannot be read (permission, I/O) is left in place, logged once, and never written
    // during this run, so the progress it holds is not replaced by defaults.
    static std::optional<Json> GetJsonFileData(std::string_view fileName, std::string_view extension);
    // The same, and the file must pass the owner's check. A file that passes is kept as the last good
    // copy; a damaged one (also one the check refuses) is moved aside and replaced from that copy.
    static std::optional<Json> GetJsonFileData(std::string_view fileName, std::string_view extension,
                                               const Validator& valid);
    // Whether the file was found unreadable in this run (its writes are refused).
    static bool IsUnreadable(std::string_view fileName, std::string_view extension);

    static std::string EncryptJson(std::string_view source, TextEncoding encoding = TextEncoding::UTF8);
    // None when the source is not Base64 or its bytes are not UTF-8.
    static std::optional<std::string> Decryptjson(std::string_view source, TextEncoding encoding = TextEncoding::UTF8);

    static std::string Dump(const Json& json); // the compact text the files hold
    // A file's whole text to its JSON object; none with the reason in `error` when it is damaged.
    // Bounded: at most maxFileBytes of text and maxDepth levels of nesting; linear in the text's size.
    static std::optional<Json> DecodeFileText(std::string_view text, std::string* error = nullptr);
    // The JSON text to an object under the same bounds (no scrambling).
    static std::optional<Json> ParseBounded(std::string_view json, std::string* error = nullptr);

    enum class ReadStatus { Ok, Missing, NotAFile, TooLarge, Unreadable };
    // The whole of a regular file, opened without blocking (a pipe or device is NotAFile) and read up
    // to maxFileBytes; `error` holds the system's reason for Unreadable.
    static ReadStatus ReadSaveBytes(const std::filesystem::path& path, std::string& text, std::string* error = nullptr);

    // Start-up housekeeping of the data folder, Save/ and the copies: temporary files of writes cut by
    // a crash ("<name>.tmp-<pid>", ".probe-<pid>" of a process that is gone) and the save writer's spare
    // folders of such a process are removed. Returns how many (a folder counts once).
    static int RemoveLeftoverTempFiles();
    // Whether saves can be written below the data folder; otherwise the one reason, in plain words.
    static std::optional<std::string> CheckDataFolder();
    // Moves a damaged save file aside to "<name>.damaged-<UTC seconds>" and logs one error naming it.
    static void SetDamagedFileAside(std::string_view fileName, std::string_view extension, std::string_view reason);

    // Typed reads of saved values: none when the key is missing or holds another type.
    static std::optional<int> GetInt(const Json& object, std::string_view key);
    static std::optional<bool> GetBool(const Json& object, std::string_view key);
    // An integer within [min, max]; none when missing, of another type or out of range.
    static std::optional<int> GetInt(const Json& object, std::string_view key, int min, int max);
    static std::optional<int64_t> GetInt64(const Json& object, std::string_view key, int64_t min, int64_t max);

private:
    static void KeepLastGoodCopy(const std::filesystem::path& path, const std::string& text);
    static std::optional<Json> RestoreLastGoodCopy(std::string_view fileName, std::string_view extension,
                                                   const Validator& valid);
};
