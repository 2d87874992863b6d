#pragma once
// The viewer's "LAYOUT" item: the favourite layouts as tiles, two columns and
// two rows at a time, with scroll buttons and "Change Layout".

#include "cuifxcontrolpanelitem.h"

class CLayoutItemDelegate;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;

class CControlitemLayout : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemLayout(QWidget* parent = nullptr);

    // Appends a tile; false (nothing added) when its thumbnails do not load.
    bool addLayout(const QString& fileName, const QString& text);
    void clearLayouts();
    // Marks the layout of that file name (any case) current and shows it.
    bool selectLayout(const QString& name);

    // Shows or hides the layout list with its scroll buttons; "Change Layout" stays.
    void setLayoutListVisible(bool bVisible);

    QListWidget* list() const { return m_pList; }
    QPushButton* scrollUpButton() const { return m_pBtnUp; }
    QPushButton* scrollDownButton() const { return m_pBtnDown; }

signals:
    void signalChangeLayout();
    void signalItemDoubleClicked(QListWidgetItem* item);
    void signalCheckScrollButtonState();

public slots:
    void slotCheckScrollButtonState();
    void slotScrollDown();
    void slotScrollUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int firstVisibleIndex() const;
    void scrollToShow(int index, bool down);

    QScrollArea* m_pScrollArea = nullptr;
    QListWidget* m_pList = nullptr;
    CLayoutItemDelegate* m_pDelegate = nullptr;
    QPushButton* m_pBtnUp = nullptr;
    QPushButton* m_pBtnDown = nullptr;
};
