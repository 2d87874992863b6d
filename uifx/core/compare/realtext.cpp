#include "realtext.h"

#include <cmath>

namespace kalvora {

namespace {

// Six digits give the shortest text of every value that has one of at most
// six digits; `most` digits always read back exactly.
template <typename T>
QString shortest(T value, int most, T (*readBack)(const QString&))
{
    if (!std::isfinite(value))
        return QString::number(double(value), 'g', most);
    for (int precision = 6; precision < most; ++precision) {
        const QString text = QString::number(double(value), 'g', precision);
        if (readBack(text) == value)
            return text;
    }
    return QString::number(double(value), 'g', most);
}

float readFloat(const QString& text) { return text.toFloat(); }
double readDouble(const QString& text) { return text.toDouble(); }

} // namespace

QString shortestRealText(float value) { return shortest(value, 9, &readFloat); }

QString shortestRealText(double value) { return shortest(value, 17, &readDouble); }

} // namespace kalvora
