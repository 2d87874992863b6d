/*
 * Enciphers and deciphers bytes in place with three 32-bit keys that change with each plain byte.
 * The constructor feeds the password into the keys; after that encrypt and decrypt XOR each byte
 * with streamByte and pass the plain byte to update. An object is thus one running stream: the 12
 * header bytes go through it first, then the entry's data in order, and another entry needs a new
 * object.
 */
#include "czipcrypto.h"

#include <QRandomGenerator>

#include <zlib.h>

namespace kalvora {

namespace {

// One raw CRC step on zlib's table, without the inversions that crc32() puts before and after.
inline quint32 crcStep(quint32 crc, unsigned char byte)
{
    static const z_crc_t* const table = get_crc_table();
    return table[(crc ^ byte) & 0xff] ^ (crc >> 8);
}

} // namespace

CZipCrypto::CZipCrypto(const char* password)
    : m_keys {305419896u, 591751049u, 878082192u}
{
    for (const char* p = password; p && *p; ++p)
        update(static_cast<unsigned char>(*p));
}

unsigned char CZipCrypto::streamByte() const
{
    const quint32 temp = (m_keys[2] & 0xffff) | 2;
    return static_cast<unsigned char>(((temp * (temp ^ 1)) >> 8) & 0xff);
}

// The order counts: the second key takes in the new first one, and the third the new second one.
void CZipCrypto::update(unsigned char plain)
{
    m_keys[0] = crcStep(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xff)) * 134775813u + 1;
    m_keys[2] = crcStep(m_keys[2], static_cast<unsigned char>(m_keys[1] >> 24));
}

void CZipCrypto::encrypt(char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char plain = static_cast<unsigned char>(data[i]);
        data[i] = static_cast<char>(plain ^ streamByte());
        // The keys advance on the plain byte, which is why it was saved before data[i] was
        // overwritten.
        update(plain);
    }
}

void CZipCrypto::decrypt(char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char plain = static_cast<unsigned char>(data[i]) ^ streamByte();
        data[i] = static_cast<char>(plain);
        update(plain);
    }
}

QByteArray CZipCrypto::makeHeader(quint32 crc)
{
    QByteArray header(kHeaderSize, '\0');
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kHeaderSize - 2; ++i)
        header[i] = static_cast<char>(random->generate() & 0xff);
    // The last two bytes carry the CRC's upper half: 0x12345678 gives 0x34, then 0x12.
    header[kHeaderSize - 2] = static_cast<char>((crc >> 16) & 0xff);
    header[kHeaderSize - 1] = static_cast<char>((crc >> 24) & 0xff);
    encrypt(header.data(), static_cast<std::size_t>(header.size()));
    return header;
}

// Deciphers a copy, so the caller's header stays as it was, but the keys move past it and are
// ready for the data. One byte is compared, so a wrong password still passes about once in 256
// times.
bool CZipCrypto::checkHeader(const char* header, unsigned char check)
{
    char plain[kHeaderSize];
    for (int i = 0; i < kHeaderSize; ++i)
        plain[i] = header[i];
    decrypt(plain, kHeaderSize);
    return static_cast<unsigned char>(plain[kHeaderSize - 1]) == check;
}

} // namespace kalvora
