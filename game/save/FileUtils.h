#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The save codec: the only code that touches the files below the data folder's Save/.
// A file holds the Base64 of the UTF-8 bytes of the JSON text whose 16-bit units are XOR-ed with the key.
class FileUtils {
public:
    using Json = nlohmann::ordered_json;
    // The game uses UTF-8 at every call site; the parameter keeps the call sites explicit.
    enum class TextEncoding { UTF8 };

    static const std::string encryptKey; // a build setting; must stay the same for the life of the saves
    static constexpr std::string_view extension = ".bin";

    // The data folder followed by "/Save"; read at every call, so a changed data folder is honoured.
    static std::filesystem::path filePathRoot();
    static std::filesystem::path FilePath(std::string_view fileName, std::string_view extension);

    // Compact JSON, keys in insertion order. False (logged) when the file could not be replaced.
    static bool WriteJsonFile(const Json& json, std::string_view fileName, std::string_view extension);
    static bool WriteJsonFile(const std::string& json, std::string_view fileName, std::string_view extension);
    static bool WriteJsonFile(const char* json, std::string_view fileName, std::string_view extension) {
        return WriteJsonFile(std::string(json), fileName, extension);
    }

    // None for a missing file ("no json file in:" logged) and for a damaged one, which is moved aside
    // under a new name (never overwritten), so the caller goes on with its defaults either way.
    static std::optional<Json> GetJsonFileData(std::string_view fileName, std::string_view extension);

    static std::string EncryptJson(std::string_view source, TextEncoding encoding = TextEncoding::UTF8);
    // None when the source is not Base64 or its bytes are not UTF-8.
    static std::optional<std::string> Decryptjson(std::string_view source, TextEncoding encoding = TextEncoding::UTF8);

    static std::string Dump(const Json& json); // the compact text the files hold
    // A file's whole text to its JSON object; none with the reason in `error` when it is damaged.
    static std::optional<Json> DecodeFileText(std::string_view text, std::string* error = nullptr);
    // Moves a damaged save file aside to "<name>.damaged-<UTC seconds>" and logs one error naming it.
    static void SetDamagedFileAside(std::string_view fileName, std::string_view extension, std::string_view reason);

    // Typed reads of saved values: none when the key is missing or holds another type.
    static std::optional<int> GetInt(const Json& object, std::string_view key);
    static std::optional<bool> GetBool(const Json& object, std::string_view key);
};
