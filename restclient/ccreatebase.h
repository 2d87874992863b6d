#pragma once
// Base of every request that makes a record on the server. A create whose
// answer was lost may have been stored all the same: a second send must find
// that first attempt, not store the record again. So each create names how
// its first attempt is found: a lookup (a request listing what the server
// holds) and, in its answer, the record an attempt made, or none.
//
// Before the first send of a record the base takes a snapshot with that
// lookup: what it lists was there before, and is never taken for this
// record. After a send that reached the server and brought no answer, the
// lookup runs again before the finish: a record absent from the snapshot and
// equal to what an attempt sent (for a file, the same content) is taken as
// this record (eFoundFirst, or eFoundEarlier when it holds an earlier press's
// content), none found ends as eNotFound, and a lookup that failed, or a
// snapshot that could not be read, as eUnchecked (errorCode kMayBeStored).
//
// The record's identity is the user's item, not one request's bytes: the one
// who makes it (a dialog when it opens, an item when it is first kept) names
// it with setAttemptId() and passes the same id with every press, also after
// an edit. Until an attempt is settled, a later create of that identity looks
// first and sends only when the server holds none of its attempts.
//
// An unsettled create is a record of its own: kept (in the file given to
// keepUnsettledIn(), so past a restart) with its kind, its owner (ownerKey():
// the patient, the day, the category) and what each press sent. Every later
// create of the same kind for the same owner, from any dialog, settles it
// first as a press of its own identity would (eFoundFirst / eFoundEarlier
// when found, a send of its own only when absent); lists show it
// (unsettledOf()) and count it in their local checks. A create is kept so
// from just before its send until its answer too (where a file keeps them),
// though shown and settled by nobody meanwhile: a program that ends with the
// create on its way leaves it unsettled, to be settled after its restart.

#include "capibase.h"

#include <QJsonObject>
#include <QStringList>

#include <utility>

namespace kpquellarclient {

// What makes two creates of one kind the same create to the user: the
// patient, the day, the category, the name typed. Every create kind names
// one (CCreateBase::ownerKey()); a list asks for its own by a prefix of the
// key, so its parts go widest first, each closed by '/'.
class CCreateOwner
{
public:
    // The owner named by its parts.
    static CCreateOwner of(const QStringList& parts);
    // A send that names its record itself (its create has no lookup): a
    // repeat replaces the record, nothing is left to settle.
    static CCreateOwner namesItsRecord() { return CCreateOwner(QString()); }
    bool isNamed() const { return !m_key.isEmpty(); }
    const QString& key() const { return m_key; }
    // The key of the parts, as of() gives it: a list's prefix.
    static QString keyOf(const QStringList& parts);

private:
    explicit CCreateOwner(QString key)
        : m_key(std::move(key))
    {
    }
    QString m_key;
};

class CCreateBase : public CApiBase
{
    Q_OBJECT
public:
    enum EOutcome {
        eNotSent = 0,
        eCreated,      // the server answered: stored
        eFoundFirst,   // no answer (this time or an earlier one); the lookup found it stored
        eNotStored,    // the server answered a refusal
        eNotFound,     // no answer, and the lookup found nothing: not stored
        eUnchecked,    // no answer, and the lookup (or the snapshot) failed: it may have been stored
        eFoundEarlier, // an earlier press of this identity was stored, with what that press sent; this
                       // press's content was not sent (the outputs name the stored record)
        eFoundUnsure,  // no answer, and the server holds an equal record; without the snapshot from
                       // before the send it may be this one or one there before (errorCode kMayBeStored).
                       // Settled: the user opens it from the list, a later create is a record of its own
    };
    // errorCode of a create left eUnchecked.
    static constexpr int kMayBeStored = -1031;
    // errorCode of a create whose answer was lost and that the lookup did not find.
    static constexpr int kNotStoredAfterLoss = -1032;

