#pragma once
// Helpers of the import dialog on its controls: the recordset list filled
// from the hub, a recordset's row, and the upload of a 3D model with its
// placeholder thumbnail (3D models go to the server at once).

#include "data/recordset/crecordset.h"
#include "data/recordset/srecordsetkey.h"

#include <QString>

class CControlitemRecordsetImport;
class QListWidgetItem;
class QWidget;

namespace importcontrols {

// The hub's recordsets into the list, `select` chosen in the hub when it is
// among them, and the hub's choice selected; false when the hub holds none.
bool fillRecordsets(CControlitemRecordsetImport* item, const kalvora::SRecordsetKey* select = nullptr);
QListWidgetItem* recordsetRow(CControlitemRecordsetImport* item, const kalvora::SRecordsetKey& key);

// The model uploaded under the wait cursor; the server's name, or empty
// after the user was told it could not be uploaded.
QString uploadModel(QWidget* parent, const char* owner, int imageKind, const QString& path);

} // namespace importcontrols
