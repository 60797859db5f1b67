/*
 * Packs folders into ZIP and gzipped tar archives, unpacks both, reads single ZIP entries into
 * memory and scrambles byte buffers reversibly. Zip and GZip walk the source through ListFolder in
 * sorted order and read each file whole before adding it. Unzip and UnGZip put each entry name
 * through IsSafeEntryName, hold sizes to maxEntryBytes and maxUnpackedBytes, and write files
 * through WriteOrThrow. Archive errors are thrown as exceptions, and open libzip handles are
 * discarded on the way out.
 */
#include "game/assets/ZipHelper.h"

#include <archive.h>
#include <archive_entry.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/assets/IOUtils.h"

#ifndef POPTOWN_SCRAMBLE_FORWARD_MODULUS
#error "POPTOWN_SCRAMBLE_FORWARD_MODULUS must be set by the build"
#endif
#ifndef POPTOWN_SCRAMBLE_BACKWARD_MODULUS
#error "POPTOWN_SCRAMBLE_BACKWARD_MODULUS must be set by the build"
#endif
// Both values divide len in ScrambleInPlace, so zero must be ruled out. They also decide the
// offsets there: content scrambled under one pair of values must be restored under the same pair.
static_assert(POPTOWN_SCRAMBLE_FORWARD_MODULUS > 0 && POPTOWN_SCRAMBLE_BACKWARD_MODULUS > 0);

namespace fs = std::filesystem;
using engine::Log;

namespace {
std::string ZipError(zip_t* za) { return za ? zip_strerror(za) : "unknown error"; }

// The last read usually falls short and sets the fail bit together with eof, so gcount() tells the
// bytes really read and only bad() counts as an error. A file of BUFFER_SIZE + 10 bytes takes two
// reads, the second adding 10.
ZipHelper::Bytes ReadFileThroughBuffer(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    ZipHelper::Bytes bytes;
    char buffer[ZipHelper::BUFFER_SIZE];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    }
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Turns the false of a failed write into an exception, so callers need no check of their own.
void WriteOrThrow(const fs::path& path, const ZipHelper::Bytes& bytes) {
    if (!engine::WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        throw std::runtime_error("cannot write " + path.string());
}

std::runtime_error TooLarge(const std::string& what, uint64_t limit) {
    return std::runtime_error(what + " is larger than the limit of " + std::to_string(limit) + " bytes");
}

// The entry's whole uncompressed content, read through the copy buffer; never more than `limit` bytes,
// whatever the entry declares.
ZipHelper::Bytes ReadEntry(zip_t* za, zip_uint64_t index, zip_uint64_t size, uint64_t limit) {
    const std::string what = "entry " + std::to_string(index);
    // The declared size is tested before reserve, so that a huge value claims no memory. It may
    // still be wrong, hence the second test on the bytes really read.
    if (size > limit) throw TooLarge(what, limit);
    zip_file_t* f = zip_fopen_index(za, index, 0);
    if (!f) throw std::runtime_error("cannot open " + what + ": " + ZipError(za));
    ZipHelper::Bytes bytes;
    bytes.reserve(size);
    uint8_t buffer[ZipHelper::BUFFER_SIZE];
    while (true) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            // The text belongs to f, so it is copied before zip_fclose frees f.
            const std::string why = zip_file_strerror(f);
            zip_fclose(f);
            throw std::runtime_error("cannot read " + what + ": " + why);
        }
        if (n == 0) break;
        // Tested before the insert: with a limit of 100 and 90 bytes held, a chunk of 10 is kept
        // and one of 11 throws.
        if (bytes.size() + static_cast<uint64_t>(n) > limit) {
            zip_fclose(f);
            throw TooLarge(what, limit);
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    zip_fclose(f);
    return bytes;
}

// Sorted children of a folder.
void ListFolder(const fs::path& dir, std::vector<fs::path>& files, std::vector<fs::path>& folders) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.is_directory(ec)) folders.push_back(e.path());
        else if (e.is_regular_file(ec)) files.push_back(e.path());
    }
    // A folder that cannot be opened yields an end iterator with ec set, so the loop is skipped
    // and the error is raised here.
    if (ec) throw std::runtime_error("cannot list " + dir.string() + ": " + ec.message());
    // Directory order is unspecified; sorting keeps the entry order of an archive the same for the
    // same tree.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
}

