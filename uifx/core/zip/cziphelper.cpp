/*
 * Lists, checks, unpacks and writes zip files over minizip, with its own inflating, deciphering
 * and counting of sizes. Unpacking an archive runs checkEntries over the whole directory before
 * anything is written, then hands one entry after another to extractCurrent, where extractFile and
 * extractEntry arrive too. Packing runs through writeZip, whose callback fills a temporary archive
 * with addFile. An unzFile handle has one current entry that the steps move and read, so their
 * order matters. The compression level is shared by the whole process: createZip sets it and
 * addFile reads it.
 */
#include "cziphelper.h"
#include "cdurablefile.h"

#include "czipcrypto.h"
#include "logsink.h"
#include "translation.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unordered_set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

namespace kalvora {

namespace {

const char* const kComponent = "CommonModule";

// A zipFile handle does not tell its level, so it is kept here; the last createZip call decides
// the level for addFile.
std::atomic<int> g_level {6};

// The memory comes from malloc and so has to go back through free, not delete.
struct SFreeBuffer
{
    void operator()(char* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<char, SFreeBuffer>;

// The result is null when memory runs out; the callers turn that into eNoBuffer.
Buffer newBuffer()
{
    return Buffer(static_cast<char*>(std::malloc(CZipHelper::kBufferSize)));
}

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct SCloseFile
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, SCloseFile>;

// All ones in a 32-bit size field says that the real size stands in the zip64 extra field.
constexpr quint64 kMax32 = 0xffffffffu;

// minizip takes a zip64 size from the entry's extra field only where its
// 32-bit field reads as unsigned long's -1, which a 32-bit field never does
// on this platform: the sizes are read from the field here. Its values come
// in this order, each only where the 32-bit field is all ones.
void readZip64Sizes(const std::string& extra, unz_file_info64* info)
{
    // Reads width bytes, lowest first: 0x10 0x00 gives 16. The caller has to make sure that they
    // lie within extra.
    const auto value = [&](size_t at, size_t width) {
        quint64 v = 0;
        for (size_t i = 0; i < width; ++i)
            v |= quint64(static_cast<unsigned char>(extra[at + i])) << (8 * i);
        return v;
    };
    // Each record is a 2-byte id, a 2-byte length and that many bytes. The loop condition keeps
    // the 4 head bytes in range, and a length running past the end stops the search with the sizes
    // left as they are.
    for (size_t at = 0; at + 4 <= extra.size();) {
        const quint64 id = value(at, 2);
        const size_t length = static_cast<size_t>(value(at + 2, 2));
        const size_t begin = at + 4;
        if (begin + length > extra.size())
            return;
        if (id == 1) {
            size_t field = begin;
            // field moves on only when a value is taken: if just the compressed size is all ones,
            // its value is the first in the record, not the second.
            for (ZPOS64_T* size : {&info->uncompressed_size, &info->compressed_size}) {
                if (*size != kMax32)
                    continue;
                if (field + 8 > begin + length)
                    return;
                *size = value(field, 8);
                field += 8;
            }
            return;
        }
        at = begin + length;
    }
}

// The current entry's information, with its zip64 sizes, and whole stored name.
bool currentEntry(unzFile handle, unz_file_info64* info, std::string* name)
{
    // Called twice: the first call brings the lengths, the second fills buffers made to those
    // lengths, so a long name is not cut.
    if (unzGetCurrentFileInfo64(handle, info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // One byte more than the name, for the terminator that minizip adds when there is room; the
    // resize below takes it off again.
    name->assign(info->size_filename + 1, '\0');
    std::string extra(info->size_file_extra, '\0');
    if (unzGetCurrentFileInfo64(handle, info, &(*name)[0], static_cast<uLong>(name->size()),
                                extra.empty() ? nullptr : &extra[0], static_cast<uLong>(extra.size()), nullptr, 0)
        != UNZ_OK)
        return false;
    name->resize(info->size_filename);
    if (info->uncompressed_size == kMax32 || info->compressed_size == kMax32)
        readZip64Sizes(extra, info);
    return true;
}

// Whether the current entry declares no more than limit bytes; a larger one
// is logged as refused by caller, with what its refusal leaves unpacked.
bool declaresWithin(const unz_file_info64& info, const std::string& name, quint64 limit, const char* caller,
                    const char* unpacked)
{
    if (info.uncompressed_size <= limit)
        return true;
    Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                               "CZipHelper::%s : An entry declares %llu bytes, more than %llu; %s is not unpacked. (%s)",
                               caller, static_cast<unsigned long long>(info.uncompressed_size),
                               static_cast<unsigned long long>(limit), unpacked, name.c_str());
    return false;
}

// write may take fewer bytes than asked or be interrupted by a signal, and both go on from where
// it stood. A result of 0 counts as failure, or the loop could spin for ever.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// minizip cannot find the end record of an archive that holds nothing else
// (an empty zip); such a file is read with one byte put before it, which
// minizip takes for a self-extractor's stub.
struct SPrefixedFile
{
    std::FILE* file = nullptr;
    // Position 0 is the added byte and position p above it is the file's byte p - 1, so 1 is the
    // first byte of the file.
    long position = 0; // in the prefixed view
};

// Offers plain reading and nothing else; null tells minizip that the open failed. The object made
// here is deleted by closePrefixed.
voidpf ZCALLBACK openPrefixed(voidpf, const char* name, int mode)
{
    if (!(mode & ZLIB_FILEFUNC_MODE_READ) || (mode & ZLIB_FILEFUNC_MODE_CREATE))
        return nullptr;
    std::FILE* file = std::fopen(name, "rb");
    if (!file)
        return nullptr;
    return new SPrefixedFile {file, 0};
}

uLong ZCALLBACK readPrefixed(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* p = static_cast<SPrefixedFile*>(stream);
    char* out = static_cast<char*>(buf);
    uLong done = 0;
    // The added byte is handed out first and the rest of the request comes from the file: 4 bytes
    // at position 0 are the zero and the file's first 3 bytes.
    if (p->position == 0 && size > 0) {
        out[0] = '\0';
        done = 1;
        p->position = 1;
    }
    // seekPrefixed changes only the number, so the file itself is placed here before each read.
    if (done < size && std::fseek(p->file, p->position - 1, SEEK_SET) == 0) {
        const size_t n = std::fread(out + done, 1, size - done, p->file);
        done += n;
        p->position += static_cast<long>(n);
    }
    return done;
}

// The function table wants a writer, though openPrefixed refuses to create; 0 bytes written
// reports failure.
uLong ZCALLBACK writePrefixed(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

long ZCALLBACK tellPrefixed(voidpf, voidpf stream)
{
    return static_cast<SPrefixedFile*>(stream)->position;
}

long ZCALLBACK seekPrefixed(voidpf, voidpf stream, uLong offset, int origin)
{
    auto* p = static_cast<SPrefixedFile*>(stream);
    long base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = p->position;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        if (std::fseek(p->file, 0, SEEK_END) != 0)
            return -1;
        // The view is one byte longer than the file: a file of 22 bytes ends at position 23.
        base = std::ftell(p->file) + 1;
    }
    p->position = base + static_cast<long>(offset);
    return 0;
}

int ZCALLBACK closePrefixed(voidpf, voidpf stream)
{
    // The object goes even when fclose reports an error, as the stream cannot be used again after
    // that.
    auto* p = static_cast<SPrefixedFile*>(stream);
    const int result = std::fclose(p->file);
    delete p;
    return result;
}

int ZCALLBACK errorPrefixed(voidpf, voidpf stream)
{
    return std::ferror(static_cast<SPrefixedFile*>(stream)->file);
}

// True when the file starts with the end record of a zip.
bool startsWithEndRecord(const char* path)
{
    // An archive with entries begins with a local header instead, so this signature at the very
    // start means that there are none. A file that cannot be opened or has fewer than 4 bytes
    // gives false.
    File file(std::fopen(path, "rb"));
    char signature[4] = {};
    return file && std::fread(signature, 1, 4, file.get()) == 4 && std::memcmp(signature, "PK\x05\x06", 4) == 0;
}

// Copies the rest of the current entry (opened raw, an encryption header
// already read) into fd: deciphers when crypto is given, inflates a deflated
// entry and checks size and CRC. Read raw and no further than its stored
// size, an entry cannot pass its declared size unseen: minizip would cut it
// there and take a CRC of the cut part.
int copyEntry(unzFile handle, const unz_file_info64& info, CZipCrypto* crypto, int fd, char* buffer)
{
    const bool deflated = info.compression_method == Z_DEFLATED;
    z_stream stream {};
    // Negative window bits tell zlib to expect bare deflate data, without zlib's own header and
    // checksum, which is how a zip stores it.
    if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return CZipHelper::eReadFailed;
    std::unique_ptr<char[]> output(new (std::nothrow) char[CZipHelper::kBufferSize]);
    // inflateInit2 has allocated its state by now, so this early return has to release it.
    if (!output) {
        if (deflated)
            inflateEnd(&stream);
        return CZipHelper::eNoBuffer;
    }

    int code = CZipHelper::eOk;
    uLong crc = crc32(0L, Z_NULL, 0);
    quint64 size = 0;
    quint64 stored = info.compressed_size;
    // The stored size includes the 12 header bytes that the caller has read: 112 leaves 100 to
    // read. A size below 12 becomes 0 instead of wrapping round to a huge one.
    if (crypto)
        stored = stored >= CZipCrypto::kHeaderSize ? stored - CZipCrypto::kHeaderSize : 0;
    // Stored data has no end mark and counts as ended from the start; deflated data must reach
    // Z_STREAM_END to be whole.
    bool ended = !deflated;
    const auto sink = [&](const char* data, size_t n) {
        // size never passes the declared size, so the subtraction cannot wrap. With 100 declared
        // and 90 written, a block of 11 exceeds the 10 left and is refused before any of it is
        // written.
        if (n > info.uncompressed_size - size) {
            code = CZipHelper::eDamaged;
            return false;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
        size += n;
        if (!writeAll(fd, data, n)) {
            code = CZipHelper::eWriteFailed;
            return false;
        }
        return true;
    };
    while (stored > 0) {
        const unsigned wanted = static_cast<unsigned>(qMin<quint64>(stored, CZipHelper::kBufferSize));
        const int n = unzReadCurrentFile(handle, buffer, wanted);
        if (n < 0) {
            code = CZipHelper::eReadFailed;
            break;
        }
        // The data ran out before its stored size was reached; the comparison at the end decides
        // whether the entry is whole.
        if (n == 0)
            break;
        stored -= static_cast<quint64>(n);
        // Deciphered before it is inflated, because the entry was compressed first and enciphered
        // after.
        if (crypto)
            crypto->decrypt(buffer, static_cast<size_t>(n));
        if (!deflated) {
            if (!sink(buffer, static_cast<size_t>(n)))
                break;
            continue;
        }
        stream.next_in = reinterpret_cast<Bytef*>(buffer);
        stream.avail_in = static_cast<uInt>(n);
        // A small input block can inflate to many times its size, so it is drained one output
        // buffer at a time.
        while (stream.avail_in > 0 && !ended && code == CZipHelper::eOk) {
            stream.next_out = reinterpret_cast<Bytef*>(output.get());
            stream.avail_out = CZipHelper::kBufferSize;
            const int z = inflate(&stream, Z_NO_FLUSH);
            if (z != Z_OK && z != Z_STREAM_END) {
                code = CZipHelper::eReadFailed;
                break;
            }
            ended = z == Z_STREAM_END;
            // The result is not tested here: a failing sink sets code, which the loop condition
            // and the test below read.
            sink(output.get(), CZipHelper::kBufferSize - stream.avail_out);
        }
        if (code != CZipHelper::eOk || ended)
            break;
    }
    if (deflated)
        inflateEnd(&stream);
    // The final word on the entry: short data, a wrong CRC, or a wrong password that got past the
    // one check byte all end here. An earlier, more exact code is kept.
    if (code == CZipHelper::eOk && (!ended || crc != info.crc || size != info.uncompressed_size))
        code = CZipHelper::eReadFailed;
    return code;
}

// Bytes free to this user on the disk of path (or of its nearest existing
// parent); -1 when unknown.
qint64 freeBytes(const char* path)
{
    QByteArray probe(path);
    // With only /a present, "/a/b/c" is asked as /a/b/c, then /a/b, then /a. This gives the disk
    // on which folders still to be made will lie.
    for (;;) {
        struct statvfs disk {};
        // f_bavail leaves out the blocks reserved for the superuser, and f_frsize is the unit it
        // counts in.
        if (::statvfs(probe.isEmpty() ? "/" : probe.constData(), &disk) == 0)
            return static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
        // Only a missing path is a reason to climb. An empty probe has already asked for "/", and
        // nothing lies above that.
        if (errno != ENOENT || probe.isEmpty())
            return -1;
        while (probe.size() > 1 && (probe.endsWith('/') || probe.endsWith('\\')))
            probe.chop(1);
        const int slash = qMax(probe.lastIndexOf('/'), probe.lastIndexOf('\\'));
        probe = slash > 0 ? probe.left(slash) : QByteArray(slash == 0 ? "/" : "");
    }
}

// Both "/a.txt" and "a.txt" give an empty array; extractCurrent tells the root from the current
// folder itself when it syncs.
QByteArray parentOf(const QByteArray& path)
{
    const int slash = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return slash > 0 ? path.left(slash) : QByteArray();
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The folders a stored name lies in: its parts but the last ("a/b/c.txt": 2),
// each part of a folder entry ("a/b/": 2); empty and "." parts are none.
int folderDepth(const std::string& name)
{
    int depth = 0;
    size_t start = 0;
    // A part is counted when the separator after it comes, so what follows the last separator
    // never counts. "a//./b/c" has a and b: 2.
    for (size_t i = 0; i < name.size(); ++i) {
        if (!isSeparator(name[i]))
            continue;
        const size_t length = i - start;
        if (length > 1 || (length == 1 && name[start] != '.'))
            ++depth;
        start = i + 1;
    }
    return depth;
}

// The path an entry lands on below its folder: empty and "." segments dropped.
std::string landingPath(const std::string& name)
{
    // "a//./b" and "a/b" both give "a/b", which is how checkEntries sees that they would write the
    // same file. Only '/' splits here, as a backslash is an ordinary character in a file name on
    // this platform.
    std::string path;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string segment = name.substr(start, end - start);
        if (!segment.empty() && segment != ".")
            path += (path.empty() ? "" : "/") + segment;
        start = end + 1;
    }
    return path;
}

// Removes what folder fd holds but its sub-folders, whose names it returns;
// ok turns false when something cannot be listed or removed.
std::vector<std::string> emptyAllButFolders(int fd, bool* ok)
{
    std::vector<std::string> folders;
    std::vector<std::string> others;
    // The descriptor handed to fdopendir is spent by closedir, while the caller goes on using fd.
    // The duplicate shares fd's read position, so fd has to be freshly opened, as both calls in
    // removeFolder ensure.
    const int listed = ::dup(fd); // closedir closes it
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        *ok = false;
        return folders;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool folder = entry->d_type == DT_DIR;
        // Some file systems give no type with the name, so it is looked up. Links are not
        // followed: a link to a folder lands among the others and is removed as a link.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            folder = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        (folder ? folders : others).emplace_back(name);
    }
    ::closedir(dir);
    // Removed only after the listing is complete, because changing a folder during readdir leaves
    // open which names still turn up. A name already gone is no failure.
    for (const std::string& name : others) {
        if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT)
            *ok = false;
    }
    return folders;
}

} // namespace

// The user's text for a package that was refused. Other results, such as eOk or eReadFailed, give
// an empty string, so the caller has to word those itself.
QString CZipHelper::refusalReason(int result)
{
    switch (result) {
    case eTooLarge:
    case eEntryTooLarge:
        return msg("The package is too large.");
    case eTooManyEntries:
        return msg("The package holds too many entries.");
    case eNoSpace:
        return msg("The disk has not enough free space for the package.");
    case eDamaged: // an entry inflates past what it declares, or entries share data
    case eTooDeep:
    case eDuplicateName:
        return msg("The package is damaged.");
    default:
        return QString();
    }
}

int CZipHelper::compressionLevel()
{
    return g_level.load();
}

int CZipHelper::openZip(const char* zipPath, unzFile* handle)
{
    if (!zipPath || !handle)
        return eBadArgument;
    *handle = unzOpen(zipPath);
    // The signature is looked at first, so the added byte is tried on an empty archive and not on
    // just any file that minizip turns down.
    if (!*handle && startsWithEndRecord(zipPath)) {
        zlib_filefunc_def prefixed {openPrefixed, readPrefixed, writePrefixed, tellPrefixed,
                                    seekPrefixed, closePrefixed, errorPrefixed, nullptr};
        *handle = unzOpen2(zipPath, &prefixed);
    }
    return *handle ? eOk : eOpenFailed;
}

int CZipHelper::listEntries(unzFile handle, std::vector<SZipEntryInfo>* entries)
{
    if (!handle || !entries)
        return eBadArgument;
    unz_global_info global {};
    const uLong count = unzGetGlobalInfo(handle, &global) == UNZ_OK ? global.number_entry : 0;
    if (unzGoToFirstFile(handle) != UNZ_OK)
        return eWalkFailed;
    for (uLong i = 0; i < count; ++i) {
        // The whole stored name, however long.
        unz_file_info64 info {};
        std::string name;
        if (!currentEntry(handle, &info, &name))
            return eWalkFailed;
        SZipEntryInfo entry {name, info.compressed_size, info.uncompressed_size, static_cast<quint32>(info.crc), {}};
        // The position lets extractEntry come back to this very entry without a search by name.
        if (unzGetFilePos64(handle, &entry.position) != UNZ_OK)
            return eWalkFailed;
        // Added behind whatever the vector holds already; when a later entry fails, those found so
        // far stay in it.
        entries->push_back(entry);
        if (i + 1 < count && unzGoToNextFile(handle) != UNZ_OK)
            return eWalkFailed;
    }
    return eOk;
}

quint64 CZipHelper::totalBytes(const SZipBound& bound)
{
    bool ok = false;
    // The environment can lower the bound but not raise it: with a bound of 1000, "200" gives 200,
    // while "5000", "-1" and "x" all leave 1000.
    const qint64 lowered = qgetenv("KALVORA_UNZIP_MAX_BYTES").toLongLong(&ok);
    return ok && lowered > 0 && quint64(lowered) < bound.totalBytes ? quint64(lowered) : bound.totalBytes;
}

// Judges the archive by its directory and local headers, without unpacking anything. The walk ends
// away from the first entry, so the caller has to go back there before it extracts.
int CZipHelper::checkEntries(unzFile handle, const char* folder, const SZipBound& bound)
{
    if (!handle)
        return eBadArgument;
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(handle, &global) != UNZ_OK)
        return eWalkFailed;
    // Counted before anything of the entries is kept.
    if (global.number_entry > bound.entries) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   "CZipHelper::checkEntries : The zip lists %llu entries, more than %llu; nothing is unpacked.",
                                   static_cast<unsigned long long>(global.number_entry),
                                   static_cast<unsigned long long>(bound.entries));
        return eTooManyEntries;
    }
    if (unzGoToFirstFile(handle) != UNZ_OK)
        return eWalkFailed;
    // Stored data by start, so that each entry is compared with its neighbours only.
    std::map<ZPOS64_T, ZPOS64_T> stored;
    std::unordered_set<std::string> landings;
    quint64 declared = 0;
    const quint64 total = totalBytes(bound);
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        unz_file_info64 info {};
        std::string name;
        if (!currentEntry(handle, &info, &name))
            return eWalkFailed;
        // Refused as too large, before its data is looked at: an honest
        // entry of that size is no entry of this kind either.
        if (!declaresWithin(info, name, bound.entryBytes, "checkEntries", "nothing"))
            return eEntryTooLarge;
        if (folderDepth(name) > kMaxFolderDepth) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       "CZipHelper::checkEntries : An entry lies more than %d folders deep; nothing is unpacked.",
                                       kMaxFolderDepth);
            return eTooDeep;
        }
        // Folder entries may repeat, since making a folder twice changes nothing. insert gives
        // false when an earlier entry already lands on the same path.
        if (!name.empty() && !isSeparator(name.back()) && !landings.insert(landingPath(name)).second) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       "CZipHelper::checkEntries : Two entries are named %s; nothing is unpacked.",
                                       name.c_str());
            return eDuplicateName;
        }
        // Opened raw, only the local header is read.
        if (unzOpenCurrentFile2(handle, nullptr, nullptr, 1) != UNZ_OK)
            return eReadFailed;
        const ZPOS64_T begin = unzGetCurrentFileZStreamPos64(handle);
        // A handle can have one entry open at a time, so it is closed before the walk moves on.
        unzCloseCurrentFile(handle);
        // An empty entry still owns its start, so two names on one record are seen.
        const ZPOS64_T end = begin + qMax<ZPOS64_T>(info.compressed_size, 1);
        // The ranges exclude their end. Beside a stored 100 to 200, a new 150 to 250 overlaps
        // because 200 lies past 150, while 200 to 250 passes. An end below its begin means that
        // the sum wrapped. Two neighbours are enough to look at, as the ranges already kept do not
        // overlap each other.
        const auto next = stored.lower_bound(begin);
        const bool overlaps = end < begin || (next != stored.end() && next->first < end)
                              || (next != stored.begin() && std::prev(next)->second > begin);
        if (overlaps) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       "CZipHelper::checkEntries : Entries share their stored data; nothing is unpacked.");
            return eDamaged;
        }
        stored.emplace(begin, end);
        // The sum cannot overflow: once it would pass total it stays at total + 1. With total 1000
        // and 900 declared, an entry of 200 exceeds the 100 left and gives 1001; from then on qMin
        // keeps the subtraction at 0.
        declared = info.uncompressed_size > total - qMin(declared, total) ? total + 1 : declared + info.uncompressed_size;
        if (i + 1 < global.number_entry && unzGoToNextFile(handle) != UNZ_OK)
            return eWalkFailed;
    }
    // Tested after the walk, so a refusal that concerns a single entry is reported in preference
    // to this one.
    if (declared > total) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   "CZipHelper::checkEntries : The entries declare more than %llu bytes; nothing is unpacked.",
                                   static_cast<unsigned long long>(total));
        return eTooLarge;
    }
    // Without a folder, or when the free space is unknown, this test is left out rather than
    // failed.
    const qint64 available = folder ? freeBytes(folder) : -1;
    if (available >= 0 && declared > static_cast<quint64>(available)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   "CZipHelper::checkEntries : The entries declare %llu bytes, %lld are free; nothing is unpacked.",
                                   static_cast<unsigned long long>(declared), static_cast<long long>(available));
        return eNoSpace;
    }
    return eOk;
}

