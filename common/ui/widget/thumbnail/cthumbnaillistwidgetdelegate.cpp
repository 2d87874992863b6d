/*
 * Draws a thumbnail cell in layers on one painter, from the style record, the item's data roles
 * and the view's state flags. paint() turns the flags into a state index that selects entries of
 * the per-state style arrays, then lays down the frame, the picture or drop invitation, the
 * caption band and last the small marks, so later layers cover earlier ones. The static drawing
 * steps may leave pen, brush, font and opacity changed, so paint() brackets them with save() and
 * restore(). The cell size comes from outside and is returned unchanged as the size hint.
 */
#include "cthumbnaillistwidgetdelegate.h"

#include "cthumbnaillistwidgetitem.h"
#include "data/recordset/crecordsetimage.h"
#include "sconsultcontent.h"
#include "sthumbnailinfo.h"
#include "translation.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

// Each delegate constructor calls this, so the flag makes repeat calls return at once. The flag
// has no lock, so calls must not overlap across threads. Q_INIT_RESOURCE does not work inside a
// namespace, so keep this function at global scope.
void kalvoraInitThumbnailResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(thumbnailwidgets);
    // The names are registered without their namespaces, so lookups by the short spelling find the
    // types.
    qRegisterMetaType<consultds::SConsultContent>("SConsultContent");
    qRegisterMetaType<kalvora::CRecordsetImage>("CRecordsetImage");
}

namespace {

QRect insetRect(const QRect& r, int left, int top, int right, int bottom)
{
    return r.adjusted(left, top, -right, -bottom);
}

// Scales up or down to the largest size that keeps the proportions, then centres it: 200x100 in a
// 100x100 area becomes 100x50, placed 25 pixels below the top. A null pixmap's zero size gives a
// null rectangle, because QSize::scaled() would answer it with the whole area.
QRect fittedRect(const QSize& size, const QRect& area)
{
    if (size.isEmpty())
        return QRect();
    const QSize fitted = size.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.left() + (area.width() - fitted.width()) / 2, area.top() + (area.height() - fitted.height()) / 2,
                 fitted.width(), fitted.height());
}

} // namespace

CThumbnailListWidgetDelegate::CThumbnailListWidgetDelegate(const SThumbnailStyle& style, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_style(style)
{
    kalvoraInitThumbnailResources();
}

void CThumbnailListWidgetDelegate::setItemSize(int width, int height)
{
    // Only stores the value and triggers no new layout; CThumbnailWidget::setThumbnailRatio() sets
    // the list's grid size along with it.
    m_itemSize = QSize(width, height);
}

void CThumbnailListWidgetDelegate::setDisabledLook(bool disabled)
{
    m_disabledLook = disabled;
}

QSize CThumbnailListWidgetDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_itemSize;
}

int CThumbnailListWidgetDelegate::stateOf(const QStyleOptionViewItem& option)
{
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The combined case comes first, since the test for selected alone would also accept it.
    if (selected && hovered)
        return SThumbnailStyle::eSelectedHovered;
    if (selected)
        return SThumbnailStyle::eSelected;
    return hovered ? SThumbnailStyle::eHovered : SThumbnailStyle::eNormal;
}

void CThumbnailListWidgetDelegate::drawFrame(QPainter* painter, const SThumbnailStyle& style, int state,
                                             const QRect& frame)
{
    // A frame image replaces both border and background for its state; the colours count only when
    // no image is named.
    const QString& image = style.frameImage[state];
    if (!image.isEmpty()) {
        const QPixmap pixmap(image);
        painter->drawPixmap(fittedRect(pixmap.size(), frame), pixmap);
        return;
    }
    QPen pen(style.frameColor[state], style.frameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(style.backgroundColor[state]);
    painter->drawRect(frame);
}

void CThumbnailListWidgetDelegate::drawPicture(QPainter* painter, const QModelIndex& index, const QRect& picture)
{
    const QPixmap pixmap = index.data(Qt::DecorationRole).value<QPixmap>();
    if (pixmap.isNull())
        return;
    painter->drawPixmap(fittedRect(pixmap.size(), picture), pixmap);
}

void CThumbnailListWidgetDelegate::drawCaption(QPainter* painter, const SThumbnailStyle& style, int state,
                                               const QRect& picture, const QString& text)
{
    if (text.isEmpty())
        return;
    const int fw = style.frameWidth;
    // The band lies at the middle, the top or otherwise the bottom of the picture. With
    // picture.bottom() 149, frame width 4 and caption height 20, the bottom case gives 149 + 2 -
    // 20 = 131, so the band ends at row 150, one below the picture.
    int top = 0;
    if (style.captionAlignment & Qt::AlignVCenter)
        top = picture.top() + (picture.height() - style.captionHeight) / 2;
    else if (style.captionAlignment & Qt::AlignTop)
        top = picture.top();
    else
        top = picture.bottom() + fw / 2 - style.captionHeight;
    const QRect band(picture.left(), top, picture.width(), style.captionHeight);

    painter->setPen(Qt::NoPen);
    painter->setBrush(style.captionBackColor[state]);
    painter->setOpacity(style.captionBackOpacity[state]);
    painter->drawRect(band);

    painter->setPen(style.captionTextColor[state]);
    painter->setOpacity(style.captionTextOpacity[state]);
    QFont font = painter->font();
    font.setPixelSize(style.captionFontSize);
    // On QFont's 0 to 99 weight scale, 75 is Bold and 50 is Normal.
    font.setWeight(style.captionBold ? 75 : 50);
    font.setItalic(style.captionItalic);
    painter->setFont(font);
    // Eliding at 95 percent keeps a margin at the band's sides: a 140 pixel band allows 133 pixels
    // of text.
    const QString shown =
        QFontMetrics(font).elidedText(text, Qt::ElideRight, static_cast<int>(band.width() * 0.95));
    // Moves the text box up against the band: caption height 20 and font size 12 give -4 + 1,
    // three pixels up.
    const QRect textRect(band.left(), band.top() - (style.captionHeight - style.captionFontSize) / 2 + 1, band.width(),
                         band.height());
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom, shown);
}

