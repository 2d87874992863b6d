#pragma once
// The one message of a create that did not simply store its record: its
// answer was lost and the program looked on the server (see
// kpquellarclient::CCreateBase), or the server refused it.

#include <QString>

class QWidget;

namespace kalvora {

// Tells the user what became of the create of `what` (the user's own item,
// as "The recordset \"Initial, 2027-01-01\""): `outcome` a
// CCreateBase::EOutcome, `code` the failing call's result. Nothing for a
// create stored with its answer. True when the record is on the server with
// what this press sent. For eFoundEarlier `code` is the result of applying
// this press's changes to the earlier press's record (0 when applied).
bool tellCreateOutcome(int outcome, int code, const QString& what, QWidget* parent);

// The text of that message; empty when there is nothing to tell.
QString createOutcomeText(int outcome, int code, const QString& what);

} // namespace kalvora