// Unpacks the archive, or takes back what it made when a step fails. eOk does not mean that each
// entry was written: those whose names isSafeEntryName refuses are logged and passed over.
int CZipHelper::unzipToFolder(const char* zipPath, const char* folder, const SZipBound& bound,
                              ZipProgressCallback progress, void* userData, const char* password)
{
    if (!zipPath || !folder || !*zipPath || !*folder)
        return eBadArgument;
    unzFile handle = nullptr;
    const int opened = openZip(zipPath, &handle);
    if (opened != eOk)
        return opened;
    int result = checkEntries(handle, folder, bound);
    unz_global_info64 global {};
    // checkEntries has moved the handle, so the extracting walk is set back to the first entry.
    if (result == eOk && (unzGetGlobalInfo64(handle, &global) != UNZ_OK || unzGoToFirstFile(handle) != UNZ_OK))
        result = eWalkFailed;
    if (result != eOk) {
        closeZip(handle);
        return result;
    }
    // The folder's own separator, added once unless it already ends with one.
    std::string prefix(folder);
    const size_t separator = prefix.find_last_of("/\\");
    if (separator != std::string::npos && separator + 1 != prefix.size())
        prefix += prefix[separator];
    // What this extraction made, so that a failed one leaves none of it:
    // files and folders that were not there before, in the order made.
    std::vector<std::string> createdFiles;
    std::vector<std::string> createdFolders;
    // lstat does not follow links, so a link that points nowhere still counts as there and is not
    // taken for something this run made.
    const auto exists = [](const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    };
    // Each folder is made once, when the first entry in it comes (by its
    // stored name, "" for the target folder itself), with those above it.
    std::unordered_set<std::string> made;
    // Takes its own copy of the name, since it shortens it while it works.
    const auto makeFolder = [&](std::string relative) {
        while (!relative.empty() && isSeparator(relative.back()))
            relative.pop_back();
        if (made.count(relative))
            return true;
        // The missing ones among it and those above it, top first.
        std::vector<std::string> missing;
        // With only a present, "a/b/c" is looked up as a/b/c, a/b and a, and missing ends up as
        // a/b, a/b/c. This has to come before makeDirectories, after which nothing is missing any
        // more.
        for (std::string up = relative;;) {
            const std::string path = up.empty() ? std::string(folder) : prefix + up;
            if (made.count(up) || exists(path))
                break;
            missing.insert(missing.begin(), path);
            if (up.empty())
                break;
            while (!up.empty() && !isSeparator(up.back()))
                up.pop_back();
            while (!up.empty() && isSeparator(up.back()))
                up.pop_back();
        }
        const bool ok = makeDirectories(relative.empty() ? folder : (prefix + relative).c_str());
        // makeDirectories may give up half way. The folders it did make are noted even then, so
        // that the clean-up finds them.
        for (const std::string& path : missing) {
            if (exists(path))
                createdFolders.push_back(path);
        }
        if (!ok)
            return false;
        // Notes the folder and those above it: "a/b" enters "a/b", "a" and "". It can stop at the
        // first one already known, because its parents were entered together with it.
        for (;;) {
            if (!made.insert(relative).second || relative.empty())
                break;
            while (!relative.empty() && !isSeparator(relative.back()))
                relative.pop_back();
            while (!relative.empty() && isSeparator(relative.back()))
                relative.pop_back();
        }
        return true;
    };
    // One walk in the zip's order; each entry is read where the walk stands.
    const int total = static_cast<int>(global.number_entry);
    for (int i = 0; i < total; ++i) {
        unz_file_info64 info {};
        std::string name;
        if (!currentEntry(handle, &info, &name)) {
            result = eWalkFailed;
            break;
        }
        // An empty name is refused here as well, so name.back() below has a character to read.
        if (!isSafeEntryName(name.c_str())) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       "CZipHelper::unzipToFolder : An entry that leaves its folder is skipped. (%s)",
                                       name.c_str());
        } else if (isSeparator(name.back())) {
            if (!makeFolder(name)) {
                result = eWriteFailed;
                break;
            }
        } else {
            const size_t slash = name.find_last_of("/\\");
            if (!makeFolder(slash == std::string::npos ? std::string() : name.substr(0, slash))) {
                result = eWriteFailed;
                break;
            }
            const std::string target = prefix + name;
            const bool there = exists(target);
            // The folder was made by makeFolder, which records it for the clean-up; the false
            // keeps extractCurrent from making folders that nobody notes.
            result = extractCurrent(handle, target.c_str(), password, bound, false);
            // Asked by existence and not by result, because extractCurrent can fail after its
            // rename. A file that was there before is not noted, so a failed run does not delete
            // it, though it may hold the new content by then.
            if (!there && exists(target))
                createdFiles.push_back(target);
            if (result != eOk)
                break;
        }
        // Called for skipped entries too, so the count reaches total. A result other than 0
        // cancels, even after the last entry.
        if (progress && progress(i + 1, total, userData) != 0) {
            result = eCancelled;
            break;
        }
        if (i + 1 < total && unzGoToNextFile(handle) != UNZ_OK) {
            result = eWalkFailed;
            break;
        }
    }
    closeZip(handle);
    // What a cancel leaves is the caller's to keep or remove.
    if (result != eOk && result != eCancelled) {
        // Files go before the folders, as rmdir takes only empty ones.
        for (const std::string& file : createdFiles)
            ::unlink(file.c_str());
        // Deepest first; a folder that still holds something is kept.
        for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it)
            ::rmdir(it->c_str());
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   "CZipHelper::unzipToFolder : Unpacking failed (%d); the %zu files it wrote are removed.",
                                   result, createdFiles.size());
    }
    return result;
}

