/*
 * Gathers the pointer, capture and shortcut helpers of one dialog and passes their signals on, so
 * that the dialog can connect to this object alone. An interactive capture goes from startCapture
 * to the overlay, from its button to the view widget's framebuffer, and on to m_pCapture, which
 * stores the picture; captureNow skips the overlay. setOwner and setRecordsetKey feed that same
 * capture helper.
 */
#include "cdialogviewtools.h"

#include "ccapturehelper.h"
#include "ccaptureoverlaywidget.h"
#include "cpointertooldialog.h"
#include "cshortcut.h"
#include "cuifxtoolbarcontainer.h"
#include "widget/cwidget.h"

#include <QDialog>

CDialogViewTools::CDialogViewTools(QDialog* dialog, viewdeck::CWidget* pointerWidget, CUIFXToolBarContainer* toolBar,
                                   int captureButtonId)
    : QObject(dialog)
    , m_pDialog(dialog)
    , m_pToolBar(toolBar)
    , m_captureButtonId(captureButtonId)
{
    m_pPointerDialog = new CPointerToolDialog(dialog);
    m_pPointerHelper = new CPointerToolDialogHelper(pointerWidget, m_pPointerDialog);
    m_pPointerHelper->setParent(this);
    connect(m_pPointerHelper, &CPointerToolDialogHelper::signalPointerCaptureViewFrame, this,
            [this](bool bChecked) { emit signalPointerCaptureViewFrame(bChecked); });
    connect(m_pPointerHelper, &CPointerToolDialogHelper::signalPointerExit, this,
            &CDialogViewTools::signalPointerExit);
    m_pCapture = new kalvora::CCaptureHelper(dialog, this);
    connect(m_pCapture, &kalvora::CCaptureHelper::signalCapture, this, &CDialogViewTools::signalCaptureComplete);
    connect(m_pCapture, &kalvora::CCaptureHelper::signalCancelCapture, this,
            &CDialogViewTools::signalCaptureCancelled);
    m_pShortcut = new kalvora::CShortcut(dialog);
    m_pShortcut->setParent(this);
    connect(m_pShortcut, &kalvora::CShortcut::signalShotcutActivated, this, &CDialogViewTools::signalShortcut);
}

CDialogViewTools::~CDialogViewTools()
{
    endPointer();
}

void CDialogViewTools::setOwner(const char* component)
{
    m_pCapture->setOwner(component);
}

void CDialogViewTools::setRecordsetKey(const kalvora::SRecordsetKey& key)
{
    m_pCapture->setRecordsetKey(key);
}

void CDialogViewTools::startPointer(viewdeck::CWidget* widget)
{
    // A guarded pointer: it turns null once the tool bar has been deleted.
    if (m_pToolBar)
        m_pToolBar->clearCheckedButton();
    // The target is switched before the pointer is applied, since widget may differ from the one
    // given to the constructor.
    m_pPointerHelper->setWidget(widget);
    m_pPointerHelper->applyPointerToViews();
}

void CDialogViewTools::endPointer()
{
    if (m_pPointerDialog && m_pPointerDialog->isVisible())
        m_pPointerDialog->close();
}

bool CDialogViewTools::isPointerVisible() const
{
    return m_pPointerHelper->isDialogVisible();
}

void CDialogViewTools::startCapture(viewdeck::CWidget* widget)
{
    if (!widget)
        return;
    if (!m_pOverlay)
        m_pOverlay = new CCaptureOverlayWidget(m_pDialog); // the dialog owns it
    // The overlay is reused, so the connections of the last run go first; otherwise one click
    // would store the picture twice.
    disconnect(m_pOverlay, nullptr, this, nullptr);
    m_pCaptureWidget = widget;
    m_pCapture->setViewWidget(widget);
    m_pOverlay->setWithOverlay(false);
    connect(m_pOverlay, &CCaptureOverlayWidget::signalCapture, this, [this](bool) {
        m_pOverlay->hide();
        // The view widget may be gone by the time the button is pressed. Completion is still
        // emitted, so the dialog can release its capture button.
        if (m_pCaptureWidget)
            m_pCapture->saveCapture(m_pCaptureWidget->grabFramebuffer());
        emit signalCaptureComplete();
    });
    connect(m_pOverlay, &CCaptureOverlayWidget::signalCancelCapture, this, [this] {
        m_pOverlay->hide();
        emit signalCaptureCancelled();
    });
    // The overlay is a child of the dialog, so the widget's rectangle is converted to dialog
    // coordinates.
    const QRect area(widget->mapTo(m_pDialog, QPoint(0, 0)), widget->size());
    m_pOverlay->showCentered(area);
}

void CDialogViewTools::hideCapture()
{
    if (m_pOverlay)
        m_pOverlay->hide();
}

void CDialogViewTools::captureNow(viewdeck::CWidget* widget)
{
    if (!widget)
        return;
    m_pCapture->setViewWidget(widget);
    m_pCapture->saveCapture(widget->grabFramebuffer());
}

bool CDialogViewTools::handleEscape(const QKeySequence& key)
{
    if (key != QKeySequence(Qt::Key_Escape))
        return false;
    if (m_pToolBar && m_pToolBar->isButtonChecked(m_captureButtonId)) {
        m_pToolBar->uncheckAllToolBars();
        hideCapture();
        // False although the key was used: this Escape ends the capture, and with the button
        // unchecked the next one returns true.
        return false;
    }
    return true;
}