// With stat a failure gives time 0, whereas last_write_time, called without an error code, throws.
time_t FileTime(const fs::path& p) {
#ifdef __EMSCRIPTEN__
    // libc++ 13 has no file_clock::to_sys; the modification time comes from stat instead.
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mtime : 0;
#else
    const auto ft = fs::last_write_time(p);
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(ft));
    return std::chrono::system_clock::to_time_t(sys);
#endif
}

// The archive's name form: forward slashes, no drive, no leading slash.
std::string NormaliseEntryName(std::string name) {
    // Slashes are turned first, so that the steps below need to know only one kind: "C:\data\a"
    // becomes "C:/data/a", then "/data/a", then "data/a".
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
    while (!name.empty() && name[0] == '/') name.erase(0, 1);
    return name;
}

// Swaps the two halves of the first len bytes and adds one offset to each half, modulo 256;
// backward subtracts the same offsets and swaps back. The offsets depend on len, so restoring
// needs the very length that was scrambled. Null and lengths below 2 change nothing. An odd length
// leaves its last byte as it is: 5 pairs 0 with 2 and 1 with 3, and 4 stays.
void ScrambleInPlace(uint8_t* c, int len, bool forward) {
    if (!c || len < 2) return;
    const int half = len / 2;
    const auto fa = static_cast<uint8_t>(len % POPTOWN_SCRAMBLE_FORWARD_MODULUS + 1);
    const auto fb = static_cast<uint8_t>(len % POPTOWN_SCRAMBLE_BACKWARD_MODULUS + 1);
    for (int i = 0; i < half; ++i) {
        // Both bytes are read before either is written, as each goes to the other's place. With fa
        // 3, fb 2 and the pair 10, 20, forward stores 22, 13; backward makes 13 - 3 = 10 and 22 -
        // 2 = 20 of them.
        const uint8_t x = c[i], y = c[half + i];
        if (forward) {
            c[i] = static_cast<uint8_t>(y + fb);
            c[half + i] = static_cast<uint8_t>(x + fa);
        } else {
            c[half + i] = static_cast<uint8_t>(x - fb);
            c[i] = static_cast<uint8_t>(y - fa);
        }
    }
}

// A length below the content's size is allowed and covers just the front part. A negative or
// larger one is logged, and Encrypt and Decrypt then leave the bytes unchanged.
bool LengthFits(const ZipHelper::Bytes& content, int len) {
    if (len >= 0 && static_cast<size_t>(len) <= content.size()) return true;
    Log::Error("ZipHelper: length " + std::to_string(len) + " does not fit " + std::to_string(content.size()) + " bytes");
    return false;
}
} // namespace

// Refuses empty names, a leading slash, a drive and any component that is exactly "..", with
// either slash as separator: "a/../b" is refused, "a/..b" passes.
bool ZipHelper::IsSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false; // a drive
    size_t from = 0;
    // After a trailing slash, as in "a/", from equals the size of 2, a position compare still
    // accepts; the piece is empty, and from = 3 ends the loop.
    while (from <= name.size()) {
        size_t end = name.find_first_of("/\\", from);
        if (end == std::string::npos) end = name.size();
        if (name.compare(from, end - from, "..") == 0) return false;
        from = end + 1;
    }
    return true;
}

// libzip writes the target only in zip_close, so when ZipFolder throws, discarding the archive
// drops all entries added so far.
void ZipHelper::Zip(const std::string& sourceDir, const std::string& targetZip, const std::string& searchPatterns,
                    int zipLevel, bool keepOriginalDateTime) {
    std::error_code ec;
    const fs::path target(targetZip);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    int err = 0;
    zip_t* za = zip_open(targetZip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        const std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        throw std::runtime_error("cannot create " + targetZip + ": " + why);
    }
    ZipOutputStream stream{za, zipLevel};
    const bool endsWithSlash = !sourceDir.empty() && (sourceDir.back() == '/' || sourceDir.back() == '\\');
    // The length of the prefix to cut from full paths, separator included. "data" gives 4 + 1 and
    // "data/" gives 5 + 0, so "data/sub/a.txt" becomes "sub/a.txt" either way.
    const int folderOffset = static_cast<int>(sourceDir.size()) + (endsWithSlash ? 0 : 1);
    try {
        ZipFolder(sourceDir, stream, folderOffset, searchPatterns, keepOriginalDateTime);
    } catch (...) {
        zip_discard(za);
        throw;
    }
    // Counted before zip_close, which frees the archive when it succeeds.
    const bool empty = zip_get_num_entries(za, 0) == 0;
    if (zip_close(za) != 0) {
        // A failed zip_close leaves the archive allocated: its error can still be read, and it
        // must be discarded.
        const std::string why = ZipError(za);
        zip_discard(za);
        throw std::runtime_error("cannot write " + targetZip + ": " + why);
    }
    if (empty) {
        // libzip writes no file for an archive without entries; an empty archive is its end record alone.
        static const uint8_t kEmpty[22] = {0x50, 0x4b, 0x05, 0x06};
        WriteOrThrow(target, Bytes(kEmpty, kEmpty + sizeof kEmpty));
    }
}

