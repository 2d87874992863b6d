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
kprestclient::CReadResult<quint64> readServerKey(kprestclient::IHttpClient* client, const char* name)
{
    auto* request = new kpquellarclient::settings::CGetSettingValuesP2(client);
    request->section = QLatin1String(kClinicKeySection);
    request->key = QLatin1String(name);
    const kpquellarclient::CApiBase* sent = request;
    kprestclient::CReadState state;
    QVector<kpquellarclient::settings::SSettingValue> values;
    runBlocking(request, "CGetSettingValuesP2", [&] { values = request->values; }, [&] { state = sent->readState(); });
    if (!state.isFound())
        return kprestclient::CReadResult<quint64>(state, 0);
    QString text;
    bool found = false;
    for (const kpquellarclient::settings::SSettingValue& entry : qAsConst(values)) {
        if (entry.section == QLatin1String(kClinicKeySection) && entry.key == QLatin1String(name)) {
            text = entry.value.trimmed();
            found = true;
        }
    }
    if (!found)
        return {};
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 16);
    if (!ok || value == 0) {
        // Never replaced: what was written with it would be lost.
        logMain(Logsink::Warning, QStringLiteral("The clinic's key %1 on the server is damaged.").arg(QLatin1String(name)));
        return {};
    }
    return kprestclient::CReadResult<quint64>(state, value);
}

// Stores a key of the clinic's section, on the server's word that it holds none.
bool storeServerKey(kprestclient::IHttpClient* client, const kprestclient::CServerNone& /*none*/, quint64 key,
                    const char* name, const QString& comment)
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

int loadClinicKey(kprestclient::IHttpClient* client, const char* name, const QString& comment,
                  const std::function<bool(quint64*)>& makeKey, quint64* key, bool* stored)
{
    if (stored)
        *stored = false;
    if (!client || !key)
        return -1;
    kprestclient::CReadResult<quint64> read = readServerKey(client, name);
    bool failed = false;
    read.ifNone([&](const kprestclient::CServerNone& none) {
        quint64 made = 0;
        failed = !makeKey(&made) || made == 0 || !storeServerKey(client, none, made, name, comment);
    });
    if (failed) {
        logMain(Logsink::Warning, QStringLiteral("The clinic's key %1 cannot be stored on the server.").arg(QLatin1String(name)));
        return -1;
    }
    if (read.isNone()) {
        logMain(Logsink::Info, QStringLiteral("The clinic's key %1 was stored on the server.").arg(QLatin1String(name)));
        if (stored)
            *stored = true;
        // Read again: another first workstation may have stored its own meanwhile.
        read = readServerKey(client, name);
    }
    if (!read.isFound()) {
        // A reply that could not be read stores nothing: the clinic's key stays.
        logMain(Logsink::Warning, QStringLiteral("The clinic's key %1 cannot be read from the server.").arg(QLatin1String(name)));
        return -1;
    }
    *key = read.value();
    return 0;
}

int readClinicTagFileKey(kprestclient::IHttpClient* client, quint64* key)
{
    if (!client || !key)
        return -1;
    const kprestclient::CReadResult<quint64> read = readServerKey(client, kClinicTagFileKeyName);
    if (!read.isFound()) {
        logMain(Logsink::Warning, QStringLiteral("The clinic's tag-file key cannot be read from the server."));
        return -1;
    }
    *key = read.value();
    return 0;
}

int loadClinicTagFileKey(kprestclient::IHttpClient* client, quint64* key, bool* stored)
{
    // The first workstation of the clinic: the tags it wrote so far stay
    // readable everywhere when its own key becomes the clinic's.
    return loadClinicKey(client, kClinicTagFileKeyName, QStringLiteral("Key of the clinic's image tag files"),
                         [](quint64* own) { return CCipherKeyStore::tagFileKey(own); }, key, stored);
}

} // namespace kalvora
