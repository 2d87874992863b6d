#include "ccreatebase.h"

#include "logsink.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace kpquellarclient {

namespace {

// A create sent without an answer and not found since: the snapshot taken
// before its first send and what each of its attempts sent.
struct SUnsettled
{
    QStringList known;
    bool snapshotRead = false;
    QList<QJsonObject> attempts;
};

QMutex& unsettledLock()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, SUnsettled>& unsettled()
{
    static QHash<QString, SUnsettled> attempts;
    return attempts;
}

bool takeUnsettled(const QString& key, SUnsettled* entry)
{
    QMutexLocker locker(&unsettledLock());
    const auto it = unsettled().constFind(key);
    if (it == unsettled().constEnd())
        return false;
    if (entry)
        *entry = it.value();
    return true;
}

void keepUnsettled(const QString& key, const SUnsettled& entry)
{
    QMutexLocker locker(&unsettledLock());
    unsettled().insert(key, entry);
}

void forgetUnsettled(const QString& key)
{
    QMutexLocker locker(&unsettledLock());
    unsettled().remove(key);
}

QJsonDocument errorReply(int code, const QString& message)
{
    return QJsonDocument(QJsonObject {{QStringLiteral("errorCode"), code}, {QStringLiteral("errorMessage"), message}});
}

void log(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Info, text); }

} // namespace

CCreateBase::CCreateBase(kprestclient::IHttpClient* client, EMethod method)
    : CApiBase(client, method)
{
}

QString CCreateBase::newAttemptId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

bool CCreateBase::isUnsettled(const QString& key) { return takeUnsettled(key, nullptr); }

QString CCreateBase::identityKey(int method, const QString& path, const QString& attemptId)
{
    return QString::number(method) + QLatin1Char(' ') + path + QStringLiteral(" #") + attemptId;
}

QString CCreateBase::attemptKey() const
{
    return QString::number(m_method) + QLatin1Char(' ') + m_url.toString(QUrl::FullyEncoded) + QLatin1Char(' ')
           + QString::fromUtf8(m_requestJson.toJson(QJsonDocument::Compact));
}

QJsonObject CCreateBase::attemptContent() const { return m_requestJson.object(); }

CApiBase* CCreateBase::newContentCheck(const QJsonObject&) { return nullptr; }

bool CCreateBase::contentIsOwn(CApiBase*, const QJsonObject&) { return true; }

bool CCreateBase::holdsSend()
{
    m_key = m_attemptId.isEmpty() ? attemptKey() : identityKey(m_method, m_url.path(), m_attemptId);
    m_content = attemptContent();
    m_outcome = eNotSent;
    m_bLost = false;
    SUnsettled entry;
    if (takeUnsettled(m_key, &entry)) {
        // An earlier send of this record had no answer: the server is asked first.
        m_known = entry.known;
        m_bSnapshotRead = entry.snapshotRead;
        m_attempts = entry.attempts;
        m_bLost = true;
        log(QStringLiteral("%1 : an earlier send had no answer; looking for it first").arg(m_url.path()));
        lookUp(m_attempts.value(0), eSettleFirst);
        return true;
    }
    m_attempts.clear();
    m_known.clear();
    m_bSnapshotRead = false;
    m_sought = m_content;
    CApiBase* lookup = newLookup();
    if (!lookup) {
        m_bSending = true;
        return false;
    }
    delete lookup;
    switch (m_ahead) {
    case eAheadOnItsWay:
        m_bSendAfterAhead = true;
        return true;
    case eAheadRead:
    case eAheadFailed:
        m_known = m_aheadKnown;
        m_bSnapshotRead = m_ahead == eAheadRead;
        if (!m_bSnapshotRead)
            log(QStringLiteral("%1 : the server's list could not be read before the send").arg(m_url.path()));
        m_bSending = true;
        return false;
    case eNoAhead:
        break;
    }
    // What the server holds before the first send is never taken for this record.
    lookUp(m_content, eSnapshot);
    return true;
}

void CCreateBase::takeSnapshotAhead()
{
    if (m_ahead != eNoAhead || m_bSending || !lookupFromInputs())
        return;
    CApiBase* lookup = newLookup();
    if (!lookup)
        return;
    lookup->setParent(this);
    lookup->setTimeout(getTimeout());
    lookup->setShareable(false);
    connect(lookup, &CApiBase::signalFinished, this, [this, lookup](bool ok) { onSnapshotAhead(lookup, ok); });
    m_ahead = eAheadOnItsWay;
    if (lookup->send() == 0)
        return;
    lookup->deleteLater();
    m_ahead = eAheadFailed;
}