    EOutcome outcome() const { return m_outcome; }
    // The answer of this create, or of an earlier one of the same record, was lost.
    bool answerWasLost() const { return m_bLost; }

    // The identity of the record this create makes, chosen before its first
    // send and given again with every press and edit of it; only before send().
    void setAttemptId(const QString& id) { m_attemptId = id; }
    const QString& attemptId() const { return m_attemptId; }
    // A new identity for a record about to be made.
    static QString newAttemptId();
    // For a maker that notes what this create made in a kept item of its
    // own (a save of several steps): stored (answered or found), the create
    // stays kept (in the file given to keepUnsettledIn(), shown and settled
    // by nobody in this run) until the maker's note is durable and it calls
    // noted(). A program that ends between the answer and the note leaves
    // it unsettled, found by lookup after its restart rather than made
    // again. Only before send().
    void setKeptUntilNoted(bool kept) { m_bKeptUntilNoted = kept; }
    // The maker's note of what the stored creates of this kind (method and
    // path) for owners beginning with `ownerPrefix` made is durable, or its
    // item is gone: they are forgotten, and so are the unsettled ones an
    // earlier run left of those owners (the maker settled them itself).
    static void noted(int method, const QString& path, const QString& ownerPrefix);
    // Only settles the unsettled creates of this one's owner, sending none:
    // eFoundFirst when the server holds one (whatever this one's inputs
    // beside the owner), eNotFound (and it is settled) when it holds none.
    // A user's "check again"; only before send().
    void setCheckOnly(bool checkOnly) { m_bCheckOnly = checkOnly; }
    // What the press found stored sent (eFoundFirst, eFoundEarlier): the
    // record as that press made it, the base of an update that brings this
    // press's changes to it. Empty otherwise.
    const QJsonObject& storedAttempt() const { return m_storedAttempt; }

    // Takes the snapshot now, before send(): its lookup goes out beside what
    // is on its way (the request before it in a chain), and send() then sends
    // at once, or when the snapshot has answered. Once, with the inputs set
    // as they are sent. Only a create whose lookup is made from its inputs
    // alone takes it (lookupFromInputs()); any other takes its snapshot at
    // send() as before.
    void takeSnapshotAhead();

    // Whether a create of `key` is still unsettled on this computer.
    static bool isUnsettled(const QString& key);
    // The key of a create given an attempt id (see attemptKey()).
    static QString identityKey(int method, const QString& path, const QString& attemptId);

    // Keeps the unsettled creates in `path` from now on, reading those an
    // earlier run left there (those kept in memory before are dropped); an
    // empty path keeps them in memory only, none to begin with.
    static void keepUnsettledIn(const QString& path);
    // A create whose answer was lost and that no lookup settled yet.
    struct SUnsettledCreate
    {
        QString key;
        QString owner;       // ownerKey() of the create
        QJsonObject content; // what its last press sent
    };
    // The unsettled creates of the kind (method and path) whose owner begins
    // with `ownerPrefix`, oldest first.
    static QList<SUnsettledCreate> unsettledOf(int method, const QString& path, const QString& ownerPrefix);
    // True when this create's outcome leaves it unsettled, kept as above.
    bool leftUnsettled() const { return m_outcome == eUnchecked; }
    // The outcome leaves the user to tell whether the record is on the server.
    static bool inDoubt(int outcome) { return outcome == eUnchecked || outcome == eFoundUnsure; }

protected:
    CCreateBase(kprestclient::IHttpClient* client, EMethod method = ePost);

