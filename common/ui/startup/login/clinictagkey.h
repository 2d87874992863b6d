#pragma once
// The clinic's tag-file key. Tag files are shared by every workstation of a
// clinic, so they are written with one key kept on the clinic's server behind
// log-in; the first workstation that logs in makes it.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace kprestclient {
class IHttpClient;
}

namespace kalvora {

// Where the server keeps the key (settings read with the session's token).
extern const char* const kClinicKeySection;
extern const char* const kClinicTagFileKeyName;

// Reads the clinic's key with the logged-in client into `key`. When the server
// answers that it has none, this installation's own tag-file key (a new random
// one where there is none) is stored there and the server's is read again;
// `stored` (when given) tells that this call stored it. 0 when the key was
// read; -1 when it cannot be had (nothing is made after a failed read).
//
// The server's settings can only be overwritten: another first workstation
// that read before this store may still replace it. Such a workstation reads
// the stored key again before it writes its first tag (readClinicTagFileKey),
// so racing workstations end on the one the server kept.
int loadClinicTagFileKey(kprestclient::IHttpClient* client, quint64* key, bool* stored = nullptr);
// Reads the key the server holds, never stores one: 0 when it was read.
int readClinicTagFileKey(kprestclient::IHttpClient* client, quint64* key);

// Another key of the clinic's key section, by name: read; when the server
// answers that it has none, the key `makeKey` makes is stored and read again.
// 0 when the key was read; -1 otherwise (nothing is stored after a read that
// could not be read).
int loadClinicKey(kprestclient::IHttpClient* client, const char* name, const QString& comment,
                  const std::function<bool(quint64*)>& makeKey, quint64* key, bool* stored = nullptr);

} // namespace kalvora
