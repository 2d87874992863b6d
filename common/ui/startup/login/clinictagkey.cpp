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
// `onFinish` (when given) runs inside every finish, answered or not.
bool runBlocking(kpquellarclient::CApiBase* request, const char* name, const std::function<void()>& onAnswer,
                 const std::function<void()>& onFinish = {})
{
    bool ok = false;
    const SServerWait wait = CBlockingCall::wait(request, CWaits::get("BLOCKINGCALL", 90000), [] {},
                                            [&](bool success, int networkError, int errorCode) {
                                                ok = success;
                                                if (onFinish)
                                                    onFinish();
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

// The key the server holds, its word that it holds none, or could not be
// read (no answer, no list of values, a value that is no key).
kprestclient::CReadResult<quint64> readServerKey(kprestclient::IHttpClient* client)
{
    auto* request = new kpquellarclient::settings::CGetSettingValuesP2(client);
    request->section = QLatin1String(kClinicKeySection);
    request->key = QLatin1String(kClinicTagFileKeyName);
    const kpquellarclient::CApiBase* sent = request;
    kprestclient::CReadState state;
    QVector<kpquellarclient::settings::SSettingValue> values;
    runBlocking(request, "CGetSettingValuesP2", [&] { values = request->values; }, [&] { state = sent->readState(); });
    if (!state.isFound())
        return kprestclient::CReadResult<quint64>(state, 0);
    QString text;
    bool found = false;
    for (const kpquellarclient::settings::SSettingValue& entry : qAsConst(values)) {
        if (entry.section == QLatin1String(kClinicKeySection) && entry.key == QLatin1String(kClinicTagFileKeyName)) {
            text = entry.value.trimmed();
            found = true;
        }
    }
    if (!found)
        return {};
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 16);
    if (!ok || value == 0) {
        // Never replaced: the tags written with it would be lost.
        logMain(Logsink::Warning, QStringLiteral("The clinic's tag-file key on the server is damaged."));
        return {};
    }
    return kprestclient::CReadResult<quint64>(state, value);
}

// Stores this installation's key as the clinic's, on the server's word that it holds none.
bool storeServerKey(kprestclient::IHttpClient* client, const kprestclient::CServerNone& /*none*/, quint64 key)
{
    auto* request = new kpquellarclient::settings::CPostSettingValues(client);
    kpquellarclient::settings::CPostSettingValues::SEntry entry;
    entry.section = QLatin1String(kClinicKeySection);
    entry.key = QLatin1String(kClinicTagFileKeyName);
    entry.value = QString::number(key, 16).rightJustified(16, QLatin1Char('0'));
    entry.comment = QStringLiteral("Key of the clinic's image tag files");
    request->entries.append(entry);
    return runBlocking(request, "CPostSettingValues", [] {});
}

} // namespace

int readClinicTagFileKey(kprestclient::IHttpClient* client, quint64* key)
{
    if (!client || !key)
        return -1;
    const kprestclient::CReadResult<quint64> read = readServerKey(client);
    if (!read.isFound()) {
        logMain(Logsink::Warning, QStringLiteral("The clinic's tag-file key cannot be read from the server."));
        return -1;
    }
    *key = read.value();
    return 0;
}

int loadClinicTagFileKey(kprestclient::IHttpClient* client, quint64* key, bool* stored)
{
    if (stored)
        *stored = false;
    if (!client || !key)
        return -1;
    kprestclient::CReadResult<quint64> read = readServerKey(client);
    bool failed = false;
    read.ifNone([&](const kprestclient::CServerNone& none) {
        // The first workstation of the clinic: the tags it wrote so far stay
        // readable everywhere when its own key becomes the clinic's.
        quint64 own = 0;
        failed = !CCipherKeyStore::tagFileKey(&own) || !storeServerKey(client, none, own);
    });
    if (failed) {
        logMain(Logsink::Warning, QStringLiteral("The clinic's tag-file key cannot be stored on the server."));
        return -1;
    }
    if (read.isNone()) {
        logMain(Logsink::Info, QStringLiteral("The clinic's tag-file key was stored on the server."));
        if (stored)
            *stored = true;
        read = readServerKey(client);
    }
    if (!read.isFound()) {
        // A reply that could not be read stores nothing: the clinic's key stays.
        logMain(Logsink::Warning, QStringLiteral("The clinic's tag-file key cannot be read from the server."));
        return -1;
    }
    *key = read.value();
    return 0;
}

} // namespace kalvora
