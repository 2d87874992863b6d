/*
 * Loads and stores the shared and the local settings of a CSettingData holder as two XML files. A
 * load that fails moves the bad file aside, applies the defaults and writes them anew. The two
 * stores differ: the shared document is patched into the bytes already on disk, while the local
 * one is merged key by key and written whole. Both lean on snapshots in the holder, the sharing
 * base and the stored local settings, which a load or store must refresh for the next comparison
 * to be right. The list of kept secrets is one per process and tells of the last shared document
 * made.
 */
#include "settingfile.h"

#include "csettingreader.h"
#include "csettingwriter.h"
#include "logsink.h"
#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "settingfields.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "cdurablefile.h"

namespace kalvora {

namespace {

const char* const kComponent = "CommonModule";

// A name beside path that no earlier broken copy holds: "<path>.bad", then
// "<path>.1.bad", "<path>.2.bad" and so on.
QString unusedAsideName(const QString& path, int number)
{
    return number == 0 ? path + unreadableSettingFileSuffix()
                       : QStringLiteral("%1.%2%3").arg(path, QString::number(number), unreadableSettingFileSuffix());
}

// Moves (or, failing that, copies) the file to the first unused aside name,
// through the one writer. Empty when it could not be kept.
QString keepAside(const QString& path)
{
    // Number 0 gives the plain suffix, so the numbered names start at 1; the bound ends the search
    // in a folder full of kept copies.
    for (int number = 0; number < 10000; ++number) {
        const QString aside = unusedAsideName(path, number);
        if (QFile::exists(aside))
            continue;
        QString error;
        // The copy is tried only when the move failed; the original then stays in place as well.
        if (CDurableFile::move(path, aside, &error) || CDurableFile::copy(path, aside, &error))
            return aside;
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot keep %1 aside: %2").arg(path, error));
        // With nothing at the aside name, the name was not the problem, so a further number would
        // fail the same way.
        if (!QFile::exists(aside))
            break;
        // Taken in the meantime: try the next name.
    }
    return QString();
}

// The document as the writer would put it into the file; settings that hold a
// key at its default and settings without it write alike.
QByteArray writtenDocument(CSettingData* pSettingData, bool sharing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CSettingWriter writer(pSettingData);
    if (!(sharing ? writer.writeSharingSetting(&buffer) : writer.writeLocalSetting(&buffer)))
        return QByteArray();
    return buffer.data();
}

// An empty document means the writer failed. Without that check two failed writes would compare as
// equal and the store would skip a write it needs.
bool writeAlike(CSettingData* pOne, CSettingData* pOther, bool sharing)
{
    const QByteArray one = writtenDocument(pOne, sharing);
    return !one.isEmpty() && one == writtenDocument(pOther, sharing);
}

} // namespace

QString unreadableSettingFileSuffix()
{
    return QStringLiteral(".bad");
}

bool readSettingDocument(const QString& path, CSettingData* pSettingData, QString* pError)
{
    if (!pSettingData)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (pError)
            *pError = file.errorString();
        return false;
    }
    CSettingReader reader(pSettingData);
    const bool read = reader.read(&file);
    if (!read && pError)
        *pError = reader.errorString();
    return read;
}

bool writeSettingDocument(const QString& path, CSettingData* pSettingData, bool sharing)
{
    if (!pSettingData)
        return false;
    kalvora::CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot write setting file %1: %2").arg(path, file.errorString()));
        return false;
    }
    CSettingWriter writer(pSettingData);
    const bool written = sharing ? writer.writeSharingSetting(&file) : writer.writeLocalSetting(&file);
    if (!written) {
        file.cancelWriting();
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot write setting file %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (!file.commit()) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot write setting file %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

namespace {
// Returned by reference, so clearing and assigning act on the one list that sharingSecretsKept()
// copies out.
QStringList& keptSecrets()
{
    static QStringList paths;
    return paths;
}
} // namespace

QStringList sharingSecretsKept()
{
    return keptSecrets();
}

void setSharingSecretsKept(const QStringList& paths)
{
    keptSecrets() = paths;
    for (const QString& path : paths)
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("%1 is kept as stored: the clinic's key is not held").arg(path));
}

// Compares the holder with the file as it is now, drops the secrets that cannot be enciphered from
// the changes and patches the rest into the stored bytes. When the file does not open, read or
// patch, the document is written whole instead.
bool sharingDocumentForFile(const QString& path, CSettingData* pSettingData, QByteArray* pDocument)
{
    if (!pSettingData || !pDocument)
        return false;
    keptSecrets().clear();
    QFile file(path);
    // Opened without Text, because the patch has to keep the stored line ends; readSettingDocument
    // opens the file a second time to parse it.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray stored = file.readAll();
        file.close();
        // What the file holds, read over what the holder took (absent values read as those).
        CSettingData held(nullptr);
        // An element missing from the file leaves the base value in `held`. If the file has no
        // Race and both base and holder say "Asian", nothing differs and no Race is added.
        const CSharingSettingData* base = pSettingData->sharingBase();
        if (base)
            *held.getSharingSettingData() = *base;
        else
            held.setDefaultSharingSettings();
        QString error;
        if (readSettingDocument(path, &held, &error)) {
            const CSharingSettingData& mine = pSettingData->refSharingSettingData();
            QStringList changed = settingfields::changedSharingFields(mine, held.refSharingSettingData());
            const QStringList kept = settingfields::unencipherableSecrets(mine, changed);
            // A path taken out of `changed` is not patched, so its stored text stays.
            for (const QString& secret : kept)
                changed.removeAll(secret);
            if (settingfields::patchSharingDocument(stored, mine, changed, pDocument, &error)) {
                setSharingSecretsKept(kept);
                return true;
            }
        }
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Setting file %1 is written whole: %2").arg(path, error));
    }
    // Written whole: a password that cannot be enciphered is written as not set, and said.
    const CSharingSettingData& mine = pSettingData->refSharingSettingData();
    // Compared with blank settings, the changed paths are those that carry a value, so a password
    // that was never set is not reported.
    setSharingSecretsKept(
        settingfields::unencipherableSecrets(mine, settingfields::changedSharingFields(mine, CSharingSettingData())));
    *pDocument = writtenDocument(pSettingData, true);
    return !pDocument->isEmpty();
}

