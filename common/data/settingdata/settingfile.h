#pragma once
// Setting files on disk: reading, safe writing, and replacing an unreadable
// file by the defaults without losing it.

#include <QString>

namespace kalvora {

class CLocalSettingData;
class CSettingData;

// Reads the document at path into the holder; false when the file does not
// open or does not read without error (values read before the error stay).
bool readSettingDocument(const QString& path, CSettingData* pSettingData, QString* pError = nullptr);

// Writes the sharing or the local document through a temporary file that
// replaces the file only when the whole document was written.
bool writeSettingDocument(const QString& path, CSettingData* pSettingData, bool sharing);

// Writes the holder's sharing document into the sharing setting file at path:
// only the values that differ from what the file holds are written anew, every
// other byte stays as the file holds it (a file that already holds these
// shared settings keeps its bytes). A missing file, or one that cannot be
// patched, is written whole. *pWritten tells whether the file was written.
bool storeSharingSettingDocument(const QString& path, CSettingData* pSettingData, bool* pWritten = nullptr);

// The bytes storeSharingSettingDocument puts into the file at path; false
// when no document can be made. A password that cannot be enciphered (the
// clinic's key is not held) keeps what the file holds: sharingSecretsKept().
bool sharingDocumentForFile(const QString& path, CSettingData* pSettingData, QByteArray* pDocument);

// The passwords ("Service/NIMBREL/Password", ...) the last store of the shared
// settings kept as they were stored, because this computer does not hold the
// clinic's key to encipher what was typed; empty when every one was stored.
QStringList sharingSecretsKept();
void setSharingSecretsKept(const QStringList& paths);

// Puts `bytes` into the file at path through a temporary file, unless it
// holds them already; *pWritten tells whether it was written.
bool writeSettingBytes(const QString& path, const QByteArray& bytes, bool* pWritten = nullptr);

// Writes the holder's local document into the local setting file at path.
// Every key the holder has not changed since it last read or wrote a local
// document is written as the file holds it now (another program may have
// changed it, or the holder never read the file), and the holder takes those
// values over. A file that does not exist or does not read as a local
// document is written from the holder alone; a file that already holds the
// result keeps its bytes.
// With `pSince` (the holder's local settings when a change began) the file
// takes only what the holder changed since then; what it changed before stays
// in the holder, still to be stored.
bool storeLocalSettingDocument(const QString& path, CSettingData* pSettingData,
                               const CLocalSettingData* pSince = nullptr);

// Reads the document; when that fails, keeps an existing file as
// "<path>.bad" (or "<path>.1.bad", "<path>.2.bad", ... when an earlier copy
// is there), applies the defaults of that part and writes the file anew.
// True when the file was read. The shared settings read or defaulted become
// the holder's sharing base.
bool loadSettingDocumentOrDefaults(const QString& path, CSettingData* pSettingData, bool sharing);

// Writes the hub's sharing and local documents as "KalvoraSharingSetting.xml"
// and "KalvoraLocalSetting.xml" into the setting folder; true when both were written.
bool writeSettingFiles();

// Creates the setting folder when missing; false, with a log line, when it cannot.
bool makeSettingFolder();

// Suffix of a file kept aside because it could not be read.
QString unreadableSettingFileSuffix();

} // namespace kalvora
