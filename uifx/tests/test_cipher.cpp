// String cipher, its handle and the stored-value functions with the
// installation's key file.
#include "ccipherkeystore.h"
#include "cstringcipher.h"
#include "cstringcipherhandle.h"
#include "ctestenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

using kalvora::CStringCipher;
using kalvora::CStringCipherHandle;

namespace {

// All eight bytes differ, so a key byte taken from the wrong position changes the result.
const quint64 kKey = 0x0123456789abcdefULL;

// Undoes the chained XOR independently of the cipher: the plain body
// (random byte, integrity prefix, payload) of a cipher text.
QByteArray plainBody(const QByteArray& cipher, quint64 key)
{
    QByteArray body;
    char previous = 0;
    // Starts at 2 because the version and flag bytes are not enciphered.
    for (int i = 2; i < cipher.size(); ++i) {
        // The key is used from its lowest byte and repeats after eight: with kKey, i = 2 takes
        // 0xef, i = 9 takes 0x01 and i = 10 takes 0xef again.
        const int k = (i - 2) % 8;
        const char keyByte = static_cast<char>((key >> (8 * k)) & 0xff);
        body.append(static_cast<char>(cipher[i] ^ keyByte ^ previous));
        // The chain runs over cipher bytes, not plain ones. A changed cipher byte therefore
        // disturbs just its own plain byte and the next one.
        previous = cipher[i];
    }
    return body;
}

} // namespace

// The key file tests set an environment variable that stays set for the whole process, so each of
// them names its own file before it touches the key store.
class TestCipher : public QObject
{
    Q_OBJECT

    QString m_keyFile;

    void useKeyFile(const QString& name)
    {
        // Each caller passes a folder of its own, so no test meets a key that another one has
        // created.
        m_keyFile = ktest::environment().root() + QStringLiteral("/keys/") + name;
        qputenv("KALVORA_CIPHER_KEY_FILE", QFile::encodeName(m_keyFile));
    }

private slots:
    void roundTripInEveryMode_data()
    {
        // The numbers are cast to the cipher's enums. The rows show compression 0 as automatic, 1
        // as always and 2 as never, and integrity 0 as none, 1 as checksum and 2 as digest.
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("integrity");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("flags");
        const QByteArray shortText("pw");
        const QByteArray longText = QByteArray("abcabcabc").repeated(40);
        // The flags combine bit 0x01 for compressed, 0x02 for checksum and 0x04 for digest. In
        // automatic mode two bytes stay uncompressed, giving 0x02, while 360 repetitive bytes are
        // compressed, giving 0x01 | 0x02 = 0x03.
        QTest::newRow("auto-short-checksum") << 0 << 1 << shortText << 0x02;
        QTest::newRow("auto-long-checksum") << 0 << 1 << longText << 0x03;
        QTest::newRow("always-none") << 1 << 0 << shortText << 0x01;
        QTest::newRow("always-hash") << 1 << 2 << longText << 0x05;
        QTest::newRow("never-hash") << 2 << 2 << longText << 0x04;
        QTest::newRow("never-none-empty") << 2 << 0 << QByteArray() << 0x00;
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end.
        QTest::newRow("never-checksum-binary") << 2 << 1 << QByteArray("\x00\xff\x03\x00", 4) << 0x02;
    }
    void roundTripInEveryMode()
    {
        QFETCH(int, compression);
        QFETCH(int, integrity);
        QFETCH(QByteArray, plain);
        QFETCH(int, flags);
        CStringCipher cipher;
        cipher.setKey(kKey);
        cipher.setCompressionMode(static_cast<CStringCipher::ECipherCompression>(compression));
        cipher.setIntegrityMode(static_cast<CStringCipher::ECipherIntegrity>(integrity));
        const QByteArray enciphered = cipher.encipherBytes(plain);
        QCOMPARE(cipher.lastError(), CStringCipher::eCipherOk);
        QCOMPARE(enciphered.at(0), '\x03');
        QCOMPARE(int(enciphered.at(1)), flags);
        QCOMPARE(cipher.decipherBytes(enciphered), plain);
        QCOMPARE(cipher.lastError(), CStringCipher::eCipherOk);

        // Another cipher object with the same key reads it too.
        CStringCipher other;
        other.setKey(kKey);
        // The modes of this object are left at their defaults: deciphering follows the flag byte
        // in the text, so just the key has to match.
        QCOMPARE(other.decipherBytes(enciphered), plain);
    }

