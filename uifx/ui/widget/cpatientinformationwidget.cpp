/*
 * Paints up to three texts as one right-aligned line and drops or shortens them as the widget gets
 * narrower. The setters only store texts, fonts and colour and ask for a repaint; paintEvent does
 * the measuring, picks the arrangement and places the tool tip area. It also records the drawn
 * texts and whether the line was cut, so isElided and getShownTexts describe the last paint, not
 * the latest setter call.
 */
#include "cpatientinformationwidget.h"
#include "showntext.h"

#include "translation.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

int textWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

constexpr int kGap = 7;
constexpr int kRightMargin = 16;

} // namespace

CPatientInformationWidget::CPatientInformationWidget(QWidget* parent, bool bShowPrompt)
    : QWidget(parent)
    , m_bShowPrompt(bShowPrompt)
{
    if (m_bShowPrompt)
        m_strFirst = kalvora::msg("Please select a patient.");
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setMinimumWidth(16);
    setFixedHeight(51);
    // Must exist before setFontFamily below, which sets its style sheet.
    m_pToolTipArea = new QWidget(this);
    m_pToolTipArea->hide();
    m_textColor = Qt::white;
    setFontFamily(QStringLiteral("Tahoma"));
}

void CPatientInformationWidget::resetTextColor()
{
    m_textColor = Qt::white;
    update();
}

void CPatientInformationWidget::setFontFamily(const QString& family)
{
    m_strFontFamily = family;
    // The sizes come from the members, which setFontSize does not change, so a size set earlier is
    // lost here and must be set again.
    const int sizes[3] = {m_nFirstPixelSize, m_nSecondPixelSize, m_nThirdPixelSize};
    for (int i = 0; i < 3; ++i) {
        m_fonts[i].setFamily(family);
        m_fonts[i].setPixelSize(sizes[i]);
    }
    m_pToolTipArea->setStyleSheet(QStringLiteral("font-family: %1; font-size: 12px;").arg(family));
    update();
}

void CPatientInformationWidget::setFontSize(int pixels, bool bold)
{
    for (QFont& font : m_fonts) {
        font.setPixelSize(pixels);
        font.setWeight(bold ? 75 : 50);
    }
    update();
}

void CPatientInformationWidget::setPatientInfo(const QString& first, const QString& second, const QString& third)
{
    m_bElided = false;
    m_strFirst = first;
    m_strSecond = second;
    m_strThird = third;
    // Without a first text the prompt stands alone, even if the other two were given.
    if (m_bShowPrompt && m_strFirst.isEmpty()) {
        m_strFirst = kalvora::msg("Please select a patient.");
        m_strSecond.clear();
        m_strThird.clear();
    }
    update();
}

QFont CPatientInformationWidget::getTextFont(int index) const
{
    return (index >= 0 && index < 3) ? m_fonts[index] : QFont();
}

// Finds out how many dots fit, then adds characters while they and the dots stay within the width.
// With characters of 10 pixels and dots of 4, a width of 45 gives three characters and three dots,
// 42 in all. The dots are added even to a text that would fit, so the caller has to measure first.
QString CPatientInformationWidget::shortenText(const QString& text, const QFont& font, int width)
{
    QString ellipsis;
    for (int i = 0; i < 3; ++i) {
        ellipsis.append(QLatin1Char('.'));
        // Too narrow for three dots: the result is the dots that fit, two for a width of 9 at 4
        // pixels each, or an empty string.
        if (textWidth(font, ellipsis) > width) {
            ellipsis.chop(1);
            return ellipsis;
        }
    }
    const int dots = textWidth(font, ellipsis);
    QString prefix;
    for (const QChar ch : text) {
        if (textWidth(font, prefix + ch) + dots > width)
            break;
        prefix.append(ch);
    }
    return prefix + ellipsis;
}

void CPatientInformationWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // From 16 pixels on, the area left of the margin has a width of zero or more.
    if (width() <= 15)
        return;

    QRect area(0, 0, width() - kRightMargin, height() - 10);
    const int w1 = textWidth(m_fonts[0], m_strFirst);
    const int w2 = textWidth(m_fonts[1], m_strSecond);
    const int w3 = textWidth(m_fonts[2], m_strThird);
    m_bElided = false;

    struct SShown {
        QString text;
        int x = 0;
        int width = 0;
        int font = 0;
    };
    QVector<SShown> shown;
    const int right = area.x() + area.width();

    // The arrangements are tried from the fullest to the barest. Texts of 60, 90 and 30 pixels
    // need 194 with two gaps; in an area of 284 they start at 90, 157 and 254, placed from the
    // right edge backwards.
    if (!m_strThird.isEmpty() && area.width() >= w1 + w2 + w3 + 2 * kGap) {
        const int x3 = right - w3;
        const int x2 = x3 - kGap - w2;
        const int x1 = x2 - kGap - w1;
        shown = {{m_strFirst, x1, w1, 0}, {m_strSecond, x2, w2, 1}, {m_strThird, x3, w3, 2}};
    } else if (!m_strThird.isEmpty() && area.width() >= w1 + textWidth(m_fonts[1], QStringLiteral("...")) + w3 + 2 * kGap) {
        // The name gives way, shortened with dots; the chart number and the age stay whole.
        const QString second = shortenText(m_strSecond, m_fonts[1], area.width() - w1 - w3 - 2 * kGap);
        // The shortened text can be narrower than the room it was given, so it is measured again
        // to keep the gaps exact.
        const int ws = textWidth(m_fonts[1], second);
        const int x3 = right - w3;
        const int x2 = x3 - kGap - ws;
        const int x1 = x2 - kGap - w1;
        shown = {{m_strFirst, x1, w1, 0}, {second, x2, ws, 1}, {m_strThird, x3, w3, 2}};
        m_bElided = true;
    } else if (area.width() >= w1 + w2 + kGap) {
        // Reached without a third text, or when the second is so short that leaving out the third
        // saves more room than dots would.
        const int x2 = right - w2;
        const int x1 = x2 - kGap - w1;
        shown = {{m_strFirst, x1, w1, 0}, {m_strSecond, x2, w2, 1}};
    } else if (area.width() >= w1 + kGap) {
        // The room left may not hold even one dot; the second text is then empty and the first
        // stands alone.
        const QString second = shortenText(m_strSecond, m_fonts[1], area.width() - w1 - kGap);
        const int ws = textWidth(m_fonts[1], second);
        const int x2 = right - ws;
        const int x1 = x2 - kGap - w1;
        shown = {{m_strFirst, x1, w1, 0}, {second, x2, ws, 1}};
        m_bElided = true;
    } else if (!m_strFirst.isEmpty()) {
        QString first = shortenText(m_strFirst, m_fonts[0], area.width());
        // If only dots fitted, the right margin is given up and the first text gets 16 more pixels
        // to show at least one character.
        if (first.isEmpty() || !first.startsWith(m_strFirst.at(0))) {
            area.setWidth(area.width() + kRightMargin);
            first = shortenText(m_strFirst, m_fonts[0], area.width());
        }
        if (!first.isEmpty()) {
            const int ws = textWidth(m_fonts[0], first);
            shown = {{first, area.x() + area.width() - ws, ws, 0}};
            m_bElided = true;
        }
    }

    m_shownTexts.clear();
    for (const SShown& item : shown)
        m_shownTexts << item.text;
    // Left without the age, the line tells it with dots and the tool tip.
    m_bElided = m_bElided || (!m_strThird.isEmpty() && shown.size() == 2);

    // Read after the choice above, because the last arrangement may have widened the area.
    const int areaRight = area.x() + area.width();
    QPainter painter(this);
    painter.setPen(m_textColor);
    for (const SShown& item : shown) {
        painter.setFont(m_fonts[item.font]);
        QRect rect(item.x, area.y(), item.width, area.height());
        if (rect.x() + rect.width() > areaRight)
            rect.setWidth(areaRight - rect.x());
        // Bottom alignment puts texts of different font sizes on a common lower edge.
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignBottom, item.text);
    }

    if (m_bElided && !shown.isEmpty()) {
        QString tip = m_strFirst;
        if (!m_strSecond.isEmpty())
            tip += QLatin1Char('\n') + m_strSecond;
        if (!m_strThird.isEmpty())
            tip += QLatin1Char('\n') + m_strThird;
        // The tip covers the line from its first drawn text to the right edge and lists the full
        // texts, including one left out of the line.
        const int left = shown.first().x;
        m_pToolTipArea->setGeometry(left, area.y(), qMax(0, areaRight - left), area.height());
        m_pToolTipArea->setToolTip(kalvora::plainToolTip(tip));
        m_pToolTipArea->show();
    } else {
        // A tip from an earlier, narrower paint must not stay once the line fits.
        m_pToolTipArea->hide();
    }
}
