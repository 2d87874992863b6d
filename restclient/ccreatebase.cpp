#include "ccreatebase.h"

#include "logsink.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

namespace kpquellarclient {

namespace {

// Creates sent without an answer and not found since: the records known
// before their first send, by attempt key.
QMutex& unsettledLock()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, QStringList>& unsettled()
{
    static QHash<QString, QStringList> attempts;
    return attempts;
}

bool takeUnsettled(const QString& key, QStringList* known)
{
    QMutexLocker locker(&unsettledLock());
    const auto it = unsettled().constFind(key);
    if (it == unsettled().constEnd())
        return false;
    *known = it.value();
    return true;
}

void keepUnsettled(const QString& key, const QStringList& known)
{
    QMutexLocker locker(&unsettledLock());
    unsettled().insert(key, known);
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

CCreateBase::CCreateBase(kprestclient::IHttpClient* client, int method)
    : CApiBase(client, method)
{
}

bool CCreateBase::isUnsettled(const QString& key)
{
    QStringList known;
    return takeUnsettled(key, &known);
}

QString CCreateBase::attemptKey() const
{
    return QString::number(m_method) + QLatin1Char(' ') + m_url.toString(QUrl::FullyEncoded) + QLatin1Char(' ')
           + QString::fromUtf8(m_requestJson.toJson(QJsonDocument::Compact));
}

bool CCreateBase::holdsSend()
{
    m_key = attemptKey();
    m_outcome = eNotSent;
    m_bLost = false;
    QStringList known;
    if (takeUnsettled(m_key, &known)) {
        // An earlier send of this record had no answer: the server is asked first.
        m_known = known;
        m_bLost = true;
        log(QStringLiteral("%1 : an earlier send had no answer; looking for it first").arg(m_url.path()));
        lookUp(newLookup(), true);
        return true;
    }
    m_bSending = true;
    return false;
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
    CApiBase* lookup = newLookup();
    if (!lookup) {
        // A send that names its record itself replaces it when repeated.
        m_outcome = eNotStored;
        return false;
    }
    m_bLost = true;
    // Until found, a later create of this record looks first.
    keepUnsettled(m_key, m_known);
    log(QStringLiteral("%1 : no answer (%2); looking whether it was stored").arg(m_url.path()).arg(networkError));
    lookUp(lookup, false);
    return true;
}

void CCreateBase::lookUp(CApiBase* lookup, bool beforeSend)
{
    if (!lookup) {
        QTimer::singleShot(0, this, [this] { settle(eUnchecked, QNetworkReply::UnknownNetworkError); });
        return;
    }
    lookup->setParent(this);
    lookup->setTimeout(getTimeout());
    lookup->setShareable(false);
    connect(lookup, &CApiBase::signalFinished, this,
            [this, lookup, beforeSend](bool ok) { onLookedUp(lookup, ok, beforeSend); });
    if (lookup->send() != 0) {
        lookup->deleteLater();
        QTimer::singleShot(0, this, [this] { settle(eUnchecked, QNetworkReply::UnknownNetworkError); });
    }
}

void CCreateBase::onLookedUp(CApiBase* lookup, bool ok, bool beforeSend)
{
    lookup->deleteLater();
    // Answered "none of that name": nothing to find.
    const bool absent = !ok && lookup->httpStatus() == 404;
    if (!ok && !absent) {
        log(QStringLiteral("%1 : the check failed; the record may have been stored").arg(m_url.path()));
        const int error = lookup->getNetworkError();
        settle(eUnchecked, beforeSend && error != QNetworkReply::NoError ? error : getNetworkError());
        return;
    }
    if (!absent && findOwn(lookup, m_known)) {
        log(QStringLiteral("%1 : the earlier send was stored; it is taken").arg(m_url.path()));
        forgetUnsettled(m_key);
        settle(eFoundFirst, QNetworkReply::NoError);
        return;
    }
    if (beforeSend) {
        m_bSending = true;
        sendHeld();
        return;
    }
    log(QStringLiteral("%1 : the send without an answer was not stored").arg(m_url.path()));
    settle(eNotFound, getNetworkError());
}

void CCreateBase::settle(EOutcome outcome, int networkError)
{
    m_outcome = outcome;
    switch (outcome) {
    case eFoundFirst:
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
