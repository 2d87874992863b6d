/*
 * Draws a dental chart of clickable teeth and reports clicks as tooth codes. The chart creates its
 * buttons on the first resize, seeds them from the selection map set beforehand, and passes their
 * signals on without changing that map. A plain button is a checkable tooth picture; an occlusion
 * button paints five parts itself and toggles the one under the mouse. A part is reported as the
 * tooth code plus 100 times its one-based index, so the top of tooth 11 is 111 and its centre 511.
 */
#include "ctoothcodewidget.h"

#include "toothnumber.h"

#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

QVector<QPainterPath> CToothCodeButton::s_pathPart;

// The tooth pictures are compiled into the static library: register them once
// (the resource's init function lives in the global namespace).
static void initToothPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(toothpictures);
        return true;
    }();
    Q_UNUSED(done);
}

CToothCodeButton::CToothCodeButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setStyleSheet(QStringLiteral("border:none;"));
    initToothPictures();
    connect(this, &QPushButton::clicked, this, &CToothCodeButton::slotClicked);
    partPaths();
}

const QVector<QPainterPath>& CToothCodeButton::partPaths()
{
    if (s_pathPart.isEmpty()) {
        const QRectF rect(6, 10, 23, 23);
        // Qt measures angles counter-clockwise from three o'clock, so 45 to 135 degrees is the top
        // wedge, followed by right, bottom and left. This order fixes the part index and with it
        // the reported codes.
        for (double start : {45.0, 315.0, 225.0, 135.0}) {
            QPainterPath path;
            path.moveTo(rect.center());
            path.arcTo(rect, start, 90);
            path.closeSubpath();
            s_pathPart << path;
        }
        QPainterPath centre;
        centre.addRect(13, 17, 9, 9);
        s_pathPart << centre;
    }
    return s_pathPart;
}