// Returns true with *pWritten false when the file already holds the bytes. A file that does not
// open counts as different and is written.
bool writeSettingBytes(const QString& path, const QByteArray& bytes, bool* pWritten)
{
    if (pWritten)
        *pWritten = false;
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    current.close();
    kalvora::CDurableFile file(path);
    // The checks run in order, so a short write never reaches commit().
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot write setting file %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (pWritten)
        *pWritten = true;
    return true;
}

bool storeSharingSettingDocument(const QString& path, CSettingData* pSettingData, bool* pWritten)
{
    if (pWritten)
        *pWritten = false;
    QByteArray document;
    return sharingDocumentForFile(path, pSettingData, &document) && writeSettingBytes(path, document, pWritten);
}

// Makes two merges over what the file holds now: `merged`, with the holder's changes since its
// snapshot, goes to the holder, and `written`, with the changes since `pSince`, goes to the file.
// If key A changed before `pSince` and B after it, the file takes B only, the holder has both, and
// A still differs from the new snapshot.
bool storeLocalSettingDocument(const QString& path, CSettingData* pSettingData, const CLocalSettingData* pSince)
{
    if (!pSettingData)
        return false;
    const CLocalSettingData& current = pSettingData->refLocalSettingData();
    CSettingData written(nullptr);
    *written.getLocalSettingData() = current;
    CSettingData stored(nullptr);
    bool unchanged = false;
    if (QFileInfo::exists(path) && readSettingDocument(path, &stored)) {
        CSettingData merged(nullptr);
        *merged.getLocalSettingData() = stored.refLocalSettingData();
        merged.getLocalSettingData()->takeLocalChanges(current, pSettingData->refStoredLocalSettingData());
        *written.getLocalSettingData() = stored.refLocalSettingData();
        // Both merges must be done before the holder is assigned below, since `current` refers to
        // the holder's own local settings.
        written.getLocalSettingData()->takeLocalChanges(current,
                                                        pSince ? *pSince : pSettingData->refStoredLocalSettingData());
        unchanged = writeAlike(&written, &stored, false);
        *pSettingData->getLocalSettingData() = merged.refLocalSettingData();
    }
    // The snapshot moves on only after a successful write, so after a failure the holder's changes
    // still count as not stored.
    if (!unchanged && !writeSettingDocument(path, &written, false))
        return false;
    // What the holder changed before `pSince` is still to be stored.
    *pSettingData->getStoredLocalSettingData() = written.refLocalSettingData();
    return true;
}

bool loadSettingDocumentOrDefaults(const QString& path, CSettingData* pSettingData, bool sharing)
{
    if (!pSettingData)
        return false;
    QString error;
    if (readSettingDocument(path, pSettingData, &error)) {
        if (sharing)
            pSettingData->setSharingBase(pSettingData->refSharingSettingData());
        return true;
    }

    // Stays true when there is no file at all, so a first start writes the defaults.
    bool keptAside = true;
    if (QFile::exists(path)) {
        // Keep the unreadable file for inspection; an earlier kept copy stays too.
        const QString aside = keepAside(path);
        keptAside = !aside.isEmpty();
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Setting file %1 could not be read (%2); %3")
                                       .arg(path, error,
                                            !aside.isEmpty() ? QStringLiteral("kept as %1").arg(aside)
                                                             : QStringLiteral("it could not be kept aside")));
    }
    // A file that could not be kept aside is the only copy of what it holds:
    // the defaults are not written over it.
    if (sharing) {
        pSettingData->setDefaultSharingSettings();
        pSettingData->setSharingBase(pSettingData->refSharingSettingData());
        if (keptAside)
            writeSettingDocument(path, pSettingData, sharing);
    } else {
        pSettingData->setDefaultLocalSettings();
        // If the bad file was copied rather than moved, it is still at `path`; it does not read
        // there either, so it is replaced from the holder alone.
        if (keptAside)
            storeLocalSettingDocument(path, pSettingData);
    }
    // False tells that defaults are in use, even when they were written without trouble.
    return false;
}

bool makeSettingFolder()
{
    const QString folder = getSettingFolder();
    if (QDir().mkpath(folder))
        return true;
    Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                               QStringLiteral("Cannot create the setting folder %1").arg(folder));
    return false;
}

bool writeSettingFiles()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return false;
    if (!makeSettingFolder())
        return false;
    const QString folder = getSettingFolder();
    // Both stores run before their results are joined, so a failed shared store does not keep the
    // local settings from being written.
    const bool sharing = storeSharingSettingDocument(folder + QStringLiteral("/KalvoraSharingSetting.xml"), settings);
    const bool local = storeLocalSettingDocument(folder + QStringLiteral("/KalvoraLocalSetting.xml"), settings);
    return sharing && local;
}

} // namespace kalvora
