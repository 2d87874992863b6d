#include "cstringcipherhandle.h"

#include "ccipherkeystore.h"

#include <new>

namespace kalvora {

CStringCipherHandle::CStringCipherHandle()
    : m_cipher(new (std::nothrow) CStringCipher)
{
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

// Runs one stored-value operation on a fresh handle with the installation key.
template <typename Operation>
int runStoredValue(const QString& in, QString& out, Operation operation)
{
    CStringCipherHandle handle;
    quint64 key = 0;
    int code = CStringCipherHandle::eNoKey;
    if (CCipherKeyStore::storedValueKey(&key))
        code = handle.setKey(key);
    if (code != CStringCipherHandle::eSuccess)
        return code;
    QString result;
    code = operation(handle, in, result);
    if (code == CStringCipherHandle::eSuccess)
        out = result;
    return code;
}

} // namespace

int encipherStoredValue(const QString& plain, QString& cipher)
{
    return runStoredValue(plain, cipher, [](CStringCipherHandle& h, const QString& in, QString& out) {
        return h.encipherText(in, out);
    });
}

int decipherStoredValue(const QString& cipher, QString& plain)
{
    return runStoredValue(cipher, plain, [](CStringCipherHandle& h, const QString& in, QString& out) {
        return h.decipherText(in, out);
    });
}

} // namespace kalvora
