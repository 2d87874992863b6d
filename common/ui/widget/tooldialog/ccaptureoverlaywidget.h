#pragma once
// A frameless overlay over a view for capturing it or a dragged rectangle of
// it; its buttons report whether the capture includes the overlays.

#include "uifxtypes.h"

#include <QWidget>

class QFrame;
class QPushButton;

class CCaptureOverlayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CCaptureOverlayWidget(QWidget* parent = nullptr);

    // On: "Capture (with Overlay)" and "Capture (without Overlay)"; off: one "Capture" button.
    void setWithOverlay(bool bWithOverlay);
    // Region mode: the user drags the rectangle over the geometry.
    void showForRegion(const QRect& geometry);
    // The buttons at once over the target, the frame marking it.
    void showCentered(const QRect& target);
    // The dragged rectangle in overlay coordinates; empty outside region mode.
    QRect getCaptureRect() const;

    QFrame* selectionFrame() const { return m_pFrame; }
    QWidget* buttonBox() const { return m_pButtonBox; }
    QPushButton* captureButton() const { return m_pBtnCapture; }
    QPushButton* captureWithoutOverlayButton() const { return m_pBtnWithout; }

signals:
    void signalCapture(VBOOL bIsCaptureOverlay);
    void signalCancelCapture();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setButtonsVisible(bool bVisible);

    int m_nStartX = 0;
    int m_nStartY = 0;
    bool m_bRegionMode = false;
    bool m_bWithOverlay = false;
    QFrame* m_pFrame = nullptr;
    QWidget* m_pButtonBox = nullptr;
    QPushButton* m_pBtnCapture = nullptr;
    QPushButton* m_pBtnWithout = nullptr;
};
