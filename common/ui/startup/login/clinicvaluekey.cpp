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
    // The first workstation of the clinic makes a key of its own, never this
    // computer's stored-value key (that one stays for what is kept here).
    const auto make = [](quint64* made) {
        do
            *made = QRandomGenerator::system()->generate64();
        while (*made == 0);
        return true;
    };
    if (loadClinicKey(client, kClinicValueKeyName, QStringLiteral("Key of the clinic's shared secrets"), make, &key) != 0) {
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