// Adds the matching files of one folder, then calls itself for the sub-folders. folderOffset stays
// the same at every depth, because each path starts with the same root. The patterns test files
// only, and folders get no entry of their own, so an empty folder leaves no trace in the archive.
void ZipHelper::ZipFolder(const std::string& sourceDir, ZipOutputStream& stream, int folderOffset,
                          const std::string& searchPatterns, bool keepOriginalDateTime) {
    std::vector<fs::path> files, folders;
    ListFolder(sourceDir, files, folders);
    const std::string dir = (!sourceDir.empty() && (sourceDir.back() == '/' || sourceDir.back() == '\\'))
                                ? sourceDir
                                : sourceDir + "/";
    for (const auto& file : files) {
        const std::string fileName = file.filename().string();
        if (!IOUtils::MatchSearchPattern(fileName, searchPatterns)) continue;
        const std::string full = dir + fileName;
        const std::string entryName =
            NormaliseEntryName(full.size() > static_cast<size_t>(folderOffset) ? full.substr(folderOffset) : fileName);
        Bytes content = ReadFileThroughBuffer(file);
        // malloc(0) may return null, which would look like a lack of memory, so an empty file asks
        // for one byte.
        void* data = std::malloc(content.empty() ? 1 : content.size());
        if (!data) throw std::bad_alloc();
        if (!content.empty()) std::memcpy(data, content.data(), content.size());
        // The final 1 hands data to the source, which releases it with free(); that is why it
        // comes from malloc and not from content. If no source is made, data must be freed here.
        zip_source_t* src = zip_source_buffer(stream.archive, data, content.size(), 1);
        if (!src) {
            std::free(data);
            throw std::runtime_error("cannot add " + entryName + ": " + ZipError(stream.archive));
        }
        // On success the archive owns src; on failure it stays with the caller and is freed below.
        // ZIP_FL_OVERWRITE replaces an entry of the same name where the call would otherwise fail.
        const zip_int64_t index = zip_file_add(stream.archive, entryName.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            throw std::runtime_error("cannot add " + entryName + ": " + ZipError(stream.archive));
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // Levels of 0 and below store the content uncompressed; higher ones deflate, capped at 9,
        // so 12 becomes 9.
        const bool stored = stream.level <= 0;
        if (zip_set_file_compression(stream.archive, i, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     stored ? 0 : static_cast<zip_uint32_t>(std::min(stream.level, 9))) != 0)
            throw std::runtime_error("cannot set the compression of " + entryName + ": " + ZipError(stream.archive));
        // Without keepOriginalDateTime the entries share one fixed time, so the dates of the files
        // do not alter the archive.
        int timeResult;
        if (keepOriginalDateTime) {
            timeResult = zip_file_set_mtime(stream.archive, i, FileTime(file), 0);
        } else {
            // The largest time the format holds: 2107-12-31 23:59:58.
            const zip_uint16_t dosDate = ((2107 - 1980) << 9) | (12 << 5) | 31;
            // The format counts seconds in steps of two, so 29 stands for 58.
            const zip_uint16_t dosTime = (23 << 11) | (59 << 5) | 29;
            timeResult = zip_file_set_dostime(stream.archive, i, dosTime, dosDate, 0);
        }
        if (timeResult != 0) throw std::runtime_error("cannot set the time of " + entryName + ": " + ZipError(stream.archive));
    }
    for (const auto& folder : folders)
        ZipFolder(dir + folder.filename().string(), stream, folderOffset, searchPatterns, keepOriginalDateTime);
}

// Gives none when the archive is null, the name is absent or the entry is a folder, and throws
// when an entry is there but cannot be read. The archive stays open and remains the caller's.
std::optional<ZipHelper::Bytes> ZipHelper::ExtractFileToMemory(zip* archive, const std::string& fileName, uint64_t limit) {
    if (!archive) return std::nullopt;
    // Letter case is ignored, but the folder part counts: "A.csv" finds "a.csv" and not
    // "ui/a.csv".
    const zip_int64_t index = zip_name_locate(archive, fileName.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        throw std::runtime_error("cannot read " + fileName + ": " + ZipError(archive));
    const std::string stored = st.name ? st.name : "";
    if (!stored.empty() && stored.back() == '/') return std::nullopt; // a folder
    // st.size has a meaning only when its bit in st.valid is set.
    if ((st.valid & ZIP_STAT_SIZE) == 0) throw std::runtime_error("cannot read " + fileName + ": no size");
    return ReadEntry(archive, static_cast<zip_uint64_t>(index), st.size, limit);
}

// Opens the archive for this one read. zip_discard serves both ways out, since there is nothing to
// write back.
std::optional<ZipHelper::Bytes> ZipHelper::ExtractFileToMemory(const std::string& zipPack, const std::string& fileName,
                                                               const std::string& password) {
    int err = 0;
    zip_t* za = zip_open(zipPack.c_str(), ZIP_RDONLY, &err);
    if (!za) throw std::runtime_error("cannot open " + zipPack + " as a ZIP archive (error " + std::to_string(err) + ")");
    try {
        // The default password applies to entries opened afterwards, so it has to be set before
        // the extraction.
        if (!password.empty()) zip_set_default_password(za, password.c_str());
        auto bytes = ExtractFileToMemory(za, fileName);
        zip_discard(za);
        return bytes;
    } catch (...) {
        zip_discard(za);
        throw;
    }
}

// Works entry by entry: files written before a throw stay in the target folder. A refused name is
// logged and passed over, and the remaining entries still follow.
void ZipHelper::Unzip(const std::string& sourceFile, const std::string& targetPath, const std::function<void(int)>& callback) {
    std::error_code ec;
    if (!fs::exists(sourceFile, ec)) throw FileNotFoundException("file not found: " + sourceFile);
    int err = 0;
    zip_t* za = zip_open(sourceFile.c_str(), ZIP_RDONLY, &err);
    if (!za) throw std::runtime_error("cannot open " + sourceFile + " as a ZIP archive (error " + std::to_string(err) + ")");
    const zip_int64_t count = zip_get_num_entries(za, 0);
    fs::create_directories(targetPath, ec);
    uint64_t unpacked = 0;
    try {
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name)
                throw std::runtime_error("cannot read entry " + std::to_string(i) + " of " + sourceFile + ": " + ZipError(za));
            const std::string name = st.name;
            // Empty names are refused here as well, which keeps name.back() below valid.
            if (!IsSafeEntryName(name)) {
                Log::Error("Unzip: entry leaves the target folder, not written: " + name);
            } else if (name.back() == '/') {
                fs::create_directories(fs::path(targetPath) / name, ec);
            } else {
                const fs::path out = fs::path(targetPath) / name;
                // An archive may hold a file without an entry for its folder, so the parents are
                // created here.
                fs::create_directories(out.parent_path(), ec);
                Bytes bytes = ReadEntry(za, static_cast<zip_uint64_t>(i), st.size, maxEntryBytes);
                // The total is tested before the write, so the entry that crosses the limit does
                // not reach the disk.
                unpacked += bytes.size();
                if (unpacked > maxUnpackedBytes) throw TooLarge(sourceFile + " unpacked", maxUnpackedBytes);
                WriteOrThrow(out, bytes);
            }
            // Refused entries count as progress too. Three entries report 33, 66 and 100; an
            // archive without entries never calls back.
            if (callback) callback(static_cast<int>((i + 1) * 100 / count));
        }
    } catch (...) {
        zip_discard(za);
        throw;
    }
    zip_discard(za);
}

