#pragma once
// One titled box of a tab's control panel: a title row with an optional
// refresh button, the main panel and an optional second panel.

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

class CUIFXControlPanelitemContainer : public QWidget
{
    Q_OBJECT
public:
    // widthClass 0, 1 or other: title minimum width 384, 246 or 204.
    CUIFXControlPanelitemContainer(const QString& title, int widthClass, QWidget* parent = nullptr);

    void addItem(QWidget* item);
    void setRefreshEnabled(bool bEnabled);
    void setRefreshVisible(bool bVisible);
    void setTitleVisible(bool bVisible);

    QLabel* getTitleLabel() const { return m_pLblPanelTitle; }
    QPushButton* getRefreshButton() const { return m_pBtnRefresh; }
    QPushButton* getExpandButton() const { return m_pBtnExpandSubitem; }
    QWidget* getSubPanel() const { return m_pWdgSubPanel; }
    QWidget* getMainPanel() const { return m_pWdgMainPanel; }

signals:
    void signalRefreshImageItem();

private slots:
    void slotExpandSubitem(bool bChecked);

private:
    QWidget* m_pWdgTitle = nullptr;
    QLabel* m_pLblPanelTitle = nullptr;
    QPushButton* m_pBtnRefresh = nullptr;
    QWidget* m_pWdgMainPanel = nullptr;
    QVBoxLayout* m_pLayMainPanel = nullptr;
    QPushButton* m_pBtnExpandSubitem = nullptr;
    QWidget* m_pWdgSubPanel = nullptr;
};
