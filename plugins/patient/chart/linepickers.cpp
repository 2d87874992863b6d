/*
 * Paints line samples in two kinds of combo box, one for thickness and one for pen style. In both,
 * a delegate draws the list rows and paintFace draws the closed box, each reading the value from
 * the item's user role. The property that is not being picked is fixed and handed to the delegate
 * at construction. Default painting switches the closed box back to Qt's look but leaves the rows
 * as samples.
 */
#include "linepickers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// The popup list is wide enough to show its samples.
void widenPopup(QComboBox* box)
{
    if (QAbstractItemView* list = box->view()) {
        list->setSizePolicy(QSizePolicy::MinimumExpanding, list->sizePolicy().verticalPolicy());
        // With the 10 pixel margins of the delegates, a row 100 wide still shows a sample from 10
        // to 89.
        list->setMinimumWidth(100);
    }
}

// The face: frame and arrow without a label, then the sample line.
void paintFace(QComboBox* box, const QPen& pen, bool draw, int yShift)
{
    QStylePainter painter(box);
    painter.setPen(box->palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!draw)
        return;
    const QRect r = option.rect;
    painter.setPen(pen);
    // The sample ends 30 pixels before the right edge to leave room for the arrow. In a box 24
    // high it lies at 12, or at 11 with a shift of -1.
    const int y = r.top() + r.height() / 2 + yShift;
    painter.drawLine(QPointF(r.left() + 10, y), QPointF(r.right() - 30, y));
}

} // namespace

CLineThicknessDelegate::CLineThicknessDelegate(int penStyle, QObject* parent)
    : QItemDelegate(parent)
    , m_nPenStyle(penStyle)
{
}

void CLineThicknessDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter);
    const double thickness = index.data(Qt::UserRole).toDouble();
    // A missing value reads as 0 and gives a blank row. Without this test Qt would draw width 0 as
    // a one pixel line.
    if (thickness <= 0)
        return;
    painter->save();
    painter->setPen(QPen(QColor(QStringLiteral("#000000")), thickness, Qt::PenStyle(m_nPenStyle)));
    const QRect r = option.rect;
    const int y = r.top() + r.height() / 2;
    painter->drawLine(QPointF(r.left() + 10, y), QPointF(r.right() - 10, y));
    painter->restore();
}

QSize CLineThicknessDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    size.setHeight(m_nRowHeight);
    return size;
}

CLineThicknessComboBox::CLineThicknessComboBox(QWidget* parent)
    : QComboBox(parent)
{
    m_pDelegate = new CLineThicknessDelegate(m_nPenStyle, this);
    setItemDelegate(m_pDelegate);
}

CLineThicknessComboBox::~CLineThicknessComboBox()
{
    // The delegate is also a child of this box, so the base destructor deletes it first; Qt then
    // drops the pending deferred delete, and it is destroyed once.
    m_pDelegate->deleteLater();
}

void CLineThicknessComboBox::showPopup()
{
    widenPopup(this);
    QComboBox::showPopup();
}

void CLineThicknessComboBox::paintEvent(QPaintEvent* event)
{
    if (m_bDefaultPainting) {
        QComboBox::paintEvent(event);
        return;
    }
    // With no current item the data is invalid and reads as 0, so the face shows frame and arrow
    // without a line.
    const double thickness = currentData(Qt::UserRole).toDouble();
    paintFace(this, QPen(palette().color(QPalette::Text), thickness, Qt::PenStyle(m_nPenStyle)), thickness > 0, 0);
}

CLineTypeDelegate::CLineTypeDelegate(int penWidth, QObject* parent)
    : QItemDelegate(parent)
    , m_nPenWidth(penWidth)
{
}

void CLineTypeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.text.clear();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter);
    painter->save();
    // Needs no test for missing data: it reads as 0, which is Qt::NoPen, and the row stays blank.
    // 1 is a solid line, 2 a dashed one.
    painter->setPen(QPen(QColor(QStringLiteral("#000000")), m_nPenWidth, Qt::PenStyle(index.data(Qt::UserRole).toInt())));
    const QRect r = option.rect;
    const int y = r.top() + r.height() / 2;
    painter->drawLine(QPointF(r.left() + 10, y), QPointF(r.right() - 10, y));
    painter->restore();
}

QSize CLineTypeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    size.setHeight(m_nRowHeight);
    return size;
}

CLineTypeComboBox::CLineTypeComboBox(QWidget* parent)
    : QComboBox(parent)
{
    m_pDelegate = new CLineTypeDelegate(m_nPenWidth, this);
    setItemDelegate(m_pDelegate);
}

CLineTypeComboBox::~CLineTypeComboBox()
{
    m_pDelegate->deleteLater();
}

void CLineTypeComboBox::showPopup()
{
    widenPopup(this);
    QComboBox::showPopup();
}

void CLineTypeComboBox::paintEvent(QPaintEvent* event)
{
    if (m_bDefaultPainting) {
        QComboBox::paintEvent(event);
        return;
    }
    const int style = currentData(Qt::UserRole).toInt();
    // The line is always requested here, as a style of 0 draws nothing anyway.
    paintFace(this, QPen(palette().color(QPalette::Text), m_nPenWidth, Qt::PenStyle(style)), true, -1);
}
