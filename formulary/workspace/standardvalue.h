#pragma once
// How a standard value is shown in a field: -999999 (no value) as an empty
// field, any other value with two decimals.

#include "cstandarddata.h"

#include <QString>
#include <QVector>

class QLineEdit;

namespace formulary {

constexpr float kNoStandardValue = -999999.0f;

QString valueText(float value);
void setValueText(QLineEdit* edit, float value);

// True when the fields show `values` as setValueText puts them there (a list
// shorter than the fields shows every field empty).
bool showsValues(const QVector<QLineEdit*>& fields, const QVector<float>& values);

// What the fields hold: an empty field as no value; a field that still shows
// its value of `stored` keeps that value exactly, more decimals and all.
QVector<float> readValues(const QVector<QLineEdit*>& fields, const QVector<float>& stored);

// Every field of the two entries equal.
bool sameStandardData(const kalvora::CStandardData& a, const kalvora::CStandardData& b);

} // namespace formulary
