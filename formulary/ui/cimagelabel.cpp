/*
 * Paints a reference picture stretched to the label's full rectangle, then a small cross with a
 * name for each stored mark; the setters only store data and call update(), so drawing happens
 * later in paintEvent().
 */
#include "cimagelabel.h"

#include <QPainter>

CImageLabel::CImageLabel(QWidget* parent)
    : QLabel(parent)
{
}

void CImageLabel::setImage(const QImage& image)
{
    m_image = QPixmap::fromImage(image);
    update();
}

void CImageLabel::setMarks(const QVector<SMark>& marks)
{
    m_marks = marks;
    update();
}

void CImageLabel::clearMarks()
{
    m_marks.clear();
    update();
}

void CImageLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_image.isNull())
        painter.drawPixmap(rect(), m_image);
    // Drawn after the picture so the marks stay on top. A mark at (100, 50) has arms from 97 to
    // 103 and 47 to 53, and its text starts at (105, 60).
    for (const SMark& mark : qAsConst(m_marks)) {
        const QColor colour = mark.type == 0 ? QColor(Qt::black) : mark.type == 1 ? QColor(Qt::blue) : QColor(Qt::red);
        painter.setPen(QPen(colour, 2));
        painter.drawLine(mark.x - 3, mark.y, mark.x + 3, mark.y);
        painter.drawLine(mark.x, mark.y - 3, mark.x, mark.y + 3);
        QFont font = painter.font();
        font.setPointSize(8);
        painter.setFont(font);
        painter.drawText(mark.x + 5, mark.y + 10, mark.name);
    }
}

static void initDescriptionResources()
{
    Q_INIT_RESOURCE(formularyui);
}

QPixmap defaultDescriptionPicture()
{
    initDescriptionResources();
    return QPixmap(QStringLiteral(":/images/img/lateral_user.png"));
}
