#pragma once
// The recently viewed, scheduled and added patient lists: one body, one
// reply; only the path differs.

#include "capibase.h"
#include "ssearchedpatientinfo.h"

namespace kpquellarclient {
namespace x9ds {

class CPostRecentPatientsBase : public CApiBase
{
    Q_OBJECT
public:
    // inputs
    QString accountName;
    int doctorAccountSelect = -1; // -1: "second" is not sent
    int pageNum = 0;
    int numItems = 0;
    // outputs
    int errorCode = 0;
    QVector<SSearchedPatientInfo> searchedPatientList; // at most numItems when that is set

protected:
    CPostRecentPatientsBase(kprestclient::IHttpClient* client, const QString& urlPath);
    void buildRequest() final;
    void parseReply() final;

private:
    QString m_urlPath;
};

class CPostPatientsByNumListForRecentlyViewed : public CPostRecentPatientsBase
{
    Q_OBJECT
public:
    explicit CPostPatientsByNumListForRecentlyViewed(kprestclient::IHttpClient* client);
};

class CPostPatientsByNumListForRecentlyScheduled : public CPostRecentPatientsBase
{
    Q_OBJECT
public:
    explicit CPostPatientsByNumListForRecentlyScheduled(kprestclient::IHttpClient* client);
};

class CPostPatientsByRecentlyAdded : public CPostRecentPatientsBase
{
    Q_OBJECT
public:
    explicit CPostPatientsByRecentlyAdded(kprestclient::IHttpClient* client);
};

} // namespace x9ds
} // namespace kpquellarclient
