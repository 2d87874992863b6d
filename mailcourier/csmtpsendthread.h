#pragma once
// Runs one mail action (send a message, or check the account) on its own
// thread and reports its result through SignalDone, which reaches receivers
// on other threads queued. The records are copied when the action starts.

#include "mailcourier_global.h"
#include "mailcourierrecords.h"

#include <QString>
#include <QThread>

class MAILCOURIER_EXPORT CSmtpSendThread : public QThread
{
    Q_OBJECT
public:
    enum EAction { eActionNone = 0, eActionSend = 1, eActionCheck = 2 };

    explicit CSmtpSendThread(QObject* parent = nullptr);
    ~CSmtpSendThread() override;

    void StartSendEmail(const Mailcourier::SEMailConnectionInfo& info, const Mailcourier::SEmailData& data,
                        QThread::Priority priority = QThread::NormalPriority);
    void StartSMTPConnectionCheck(const Mailcourier::SEMailConnectionInfo& info,
                                  QThread::Priority priority = QThread::NormalPriority);

    Mailcourier::SEMailConnectionInfo GetConnectionInfo() const;
    // -1 until an action has finished.
    int GetLastResult() const;
    QString GetLastErrorMessage() const;

    // Page texts for every later authorisation in the process.
    void SetAuthSuccessMessage(const QString& text);
    void SetAuthFailMessage(const QString& text);

signals:
    void SignalDone(int result, const QString& message);

protected:
    void run() override;

private:
    void startAction(int action, QThread::Priority priority);

    QAtomicInt m_nLastResult {-1};
    int m_nAction = eActionNone;
    Mailcourier::SEMailConnectionInfo m_connectionInfo;
    Mailcourier::SEmailData m_emailData;
};
