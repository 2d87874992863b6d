#include "toothcodes.h"

#include <QRegularExpression>

namespace kalvora {

QPainterPath pathFromSvgText(const QString& text)
{
    enum ECommand { eNone, eMove, eLine, eCubic };
    QPainterPath path;
    ECommand command = eNone;
    QVector<double> numbers;
    static const QRegularExpression separators(QStringLiteral("\\s+|,"));
    for (const QString& raw : text.split(separators)) {
        const QString part = raw.trimmed();
        QString numberText = part;
        if (!part.isEmpty()) {
            const QChar letter = part.at(0).toUpper();
            if (letter == QLatin1Char('M') || letter == QLatin1Char('L') || letter == QLatin1Char('C')) {
                command = letter == QLatin1Char('M') ? eMove : letter == QLatin1Char('L') ? eLine : eCubic;
                numbers.clear();
                numberText = part.mid(1);
            } else if (letter == QLatin1Char('Z')) {
                path.closeSubpath();
                continue;
            }
        }
        if (numberText.size() < 2)
            continue;
        numbers.append(numberText.toDouble());
        if (command == eMove && numbers.size() == 2)
            path.moveTo(numbers.at(0), numbers.at(1));
        else if (command == eLine && numbers.size() == 2)
            path.lineTo(numbers.at(0), numbers.at(1));
        else if (command == eCubic && numbers.size() == 6)
            path.cubicTo(numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3), numbers.at(4), numbers.at(5));
    }
    return path;
}

void toothCodesFromTexts(const QStringList& texts, QMap<int, bool>& map)
{
    for (const QString& text : texts) {
        const QStringList parts = text.split(QLatin1Char('_'));
        int code = parts.at(0).toInt();
        if (parts.size() > 1)
            code += 100 * parts.at(1).toInt();
        map[code] = true;
    }
}

QStringList quadrantToothCodeTexts(const QMap<int, bool>& map, int quadrant, bool withOcclusion)
{
    struct SRun
    {
        int first = 0;
        int last = 0;
    };
    static const SRun runs[] = {{18, 11}, {21, 28}, {31, 38}, {48, 41}, {55, 51}, {61, 65}, {71, 75}, {85, 81}};
    if (quadrant < 0 || quadrant > 7)
        return {};
    const SRun run = runs[quadrant];
    const int step = run.first <= run.last ? 1 : -1;
    QStringList texts;
    for (int tooth = run.first;; tooth += step) {
        if (map.value(tooth, false))
            texts << QString::number(tooth);
        if (withOcclusion) {
            for (int i = 0; i < 5; ++i) {
                const int part = step > 0 ? i + 1 : 5 - i;
                if (map.value(tooth + 100 * part, false))
                    texts << QStringLiteral("%1_%2").arg(tooth).arg(part);
            }
        }
        if (tooth == run.last)
            break;
    }
    return texts;
}

QList<int> chartTeeth()
{
    QList<int> teeth;
    for (int t : {55, 54, 53, 52, 51, 61, 62, 63, 64, 65, 18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28,
                  48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38, 85, 84, 83, 82, 81, 71, 72, 73, 74, 75})
        teeth << t;
    return teeth;
}

namespace {

QString n(double v)
{
    return QString::number(v, 'f', 2);
}

// A rounded crown in the box (l, t, r, b): four cubic quarters.
QString crownText(double l, double t, double r, double b)
{
    const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2, k = 0.55;
    return QStringLiteral("M %1,%2 C%3,%2, %4,%5, %4,%6 C%4,%7, %3,%8, %1,%8 C%9,%8, %10,%7, %10,%6 C%10,%5, %9,%2, "
                          "%1,%2 Z")
        .arg(n(cx), n(t), n(cx + k * rx), n(r), n(cy - k * ry), n(cy), n(cy + k * ry), n(b), n(cx - k * rx))
        .arg(n(l));
}

// A root from its base (l to r at y base) to its apex at (ax, apex).
QString rootText(double l, double r, double base, double ax, double apex)
{
    const double mid = (base + apex) / 2;
    return QStringLiteral("M %1,%2 C%1,%3, %4,%5, %4,%5 C%4,%5, %6,%3, %6,%2 L %1,%2 Z")
        .arg(n(l), n(base), n(mid), n(ax), n(apex), n(r));
}

struct SRow
{
    QList<int> teeth;
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
    bool upper = false;
};

const QList<SRow>& rows()
{
    static const QList<SRow> table = {
        {{55, 54, 53, 52, 51, 61, 62, 63, 64, 65}, 646, 1070, 400.2, 512, true},
        {{18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28}, 537, 1179, 511, 629, true},
        {{48, 47, 46, 45, 44, 43, 42, 41, 31, 32, 33, 34, 35, 36, 37, 38}, 520.8, 1195.2, 740, 853, false},
        {{85, 84, 83, 82, 81, 71, 72, 73, 74, 75}, 649, 1067, 865, 977.9, false}};
    return table;
}

bool threeOutlines(int tooth)
{
    return tooth == 55 || tooth == 65 || tooth == 16 || tooth == 17 || tooth == 18 || tooth == 26 || tooth == 27 ||
           tooth == 28;
}

} // namespace