// Builds a temporary button that is never shown. The object name is set before the size hint is
// taken, so a style sheet rule on that name affects both measuring and drawing. With a null
// painter the call only measures.
void CThumbnailListWidgetDelegate::drawButton(QPainter* painter, const QString& text, const QString& objectName,
                                              const QPoint& at, QSize* size)
{
    QPushButton button(text);
    button.setObjectName(objectName);
    const QSize hint = button.sizeHint();
    if (size)
        *size = hint;
    if (!painter)
        return;
    button.resize(hint);
    button.render(painter, at, QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

bool CThumbnailListWidgetDelegate::isDropInvitation(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return !m_disabledLook && index.isValid() && index.data(5).toInt() == SThumbnailInfo::kRecordsetImageSlot
           && (option.state & QStyle::State_MouseOver) && index.data(kContentRole).toString().isEmpty();
}

void CThumbnailListWidgetDelegate::drawInvitation(QPainter* painter, const QRect& cell) const
{
    const QPixmap picture(QStringLiteral(":/images/ic/ic_dragdropfile.png"));
    const QString text = kalvora::msg("Choose File");
    QSize button;
    drawButton(nullptr, text, QStringLiteral("btnChooseFile"), QPoint(), &button);
    const QRect area = insetRect(cell, 0, 0, 0, m_style.captionHeight);
    const int blockHeight = picture.height() + button.height() + 10;
    // The picture, a 10 pixel gap and the button are centred as one block above the caption strip.
    // An area 140 high with a 60 pixel picture and a 24 pixel button gives a block of 94 and a top
    // offset of 23.
    const int top = area.top() + (area.height() - blockHeight) / 2;
    if (top > area.top() && top + picture.height() < area.bottom()) {
        painter->drawPixmap(area.left() + (area.width() - picture.width()) / 2, top, picture);
        const int buttonTop = top + picture.height() + 10;
        if (buttonTop + button.height() < area.bottom()) {
            drawButton(painter, text, QStringLiteral("btnChooseFile"),
                       QPoint(area.left() + (area.width() - button.width()) / 2, buttonTop));
        }
        return;
    }
    // Reached when the block is too tall for the area; the picture is then drawn without the
    // button.
    const QSize half(qRound(area.width() / 2.0), qRound(area.height() / 2.0));
    const QPixmap scaled = picture.scaled(half, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->drawPixmap(fittedRect(scaled.size(), area), scaled);
}

void CThumbnailListWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    // Leaves before save(), so the painter's state stack stays balanced.
    if (index.data(5).toInt() == SThumbnailInfo::kHidden)
        return;
    painter->save();
    // The disabled look ignores selection and hover, so such cells keep the normal colours.
    const int state = m_disabledLook ? SThumbnailStyle::eNormal : stateOf(option);
    painter->setOpacity(1.0);
    const int fw = m_style.frameWidth;
    const int sp = m_style.spacing;
    const QRect& r = option.rect;
    // The pen is centred on the rectangle's edge, so half its width is inset here and the full
    // width for the picture. Spacing is taken off only at the right and bottom. For a 160 pixel
    // cell, frame width 4 and spacing 10, the border runs from 0 to 150 and the picture from 4 to
    // 146, exactly inside it.
    drawFrame(painter, m_style, state, insetRect(r, fw / 2, fw / 2, sp + fw / 2, sp + fw / 2));

    const QRect picture = insetRect(r, fw, fw, fw + sp, fw + sp);
    if (isDropInvitation(option, index))
        drawInvitation(painter, r);
    else
        drawPicture(painter, index, picture);

    drawCaption(painter, m_style, state, picture, CThumbnailListWidgetItem::displayName(index.data().toString()));

    // The role holds either a file name or a content record, so the type is checked before the
    // record is read.
    const QVariant content = index.data(kContentRole);
    if (content.userType() == qMetaTypeId<consultds::SConsultContent>()
        && content.value<consultds::SConsultContent>().nContentType == consultds::SConsultContent::eVideo) {
        painter->drawPixmap(picture.left() + 2, picture.top() + 2, QPixmap(QStringLiteral(":/images/ic/ic_movie.png")));
    }
    if (index.data(kFavoriteRole).toBool())
        painter->drawPixmap(picture.topLeft(), QPixmap(QStringLiteral(":/images/btn/btn_content_favorite.png")));
    painter->restore();
}
