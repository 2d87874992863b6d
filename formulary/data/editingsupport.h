#pragma once
// Turning the editor's definitions into what its requests carry.

#include "cstandarddata.h"
#include "sformulaparam.h"
#include "zezedor/seditorrecords.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace kalvora {

// A JSON array of one-member objects, kind to value, as text.
QString formulaParamsText(const QVector<SFormulaParam>& params);
// PNG bytes of the image; a null image gives none.
QByteArray descriptionImageBytes(const QImage& image);
// The shortest decimal that reads back as `value`, as a double: 0.2f gives
// 0.2, not 0.20000000298023224.
double shortestDecimal(float value);
// Each value with 6 significant digits, joined by "|".
QString standardValuesText(const QVector<float>& values);
kpquellarclient::zezedor::SStandardDataEntry standardDataEntry(const CStandardData& data, bool userUpdated);

} // namespace kalvora