    void layoutOfTheHandlesModes()
    {
        CStringCipherHandle handle;
        // The handle returns numbers where the cipher has lastError(). In these tests -110100 goes
        // with success, -110102 with no key, -110103 with a wrong version and -110104 with a
        // failed digest.
        QCOMPARE(handle.setKey(kKey), -110100);
        QString text;
        QCOMPARE(handle.encipherText(QString(), text), -110100);
        // An empty text still gives 2 header bytes, 1 random byte and 20 digest bytes, 23 in all;
        // Base64 turns these into 8 groups of 4 characters, so 32.
        QCOMPARE(text.size(), 32);
        const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
        QCOMPARE(bytes.size(), 23);
        QCOMPARE(bytes.at(1), '\x04');

        const QString plain = QStringLiteral("Sécret-Passwort");
        QCOMPARE(handle.encipherText(plain, text), -110100);
        const QByteArray cipherBytes = QByteArray::fromBase64(text.toLatin1());
        // The digest and the sizes count UTF-8 bytes, not characters: the é takes two, so 15
        // characters give 16 bytes and a cipher of 39.
        const QByteArray payload = plain.toUtf8();
        QCOMPARE(cipherBytes.size(), 2 + 1 + 20 + payload.size());
        const QByteArray body = plainBody(cipherBytes, kKey);
        // Byte 0 of the body is the random one, so the SHA-1 digest fills bytes 1 to 20 and the
        // payload starts at 21. The digest is taken over the plain payload.
        QCOMPARE(body.mid(1, 20), QCryptographicHash::hash(payload, QCryptographicHash::Sha1));
        QCOMPARE(body.mid(21), payload);

        QString back = QStringLiteral("unchanged");
        QCOMPARE(handle.decipherText(text, back), -110100);
        QCOMPARE(back, plain);
        QString empty;
        QCOMPARE(handle.encipherText(QString(), text), -110100);
        QCOMPARE(handle.decipherText(text, empty), -110100);
        QVERIFY(empty.isEmpty());
    }

    void checksumIsTheX25Crc()
    {
        CStringCipher cipher;
        cipher.setKey(kKey);
        // The integrity mode is not set, so this also pins the checksum as the default. Without
        // compression the payload can be compared as it stands.
        cipher.setCompressionMode(CStringCipher::eCompressNever);
        const QByteArray payload("123456789");
        const QByteArray body = plainBody(cipher.encipherBytes(payload), kKey);
        // CRC-16/X-25 of "123456789" is 0x906E.
        QCOMPARE(qFromBigEndian<quint16>(body.constData() + 1), quint16(0x906e));
        // One random byte and two checksum bytes, high byte first, come before the payload.
        QCOMPARE(body.mid(3), payload);
    }

    void sameTextTwiceDiffers()
    {
        CStringCipherHandle handle;
        handle.setKey(kKey);
        QString a, b, plainA, plainB;
        QCOMPARE(handle.encipherText(QStringLiteral("password"), a), -110100);
        int differing = 0;
        // The leading random byte alters all bytes after it through the chain, but two draws can
        // be equal by chance. Up to eight tries keep such a coincidence from failing the test; the
        // loop stops at the first difference.
        for (int i = 0; i < 8 && differing == 0; ++i) {
            QCOMPARE(handle.encipherText(QStringLiteral("password"), b), -110100);
            differing += a != b;
        }
        QVERIFY(differing > 0);
        QCOMPARE(handle.decipherText(a, plainA), -110100);
        QCOMPARE(handle.decipherText(b, plainB), -110100);
        QCOMPARE(plainA, QStringLiteral("password"));
        QCOMPARE(plainB, QStringLiteral("password"));
    }

