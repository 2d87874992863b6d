/*
 * Paints one fixed-size cell by calling the static drawing helpers of CThumbnailListWidgetDelegate
 * with its own style. Frame, picture and caption come first and the button last, so that it lies
 * on top.
 */
#include "csmartrecordsetitemdelegate.h"

#include "cthumbnaillistwidgetdelegate.h"
#include "translation.h"

#include <QPainter>

CSmartRecordsetItemDelegate::CSmartRecordsetItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize CSmartRecordsetItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(128, 128);
}

void CSmartRecordsetItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    using D = CThumbnailListWidgetDelegate;
    painter->save();
    painter->setOpacity(1.0);
    const int state = D::stateOf(option);
    const int fw = m_style.frameWidth;
    const QRect& r = option.rect;
    // The frame is inset by half its width and the picture by all of it: with a width of 4, by 2
    // and 4 px.
    D::drawFrame(painter, m_style, state, r.adjusted(fw / 2, fw / 2, -(fw / 2), -(fw / 2)));
    const QRect picture = r.adjusted(fw, fw, -fw, -fw);
    D::drawPicture(painter, index, picture);
    D::drawCaption(painter, m_style, state, picture, index.data().toString());
    if ((option.state & QStyle::State_MouseOver) && !index.data(kDeleteRole).toString().isEmpty()) {
        const QString text = kalvora::msg("Delete");
        QSize button;
        // Called without a painter just to get the button's size, which the position below depends
        // on.
        D::drawButton(nullptr, text, QString(), QPoint(), &button);
        // The block is 10 px taller than the button, which lifts the button 5 px above the middle:
        // in a 128 px cell a 30 px button starts at 44, not 49.
        const QSize block(button.width(), button.height() + 10);
        const QPoint at(r.left() + (r.width() - block.width()) / 2, r.top() + (r.height() - block.height()) / 2);
        D::drawButton(painter, text, QString(), at);
    }
    painter->restore();
}