QStringList toothOutlineTexts(int tooth)
{
    if (tooth == 11) {
        return {QStringLiteral(
                    "M 850.157,594.37 C850.157,594.37, 847.935,581.482, 847.379,576.926 C846.824,572.37, 845.268,552.259, "
                    "844.268,547.148 C843.268,542.037, 840.157,532.148, 836.824,528.482 C833.49,524.815, 828.49,523.037, "
                    "827.824,528.37 C827.157,533.704, 828.157,549.926, 827.935,554.593 C827.713,559.259, 825.268,588.037, "
                    "824.602,591.593 L 850.157,594.37 Z"),
                QStringLiteral(
                    "M 830.713,625.37 C830.713,625.37, 847.046,624.037, 849.379,623.815 C851.713,623.593, 853.935,622.926, "
                    "853.935,619.37 C853.935,615.815, 852.713,598.815, 849.602,592.704 C846.49,586.593, 840.824,580.926, "
                    "836.046,581.37 C831.268,581.815, 825.602,586.482, 823.602,594.926 C821.602,603.37, 821.379,616.037, "
                    "821.824,618.704 C822.268,621.37, 821.824,625.704, 830.713,625.37 Z")};
    }
    for (const SRow& row : rows()) {
        const int index = row.teeth.indexOf(tooth);
        if (index < 0)
            continue;
        const double slot = (row.right - row.left) / row.teeth.size();
        const double l = row.left + slot * index + 2;
        const double r = row.left + slot * (index + 1) - 2;
        const double height = row.bottom - row.top;
        const double crownHeight = height * 0.42;
        QStringList texts;
        if (row.upper) {
            const double crownTop = row.bottom - crownHeight;
            const double base = crownTop + 8;
            if (threeOutlines(tooth)) {
                const double m = (l + r) / 2;
                texts << rootText(l + 2, m, base, l + 6, row.top) << rootText(m, r - 2, base, r - 6, row.top);
            } else {
                texts << rootText(l + 4, r - 4, base, (l + r) / 2, row.top);
            }
            texts << crownText(l, crownTop, r, row.bottom);
        } else {
            const double crownBottom = row.top + crownHeight;
            const double base = crownBottom - 8;
            texts << rootText(l + 4, r - 4, base, (l + r) / 2, row.bottom);
            texts << crownText(l, row.top, r, crownBottom);
        }
        return texts;
    }
    return {};
}

QStringList occlusionOutlineTexts()
{
    return {QStringLiteral("M 28.4119,5.09558 C25.4283,2.11194, 21.3065,0.266602, 16.7538,0.266602 C12.4222,0.266602, "
                           "8.48083,1.93689, 5.57739,4.61646 L 11.3628,11.449 C11.9868,10.825, 12.8489,10.439, "
                           "13.8011,10.439 L 19.6201,10.439 C20.5724,10.439, 21.4344,10.825, 22.0585,11.449 L 28.4119,"
                           "5.09558 Z"),
            QStringLiteral("M 28.6289,28.1907 C31.4846,25.2262, 33.2408,21.1951, 33.2408,16.7537 C33.2408,12.2009, "
                           "31.3955,8.07916, 28.4492,5.10132 L 22.0585,11.449 C22.6825,12.073, 23.0684,12.9351, "
                           "23.0684,13.8873 L 23.0684,19.7063 C23.0684,20.6584, 22.6825,21.5205, 22.0585,22.1445 L "
                           "28.6289,28.1907 Z"),
            QStringLiteral("M 11.2438,21.9835 L 4.896,28.2087 C7.89392,31.3114, 12.0985,33.2408, 16.7538,33.2408 "
                           "C21.418,33.2408, 25.6298,31.304, 28.5569,28.1976 L 22.0585,22.1445 C21.4344,22.7686, "
                           "20.5724,23.1545, 19.6201,23.1545 L 13.8011,23.1545 C12.7666,23.1545, 11.8385,22.699, "
                           "11.2438,21.9835 Z"),
            QStringLiteral("M 11.3156,11.495 L 5.53857,4.6687 C2.29578,7.6795, 0.266602,11.9796, 0.266602,16.7537 "
                           "C0.266602,21.204, 2.02991,25.2426, 4.92188,28.1617 L 11.2064,21.9774 C10.675,21.3707, "
                           "10.3529,20.576, 10.3529,19.7063 L 10.3529,13.8873 C10.3529,12.9351, 10.7388,12.073, "
                           "11.3156,11.495 Z"),
            QStringLiteral("M 13.8011,10.439 L 19.6201,10.439 C20.5724,10.439, 21.4344,10.825, 22.0585,11.449 "
                           "C22.6825,12.073, 23.0684,12.9351, 23.0684,13.8873 L 23.0684,19.7063 C23.0684,20.6584, "
                           "22.6825,21.5205, 22.0585,22.1445 C21.4344,22.7686, 20.5724,23.1545, 19.6201,23.1545 L "
                           "13.8011,23.1545 C12.7666,23.1545, 11.8385,22.699, 11.2064,21.9774 C10.675,21.3707, "
                           "10.3529,20.576, 10.3529,19.7063 L 10.3529,13.8873 C10.3529,12.9351, 10.7388,12.073, "
                           "11.3628,11.449 C11.9868,10.825, 12.8489,10.439, 13.8011,10.439 Z")};
}

} // namespace kalvora
