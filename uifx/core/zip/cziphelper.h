#pragma once
// Zip packages over minizip: list and extract the entries of a zip, pack the
// files of one folder, with or without a password (traditional zip
// encryption). Names and paths are local 8-bit text; results are codes.

#include <functional>
#include "szipbound.h"

#include <unzip.h>
#include <zip.h>

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace kalvora {

struct SZipEntryInfo
{
    std::string name; // as stored in the zip
    quint64 compressedSize = 0;   // zip64 sizes read as such
    quint64 uncompressedSize = 0;
    quint32 crc32 = 0;
    unz64_file_pos position {}; // where listEntries found it, for extractEntry
};
typedef SZipEntryInfo SZipEntry;


// Called after each packed file; a non-zero answer cancels.
typedef int (*ZipProgressCallback)(int filesDone, int totalFiles, void* context);

class CZipHelper
{
public:
    enum EResult {
        eOk = 0,
        eBadArgument = 2,       // a required argument is null or empty, or an entry name leaves its folder
        eCancelled = 4,         // packing cancelled by the progress callback
        eNoBuffer = 100,        // the transfer buffer could not be allocated
        eCreateFailed = 101,    // the zip could not be created
        eOpenFailed = 102,      // the zip (reading) or a source file (packing) could not be opened
        eEntryFailed = 103,     // an entry could not be opened or closed in the new zip
        eWalkFailed = 104,      // the entry list could not be walked (also an empty zip)
        eReadFailed = 105,      // the entry could not be opened or read (wrong password, damage), or a source file not read to its end
        eWriteFailed = 106,     // writing into the new zip, or the extracted file, failed
        eNoSuchEntry = 107,     // the named entry is not in the zip
        // 108 is one of the patient import's own results.
        eNoSpace = 109,         // the entries declare more than the target's disk has free
        eTooLarge = 110,        // the entries declare more than one extraction may write
        eDamaged = 111,         // entries share stored data, or one inflates past its declared size
        eTooDeep = 112,         // an entry lies more than kMaxFolderDepth folders deep
        eDuplicateName = 113,   // two file entries land on one path, the second would replace the first
        eEntryTooLarge = 114,   // one entry declares more than an entry of its kind may hold
        eTooManyEntries = 115   // the zip lists more entries than a package of its kind may
    };

    static constexpr int kBufferSize = 16384;
    // The bound's total, lowered by KALVORA_UNZIP_MAX_BYTES where that is less.
    static quint64 totalBytes(const SZipBound& bound);
    // How many folders deep an entry may lie; no patient package comes near it.
    static constexpr int kMaxFolderDepth = 32;

    // Opens a zip for reading; close the handle with unzClose.
    static int openZip(const char* zipPath, unzFile* handle);
    // Appends one record per entry, in the zip's order.
    static int listEntries(unzFile handle, std::vector<SZipEntryInfo>* entries);
    // Writes one entry (names compared without regard to case) to outputPath,
    // creating its folders and keeping the entry's date. An existing file is
    // replaced only by a complete copy. An entry whose name is absolute or
    // climbs out with ".." is skipped and logged; one that declares more than
    // the bound lets one entry hold is refused before a byte is written
    // (eEntryTooLarge); one that inflates past its declared size is cut
    // there and refused (eDamaged). Callers that write several entries check
    // them first (checkEntries) with the same bound.
    static int extractFile(unzFile handle, const char* entryName, const char* outputPath, const char* password,
                           const SZipBound& bound);
    // As extractFile, for an entry of listEntries, found again by its position
    // (no search by name, so a walk over all entries stays linear).
    static int extractEntry(unzFile handle, const SZipEntryInfo& entry, const char* outputPath, const char* password,
                            const SZipBound& bound);
    // Walks the entries once before anything is written: eTooManyEntries
    // when the zip lists more than the bound's entries, eEntryTooLarge when
    // one declares more than its entryBytes, eTooLarge when their declared
    // sizes add up past its total, eDamaged when two entries' stored data
    // overlap, eDuplicateName when two file entries land on one path ("a.xml",
    // "./a.xml"), eTooDeep when a name lies more than kMaxFolderDepth folders
    // deep, eNoSpace past the free space of folder's disk (null: not
    // checked), eWalkFailed or eReadFailed when the walk fails. As nothing
    // inflates past its declared size, what passes bounds what is written.
    static int checkEntries(unzFile handle, const char* folder, const SZipBound& bound);

    // Extracts every entry into folder, in the zip's order, calling progress
    // (entries done, entries in all, userData) after each; a non-zero answer
    // cancels with eCancelled. Entries whose names would leave the folder are
    // skipped and logged. The entries are checked first (checkEntries with
    // the bound), so a refused zip writes nothing; one that fails later
    // (not cancelled) leaves none of the files and folders it made. 0, eBadArgument, an open,
    // walk or check code, or the code of the first entry that failed.
    static int unzipToFolder(const char* zipPath, const char* folder, const SZipBound& bound,
                             ZipProgressCallback progress, void* userData, const char* password);
    // Close a zip opened for reading, or one being written (no global comment).
    static int closeZip(unzFile handle);
    static int closeNewZip(zipFile handle);

    // Creates a new zip (replacing a file of that name); the level, clamped to
    // 0..9, applies to every later addFile. Close the handle with zipClose.
    static int createZip(const char* zipPath, zipFile* handle, int level);
    static int addFile(zipFile handle, const char* entryName, const char* sourcePath, const char* password);
    // A new zip written whole or not at all (through the one writer,
    // CDurableFile): `fill` adds the entries to the zip it is given (not
    // closing it) and answers 0 or its failure code; the zip is then closed,
    // synced and renamed over `zipPath`. 0, the code of `fill`, eCreateFailed
    // or eWriteFailed; on a failure whatever had that name stays as it was.
    static int writeZip(const char* zipPath, int level, const std::function<int(zipFile handle)>& fill);
    // Packs the plain files of one folder (no sub-folders, no hidden files),
    // sorted by name ignoring case, each under its own file name.
    // Written as writeZip writes: a pack that fails or is cancelled leaves
    // whatever had that name as it was.
    static int compressFolder(const char* zipPath, const char* folderPath, int level, ZipProgressCallback callback,
                              void* context, const char* password);
    // The image export's name for compressFolder.
    static int zipFolder(const char* zipPath, const char* folderPath, int level, ZipProgressCallback callback,
                         void* context, const char* password)
    {
        return compressFolder(zipPath, folderPath, level, callback, context, password);
    }

    // True when a stored name stays inside the folder it is extracted to.
    static bool isSafeEntryName(const char* name);

    // Creates every missing folder of path; 1 on success, 0 otherwise.
    static int makeDirectories(const char* path);
    // Removes a folder and all it holds by the bytes of their names, so that
    // names that are no text in the locale go too; links are removed, never
    // followed. True when nothing of it is left (also when it was not there).
    static bool removeFolder(const char* path);
    // Gives a file the DOS date and time (local time) as its modification time.
    static bool setFileDate(const char* path, uLong dosDate);
    // The file's modification time as a DOS date and time (local time).
    static bool getFileDate(const char* path, uLong* dosDate);

    static int compressionLevel();

    // Why a package refused with this result is not shown, as a sentence
    // for the user ("The package is too large."); empty for eOk and for a
    // result that says nothing of the package's contents.
    static QString refusalReason(int result);

private:
    // extractFile's work on the entry the handle stands on; the target's
    // folder is made unless the caller made it.
    static int extractCurrent(unzFile handle, const char* outputPath, const char* password, const SZipBound& bound,
                              bool makeFolder = true);
};

} // namespace kalvora
