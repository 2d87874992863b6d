/*
 * Reads the partner integration settings from the server one key after another and gathers them in
 * a single SThirdPartyInfo. For each key a request is built on the shared HTTP client, put in a
 * request group of its own and waited for before the next key starts. The group's callback passes
 * the received values to store(), which picks the field. A failure does not stop the loop; it is
 * logged and remembered in one flag for the caller.
 */
#include "partner/cthirdpartyintegration.h"

#include "chttpclient.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settings/cgetsettingvaluesnoauthp2.h"
#include "transfer/crequestgroup.h"

namespace {

void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

// Keys match exactly, case included, and an unknown key changes nothing. Only the value of
// isIntegrated ignores case: "True" gives true, while "1" or an empty value gives false.
void store(kalvora::SThirdPartyInfo& info, const QString& key, const QString& value)
{
    if (key == QLatin1String("isIntegrated"))
        info.bIsIntegrated = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    else if (key == QLatin1String("authEndpoint"))
        info.strIntegrateUrl = value;
    else if (key == QLatin1String("thirdPartyName"))
        info.strThirdPartyName = value;
    else if (key == QLatin1String("integrationMode"))
        info.strIntegrateMode = value;
    else if (key == QLatin1String("pmsName"))
        info.strPmsName = value;
}

} // namespace

kalvora::SThirdPartyInfo CThirdPartyIntegration::getThirdPartyInfo(bool* allRead)
{
    kalvora::SThirdPartyInfo info;
    bool read = true;
    const QStringList keys {QStringLiteral("isIntegrated"), QStringLiteral("authEndpoint"),
                            QStringLiteral("thirdPartyName"), QStringLiteral("integrationMode"),
                            QStringLiteral("pmsName")};
    for (const QString& key : keys) {
        auto* request =
            new kpquellarclient::settings::CGetSettingValuesNoAuthP2(kalvora::CCommonstore::getInstance().getHttpClient());
        request->section = QStringLiteral("ThirdPartyIntegration");
        request->key = key;
        kalvora::CRequestGroup group;
        QObject::connect(request, &kpquellarclient::CApiBase::signalError, &group,
                         [](QNetworkReply::NetworkError error) {
                             logMain(Logsink::Info,
                                     QStringLiteral("Failed to get 3rd party sw integration info: %1").arg(int(error)));
                         });
        // The callback holds info, read and key by reference, so it must not run once this
        // iteration is over.
        const int member = group.add(request, QStringLiteral("CGetSettingValuesNoAuthP2"),
                                     [&, request](bool ok, int networkError, int errorCode) {
                                         if (ok) {
                                             for (const kpquellarclient::settings::SSettingValue& entry :
                                                  qAsConst(request->values))
                                                 store(info, key, entry.value);
                                             return;
                                         }
                                         read = false;
                                         logMain(Logsink::Info,
                                                 QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                                     .arg(networkError)
                                                     .arg(errorCode));
                                     });
        if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent) {
            logMain(Logsink::Warning, QStringLiteral("Failed to get 3rd party sw integration info"));
            read = false;
            continue;
        }
        // The waits add up: with five keys that all time out, the caller is blocked for five times
        // the limit.
        if (group.wait(kalvora::CWaits::get("BLOCKINGCALL", 90000)).outcomes.value(0).state
            == kalvora::CRequestGroup::eTimedOut) {
            read = false;
            logMain(Logsink::Debug, QStringLiteral("CGetSettingValuesNoAuthP2 : Not responding"));
        }
    }
    // One failed key is enough to give false here, though info still carries the keys that were
    // read.
    if (allRead)
        *allRead = read;
    return info;
}
