#pragma once
// The recordset's title in the top-right information box of a view.

#include "data/recordset/srecordsetkey.h"

namespace viewdeck {
class CView;
}

namespace kalvora {

// Nothing without a view or without the hub's recordset data.
void setViewRecordsetInfo(viewdeck::CView* view, const SRecordsetKey& key);

} // namespace kalvora