    void failures()
    {
        CStringCipherHandle writer;
        writer.setKey(kKey);
        QString text;
        QCOMPARE(writer.encipherText(QStringLiteral("secret"), text), -110100);

        CStringCipherHandle wrongKey;
        // Flipping the lowest key bit changes every eighth body byte, from byte 0. Bytes 8 and 16
        // lie in the digest and byte 24 in the payload, where "secret" turns into "secset", so the
        // two no longer agree.
        wrongKey.setKey(kKey ^ 0x1);
        QString out = QStringLiteral("unchanged");
        QCOMPARE(wrongKey.decipherText(text, out), -110104);

        QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
        bytes[0] = '\x02';
        // QtTest wants the expected message announced before the call that logs it, and fails the
        // test if it never comes.
        QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
        QCOMPARE(writer.decipherText(QString::fromLatin1(bytes.toBase64()), out), -110103);
        QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
        // An empty text has no version byte and gets the same answer as a wrong one.
        QCOMPARE(writer.decipherText(QString(), out), -110103);

        // A damaged body fails its digest.
        bytes = QByteArray::fromBase64(text.toLatin1());
        // No byte follows the last one in the chain, so just the final letter changes: "secret"
        // becomes "secre4".
        bytes[bytes.size() - 1] = static_cast<char>(bytes.at(bytes.size() - 1) ^ 0x40);
        QCOMPARE(writer.decipherText(QString::fromLatin1(bytes.toBase64()), out), -110104);
        // Too short for the digest.
        CStringCipher cipher;
        cipher.setKey(kKey);
        // The header is valid, version 3 with the digest flag, but two body bytes remain where at
        // least 21 are needed. The length has to be checked before the digest is cut out.
        QCOMPARE(cipher.decipherBytes(QByteArray("\x03\x04\x10\x20", 4)), QByteArray());
        QCOMPARE(cipher.lastError(), CStringCipher::eCipherIntegrityFailed);

        // No key: the handle answers without calling the cipher.
        out = QStringLiteral("unchanged");
        CStringCipherHandle noKey;
        QCOMPARE(noKey.encipherText(QStringLiteral("x"), out), -110102);
        QCOMPARE(noKey.decipherText(text, out), -110102);
        // Neither of the two refused calls may write to its output argument.
        QCOMPARE(out, QStringLiteral("unchanged"));
        CStringCipher bare;
        QTest::ignoreMessage(QtWarningMsg, "No key set.");
        QVERIFY(bare.encipherBytes("x").isEmpty());
        QCOMPARE(bare.lastError(), CStringCipher::eCipherNoKey);
        QTest::ignoreMessage(QtWarningMsg, "No key set.");
        QVERIFY(bare.decipherText(text).isEmpty());
        QCOMPARE(bare.lastError(), CStringCipher::eCipherNoKey);
    }

    void checksumFlagWinsOverDigestFlag()
    {
        CStringCipher cipher;
        cipher.setKey(kKey);
        cipher.setCompressionMode(CStringCipher::eCompressNever);
        cipher.setIntegrityMode(CStringCipher::eIntegrityChecksum);
        QByteArray withChecksum = cipher.encipherBytes("payload");
        // Sets both integrity bits, 0x02 and 0x04. The edit itself goes unnoticed because the
        // checksum does not cover the header.
        withChecksum[1] = 0x06;
        QCOMPARE(cipher.decipherBytes(withChecksum), QByteArray("payload"));
        QCOMPARE(cipher.lastError(), CStringCipher::eCipherOk);

        cipher.setIntegrityMode(CStringCipher::eIntegrityHash);
        QByteArray withDigest = cipher.encipherBytes("payload");
        withDigest[1] = 0x06;
        // With both bits set the first two digest bytes are read as a checksum over the other 18
        // and the payload, which does not match.
        QVERIFY(cipher.decipherBytes(withDigest).isEmpty());
        QCOMPARE(cipher.lastError(), CStringCipher::eCipherIntegrityFailed);
    }

    void damagedCompressedPayloadIsAnError()
    {
        CStringCipher cipher;
        cipher.setKey(kKey);
        // With no integrity prefix the damage can be noticed only while decompressing.
        cipher.setIntegrityMode(CStringCipher::eIntegrityNone);
        cipher.setCompressionMode(CStringCipher::eCompressNever);
        // Qt's compressed format starts with the expected size in four bytes, high byte first,
        // here 16. The eight bytes after it are no zlib stream. The length 12 is given because of
        // the leading zeros.
        QByteArray bytes = cipher.encipherBytes(QByteArray("\x00\x00\x00\x10garbage!", 12));
        bytes[1] = 0x01; // claims compression
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qUncompress"));
        QVERIFY(cipher.decipherBytes(bytes).isEmpty());
        QCOMPARE(cipher.lastError(), CStringCipher::eCipherIntegrityFailed);
    }

