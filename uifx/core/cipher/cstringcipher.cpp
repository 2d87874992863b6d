/*
 * Enciphers bytes into a version byte, a flags byte and a body chained by XOR, and reverses it.
 * encipherBytes compresses first, takes the checksum or digest of the result, and puts a random
 * byte in front; decipherBytes works backwards, so integrity is checked before anything is
 * uncompressed. The flags travel with the text, so deciphering does not depend on the modes set in
 * the object. setKey must come first, and lastError must be asked after a call, because an empty
 * result can be a failure or an empty plain text.
 */
#include "cstringcipher.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace kalvora {

namespace {
constexpr int kDigestSize = 20;
} // namespace

CStringCipher::CStringCipher()
    : m_random(QRandomGenerator::system()->generate())
{
}

void CStringCipher::setKey(quint64 key)
{
    // The lowest byte goes first on any machine: 0x1122334455667788 puts 0x88 at index 0 and 0x11
    // at index 7. Key 0 fills the eight bytes as well, so hasKey is true after it.
    m_key = key;
    m_keyBytes.resize(8);
    for (int k = 0; k < 8; ++k)
        m_keyBytes[k] = static_cast<char>((key >> (8 * k)) & 0xff);
}

QByteArray CStringCipher::encipherBytes(const QByteArray& plain)
{
    if (m_keyBytes.isEmpty()) {
        qWarning("No key set.");
        m_lastError = eCipherNoKey;
        return QByteArray();
    }

    QByteArray payload = plain;
    char flags = 0;
    if (m_compression == eCompressAlways) {
        payload = qCompress(payload, 9);
        flags |= eFlagCompressed;
    } else if (m_compression == eCompressAuto) {
        // qCompress adds a length and a zlib frame, so short values often grow; the compressed
        // form is kept only when it is strictly smaller.
        const QByteArray compressed = qCompress(payload, 9);
        if (compressed.size() < payload.size()) {
            payload = compressed;
            flags |= eFlagCompressed;
        }
    }

    QByteArray prefix;
    if (m_integrity == eIntegrityChecksum) {
        const quint16 sum = qChecksum(payload.constData(), static_cast<uint>(payload.size()));
        prefix.resize(2);
        qToBigEndian(sum, prefix.data());
        flags |= eFlagChecksum;
    } else if (m_integrity == eIntegrityHash) {
        prefix = QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
        flags |= eFlagHash;
    }

    QByteArray body;
    body.reserve(1 + prefix.size() + payload.size());
    // Standing first in the chain, this byte changes the bytes after it, so equal plain texts
    // usually give different cipher texts.
    body.append(static_cast<char>(m_random.generate() & 0xff));
    body.append(prefix);
    body.append(payload);

    // Each byte is mixed with its key byte and the previous cipher byte. With key bytes 0x88, 0x77
    // the body 0x41, 0x42 becomes 0xC9, then 0x42 ^ 0x77 ^ 0xC9 = 0xFC.
    char last = 0;
    for (int i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(body[i] ^ m_keyBytes[i % 8] ^ last);
        last = body[i];
    }

    QByteArray result;
    result.reserve(2 + body.size());
    result.append(kVersion);
    result.append(flags);
    result.append(body);
    m_lastError = eCipherOk;
    return result;
}

QString CStringCipher::encipherText(const QString& plain)
{
    return QString::fromLatin1(encipherBytes(plain.toUtf8()).toBase64());
}

QByteArray CStringCipher::decipherBytes(const QByteArray& cipher)
{
    if (m_keyBytes.isEmpty()) {
        qWarning("No key set.");
        m_lastError = eCipherNoKey;
        return QByteArray();
    }
    // A cipher text has at least the version, the flags and the random byte.
    if (cipher.size() < 3 || cipher.at(0) != kVersion) {
        qWarning("Invalid version or not a cyphertext.");
        m_lastError = eCipherBadVersion;
        return QByteArray();
    }

    const char flags = cipher.at(1);
    QByteArray body = cipher.mid(2);
    char last = 0;
    for (int i = 0; i < body.size(); ++i) {
        // The cipher byte is saved before it is overwritten, as the next step needs it: 0xFC ^
        // 0x77 ^ 0xC9 gives 0x42 back.
        const char current = body[i];
        body[i] = static_cast<char>(current ^ m_keyBytes[i % 8] ^ last);
        last = current;
    }
    body.remove(0, 1);

    QByteArray payload;
    if (flags & eFlagChecksum) {
        if (body.size() < 2) {
            m_lastError = eCipherIntegrityFailed;
            return QByteArray();
        }
        const quint16 stored = qFromBigEndian<quint16>(body.constData());
        payload = body.mid(2);
        if (qChecksum(payload.constData(), static_cast<uint>(payload.size())) != stored) {
            m_lastError = eCipherIntegrityFailed;
            return QByteArray();
        }
    } else if (flags & eFlagHash) {
        if (body.size() < kDigestSize) {
            m_lastError = eCipherIntegrityFailed;
            return QByteArray();
        }
        const QByteArray stored = body.left(kDigestSize);
        payload = body.mid(kDigestSize);
        if (QCryptographicHash::hash(payload, QCryptographicHash::Sha1) != stored) {
            m_lastError = eCipherIntegrityFailed;
            return QByteArray();
        }
    } else {
        payload = body;
    }

    if (flags & eFlagCompressed) {
        // qCompress puts the plain length first; a non-zero length that
        // gives nothing back means the stream was damaged.
        const bool expectsData = payload.size() < 4 || qFromBigEndian<quint32>(payload.constData()) != 0;
        payload = qUncompress(payload);
        if (payload.isEmpty() && expectsData) {
            m_lastError = eCipherIntegrityFailed;
            return QByteArray();
        }
    }

    m_lastError = eCipherOk;
    return payload;
}

QString CStringCipher::decipherText(const QString& cipher)
{
    // fromBase64 skips invalid characters here, so text that is not Base64 is turned away only by
    // the checks in decipherBytes.
    return QString::fromUtf8(decipherBytes(QByteArray::fromBase64(cipher.toLatin1())));
}

} // namespace kalvora
