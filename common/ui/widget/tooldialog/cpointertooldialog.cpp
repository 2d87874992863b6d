/*
 * Runs pointer mode: a floating dialog turns tool bar events into signals, and a helper applies
 * those signals to each view of the current view widget. The dialog knows nothing of views, and
 * the helper holds guarded pointers to both sides, so either may be missing or destroyed. Entry
 * goes through applyPointerToViews, which shows the dialog and sets up the views. The ways out end
 * in signalPointerExit, and it is the helper's slot that hides the dialog.
 */
#include "cpointertooldialog.h"

#include "logsink.h"
#include "tooldialogframe.h"
#include "translation.h"
#include "view/cview.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>

CPointerToolDialog::CPointerToolDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    QGridLayout* grid = buildToolDialogFrame(this, "CPointerToolDialog", 380, "Pointer");

    // Created without a parent; adding it to the grid below gives it one.
    m_pToolBar = new CPointerToolBar(this, nullptr, ~0);
    m_pToolBar->initialize(this, ~0);
    m_pToolBar->hideToolBar(); // the switchable (grouped) bar; the bar itself shows
    grid->addWidget(m_pToolBar);

    // Connected after initialize, so signals sent while the bar is being set up are not forwarded.
    // showPointer loads the settings again and sends them then.
    connect(m_pToolBar, &CPointerToolBar::signalPointerThicknessChanged, this,
            &CPointerToolDialog::signalPointerThicknessChanged);
    connect(m_pToolBar, &CPointerToolBar::signalPointerColorChanged, this,
            &CPointerToolDialog::signalPointerColorChanged);
    connect(this, &QDialog::rejected, this, [this] { emit signalPointerExit(true); });
}

void CPointerToolDialog::onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool bChecked)
{
    switch (nItemId) {
    case CPointerToolBar::ePointer:
        emit signalPointerPointer(bChecked);
        break;
    case CPointerToolBar::eEraser:
        emit signalPointerEraser(bChecked);
        break;
    case CPointerToolBar::eCaptureViewFrame:
        emit signalPointerCaptureViewFrame(bChecked);
        break;
    case CPointerToolBar::eResetPointer:
        emit signalPointerReset(bChecked);
        break;
    case CPointerToolBar::eExit:
        // Leads to closeEvent, so the Exit button and the title bar take the same path.
        close();
        break;
    default:
        break;
    }
}

// The order matters: the settings are loaded before the last two signals, so receivers that ask
// for pointerColor and pointerThickness get the shared values. Signalling shown before pen lets
// the helper enable the views before it sets their draw mode.
void CPointerToolDialog::showPointer()
{
    show();
    m_pToolBar->uncheckAllToolBars();
    m_pToolBar->setButtonChecked(CPointerToolBar::ePointer, true);
    m_pToolBar->loadPointerSettings();
    emit signalPointerShown();
    emit signalPointerPointer(true);
}

QString CPointerToolDialog::pointerColor() const
{
    return m_pToolBar->getPointerColor();
}

int CPointerToolDialog::pointerThickness() const
{
    return m_pToolBar->getPointerThickness();
}

void CPointerToolDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the dialog open. It disappears only when a receiver of the signal
    // hides it, as the helper does; without one, it stays visible.
    event->ignore();
    emit signalPointerExit(true);
}

void CPointerToolDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Returning before the base class keeps QDialog from turning Escape into reject, which
        // would end pointer mode through the rejected connection.
        event->ignore();
        return;
    }
    CUIFXDialogBase::keyPressEvent(event);
}

CPointerToolDialogHelper::CPointerToolDialogHelper(viewdeck::CWidget* pWidget, CPointerToolDialog* pDialog)
    : m_pDialog(pDialog)
    , m_pWidget(pWidget)
{
    // With no dialog nothing is connected, and the other methods check the pointer before using
    // it.
    if (!pDialog)
        return;
    connect(pDialog, &CPointerToolDialog::signalPointerShown, this, &CPointerToolDialogHelper::slotPointerShown);
    connect(pDialog, &CPointerToolDialog::signalPointerPointer, this, &CPointerToolDialogHelper::slotPointerPointer);
    connect(pDialog, &CPointerToolDialog::signalPointerEraser, this, &CPointerToolDialogHelper::slotPointerEraser);
    // Passed straight on: capturing is left to whoever listens to the helper.
    connect(pDialog, &CPointerToolDialog::signalPointerCaptureViewFrame, this,
            &CPointerToolDialogHelper::signalPointerCaptureViewFrame);
    connect(pDialog, &CPointerToolDialog::signalPointerReset, this, &CPointerToolDialogHelper::slotPointerReset);
    connect(pDialog, &CPointerToolDialog::signalPointerExit, this, &CPointerToolDialogHelper::slotPointerExit);
    connect(pDialog, &CPointerToolDialog::signalPointerThicknessChanged, this,
            &CPointerToolDialogHelper::slotPointerThicknessChanged);
    connect(pDialog, &CPointerToolDialog::signalPointerColorChanged, this,
            &CPointerToolDialogHelper::slotPointerColorChanged);
}

