#pragma once
// Superimposition of several data sets in one view: the image key that tells
// the copies of one image apart, each data set's overlay colours and the
// information text style.
//
// Image key: file name, created date ("yyyyMMdd"), recordset number and
// simulation name, separated by one tab each.

#include "soverlaystyleinfo.h"
#include "vtosto/srecordsetvtosto.h"

#include <QString>

namespace viewdeck {
class CView;
}

namespace kalvora {

class CRecordsetImage;

QString makeSimulationImageKey(const SRecordsetVTOSTO& dataSet, const CRecordsetImage& image);
// The first field; a text without a tab whole.
QString getImageKeyFileName(const QString& key);
// The fourth field of a key of exactly four fields, else empty.
QString getImageKeySimulationName(const QString& key);

// The style of the data set at `index` from the shared superimposition line
// list; an index beyond the list takes the last line, an empty list the
// installation default list.
viewdeck::SOverlayStyleInfo makeSuperimpositionOverlayStyle(int index);

// The information text look of the superimposition (outlined bold text on a
// transparent box); the text colour is left as it is.
void setSuperimpositionInfoTextStyle(viewdeck::CView* view, int position);

} // namespace kalvora
