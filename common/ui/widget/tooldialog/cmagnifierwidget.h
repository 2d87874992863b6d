#pragma once
// The control frame of a 2D view's magnifier viewer: zoom ratio, enhancement
// and a close button, forwarded to the view it is given.

#include "uifxtypes.h"

#include <QFrame>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace viewdeck {
class CView2D;
}

class CMagnifierWidget : public QFrame
{
    Q_OBJECT
public:
    explicit CMagnifierWidget(QWidget* parent = nullptr);

    void setView(viewdeck::CView2D* pView);
    viewdeck::CView2D* view() const;
    // Covers the area and the 30-pixel bar below it.
    void placeOver(const QRect& area);

    QComboBox* zoomCombo() const { return m_pCmbZoom; }
    QCheckBox* enhancementCheck() const { return m_pChkEnhancement; }
    QPushButton* closeButton() const { return m_pBtnClose; }
    QFrame* utilityBar() const { return m_pBar; }

signals:
    void zoomRatioChanged(VFLOAT fZoom);
    void enhancementChanged(VBOOL bEnhan);
    void closeBtnClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static constexpr int kBarHeight = 30;

    QPointer<viewdeck::CView2D> m_pView;
    QList<QMetaObject::Connection> m_forwards;
    QFrame* m_pBar = nullptr;
    QCheckBox* m_pChkEnhancement = nullptr;
    QComboBox* m_pCmbZoom = nullptr;
    QPushButton* m_pBtnClose = nullptr;
};
