#include "ccreatebase.h"

#include "cdurablefile.h"

#include "logsink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QUuid>

#include <algorithm>

#include <utility>

namespace kpquellarclient {

namespace {

// A create sent without an answer and not found since: its owner, the
// snapshot taken before its first send and what each of its attempts sent.
struct SUnsettled
{
    QStringList known;
    bool snapshotRead = false;
    QList<QJsonObject> attempts;
    QString owner = {}; // kind and ownerKey(); empty: found by its key alone
    qint64 order = 0;   // when it was kept: the oldest is settled first
    // Sent in this run and not answered yet: kept only for a program that
    // ends before the answer, to be settled after its restart; until then
    // no list shows it and no create settles it.
    bool inFlight = false;
    // Stored (answered or found), its maker's note of it not durable yet
    // (CCreateBase::noted()): kept as in flight until then.
    bool stored = false;
    // Left by an earlier run: its maker's note after the restart (it found
    // or made the record itself) settles it as well.
    bool fromBefore = false;
};

void log(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Info, text); }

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

// The file the unsettled creates are kept in; empty: in memory only.
QString& unsettledFile()
{
    static QString path;
    return path;
}

qint64 nextOrder()
{
    qint64 order = 0;
    for (const SUnsettled& entry : unsettled())
        order = qMax(order, entry.order);
    return order + 1;
}

// Under the lock: the file holds what memory holds.
void writeUnsettled()
{
    const QString& path = unsettledFile();
    if (path.isEmpty())
        return;
    QJsonArray creates;
    for (auto it = unsettled().constBegin(); it != unsettled().constEnd(); ++it) {
        QJsonArray attempts;
        for (const QJsonObject& attempt : it->attempts)
            attempts.append(attempt);
        creates.append(QJsonObject {{QStringLiteral("key"), it.key()},
                                    {QStringLiteral("owner"), it->owner},
                                    {QStringLiteral("order"), double(it->order)},
                                    {QStringLiteral("known"), QJsonArray::fromStringList(it->known)},
                                    {QStringLiteral("snapshotRead"), it->snapshotRead},
                                    {QStringLiteral("attempts"), attempts}});
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!kalvora::CDurableFile::writeWhole(path, QJsonDocument(QJsonObject {{QStringLiteral("creates"), creates}}).toJson()))
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("The creates that may have been stored could not be kept in %1")
                                       .arg(path));
}

// Under the lock: what an earlier run left in the file.
void readUnsettled()
{
    unsettled().clear();
    QFile file(unsettledFile());
    if (!file.exists())
        return;
    QJsonParseError error {};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    file.close();
    const QJsonValue creates = document.object().value(QStringLiteral("creates"));
    if (!creates.isArray()) {
        // Kept aside, not overwritten: what it names may still be on the server.
        const QString aside = unsettledFile() + QStringLiteral(".unreadable");
        QString error;
        if (!kalvora::CDurableFile::move(unsettledFile(), aside, &error))
            Logsink::GetInstance().Log("Main", Logsink::Warning,
                                       QStringLiteral("Cannot set aside %1: %2").arg(unsettledFile(), error));
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("The creates that may have been stored could not be read; set "
                                                  "aside as %1")
                                       .arg(aside));
        return;
    }
    for (const QJsonValue& value : creates.toArray()) {
        const QJsonObject create = value.toObject();
        const QString key = create.value(QStringLiteral("key")).toString();
        if (key.isEmpty())
            continue;
        SUnsettled entry;
        entry.owner = create.value(QStringLiteral("owner")).toString();
        entry.order = qint64(create.value(QStringLiteral("order")).toDouble());
        for (const QJsonValue& id : create.value(QStringLiteral("known")).toArray())
            entry.known << id.toString();
        entry.snapshotRead = create.value(QStringLiteral("snapshotRead")).toBool();
        entry.fromBefore = true;
        for (const QJsonValue& attempt : create.value(QStringLiteral("attempts")).toArray())
            entry.attempts << attempt.toObject();
        if (!entry.attempts.isEmpty())
            unsettled().insert(key, entry);
    }
    if (!unsettled().isEmpty())
        log(QStringLiteral("Creates that may have been stored, to be checked: %1").arg(unsettled().size()));
}

