/*
 * Reads, writes and deletes stored settings through blocking requests and reports each outcome as
 * an SCalibrationSettingCall. The public functions create a request, fill in its fields and give
 * it to run(), which waits, logs failures and sets sent and ok. The two reads also copy the
 * returned values while the success callback runs and pass them through readCall(), which turns an
 * unreadable reply into a failure. Callers have to check ok before they use values, because an
 * empty list is a real answer only when ok is true.
 */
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
    // Captures purpose by value, so the handler does not depend on this stack frame. The callback
    // given to execute() below uses references, which works because execute() blocks until the
    // outcome is known.
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, [purpose](QNetworkReply::NetworkError code) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Info,
                                   QStringLiteral("Failed to %1: %2").arg(purpose).arg(int(code)));
    });
    // Starts as true, so the request counts as not sent unless execute() reports otherwise through
    // the pointer.
    bool notSent = true;
    CBlockingCall::execute(
        request, QString::fromLatin1(name), wait,
        [&call, &onSuccess](bool ok, int networkError, int errorCode) {
            call.ok = ok;
            if (ok) {
                // Runs inside the callback, while the request can still be read. The blocking call
                // owns the request, so callers must take what they need here and not after run()
                // returns.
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

// A read answered without a list that reads is no read: nothing is taken
// for an empty list, so nothing is written over what the server holds.
SCalibrationSettingCall readCall(SCalibrationSettingCall call, bool read,
                                 const QVector<kpquellarclient::settings::SSettingValue>& values, const QString& purpose)
{
    // Example: an answer with ok true but no readable list leaves as sent true, ok false and
    // values empty. A caller can so tell it from a server that really holds nothing.
    if (call.ok && !read) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                   QStringLiteral("Failed to %1: the reply could not be read").arg(purpose));
        call.ok = false;
    }
    if (call.ok)
        call.values = values;
    return call;
}

} // namespace

SCalibrationSettingCall getSettingValues(const QString& section, const QString& purpose)
{
    auto* request = new kpquellarclient::settings::CGetSettingValues(client()); // the blocking call takes it over
    request->section = section;
    QVector<kpquellarclient::settings::SSettingValue> values;
    const kpquellarclient::CApiBase* sent = request;
    // Stays false when the success callback never runs; readCall() then has nothing to correct, as
    // ok is already false.
    bool read = false;
    SCalibrationSettingCall call = run(request, "CGetSettingValues", purpose, [&] {
        values = request->values;
        read = !sent->readState().isUnreadable();
    });
    return readCall(call, read, values, purpose);
}

SCalibrationSettingCall getSettingValue(const QString& section, const QString& key, const QString& purpose,
                                        const QString& notSentText)
{
    auto* request = new kpquellarclient::settings::CGetSettingValuesP2(client());
    request->section = section;
    request->key = key;
    QVector<kpquellarclient::settings::SSettingValue> values;
    const kpquellarclient::CApiBase* sent = request;
    bool read = false;
    SCalibrationSettingCall call = run(
        request, "CGetSettingValuesP2", purpose,
        [&] {
            // Copied out at this point for the same reason as in getSettingValues(): the request
            // must not be touched after run().
            values = request->values;
            read = !sent->readState().isUnreadable();
        },
        notSentText);
    return readCall(call, read, values, purpose);
}

SCalibrationSettingCall postSettingValue(const QString& section, const QString& key, const QString& value,
                                         const QString& comment, const QString& purpose)
{
    auto* request = new kpquellarclient::settings::CPostSettingValues(client());
    request->entries.append({section, key, value, comment});
    // A write has no values to bring back, so the callback is empty and the result of run() is
    // final without readCall().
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
