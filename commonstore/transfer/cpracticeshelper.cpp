#include "cpracticeshelper.h"

#include "cblockingcall.h"
#include "cwaits.h"
#include "logsink.h"

#include "chttpclient.h"
#include "zezedor/cgetpractices.h"

namespace kalvora {

int CPracticesHelper::getPractices(kprestclient::CHttpClient* client, kpquellarclient::zezedor::SPracticeInfo* practice)
{
    const QString name = QStringLiteral("CGetPractices");
    auto* request = new kpquellarclient::zezedor::CGetPractices(client);
    return CBlockingCall::execute(request, name, CWaits::list(), [&](bool ok, int net, int code) {
        if (ok) {
            if (practice)
                *practice = request->practice;
            Logsink::GetInstance().Log("Main", Logsink::Debug, name + QStringLiteral(" : Practices has been retrieved."));
        } else {
            CBlockingCall::logFailure(name, net, code);
        }
    });
}

} // namespace kalvora
