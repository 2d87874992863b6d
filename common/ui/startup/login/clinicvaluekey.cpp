#include "login/clinicvaluekey.h"

#include "ccipherkeystore.h"
#include "login/clinictagkey.h"
#include "logsink.h"

#include <QRandomGenerator>

namespace kalvora {

const char* const kClinicValueKeyName = "SharedValueKey";

namespace {

void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

} // namespace

int loadClinicValueKey(kprestclient::IHttpClient* client)
{
    CCipherKeyStore::setClinicValueKey(0);
    quint64 key = 0;
    bool absent = false;
    int read = readClinicKey(client, kClinicValueKeyName, &key, &absent);
    if (read != 0 && absent) {
        // The first workstation of the clinic: a key of its own, never this
        // computer's stored-value key (that one stays for what is kept here).
        quint64 made = 0;
        while (made == 0)
            made = QRandomGenerator::system()->generate64();
        if (!storeClinicKey(client, kClinicValueKeyName, made, QStringLiteral("Key of the clinic's shared secrets"))) {
            logMain(Logsink::Warning, QStringLiteral("The clinic's value key cannot be stored on the server."));
            return -1;
        }
        logMain(Logsink::Info, QStringLiteral("The clinic's value key was stored on the server."));
        read = readClinicKey(client, kClinicValueKeyName, &key);
    }
    if (read != 0) {
        logMain(Logsink::Warning, QStringLiteral("The clinic's value key cannot be read from the server; the shared "
                                                 "settings' passwords read as not set."));
        return -1;
    }
    CCipherKeyStore::setClinicValueKey(key);
    return 0;
}

void forgetClinicValueKey()
{
    CCipherKeyStore::setClinicValueKey(0);
}

} // namespace kalvora
