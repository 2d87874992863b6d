#pragma once
// The clinic's key of shared secrets. The shared settings are the clinic's
// file, so a password kept there (the cloud tracing account's) is enciphered
// with one key every workstation of the clinic holds, never with one
// computer's key. It is kept on the clinic's server beside the tag-file key
// and read after log-in; the first workstation that logs in makes it.

#include <QtGlobal>

namespace kprestclient {
class IHttpClient;
}

namespace kalvora {

// Where the server keeps it, in the clinic's key section.
extern const char* const kClinicValueKeyName;

// Reads the clinic's value key with the logged-in client and holds it
// (CCipherKeyStore::setClinicValueKey). When the server answers that it has
// none, a new random key is stored there and the server's is read again, so
// two first workstations end on the one it kept. 0 when the key is held; -1
// when it cannot be had: nothing is made after a failed read, and no key is
// held, so the shared secrets read as not set and none is written.
int loadClinicValueKey(kprestclient::IHttpClient* client);

// Forgets the held key (at the session's end).
void forgetClinicValueKey();

} // namespace kalvora
