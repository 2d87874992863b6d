#pragma once
// A vertical column of thumbnail panes with a common thumbnail ratio,
// selection rules and collapse behaviour.

#include <QVector>
#include <QWidget>

class QVBoxLayout;
class CThumbPane;
class CThumbnailListWidgetItem;

class CThumbSet : public QWidget
{
    Q_OBJECT
public:
    explicit CThumbSet(QWidget* parent = nullptr);

    int addPane(const QString& name, bool sorted);
    // -1 when the name or the pane is already in the set.
    int insertPane(const QString& name, CThumbPane* pane, bool sorted);
    bool insertPaneAt(int index, const QString& name, CThumbPane* pane);
    // index -1: found by name and pane.
    bool removePane(bool deletePane, int index, const QString& name, CThumbPane* pane);
    bool removePaneAt(bool deletePane, int index);
    void clearPanes();
    int indexOfPane(const QString& name, CThumbPane* pane) const;
    CThumbPane* getPane(int index) const;
    int paneCount() const { return m_panes.size(); }

    QList<CThumbnailListWidgetItem*> selectedItems() const;
    void clearSelection();
    CThumbPane* selectedPane() const;
    void selectPane(CThumbPane* pane, bool selected);
    void setPanesExpanded(bool expanded);
    // Selected items of "User Generated" widgets and of all the others.
    void countSelectedItems(int* userGenerated, int* others) const;

    // Names the patient tab's thumbnail operations use for the same members.
    // Refuses a second pane of the same non-empty name.
    bool insertPane(int index, const QString& name)
    {
        return (name.isEmpty() || indexOfPane(name, nullptr) < 0) && insertPaneAt(index, name, nullptr);
    }
    QList<CThumbnailListWidgetItem*> getSelectedItems() const { return selectedItems(); }
    CThumbPane* getSelectedPane() const { return selectedPane(); }
    void setAllPanesExpanded(bool expanded) { setPanesExpanded(expanded); }
    void setMultiplePaneSelection(bool multi) { setMultiHeaderSelection(multi); }

    void setShowHeaders(bool show) { m_showHeaders = show; }
    void setCollapsible(bool collapsible) { m_collapsible = collapsible; }
    bool isCollapsible() const { return m_collapsible; }
    void setMultiSelection(bool multi) { m_multiSelection = multi; }
    void setMultiHeaderSelection(bool multi) { m_multiHeaderSelection = multi; }
    void setDragDropMode(int mode);
    void setThumbnailRatio(float ratio);
    float thumbnailRatio() const { return m_ratio; }
    float growThumbnails(int percent);
    float shrinkThumbnails(int percent);

signals:
    void signalNumberOfContentPanesChanged(int number);
    void signalPaneSelectionChanged(CThumbPane* pane, bool selected);
    void signalPaneMenuClicked(CThumbPane* pane, const QPoint& point);

public slots:
    void slotNumberOfPanesChanged(int number);
    void slotHeaderSelectionChanged(bool selected);

private:
    CThumbPane* createPane(const QString& name);
    void placePane(int index, CThumbPane* pane);

    QVector<CThumbPane*> m_panes;
    QVBoxLayout* m_pPanesLayout = nullptr;
    bool m_showHeaders = true;
    bool m_collapsible = false;
    bool m_multiSelection = true;
    int m_dragDropMode = 0;
    float m_ratio = 1.0f;
    bool m_multiHeaderSelection = false;
};