CCreateBase::ELookedUp CCreateBase::lookedUp(CApiBase* lookup, bool ok) const
{
    if (!ok)
        return lookup->isServersNotFound() ? eAbsent : eUnread;
    if (lookup->replyRead() == kprestclient::ERead::eUnreadable) {
        log(QStringLiteral("%1 : the lookup's answer holds no list").arg(m_url.path()));
        return eUnread;
    }
    return eListed;
}

void CCreateBase::onSnapshotAhead(CApiBase* lookup, bool ok)
{
    lookup->deleteLater();
    const ELookedUp looked = lookedUp(lookup, ok);
    m_ahead = looked == eUnread ? eAheadFailed : eAheadRead;
    m_aheadKnown = looked == eListed ? listedIds(lookup) : QStringList();
    if (!std::exchange(m_bSendAfterAhead, false))
        return;
    m_known = m_aheadKnown;
    m_bSnapshotRead = m_ahead == eAheadRead;
    if (!m_bSnapshotRead)
        // Sent all the same; a lost answer then cannot tell a record there before from this one.
        log(QStringLiteral("%1 : the server's list could not be read before the send").arg(m_url.path()));
    sendNow();
}

bool CCreateBase::isAnswerless(int networkError) const
{
    if (networkError == QNetworkReply::NoError || httpStatus() != 0)
        return false;
    // Refused before it reached the server, or an answer refused for its size.
    return networkError != QNetworkReply::ConnectionRefusedError && networkError != QNetworkReply::HostNotFoundError
           && networkError != QNetworkReply::UnknownContentError;
}

bool CCreateBase::holdsFinish(int networkError)
{
    if (!m_bSending)
        return false;
    m_bSending = false;
    if (networkError == QNetworkReply::NoError && getErrorCode() == 0) {
        m_outcome = eCreated;
        forgetUnsettled(m_key);
        return false;
    }
    if (!isAnswerless(networkError)) {
        m_outcome = eNotStored;
        forgetUnsettled(m_key);
        return false;
    }
    m_sought = m_content;
    CApiBase* probe = newLookup();
    if (!probe) {
        // A send that names its record itself replaces it when repeated.
        m_outcome = eNotStored;
        return false;
    }
    delete probe;
    m_bLost = true;
    m_attempts = {m_content};
    // Until found, a later create of this record looks first.
    keepUnsettled(m_key, SUnsettled {m_known, m_bSnapshotRead, m_attempts});
    log(QStringLiteral("%1 : no answer (%2); looking whether it was stored").arg(m_url.path()).arg(networkError));
    lookUp(m_content, eCheck);
    return true;
}

void CCreateBase::lookUp(const QJsonObject& content, EStep step)
{
    m_sought = content;
    CApiBase* lookup = newLookup();
    if (!lookup) {
        QTimer::singleShot(0, this, [this] { settle(eUnchecked, QNetworkReply::UnknownNetworkError); });
        return;
    }
    lookup->setParent(this);
    lookup->setTimeout(getTimeout());
    lookup->setShareable(false);
    connect(lookup, &CApiBase::signalFinished, this, [this, lookup, step](bool ok) { onLookedUp(lookup, ok, step); });
    if (lookup->send() == 0)
        return;
    lookup->deleteLater();
    QTimer::singleShot(0, this, [this, step] {
        if (step == eSnapshot) {
            log(QStringLiteral("%1 : the server's list could not be read before the send").arg(m_url.path()));
            sendNow();
            return;
        }
        settle(eUnchecked, QNetworkReply::UnknownNetworkError);
    });
}