    // The request that lists where the record holding sought() would be (the
    // create base takes it over; it runs for the snapshot and for each check); nullptr
    // for a send that names its record itself, so that a repeat replaces it
    // rather than adding one. Its parse says that it read its list
    // (setReadState); an answer it does not say so of is unread.
    virtual CApiBase* newLookup() = 0;
    // True when newLookup() reads only the request's inputs, not what the
    // send builds or sought(): its snapshot can be taken ahead of the send.
    virtual bool lookupFromInputs() const { return false; }
    // What newLookup() looks for: this send's attemptContent(), or an earlier
    // press's while that one is settled first.
    const QJsonObject& sought() const { return m_sought; }
    // The ids of every record the lookup's answer lists, as findOwn() names them.
    virtual QStringList listedIds(CApiBase* lookup) const = 0;
    // True when the lookup's answer holds a record whose id is not in `known`
    // and that holds `attempt` (what attemptContent() gave at that send); then
    // it fills the outputs as this create's answer does.
    virtual bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) = 0;
    // What this send makes the record hold: the JSON body by default; a
    // multipart create names its fields (and its file's size and digest).
    virtual QJsonObject attemptContent() const;
    // For a record whose content is a file: the request that reads the file
    // of the record findOwn() took, to compare it with `attempt`; nullptr
    // (the default) when the match needs no such read.
    virtual CApiBase* newContentCheck(const QJsonObject& attempt);
    // True when the read file is the one `attempt` sent.
    virtual bool contentIsOwn(CApiBase* check, const QJsonObject& attempt);
    // The identity without an attempt id: the method, the path and the JSON
    // body; a multipart create names its parts. With one, the attempt id
    // (with the method and the path) is the identity.
    virtual QString attemptKey() const;
    // The owner of the record within its kind, after buildRequest(): every
    // create of the kind for the same owner settles its unsettled ones
    // first, and lists show them by it. Every kind names one.
    virtual CCreateOwner ownerKey() const = 0;

private:
    bool holdsSend() final;
    bool holdsFinish(int networkError) final;
    // No answer came, though the request may have reached the server.
    bool isAnswerless(int networkError) const;
    enum EStep { eSnapshot, eSettleFirst, eCheck };
    // The lookup for `content`, sent as `step`.
    void lookUp(const QJsonObject& content, EStep step);
    void onLookedUp(CApiBase* lookup, bool ok, EStep step);
    // A record found: its content read where the match needs it.
    void found(int attempt, EStep step);
    void onContentRead(CApiBase* check, bool ok, int attempt, EStep step);
    void notFound(EStep step);
    void sendNow();
    void settle(EOutcome outcome, int networkError);
    // Takes over the next unsettled create of this one's owner, to settle it
    // first; false when there is none.
    bool takeOverOwners();
    // The stored create is forgotten, or kept until noted.
    void forgetStored();
    QString m_owner;
    QString m_ownKey;
    bool m_bCheckOnly = false;
    bool m_bKeptUntilNoted = false;
    void onSnapshotAhead(CApiBase* lookup, bool ok);
    // What a finished lookup gave: its list, the server's "none of that" (its
    // 404), or nothing to go by: a failure, or an answer its own parse did not
    // say it read (a lookup says found or none, else it is unread); a 404
    // counts only as the server's own (CApiBase::isServersNotFound()).
    enum ELookedUp { eListed, eAbsent, eUnread };
    ELookedUp lookedUp(CApiBase* lookup, bool ok) const;

    enum EAhead { eNoAhead, eAheadOnItsWay, eAheadRead, eAheadFailed };
    EAhead m_ahead = eNoAhead;
    QStringList m_aheadKnown;
    // send() came while the snapshot taken ahead was on its way.
    bool m_bSendAfterAhead = false;

    EOutcome m_outcome = eNotSent;
    QString m_attemptId;
    QString m_key;
    QJsonObject m_content;
    QJsonObject m_sought;
    // The snapshot and the attempts of this identity sent without an answer
    // (one at most: a press sends only once the earlier one is settled).
    QStringList m_known;
    bool m_bSnapshotRead = false;
    QList<QJsonObject> m_attempts;
    QJsonObject m_storedAttempt;
    bool m_bLost = false;
    bool m_bSending = false;
};

} // namespace kpquellarclient
