#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct zip;
struct archive;

// Archive and scrambling tools of the content build (ZIP through libzip, GZip-compressed TAR through
// libarchive), and the in-memory extraction the game uses at run time. Failures of the file tools are
// raised as std::runtime_error after every stream is closed.
class ZipHelper {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr int BUFFER_SIZE = 4096;
    // Bounds on what an archive may inflate to: a declared or actual size beyond them is refused, so a
    // damaged or hostile archive cannot ask for gigabytes.
    static constexpr uint64_t maxEntryBytes = uint64_t{64} << 20;
    static constexpr uint64_t maxUnpackedBytes = uint64_t{1} << 30;

    class FileNotFoundException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // An open ZIP being written, with the compression level of its entries.
    struct ZipOutputStream {
        zip* archive = nullptr;
        int level = 6;
    };
    // An open TAR being written; entry names are relative to root.
    struct TarWriter {
        archive* writer = nullptr;
        std::string root;
    };

    // Packs a folder tree into a new ZIP file. searchPatterns: wildcards such as "*" or "*.csv|*.txt".
    static void Zip(const std::string& sourceDir, const std::string& targetZip, const std::string& searchPatterns,
                    int zipLevel, bool keepOriginalDateTime);
    // Adds the matching files of one folder (sorted by name), then its sub-folders (sorted by name).
    static void ZipFolder(const std::string& sourceDir, ZipOutputStream& stream, int folderOffset,
                          const std::string& searchPatterns, bool keepOriginalDateTime);

    // The bytes of one file entry, looked up ignoring letter case; none when there is no such file.
    // An entry larger than `limit` (declared or inflated) is an error.
    static std::optional<Bytes> ExtractFileToMemory(zip* archive, const std::string& fileName,
                                                    uint64_t limit = maxEntryBytes);
    static std::optional<Bytes> ExtractFileToMemory(const std::string& zipPack, const std::string& fileName,
                                                    const std::string& password);

    // Unpacks a ZIP file into a folder, reporting entries done x 100 / entries. An entry whose path
    // would leave the folder (absolute, "..") is logged and not written. Entries beyond maxEntryBytes,
    // or more than maxUnpackedBytes in all, are an error.
    static void Unzip(const std::string& sourceFile, const std::string& targetPath,
                      const std::function<void(int)>& callback = nullptr);

    // Packs a folder tree into a GZip-compressed TAR file.
    static void GZip(const std::string& sourceDir, const std::string& targetFile);
    static void _AddDirectoryFilesToTar(TarWriter& writer, const std::string& sourceDirectory, bool recurse);
    // Unpacks a GZip-compressed TAR file: folders and files only; an entry whose path would leave the
    // folder, and links or devices, are logged and not written.
    static void UnGZip(const std::string& gzArchiveName, const std::string& destFolder);

    // Scrambles every file below a folder in place.
    static void EncryptAllFilesInDirectory(const std::string& assetDirPath);

    // The asset scrambler over the first len bytes, and its inverse.
    static void Encrypt(Bytes& content, int len);
    static void Decrypt(Bytes& content, int len);
    static void Encrypt(uint8_t* content, int len);
    static void Decrypt(uint8_t* content, int len);
    // The two moduli, a build setting shared with the archive builder.
    static int ForwardModulus();
    static int BackwardModulus();

    // An entry path that stays inside the folder it is unpacked into.
    static bool IsSafeEntryName(const std::string& name);
};
