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
const char* const kStoredValueKey = "StoredValueKey";
const char* const kTagFileKey = "TagFileKey";

QMutex& cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

// path -> (name -> key)
QHash<QString, QMap<QString, quint64>>& cache()
{
    static QHash<QString, QMap<QString, quint64>> keys;
    return keys;
}

// Reads the key file; false when it exists but cannot be read. Names whose
// value does not parse go to `broken`.
bool readKeyFile(const QString& path, QMap<QString, quint64>* keys, QStringList* broken)
{
    QFile file(path);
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
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        text += it.key().toUtf8() + '=' + QByteArray::number(it.value(), 16).rightJustified(16, '0') + '\n';

    QByteArray temp = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    bool ok = true;
    const char* data = text.constData();
    qint64 left = text.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        data += n;
        left -= n;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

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
    if (!overridden.isEmpty())
        return QFileInfo(overridden).absoluteFilePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Velmora/Kalvora/cipherkeys.conf");
}

bool CCipherKeyStore::storedValueKey(quint64* key)
{
    return CCipherKeyStore::key(QString::fromLatin1(kStoredValueKey), key);
}

bool CCipherKeyStore::tagFileKey(quint64* key)
{
    return CCipherKeyStore::key(QString::fromLatin1(kTagFileKey), key);
}

bool CCipherKeyStore::key(const QString& name, quint64* key)
{
    if (!key || name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\n')))
        return false;
    const QString path = keyFilePath();

    QMutexLocker locker(&cacheMutex());
    const auto cached = cache().constFind(path);
    if (cached != cache().constEnd() && cached->contains(name)) {
        *key = cached->value(name);
        return true;
    }

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("The cipher key folder cannot be created. [%1]").arg(path));
        return false;
    }

    // Other processes of the installation may create the file at the same time.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(10000)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("The cipher key file is locked. [%1]").arg(path));
        return false;
    }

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
    cache().insert(path, keys);
    *key = keys.value(name);
    return true;
}

} // namespace kalvora
