/*
 * Hands one mail action at a time to a worker thread. A start call copies the records into the
 * object, notes the action and starts the thread; run() then calls the blocking method of the
 * shared CMailcourier, stores the result and emits it. The page texts and the last error live in
 * CMailcourier and not here, so all thread objects share them.
 */
#include "csmtpsendthread.h"

#include "cmailcourier.h"
#include "mailcourierlog.h"

using Mailcourier::logMail;

CSmtpSendThread::CSmtpSendThread(QObject* parent)
    : QThread(parent)
{
}

CSmtpSendThread::~CSmtpSendThread()
{
    // The copies go with the object; the action must be over first.
    wait();
}

void CSmtpSendThread::startAction(int action, QThread::Priority priority)
{
    m_nAction = action;
    start(priority);
}

void CSmtpSendThread::StartSendEmail(const Mailcourier::SEMailConnectionInfo& info, const Mailcourier::SEmailData& data,
                                     QThread::Priority priority)
{
    logMail(Logsink::Info, QStringLiteral("Start SMTP Sender Thread for Send Email"));
    if (isRunning()) {
        logMail(Logsink::Warning, QStringLiteral("The SMTP sender thread is still busy; the request is ignored."));
        return;
    }
    // Stored only after the busy check, because run() reads these members without a lock while an
    // action is in progress.
    m_connectionInfo = info;
    m_emailData = data;
    startAction(eActionSend, priority);
}

void CSmtpSendThread::StartSMTPConnectionCheck(const Mailcourier::SEMailConnectionInfo& info, QThread::Priority priority)
{
    logMail(Logsink::Info, QStringLiteral("Start SMTP Sender Thread for Connection Check, User Address: %1").arg(info.smtp.user));
    if (isRunning()) {
        logMail(Logsink::Warning, QStringLiteral("The SMTP sender thread is still busy; the request is ignored."));
        return;
    }
    m_connectionInfo = info;
    startAction(eActionCheck, priority);
}

void CSmtpSendThread::run()
{
    // Drops the result of an earlier action, so GetLastResult() gives -1 while this one runs.
    m_nLastResult = -1;
    logMail(Logsink::Info, QStringLiteral("Run SMTP Sender Thread, Action Type: %1").arg(m_nAction));
    CMailcourier& courier = CMailcourier::GetInstance();
    int result = -1;
    if (m_nAction == eActionSend)
        result = courier.SendEmail(m_connectionInfo, m_emailData);
    else if (m_nAction == eActionCheck)
        result = courier.SMTPConnectionCheck(m_connectionInfo);
    // Stored before the signal, so a receiver that asks GetLastResult() already finds this
    // action's result.
    m_nLastResult = result;
    emit SignalDone(result, courier.GetLastErrorMessage());
}

Mailcourier::SEMailConnectionInfo CSmtpSendThread::GetConnectionInfo() const
{
    return m_connectionInfo;
}

int CSmtpSendThread::GetLastResult() const
{
    return m_nLastResult;
}

QString CSmtpSendThread::GetLastErrorMessage() const
{
    return CMailcourier::GetInstance().GetLastErrorMessage();
}

void CSmtpSendThread::SetAuthSuccessMessage(const QString& text)
{
    CMailcourier::GetInstance().SetOAuthSuccessMessage(text);
}

void CSmtpSendThread::SetAuthFailMessage(const QString& text)
{
    CMailcourier::GetInstance().SetOAuthFailMessage(text);
}
