/*
 * Runs the reference-line tool window, which turns button events into signals and leaves the lines
 * themselves to its owner. Line count and visibility come back through setters that adjust the
 * buttons. The window follows the moves of the one that was active at construction. Closing and
 * rejecting only emit signalExitClicked, so the owner has to hide the dialog.
 */
#include "creferencetooldialog.h"

#include "tooldialogframe.h"
#include "translation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QShowEvent>

CReferenceToolDialog::CReferenceToolDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    QGridLayout* grid = buildToolDialogFrame(this, "CReferenceToolDialog", 270, "Reference Line");

    m_pToolBar = new CReferenceLineToolBar(this, nullptr, ~0);
    m_pToolBar->initialize(this, ~0);
    m_pToolBar->hideToolBar(); // the switchable (grouped) bar; the bar itself shows
    grid->addWidget(m_pToolBar);

    m_pWindow = QApplication::activeWindow();
    if (m_pWindow == this)
        m_pWindow = nullptr;
    if (m_pWindow)
        m_pWindow->installEventFilter(this);
}

CReferenceToolDialog::~CReferenceToolDialog()
{
    if (m_pWindow)
        m_pWindow->removeEventFilter(this);
    // The bar was given this dialog as its event handler, so it is destroyed here while the dialog
    // is still whole.
    delete m_pToolBar;
}

void CReferenceToolDialog::onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool bChecked)
{
    switch (nItemId) {
    case CReferenceLineToolBar::eHorizontalLine:
        emit signalHorizontalLineClicked(bChecked);
        break;
    case CReferenceLineToolBar::eVerticalLine:
        emit signalVerticalLineClicked(bChecked);
        break;
    case CReferenceLineToolBar::eLineHide:
        emit signalHideLineClicked(bChecked);
        break;
    case CReferenceLineToolBar::eEraser:
        emit signalItemEraserClicked(bChecked);
        break;
    case CReferenceLineToolBar::eDeleteAll:
        emit signalResetAllClicked();
        break;
    default:
        break;
    }
}

void CReferenceToolDialog::setReferenceLineCount(int nCount)
{
    // Remembered because showEvent sets the hide button's enabled state from it again.
    m_nLineCount = nCount;
    m_pToolBar->setButtonEnabled(CReferenceLineToolBar::eLineHide, nCount > 0);
    if (nCount <= 0) {
        m_pToolBar->checkButton(CReferenceLineToolBar::eLineHide);
        m_pToolBar->uncheckButton(CReferenceLineToolBar::eEraser);
    }
}

void CReferenceToolDialog::setHideLineChecked(bool bHidden)
{
    if (bHidden)
        m_pToolBar->checkButton(CReferenceLineToolBar::eLineHide);
    else
        m_pToolBar->uncheckButton(CReferenceLineToolBar::eLineHide);
}

// Does not call the base class, so Escape also asks for an exit without hiding the dialog.
void CReferenceToolDialog::reject()
{
    emit signalExitClicked();
}

void CReferenceToolDialog::placeNearWindow()
{
    QWidget* window = m_pWindow ? m_pWindow.data() : QApplication::activeWindow();
    if (!window || window == this)
        return;
    // For a window at (100, 50) sized 1200 x 800, bottom() is 849. A dialog 120 high then goes to
    // x = 403 and y = 849 - 120 - 33 = 696.
    const QRect geometry = window->geometry();
    move(geometry.x() + 303, geometry.bottom() - height() - 33);
}

bool CReferenceToolDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pWindow && event->type() == QEvent::Move)
        placeNearWindow();
    // The move is only observed; passing it on lets the window handle it as usual.
    return CUIFXDialogBase::eventFilter(watched, event);
}

void CReferenceToolDialog::showEvent(QShowEvent* event)
{
    placeNearWindow();
    // Each show starts over with the horizontal line tool, whatever was chosen before.
    m_pToolBar->uncheckAllToolBars();
    m_pToolBar->checkButton(CReferenceLineToolBar::eHorizontalLine);
    m_pToolBar->setButtonEnabled(CReferenceLineToolBar::eLineHide, m_nLineCount > 0);
    event->accept();
}

void CReferenceToolDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit signalExitClicked();
}
