#pragma once
// Base widget of every item in a tab's control panel.

#include <QWidget>

class QVBoxLayout;

class CUIFXControlPanelitem : public QWidget
{
    Q_OBJECT
public:
    explicit CUIFXControlPanelitem(QWidget* parent = nullptr);

    void setOwner(const char* component) { m_pOwner = component; }
    const char* getOwner() const { return m_pOwner; }

protected:
    const char* m_pOwner = "CommonModule";
    QWidget* m_pVerticalLayoutWidget = nullptr;
    QVBoxLayout* m_pVboxLayout = nullptr;
};