bool takeUnsettled(const QString& key, SUnsettled* entry)
{
    QMutexLocker locker(&unsettledLock());
    const auto it = unsettled().constFind(key);
    if (it == unsettled().constEnd() || it->inFlight)
        return false;
    if (entry)
        *entry = it.value();
    return true;
}

// The oldest unsettled create of `owner` other than `key`.
bool takeOwnersUnsettled(const QString& owner, const QString& key, QString* takenKey, SUnsettled* entry)
{
    QMutexLocker locker(&unsettledLock());
    bool taken = false;
    for (auto it = unsettled().constBegin(); it != unsettled().constEnd(); ++it) {
        if (it->owner != owner || it.key() == key || it->inFlight || (taken && it->order >= entry->order))
            continue;
        *takenKey = it.key();
        *entry = it.value();
        taken = true;
    }
    return taken;
}

void keepUnsettled(const QString& key, SUnsettled entry)
{
    QMutexLocker locker(&unsettledLock());
    const auto it = unsettled().constFind(key);
    entry.order = it != unsettled().constEnd() ? it->order : nextOrder();
    unsettled().insert(key, entry);
    writeUnsettled();
}

// A create about to be sent, kept (where creates are kept in a file) until
// its answer comes: a program that ends first leaves it unsettled.
void keepInFlight(const QString& key, SUnsettled entry)
{
    QMutexLocker locker(&unsettledLock());
    if (unsettledFile().isEmpty() || unsettled().contains(key))
        return;
    entry.order = nextOrder();
    entry.inFlight = true;
    unsettled().insert(key, entry);
    writeUnsettled();
}

// A create stored whose maker has yet to note what it made: kept in the
// file as on its way, so a program that ends first finds it by lookup
// after its restart.
void keepUntilNoted(const QString& key)
{
    QMutexLocker locker(&unsettledLock());
    const auto it = unsettled().find(key);
    if (it == unsettled().end())
        return;
    it->inFlight = true;
    it->stored = true;
}

void forgetUnsettled(const QString& key)
{
    QMutexLocker locker(&unsettledLock());
    if (unsettled().remove(key) > 0)
        writeUnsettled();
}

QJsonDocument errorReply(int code, const QString& message)
{
    return QJsonDocument(QJsonObject {{QStringLiteral("errorCode"), code}, {QStringLiteral("errorMessage"), message}});
}

} // namespace

CCreateOwner CCreateOwner::of(const QStringList& parts) { return CCreateOwner(keyOf(parts)); }

QString CCreateOwner::keyOf(const QStringList& parts)
{
    QString key;
    for (const QString& part : parts)
        key += part + QLatin1Char('/');
    return key;
}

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

void CCreateBase::keepUnsettledIn(const QString& path)
{
    QMutexLocker locker(&unsettledLock());
    if (!path.isEmpty() && unsettledFile() == path)
        return;
    unsettledFile() = path;
    readUnsettled();
}

