#pragma once
// The scrollable column of a tab's control panel.

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

class CUIFXControlPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CUIFXControlPanel(QWidget* parent = nullptr);

    void addItem(QWidget* item);
    void addStretch();
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);

    QScrollArea* getScrollArea() const { return m_pScrollArea; }

private:
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pScrollContent = nullptr;
    QVBoxLayout* m_pGrlControlPanel = nullptr;
};