// Gives back minizip's own code, UNZ_OK on success, not one of this class's results.
int CZipHelper::closeZip(unzFile handle)
{
    return unzClose(handle);
}

// zipClose writes the central directory, without which an archive cannot be opened as a zip. The
// result is minizip's code here too.
int CZipHelper::closeNewZip(zipFile handle)
{
    return zipClose(handle, nullptr);
}

bool CZipHelper::isSafeEntryName(const char* name)
{
    if (!name || !*name || name[0] == '/' || name[0] == '\\')
        return false;
    // A drive prefix such as "C:x". For a name of one letter name[1] is the terminator, so the
    // look at it stays within the string.
    if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':')
        return false;
    // A backslash counts as a separator here, so "a\..\b" is refused like "a/../b". Parts are
    // compared whole: "a..b" passes.
    const QList<QByteArray> parts = QByteArray(name).replace('\\', '/').split('/');
    for (const QByteArray& part : parts) {
        if (part == "..")
            return false;
    }
    return true;
}

int CZipHelper::extractFile(unzFile handle, const char* entryName, const char* outputPath, const char* password,
                            const SZipBound& bound)
{
    if (!handle || !entryName || !outputPath || !*entryName || !*outputPath)
        return eBadArgument;
    // Finding the entry also makes it the current one, which is what extractCurrent works on.
    if (unzLocateFile(handle, entryName, 2) != UNZ_OK)
        return eNoSuchEntry;
    if (!isSafeEntryName(entryName)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   "CZipHelper::extractFile : An entry that leaves its folder is skipped. (%s)",
                                   entryName);
        return eBadArgument;
    }
    return extractCurrent(handle, outputPath, password, bound);
}

