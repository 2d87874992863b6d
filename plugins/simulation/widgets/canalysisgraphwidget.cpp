/*
 * Paints a scale centred on the mean, with a diamond for the standard deviation and a line pair
 * for each known value. setValues stores the numbers and asks for a repaint; paintEvent then takes
 * the step from tickStep and derives every position from it, so nothing about the layout is
 * stored.
 */
#include "canalysisgraphwidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

#include <cmath>

CAnalysisGraphWidget::CAnalysisGraphWidget(QWidget* parent)
    : QWidget(parent)
{
}

void CAnalysisGraphWidget::setValues(float mean, float sd, std::optional<float> before, std::optional<float> after,
                                     bool meanKnown)
{
    m_mean = mean;
    m_sd = sd;
    m_before = before;
    m_after = after;
    m_meanKnown = meanKnown;
    update();
}

// Takes the first non-zero digit of sd as the step: 25 gives 20, 3.7 gives 3, 0.25 gives 2. Below
// 0.01 the size of the before value decides. The result is at least 1, which paintEvent relies on
// when it divides by it.
int CAnalysisGraphWidget::tickStep(float sd, float before)
{
    const int tens = int(sd * 0.1f);
    if (tens >= 1)
        return 10 * tens;
    if (int(std::fmod(sd, 10.0f)) >= 1)
        return int(sd) % 10;
    const int tenths = int(std::fmod(10.0f * sd, 10.0f));
    if (tenths >= 1)
        return tenths;
    const int hundredths = int(std::fmod(100.0f * sd, 10.0f));
    if (hundredths >= 1)
        return hundredths;
    const float b = std::fabs(before);
    if (b <= 1.0f)
        return 1;
    if (b <= 10.0f)
        return 3;
    if (b <= 100.0f)
        return 30;
    if (b <= 200.0f)
        return 40;
    return 100;
}

void CAnalysisGraphWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#ffffff")));
    painter.drawRect(rect());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(QStringLiteral("#000000")));
    painter.drawLine(0, h / 2, w, h / 2);
    painter.drawLine(w / 2, 0, w / 2, h);

    const int unit = w / 8;
    const double cx = w / 2;
    const double cy = h * 0.5;
    const int step = tickStep(m_sd, m_before.value_or(0.0f));
    // Pixels per unit of value: at a width of 400 and a step of 3, 50 / 3 is about 16.7.
    const double p = double(unit) / step;

    QFont labelFont = painter.font();
    labelFont.setPixelSize(7);
    const QFontMetrics metrics(labelFont);
    // Moves the ticks onto multiples of the step. Mean 27.5 and step 3 give an offset of 0.5 and
    // ticks at 18, 21 up to 39, with 27 just left of the centre.
    const double offset = std::fmod(double(m_mean), double(step));
    for (int i = 0; i < 8; ++i) {
        const int value = int(m_mean - offset - 3.0 * step + i * step);
        const double x = cx - offset * p - 3.0 * unit + i * unit;
        if (x <= 0 || x >= w)
            continue;
        painter.drawLine(QPointF(x, cy - 3), QPointF(x, cy + 3));
        const QString text = QString::number(value);
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2.0, cy - 14), text);
    }

    if (m_meanKnown) {
        painter.setPen(QColor(QStringLiteral("#008000")));
        const double d = m_sd * p;
        painter.drawLine(QPointF(cx, 0), QPointF(cx + d, cy));
        painter.drawLine(QPointF(cx, 0), QPointF(cx - d, cy));
        painter.drawLine(QPointF(cx, h), QPointF(cx - d, cy));
        painter.drawLine(QPointF(cx, h), QPointF(cx + d, cy));
    }
    const auto marker = [&](std::optional<float> value, const char* color) {
        if (!value)
            return;
        painter.setPen(QColor(QString::fromLatin1(color)));
        // Values beyond the scale are held at the widget's edge, so their marker stays visible.
        const double x = qBound(0.0, (*value - m_mean) * p + cx, double(w));
        painter.drawLine(QPointF(cx, 0), QPointF(x, cy));
        painter.drawLine(QPointF(cx, h), QPointF(x, cy));
    };
    marker(m_before, "#0000ff");
    // Painted last, so red covers blue where both values are equal.
    marker(m_after, "#ff0000");
}