void CPointerToolDialogHelper::log(const QString& line) const
{
    Logsink::GetInstance().Log(m_pOwner, Logsink::Info, line);
}

void CPointerToolDialogHelper::applyPointerToViews()
{
    if (!m_pDialog)
        return;
    // The dialog's signals already run the slots below during this call. The loop then sets the
    // full state on each view once more. Without a widget, only the dialog is shown.
    m_pDialog->showPointer();
    if (!m_pWidget)
        return;
    const QList<viewdeck::CView*> views = m_pWidget->views();
    for (viewdeck::CView* view : views) {
        view->setPointerEnabled(true);
        view->setPointerBrushColor(m_pDialog->pointerColor());
        view->setPointerBrushSize(m_pDialog->pointerThickness());
        view->setPointerDrawMode(0);
    }
}

bool CPointerToolDialogHelper::isDialogVisible() const
{
    return m_pDialog && m_pDialog->isVisible();
}

// Only changes the target. The new widget's views take on pointer mode with the next
// applyPointerToViews; the slots also act on them from now on.
void CPointerToolDialogHelper::setWidget(viewdeck::CWidget* pWidget)
{
    m_pWidget = pWidget;
}

void CPointerToolDialogHelper::slotPointerShown()
{
    if (!m_pWidget)
        return;
    const QList<viewdeck::CView*> views = m_pWidget->views();
    for (viewdeck::CView* view : views)
        view->setPointerEnabled(true);
}

void CPointerToolDialogHelper::slotPointerPointer(bool bChecked)
{
    log(QStringLiteral("Pointer Pointer : %1").arg(bChecked ? 1 : 0));
    if (!m_pWidget)
        return;
    const QList<viewdeck::CView*> views = m_pWidget->views();
    for (viewdeck::CView* view : views) {
        // The brush is refreshed only when the pen is switched on, from what the dialog shows at
        // that moment.
        if (bChecked && m_pDialog) {
            view->setPointerBrushColor(m_pDialog->pointerColor());
            view->setPointerBrushSize(m_pDialog->pointerThickness());
        }
        // Draw modes used here: 0 is the pen, 1 the eraser and -1 no drawing. Each slot writes the
        // mode outright, so the last signal to arrive decides.
        view->setPointerDrawMode(bChecked ? 0 : -1);
    }
}

void CPointerToolDialogHelper::slotPointerEraser(bool bChecked)
{
    log(QStringLiteral("Pointer Eraser : %1").arg(bChecked ? 1 : 0));
    if (!m_pWidget)
        return;
    const QList<viewdeck::CView*> views = m_pWidget->views();
    for (viewdeck::CView* view : views)
        view->setPointerDrawMode(bChecked ? 1 : -1);
}

// Changes the size alone, so a new thickness while erasing does not switch back to the pen.
void CPointerToolDialogHelper::slotPointerThicknessChanged(int nThicknessInPixel)
{
    log(QStringLiteral("Pointer thickness: %1").arg(nThicknessInPixel));
    if (!m_pWidget)
        return;
    const QList<viewdeck::CView*> views = m_pWidget->views();
    for (viewdeck::CView* view : views)
        view->setPointerBrushSize(nThicknessInPixel);
}

void CPointerToolDialogHelper::slotPointerColorChanged(QString strColor)
{
    log(QStringLiteral("Pointer color: %1").arg(strColor));
    if (!m_pWidget)
        return;
    const QList<viewdeck::CView*> views = m_pWidget->views();
    for (viewdeck::CView* view : views)
        view->setPointerBrushColor(strColor);
}

void CPointerToolDialogHelper::slotPointerReset(bool)
{
    if (!m_pWidget)
        return;
    const QList<viewdeck::CView*> views = m_pWidget->views();
    for (viewdeck::CView* view : views)
        view->resetPointer();
}

// Leaves no trace on the views: pointer mode goes off and what was drawn is cleared. Without a
// widget the list is empty, but the dialog is still hidden and the exit still announced.
void CPointerToolDialogHelper::slotPointerExit()
{
    log(QStringLiteral("Pointer Mode Exit"));
    const QList<viewdeck::CView*> views = m_pWidget ? m_pWidget->views() : QList<viewdeck::CView*>();
    for (viewdeck::CView* view : views) {
        view->setPointerEnabled(false);
        view->resetPointer();
    }
    if (m_pDialog)
        m_pDialog->hide();
    // Sent last, so receivers find the views already reset and the dialog hidden.
    emit signalPointerExit();
}
