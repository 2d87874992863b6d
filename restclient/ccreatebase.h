#pragma once
// Base of every request that makes a record on the server. A create whose
// answer was lost may have been stored all the same: a second send must find
// that first attempt, not store the record again. So each create names how
// its first attempt is found: a lookup (a request listing what the server
// holds) and, in its answer, the record this attempt makes, or none. An
// identity chosen before the first send (a name the server keeps) is found
// the same way, by the lookup that lists it.
//
// After a send that reached the server and brought no answer, the lookup
// runs before the finish: the record found is taken as this attempt's answer
// (eFoundFirst, a success), none found ends as eNotFound, and a lookup that
// failed as eUnchecked (errorCode kMayBeStored). Until such an attempt is
// settled, a later create of the same record (the same attemptKey()) looks
// first, with the records known at the first attempt, and sends only when
// the server holds none of it.

#include "capibase.h"

#include <QStringList>

namespace kpquellarclient {

class CCreateBase : public CApiBase
{
    Q_OBJECT
public:
    enum EOutcome {
        eNotSent = 0,
        eCreated,     // the server answered: stored
        eFoundFirst,  // no answer (this time or an earlier one); the lookup found it stored
        eNotStored,   // the server answered a refusal
        eNotFound,    // no answer, and the lookup found nothing: not stored
        eUnchecked,   // no answer, and the lookup failed too: it may have been stored
    };
    // errorCode of a create left eUnchecked.
    static constexpr int kMayBeStored = -1031;
    // errorCode of a create whose answer was lost and that the lookup did not find.
    static constexpr int kNotStoredAfterLoss = -1032;

    EOutcome outcome() const { return m_outcome; }
    // The answer of this create, or of an earlier one of the same record, was lost.
    bool answerWasLost() const { return m_bLost; }

    // Ids (as findOwn() names them) of records equal to this one the caller
    // knows were there before; the lookup does not take one of them for this
    // attempt's. Only before the first send.
    void setKnownRecords(const QStringList& ids) { m_known = ids; }

    // Whether a create of `key` is still unsettled on this computer.
    static bool isUnsettled(const QString& key);

protected:
    CCreateBase(kprestclient::IHttpClient* client, int method = ePost);

    // The request that lists where this record would be (the create base
    // takes it over); nullptr for a send that names its record itself, so
    // that a repeat replaces it rather than adding one.
    virtual CApiBase* newLookup() = 0;
    // True when the lookup's answer holds this attempt's record, one whose id
    // is not in `known`; then it fills the outputs as this create's answer does.
    virtual bool findOwn(CApiBase* lookup, const QStringList& known) = 0;
    // What makes this record: the method, the path and the JSON body by
    // default; a multipart create names its parts.
    virtual QString attemptKey() const;

private:
    bool holdsSend() final;
    bool holdsFinish(int networkError) final;
    // No answer came, though the request may have reached the server.
    bool isAnswerless(int networkError) const;
    void lookUp(CApiBase* lookup, bool beforeSend);
    void onLookedUp(CApiBase* lookup, bool ok, bool beforeSend);
    void settle(EOutcome outcome, int networkError);

    EOutcome m_outcome = eNotSent;
    QStringList m_known;
    QString m_key;
    bool m_bLost = false;
    bool m_bSending = false;
};

} // namespace kpquellarclient