// Goes by the position that listEntries noted, so entries of the same name can still be told
// apart. The position holds for the archive it was taken from and for no other.
int CZipHelper::extractEntry(unzFile handle, const SZipEntryInfo& entry, const char* outputPath, const char* password,
                             const SZipBound& bound)
{
    if (!handle || !outputPath || !*outputPath)
        return eBadArgument;
    unz64_file_pos position = entry.position;
    if (unzGoToFilePos64(handle, &position) != UNZ_OK)
        return eNoSuchEntry;
    return extractCurrent(handle, outputPath, password, bound);
}

// Each extraction ends here, working on the handle's current entry. Checks come first, then the
// raw open, the temporary file, the sync, the rename and last the date. Once the entry is open,
// each way out closes it, so the handle can go on to another one.
int CZipHelper::extractCurrent(unzFile handle, const char* outputPath, const char* password, const SZipBound& bound,
                               bool makeFolder)
{
    Buffer buffer = newBuffer();
    if (!buffer)
        return eNoBuffer;

    unz_file_info64 info {};
    std::string storedName;
    if (!currentEntry(handle, &info, &storedName))
        return eReadFailed;
    // The stored name is judged here as well, since extractEntry arrives without a name check of
    // its own.
    if (!isSafeEntryName(storedName.c_str())) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   "CZipHelper::extractFile : An entry that leaves its folder is skipped. (%s)",
                                   storedName.c_str());
        return eBadArgument;
    }
    // An entry extracted on its own has not been through checkEntries, so the bound on the total
    // is applied to it here as well.
    if (!declaresWithin(info, storedName, qMin(bound.entryBytes, totalBytes(bound)), "extractFile", "it"))
        return eEntryTooLarge;

    // Every entry is read raw and inflated (and deciphered) here, so that its
    // declared size bounds what is written.
    const bool encrypted = (info.flag & 0x01) != 0;
    // copyEntry would write the data of another method out just as it is stored, so such an entry
    // is turned away first.
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return eReadFailed;
    std::unique_ptr<CZipCrypto> crypto;
    int method = 0;
    int level = 0;
    if (encrypted) {
        // Strong encryption (flag 0x40) cannot be read.
        if (!password || !*password || (info.flag & 0x40))
            return eReadFailed;
        // Opened raw, minizip hands out the bytes as they are stored, beginning with the 12-byte
        // encryption header.
        if (unzOpenCurrentFile2(handle, &method, &level, 1) != UNZ_OK)
            return eReadFailed;
        char header[CZipCrypto::kHeaderSize];
        // The same object has to serve the header and then copyEntry, because its keys carry on
        // from one byte to the next.
        crypto.reset(new CZipCrypto(password));
        // The check byte: the CRC's high byte, or the time's with a data descriptor.
        const unsigned char check = (info.flag & 0x08) ? static_cast<unsigned char>((info.dosDate >> 8) & 0xff)
                                                       : static_cast<unsigned char>((info.crc >> 24) & 0xff);
        if (unzReadCurrentFile(handle, header, CZipCrypto::kHeaderSize) != CZipCrypto::kHeaderSize
            || !crypto->checkHeader(header, check)) {
            unzCloseCurrentFile(handle);
            return eReadFailed;
        }
    } else if (unzOpenCurrentFile2(handle, &method, &level, 1) != UNZ_OK) {
        return eReadFailed;
    }

    const QByteArray target(outputPath);
    const QByteArray folder = parentOf(target);
    // The result is not looked at: if the folder could not be made, mkstemp below fails and
    // reports it.
    if (makeFolder && !folder.isEmpty())
        makeDirectories(folder.constData());

    // A folder entry.
    if (target.endsWith('/') || target.endsWith('\\') || (!storedName.empty() && storedName.back() == '/')) {
        unzCloseCurrentFile(handle);
        return makeDirectories(outputPath) ? eOk : eWriteFailed;
    }

    // Written under a short temporary name beside the target (a name near the
    // 255 bytes a name may have leaves no room to add to it), renamed over
    // the target when complete.
    QByteArray temp = target.left(target.lastIndexOf('/') + 1) + ".kzXXXXXX";
    // mkstemp replaces the X's in temp, which from here on holds the file's real name. For a
    // target without '/' the left part is empty and the file lies in the current folder. Staying
    // in the target's folder keeps the rename within one file system. The new file is open to its
    // owner alone, hence the change of mode after it.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        unzCloseCurrentFile(handle);
        return eWriteFailed;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);

    int code = copyEntry(handle, info, crypto.get(), fd, buffer.get());
    // On the disk before it takes the target's name: a full disk may refuse it only now.
    if (code == eOk && ::fdatasync(fd) != 0)
        code = eWriteFailed;
    // Closed whatever happened before. The test of code lets the first failure stand, so a later
    // one does not hide its cause.
    if (::close(fd) != 0 && code == eOk)
        code = eWriteFailed;
    if (unzCloseCurrentFile(handle) != UNZ_OK && code == eOk)
        code = eReadFailed;
    if (code == eDamaged)
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   "CZipHelper::extractFile : An entry inflates past its declared size. (%s)",
                                   storedName.c_str());
    // rename replaces an older target in one step, so another program sees either the old file or
    // the whole new one.
    if (code == eOk && ::rename(temp.constData(), outputPath) != 0)
        code = eWriteFailed;
    // Failures since mkstemp, a refused rename included, meet here, where the temporary file goes.
    if (code != eOk) {
        ::unlink(temp.constData());
        return code;
    }
    // The rename on the disk too.
    const QByteArray above = !folder.isEmpty() ? folder : target.startsWith('/') ? QByteArray("/") : QByteArray(".");
    // The new name is kept by the folder, not by the file, so the folder needs an fsync of its
    // own.
    const int folderFd = ::open(above.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folderFd >= 0 && ::fsync(folderFd) == 0;
    if (folderFd >= 0)
        ::close(folderFd);
    // The file already stands under its final name at this point although a failure is reported;
    // unzipToFolder notices it by its existence and removes it when it is new.
    if (!synced)
        return eWriteFailed;
    // Set by path, so it comes after the rename. A date that cannot be set does not fail the
    // entry.
    setFileDate(outputPath, info.dosDate);
    return eOk;
}

