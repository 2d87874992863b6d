#pragma once
// The main workspace of a tab: the main widget and an optional side panel.

#include <QWidget>

class QGridLayout;

class CUIFXWorkspace : public QWidget
{
    Q_OBJECT
public:
    explicit CUIFXWorkspace(QWidget* parent = nullptr);

    void setWidget(QWidget* widget);
    void setControlPanel(QWidget* widget);
    void setControlPanelWidth(int width);
    void setControlPanelVisible(bool visible);
    QWidget* getWidgetArea() const { return m_pWdgTabWorkspace; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The side panel's width within its bounds, widened to what its items need.
    void fitControlPanel();

    int m_nPanelMinimum = 240;
    int m_nPanelMaximum = 320;
    QWidget* m_pControlPanel = nullptr;
    QWidget* m_pWdgTabWorkspace = nullptr;
    QGridLayout* m_pGrlTabWorkspace = nullptr;
    QWidget* m_pWdgControlPanelSub = nullptr;
    QGridLayout* m_pGrlControlPanelSub = nullptr;
};
