#include "login/clinictagkey.h"

#include "ccipherkeystore.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "logsink.h"
#include "settings/cgetsettingvaluesp2.h"
#include "settings/cpostsettingvalues.h"

#include <functional>

namespace kalvora {

const char* const kClinicKeySection = "ClinicKeys";
const char* const kClinicTagFileKeyName = "TagFileKey";

namespace {

void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

// Sends the request and waits for its answer; true when it was answered
// without an error. The wait takes the request over: `onAnswer` reads its
// outputs inside the finish.
bool runBlocking(kpquellarclient::CApiBase* request, const char* name, const std::function<void()>& onAnswer)
{
    bool ok = false;
    const SServerWait wait = CBlockingCall::wait(request, CWaits::get("BLOCKINGCALL", 90000), [] {},
                                            [&](bool success, int networkError, int errorCode) {
                                                ok = success;
                                                if (success)
                                                    onAnswer();
                                                else
                                                    logMain(Logsink::Info,
                                                            QStringLiteral("%1 failed: QNetworkReply::NetworkError "
                                                                           "(%2), Error Code (%3)")
                                                                .arg(QLatin1String(name))
                                                                .arg(networkError)
                                                                .arg(errorCode));
                                            });
    if (wait.timedOut())
        logMain(Logsink::Debug, QStringLiteral("%1 : Not responding").arg(QLatin1String(name)));
    return ok;
}

enum class EServerKey { eFound, eAbsent, eFailed };

EServerKey readServerKey(kprestclient::IHttpClient* client, quint64* key, const char* name = kClinicTagFileKeyName)
{
    auto* request = new kpquellarclient::settings::CGetSettingValuesP2(client);
    request->section = QLatin1String(kClinicKeySection);
    request->key = QLatin1String(name);
    QVector<kpquellarclient::settings::SSettingValue> values;
    const bool answered = runBlocking(request, "CGetSettingValuesP2", [&] { values = request->values; });
    if (!answered)
        return EServerKey::eFailed;
    QString text;
    bool found = false;
    for (const kpquellarclient::settings::SSettingValue& entry : qAsConst(values)) {
        if (entry.section == QLatin1String(kClinicKeySection) && entry.key == QLatin1String(name)) {
            text = entry.value.trimmed();
            found = true;
        }
    }
    if (!found)
        return values.isEmpty() ? EServerKey::eAbsent : EServerKey::eFailed;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 16);
    if (!ok || value == 0) {
        // Never replaced: the tags written with it would be lost.
        logMain(Logsink::Warning, QStringLiteral("The clinic's key %1 on the server is damaged.").arg(QLatin1String(name)));
        return EServerKey::eFailed;
    }
    *key = value;
    return EServerKey::eFound;
}

bool storeServerKey(kprestclient::IHttpClient* client, quint64 key, const char* name = kClinicTagFileKeyName,
                    const QString& comment = QStringLiteral("Key of the clinic's image tag files"))
{
    auto* request = new kpquellarclient::settings::CPostSettingValues(client);
    kpquellarclient::settings::CPostSettingValues::SEntry entry;
    entry.section = QLatin1String(kClinicKeySection);
    entry.key = QLatin1String(name);
    entry.value = QString::number(key, 16).rightJustified(16, QLatin1Char('0'));
    entry.comment = comment;
    request->entries.append(entry);
    return runBlocking(request, "CPostSettingValues", [] {});
}

} // namespace

int readClinicKey(kprestclient::IHttpClient* client, const char* name, quint64* key, bool* absent)
{
    if (absent)
        *absent = false;
    if (!client || !key)
        return -1;
    const EServerKey state = readServerKey(client, key, name);
    if (absent)
        *absent = state == EServerKey::eAbsent;
    return state == EServerKey::eFound ? 0 : -1;
}

bool storeClinicKey(kprestclient::IHttpClient* client, const char* name, quint64 key, const QString& comment)
{
    return client && storeServerKey(client, key, name, comment);
}

int readClinicTagFileKey(kprestclient::IHttpClient* client, quint64* key)
{
    if (!client || !key)
        return -1;
    if (readServerKey(client, key) != EServerKey::eFound) {
        logMain(Logsink::Warning, QStringLiteral("The clinic's tag-file key cannot be read from the server."));
        return -1;
    }
    return 0;
}

int loadClinicTagFileKey(kprestclient::IHttpClient* client, quint64* key, bool* stored)
{
    if (stored)
        *stored = false;
    if (!client || !key)
        return -1;
    EServerKey state = readServerKey(client, key);
    if (state == EServerKey::eAbsent) {
        // The first workstation of the clinic: the tags it wrote so far stay
        // readable everywhere when its own key becomes the clinic's.
        quint64 own = 0;
        if (!CCipherKeyStore::tagFileKey(&own) || !storeServerKey(client, own)) {
            logMain(Logsink::Warning, QStringLiteral("The clinic's tag-file key cannot be stored on the server."));
            return -1;
        }
        logMain(Logsink::Info, QStringLiteral("The clinic's tag-file key was stored on the server."));
        if (stored)
            *stored = true;
        state = readServerKey(client, key);
    }
    if (state != EServerKey::eFound) {
        logMain(Logsink::Warning, QStringLiteral("The clinic's tag-file key cannot be read from the server."));
        return -1;
    }
    return 0;
}

} // namespace kalvora