void CToothCodeButton::setCode(int code, bool occlusion)
{
    m_nCode = code;
    m_bOcclusion = occlusion;
    setFixedSize(36, 44);
    if (!occlusion) {
        QIcon icon;
        // Off and On are the unchecked and checked states, so checking the button swaps the
        // picture by itself.
        icon.addFile(QStringLiteral(":/images/tooth/tooth_%1_normal.png").arg(code), QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(QStringLiteral(":/images/tooth/tooth_%1_selected.png").arg(code), QSize(), QIcon::Normal, QIcon::On);
        setIcon(icon);
        setIconSize(QSize(36, 44));
    }
}

void CToothCodeButton::slotClicked(bool checked)
{
    // The space key can still click an occlusion button, since only its mouse press is taken over;
    // without this test the bare code would go out as a whole tooth.
    if (!m_bOcclusion)
        emit signalToothCodeChecked(m_nCode, checked);
}

void CToothCodeButton::mousePressEvent(QMouseEvent* event)
{
    if (!m_bOcclusion) {
        QPushButton::mousePressEvent(event);
        return;
    }
    const QVector<QPainterPath>& parts = partPaths();
    // Runs backwards because the centre square lies over the wedges: a press in the middle is
    // inside both and must find part 4 first.
    for (int index = 4; index >= 0; --index) {
        if (!parts.at(index).contains(event->pos()))
            continue;
        const bool checked = !m_mapPartChecked.value(index, false);
        m_mapPartChecked[index] = checked;
        update();
        emit signalToothCodeChecked(m_nCode + 100 * (index + 1), checked);
        return;
    }
}

void CToothCodeButton::paintEvent(QPaintEvent* event)
{
    if (!m_bOcclusion) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QVector<QPainterPath>& parts = partPaths();
    for (int index = 0; index < parts.size(); ++index) {
        const bool checked = m_mapPartChecked.value(index, false);
        painter.setPen(QPen(QColor(checked ? QStringLiteral("#005030") : QStringLiteral("#4d4d4d")), 1));
        painter.setBrush(QColor(checked ? QStringLiteral("#7ed360") : QStringLiteral("#f7d894")));
        painter.drawPath(parts.at(index));
    }
}

CToothCodeWidget::CToothCodeWidget(QWidget* parent)
    : QWidget(parent)
{
}

CToothCodeButton* CToothCodeWidget::button(int code, bool occlusion) const
{
    // A tooth and its occlusion diagram share one code, so both values must match. Before the
    // first layout there are no buttons and the result is null.
    for (CToothCodeButton* candidate : findChildren<CToothCodeButton*>()) {
        if (candidate->code() == code && candidate->isOcclusion() == occlusion)
            return candidate;
    }
    return nullptr;
}

void CToothCodeWidget::slotToothCodeSelected(int code, bool checked)
{
    emit signalToothCodeChecked(code, checked);
}

void CToothCodeWidget::addToothButton(int x, int y, int code, bool occlusion)
{
    auto* button = new CToothCodeButton(this);
    button->setCode(code, occlusion);
    button->move(x, y);
    if (occlusion) {
        // Mirrors the formula in mousePressEvent: 311 in the map checks part 2, the bottom, of
        // tooth 11.
        for (int part = 0; part < 5; ++part)
            button->m_mapPartChecked[part] = m_mapSelectedCode.value(code + 100 * (part + 1), false);
    } else {
        auto* label = new QLabel(kalvora::toothNumberText(code), this);
        int labelY = y - 10;
        if (code >= 51 && code <= 65)
            labelY = y + 44 - 4;
        else if (code >= 11 && code <= 28)
            labelY = y + 44 - 2;
        label->move(x + 10, labelY);
        button->setChecked(m_mapSelectedCode.value(code, false));
    }
    connect(button, &CToothCodeButton::signalToothCodeChecked, this, &CToothCodeWidget::slotToothCodeSelected);
    button->show();
}

void CToothCodeWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A second pass would create another full set of buttons on top of the first, so later resizes
    // leave the positions alone.
    if (m_bLaidOut)
        return;
    m_rectArea = geometry();
    m_bLaidOut = true;
    const int w = m_rectArea.width();
    const int h = m_rectArea.height() / 2;
    // With buttons 36 wide, both inner columns stay 8 pixels clear of the middle: at width 800
    // tooth 11 covers 356 to 392 and tooth 21 starts at 408.
    const int left = w / 2 - 44;
    const int right = w / 2 + 8;
    struct SRow
    {
        int first = 0;
        int count = 0;
        int y = 0;
        bool toLeft = false;
    };
    // Tooth buttons in creation order, then the occlusion buttons.
    const SRow teeth[] = {{11, 8, h - 104, true}, {21, 8, h - 104, false}, {31, 8, h + 60, false},
                          {41, 8, h + 60, true},  {51, 5, h - 156, true}, {61, 5, h - 156, false},
                          {71, 5, h + 112, false}, {81, 5, h + 112, true}};
    for (const SRow& row : teeth) {
        for (int i = 0; i < row.count; ++i)
            addToothButton(row.toLeft ? left - 36 * i : right + 36 * i, row.y, row.first + i, false);
    }
    const SRow occlusions[] = {{11, 8, h - 52, true}, {21, 8, h - 52, false}, {31, 8, h + 8, false},
                               {41, 8, h + 8, true}};
    for (const SRow& row : occlusions) {
        for (int i = 0; i < row.count; ++i)
            addToothButton(row.toLeft ? left - 36 * i : right + 36 * i, row.y, row.first + i, true);
    }
}

void CToothCodeWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#828790")));
    painter.setBrush(QColor(QStringLiteral("#f7f7f7")));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.setPen(Qt::black);
    // The cross uses the size from the first layout, not the current one, so that it stays between
    // the rows of buttons, which do not move either.
    const int w = m_rectArea.width();
    const int h = m_rectArea.height();
    painter.drawLine(w / 16, h / 2, w - w / 16, h / 2);
    painter.drawLine(w / 2, h / 20, w / 2, h - h / 20);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    // The stored area is in the parent's coordinates; subtracting its top left corner makes it
    // local to this widget.
    const QRect area = m_rectArea.adjusted(w / 16 / 2, 0, -(w / 16 / 2), 0).translated(-m_rectArea.topLeft());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R"));
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("L"));
    painter.end();
    QWidget::paintEvent(event);
}
