/*
 * Turns standard values into line edit text and back, and compares whole entries. valueText holds
 * the one formatting rule: setValueText writes with it, and showsValues and readValues compare
 * field text against it, so a change of format reaches all three.
 */
#include "standardvalue.h"

#include <QLineEdit>
#include <QString>

namespace formulary {

QString valueText(float value)
{
    return value == kNoStandardValue ? QString() : QString::number(double(value), 'f', 2);
}

void setValueText(QLineEdit* edit, float value)
{
    edit->setText(valueText(value));
}

bool showsValues(const QVector<QLineEdit*>& fields, const QVector<float>& values)
{
    for (int k = 0; k < fields.size(); ++k) {
        const QString shown = values.size() >= fields.size() ? valueText(values.at(k)) : QString();
        if (fields.at(k)->text() != shown)
            return false;
    }
    return true;
}

QVector<float> readValues(const QVector<QLineEdit*>& fields, const QVector<float>& stored)
{
    QVector<float> values;
    for (int k = 0; k < fields.size(); ++k) {
        const QString text = fields.at(k)->text();
        // A stored 1.23456 shows as "1.23"; if the field still reads so, 1.23456 is returned, not
        // 1.23.
        if (k < stored.size() && stored.size() >= fields.size() && text == valueText(stored.at(k)))
            values << stored.at(k);
        else
            values << (text.isEmpty() ? kNoStandardValue : text.toFloat());
    }
    return values;
}

// Means and deviations are compared as exact floats, so 1.23 and 1.23456 differ although both show
// "1.23".
bool sameStandardData(const kalvora::CStandardData& a, const kalvora::CStandardData& b)
{
    return a.getMeasurementName() == b.getMeasurementName() && a.getRace() == b.getRace()
           && a.getAnalysisName() == b.getAnalysisName() && a.getDentalAgeType() == b.getDentalAgeType()
           && a.getGender() == b.getGender() && a.isUserUpdated() == b.isUserUpdated()
           && a.getMeanList() == b.getMeanList() && a.getSDList() == b.getSDList();
}

} // namespace formulary
