/*
 * Answers two separate questions about a guarded operation: whether the logged-in account has the
 * right to it, and whether the security code must be typed first. The rights are read from the
 * account at each check, the settings once, while the object is built. Neither check calls the
 * other, so a caller that needs both has to ask both. Settings and code check each send one
 * request through a local CRequestGroup and wait for it up to a common limit.
 */
#include "cfeaturesecurity.h"

#include "account/caccountinfo.h"
#include "hub/ccommonstore.h"
#include "cuifxmessagedialog.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "logsink.h"
#include "settings/cgetsettingvalues.h"
#include "settings/cpostsecuritycode.h"
#include "transfer/crequestgroup.h"
#include "translation.h"

#include <QWidget>

namespace {

const char* const kComponent = "CommonModule";

void logLine(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kComponent, level, text);
}

// "TRUE" and "True" count; "1", "yes" or an empty text do not.
bool isTrue(const QString& value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int blockingWait()
{
    return kalvora::CWaits::get("BLOCKINGCALL", 90000);
}

} // namespace

// The widget serves only as parent of the warning and does not own this object, hence the null
// QObject parent. The QPointer turns null if the widget is destroyed first.
CFeatureSecurity::CFeatureSecurity(QWidget* parent)
    : QObject(nullptr), m_pParent(parent)
{
    load();
}

void CFeatureSecurity::load()
{
    auto* request = new kpquellarclient::settings::CGetSettingValues(kalvora::CCommonstore::getInstance().getHttpClient());
    request->section = QStringLiteral("FeatureSecurity");
    kalvora::CRequestGroup group;
    // With the group as context object, the connection ends when the group is destroyed at the end
    // of the function.
    connect(request, &kpquellarclient::CApiBase::signalError, &group, [](QNetworkReply::NetworkError error) {
        logLine(Logsink::Info, QStringLiteral("Failed to get feature security: %1").arg(int(error)));
    });
    const int member = group.add(request, QStringLiteral("CGetSettingValues"), [this, request](bool ok, int networkError, int errorCode) {
        if (!ok) {
            // Leaving before m_bLoaded is set makes isAskEnabled() demand the code for every
            // guarded kind.
            logLine(Logsink::Info, QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                       .arg(networkError)
                                       .arg(errorCode));
            return;
        }
        // Set by a successful answer even if it has no entries. The section then counts as read,
        // the flags keep their false, and no code is asked for.
        m_bLoaded = true;
        for (const kpquellarclient::settings::SSettingValue& entry : qAsConst(request->values))
            applyValue(entry.key, entry.value);
    });
    // A request that was not sent has no answer to wait for.
    if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent) {
        logLine(Logsink::Warning, QStringLiteral("Failed to get feature security."));
        return;
    }
    // The group has one request, so its outcome is at index 0; value() gives a default outcome
    // instead of reading past an empty list.
    if (group.wait(blockingWait()).outcomes.value(0).state == kalvora::CRequestGroup::eTimedOut)
        logLine(Logsink::Debug, QStringLiteral("CGetSettingValues : Not responding"));
}

void CFeatureSecurity::applyValue(const QString& key, const QString& value)
{
    // Keys match in upper or lower case. Unknown keys are ignored, and when a key comes twice the
    // later entry wins.
    const auto is = [&key](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("isEnabled"))
        m_bEnabled = isTrue(value);
    else if (is("securityCode"))
        m_strSecurityCode = value;
    else if (is("askOnModifyingSharedData"))
        m_bAskOnModifyingSharedData = isTrue(value);
    else if (is("askOnModifyingPatient"))
        m_bAskOnModifyingPatient = isTrue(value);
    else if (is("askOnDeletingData"))
        m_bAskOnDeletingData = isTrue(value);
    else if (is("askOnTransferringData"))
        m_bAskOnTransferringData = isTrue(value);
    else if (is("askOnExportingData"))
        m_bAskOnExportingData = isTrue(value);
    else if (is("askOnModifyingData"))
        m_bAskOnModifyingData = isTrue(value);
}

bool CFeatureSecurity::checkAccess(EActionType type)
{
    kpquellarclient::x9ds::SAccountInfo user;
    if (kalvora::CAccountInfo* account = kalvora::CCommonstore::getInstance().getAccountInfo())
        user = account->getLoginedUser();
    // Starts as refused, so a type outside the enum matches no case and is denied.
    bool allowed = false;
    switch (type) {
    case eModifySharedData: allowed = user.bSharedContentsEdit; break;
    case eModifyPatient: allowed = user.bPatientAddModify; break;
    case eDeleteData: allowed = user.bDataDel; break;
    case eTransferData: allowed = user.bDataTransfer; break;
    case eExportData: allowed = user.bDataExport; break;
    case eModifyData: allowed = user.bDataAddModify; break;
    }
    if (allowed)
        return true;
    kalvora::showMessageBox(kalvora::msg("WARNING"),
                            kalvora::msg("The function has not been enabled in %1 user account.")
                                .arg(user.strAccountName),
                            2, m_pParent, true, false, false);
    return false;
}

// The unread section is covered by a range check from 0 to 5, which relies on the enum being
// contiguous: a kind added after eModifyData would fall outside it until the upper bound is moved.
bool CFeatureSecurity::isAskEnabled(EActionType type) const
{
    // An unreadable section fails closed: the server must accept the code.
    if (!m_bLoaded)
        return type >= eModifySharedData && type <= eModifyData;
    // The master switch: when it is off, the flags of the single kinds have no effect.
    if (!m_bEnabled)
        return false;
    switch (type) {
    case eModifySharedData: return m_bAskOnModifyingSharedData;
    case eModifyPatient: return m_bAskOnModifyingPatient;
    case eDeleteData: return m_bAskOnDeletingData;
    case eTransferData: return m_bAskOnTransferringData;
    case eExportData: return m_bAskOnExportingData;
    case eModifyData: return m_bAskOnModifyingData;
    }
    return false;
}

bool CFeatureSecurity::verifySecurityCode(const QString& code)
{
    auto* request = new kpquellarclient::settings::CPostSecurityCode(kalvora::CCommonstore::getInstance().getHttpClient());
    request->securityCode = code;
    // False until the callback says otherwise, so an unsent or failed request refuses the code.
    // Declared before the group, it is also destroyed after it, which keeps the captured reference
    // valid for as long as the group exists.
    bool accepted = false;
    kalvora::CRequestGroup group;
    connect(request, &kpquellarclient::CApiBase::signalError, &group, [](QNetworkReply::NetworkError error) {
        logLine(Logsink::Info, QStringLiteral("Failed to get security security: %1").arg(int(error)));
    });
    const int member = group.add(request, QStringLiteral("CPostSecurityCode"), [&accepted, request](bool ok, int networkError, int errorCode) {
        // A successful answer alone is not enough: its errorCode must be 0 as well.
        if (ok)
            accepted = request->errorCode == 0;
        else
            logLine(Logsink::Info, QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                       .arg(networkError)
                                       .arg(errorCode));
    });
    if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent) {
        logLine(Logsink::Warning, QStringLiteral("Failed to get security code."));
        return false;
    }
    if (group.wait(blockingWait()).outcomes.value(0).state == kalvora::CRequestGroup::eTimedOut)
        logLine(Logsink::Debug, QStringLiteral("CPostSecurityCode : Not responding"));
    return accepted;
}
