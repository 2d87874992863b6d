#pragma once
// Traditional zip encryption (the PKWARE stream cipher that every unzip
// program reads), done here because this system's minizip cannot decipher
// and its enciphering is not readable by others.

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

namespace kalvora {

class CZipCrypto
{
public:
    static constexpr int kHeaderSize = 12;

    explicit CZipCrypto(const char* password);

    void encrypt(char* data, std::size_t size);
    void decrypt(char* data, std::size_t size);

    // The enciphered 12-byte header of an entry: random bytes ending in the
    // check byte (the CRC's high byte).
    QByteArray makeHeader(quint32 crc);
    // Deciphers a stored header; true when its check byte is `check`.
    bool checkHeader(const char* header, unsigned char check);

private:
    unsigned char streamByte() const;
    void update(unsigned char plain);

    quint32 m_keys[3];
};

} // namespace kalvora
