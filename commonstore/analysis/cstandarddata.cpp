/*
 * Splits a bar-separated text into floats, one per part, so positions survive gaps; an empty text
 * gives a single 0, not an empty list.
 */
#include "cstandarddata.h"

#include <QStringList>

namespace kalvora {

QVector<float> CStandardData::splitValues(const QString& text)
{
    QVector<float> result;
    const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    result.reserve(parts.size());
    for (const QString& part : parts)
        result.append(part.toFloat()); // 0 when not a number
    return result;
}

} // namespace kalvora
