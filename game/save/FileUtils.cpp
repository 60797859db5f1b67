/*
 * Keeps save data as JSON text that is scrambled with a repeating key and written as Base64. A
 * write goes through Dump, EncryptJson and SaveWriter; a read takes SaveWriter's pending bytes or
 * else the file, then passes DecodeFileText and the caller's validator. Both ways share tables
 * keyed by path: files that must not be written, files already copied as last good, and the
 * decoded form of what was written. A damaged file is moved aside and, if a validator was given,
 * replaced from its last good copy. The tables have no lock, so callers stay on one thread.
 */
#include "game/save/FileUtils.h"
#include "game/save/SaveWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

#ifndef POPTOWN_SAVE_KEY
#error "POPTOWN_SAVE_KEY must be set by the build"
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSaveKey = POPTOWN_SAVE_KEY;
static_assert(kSaveKey.size() == 9, "the save key has 9 characters");
// A key character below 128 changes just the low seven bits of a 16-bit unit. A high surrogate
// thus stays a high one and a low one a low one, and the scrambled text still converts to UTF-8
// and back without loss.
static_assert([] {
    for (char c : kSaveKey)
        if (static_cast<unsigned char>(c) >= 128) return false;
    return true;
}(), "the save key is ASCII, so scrambling keeps every character unit in its class");

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte left gives two characters and two signs of padding, two bytes give three and one:
    // "a" becomes "YQ==".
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
    // Padding is required, so a text cut in mid-group fails here. An empty text passes and decodes
    // to no bytes.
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
                // Padding may stand in the last two places of the last group alone, since one byte
                // already needs two characters.
                if (!last || k < 2) return std::nullopt;
                ++pad;
            } else {
                if (pad > 0) return std::nullopt; // data after padding
                d = Base64Value(c);
                if (d < 0) return std::nullopt;
            }
            // A padding sign adds six zero bits, so v holds 24 bits in each case and the shifts
            // below fit shorter groups too.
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
        // len is still 0 when the byte cannot start a character, such as a lone continuation byte.
        // The length test keeps the loop below from reading past the end.
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            const uint8_t c = uint8_t(s[i + k]);
            if ((c & 0xc0) != 0x80) ok = false;
            cp = cp << 6 | (c & 0x3f);
        }
        // The smallest code point allowed for each length: the bytes C0 80 would give 0, which is
        // under 0x80 and so refused as an overlong form.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        if (!ok) {
            if (strict) return false;
            out += u'\xfffd';
            // Steps on by one byte, not by len, so a valid character after a broken one is still
            // found. A three-byte character cut after two bytes gives two replacements.
            ++i;
            continue;
        }
        // Beyond 16 bits a character takes two units: U+1F600 leaves 0xF600, whose upper part
        // gives D83D and whose low ten bits give DE00.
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
        // A pair is joined again and uses up two units; a half without its partner falls to the
        // next branch.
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

// XOR undoes itself, so the same call scrambles and restores. The key position counts 16-bit
// units, so both directions must work on UTF-16 and not on UTF-8 bytes.
void Scramble(std::u16string& units) {
    for (size_t i = 0; i < units.size(); ++i) units[i] ^= char16_t(kSaveKey[i % kSaveKey.size()]);
}

// Builds the document while the parser reads: members are appended in file order without the ordered
// map's search (which makes a parse quadratic in the number of keys), and nesting is bounded.
class BoundedBuilder {
public:
    using Json = FileUtils::Json;
    explicit BoundedBuilder(Json& root) : root_(root) {}

