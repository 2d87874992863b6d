#pragma once
// Owner of one string cipher with the program's modes (no compression,
// SHA-1 prefix); turns the cipher's errors into the program's result codes.

#include "cstringcipher.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace kalvora {

class CStringCipherHandle
{
public:
    enum EResult {
        eSuccess = -110100,
        eNoCipher = -110101,
        eNoKey = -110102,
        eBadVersion = -110103,
        eIntegrityFailed = -110104,
        eOtherError = -110105
    };

    CStringCipherHandle();
    ~CStringCipherHandle();
    CStringCipherHandle(const CStringCipherHandle&) = delete;
    CStringCipherHandle& operator=(const CStringCipherHandle&) = delete;

    int setKey(quint64 key);
    int encipherText(const QString& plain, QString& cipher);
    int decipherText(const QString& cipher, QString& plain);

private:
    int codeOf(CStringCipher::ECipherError error) const;

    std::unique_ptr<CStringCipher> m_cipher;
};

// Stored secrets (passwords, tokens in the setting files) with the key of this
// installation. The out value changes only on success (-110100).
int encipherStoredValue(const QString& plain, QString& cipher);
int decipherStoredValue(const QString& cipher, QString& plain);

// Secrets of a file every workstation of the clinic shares (the shared
// settings), with the clinic's key (CCipherKeyStore::clinicValueKey): eNoKey
// while it is not held. A value written before with this installation's
// stored-value key still deciphers here; `oldKey` tells that one did.
int encipherClinicValue(const QString& plain, QString& cipher);
int decipherClinicValue(const QString& cipher, QString& plain, bool* oldKey = nullptr);
// The text has the shape of this cipher's text (Base64 of its version and
// flags): a password that does not decipher but looks so is not plain text.
bool looksEnciphered(const QString& text);

// Values of a setting file that belongs to the installation, not to a user
// (the log-in client file): enciphered with a key kept beside the file in
// "<folder>/<base name>.key", so they outlive a removed user profile. Values
// written before with the stored-value key still decipher; `oldKey` (when
// given) tells that one did, so the caller can write it again the new way.
QString installationKeyFilePath(const QString& settingFilePath);
int encipherInstallationValue(const QString& settingFilePath, const QString& plain, QString& cipher);
int decipherInstallationValue(const QString& settingFilePath, const QString& cipher, QString& plain,
                              bool* oldKey = nullptr);

} // namespace kalvora