void CCreateBase::onLookedUp(CApiBase* lookup, bool ok, EStep step)
{
    lookup->deleteLater();
    const ELookedUp looked = lookedUp(lookup, ok);
    // Answered "none of that name": nothing there.
    const bool absent = looked == eAbsent;
    // A list that is not there at all is unread, never "not stored".
    if (looked == eUnread) {
        if (step == eSnapshot) {
            // Sent all the same; a lost answer then cannot tell a record there before from this one.
            log(QStringLiteral("%1 : the server's list could not be read before the send").arg(m_url.path()));
            sendNow();
            return;
        }
        log(QStringLiteral("%1 : the check failed; the record may have been stored").arg(m_url.path()));
        const int error = lookup->getNetworkError();
        settle(eUnchecked, step == eSettleFirst && error != QNetworkReply::NoError ? error : getNetworkError());
        return;
    }
    if (step == eSnapshot) {
        m_known = absent ? QStringList() : listedIds(lookup);
        m_bSnapshotRead = true;
        sendNow();
        return;
    }
    if (!absent) {
        for (int i = 0; i < m_attempts.size(); ++i) {
            if (!findOwn(lookup, m_known, m_attempts.at(i)))
                continue;
            if (!m_bSnapshotRead) {
                // Equal to an attempt, but it may have been there before the first send.
                log(QStringLiteral("%1 : an equal record is stored; without the list from before the send "
                                   "it cannot be told from this one")
                        .arg(m_url.path()));
                settle(eUnchecked, step == eCheck ? getNetworkError() : int(QNetworkReply::UnknownNetworkError));
                return;
            }
            found(i, step);
            return;
        }
    }
    notFound(step);
}

void CCreateBase::found(int attempt, EStep step)
{
    CApiBase* check = newContentCheck(m_attempts.at(attempt));
    if (!check) {
        log(QStringLiteral("%1 : the earlier send was stored; it is taken").arg(m_url.path()));
        forgetUnsettled(m_key);
        settle(m_attempts.at(attempt) == m_content ? eFoundFirst : eFoundEarlier, QNetworkReply::NoError);
        return;
    }
    check->setParent(this);
    check->setTimeout(getTimeout());
    check->setShareable(false);
    connect(check, &CApiBase::signalFinished, this,
            [this, check, attempt, step](bool ok) { onContentRead(check, ok, attempt, step); });
    if (check->send() != 0) {
        check->deleteLater();
        QTimer::singleShot(0, this, [this] { settle(eUnchecked, QNetworkReply::UnknownNetworkError); });
    }
}

void CCreateBase::onContentRead(CApiBase* check, bool ok, int attempt, EStep step)
{
    check->deleteLater();
    if (!ok) {
        log(QStringLiteral("%1 : the stored file could not be read; the record may have been stored").arg(m_url.path()));
        settle(eUnchecked, step == eCheck ? getNetworkError() : int(QNetworkReply::UnknownNetworkError));
        return;
    }
    if (!contentIsOwn(check, m_attempts.at(attempt))) {
        log(QStringLiteral("%1 : a record of that name holds another file; it is not this one").arg(m_url.path()));
        notFound(step);
        return;
    }
    log(QStringLiteral("%1 : the earlier send was stored; it is taken").arg(m_url.path()));
    forgetUnsettled(m_key);
    settle(m_attempts.at(attempt) == m_content ? eFoundFirst : eFoundEarlier, QNetworkReply::NoError);
}

void CCreateBase::notFound(EStep step)
{
    if (step == eSettleFirst) {
        // The earlier send was not stored: this one is a first send, after a snapshot of its own.
        m_attempts.clear();
        forgetUnsettled(m_key);
        lookUp(m_content, eSnapshot);
        return;
    }
    log(QStringLiteral("%1 : the send without an answer was not stored").arg(m_url.path()));
    settle(eNotFound, getNetworkError());
}

void CCreateBase::sendNow()
{
    m_bSending = true;
    sendHeld();
}

void CCreateBase::settle(EOutcome outcome, int networkError)
{
    m_outcome = outcome;
    switch (outcome) {
    case eFoundFirst:
    case eFoundEarlier:
        finishHeld(QNetworkReply::NoError, errorReply(0, QString()));
        break;
    case eNotFound:
        finishHeld(networkError == QNetworkReply::NoError ? int(QNetworkReply::UnknownNetworkError) : networkError,
                   errorReply(kNotStoredAfterLoss, QStringLiteral("The record was not stored")));
        break;
    default:
        finishHeld(networkError == QNetworkReply::NoError ? int(QNetworkReply::UnknownNetworkError) : networkError,
                   errorReply(kMayBeStored, QStringLiteral("The record may have been stored")));
        break;
    }
}

} // namespace kpquellarclient
