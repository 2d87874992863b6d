/*
 * Supplies the viewer's own tool bar and thumbnail strip to the base presentation view and wires
 * the strip's signals to it. Most strip signals go to slots or signals of the base class; the
 * double click on an image is passed on as a signal of this class.
 */
#include "cviewerpresentationview.h"

#include "cviewerpresentationthumbnailviewer.h"
#include "cviewerpresentationtoolbar.h"
#include "view/cview.h"

#include <QListWidgetItem>
#include <QPushButton>

void CViewerPresentationView::toggleViewPatientInfo(viewdeck::CView* view)
{
    // A property never set reads as false, so the first toggle then asks for the information to be
    // shown.
    if (view)
        setViewPatientInfo(view, !view->property(kPatientInfoVisibleProperty).toBool());
}

void CViewerPresentationView::togglePatientInfo()
{
    // Leaving here keeps the flag unflipped while there is no view widget to update.
    if (!viewWidget())
        return;
    m_bPatientInfoVisible = !m_bPatientInfoVisible;
    updatePatientInfo();
}

void CViewerPresentationView::setLengthToolEnabled(bool bEnabled)
{
    if (m_pToolBar)
        m_pToolBar->setLengthEnabled(bEnabled);
}

void CViewerPresentationView::connectControls()
{
    connect(m_pCloseButton, &QPushButton::clicked, this, &CPresentationView::slotClosed);
    connect(m_pThumbnailViewer, &CPresentationThumbnailViewer::signalLeaveLayouListView, this,
            &CPresentationView::slotLeaveLayouListView);
    connect(m_pThumbnailViewer, &CPresentationThumbnailViewer::signalLayoutChanged, this,
            &CPresentationView::signalLayoutChanged);
    connect(m_pThumbnailViewer, &CPresentationThumbnailViewer::signalRecordsetSelected, this,
            &CPresentationView::slotRecordsetSelected);
    // The double click signal is declared in the viewer's strip class, hence the cast; a strip of
    // another class is left unconnected.
    if (auto* strip = qobject_cast<CViewerPresentationThumbnailViewer*>(m_pThumbnailViewer))
        connect(strip, &CViewerPresentationThumbnailViewer::signalItemDoubleClicked, this,
                &CViewerPresentationView::signalRecordsetImageDoubleClicked);
}

CPresentationToolBar* CViewerPresentationView::createToolBar()
{
    auto* bar = new CViewerPresentationToolBar(this, this);
    bar->createControls();
    return bar;
}

CPresentationThumbnailViewer* CViewerPresentationView::createThumbnailViewer()
{
    return new CViewerPresentationThumbnailViewer(this);
}
