/*
 * Looks up page canvases by name and converts template font sizes to points.
 */
#include "cpatientchartinfo.h"

#include <QRegularExpression>

namespace kalvora {

CPatientChartInfo::~CPatientChartInfo() = default;

bool SChartPageContent::findCanvas(const QString& name, SChartCanvasRecord& canvas) const
{
    for (const SChartCanvasRecord& record : canvases) {
        if (record.name.compare(name, Qt::CaseInsensitive) == 0) {
            canvas = record;
            return true;
        }
    }
    return false;
}

double chartFontPointSize(const QString& text)
{
    // Static, so the pattern is built once. The match stops at the first non-digit: "10.5pt" gives
    // 10, and "8mm" gives 8 * 2.83465 = 22.6772.
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch())
        return 0;
    const double size = match.captured(0).toDouble();
    if (text.endsWith(QLatin1String("mm"), Qt::CaseInsensitive))
        return size * 2.83465;
    return size;
}

} // namespace kalvora
