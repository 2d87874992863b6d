/*
 * Builds one HTTP client and four data objects on top of it, registers them with the process-wide
 * CCommonstore and withdraws them on destruction, so code that asks the hub gets this fixture's
 * objects. The job recorder takes the job manager's place and keeps each request as plain strings.
 * The two query helpers ask the server again instead of using the hub's loaded data, so a test can
 * compare what was stored with what the tab holds. As the hub is shared, two fixtures alive at
 * once would overwrite each other's entries, and the first one destroyed would clear them for
 * both.
 */
#pragma once
// The data hub of a patient-tab test: HTTP client, settings with the demo
// clinic's patient-list defaults, account, patient and recordset data, and a
// recorder of the job actions the plug-in requests.

#include "account/caccountinfo.h"
#include "chttpclient.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "ijobmanager.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "sjobitem.h"
#include "transfer/cfiletransferhelper.h"

#include <QObject>
#include <QStringList>

#include <memory>

// Strings taken from the SJobItem during the slot call, so a record does not depend on how long
// the item lives. Component, command and parameter stay empty for an action sent without an item.
struct SJobAction
{
    QString action;
    QString component;
    QString command;
    QString parameter;
};

class CJobRecorder : public QObject, public kalvora::IJobManager
{
    Q_OBJECT
public:
    QList<SJobAction> actions;
    // The component alone decides the form: with "open", "tab" and "show" the entry is
    // "open:tab:show", without a component just "open". The parameter is never part of it and has
    // to be read from actions.
    QStringList names() const
    {
        QStringList list;
        for (const SJobAction& a : actions)
            list << (a.component.isEmpty() ? a.action : a.action + QLatin1Char(':') + a.component + QLatin1Char(':') + a.command);
        return list;
    }

public slots:
    void slotJobAction(const QString& strJobAction, SJobItem* pItem) override
    {
        SJobAction a {strJobAction, {}, {}, {}};
        if (pItem) {
            a.component = pItem->strComponent;
            a.command = pItem->strCommand;
            a.parameter = pItem->strParameter;
        }
        actions.append(a);
    }
    void slotSetTabBarEnable(bool) override {}
};

class CHubFixture
{
public:
    explicit CHubFixture(const QString& baseUrl, const QString& token = QString())
    {
        m_client.setBaseUrl(baseUrl);
        if (!token.isEmpty())
            m_client.setBearerToken(token);
        m_settings = std::make_unique<kalvora::CSettingData>(&m_client);
        // Starting values only; a test that needs others changes them through settings() after
        // construction.
        auto* env = m_settings->getSharingSettingData()->getEnvironment();
        env->setDefaultListType(kalvora::eRecentlyViewed);
        env->setNumberList(15);
        env->setAutomaticallySelectPatient(true);
        env->setAutomaticallyShowPatientImage(true);
        m_settings->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(false);
        m_account = std::make_unique<kalvora::CAccountInfo>(&m_client);
        m_patients = std::make_unique<kalvora::CPatientData>(&m_client);
        m_recordsets = std::make_unique<kalvora::CRecordsetData>(&m_client);
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        // The hub receives plain pointers, and the fixture remains the owner.
        hub.setHttpClient(&m_client);
        hub.setSettingData(m_settings.get());
        hub.setAccountInfo(m_account.get());
        hub.setPatientData(m_patients.get());
        hub.setRecordsetData(m_recordsets.get());
    }
    // The body runs before the members are destroyed, so the hub's pointers are cleared while
    // their targets still exist.
    ~CHubFixture()
    {
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        hub.setHttpClient(nullptr);
        hub.setSettingData(nullptr);
        hub.setAccountInfo(nullptr);
        hub.setPatientData(nullptr);
        hub.setRecordsetData(nullptr);
    }

    kprestclient::CHttpClient& client() { return m_client; }
    kalvora::CSettingData* settings() { return m_settings.get(); }
    kalvora::CAccountInfo* account() { return m_account.get(); }
    kalvora::CPatientData* patients() { return m_patients.get(); }
    kalvora::CRecordsetData* recordsets() { return m_recordsets.get(); }

    // The patient's images of image type `modality` the server lists; *read false when
    // the list could not be read.
    QStringList serverImages(const QString& chartNo, int modality, bool* read)
    {
        // `read` is written without a check and must not be null.
        QVector<kpquellarclient::x9ds::SImageInfo> images;
        *read = kalvora::CFileTransferHelper::getPatientImageList(&m_client, chartNo, &images) == 0;
        QStringList names;
        for (const kpquellarclient::x9ds::SImageInfo& image : images)
            if (image.modality == modality)
                names << image.strImgFileName;
        return names;
    }
    // The rows of `fileName` in the visit `key`, as the server reads them now.
    int visitRows(const QString& chartNo, const kalvora::SRecordsetKey& key, const QString& fileName)
    {
        // A separate object, so the recordsets held by the hub stay as the test left them.
        kalvora::CRecordsetData data(&m_client);
        data.setChartNo(chartNo);
        data.loadRecordsetsFromServer();
        data.loadRecordsetImagesFromServer(key);
        int rows = 0;
        // Counts instead of stopping at the first match, so a file registered twice in the visit
        // gives 2.
        for (const kalvora::CRecordsetImage& image : data.getRecordsetImages(key))
            rows += image.getFileName() == fileName ? 1 : 0;
        return rows;
    }

private:
    // Declared first and so destroyed last: the objects below were given its address.
    kprestclient::CHttpClient m_client;
    std::unique_ptr<kalvora::CSettingData> m_settings;
    std::unique_ptr<kalvora::CAccountInfo> m_account;
    std::unique_ptr<kalvora::CPatientData> m_patients;
    std::unique_ptr<kalvora::CRecordsetData> m_recordsets;
};
