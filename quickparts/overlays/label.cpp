/*
 * Stores the look, text and place of one text box, and lists such boxes for a view. The setters
 * store a value and signal only real changes, which lets views bind to them without endless
 * rounds. followBox() feeds the rectangle of a visual item back through the same setters, and
 * paddedRect() derives the text area from it. The list model wraps its changes in the begin and
 * end calls that Qt views rely on.
 */
#include "overlays/label.h"

#include <QQuickItem>

#include <cmath>

// The return leaves the calling setter, so this has to be the whole body of a void function. The
// member is written before the signal, so a slot that reads it back sees the new value.
#define KP_SET(member, value, signal) \
    if (member == value)              \
        return;                       \
    member = value;                   \
    emit signal(member)

using namespace Overlays;

Label::Label(QObject* parent)
    : QObject(parent)
{
}

QRectF Label::paddedRect() const
{
    // A box smaller than the paddings holds no text area (a negative rectangle
    // would still contain points).
    if (m_screenRect.width() <= 16 || m_screenRect.height() <= 14)
        return QRectF();
    // Takes 8 off the left and right and 7 off the top and bottom: a box at (100, 50) of 60 x 30
    // gives (108, 57) and 44 x 16.
    return QRectF(m_screenRect.x() + 8, m_screenRect.y() + 7, m_screenRect.width() - 16, m_screenRect.height() - 14);
}

void Label::setVisible(bool visible) { KP_SET(m_visible, visible, visibleChanged); }
void Label::setReadOnly(bool readOnly) { KP_SET(m_readOnly, readOnly, readOnlyChanged); }
void Label::setText(const QString& text) { KP_SET(m_text, text, textChanged); }
void Label::setName(const QString& name) { KP_SET(m_name, name, nameChanged); }
void Label::setNameEnable(bool enable) { KP_SET(m_nameEnable, enable, nameEnableChanged); }
void Label::setPosition(const QVector2D& position) { KP_SET(m_position, position, positionChanged); }
void Label::setColor(const QColor& color) { KP_SET(m_color, color, colorChanged); }
void Label::setFillColor(const QColor& color) { KP_SET(m_fillColor, color, fillColorChanged); }
void Label::setBorderColor(const QColor& color) { KP_SET(m_borderColor, color, borderColorChanged); }
void Label::setScreenRect(const QRectF& rect) { KP_SET(m_screenRect, rect, screenRectChanged); }
void Label::followBox(QQuickItem* box)
{
    // Dropping the old connections first keeps the label on one box at a time, and a second call
    // with the same box does not double them. A null box ends the following and leaves the last
    // rectangle and rotation in place.
    for (const QMetaObject::Connection& connection : qAsConst(m_boxConnections))
        disconnect(connection);
    m_boxConnections.clear();
    if (!box)
        return;
    // The rotation is read along with the rectangle, so a turn alone arrives with the next move or
    // resize. Qt ends the connections when the box or the label is destroyed, which keeps the bare
    // pointer from being used after that.
    const auto writeBack = [this, box] {
        setScreenRect(QRectF(box->x(), box->y(), box->width(), box->height()));
        setRotation(float(box->rotation()));
    };
    m_boxConnections = {connect(box, &QQuickItem::xChanged, this, writeBack),
                        connect(box, &QQuickItem::yChanged, this, writeBack),
                        connect(box, &QQuickItem::widthChanged, this, writeBack),
                        connect(box, &QQuickItem::heightChanged, this, writeBack)};
    // Takes over the box as it stands, since geometry set earlier sends no signal.
    writeBack();
}
void Label::setBorderWidth(int width) { KP_SET(m_borderWidth, width, borderWidthChanged); }
void Label::setRotation(float rotation) { KP_SET(m_rotation, rotation, rotationChanged); }
void Label::setFontSize(float size) { KP_SET(m_fontSize, size, fontSizeChanged); }
void Label::setEditable(bool editable) { KP_SET(m_editable, editable, editableChanged); }
void Label::setTextStyle(int style) { KP_SET(m_textStyle, style, textStyleChanged); }
void Label::setTextStyleColor(const QColor& color) { KP_SET(m_textStyleColor, color, textStyleColorChanged); }
void Label::setBold(bool bold) { KP_SET(m_bold, bold, boldChanged); }
void Label::setBacked(bool backed) { KP_SET(m_backed, backed, backedChanged); }

QColor Label::backingColor() const
{
    // Relative luminance as the contrast ratio of WCAG 2 takes it: white gives
    // (1.05) / (L + 0.05), black (L + 0.05) / 0.05.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double luminance = 0.2126 * channel(m_color.redF()) + 0.7152 * channel(m_color.greenF())
        + 0.0722 * channel(m_color.blueF());
    // Black text has luminance 0, giving 21 for white against 1 for black, so the plate is white;
    // white text gets black. The change comes at a luminance of about 0.18, and a tie goes to
    // white. The text's alpha plays no part.
    return 1.05 / (luminance + 0.05) >= (luminance + 0.05) / 0.05 ? QColor(Qt::white) : QColor(Qt::black);
}
void Label::setLabelRePos(QPointF) {}

LabelsModel::LabelsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int LabelsModel::rowCount(const QModelIndex&) const { return m_labels.size(); }

QVariant LabelsModel::data(const QModelIndex& index, int role) const
{
    if (role != LabelRole || index.row() < 0 || index.row() >= m_labels.size())
        return QVariant();
    // Hands out the bare pointer, so a label has to be removed from the model before it is
    // destroyed.
    return QVariant::fromValue(m_labels[index.row()]);
}

QHash<int, QByteArray> LabelsModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(LabelRole, "label");
    return names;
}

void LabelsModel::add(Label* label)
{
    if (!label || m_labels.contains(label))
        return;
    // First and last row are inclusive and counted before the append: with 3 labels the new one is
    // row 3.
    beginInsertRows(QModelIndex(), m_labels.size(), m_labels.size());
    m_labels.append(label);
    endInsertRows();
}

void LabelsModel::remove(Label* label)
{
    const int row = m_labels.indexOf(label);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // Removes exactly the one row announced, because add() refuses duplicates.
    m_labels.removeAll(label);
    endRemoveRows();
}

void LabelsModel::clear()
{
    // A reset makes views drop their rows at once; the labels themselves are not deleted.
    beginResetModel();
    m_labels.clear();
    endResetModel();
}
