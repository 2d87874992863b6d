#pragma once
// One titled thumbnail list: a title label above an icon-mode list painted by
// a CThumbnailListWidgetDelegate, whose cell size is a base size times a ratio.

#include "sthumbnailinfo.h"
#include "sthumbnailstyle.h"

#include <QDateTime>
#include <QSize>
#include <QWidget>

class QLabel;
class QListWidgetItem;
#include <QMimeData>
class CThumbnailListWidget;
class CThumbnailListWidgetDelegate;
class CThumbnailListWidgetItem;
class CRecordsetImageListWidgetItem;

namespace kalvora {
class CRecordsetImage;
}

class CThumbnailWidget : public QWidget
{
    Q_OBJECT
public:
    // The widget takes over the list (null: a plain CThumbnailListWidget).
    CThumbnailWidget(const SThumbnailStyle& style, QWidget* parent, CThumbnailListWidget* list);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void hideTitle();

    void setThumbnailSize(int width, int height);
    // Clamped to 0.1 .. 8.0; returns the ratio now in force.
    float setThumbnailRatio(float ratio);
    float thumbnailRatio() const { return m_ratio; }
    float growThumbnails(int percent);
    float shrinkThumbnails(int percent);

    CThumbnailListWidgetItem* addItem(const SThumbnailInfo& info);
    CThumbnailListWidgetItem* insertItem(int row, const SThumbnailInfo& info);
    // Updates the item with the same id, text and slot-0 text (case ignored), else appends.
    CThumbnailListWidgetItem* addOrUpdateItem(const SThumbnailInfo& info);
    bool removeItem(const SThumbnailInfo& info);
    void removeItemsByUrlText(const QString& text);
    void removeItemsByExtra(const QString& text) { removeItemsByUrlText(text); }

    CRecordsetImageListWidgetItem* addRecordsetImage(const kalvora::CRecordsetImage& image);
    CRecordsetImageListWidgetItem* insertRecordsetImage(int row, const kalvora::CRecordsetImage& image);
    // Gives the image to every item whose caption is the image's modality.
    void updateRecordsetImage(const kalvora::CRecordsetImage& image);

    // The item caption of CThumbnailListWidgetItem, by the name its callers use.
    static QString makeItemCaption(const QString& text, const QDateTime& when);

    void clear();
    void setDragDropMode(int mode);
    void setWrapping(bool wrapping);
    void setThumbnailsDisabled(bool disabled);
    CThumbnailListWidget* listWidget() const { return m_pList; }
    CThumbnailListWidgetDelegate* delegate() const { return m_pDelegate; }

signals:
    void signalContextMenu(const QPoint& global, QListWidgetItem* item);
    void signalItemClicked(QListWidgetItem* item);
    void signalItemSelectionChanged();
    void signalItemDoubleClicked(QListWidgetItem* item);
    void signalItemPressed(QListWidgetItem* item);
    void signalDrop(QListWidgetItem* item, const QMimeData* mimeData);
    void signalCurrentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void signalHeightAdjusted(int height);

public slots:
    void slotContextMenu(const QPoint& point);
    void slotItemClicked(QListWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CThumbnailListWidgetItem* findItem(const SThumbnailInfo& info) const;

    CThumbnailListWidget* m_pList = nullptr;
    CThumbnailListWidgetDelegate* m_pDelegate = nullptr;
    QLabel* m_pLblTitle = nullptr;
    QSize m_baseSize {160, 160};
    float m_ratio = 1.0f;
    QString m_title;
    SThumbnailStyle m_style;
};
