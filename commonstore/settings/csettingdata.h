#pragma once
// The holder of all settings of the running program: the shared settings and
// the local settings. It reads no file and sends no request.

#include "commonstore_global.h"
#include "data/adata.h"
#include "settings/clocalsettingdata.h"
#include "settings/csharingsettingdata.h"

#include <optional>

namespace kalvora {

class COMMONSTORE_EXPORT CSettingData : public AData
{
    Q_OBJECT
public:
    explicit CSettingData(kprestclient::CHttpClient* client);
    CSettingData(kprestclient::CHttpClient* client, const CSettingData& other);
    ~CSettingData() override;

    // Copies the client and the load state, then both settings (with the
    // stored local ones and the sharing base); no signal.
    CSettingData& operator=(const CSettingData& other);
    CSettingData& operator=(CSettingData&& other);

    // Every shared and local setting equal; the client, the state and the
    // stored local settings take no part.
    bool operator==(const CSettingData& other) const;
    bool operator!=(const CSettingData& other) const { return !(*this == other); }

    CSharingSettingData* getSharingSettingData() { return &m_sharingSettingData; }
    const CSharingSettingData& refSharingSettingData() const { return m_sharingSettingData; }
    CLocalSettingData* getLocalSettingData() { return &m_localSettingData; }
    const CLocalSettingData& refLocalSettingData() const { return m_localSettingData; }

    // Installation defaults; keys not listed keep their values.
    void setDefaultSharingSettings();
    void setDefaultLocalSettings();

    // The local settings as a local setting document last held them (read or
    // written): a later write can tell what this holder changed from what a
    // file holds. Empty while no local document was read or written.
    CLocalSettingData* getStoredLocalSettingData() { return &m_storedLocalSettingData; }
    const CLocalSettingData& refStoredLocalSettingData() const { return m_storedLocalSettingData; }

    // The shared settings as this holder last took them from the sharing
    // file or the server, or last stored them on the server: what a later
    // store tells this holder's own changes by. Null while none was taken.
    const CSharingSettingData* sharingBase() const { return m_sharingBase ? &*m_sharingBase : nullptr; }
    void setSharingBase(const CSharingSettingData& base) { m_sharingBase = base; }

private:
    CSharingSettingData m_sharingSettingData;
    CLocalSettingData m_localSettingData;
    CLocalSettingData m_storedLocalSettingData;
    std::optional<CSharingSettingData> m_sharingBase;
};

} // namespace kalvora
