/*
 * Wraps the string cipher in result codes and picks the key for each kind of stored value. The
 * free functions pass through runWithKey, which makes a fresh handle, fetches a key from
 * CCipherKeyStore, runs one operation and hands the result out only on success. Deciphering
 * installation and clinic values tries the current key first and then the stored-value key. That
 * second try relies on the SHA-1 prefix set in the constructor, which lets a wrong key show as
 * eIntegrityFailed instead of as garbled text.
 */
#include "cstringcipherhandle.h"

#include "ccipherkeystore.h"

#include <QFileInfo>

#include <new>

namespace kalvora {

CStringCipherHandle::CStringCipherHandle()
    : m_cipher(new (std::nothrow) CStringCipher)
{
    // The nothrow allocation leaves a null pointer on failure; the other methods test for it and
    // return eNoCipher.
    if (m_cipher) {
        m_cipher->setCompressionMode(CStringCipher::eCompressNever);
        m_cipher->setIntegrityMode(CStringCipher::eIntegrityHash);
    }
}

CStringCipherHandle::~CStringCipherHandle() = default;

int CStringCipherHandle::setKey(quint64 key)
{
    if (!m_cipher)
        return eNoCipher;
    m_cipher->setKey(key);
    return eSuccess;
}

int CStringCipherHandle::encipherText(const QString& plain, QString& cipher)
{
    if (!m_cipher)
        return eNoCipher;
    if (!m_cipher->hasKey())
        return eNoKey;
    // The out value is overwritten even if the cipher then reports an error; runWithKey shields
    // its callers from this with a local result.
    cipher = m_cipher->encipherText(plain);
    return codeOf(m_cipher->lastError());
}

int CStringCipherHandle::decipherText(const QString& cipher, QString& plain)
{
    if (!m_cipher)
        return eNoCipher;
    if (!m_cipher->hasKey())
        return eNoKey;
    plain = m_cipher->decipherText(cipher);
    return codeOf(m_cipher->lastError());
}

int CStringCipherHandle::codeOf(CStringCipher::ECipherError error) const
{
    switch (error) {
    case CStringCipher::eCipherOk:
        // Success is a negative number like the errors, so callers must compare with eSuccess and
        // not test for zero or the sign.
        return eSuccess;
    case CStringCipher::eCipherNoKey:
        return eNoKey;
    case CStringCipher::eCipherBadVersion:
        return eBadVersion;
    case CStringCipher::eCipherIntegrityFailed:
        return eIntegrityFailed;
    }
    return eOtherError;
}

namespace {

const char* const kInstallationKey = "InstallationKey";
// Must equal the name used in the key store, because the second tries below look for the key that
// storedValueKey created.
const char* const kStoredValueKey = "StoredValueKey";

// Runs one operation on a fresh handle with the key `getKey` gives.
template <typename Operation, typename GetKey>
int runWithKey(const QString& in, QString& out, Operation operation, GetKey getKey)
{
    CStringCipherHandle handle;
    quint64 key = 0;
    // Stays eNoKey when getKey returns false, so a key that cannot be had is reported without
    // running the operation.
    int code = CStringCipherHandle::eNoKey;
    if (getKey(&key))
        code = handle.setKey(key);
    if (code != CStringCipherHandle::eSuccess)
        return code;
    // The separate result keeps out unchanged on failure and lets a caller pass the same string as
    // in and out.
    QString result;
    code = operation(handle, in, result);
    if (code == CStringCipherHandle::eSuccess)
        out = result;
    return code;
}

// Runs one stored-value operation on a fresh handle with the stored-value key.
template <typename Operation>
int runStoredValue(const QString& in, QString& out, Operation operation)
{
    return runWithKey(in, out, operation, [](quint64* key) { return CCipherKeyStore::storedValueKey(key); });
}

int encipherWith(CStringCipherHandle& h, const QString& in, QString& out)
{
    return h.encipherText(in, out);
}

int decipherWith(CStringCipherHandle& h, const QString& in, QString& out)
{
    return h.decipherText(in, out);
}

} // namespace

QString installationKeyFilePath(const QString& settingFilePath)
{
    // Only the last suffix is replaced: "/data/login.client.ini" gives "/data/login.client.key".
    // Setting files in one folder that differ only in that suffix share a key file.
    const QFileInfo info(settingFilePath);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".key");
}