namespace {
struct MemorySink {
    ZipHelper::Bytes bytes;
};
// libarchive's write callback: it returns the number of bytes taken, and here the whole block is
// always taken.
la_ssize_t SinkWrite(struct archive*, void* client, const void* buffer, size_t length) {
    auto* sink = static_cast<MemorySink*>(client);
    const auto* b = static_cast<const uint8_t*>(buffer);
    sink->bytes.insert(sink->bytes.end(), b, b + length);
    return static_cast<la_ssize_t>(length);
}

std::string ArchiveError(struct archive* a) {
    const char* s = archive_error_string(a);
    return s ? s : "unknown error";
}

// With these deleters libarchive's objects are also freed when an exception leaves GZip, UnGZip or
// WriteTarEntry.
struct ArchiveWriteDeleter {
    void operator()(struct archive* a) const { archive_write_free(a); }
};
struct ArchiveReadDeleter {
    void operator()(struct archive* a) const { archive_read_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// Names are made relative to writer.root. With root "data", the folder "data" becomes "./", the
// folder "data/sub" becomes "sub/" and the file "data/sub/a" becomes "sub/a".
void WriteTarEntry(ZipHelper::TarWriter& writer, const fs::path& path, bool isDir) {
    std::string full = path.generic_string();
    std::string name;
    if (full == writer.root) name = "./";
    else if (full.rfind(writer.root + "/", 0) == 0) name = full.substr(writer.root.size() + 1);
    else name = full;
    if (isDir && name != "./") name += "/";
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.c_str());
    archive_entry_set_mtime(entry.get(), FileTime(path), 0);
    std::error_code ec;
    const auto perms = static_cast<mode_t>(fs::status(path, ec).permissions() & fs::perms::mask);
    archive_entry_set_filetype(entry.get(), isDir ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry.get(), perms);
    ZipHelper::Bytes content;
    if (!isDir) {
        content = ReadFileThroughBuffer(path);
        // The tar header carries the size, so the file is read before the header is written.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(content.size()));
    }
    if (archive_write_header(writer.writer, entry.get()) != ARCHIVE_OK)
        throw std::runtime_error("cannot add " + name + ": " + ArchiveError(writer.writer));
    // Content stays empty for folders, so this loop does not run for them.
    for (size_t off = 0; off < content.size(); off += ZipHelper::BUFFER_SIZE) {
        const size_t n = std::min<size_t>(ZipHelper::BUFFER_SIZE, content.size() - off);
        if (archive_write_data(writer.writer, content.data() + off, n) < 0)
            throw std::runtime_error("cannot add " + name + ": " + ArchiveError(writer.writer));
    }
}
} // namespace

// Builds the compressed tar in memory and writes targetFile last, so a failure while the tree is
// read leaves the target untouched.
void ZipHelper::GZip(const std::string& sourceDir, const std::string& targetFile) {
    std::unique_ptr<struct archive, ArchiveWriteDeleter> a(archive_write_new());
    MemorySink sink;
    if (archive_write_add_filter_gzip(a.get()) != ARCHIVE_OK || archive_write_set_format_pax_restricted(a.get()) != ARCHIVE_OK ||
        archive_write_open(a.get(), &sink, nullptr, SinkWrite, nullptr) != ARCHIVE_OK)
        throw std::runtime_error("cannot start " + targetFile + ": " + ArchiveError(a.get()));
    std::string root = sourceDir;
    // WriteTarEntry compares paths with root as text, so root needs forward slashes and no
    // trailing one: "data\in\" becomes "data/in".
    std::replace(root.begin(), root.end(), '\\', '/');
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    TarWriter writer{a.get(), root};
    _AddDirectoryFilesToTar(writer, root, true);
    // Closing pushes the end of the tar and the last compressed bytes into sink, so sink.bytes is
    // complete only after it.
    if (archive_write_close(a.get()) != ARCHIVE_OK) throw std::runtime_error("cannot finish " + targetFile + ": " + ArchiveError(a.get()));
    WriteOrThrow(targetFile, sink.bytes);
}

// Writes the folder's own entry before its files, and those before the sub-folders, so a reader
// meets each folder ahead of its content. Empty folders are kept this way.
void ZipHelper::_AddDirectoryFilesToTar(TarWriter& writer, const std::string& sourceDirectory, bool recurse) {
    WriteTarEntry(writer, fs::path(sourceDirectory), true);
    std::vector<fs::path> files, folders;
    ListFolder(sourceDirectory, files, folders);
    for (const auto& f : files) WriteTarEntry(writer, f, false);
    if (!recurse) return;
    for (const auto& d : folders) _AddDirectoryFilesToTar(writer, d.generic_string(), true);
}

// Reads the archive as a stream, one header and then its data at a time, and writes each file at
// once. Files written before a throw stay in destFolder.
void ZipHelper::UnGZip(const std::string& gzArchiveName, const std::string& destFolder) {
    std::unique_ptr<struct archive, ArchiveReadDeleter> a(archive_read_new());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), gzArchiveName.c_str(), 10240) != ARCHIVE_OK)
        throw std::runtime_error("cannot open " + gzArchiveName + ": " + ArchiveError(a.get()));
    std::error_code ec;
    fs::create_directories(destFolder, ec);
    uint64_t unpacked = 0;
    archive_entry* entry = nullptr;
    while (true) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // An entry that comes with a mere warning is still used; codes below ARCHIVE_WARN are
        // failures.
        if (r < ARCHIVE_WARN) throw std::runtime_error("cannot read " + gzArchiveName + ": " + ArchiveError(a.get()));
        const char* raw = archive_entry_pathname_utf8(entry);
        // Falls back to the plain name when there is no UTF-8 form. With neither, the name becomes
        // empty, which IsSafeEntryName refuses.
        if (!raw) raw = archive_entry_pathname(entry);
        const std::string name = raw ? raw : "";
        const auto type = archive_entry_filetype(entry);
        if (!IsSafeEntryName(name)) {
            Log::Error("UnGZip: entry leaves the target folder, not written: " + name);
        } else if (type == AE_IFDIR) {
            fs::create_directories(fs::path(destFolder) / name, ec);
        } else if (type == AE_IFREG) {
            Bytes content;
            uint8_t buffer[BUFFER_SIZE];
            la_ssize_t n;
            while ((n = archive_read_data(a.get(), buffer, sizeof buffer)) > 0) {
                // Checked before the insert, so content never grows past maxEntryBytes; the sum
                // over all files is checked once each file is complete.
                if (content.size() + static_cast<uint64_t>(n) > maxEntryBytes) throw TooLarge(name, maxEntryBytes);
                content.insert(content.end(), buffer, buffer + n);
            }
            if (n < 0) throw std::runtime_error("cannot read " + name + ": " + ArchiveError(a.get()));
            unpacked += content.size();
            if (unpacked > maxUnpackedBytes) throw TooLarge(gzArchiveName + " unpacked", maxUnpackedBytes);
            const fs::path out = fs::path(destFolder) / name;
            fs::create_directories(out.parent_path(), ec);
            WriteOrThrow(out, content);
            // The data has been read to its end, so there is nothing left to skip.
            continue;
        } else {
            Log::Error("UnGZip: entry is not a file or folder, not written: " + name);
        }
        // Folders and entries that were not written arrive here, and their data is passed over
        // before the next header.
        archive_read_data_skip(a.get());
    }
}