int CZipHelper::createZip(const char* zipPath, zipFile* handle, int level)
{
    if (!handle)
        return eBadArgument;
    *handle = nullptr;
    // *handle is null by now, so a bad path leaves the caller no stale handle.
    if (!zipPath || !*zipPath)
        return eBadArgument;
    // Held to 0 to 9: 12 becomes 9 and -1 becomes 0, so zlib's own default level of -1 is not
    // passed on.
    g_level.store(qBound(0, level, 9));
    *handle = zipOpen(zipPath, APPEND_STATUS_CREATE);
    return *handle ? eOk : eCreateFailed;
}

// Without a password minizip compresses the data and takes its CRC; with one, the file is read
// twice and the entry is built here. A failure after the entry was opened leaves it incomplete in
// the archive, so the caller has to give the archive up, as writeZip does when its callback fails.
int CZipHelper::addFile(zipFile handle, const char* entryName, const char* sourcePath, const char* password)
{
    if (!handle || !entryName || !sourcePath || !*entryName || !*sourcePath)
        return eBadArgument;
    Buffer buffer = newBuffer();
    if (!buffer)
        return eNoBuffer;

    zip_fileinfo fileInfo {};
    uLong dosDate = 0;
    if (getFileDate(sourcePath, &dosDate))
        fileInfo.dosDate = dosDate;

    // The source is opened before the entry, so a missing file adds no entry.
    File source(std::fopen(sourcePath, "rb"));
    if (!source)
        return eOpenFailed;

    const int level = g_level.load();
    // Level 0 stores the data as it is.
    const int method = level > 0 ? Z_DEFLATED : 0;
    if (!password || !*password) {
        if (zipOpenNewFileInZip3(handle, entryName, &fileInfo, nullptr, 0, nullptr, 0, nullptr, method, level, 0,
                                 -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0)
            != ZIP_OK)
            return eEntryFailed;
        int code = eOk;
        for (;;) {
            const size_t n = std::fread(buffer.get(), 1, kBufferSize, source.get());
            // An empty file writes nothing here and still gets its entry.
            if (n > 0 && zipWriteInFileInZip(handle, buffer.get(), static_cast<unsigned>(n)) < 0) {
                code = eWriteFailed;
                break;
            }
            // A short read is either the end or an error, and ferror tells which. A file of
            // exactly one buffer takes a second read, which returns 0.
            if (n < static_cast<size_t>(kBufferSize)) {
                if (std::ferror(source.get()))
                    code = eReadFailed;
                break;
            }
        }
        // Closed after a failure too, but a failing close then replaces the earlier code with
        // eEntryFailed.
        if (zipCloseFileInZip(handle) != ZIP_OK)
            code = eEntryFailed;
        return code;
    }

    // Traditional encryption needs the CRC before the data.
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t n = 0;
    // First of two passes over the file: nothing but the CRC is taken, because the encryption
    // header in front of the data carries part of it.
    while ((n = std::fread(buffer.get(), 1, kBufferSize, source.get())) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.get()), static_cast<uInt>(n));
    if (std::ferror(source.get()))
        return eReadFailed;
    // Besides going back to the start, rewind clears the end-of-file mark that the first pass
    // left.
    std::rewind(source.get());

    // The entry is written raw (compressed and enciphered here), flagged as enciphered.
    if (zipOpenNewFileInZip4(handle, entryName, &fileInfo, nullptr, 0, nullptr, 0, nullptr, method, level, 1,
                             -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0x01)
        != ZIP_OK)
        return eEntryFailed;

    CZipCrypto crypto(password);
    // Enciphering the header moves the keys of crypto on, so the data has to follow through the
    // same object, in file order.
    QByteArray header = crypto.makeHeader(static_cast<quint32>(crc));
    int code = zipWriteInFileInZip(handle, header.constData(), static_cast<unsigned>(header.size())) < 0
                   ? eWriteFailed : eOk;

    z_stream stream {};
    if (code == eOk && method == Z_DEFLATED
        && deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        code = eEntryFailed;
    std::unique_ptr<char[]> output(new (std::nothrow) char[kBufferSize]);
    if (!output)
        code = eNoBuffer;
    // Enciphers in place, then writes. No bytes is a success without a write, since deflate often
    // gives nothing out while it collects input.
    const auto put = [&](char* data, size_t size) {
        crypto.encrypt(data, size);
        return size == 0 || zipWriteInFileInZip(handle, data, static_cast<unsigned>(size)) >= 0;
    };

    uLong again = crc32(0L, Z_NULL, 0);
    uLong total = 0;
    bool atEnd = false;
    while (code == eOk && !atEnd) {
        n = std::fread(buffer.get(), 1, kBufferSize, source.get());
        // The end has to be known before deflate is called, as the last block goes in with
        // Z_FINISH. When the file's size is a multiple of the buffer, the last read returns 0 and
        // Z_FINISH goes out with empty input.
        if (n < static_cast<size_t>(kBufferSize)) {
            if (std::ferror(source.get())) {
                code = eReadFailed;
                break;
            }
            atEnd = true;
        }
        again = crc32(again, reinterpret_cast<const Bytef*>(buffer.get()), static_cast<uInt>(n));
        total += static_cast<uLong>(n);
        if (method != Z_DEFLATED) {
            if (!put(buffer.get(), n))
                code = eWriteFailed;
            continue;
        }
        stream.next_in = reinterpret_cast<Bytef*>(buffer.get());
        stream.avail_in = static_cast<uInt>(n);
        int z = Z_OK;
        // Goes on while the output buffer comes back full, since more may be waiting, and on the
        // last block until Z_STREAM_END. Apart from Z_STREAM_ERROR, what deflate returns is no
        // failure here: Z_BUF_ERROR just means that it could not get further this time.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output.get());
            stream.avail_out = kBufferSize;
            z = deflate(&stream, atEnd ? Z_FINISH : Z_NO_FLUSH);
            if (z == Z_STREAM_ERROR || !put(output.get(), kBufferSize - stream.avail_out)) {
                code = eWriteFailed;
                break;
            }
        } while (stream.avail_out == 0 || (atEnd && z != Z_STREAM_END));
    }
    // stream began zeroed, so this does no harm when deflateInit2 was never reached: deflateEnd
    // just reports an error for a stream without state.
    if (method == Z_DEFLATED)
        deflateEnd(&stream);
    // A file that changed between the two reads no longer matches its header.
    if (code == eOk && again != crc)
        code = eReadFailed;
    // minizip saw nothing but enciphered bytes in this raw entry, so the plain size and CRC for
    // the directory are given to it here.
    if (zipCloseFileInZipRaw(handle, total, crc) != ZIP_OK)
        code = eEntryFailed;
    return code;
}

