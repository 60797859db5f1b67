#include "game/save/FileUtils.h"
#include "game/save/SaveWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#ifndef POPTOWN_SAVE_KEY
#error "POPTOWN_SAVE_KEY must be set by the build"
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSaveKey = POPTOWN_SAVE_KEY;
static_assert(kSaveKey.size() == 9, "the save key has 9 characters");
static_assert([] {
    for (char c : kSaveKey)
        if (static_cast<unsigned char>(c) >= 128) return false;
    return true;
}(), "the save key is ASCII, so scrambling keeps every character unit in its class");

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard alphabet with padding; white space is ignored (an editor may add a line break).
std::optional<std::string> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    if (clean.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = clean[i + k];
            int d = 0;
            if (c == '=') {
                if (!last || k < 2) return std::nullopt;
                ++pad;
            } else {
                if (pad > 0) return std::nullopt; // data after padding
                d = Base64Value(c);
                if (d < 0) return std::nullopt;
            }
            v = v << 6 | uint32_t(d);
        }
        out += char(v >> 16);
        if (pad < 2) out += char((v >> 8) & 0xff);
        if (pad < 1) out += char(v & 0xff);
    }
    return out;
}

// UTF-8 to 16-bit units. Strict decoding fails on malformed bytes; lenient decoding puts U+FFFD there.
bool Utf8ToUtf16(std::string_view s, bool strict, std::u16string& out) {
    out.clear();
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t b = uint8_t(s[i]);
        uint32_t cp = 0;
        size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xe0) == 0xc0) {
            cp = b & 0x1f;
            len = 2;
        } else if ((b & 0xf0) == 0xe0) {
            cp = b & 0x0f;
            len = 3;
        } else if ((b & 0xf8) == 0xf0) {
            cp = b & 0x07;
            len = 4;
        }
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const uint8_t c = uint8_t(s[i + k]);
            if ((c & 0xc0) != 0x80) ok = false;
            cp = cp << 6 | (c & 0x3f);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        if (!ok) {
            if (strict) return false;
            out += u'\xfffd';
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xd800 + (cp >> 10));
            out += char16_t(0xdc00 + (cp & 0x3ff));
        } else {
            out += char16_t(cp);
        }
        i += len;
    }
    return true;
}

// 16-bit units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xd800 && cp <= 0xdbff && i + 1 < s.size() && s[i + 1] >= 0xdc00 && s[i + 1] <= 0xdfff) {
            cp = 0x10000 + ((cp - 0xd800) << 10) + (s[i + 1] - 0xdc00);
            ++i;
        } else if (cp >= 0xd800 && cp <= 0xdfff) {
            cp = 0xfffd;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xc0 | cp >> 6);
            out += char(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += char(0xe0 | cp >> 12);
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        } else {
            out += char(0xf0 | cp >> 18);
            out += char(0x80 | ((cp >> 12) & 0x3f));
            out += char(0x80 | ((cp >> 6) & 0x3f));
            out += char(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

void Scramble(std::u16string& units) {
    for (size_t i = 0; i < units.size(); ++i) units[i] ^= char16_t(kSaveKey[i % kSaveKey.size()]);
}

enum class ReadResult { Ok, Missing, Failed };

// One open and a few reads: a save is read back before every write.
ReadResult ReadWholeFile(const fs::path& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? ReadResult::Missing : ReadResult::Failed;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == text.size()) text.resize(text.size() + 4096); // the file may have grown
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return ReadResult::Ok;
}

} // namespace

const std::string FileUtils::encryptKey{kSaveKey};

fs::path FileUtils::filePathRoot() { return engine::Application::persistentDataPath() / "Save"; }

fs::path FileUtils::FilePath(std::string_view fileName, std::string_view ext) {
    fs::path path = filePathRoot() / fileName;
    path += ext;
    return path;
}

std::string FileUtils::Dump(const Json& json) {
    // Text that is not UTF-8 is replaced rather than failing the save.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool FileUtils::WriteJsonFile(const Json& json, std::string_view fileName, std::string_view ext) {
    return WriteJsonFile(Dump(json), fileName, ext);
}

bool FileUtils::WriteJsonFile(const std::string& json, std::string_view fileName, std::string_view ext) {
    // Temporary file in Save/ and a rename: a crash leaves the old file or the new one.
    return SaveWriter::Write(FilePath(fileName, ext), EncryptJson(json, TextEncoding::UTF8));
}

std::string FileUtils::EncryptJson(std::string_view source, TextEncoding) {
    std::u16string units;
    Utf8ToUtf16(source, false, units);
    Scramble(units);
    return Base64Encode(Utf16ToUtf8(units));
}

std::optional<std::string> FileUtils::Decryptjson(std::string_view source, TextEncoding) {
    auto bytes = Base64Decode(source);
    if (!bytes) return std::nullopt;
    std::u16string units;
    if (!Utf8ToUtf16(*bytes, true, units)) return std::nullopt;
    Scramble(units);
    return Utf16ToUtf8(units);
}

std::optional<FileUtils::Json> FileUtils::DecodeFileText(std::string_view text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Json> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto plain = Decryptjson(text, TextEncoding::UTF8);
    if (!plain) return fail("not Base64 of UTF-8 text");
    Json json = Json::parse(*plain, nullptr, false);
    if (json.is_discarded()) return fail("not JSON after decoding");
    if (!json.is_object()) return fail("not a JSON object");
    return json;
}

std::optional<FileUtils::Json> FileUtils::GetJsonFileData(std::string_view fileName, std::string_view ext) {
    const fs::path path = FilePath(fileName, ext);
    std::string text;
    auto pending = SaveWriter::Pending(path);
    switch (pending ? (text = std::move(*pending), ReadResult::Ok) : ReadWholeFile(path, text)) {
    case ReadResult::Missing:
        engine::Log::Error("no json file in:" + path.string());
        return std::nullopt;
    case ReadResult::Failed:
        SetDamagedFileAside(fileName, ext, "cannot be read");
        return std::nullopt;
    case ReadResult::Ok:
        break;
    }
    std::string why;
    auto json = DecodeFileText(text, &why);
    if (!json) SetDamagedFileAside(fileName, ext, why);
    return json;
}

void FileUtils::SetDamagedFileAside(std::string_view fileName, std::string_view ext, std::string_view reason) {
    const fs::path path = FilePath(fileName, ext);
    const std::string stem = path.string() + ".damaged-" + std::to_string(engine::WallClock::Current().UtcSeconds());
    std::error_code ec;
    fs::path aside = stem;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec)
        engine::Log::Error("damaged save file " + path.string() + " (" + std::string(reason) +
                           "), cannot move it aside: " + ec.message());
    else
        engine::Log::Error("damaged save file " + path.string() + " (" + std::string(reason) + "), moved to " +
                           aside.filename().string() + "; using defaults");
}

std::optional<int> FileUtils::GetInt(const Json& object, std::string_view key) {
    auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
        return int(v);
    }
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return int(v);
}

std::optional<bool> FileUtils::GetBool(const Json& object, std::string_view key) {
    auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}
