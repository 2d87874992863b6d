/*
 * Looks up named 64-bit keys in a text file of name=hex lines and, on the creating path, adds a
 * random key where the name is absent. The lookups by name end in existingKeyInFile or keyInFile,
 * which try an in-memory cache first and use it only while the file's stamp is unchanged. On a
 * miss keyInFile takes a lock file, reads the key file anew and replaces it whole if a key must be
 * added. One mutex guards both the cache and the clinic key, which is held in memory and does not
 * touch the file.
 */
#include "ccipherkeystore.h"

#include "logsink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMap>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvora {

namespace {

const char* const kComponent = "CommonModule";
// The name as it stands in the key file. Under another name keyInFile would find nothing and
// generate a new key, and values enciphered with the old one would no longer decipher.
const char* const kStoredValueKey = "StoredValueKey";
const char* const kTagFileKey = "TagFileKey";

// Guards cache() and heldClinicValueKey(). The mutex is not recursive: the public methods lock it,
// and the helpers cachedKeys and remember expect it to be held already.
QMutex& cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

// What identifies one state of the key file; a replaced or removed file
// makes the cached keys stale.
struct SFileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const SFileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
               && modifiedNs == o.modifiedNs;
    }
};

// A path that stat cannot reach gives the default stamp with exists false. Two such stamps are
// equal, so the empty result cached for a missing file stays valid until the file appears.
SFileStamp stampOf(const QString& path)
{
    SFileStamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        stamp.exists = true;
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        // The cast comes first so that the product is computed in 64 bits: 3 s and 5 ns give
        // 3000000005, more than a 32-bit int can hold.
        stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return stamp;
}

struct SCachedKeys
{
    SFileStamp stamp;
    QMap<QString, quint64> keys;
};

// path -> the keys of the file as last read or written
QHash<QString, SCachedKeys>& cache()
{
    static QHash<QString, SCachedKeys> keys;
    return keys;
}

// The cached keys of `path` while the file is unchanged.
const QMap<QString, quint64>* cachedKeys(const QString& path)
{
    // The returned pointer leads into the hash itself, so it may be used only while the mutex is
    // held and before remember changes the hash.
    const auto it = cache().constFind(path);
    if (it == cache().constEnd() || !(it->stamp == stampOf(path)))
        return nullptr;
    return &it->keys;
}

void remember(const QString& path, const QMap<QString, quint64>& keys)
{
    cache().insert(path, SCachedKeys {stampOf(path), keys});
}

// Reads the key file; false when it exists but cannot be read. Names whose
// value does not parse go to `broken`.
bool readKeyFile(const QString& path, QMap<QString, quint64>* keys, QStringList* broken)
{
    QFile file(path);
    // A missing file is a normal start, not a failure: the map stays empty and keyInFile goes on
    // to create the file.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        bool ok = false;
        // The line "StoredValueKey = 00ff" gives 255. Text that is not hex or exceeds 64 bits
        // clears ok, and zero counts as broken too, since newKey never makes it. If a name occurs
        // twice, the later valid value wins.
        const quint64 value = line.mid(eq + 1).trimmed().toULongLong(&ok, 16);
        const QString name = line.left(eq).trimmed();
        if (ok && value != 0)
            keys->insert(name, value);
        else
            broken->append(name);
    }
    return true;
}

// Writes the whole file under a temporary name created for its user only,
// then renames it over the key file.
bool writeKeyFile(const QString& path, const QMap<QString, quint64>& keys)
{
    QByteArray text("# Cipher keys of this installation. Keep this file private.\n");
    // Values are padded to 16 digits, so 255 is written as 00000000000000ff.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        text += it.key().toUtf8() + '=' + QByteArray::number(it.value(), 16).rightJustified(16, '0') + '\n';

    // The temporary file lies beside the key file because rename does not work across file
    // systems. mkstemp replaces the six X in place, so temp afterwards holds the real name for
    // rename or unlink.
    QByteArray temp = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    bool ok = true;
    const char* data = text.constData();
    qint64 left = text.size();
    // One write may take only part of the data, so the loop goes on from where the last one
    // stopped; a call interrupted by a signal is repeated with the same range.
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        data += n;
        left -= n;
    }
    // fsync and close stand before ok so that they run even after a failed write; otherwise the
    // descriptor would stay open. Flushing comes before the rename, so that the final name does
    // not get ahead of its contents on disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

// Draws again on zero, because zero means "no key" here: readKeyFile would report it as broken.
quint64 newKey()
{
    quint64 value = 0;
    while (value == 0)
        value = QRandomGenerator::system()->generate64();
    return value;
}

} // namespace

