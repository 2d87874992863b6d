#pragma once
// One cephalogram traced by the cloud tracing service: log-in (asking for the
// account when the stored one is refused), upload to the service's object
// storage, the tracing request, log-out, and the point landmarks written as
// the result file the tracing object reads. Every failure is told on the way.

#include "chttpclient.h"
#include "nimbrel/nimbrelrequests.h"
#include "settings/csharingsettingdata.h"

#include <QObject>
#include <QString>

class Bucketlink;
class QProgressDialog;
class QWidget;

class CDoviDadaTracingNimbrel : public QObject
{
    Q_OBJECT
public:
    explicit CDoviDadaTracingNimbrel(QObject* parent);
    ~CDoviDadaTracingNimbrel() override;

    // 0 when the service traced the image and the result file was written
    // (or its failed write logged); -1 otherwise, the user told why.
    int run(const QString& imagePath, const QString& outputFolder);
    int logIn(const QString& id, const QString& password);
    int requestTracing(const QString& objectKey);
    void logOut();
    // False when the file could not be written.
    bool writeResultFile(const QString& imagePath, const QString& outputFolder);

    void setPlanUsgId(int value) { m_planUsgId = value; }
    QProgressDialog* progressDialog() const { return m_pProgress; }
    kprestclient::CHttpClient& httpClient() { return m_client; }
    const kpnimbrelwebclient::nimbrel::STracingResult& tracingResult() const { return m_result; }

private:
    QString upload(const QString& imagePath);
    // Stores the account in the shared settings and saves them; told when that fails.
    void rememberAccount(kalvora::CSharingSettingData::CService* service, const QString& id, const QString& password);
    void configureStorage(Bucketlink* storage) const;
    // Deletes the uploaded image from the bucket; a refusal is only logged.
    void removeUploadedObject(const QString& key);
    QWidget* parentWidget() const;
    // The nested wait around one request: true when it finished in time.
    static int syncWait();

    QProgressDialog* m_pProgress = nullptr;
    kprestclient::CHttpClient m_client;
    QString m_session;
    int m_planUsgId = 0;
    kpnimbrelwebclient::nimbrel::STracingResult m_result;
};
