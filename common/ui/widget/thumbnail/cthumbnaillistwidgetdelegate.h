#pragma once
// Paints one thumbnail cell: the state frame (or the state's frame image),
// the picture, the caption band and the movie and favourite marks. A hovered
// empty recordset-image slot shows the "Choose File" drop invitation.

#include "sthumbnailstyle.h"

#include <QSize>
#include <QStyledItemDelegate>

class CThumbnailListWidgetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Item data roles read besides the standard ones.
    static constexpr int kContentRole = 257;  // file name, or a consultation content
    static constexpr int kFavoriteRole = 258;

    CThumbnailListWidgetDelegate(const SThumbnailStyle& style, QObject* parent);

    void setItemSize(int width, int height);
    QSize itemSize() const { return m_itemSize; }
    void setDisabledLook(bool disabled);
    bool isDisabledLook() const { return m_disabledLook; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Shared with the smart recordset delegate.
    static int stateOf(const QStyleOptionViewItem& option);
    static void drawFrame(QPainter* painter, const SThumbnailStyle& style, int state, const QRect& frame);
    static void drawPicture(QPainter* painter, const QModelIndex& index, const QRect& picture);
    // The caption band of `text` over the picture; leaves the text opacity set.
    static void drawCaption(QPainter* painter, const SThumbnailStyle& style, int state, const QRect& picture,
                            const QString& text);
    // A push button rendered for drawing only, at its size hint.
    static void drawButton(QPainter* painter, const QString& text, const QString& objectName, const QPoint& at,
                           QSize* size = nullptr);

private:
    bool isDropInvitation(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void drawInvitation(QPainter* painter, const QRect& cell) const;

    QSize m_itemSize {160, 160};
    SThumbnailStyle m_style;
    bool m_disabledLook = false;
};

// Registers the pictures and record types of the thumbnail widgets once.
void kalvoraInitThumbnailResources();
