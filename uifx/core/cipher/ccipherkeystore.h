#pragma once
// The cipher keys of this installation. They live in a key file readable only
// by its user; a missing key is generated once (from the system's random
// source) and written there, so every deliverable of the installation reads
// the same key. Nothing in the program text holds a key.
//
// Tag files are written with the clinic's key (see CTagbridge); the
// installation's own "TagFileKey" is what they were written with before.
//
// Key file: $KALVORA_CIPHER_KEY_FILE when set, otherwise
// "<user config folder>/Velmora/Kalvora/cipherkeys.conf" (XDG_CONFIG_HOME).

#include <QString>
#include <QtGlobal>

namespace kalvora {

class CCipherKeyStore
{
public:
    static QString keyFilePath();

    // Key of the values stored only on this computer (passwords and tokens of
    // this installation's own files).
    static bool storedValueKey(quint64* key);
    // The clinic's key of the secrets in files every workstation of the
    // clinic shares (the shared settings' passwords): read from the clinic's
    // server after log-in and held in memory only. 0 forgets it.
    static void setClinicValueKey(quint64 key);
    static bool clinicValueKey(quint64* key);
    // The installation's own tag-file key, created when absent.
    static bool tagFileKey(quint64* key);
    // The same when the key file holds it; never creates one.
    static bool existingTagFileKey(quint64* key);

    // Any named key of the file ("StoredValueKey", "TagFileKey", ...); false
    // when the key file cannot be read or written.
    static bool key(const QString& name, quint64* key);
    // The named key when the file holds it; never creates one.
    static bool existingKey(const QString& name, quint64* key);

    // The same in another key file of the installation (one that lives beside
    // the installation's own setting files rather than in a user's profile).
    static bool keyInFile(const QString& path, const QString& name, quint64* key);
    static bool existingKeyInFile(const QString& path, const QString& name, quint64* key);
};

} // namespace kalvora
