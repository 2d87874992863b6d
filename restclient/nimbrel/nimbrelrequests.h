#pragma once
// The cloud tracing service's requests: log-in, log-out, the tracing of an
// uploaded image and the account check. All POST JSON bodies below the
// service's base URL.

#include "cnimbrelapibase.h"

#include <QString>
#include <QVector>

namespace kpnimbrelwebclient {
namespace nimbrel {

struct SPoint
{
    double x = 0.0;
    double y = 0.0;
};

struct SOutline
{
    qint64 bitmask = 0;
    QVector<SPoint> points;
};

struct SLandmarkPoint
{
    double x = 0.0;
    double y = 0.0;
    qint64 bitmask = 0;
};

struct STracingResult
{
    QVector<SOutline> outlines;
    QVector<SLandmarkPoint> hardTissueLandmarks;
    QVector<SLandmarkPoint> softTissueLandmarks;
};

class CAuthLoginPOST : public CApiBase
{
    Q_OBJECT
public:
    explicit CAuthLoginPOST(kprestclient::IHttpClient* client);
    QString email;
    QString password;
    QString session;
    int errorCode = 0;

protected:
    void makeRequest() override;
    void parseReply() override;
};

class CAuthLogoutPOST : public CApiBase
{
    Q_OBJECT
public:
    explicit CAuthLogoutPOST(kprestclient::IHttpClient* client);
    QString session;
    int errorCode = 0;
    QString errorMessage;

protected:
    void makeRequest() override;
    void parseReply() override;
};

class CCephRequestPOST : public CApiBase
{
    Q_OBJECT
public:
    explicit CCephRequestPOST(kprestclient::IHttpClient* client);
    QString bucket;
    QString keyname;
    int planUsgId = 0;
    QString session;
    int errorCode = 0;
    STracingResult result;

protected:
    void makeRequest() override;
    void parseReply() override;
};

// The account check of the Service settings page.
class CAuthVerifyPOST : public CApiBase
{
    Q_OBJECT
public:
    explicit CAuthVerifyPOST(kprestclient::IHttpClient* client);
    QString email;
    QString password;
    int errorCode = 0;
    QString errorMessage;

protected:
    void makeRequest() override;
    void parseReply() override;
};

} // namespace nimbrel
} // namespace kpnimbrelwebclient
