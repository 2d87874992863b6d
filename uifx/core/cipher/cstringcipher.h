#pragma once
// Small symmetric cipher for short stored values: version and flags bytes,
// optional compression, optional checksum or SHA-1 prefix, one random byte
// and a chained XOR with the eight bytes of a 64-bit key. Text travels as
// Base64 of the cipher bytes.

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

namespace kalvora {

class CStringCipher
{
public:
    enum ECipherCompression {
        eCompressAuto = 0,
        eCompressAlways = 1,
        eCompressNever = 2
    };

    enum ECipherIntegrity {
        eIntegrityNone = 0,
        eIntegrityChecksum = 1,
        eIntegrityHash = 2
    };

    enum ECipherError {
        eCipherOk = 0,
        eCipherNoKey = 1,
        eCipherBadVersion = 2,
        eCipherIntegrityFailed = 3
    };

    static constexpr char kVersion = 0x03;
    enum EFlags { eFlagCompressed = 0x01, eFlagChecksum = 0x02, eFlagHash = 0x04 };

    CStringCipher();

    void setKey(quint64 key);
    quint64 key() const { return m_key; }
    bool hasKey() const { return !m_keyBytes.isEmpty(); }

    void setCompressionMode(ECipherCompression mode) { m_compression = mode; }
    ECipherCompression compressionMode() const { return m_compression; }
    void setIntegrityMode(ECipherIntegrity mode) { m_integrity = mode; }
    ECipherIntegrity integrityMode() const { return m_integrity; }

    QByteArray encipherBytes(const QByteArray& plain);
    QString encipherText(const QString& plain);
    QByteArray decipherBytes(const QByteArray& cipher);
    QString decipherText(const QString& cipher);

    ECipherError lastError() const { return m_lastError; }

private:
    quint64 m_key = 0;
    QByteArray m_keyBytes;
    ECipherCompression m_compression = eCompressAuto;
    ECipherIntegrity m_integrity = eIntegrityChecksum;
    ECipherError m_lastError = eCipherOk;
    // The cipher's own generator: the process-wide one is never reseeded.
    QRandomGenerator m_random;
};

} // namespace kalvora