    // The parser calls these handlers in text order, and a false from one of them ends the parse.
    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    // JSON text has no binary values; they occur in the library's binary formats.
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        Frame& f = stack_.back();
        auto& members = f.value->get_ref<Json::object_t&>();
        // The table holds an index, not an address, because the ordered object is a vector whose
        // members move as it grows.
        auto [it, fresh] = f.keys.try_emplace(k, members.size());
        if (fresh) {
            members.emplace_back(std::move(k), nullptr);
            next_ = &members.back().second;
        } else {
            // A repeated key: the last value wins in the first place, as the library's own parser does.
            next_ = &(members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
            *next_ = nullptr;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

    std::string error;
    bool nestedTooDeep = false;

private:
    // value stays valid although containers are vectors: a parent gets no new element while a
    // child of it is still open.
    struct Frame {
        Json* value;
        std::unordered_map<std::string, size_t> keys; // member index by key, for objects
    };

    // Where the next value goes: the root, a new element at the end of the open array, or the
    // place that key() has just prepared in the open object.
    Json* Slot() {
        if (stack_.empty()) return &root_;
        Json* parent = stack_.back().value;
        if (parent->is_array()) {
            parent->get_ref<Json::array_t&>().emplace_back();
            return &parent->get_ref<Json::array_t&>().back();
        }
        return next_;
    }
    template <class V>
    bool Put(V&& v) {
        *Slot() = std::forward<V>(v);
        return true;
    }
    bool Open(Json empty) {
        // Tested before a place is taken, so the stack holds at most maxDepth frames however deep
        // the text goes.
        if (static_cast<int>(stack_.size()) >= FileUtils::maxDepth) {
            nestedTooDeep = true;
            error = "nested deeper than " + std::to_string(FileUtils::maxDepth) + " levels";
            return false;
        }
        Json* slot = Slot();
        *slot = std::move(empty);
        stack_.push_back(Frame{slot, {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    Json* next_ = nullptr;
    std::vector<Frame> stack_;
};

// Per data folder: files found unreadable (never written in this run) and files copied as last good.
std::set<std::string>& Unreadable() {
    static std::set<std::string> paths;
    return paths;
}
// A path in here gets no further last good copy in this run.
std::set<std::string>& Copied() {
    static std::set<std::string> paths;
    return paths;
}
// The object each file's newest bytes decode to, kept when this run wrote them, so saving one
// value does not decode the whole file again.
struct Decoded {
    // DecodeKnown compares these with the file's whole text, so a file changed by someone else is
    // decoded afresh.
    std::string bytes;
    FileUtils::Json json;   // what the bytes decode to
    // Kept beside json because SameText compares types as well: a signed 5 passed by the caller is
    // an unsigned 5 in json and would not match there.
    FileUtils::Json source; // what was written
};

// Equal down to each value's type and each object's key order: the two give the same text.
bool SameText(const FileUtils::Json& a, const FileUtils::Json& b) {
    // The type test is needed because the library's == takes 1 and 1.0 as equal although their
    // texts differ. A stored source has passed AsDecoded, so its limited depth also limits this
    // recursion.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !SameText(i.value(), j.value())) return false;
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameText(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}
std::map<std::string, Decoded>& DecodedFiles() {
    static std::map<std::string, Decoded> files;
    return files;
}

// `json` as decoding its compact text gives it back (non-negative integers read as unsigned), or
// none when that is not sure (text or keys beyond ASCII, numbers that are not finite, deep nesting).
std::optional<FileUtils::Json> AsDecoded(const FileUtils::Json& json, int depth = 0) {
    using Json = FileUtils::Json;
    auto ascii = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    switch (json.type()) {
    case Json::value_t::object: {
        // The same bound as in BoundedBuilder::Open: a container at this depth would be refused
        // when the file is read.
        if (depth >= FileUtils::maxDepth) return std::nullopt;
        Json out = Json::object();
        for (auto it = json.begin(); it != json.end(); ++it) {
            auto value = AsDecoded(it.value(), depth + 1);
            if (!value || !ascii(it.key())) return std::nullopt;
            out[it.key()] = std::move(*value);
        }
        return out;
    }
    case Json::value_t::array: {
        if (depth >= FileUtils::maxDepth) return std::nullopt;
        Json out = Json::array();
        for (const auto& item : json) {
            auto value = AsDecoded(item, depth + 1);
            if (!value) return std::nullopt;
            out.push_back(std::move(*value));
        }
        return out;
    }
    case Json::value_t::number_integer: {
        const auto v = json.get<int64_t>();
        if (v >= 0) return Json(static_cast<uint64_t>(v));
        return json;
    }
    case Json::value_t::number_float:
        // The library writes infinity and NaN as null, so such a number would not come back as it
        // was.
        if (!std::isfinite(json.get<double>())) return std::nullopt;
        return json;
    case Json::value_t::string:
        if (!ascii(json.get_ref<const std::string&>())) return std::nullopt;
        return json;
    case Json::value_t::null:
    case Json::value_t::boolean:
    case Json::value_t::number_unsigned: return json;
    default: return std::nullopt;
    }
}

// Makes a reset of the singletons empty the tables as well. The callback also clears registered,
// so the next use registers it again.
void RegisterReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::Singletons::Register([] {
        Unreadable().clear();
        Copied().clear();
        DecodedFiles().clear();
        registered = false;
    });
}

// Signal 0 sends nothing and just tests whether the process exists; EPERM means that it does but
// belongs to another user. Zero and negative ids are kept out because kill takes them as process
// groups.
bool ProcessAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

} // namespace

const std::string FileUtils::encryptKey{kSaveKey};

fs::path FileUtils::filePathRoot() { return engine::Application::persistentDataPath() / "Save"; }

fs::path FileUtils::FilePath(std::string_view fileName, std::string_view ext) {
    // Asked for at every coin: the last answers are kept and used while the data folder is the same.
    struct Known {
        std::string data, name, ext;
        fs::path path;
    };
    static auto& known = *new std::vector<Known>; // saves are made on one thread; kept for the exit's flush
    const fs::path data = engine::Application::persistentDataPath();
    for (const Known& k : known)
        if (k.name == fileName && k.ext == ext && k.data == data.native()) return k.path;
    fs::path path = data / "Save" / fileName;
    // += adds the extension as it stands, without a separator, so ext has to bring its own dot.
    path += ext;
    // Keeps the list and its linear search short: the oldest of 32 answers makes room, at the cost
    // of building that path again.
    if (known.size() >= 32) known.erase(known.begin());
    known.push_back(Known{data.native(), std::string(fileName), std::string(ext), path});
    return path;
}

std::string FileUtils::Dump(const Json& json) {
    // Text that is not UTF-8 is replaced rather than failing the save.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool FileUtils::WriteJsonFile(const Json& json, std::string_view fileName, std::string_view ext) {
    RegisterReset();
    const fs::path path = FilePath(fileName, ext);
    if (Unreadable().count(path.string())) return false;
    auto& files = DecodedFiles();
    // The same object as last time: the same bytes, without encoding them again.
    if (auto it = files.find(path.string()); it != files.end() && SameText(it->second.source, json))
        return SaveWriter::Write(path, it->second.bytes);
    std::string bytes = EncryptJson(Dump(json), TextEncoding::UTF8);
    // Remembered only if a read would accept the bytes and give back exactly this object. That
    // leaves out content above the reader's size limit and whatever AsDecoded is not sure of; the
    // path's older entry is then dropped.
    auto decoded = bytes.size() <= maxFileBytes ? AsDecoded(json) : std::nullopt;
    if (decoded)
        files[path.string()] = Decoded{bytes, std::move(*decoded), json};
    else
        files.erase(path.string());
    return SaveWriter::Write(path, std::move(bytes));
}

// The text is not parsed here, so a caller has to pass a JSON object or the next read will treat
// the file as damaged. DecodedFiles is left alone: an older entry no longer matches the bytes and
// is passed over.
bool FileUtils::WriteJsonFile(const std::string& json, std::string_view fileName, std::string_view ext) {
    // A file that could not be read holds progress this run does not know: it is not replaced.
    const fs::path path = FilePath(fileName, ext);
    if (Unreadable().count(path.string())) return false;
    // Temporary file in Save/ and a rename: a crash leaves the old file or the new one.
    return SaveWriter::Write(path, EncryptJson(json, TextEncoding::UTF8));
}

// The detour over UTF-16 is there because Scramble works on 16-bit units. Malformed input bytes
// become U+FFFD instead of failing, and the encoding argument has no effect.
std::string FileUtils::EncryptJson(std::string_view source, TextEncoding) {
    std::u16string units;
    Utf8ToUtf16(source, false, units);
    Scramble(units);
    return Base64Encode(Utf16ToUtf8(units));
}

// Undoes the steps of EncryptJson in reverse order. Decoding is strict here: bytes that are not
// UTF-8 mean a damaged file and give none instead of being replaced.
std::optional<std::string> FileUtils::Decryptjson(std::string_view source, TextEncoding) {
    auto bytes = Base64Decode(source);
    if (!bytes) return std::nullopt;
    std::u16string units;
    if (!Utf8ToUtf16(*bytes, true, units)) return std::nullopt;
    Scramble(units);
    return Utf16ToUtf8(units);
}

// text counts only with Ok, as other results can leave a part of the file in it. error is set just
// for Unreadable and may be null.
FileUtils::ReadStatus FileUtils::ReadSaveBytes(const fs::path& path, std::string& text, std::string* error) {
    // Without blocking: a pipe put in place of a save must not hold the boot in open().
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        if (error) *error = std::strerror(errno);
        return ReadStatus::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        if (error) *error = std::strerror(errno);
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadStatus::NotAFile;
    }
    // Tested before the buffer is sized, so a huge file does not cost its size in memory.
    if (static_cast<uint64_t>(st.st_size) > maxFileBytes) {
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        // A full buffer does not prove the end, since the file may have grown after fstat. More
        // room is offered until a read returns 0.
        if (got == text.size()) {
            if (got > maxFileBytes) { // the file grew past the bound while being read
                ::close(fd);
                return ReadStatus::TooLarge;
            }
            text.resize(text.size() + 4096);
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        // A signal interrupted the call before it read anything; the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = std::strerror(errno);
            ::close(fd);
            return ReadStatus::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts off the spare room that was added to find the end.
    text.resize(got);
    if (got > maxFileBytes) return ReadStatus::TooLarge;
    return ReadStatus::Ok;
}

std::optional<FileUtils::Json> FileUtils::ParseBounded(std::string_view json, std::string* error) {
    Json root;
    BoundedBuilder builder(root);
    // The last two arguments refuse further text after the document and let comments pass.
    const bool ok = Json::sax_parse(json.begin(), json.end(), &builder, nlohmann::detail::input_format_t::json, true, true);
    if (!ok) {
        // DecodeFileText compares with this exact "not JSON", so both places have to change
        // together.
        if (error) *error = builder.nestedTooDeep ? builder.error : "not JSON";
        return std::nullopt;
    }
    return root;
}

std::optional<FileUtils::Json> FileUtils::DecodeFileText(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Json> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Pending bytes do not come through ReadSaveBytes, so the limit is tested here too.
    if (text.size() > maxFileBytes) return fail("larger than " + std::to_string(maxFileBytes) + " bytes");
    auto plain = Decryptjson(text, TextEncoding::UTF8);
    if (!plain) return fail("not Base64 of UTF-8 text");
    std::string why;
    auto json = ParseBounded(*plain, &why);
    if (!json) return fail(why == "not JSON" ? "not JSON after decoding" : why);
    // The getters below look values up by key, so a bare array or number is no use as a save.
    if (!json->is_object()) return fail("not a JSON object");
    return json;
}

namespace {
// The file's bytes decoded, from memory when they are the bytes this run last wrote there.
std::optional<FileUtils::Json> DecodeKnown(const fs::path& path, const std::string& text, std::string* why) {
    auto& files = DecodedFiles();
    auto it = files.find(path.string());
    // Saves the decoding on the usual path of saving one value after another. Since the whole text
    // must match, an outdated entry costs a comparison and nothing more.
    if (it != files.end() && it->second.bytes == text) return it->second.json;
    return FileUtils::DecodeFileText(text, why);
}
} // namespace

// Without a validator no last good copy is kept or used: a damaged file is moved aside and the
// result is none.
std::optional<FileUtils::Json> FileUtils::GetJsonFileData(std::string_view fileName, std::string_view ext) {
    return GetJsonFileData(fileName, ext, nullptr);
}

// Tells of a read that failed earlier in this run; it does not try the file itself.
bool FileUtils::IsUnreadable(std::string_view fileName, std::string_view ext) {
    return Unreadable().count(FilePath(fileName, ext).string()) > 0;
}

std::optional<FileUtils::Json> FileUtils::GetJsonFileData(std::string_view fileName, std::string_view ext,
                                                          const Validator& valid) {
    RegisterReset();
    const fs::path path = FilePath(fileName, ext);
    if (Unreadable().count(path.string())) return std::nullopt; // told once already
    std::string text, why;
    // Content saved earlier in this frame and not yet written is what the file holds.
    auto pending = SaveWriter::Pending(path);
    // The comma expression takes over the pending text and yields Ok, so the disk is read only
    // when no content is waiting.
    switch (pending ? (text = std::move(*pending), ReadStatus::Ok) : ReadSaveBytes(path, text, &why)) {
    // A missing file counts as a new start, not as damage, so the last good copy is not looked at.
    case ReadStatus::Missing:
        engine::Log::Error("no json file in:" + path.string());
        return std::nullopt;
    case ReadStatus::Unreadable:
        // From here on WriteJsonFile refuses this path and later reads return none at once, until
        // the singletons are reset.
        Unreadable().insert(path.string());
        engine::Log::Error("cannot read save file " + path.string() + " (" + why +
                           "); it is left as it is and this session's progress in it will not be saved");
        return std::nullopt;
    case ReadStatus::NotAFile:
        why = "not a regular file";
        break;
    case ReadStatus::TooLarge:
        why = "larger than " + std::to_string(maxFileBytes) + " bytes";
        break;
    case ReadStatus::Ok:
        if (auto json = DecodeKnown(path, text, &why)) {
            // The validator answers with a reason, and an empty one means valid. If decoding
            // failed, why already holds its reason and goes into the log below.
            if (valid) why = valid(*json);
            if (why.empty()) {
                if (valid) KeepLastGoodCopy(path, text);
                return json;
            }
        }
        break;
    }
    SetDamagedFileAside(fileName, ext, why);
    return valid ? RestoreLastGoodCopy(fileName, ext, valid) : std::nullopt;
}

fs::path FileUtils::lastGoodRoot() { return engine::Application::persistentDataPath() / "SaveLastGood"; }

void FileUtils::KeepLastGoodCopy(const fs::path& path, const std::string& text) {
    // Once per file and run, at its first valid read (the start-up read); an equal copy is not rewritten.
    if (!Copied().insert(path.string()).second) return;
    // Through the writer, which skips an equal copy: at the boot it is not written on the way to the first frame.
    SaveWriter::Write(lastGoodRoot() / path.filename(), text);
}

std::optional<FileUtils::Json> FileUtils::RestoreLastGoodCopy(std::string_view fileName, std::string_view ext,
                                                              const Validator& valid) {
    const fs::path path = FilePath(fileName, ext);
    const fs::path copy = lastGoodRoot() / path.filename();
    std::string text, why;
    if (auto pending = SaveWriter::Pending(copy))
        text = std::move(*pending);
    else if (ReadSaveBytes(copy, text) != ReadStatus::Ok)
        return std::nullopt;
    // The copy passes the same decoding and validation as the file itself. valid must be set here,
    // and GetJsonFileData sees to that before it calls.
    auto json = DecodeFileText(text, &why);
    if (json) why = valid(*json);
    if (!json || !why.empty()) {
        engine::Log::Error("the last good copy " + copy.string() + " is damaged too (" + why + "); using defaults");
        return std::nullopt;
    }
    if (!engine::WriteFileAtomic(path, text)) return std::nullopt;
    // File and copy are now the same, so the next valid read need not write the copy again.
    Copied().insert(path.string());
    engine::Log::Warning("save file " + path.string() + " restored from its last good copy");
    return json;
}

// Looks for names that end in the id of the process that wrote them and removes those whose
// process is gone. The result counts removed files and folders.
int FileUtils::RemoveLeftoverTempFiles() {
    std::error_code ec;
    int removed = 0;
    // The data folder too: the preferences are written there the same way.
    for (const auto& root : {engine::Application::persistentDataPath(), filePathRoot(), lastGoodRoot()}) {
        std::vector<fs::path> leftovers;
        // With ec, a folder that does not exist gives an empty walk instead of an exception.
        for (const auto& e : fs::directory_iterator(root, ec)) {
            const std::string name = e.path().filename().string();
            size_t at = name.rfind(".tmp-");
            if (at == 0 || (at == std::string::npos && name.rfind(".probe-", 0) != 0)) continue;
            // at ends up on the dash before the process id: "a.tmp-1234" gives 1 + 4 = 5 and
            // ".probe-77" gives 6, so the text after it is 1234 or 77.
            at = at == std::string::npos ? std::string(".probe").size() : at + 4;
            const std::string pid = name.substr(at + 1);
            // At most nine digits keep the number within long and pid_t, so stol cannot throw.
            if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
            // Another running game on the same folder may be writing it right now.
            if (ProcessAlive(std::stol(pid))) continue;
            // Collected first and removed afterwards, because it is unspecified whether a running
            // directory walk notices removals.
            if (e.is_regular_file(ec)) leftovers.push_back(e.path());
        }
        for (const auto& p : leftovers)
            if (fs::remove(p, ec)) ++removed;
    }
    // The save writer's spare folders ("<data>/.spare-<pid>") of processes that are gone.
    std::vector<fs::path> spares;
    for (const auto& e : fs::directory_iterator(engine::Application::persistentDataPath(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(SaveWriter::kSpareFolderPrefix, 0) != 0) continue;
        const std::string pid = name.substr(SaveWriter::kSpareFolderPrefix.size());
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // is_directory follows links, so a link to a folder has to be ruled out separately.
        if (!ProcessAlive(std::stol(pid)) && e.is_directory(ec) && !e.is_symlink(ec)) spares.push_back(e.path());
    }
    for (const auto& p : spares)
        if (fs::remove_all(p, ec) > 0) ++removed;
    if (removed > 0) engine::Log::Info("removed " + std::to_string(removed) + " temporary save files of cut writes");
    return removed;
}

// Returns the reason why nothing can be saved, or none when a file could be created in the save
// folder.
std::optional<std::string> FileUtils::CheckDataFolder() {
    const fs::path data = engine::Application::persistentDataPath();
    std::error_code ec;
    const auto dataStatus = fs::status(data, ec);
    if (fs::exists(dataStatus) && !fs::is_directory(dataStatus))
        return "the data folder " + data.string() + " is a file, not a folder; nothing can be saved";
    const fs::path save = filePathRoot();
    fs::create_directories(save, ec);
    if (!fs::is_directory(save, ec))
        return "the save folder " + save.string() + " cannot be made (" +
               (ec ? ec.message() : std::string("a file is in its place")) + "); nothing can be saved";
    // A probe write: permissions alone do not tell (a read-only mount, another owner, a full disk).
    const fs::path probe = save / (".probe-" + std::to_string(::getpid()));
    // The process id in the name keeps two games on one folder apart and lets
    // RemoveLeftoverTempFiles recognise a probe that was left behind.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return "the save folder " + save.string() + " cannot be written (" + std::strerror(errno) + "); nothing can be saved";
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

void FileUtils::SetDamagedFileAside(std::string_view fileName, std::string_view ext, std::string_view reason) {
    const fs::path path = FilePath(fileName, ext);
    const std::string stem = path.string() + ".damaged-" + std::to_string(engine::WallClock::Current().UtcSeconds());
    std::error_code ec;
    fs::path aside = stem;
    // rename would replace an existing file, so a second damaged file within the same second gets
    // "-1", the next "-2".
    for (int n = 1; fs::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec)
        engine::Log::Error("damaged save file " + path.string() + " (" + std::string(reason) +
                           "), cannot move it aside: " + ec.message());
    else
        engine::Log::Error("damaged save file " + path.string() + " (" + std::string(reason) + "), moved to " +
                           aside.filename().string());
}

// None for a missing key, for another type (2.0 is a float and does not count) and for a value
// outside int. Unsigned values are compared in their own type, since one of 2^63 or more would
// turn negative as int64_t.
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

// Both bounds belong to the range. A value outside is refused, not clamped, so the caller can tell
// it from a real one.
std::optional<int> FileUtils::GetInt(const Json& object, std::string_view key, int min, int max) {
    auto v = GetInt(object, key);
    if (!v || *v < min || *v > max) return std::nullopt;
    return v;
}

std::optional<int64_t> FileUtils::GetInt64(const Json& object, std::string_view key, int64_t min, int64_t max) {
    auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // Has to come before the conversion below, where so large a value would wrap and could land
    // between min and max.
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
    const auto v = it->get<int64_t>();
    if (v < min || v > max) return std::nullopt;
    return v;
}

// The numbers 0 and 1 are not taken as booleans; they give none.
std::optional<bool> FileUtils::GetBool(const Json& object, std::string_view key) {
    auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}
