/*
 * Declares a tree widget whose items are looked up by chart name and page, and an item delegate
 * that overrides their painting and size. The custom item roles are public, so code outside the
 * widget can read the same per-item data.
 */
#pragma once
// The chart editor's thumbnail column: date groups holding 160 x 160
// thumbnails of stored charts or of the pages of the edited chart.

#include "schartinfo.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>

class CChartThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CChartThumbnailWidget : public QTreeWidget
{
    Q_OBJECT
public:
    // The roles start above Qt::UserRole, so they cannot collide with Qt's own item roles. Each
    // needs a distinct offset, or one value would overwrite another on the same item.
    static constexpr int kNumberedRole = Qt::UserRole + 1;
    static constexpr int kChartInfoRole = Qt::UserRole + 2;
    static constexpr int kThumbnailRole = Qt::UserRole + 3;

    explicit CChartThumbnailWidget(QWidget* parent = nullptr);

    // Only stores the flag; items already in the tree are not touched here.
    void setNumbered(bool numbered) { m_bNumbered = numbered; }
    bool isNumbered() const { return m_bNumbered; }

    void addThumbnail(const QString& group, const QPixmap& pixmap, const SChartInfo& info, bool newestFirst);
    void updateThumbnail(const QString& group, const QPixmap& pixmap, const SChartInfo& info);
    QTreeWidgetItem* findChartItem(const QString& name, int page) const;
    QTreeWidgetItem* selectChart(const QString& name, int page);
    void selectFirstChart(bool);
    void removeEmptyGroups();
    static QVariant chartInfoOf(const QTreeWidgetItem* item);
    QPixmap makeThumbnail(const QPixmap& pixmap) const;

public slots:
    void slotCheckItemCollapsed(QTreeWidgetItem* item);

private:
    bool m_bNumbered = false;
};
