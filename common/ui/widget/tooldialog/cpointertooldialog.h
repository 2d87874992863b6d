#pragma once
// The floating pointer dialog (pen, eraser, thickness, colour, view-frame
// capture, reset, exit) and the helper that applies its choices to every view
// of a tab's view widget.

#include "cpointertoolbar.h"
#include "cuifxdialogbase.h"
#include "uifxtypes.h"

#include <QPointer>

namespace viewdeck {
class CWidget;
}

class CPointerToolDialog : public CUIFXDialogBase, public CPointerToolBar::IEventHandler
{
    Q_OBJECT
public:
    explicit CPointerToolDialog(QWidget* parent = nullptr);

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    // Shows the dialog with the pen chosen and the shared colour and thickness.
    void showPointer();
    QString pointerColor() const;
    int pointerThickness() const;
    CPointerToolBar* toolBar() const { return m_pToolBar; }

signals:
    void signalPointerPointer(VBOOL bChecked);
    void signalPointerEraser(VBOOL bChecked);
    void signalPointerCaptureViewFrame(VBOOL bChecked);
    void signalPointerReset(VBOOL bChecked);
    void signalPointerExit(VBOOL bChecked);
    void signalPointerThicknessChanged(VINT nThicknessInPixel);
    void signalPointerColorChanged(QString strColor);
    void signalPointerShown();

protected:
    // Refused: ending pointer mode is the helper's.
    void closeEvent(QCloseEvent* event) override;
    // Escape does not reject the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    CPointerToolBar* m_pToolBar = nullptr;
};

class CPointerToolDialogHelper : public QObject
{
    Q_OBJECT
public:
    CPointerToolDialogHelper(viewdeck::CWidget* pWidget, CPointerToolDialog* pDialog);

    // Shows the dialog and puts every view into pen mode with its colour and thickness.
    void applyPointerToViews();
    bool isDialogVisible() const;
    void setWidget(viewdeck::CWidget* pWidget);

signals:
    void signalPointerCaptureViewFrame(VBOOL bChecked);
    void signalPointerExit();

private slots:
    void slotPointerShown();
    void slotPointerPointer(VBOOL bChecked);
    void slotPointerEraser(VBOOL bChecked);
    void slotPointerReset(VBOOL bChecked);
    void slotPointerExit();
    void slotPointerThicknessChanged(VINT nThicknessInPixel);
    void slotPointerColorChanged(QString strColor);

private:
    void log(const QString& line) const;

    const char* m_pOwner = "CommonModule";
    QPointer<CPointerToolDialog> m_pDialog;
    QPointer<viewdeck::CWidget> m_pWidget;
};