// Scrambles each regular file below the folder in place. Every run adds another layer, so a tree
// scrambled twice needs two rounds of Decrypt.
void ZipHelper::EncryptAllFilesInDirectory(const std::string& assetDirPath) {
    std::error_code ec;
    // The list is complete before the first file is rewritten, so the walk does not meet its own
    // writes.
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(assetDirPath, ec))
        if (e.is_regular_file(ec)) files.push_back(e.path());
    for (const auto& f : files) {
        // A file that has gone since the listing is passed over instead of failing the run.
        if (!fs::exists(f, ec)) continue;
        Bytes bytes = ReadFileThroughBuffer(f);
        Encrypt(bytes, static_cast<int>(bytes.size()));
        WriteOrThrow(f, bytes);
    }
}

// With a length that does not fit, the content stays unscrambled and the caller learns of it only
// through the log.
void ZipHelper::Encrypt(Bytes& content, int len) {
    if (LengthFits(content, len)) ScrambleInPlace(content.data(), len, true);
}
void ZipHelper::Decrypt(Bytes& content, int len) {
    if (LengthFits(content, len)) ScrambleInPlace(content.data(), len, false);
}
// The pointer forms cannot check len against a buffer size: the caller must own at least len
// bytes. Null is accepted and does nothing.
void ZipHelper::Encrypt(uint8_t* content, int len) { ScrambleInPlace(content, len, true); }
void ZipHelper::Decrypt(uint8_t* content, int len) { ScrambleInPlace(content, len, false); }
// Together with BackwardModulus this exposes the build's values, from which the offsets for a
// given length follow as len % modulus + 1, cut to a byte.
int ZipHelper::ForwardModulus() { return POPTOWN_SCRAMBLE_FORWARD_MODULUS; }
int ZipHelper::BackwardModulus() { return POPTOWN_SCRAMBLE_BACKWARD_MODULUS; }
