#pragma once
// The scrollable column of a tab's control panel. The mouse wheel over one of
// its drop-downs, sliders or spin boxes changes that control only when it has
// keyboard focus; otherwise the wheel scrolls the panel.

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

    // As wide as its widest item and the scroll bar beside it: the panel never
    // scrolls sideways, so a narrower panel would cut its items off.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pScrollContent = nullptr;
    QVBoxLayout* m_pGrlControlPanel = nullptr;
};