    void storedValuesUseTheInstallationKey()
    {
        useKeyFile(QStringLiteral("a/cipherkeys.conf"));
        // Shows that the file asserted further down is created by the enciphering itself.
        QVERIFY(!QFile::exists(m_keyFile));
        QString cipherText;
        QCOMPARE(kalvora::encipherStoredValue(QStringLiteral("mail-password"), cipherText), -110100);
        QVERIFY(QFile::exists(m_keyFile));
        QCOMPARE(QFile::permissions(m_keyFile) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        // The key in the file deciphers it, so other deliverables read it too.
        quint64 storedKey = 0;
        QVERIFY(kalvora::CCipherKeyStore::storedValueKey(&storedKey));
        QFile file(m_keyFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The key is stored as 16 lower-case hex digits with leading zeros, so 0xff would read
        // 00000000000000ff.
        QVERIFY(file.readAll().contains("StoredValueKey=" + QByteArray::number(storedKey, 16).rightJustified(16, '0')));
        CStringCipherHandle reader;
        reader.setKey(storedKey);
        QString plain;
        QCOMPARE(reader.decipherText(cipherText, plain), -110100);
        QCOMPARE(plain, QStringLiteral("mail-password"));
        QCOMPARE(kalvora::decipherStoredValue(cipherText, plain), -110100);
        QCOMPARE(plain, QStringLiteral("mail-password"));

        // The tag-file key is a second key of the same file; the first stays.
        quint64 tagKey = 0;
        QVERIFY(kalvora::CCipherKeyStore::tagFileKey(&tagKey));
        QVERIFY(tagKey != 0 && tagKey != storedKey);
        quint64 again = 0;
        // Adding the second key must not change the first, or values stored earlier could no
        // longer be deciphered.
        QVERIFY(kalvora::CCipherKeyStore::storedValueKey(&again));
        QCOMPARE(again, storedKey);

        // Another installation (another key file) cannot read it.
        useKeyFile(QStringLiteral("b/cipherkeys.conf"));
        QString out = QStringLiteral("unchanged");
        // The answer is that of a failed digest, not of a missing key, and the output stays as it
        // was.
        QCOMPARE(kalvora::decipherStoredValue(cipherText, out), -110104);
        QCOMPARE(out, QStringLiteral("unchanged"));
    }

    void existingKeyFileIsReadNotReplaced()
    {
        useKeyFile(QStringLiteral("c/cipherkeys.conf"));
        QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
        QFile file(m_keyFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# installed\nStoredValueKey=00000000000000ff\nTagFileKey=zz\n");
        file.close();
        // Opens the file to other users on purpose; reading a key from it has to take that
        // permission away again.
        QFile::setPermissions(m_keyFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

        quint64 key = 0;
        QVERIFY(kalvora::CCipherKeyStore::storedValueKey(&key));
        QCOMPARE(key, quint64(0xff));
        // Masking with ReadOther leaves an empty set once the bit is gone.
        QCOMPARE(QFile::permissions(m_keyFile) & QFile::ReadOther, QFile::Permissions());
        // A damaged key is never replaced by a new one.
        QVERIFY(!kalvora::CCipherKeyStore::tagFileKey(&key));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("TagFileKey=zz"));
    }

    void unreadableKeyFileGivesNoKey()
    {
        // Something that exists but cannot be read as the key file is never
        // replaced, and no value is enciphered.
        useKeyFile(QStringLiteral("d/cipherkeys.conf"));
        // Makes a folder at the very path of the key file, so it exists but cannot be opened as a
        // file.
        QVERIFY(QDir().mkpath(m_keyFile));
        QString out = QStringLiteral("unchanged");
        QCOMPARE(kalvora::encipherStoredValue(QStringLiteral("x"), out), -110102);
        QCOMPARE(out, QStringLiteral("unchanged"));
        QVERIFY(QFileInfo(m_keyFile).isDir());
    }

    void removedKeyFileIsNotRemembered()
    {
        useKeyFile(QStringLiteral("e/cipherkeys.conf"));
        quint64 key = 0;
        // existingTagFileKey only looks: it reports no key and leaves no file behind, while
        // tagFileKey creates one when needed.
        QVERIFY(!kalvora::CCipherKeyStore::existingTagFileKey(&key));
        QVERIFY(!QFile::exists(m_keyFile));
        quint64 own = 0;
        QVERIFY(kalvora::CCipherKeyStore::tagFileKey(&own));
        QVERIFY(kalvora::CCipherKeyStore::existingTagFileKey(&key));
        QCOMPARE(key, own);

        // A reset profile takes its keys along, also in a running process.
        QVERIFY(QFile::remove(m_keyFile));
        QVERIFY(!kalvora::CCipherKeyStore::existingTagFileKey(&key));
        QVERIFY(kalvora::CCipherKeyStore::tagFileKey(&key));
        // A key equal to the old one would mean that it was kept in memory after its file had
        // gone.
        QVERIFY(key != own && key != 0);
    }

    void defaultKeyFileIsInTheUserConfigFolder()
    {
        // Earlier tests leave the variable set, and it would override the default path.
        qunsetenv("KALVORA_CIPHER_KEY_FILE");
        QCOMPARE(kalvora::CCipherKeyStore::keyFilePath(),
                 ktest::environment().xdgConfigHome() + QStringLiteral("/Velmora/Kalvora/cipherkeys.conf"));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestCipher)
#include "test_cipher.moc"