void CCreateBase::noted(int method, const QString& path, const QString& ownerPrefix)
{
    const QString owner = QString::number(method) + QLatin1Char(' ') + path + QStringLiteral(" @") + ownerPrefix;
    QMutexLocker locker(&unsettledLock());
    bool changed = false;
    for (auto it = unsettled().begin(); it != unsettled().end();) {
        if ((it->stored || it->fromBefore) && it->owner.startsWith(owner)) {
            it = unsettled().erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        writeUnsettled();
}

void CCreateBase::forgetStored()
{
    if (m_bKeptUntilNoted)
        keepUntilNoted(m_key);
    else
        forgetUnsettled(m_key);
}

QList<CCreateBase::SUnsettledCreate> CCreateBase::unsettledOf(int method, const QString& path,
                                                              const QString& ownerPrefix)
{
    const QString kind = QString::number(method) + QLatin1Char(' ') + path + QStringLiteral(" @");
    QList<QPair<qint64, SUnsettledCreate>> found;
    {
        QMutexLocker locker(&unsettledLock());
        for (auto it = unsettled().constBegin(); it != unsettled().constEnd(); ++it) {
            if (!it->owner.startsWith(kind + ownerPrefix) || it->attempts.isEmpty() || it->inFlight)
                continue;
            found.append({it->order, SUnsettledCreate {it.key(), it->owner.mid(kind.size()), it->attempts.last()}});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<SUnsettledCreate> creates;
    for (const auto& one : found)
        creates << one.second;
    return creates;
}

bool CCreateBase::takeOverOwners()
{
    if (m_owner.isEmpty())
        return false;
    QString taken;
    SUnsettled entry;
    if (!takeOwnersUnsettled(m_owner, m_key, &taken, &entry))
        return false;
    // Another dialog's (or run's) create of this record had no answer: it is settled first.
    m_key = taken;
    m_known = entry.known;
    m_bSnapshotRead = entry.snapshotRead;
    m_attempts = entry.attempts;
    m_bLost = true;
    log(QStringLiteral("%1 : an earlier create of %2 had no answer; looking for it first").arg(m_url.path(), m_owner));
    lookUp(m_attempts.value(0), eSettleFirst);
    return true;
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
    m_ownKey = m_key;
    const QString owner = ownerKey().key();
    m_owner = owner.isEmpty() ? QString()
                              : QString::number(m_method) + QLatin1Char(' ') + m_url.path() + QStringLiteral(" @") + owner;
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
    if (takeOverOwners())
        return true;
    if (m_bCheckOnly) {
        // Nothing of this owner left to settle.
        QTimer::singleShot(0, this, [this] { settle(eNotFound, QNetworkReply::UnknownNetworkError); });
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
    if (m_owner.isEmpty())
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("%1 : a create with a lookup names no owner").arg(m_url.path()));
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
        keepInFlight(m_key, SUnsettled {m_known, m_bSnapshotRead, {m_content}, m_owner});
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
        forgetStored();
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
    keepUnsettled(m_key, SUnsettled {m_known, m_bSnapshotRead, m_attempts, m_owner});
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
                // Equal to an attempt, but it may have been there before the first send: no later
                // look can tell more, so the user is shown that record rather than asked to try again.
                log(QStringLiteral("%1 : an equal record is stored; without the list from before the send "
                                   "it cannot be told from this one")
                        .arg(m_url.path()));
                forgetUnsettled(m_key);
                settle(eFoundUnsure, step == eCheck ? getNetworkError() : int(QNetworkReply::UnknownNetworkError));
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
        forgetStored();
        m_storedAttempt = m_attempts.at(attempt);
        settle(m_bCheckOnly || m_attempts.at(attempt) == m_content ? eFoundFirst : eFoundEarlier, QNetworkReply::NoError);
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
    forgetStored();
    m_storedAttempt = m_attempts.at(attempt);
    settle(m_bCheckOnly || m_attempts.at(attempt) == m_content ? eFoundFirst : eFoundEarlier, QNetworkReply::NoError);
}

void CCreateBase::notFound(EStep step)
{
    if (step == eSettleFirst) {
        // The earlier send was not stored: this one is a first send, after a snapshot of its own.
        m_attempts.clear();
        forgetUnsettled(m_key);
        m_key = m_ownKey;
        if (m_bCheckOnly) {
            log(QStringLiteral("%1 : the send without an answer was not stored").arg(m_url.path()));
            settle(eNotFound, QNetworkReply::UnknownNetworkError);
            return;
        }
        if (takeOverOwners())
            return;
        lookUp(m_content, eSnapshot);
        return;
    }
    log(QStringLiteral("%1 : the send without an answer was not stored").arg(m_url.path()));
    settle(eNotFound, getNetworkError());
}

void CCreateBase::sendNow()
{
    m_bSending = true;
    keepInFlight(m_key, SUnsettled {m_known, m_bSnapshotRead, {m_content}, m_owner});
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
