#include "calibrationsettings.h"

#include "settings/cdeletesettingvaluesp2.h"
#include "settings/cgetsettingvalues.h"
#include "settings/cgetsettingvaluesp2.h"
#include "settings/cpostsettingvalues.h"
#include "cwaits.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "transfer/cblockingcall.h"

#include <functional>

namespace kalvora {

namespace {

// Sends the request, waits, and logs its failures: "Failed to <purpose>." when it
// cannot be sent, "Failed to <purpose>: <code>" on its error signal and the API
// error line on a failed finish.
SCalibrationSettingCall run(kpquellarclient::CApiBase* request, const char* name, const QString& purpose,
                            const std::function<void()>& onSuccess, QString notSentText = QString())
{
    SCalibrationSettingCall call;
    const int wait = CWaits::calibrationSettings();
    request->setTimeout(wait);
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, [purpose](QNetworkReply::NetworkError code) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Info,
                                   QStringLiteral("Failed to %1: %2").arg(purpose).arg(int(code)));
    });
    bool notSent = true;
    CBlockingCall::execute(
        request, QString::fromLatin1(name), wait,
        [&call, &onSuccess](bool ok, int networkError, int errorCode) {
            call.ok = ok;
            if (ok) {
                onSuccess();
                return;
            }
            Logsink::GetInstance().Log("Main", Logsink::Info,
                                       QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                           .arg(networkError)
                                           .arg(errorCode));
        },
        &notSent);
    call.sent = !notSent;
    if (notSent)
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                   notSentText.isEmpty() ? QStringLiteral("Failed to %1.").arg(purpose) : notSentText);
    return call;
}

kprestclient::CHttpClient* client() { return CCommonstore::getInstance().getHttpClient(); }

} // namespace

SCalibrationSettingCall getSettingValues(const QString& section, const QString& purpose)
{
    auto* request = new kpquellarclient::settings::CGetSettingValues(client()); // the blocking call takes it over
    request->section = section;
    QVector<kpquellarclient::settings::SSettingValue> values;
    SCalibrationSettingCall call = run(request, "CGetSettingValues", purpose, [&] { values = request->values; });
    call.values = values;
    return call;
}

SCalibrationSettingCall getSettingValue(const QString& section, const QString& key, const QString& purpose,
                                        const QString& notSentText)
{
    auto* request = new kpquellarclient::settings::CGetSettingValuesP2(client());
    request->section = section;
    request->key = key;
    QVector<kpquellarclient::settings::SSettingValue> values;
    SCalibrationSettingCall call = run(request, "CGetSettingValuesP2", purpose, [&] { values = request->values; }, notSentText);
    call.values = values;
    return call;
}

SCalibrationSettingCall postSettingValue(const QString& section, const QString& key, const QString& value,
                                         const QString& comment, const QString& purpose)
{
    auto* request = new kpquellarclient::settings::CPostSettingValues(client());
    request->entries.append({section, key, value, comment});
    return run(request, "CPostSettingValues", purpose, [] {});
}

SCalibrationSettingCall deleteSettingValue(const QString& section, const QString& key, const QString& purpose)
{
    auto* request = new kpquellarclient::settings::CDeleteSettingValuesP2(client());
    request->section = section;
    request->key = key;
    return run(request, "CDeleteSettingValuesP2", purpose, [] {});
}

} // namespace kalvora
