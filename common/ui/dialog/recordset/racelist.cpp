/*
 * Asks the server for its races and blocks until the answer comes or the wait ends. Failures are
 * logged, not reported to the caller.
 */
#include "racelist.h"

#include "zezedor/cgetraces.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "hub/ccommonstore.h"
#include "logsink.h"

namespace kalvora {

QVector<kpquellarclient::zezedor::SRaceInfo> fetchRaces(const char* component)
{
    QVector<kpquellarclient::zezedor::SRaceInfo> races;
    Logsink& log = Logsink::GetInstance();
    auto* request = new kpquellarclient::zezedor::CGetRaces(CCommonstore::getInstance().getHttpClient());
    const int wait = CWaits::get("RACES", CWaits::kTransfer);
    // The same limit goes to the request and to the blocking wait below.
    request->setTimeout(wait);
    // The handler holds `component` as a bare pointer, so the text must outlive the request.
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, request,
                     [&log, component](QNetworkReply::NetworkError error) {
                         log.Log(component, Logsink::Info, QStringLiteral("Failed to fetch Race info: %1").arg(int(error)));
                     });
    // The list is filled only on success, so a failed call leaves it empty.
    const SServerWait answer = CBlockingCall::wait(request, wait, [] {}, [&](bool ok, int networkError, int errorCode) {
        if (ok)
            races = request->races;
        else
            log.Log(component, Logsink::Info,
                    QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                        .arg(networkError)
                        .arg(errorCode));
    });
    // A timeout is considered only for a request that was sent.
    if (!answer.sent)
        log.Log(component, Logsink::Critical, QStringLiteral("Failed to fetch Race info."));
    else if (answer.timedOut())
        log.Log(component, Logsink::Debug, QStringLiteral("CGetRaces : Not responding"));
    return races;
}

} // namespace kalvora