QString CCipherKeyStore::keyFilePath()
{
    const QString overridden = qEnvironmentVariable("KALVORA_CIPHER_KEY_FILE");
    // A relative override is resolved against the current directory at each call.
    if (!overridden.isEmpty())
        return QFileInfo(overridden).absoluteFilePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Velmora/Kalvora/cipherkeys.conf");
}

bool CCipherKeyStore::storedValueKey(quint64* key)
{
    // The class name is needed because the parameter key hides the static method of the same name.
    return CCipherKeyStore::key(QString::fromLatin1(kStoredValueKey), key);
}

namespace {
quint64& heldClinicValueKey()
{
    static quint64 key = 0;
    return key;
}
} // namespace

void CCipherKeyStore::setClinicValueKey(quint64 key)
{
    QMutexLocker locker(&cacheMutex());
    heldClinicValueKey() = key;
}

// Returns false and leaves *key untouched while no clinic key is held, which the value zero stands
// for.
bool CCipherKeyStore::clinicValueKey(quint64* key)
{
    QMutexLocker locker(&cacheMutex());
    if (!key || heldClinicValueKey() == 0)
        return false;
    *key = heldClinicValueKey();
    return true;
}

bool CCipherKeyStore::tagFileKey(quint64* key)
{
    return CCipherKeyStore::key(QString::fromLatin1(kTagFileKey), key);
}

bool CCipherKeyStore::existingTagFileKey(quint64* key)
{
    return existingKey(QString::fromLatin1(kTagFileKey), key);
}

bool CCipherKeyStore::existingKey(const QString& name, quint64* key)
{
    return existingKeyInFile(keyFilePath(), name, key);
}

bool CCipherKeyStore::key(const QString& name, quint64* key)
{
    return keyInFile(keyFilePath(), name, key);
}

bool CCipherKeyStore::existingKeyInFile(const QString& path, const QString& name, quint64* key)
{
    if (!key || name.isEmpty() || path.isEmpty())
        return false;
    QMutexLocker locker(&cacheMutex());
    if (const QMap<QString, quint64>* cached = cachedKeys(path)) {
        if (!cached->contains(name))
            return false;
        *key = cached->value(name);
        return true;
    }
    QMap<QString, quint64> keys;
    QStringList broken;
    if (!readKeyFile(path, &keys, &broken))
        return false;
    // Remembered even when the name is not among the keys, so that repeated misses do not read the
    // file again. Broken names are left out, so a damaged key looks absent here. No lock file is
    // needed for reading, as writeKeyFile swaps in a complete file by rename.
    remember(path, keys);
    if (!keys.contains(name))
        return false;
    *key = keys.value(name);
    return true;
}

bool CCipherKeyStore::keyInFile(const QString& path, const QString& name, quint64* key)
{
    // A name with "=" or a line break could not be read back: "a=b" would return from the file as
    // the name "a".
    if (!key || path.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\n')))
        return false;

    QMutexLocker locker(&cacheMutex());
    // Only a hit ends the search here. A cached set without the name proves nothing about damage,
    // since broken names are not cached, so the file is read again below.
    const QMap<QString, quint64>* cached = cachedKeys(path);
    if (cached && cached->contains(name)) {
        *key = cached->value(name);
        return true;
    }

    // The folder must exist before the lock file can be created in it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("The cipher key folder cannot be created. [%1]").arg(path));
        return false;
    }

    // Other processes of the installation may create the file at the same time.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    // Waits at most ten seconds, with the mutex still held, so other threads asking for keys wait
    // too.
    if (!lock.tryLock(10000)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("The cipher key file is locked. [%1]").arg(path));
        return false;
    }

    // Read again under the lock, not taken from the cache: another process may have added the key
    // during the wait, and generating a second one would make its values undecipherable.
    QMap<QString, quint64> keys;
    QStringList broken;
    if (!readKeyFile(path, &keys, &broken)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("The cipher key file cannot be read. [%1]").arg(path));
        return false;
    }
    if (broken.contains(name)) {
        // Never replace a damaged key: values enciphered with it would be lost.
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("The cipher key %1 is damaged. [%2]").arg(name, path));
        return false;
    }
    if (QFileInfo::exists(path)) {
        const QFile::Permissions open = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        if (QFile::permissions(path) & open) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       QStringLiteral("The cipher key file was readable by others; access is now limited to its user. [%1]").arg(path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    if (!keys.contains(name)) {
        keys.insert(name, newKey());
        if (!writeKeyFile(path, keys)) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       QStringLiteral("The cipher key file cannot be written. [%1]").arg(path));
            return false;
        }
    }
    // The stamp is taken after the rename, so it describes the new file and the next lookup is
    // served from the cache.
    remember(path, keys);
    *key = keys.value(name);
    return true;
}

} // namespace kalvora
