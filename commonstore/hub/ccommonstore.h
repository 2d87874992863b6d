/*
 * Holds pointers to shared data objects, and two texts, behind the one instance that getInstance
 * returns. Each pointer is null until its setter is called, so a reader has to test it before use.
 * The accessors take no lock; threads that set and read the same member need their own order.
 */
#pragma once
// The process-wide board of pointers to the main program's shared data objects.
// It owns nothing.

#include "commonstore_global.h"

#include <QString>

namespace kprestclient {
// Names alone are enough here, as only pointers are stored; code that calls into one of these
// objects includes its header.
class CHttpClient;
}

namespace kalvora {

class CAccountInfo;
class CSettingData;
class CPatientData;
class CRecordsetData;
class CAnalysisData;

class COMMONSTORE_EXPORT CCommonstore
{
public:
    static CCommonstore& getInstance();

    // A copy takes the present pointers and texts, but what is set on it later does not reach the
    // shared instance, so callers keep the reference.
    CCommonstore(const CCommonstore&) = default;
    CCommonstore(CCommonstore&&) = default;
    CCommonstore& operator=(const CCommonstore&) = default;
    CCommonstore& operator=(CCommonstore&&) = default;
    ~CCommonstore() = default;

    CAccountInfo* getAccountInfo() const { return m_accountInfo; }
    // As with the other pointer setters, the former object is not deleted. Whoever destroys an
    // object has to set null or a successor here, or the getter returns a dangling pointer.
    void setAccountInfo(CAccountInfo* value) { m_accountInfo = value; }
    CSettingData* getSettingData() const { return m_settingData; }
    void setSettingData(CSettingData* value) { m_settingData = value; }
    CPatientData* getPatientData() const { return m_patientData; }
    void setPatientData(CPatientData* value) { m_patientData = value; }
    CRecordsetData* getRecordsetData() const { return m_recordsetData; }
    void setRecordsetData(CRecordsetData* value) { m_recordsetData = value; }
    CAnalysisData* getAnalysisData() const { return m_analysisData; }
    void setAnalysisData(CAnalysisData* value) { m_analysisData = value; }
    kprestclient::CHttpClient* getHttpClient() const { return m_httpClient; }
    void setHttpClient(kprestclient::CHttpClient* value) { m_httpClient = value; }
    QString getAppDataLocation() const { return m_appDataLocation; }
    void setAppDataLocation(QString value) { m_appDataLocation = std::move(value); }
    QString getServerVersion() const { return m_serverVersion; }
    void setServerVersion(const QString& value) { m_serverVersion = value; }

private:
    // Private, so that a first object can come only from getInstance.
    CCommonstore() = default;

    CAccountInfo* m_accountInfo = nullptr;
    CSettingData* m_settingData = nullptr;
    CPatientData* m_patientData = nullptr;
    CRecordsetData* m_recordsetData = nullptr;
    CAnalysisData* m_analysisData = nullptr;
    kprestclient::CHttpClient* m_httpClient = nullptr;
    QString m_appDataLocation {QLatin1String("")};
    QString m_serverVersion;
};

} // namespace kalvora