int CZipHelper::writeZip(const char* zipPath, int level, const std::function<int(zipFile handle)>& fill)
{
    if (!zipPath || !*zipPath)
        return eBadArgument;
    int code = eOk;
    QString error;
    // The callback works on the temporary name it is handed and never on zipPath; its result says
    // whether the archive is complete.
    const bool kept = CDurableFile::writeByName(QFile::decodeName(zipPath), [&](const QString& temporary) {
        zipFile handle = nullptr;
        code = createZip(QFile::encodeName(temporary).constData(), &handle, level);
        if (code != eOk)
            return false;
        code = fill(handle);
        // Closed whatever fill returned, because closing is what frees the handle. A failed close
        // counts only when nothing failed before it.
        if (zipClose(handle, nullptr) != ZIP_OK && code == eOk)
            code = eWriteFailed;
        return code == eOk;
    }, &error);
    if (kept)
        return eOk;
    Logsink::GetInstance().Log(kComponent, Logsink::Warning, "CZipHelper::writeZip : %s not kept: %s (%d)", zipPath,
                               error.toLocal8Bit().constData(), code);
    // code is still eOk when the archive was complete but could not be put in place; that case
    // becomes eWriteFailed.
    return code != eOk ? code : eWriteFailed;
}

// Packs the files that lie directly in the folder, each under its bare name; sub-folders are not
// entered.
int CZipHelper::compressFolder(const char* zipPath, const char* folderPath, int level, ZipProgressCallback callback,
                               void* context, const char* password)
{
    if (!zipPath || !folderPath || !*folderPath)
        return eBadArgument;
    QByteArray folder(folderPath);
    // Takes off one trailing separator, as '/' is put before each name below; the size test keeps
    // "/" itself.
    if (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\')))
        folder.chop(1);

    // The list is made before the archive is begun, so files that turn up while packing are not
    // taken in. Hidden files are left out, since QDir::Hidden is not asked for.
    const QStringList files = QDir(QFile::decodeName(folder)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    return writeZip(zipPath, level, [&](zipFile handle) {
        const int total = files.size();
        int done = 0;
        for (const QString& name : files) {
            const QByteArray entry = QFile::encodeName(name);
            const QByteArray path = folder + '/' + entry;
            const int code = addFile(handle, entry.constData(), path.constData(), password);
            if (code != eOk)
                return code;
            ++done;
            // A result other than 0 ends writeZip as a failure with eCancelled, even after the
            // last file.
            if (callback && callback(done, total, context) != 0)
                return int(eCancelled);
        }
        return int(eOk);
    });
}

// Makes the folder together with the missing ones above it. Returns 1 when it is there in the end
// and 0 when not, unlike the result codes of the other methods.
int CZipHelper::makeDirectories(const char* path)
{
    if (!path || !*path)
        return 0;
    QByteArray copy(path);
    while (copy.size() > 1 && isSeparator(copy.back()))
        copy.chop(1);
    // Up from the end to the nearest folder there is, then down making each
    // missing one: as many steps as folders are missing.
    std::vector<int> missing; // ends of the missing prefixes, deepest first
    int end = copy.size();
    // For "/a/b/c" with /a present, end goes 6, 4, 2 and missing holds 6 and 4; the way down then
    // makes /a/b and after it /a/b/c.
    for (;;) {
        struct stat st {};
        if (::stat(copy.left(end).constData(), &st) == 0) {
            // stat follows links, so a link to a folder will do; a file in the way is a failure.
            if (!S_ISDIR(st.st_mode))
                return 0;
            break;
        }
        if (errno != ENOENT)
            return 0;
        missing.push_back(end);
        while (end > 0 && !isSeparator(copy[end - 1]))
            --end;
        while (end > 1 && isSeparator(copy[end - 1]))
            --end;
        // The start of a relative path or the root is reached, and nothing above is left to look
        // at.
        if (end <= 0 || (end == 1 && isSeparator(copy[0])))
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted, since somebody else may have made the folder since the look above.
        if (::mkdir(copy.left(*it).constData(), 0777) != 0 && errno != EEXIST)
            return 0;
    }
    return 1;
}

// Removes the folder with its content, and returns true when nothing of it is left, which includes
// a folder that was not there to begin with.
bool CZipHelper::removeFolder(const char* path)
{
    if (!path || !*path)
        return false;
    QByteArray top(path);
    while (top.size() > 1 && top.endsWith('/'))
        top.chop(1);
    if (top == "/")
        return false;
    // The top is reached through its parent's descriptor and known by the
    // folder opened, not by a look at the path before: what is emptied is what
    // was opened, and the top goes by that descriptor too.
    const int slash = top.lastIndexOf('/');
    // "x" is reached through ".", "/x" through "/" and "/a/x" through "/a".
    const QByteArray above = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : top.left(slash);
    const QByteArray name = top.mid(slash + 1);
    if (name == "." || name == "..")
        return false;
    const int parentFd = ::open(above.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Without a parent there can be no folder in it either, so a missing one counts as done.
    if (parentFd < 0)
        return errno == ENOENT;
    // Closes the parent's descriptor on each of the returns below.
    struct SParent
    {
        int fd = -1;
        ~SParent() { ::close(fd); }
    } parent{parentFd};
    // O_NOFOLLOW lets the open fail on a link instead of going to the folder it points at.
    int fd = ::openat(parent.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        // Not a folder (a file or a link): removed itself, never followed.
        return (errno == ENOTDIR || errno == ELOOP) && ::unlinkat(parent.fd, name.constData(), 0) == 0;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }

    // Down and up by the open folder, each folder listed once, so that the
    // work grows with what the tree holds, not with the square of its depth,
    // and no path grows with it. Going up, the parent must be the one come
    // down from. A folder on another device (a mount inside the tree) is left
    // whole.
    struct SLevel
    {
        dev_t device = 0;
        ino_t inode = 0;
        std::vector<std::string> folders; // left to remove
    };
    bool ok = true;
    // At the head of the loop the last level describes the folder that fd is open on. Pushing,
    // popping and changing fd have to go together.
    std::vector<SLevel> levels;
    levels.push_back({st.st_dev, st.st_ino, emptyAllButFolders(fd, &ok)});
    for (;;) {
        if (!levels.back().folders.empty()) {
            // This reference points into levels and must not be used after the push_back below,
            // which may move them. The name stays in the list while its folder is emptied and goes
            // once the walk is back up.
            const std::string& folder = levels.back().folders.back();
            const int child = ::openat(fd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat inner {};
            // A sub-folder that cannot be opened or lies on another device is taken off the list
            // and left alone; ok then makes the final result false.
            if (child < 0 || ::fstat(child, &inner) != 0 || inner.st_dev != st.st_dev) {
                if (child >= 0)
                    ::close(child);
                ok = false;
                levels.back().folders.pop_back();
                continue;
            }
            ::close(fd);
            fd = child;
            levels.push_back({inner.st_dev, inner.st_ino, emptyAllButFolders(fd, &ok)});
            continue;
        }
        // No sub-folder is left to enter, so this folder is done. It is removed by name from its
        // parent, which has to be opened first.
        levels.pop_back();
        if (levels.empty())
            break;
        // Apart from the top's parent, just the current folder is kept open, so a deep tree does
        // not use up the descriptors. The way back is through "..", which is why device and inode
        // are compared.
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = up;
        struct stat upper {};
        if (fd < 0 || ::fstat(fd, &upper) != 0 || upper.st_dev != levels.back().device
            || upper.st_ino != levels.back().inode) {
            // Moved meanwhile: nothing more is removed.
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        // AT_REMOVEDIR takes an empty folder only. A failure is noted and the walk goes on with
        // the others.
        if (::unlinkat(fd, levels.back().folders.back().c_str(), AT_REMOVEDIR) != 0)
            ok = false;
        levels.back().folders.pop_back();
    }
    ::close(fd);
    // The top only while its name still holds the folder emptied.
    struct stat named {};
    if (::fstatat(parent.fd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != st.st_dev
        || named.st_ino != st.st_ino)
        return false;
    // The removal stands first in the condition, so it is tried even when something failed before.
    return ::unlinkat(parent.fd, name.constData(), AT_REMOVEDIR) == 0 && ok;
}

// Unpacks the DOS date and time of a zip entry, the reverse of getFileDate, and sets it as the
// file's modification time.
bool CZipHelper::setFileDate(const char* path, uLong dosDate)
{
    if (!path)
        return false;
    std::tm local {};
    // The 7-bit year counts from 1980 and tm_year from 1900, hence the 80: a field of 20 gives
    // 100, the year 2000. Months count from 1 in the field and from 0 in tm.
    local.tm_year = static_cast<int>(((dosDate >> 25) & 0x7f) + 80);
    local.tm_mon = static_cast<int>(((dosDate >> 21) & 0x0f) - 1);
    local.tm_mday = static_cast<int>((dosDate >> 16) & 0x1f);
    local.tm_hour = static_cast<int>((dosDate >> 11) & 0x1f);
    local.tm_min = static_cast<int>((dosDate >> 5) & 0x3f);
    // Seconds are kept in steps of two: 31 was stored as 15 and comes back as 30.
    local.tm_sec = static_cast<int>((dosDate & 0x1f) * 2);
    // The DOS time is local and does not say whether daylight saving applied, so mktime is left to
    // find out.
    local.tm_isdst = -1;
    // mktime carries fields that are out of range over into the next ones instead of refusing
    // them: a dosDate of 0, with month and day both 0, becomes the last day of November 1979.
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1))
        return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT; // keep the last access
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, path, times, 0) == 0;
}

// Packs the modification time, in local time, into the fields that setFileDate unpacks. *dosDate
// is written on success only.
bool CZipHelper::getFileDate(const char* path, uLong* dosDate)
{
    if (!path || !dosDate)
        return false;
    struct stat st {};
    if (::stat(path, &st) != 0)
        return false;
    std::tm local {};
    const std::time_t when = st.st_mtime;
    if (!::localtime_r(&when, &local))
        return false;
    int year = local.tm_year + 1900;
    // The year field cannot go below 1980: an older file keeps its month, day and time and gets a
    // year field of 0, where a negative year would spill over the other bits.
    if (year < 1980)
        year = 1980;
    *dosDate = (static_cast<uLong>(year - 1980) << 25) | (static_cast<uLong>(local.tm_mon + 1) << 21)
               | (static_cast<uLong>(local.tm_mday) << 16) | (static_cast<uLong>(local.tm_hour) << 11)
               | (static_cast<uLong>(local.tm_min) << 5) | static_cast<uLong>(local.tm_sec / 2);
    return true;
}

} // namespace kalvora
