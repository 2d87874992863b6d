#pragma once
// The recordset caption of a view that shows a patient image known only by
// its file name.

#include <QString>

namespace viewdeck {
class CView;
}

namespace kalvora {

// The caption of the first of the patient's recordsets holding an image of
// that file name (exact, case-sensitive); cleared and hidden when none does.
// Nothing without a view or without the hub's recordset data.
void setViewRecordsetInfoByFileName(viewdeck::CView* view, const QString& fileName);

} // namespace kalvora