int encipherInstallationValue(const QString& settingFilePath, const QString& plain, QString& cipher)
{
    const QString keyFile = installationKeyFilePath(settingFilePath);
    return runWithKey(plain, cipher, encipherWith, [&keyFile](quint64* key) {
        // keyInFile creates the key file on first use, so the setting file's folder must be
        // writable then.
        return CCipherKeyStore::keyInFile(keyFile, QLatin1String(kInstallationKey), key);
    });
}

int decipherInstallationValue(const QString& settingFilePath, const QString& cipher, QString& plain, bool* oldKey)
{
    if (oldKey)
        *oldKey = false;
    const QString keyFile = installationKeyFilePath(settingFilePath);
    const int code = runWithKey(cipher, plain, decipherWith, [&keyFile](quint64* key) {
        // Looks only for an existing key: a newly made one could not decipher a text written
        // earlier.
        return CCipherKeyStore::existingKeyInFile(keyFile, QLatin1String(kInstallationKey), key);
    });
    if (code == CStringCipherHandle::eSuccess)
        return code;
    // Written the old way, with the user's stored-value key; never made here.
    const int old = runWithKey(cipher, plain, decipherWith, [](quint64* key) {
        return CCipherKeyStore::existingKey(QLatin1String(kStoredValueKey), key);
    });
    if (old == CStringCipherHandle::eSuccess && oldKey)
        *oldKey = true;
    // If both tries fail, the first code is the more telling one, unless it only says that there
    // was no key. With eIntegrityFailed and then eNoKey the caller gets eIntegrityFailed; with
    // eNoKey first, it gets whatever the second try returned.
    return old == CStringCipherHandle::eSuccess || code == CStringCipherHandle::eNoKey ? old : code;
}

int encipherClinicValue(const QString& plain, QString& cipher)
{
    // Does not fall back to another key: without the clinic key the result is eNoKey, since other
    // workstations could not read a value enciphered with this installation's key.
    return runWithKey(plain, cipher, encipherWith, [](quint64* key) { return CCipherKeyStore::clinicValueKey(key); });
}

int decipherClinicValue(const QString& cipher, QString& plain, bool* oldKey)
{
    if (oldKey)
        *oldKey = false;
    // Before log-in no clinic key is held, so this gives eNoKey and the second try decides the
    // result.
    const int code = runWithKey(cipher, plain, decipherWith,
                                [](quint64* key) { return CCipherKeyStore::clinicValueKey(key); });
    if (code == CStringCipherHandle::eSuccess)
        return code;
    // Written before with this installation's own key; never made here.
    const int old = runWithKey(cipher, plain, decipherWith, [](quint64* key) {
        return CCipherKeyStore::existingKey(QLatin1String(kStoredValueKey), key);
    });
    if (old == CStringCipherHandle::eSuccess && oldKey)
        *oldKey = true;
    return old == CStringCipherHandle::eSuccess || code == CStringCipherHandle::eNoKey ? old : code;
}

bool looksEnciphered(const QString& text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    // Aborting on errors makes a stray character fail the test instead of being skipped. Trimming
    // comes first so that a trailing line break does not count as one. A match shows the shape
    // only; no key is used, so the text may still not decipher.
    const auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    // Version, flags, the random byte, at least a checksum.
    return decoded && decoded.decoded.size() >= 5 && decoded.decoded.at(0) == CStringCipher::kVersion
           && (decoded.decoded.at(1) & ~(CStringCipher::eFlagCompressed | CStringCipher::eFlagChecksum
                                        | CStringCipher::eFlagHash)) == 0;
}

int encipherStoredValue(const QString& plain, QString& cipher)
{
    return runStoredValue(plain, cipher, [](CStringCipherHandle& h, const QString& in, QString& out) {
        return h.encipherText(in, out);
    });
}

int decipherStoredValue(const QString& cipher, QString& plain)
{
    // Goes through storedValueKey, which creates a key when the file has none; a text enciphered
    // elsewhere then ends in eIntegrityFailed rather than eNoKey.
    return runStoredValue(cipher, plain, [](CStringCipherHandle& h, const QString& in, QString& out) {
        return h.decipherText(in, out);
    });
}

} // namespace kalvora
