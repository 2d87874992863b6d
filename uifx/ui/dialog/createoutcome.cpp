/*
 * Turns the outcome of a create and its result code into one sentence for the user, and tells the
 * caller whether this press's data is stored. createOutcomeText picks the sentence;
 * tellCreateOutcome shows it in a modal box when it is not empty, so the caller goes on only after
 * the box is closed. No outcome counts as success by itself: the code must be 0 as well.
 */
#include "createoutcome.h"

#include "ccreatebase.h"
#include "cuifxmessagedialog.h"
#include "translation.h"

namespace kalvora {

QString createOutcomeText(int outcome, int code, const QString& what)
{
    using kpquellarclient::CCreateBase;
    switch (outcome) {
    case CCreateBase::eCreated:
        return QString();
    case CCreateBase::eFoundFirst:
        return msg("%1 is stored. The server's answer was lost on the way, so the program checked the server "
                   "and found it there; it was not stored a second time.")
            .arg(what);
    case CCreateBase::eFoundEarlier:
        // The record exists here, but without the changes of this press, so the user is sent to
        // open it and tellCreateOutcome returns false.
        if (code != 0)
            return msg("%1 was stored by an earlier press, whose answer was lost on the way; your latest changes "
                       "could not be applied to it. Open it and change it there. (error code: %2)")
                .arg(what)
                .arg(code);
        return msg("%1 is stored. The server's answer to an earlier press was lost on the way; the program found "
                   "that record on the server and applied your latest changes to it, so it was not stored a second "
                   "time.")
            .arg(what);
    case CCreateBase::eUnchecked:
        return msg("%1 may have been stored: the server's answer was lost, and the program could not check "
                   "the server. Trying again, also from a new window or after a restart, checks the server first "
                   "and stores nothing twice.")
            .arg(what);
    case CCreateBase::eFoundUnsure:
        return msg("%1 may have been stored: the server's answer was lost, and the server holds one with these "
                   "values; it may be this one. Open it from the list to change it.")
            .arg(what);
    case CCreateBase::eNotFound:
        return msg("%1 was not stored: the server's answer was lost, and the program checked: the server "
                       "does not hold it. You can try again.")
            .arg(what);
    default:
        // Codes 0 and -1 are left out of the text; a code of 12, for instance, adds "(error code:
        // 12)".
        return code != 0 && code != -1 ? msg("%1 could not be stored. (error code: %2)").arg(what).arg(code)
                                       : msg("%1 could not be stored.").arg(what);
    }
}

bool tellCreateOutcome(int outcome, int code, const QString& what, QWidget* parent)
{
    using kpquellarclient::CCreateBase;
    const QString text = createOutcomeText(outcome, code, what);
    // eUnchecked and eFoundUnsure stay false because the record is not confirmed as this one. The
    // flag also picks the look of the box: icon 1 when stored, otherwise icon 2.
    const bool stored = (outcome == CCreateBase::eCreated || outcome == CCreateBase::eFoundFirst
                         || outcome == CCreateBase::eFoundEarlier)
                        && code == 0;
    if (!text.isEmpty())
        showMessageBox(stored ? QStringLiteral("INFORMATION") : QStringLiteral("WARNING"), text, stored ? 1 : 2,
                       parent);
    return stored;
}

} // namespace kalvora
