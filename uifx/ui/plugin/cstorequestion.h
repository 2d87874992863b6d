#pragma once
// What the user is asked and told around a save of a file the user edits on
// the server: the question before replacing what another workstation stored
// after this one's copy was read, and the one message of a save the server
// did not take. The stores answer with what happened; these ask and tell.

#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetimage.h"
#include "transfer/coutbox.h"

#include <QString>

class QWidget;

namespace kalvora {

// Stores the image's held tag; when another workstation stored it since the
// copy it was made on, merges this edit's changes onto that copy (eMerged),
// asking only about what both changed; where it cannot merge, asks, then
// replaces or keeps the other's as answered.
EStoreResult storeTagAsking(CRecordsetImage& image, bool notify, QWidget* parent);

// The warning of a save the server did not take: `what` as "The tracing of
// X"; says whether it is kept on this computer and when it goes again, and
// names `localFolder` when that is what refused the file.
void showKeptUnsent(QWidget* parent, const QString& what, bool kept, const QString& localFolder = QString());

} // namespace kalvora
