#include "racelist.h"

#include "zezedor/cgetraces.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"

#include <QEventLoop>
#include <QTimer>

namespace kalvora {

QVector<kpquellarclient::zezedor::SRaceInfo> fetchRaces(const char* component)
{
    QVector<kpquellarclient::zezedor::SRaceInfo> races;
    Logsink& log = Logsink::GetInstance();
    auto* request = new kpquellarclient::zezedor::CGetRaces(CCommonstore::getInstance().getHttpClient());
    const int wait = CWaits::get("RACES", CWaits::kTransfer);
    request->setTimeout(wait);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, &loop, [&](bool ok) {
        finished = true;
        if (ok)
            races = request->races;
        else
            log.Log(component, Logsink::Info,
                    QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                        .arg(request->getNetworkError())
                        .arg(request->getErrorCode()));
        loop.quit();
    });
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, &loop,
                     [&](QNetworkReply::NetworkError error) {
                         log.Log(component, Logsink::Info, QStringLiteral("Failed to fetch Race info: %1").arg(int(error)));
                     });
    if (request->send() != 0) {
        log.Log(component, Logsink::Critical, QStringLiteral("Failed to fetch Race info."));
        request->deleteLater();
        return races;
    }
    timer.start(wait);
    loop.exec();
    if (!finished)
        log.Log(component, Logsink::Debug, QStringLiteral("CGetRaces : Not responding"));
    request->deleteLater();
    return races;
}

} // namespace kalvora
