#pragma once
// The view tools of the morphing and comparing dialogs: the presentation
// pointer on every view of a view widget, the capture of a view widget's
// frame (interactive or at once) stored as a "Captured" image of the
// recordset, and the Escape key that ends a capture or closes the dialog.

#include "ccaptureoverlaywidget.h"
#include "cuifxtoolbarcontainer.h"
#include "data/recordset/srecordsetkey.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>

class CPointerToolDialog;
class CPointerToolDialogHelper;
class QDialog;

namespace kalvora {
class CCaptureHelper;
class CShortcut;
}

class CDialogViewTools : public QObject
{
    Q_OBJECT
public:
    // captureButtonId: the tool bar's Capture View Frame button.
    CDialogViewTools(QDialog* dialog, viewdeck::CWidget* pointerWidget, CUIFXToolBarContainer* toolBar,
                     int captureButtonId);
    ~CDialogViewTools() override;

    void setOwner(const char* component);
    void setRecordsetKey(const kalvora::SRecordsetKey& key);

    // Clears the checked button and starts the pointer on every view of widget.
    void startPointer(viewdeck::CWidget* widget);
    // Ends pointer mode when it is on.
    void endPointer();
    bool isPointerVisible() const;
    // The capture frame over widget; its button stores the picture.
    void startCapture(viewdeck::CWidget* widget);
    void hideCapture();
    // Stores the picture of widget at once.
    void captureNow(viewdeck::CWidget* widget);
    // Escape with the capture button checked unchecks every button; true when
    // the key is an Escape that should close the dialog instead.
    bool handleEscape(const QKeySequence& key);

    kalvora::CCaptureHelper* captureHelper() const { return m_pCapture; }
    CCaptureOverlayWidget* captureOverlay() const { return m_pOverlay; }
    CPointerToolDialogHelper* pointerHelper() const { return m_pPointerHelper; }
    kalvora::CShortcut* shortcut() const { return m_pShortcut; }

signals:
    void signalPointerCaptureViewFrame(bool bChecked);
    void signalPointerExit();
    void signalCaptureComplete();
    void signalCaptureCancelled();
    void signalShortcut(const QKeySequence& key);

private:
    QDialog* m_pDialog = nullptr;
    QPointer<CUIFXToolBarContainer> m_pToolBar;
    int m_captureButtonId = 2;
    CPointerToolDialog* m_pPointerDialog = nullptr;
    CPointerToolDialogHelper* m_pPointerHelper = nullptr;
    kalvora::CCaptureHelper* m_pCapture = nullptr;
    kalvora::CShortcut* m_pShortcut = nullptr;
    QPointer<CCaptureOverlayWidget> m_pOverlay;
    QPointer<viewdeck::CWidget> m_pCaptureWidget;
};
