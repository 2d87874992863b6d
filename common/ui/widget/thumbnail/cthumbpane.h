/*
 * Holds a header, a collapse state and a map of thumbnail widgets under integer keys, and reports
 * user actions on them as signals. What such an action means for neighbouring panes is decided in
 * CThumbSet, which listens to the collapse, press and header signals and acts on its panes. The
 * set also reads the collapsed and header-selected flags kept here before it changes a pane. The
 * inline aliases only forward, so a change to the member behind an alias reaches the callers of
 * both names.
 */
#pragma once
// A pane of thumbnail widgets under integer keys (0 "Images", 1 "Captured",
// 2 "Charts", 3 "User Generated"), with an optional header that selects the
// pane and collapses or expands it.

#include <QMap>
#include <QMargins>
#include <QPair>
#include <QWidget>

class QListWidgetItem;
class QVBoxLayout;
class CThumbHeaderFrame;
class CThumbnailListWidgetItem;
class CThumbnailWidget;
class QPushButton;

class CThumbPane : public QWidget
{
    Q_OBJECT
public:
    CThumbPane(const QString& name, bool showHeader, bool collapsible, QWidget* parent);
    ~CThumbPane() override;

    void setThumbnailWidget(int key, CThumbnailWidget* widget);
    // A key that is not in the map gives null and adds nothing, as value() does not insert;
    // callers must test the result.
    CThumbnailWidget* getThumbnailWidget(int key) const { return m_widgets.value(key, nullptr); }
    void removeThumbnailWidget(int key);
    void clearThumbnailWidgets();
    int thumbnailWidgetCount() const { return m_widgets.size(); }
    void orderThumbnailWidgets(const QList<int>& keys);
    static QString thumbnailGroupTitle(int key);
    // Names the patient tab's thumbnail operations use for the same members.
    void reorderThumbnailWidgets(const QList<int>& keys) { orderThumbnailWidgets(keys); }
    int getThumbnailWidgetCount() const { return thumbnailWidgetCount(); }
    QString getNameOrEmpty() const { return getName(); }
    QList<CThumbnailListWidgetItem*> getSelectedItems() const { return selectedThumbnailItems(); }

    QString getName() const;
    void setShowHeader(bool show);
    bool isShowHeader() const { return m_showHeader; }
    bool isCollapsible() const { return m_collapsible; }
    void collapse();
    void expand();
    bool isCollapsed() const { return m_collapsed; }
    void setHeaderSelectable(bool selectable);
    void setHeaderSelected(bool selected);
    bool isHeaderSelected() const { return m_headerSelected; }
    void setMultiSelection(bool multi);
    bool isMultiSelection() const { return m_multiSelection; }

    void setDragDropMode(int mode);
    void setThumbnailRatio(float ratio);
    // Returns a ratio that CThumbSet takes over only from a pane that holds at least one widget.
    float growThumbnails(int percent);
    float shrinkThumbnails(int percent);

    void clearSelection();
    QList<CThumbnailListWidgetItem*> selectedThumbnailItems() const;
    // Selected items of the "User Generated" widget, and of all the others.
    QPair<int, int> countSelectedItems() const;

    void setSmartRecordsetButtonsVisible(bool visible);
    void setMenuButtonVisible(bool visible);
    QPushButton* getSmartRecordsetButton() const;
    QPushButton* getHelpButton() const;
    CThumbHeaderFrame* header() const { return m_pHeader; }

signals:
    // In CThumbSet this works as a request: the set answers by expanding a collapsed pane, or by
    // collapsing an open one if the set is collapsible.
    void signalContentCollapseExpandChanged();
    void signalItemPressed();
    void signalItemSelectionChanged();
    void signalHeaderSelectionChanged(bool selected);
    void signalHeaderMenuClicked(const QPoint& global);
    void signalSmartRecordsetClicked(CThumbPane* pane);
    void signalSmartRecordsetHelpClicked(const QPoint& global);

public slots:
    virtual void slotHeaderIconClicked();
    virtual void slotHeaderLabelClicked();
    virtual void slotHeaderDoubleClicked();
    void slotItemPressed(QListWidgetItem* item);
    void slotSmartRecordsetClicked();

private:
    void repolishContainer();

    CThumbHeaderFrame* m_pHeader = nullptr;
    QWidget* m_pWdgHeader = nullptr;
    QWidget* m_pWdgContainer = nullptr;
    QVBoxLayout* m_pContainerLayout = nullptr;
    bool m_showHeader = true;
    bool m_collapsible = false;
    bool m_multiSelection = true;
    int m_dragDropMode = 0;
    bool m_collapsed = false;
    bool m_headerSelected = false;
    // Walked in ascending key order, so "Images" (0) comes before "Charts" (2) whatever the order
    // of insertion.
    QMap<int, CThumbnailWidget*> m_widgets;
    QMargins m_containerMargins;
    bool m_doubleClickGuard = false;
};
