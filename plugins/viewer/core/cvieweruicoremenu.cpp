// What the user does in the viewer's tiles: the context menus and their
// actions, the keys, maximising a tile, the temporary layout a modality layout
// becomes when a tile's image is replaced, and the presentation mode switch.

#include "cvieweruicore.h"

#include "ccaptureoverlaywidget.h"

#include "cfeaturesecurity.h"
#include "cshortcut.h"
#include "clayoutmanager.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "cviewdeckhelperobj.h"
#include "cviewerpresentationview.h"
#include "ccontrolitemrecordset.h"
#include "controller/cviewcontroller3d.h"
#include "controller/cviewtitle.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "labeltext.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QListWidgetItem>
#include <QMenu>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace kalvora {

namespace {

// View tool bar buttons and bars the viewer switches.
enum EViewerTool {
    // Button numbers handed to the tool bar as plain ints, so they have to agree with the
    // numbering the tool bar itself uses.
    eToolLength = 2,
    eToolFreeDraw = 3,
    eToolMagnifier = 6,
    eToolMultiLength = 8,
    eToolEraser = 13,
    eToolOverlay = 19,
    eToolResetAll = 20
};
// These number whole bars for setToolBarEnabled() and are separate from the button numbers above;
// the two must not be mixed.
enum EViewerToolBar { eBarMeasurement = 4, eBarAnnotation = 8 };

} // namespace

// Also false before the presentation view is first created, so code behind a true result can use
// m_pPresentationView without its own null check.
bool CViewerUICore::isPresentationVisible() const
{
    return m_pPresentationView && m_pPresentationView->isVisible();
}

// While the presentation covers the main window, a menu has to belong to the presentation window;
// otherwise the workspace widget is the parent.
QWidget* CViewerUICore::menuParent() const
{
    return isPresentationVisible() ? static_cast<QWidget*>(m_pPresentationView) : workspaceWidget();
}

void CViewerUICore::slotMouseEventOnView(viewdeck::CView* view, viewdeck::SMouseEventData mouse)
{
    // An open pointer dialog, the tab's own or the presentation's, blocks both the context menu
    // and the double click.
    if (isPointerDialogVisible() || (isPresentationVisible() && m_pPresentationView->isPointerDialogVisible()))
        return;
    if (mouse.eventType == QEvent::MouseButtonPress && mouse.button == Qt::RightButton) {
        // A right click ends a running tool before it can open a menu. The viewer's tool is tried
        // first, then the presentation's; whichever reports true has used up the click, so a
        // second right click is needed for the menu.
        if (exitCurrentTool())
            return;
        if (isPresentationVisible() && m_pPresentationView->cancelActiveTool())
            return;
        if (!view || isClinicLogoView(view))
            return;
        showViewContextMenu(view, QCursor::pos());
        return;
    }
    if (mouse.eventType == QEvent::MouseButtonDblClick && mouse.button == Qt::LeftButton) {
        if (m_pToolBar && m_pToolBar->isButtonChecked(eToolEraser))
            return;
        // Deferred by 200 ms so the switch runs from the event loop, after the current mouse event
        // has been delivered, and not while the view is still handling it.
        QTimer::singleShot(200, this, &CViewerUICore::slotSwitchPresentationMode);
    }
}

void CViewerUICore::slotMouseEventOnTitle(viewdeck::CView* view, viewdeck::SMouseEventData mouse)
{
    if (mouse.eventType == QEvent::MouseButtonDblClick && mouse.button == Qt::LeftButton && view)
        toggleMaximized(view);
}

// Builds the menu for the kind of view, sets its font and elides its texts, then runs it modally
// at the given position. A 3D view without an image gets no menu, nor does a view that is neither
// 2D nor 3D; an empty 2D view does get one.
void CViewerUICore::showViewContextMenu(viewdeck::CView* view, const QPoint& globalPos)
{
    const bool is3D = qobject_cast<viewdeck::CView3D*>(view) != nullptr;
    if (is3D && viewImage(view).getFileName().isEmpty())
        return;
    if (!is3D && !qobject_cast<viewdeck::CView2D*>(view))
        return;
    QMenu menu(menuParent());
    menu.setObjectName(QStringLiteral("ContextMenu"));
    menu.setToolTipsVisible(true);
    // The tiles can be rebuilt while the menu runs (queued recordset reloads):
    // an entry chosen after its view is gone does nothing.
    const QPointer<viewdeck::CView> guarded(view);
    // Each entry keeps its action by value, and this is the connection's context object, so the
    // link ends with the core. The text pointer is kept as it is, which works because the callers
    // pass string literals. The patient information entry passes false for logged and leaves no
    // log line.
    auto add = [this, guarded](QMenu* into, const char* text, std::function<void()> action, bool logged = true) {
        QAction* entry = into->addAction(msg(text));
        entry->setShortcut(QKeySequence());
        connect(entry, &QAction::triggered, this, [this, text, action, logged, guarded]() {
            if (!guarded)
                return;
            if (logged)
                log(Logsink::Debug, QLatin1String(text));
            action();
        });
        return entry;
    };
    const bool presenting = isPresentationVisible();
    // Made without the add helper because the switch does not depend on the clicked view: it still
    // works when that view has gone while the menu was open.
    auto addPresentation = [&]() {
        QAction* entry = menu.addAction(msg(presenting ? "Presentation Mode Off" : "Presentation Mode On"));
        entry->setShortcut(QKeySequence());
        connect(entry, &QAction::triggered, this, [this]() {
            log(Logsink::Debug, QStringLiteral("Presentation On/Off"));
            slotSwitchPresentationMode();
        });
    };
    auto addReferenceLine = [&]() {
        QAction* entry = add(&menu, "Reference Line (Show/Hide)", [this]() { slotRefLineToogleShowHide(); });
        // The entry stays in the menu but is greyed out while there are no reference lines to show
        // or hide.
        entry->setEnabled(referenceLineCount() > 0);
    };
    auto addPatientInfo = [&]() {
        if (presenting)
            add(&menu, "Patient Information (On/Off)",
                [this, view]() { m_pPresentationView->toggleViewPatientInfo(view); }, false);
    };
    if (is3D) {
        add(&menu, "Remove from Recordset", [this, view]() { removeViewImageFromRecordset(view); });
        addPresentation();
        addReferenceLine();
        addPatientInfo();
    } else {
        add(&menu, "Edit Image", [this, view]() { editImage(view, viewImage(view), true); });
        add(&menu, "Remove from Recordset", [this, view]() { removeViewImageFromRecordset(view); });
        add(&menu, "Export Image", [this, view]() { exportImage(view); });
        add(&menu, "Export Image with Overlay", [this, view]() { exportViewWithOverlay(view); });
        add(&menu, "Copy to Clipboard", [this, view]() { copyImageToClipboard(view); });
        add(&menu, "Send E-mail", [this, view]() { sendImageByEmail(view); });
        add(&menu, "File Information", [this, view]() { showFileInformation(view); });
        addPresentation();
        addReferenceLine();
        addPatientInfo();
        QMenu* deletion = menu.addMenu(msg("Delete Overlay"));
        deletion->setObjectName(QStringLiteral("ContextMenu"));
        deletion->setToolTipsVisible(true);
        add(deletion, "Delete Free Draw Overlay", [this, view]() { deleteFreeDrawOverlays(view); });
        add(deletion, "Delete Annotation Overlay", [this, view]() { deleteAnnotationOverlays(view); });
        add(deletion, "Delete Measurement Overlay", [this, view]() { deleteMeasurementOverlays(view); });
        add(deletion, "Delete All Overlay", [this, view]() { deleteAllOverlays(view); });
    }
    QFont font = menu.font();
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData()) {
        const QString family = settings->getSharingSettingData()->getEnvironment()->getFont();
        if (!family.isEmpty())
            font.setFamily(family);
    }
    // The entries read whole: they elide only past a third of the screen's width.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // A third of the screen under the cursor, with 190 pixels as the floor: 1920 wide gives 640,
    // 480 wide would give 160 and so 190. Without a screen the width is taken as 1280, which gives
    // 426.
    const int room = qMax(190, (screen ? screen->availableGeometry().width() : 1280) / 3);
    elideText(&menu, font, room);
    // The submenu's own entries are not among menu.actions(), so each action with a menu has that
    // menu elided separately, one level deep.
    for (QAction* action : menu.actions()) {
        if (action->menu())
            elideText(action->menu(), font, room);
    }
    menu.exec(globalPos);
}

// Works in a fixed order: confirm, remove from the recordset, then clear the tile. The tile is
// touched only after the recordset has given the image up, so a refusal leaves the picture on
// screen as it was.
bool CViewerUICore::removeViewImageFromRecordset(viewdeck::CView* view)
{
    CRecordsetImage image = viewImage(view);
    if (image.getFileName().isEmpty())
        return false;
    if (showMessageBox(msg("WARNING"), msg("Are you sure you want to delete it?"), 2, workspaceWidget(), true, true)
        != 1)
        return false;
    CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData();
    const SRecordsetKey key = currentRecordsetKey();
    // Fetched afresh by key. An empty stage counts as a refusal, and the short circuit in the test
    // below then keeps removeFromRecordset() from being called.
    const CRecordset recordset = recordsets ? recordsets->getRecordset(key) : CRecordset();
    // A refused removal is told to the user.
    if (recordset.getStage().isEmpty() || image.removeFromRecordset(key) != 0) {
        log(Logsink::Warning, QStringLiteral("Cannot remove %1 from the recordset").arg(image.getFileName()));
        showMessageBox(msg("WARNING"), msg("The image could not be removed from the recordset."), 2,
                       workspaceWidget());
        return false;
    }
    removeImageFromView(view);
    if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
        view2D->removeImage({image.getModality(), image.getFileName(), image.getFileName()});
    return true;
}

// Captures the 2D view into a picture and hands it to the save step. False covers every way out
// without a file: not a 2D view, no image, access denied, the view gone, or an empty capture.
bool CViewerUICore::exportViewWithOverlay(viewdeck::CView* view)
{
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    const CRecordsetImage image = viewImage(view);
    if (!view2D || image.getFileName().isEmpty())
        return false;
    const QPointer<viewdeck::CView2D> guarded(view2D);
    CFeatureSecurity security(workspaceWidget());
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return false;
    // The check can run a dialog, during which the tiles may be rebuilt.
    if (!guarded) {
        log(Logsink::Warning, QStringLiteral("Export with overlay: the view was closed"));
        return false;
    }
    QImage picture;
    {
        const bool presenting = isPresentationVisible();
        // Remembers whether the patient information was showing, so that it is hidden for the
        // capture alone and comes back only if it was there before.
        const bool infoShown = presenting && m_pPresentationView->isPatientInfoVisible();
        if (infoShown)
            m_pPresentationView->setPatientInfoVisible(false);
        CViewdeckHelperObj helper(menuParent());
        picture = helper.captureImage(view2D, viewdeck::CView2D::CaptureWithOverlays, CViewdeckHelperObj::kPaperScale);
        if (infoShown)
            m_pPresentationView->setPatientInfoVisible(true);
    }
    if (picture.isNull()) {
        log(Logsink::Warning, QStringLiteral("Export with overlay: the view gave no picture"));
        return false;
    }
    // The last argument is the file name up to its first dot: "a.b.jpg" gives "a", not "a.b".
    return saveExportedPicture(picture, image.getFileName(), image.getFileName().section(QLatin1Char('.'), 0, 0));
}

// The count is read from the lineCount property of the reference lines' Quick item. Without the
// dialog or the item it is 0, which greys out the menu entry.
int CViewerUICore::referenceLineCount() const
{
    QQuickItem* item = findRefLinesItem();
    return m_pReferenceDialog && item ? item->property("lineCount").toInt() : 0;
}

// The flag decides the direction, not the view passed in: when a tile is maximised, any call
// restores the whole layout. Restoring changes the size of all tiles, so each is fitted again;
// maximising needs that for one view. Without a layout the flag keeps its value.
void CViewerUICore::toggleMaximized(viewdeck::CView* view)
{
    viewdeck::CLayout* layout = m_widget->layout();
    if (!layout)
        return;
    if (m_bMaximized) {
        layout->restoreLayout();
        for (viewdeck::CView* each : m_widget->views())
            fitToPage(each);
    } else {
        layout->maximizeView(view);
        fitToPage(view);
    }
    m_bMaximized = !m_bMaximized;
}

void CViewerUICore::slotHandleShortCut(const QKeySequence& keys)
{
    log(Logsink::Info, QStringLiteral("slotHandleShortCut: %1").arg(keys.toString(QKeySequence::PortableText)));
    viewdeck::CView* view = m_widget->selectedView();
    // The first key of the sequence with its modifiers in one int, so Ctrl+Return and Return are
    // different cases. An empty sequence becomes 0, which matches no case and ends in the default.
    const int key = keys.isEmpty() ? 0 : keys[0];
    switch (key) {
    case Qt::Key_Escape:
        if (isPointerDialogVisible())
            return;
        // Escape ends everything pending at once: image decodes, the tab's tools, the
        // presentation's tool, and an overlay that is half drawn on the selected view.
        cancelImageDecodes();
        if (m_pToolBar)
            m_pToolBar->uncheckAllToolBars();
        if (m_pPresentationView)
            m_pPresentationView->cancelActiveTool();
        if (view)
            cancelOverlayCreation(view);
        // Qt keeps override cursors on a stack, and one restore takes off one entry. The loop
        // empties the stack, so no wait or tool cursor remains after Escape.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        return;
    case Qt::Key_Space:
        if (isPresentationVisible()) {
            m_pPresentationView->toggleOverlaysAndInfo();
        } else if (view) {
            // The new state is the opposite of what the view reports now. It is worked out once
            // and used for both calls below, so the two cannot end up in different states.
            const bool visible = !view->getAllOverlayVisibleState();
            setOverlayVisibility(view, visible);
            if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
                view2D->setAllOverlayVisibleState(visible);
        }
        return;
    case Qt::Key_Enter:
    // Key_Enter is the keypad's key and Key_Return the main one; both are listed, here and with
    // Ctrl below.
    case Qt::Key_Return:
        if (view)
            toggleMaximized(view);
        return;
    case int(Qt::CTRL) | Qt::Key_Enter:
    case int(Qt::CTRL) | Qt::Key_Return:
        slotSwitchPresentationMode();
        return;
    case Qt::Key_Delete:
        if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
            view2D->deleteSelectedOverlay();
        return;
    default:
        return; // Z, Ctrl+Z and Ctrl+Y do nothing in the viewer
    }
}

// Runs before a view's image is replaced. If the view was dedicated to a modality, the whole
// layout loses its modalities and becomes the temporary layout, so the stored original stays
// unchanged. For a view without a modality only the base step and the list synchronisation run.
void CViewerUICore::slotViewToBeChanged(viewdeck::CView* view)
{
    // Read before the base class runs and before the loop below clears it; the notice at the end
    // still needs the name.
    const QString modality = view ? view->dedicatedModality() : QString();
    CViewerAnalysisUICore::slotViewToBeChanged(view);
    if (!modality.isEmpty()) {
        CLayoutInfo info = layoutInfo();
        info.setName(kTemporaryLayout);
        info.setFileName(kTemporaryLayout);
        // The copy keeps the layout's other properties and only its items are rebuilt. The loop
        // reads from info, because cleared has just been emptied, and appends in the same order,
        // so the tile order is kept.
        CLayoutInfo cleared = info;
        cleared.removeAllItems();
        for (int i = 0; i < info.getItemCount(); ++i) {
            SLayoutItem item = info.getItemAt(i);
            item.setModality(QString());
            cleared.appendItem(item);
        }
        for (viewdeck::CView* each : m_widget->views()) {
            each->setDedicatedModality(QString());
            // A view that shows nothing is an empty tile now, without the title of its modality.
            bool empty = false;
            // Empty means no images for a 2D view and no mesh file for a 3D controller. A view
            // that is neither keeps empty at false and so keeps its title.
            if (auto* view2D = qobject_cast<viewdeck::CView2D*>(each))
                empty = view2D->getImages().isEmpty();
            else if (auto* c3d = qobject_cast<viewdeck::CViewController3D*>(
                         each->layoutTile() ? each->layoutTile()->controller() : nullptr))
                empty = c3d->meshFile().isEmpty();
            if (empty && each->title())
                each->title()->setText(QString());
        }
        // The cleared layout is put in use before it is saved. A failed save is therefore only
        // logged, and the tiles on screen still match the layout in memory.
        setLayoutInfo(cleared);
        if (!saveLayoutWithThumbnails(cleared, kTemporaryLayout))
            log(Logsink::Warning, QStringLiteral("Cannot save the layout %1").arg(kTemporaryLayout));
        // The view is replaced right after this: the notice goes on the layout.
        m_widget->showToastPopup(msg("The %1 layout has changed to a blank layout.").arg(modality), nullptr,
                                 viewdeck::ToastBottom, 2000);
    }
    synchronizeLayoutList();
}

// A toggle. The first call creates the presentation view and makes its connections, once, since
// the view is kept for later calls. After that a visible presentation is closed, and a hidden one
// gets the current images and recordset before it is shown.
void CViewerUICore::slotSwitchPresentationMode()
{
    if (!m_pPresentationView) {
        // The main window owns it and is the window it covers.
        m_pPresentationView = new CViewerPresentationView(m_pTabPage ? m_pTabPage->window() : nullptr);
        m_pPresentationView->createControls();
        m_pPresentationView->setViewWidget(m_widget);
        // The presentation is a window of its own: the tab page's keys do not reach it.
        auto* keys = new CShortcut(m_pPresentationView); // the presentation owns it
        connect(keys, &CShortcut::signalShotcutActivated, this, &CViewerUICore::slotHandleShortCut);
        connect(m_pPresentationView, &CPresentationView::signalFullscreenClosed, this,
                &CViewerUICore::slotPresenstaionViewClosed);
        connect(m_pPresentationView, &CPresentationView::signalPanning, this, &CViewerUICore::slotPanning);
        connect(m_pPresentationView, &CPresentationView::signalZooming, this, &CViewerUICore::slotZooming);
        connect(m_pPresentationView, &CPresentationView::signalLength, this, &CViewerUICore::slotLength);
        connect(m_pPresentationView, &CPresentationView::signalCaptureViewFrame, this,
                &CViewerUICore::slotCaptureViewFrame);
        // The bool the signal carries is dropped, because slotDoCaptureViewFrame() is called
        // without arguments.
        connect(m_pPresentationView, &CPresentationView::signalPointerCaptureViewFrame, this,
                [this](bool) { slotDoCaptureViewFrame(); });
        connect(m_pPresentationView, &CPresentationView::signalLayoutChanged, this, &CViewerUICore::slotLayoutChanged);
        connect(m_pPresentationView, &CPresentationView::signalRecordsetSelected, this,
                &CViewerUICore::slotPresentationRecordsetSelected);
        connect(m_pPresentationView, &CPresentationView::signalPresentViewClosed, this,
                &CViewerUICore::slotPresentViewClosed);
        connect(m_pPresentationView, &CViewerPresentationView::signalRecordsetImageDoubleClicked, this,
                &CViewerUICore::slotRecordsetImageDoubleClickedPresentation);
    }
    if (isPresentationVisible()) {
        m_pPresentationView->closePresentation();
        if (viewdeck::CView* view = m_widget->selectedView())
            slotSelectedViewChanged(view);
        return;
    }
    if (m_pToolBar)
        m_pToolBar->uncheckAllToolBars();
    QMap<viewdeck::CView*, CRecordsetImage> images;
    // Every view goes into the map, also one whose image has an empty file name, so the
    // presentation gets an entry for each tile.
    for (viewdeck::CView* view : m_widget->views())
        images.insert(view, viewImage(view));
    m_pPresentationView->setViewImages(images);
    if (CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData())
        m_pPresentationView->setCurrentRecordset(recordsets->getRecordset(currentRecordsetKey()));
    m_pPresentationView->showPresentation();
}

// Brings the tool bar in line with the selected view. It steps back while the pointer dialog or
// the reference dialog is open. The steps run from the widest rule to the narrowest: clinic logo,
// 3D or not, and last the calibration check for a 2D view being measured.
void CViewerUICore::applyViewToolRules(viewdeck::CView* view)
{
    if (!view || !m_pToolBar || isPointerDialogVisible())
        return;
    if (m_pReferenceDialog && m_pReferenceDialog->isVisible())
        return;
    if (isClinicLogoView(view)) {
        m_pToolBar->setEnabled(false);
        return;
    }
    const bool is3D = qobject_cast<viewdeck::CView3D*>(view) != nullptr;
    // Needed because a clinic logo selected earlier may have switched the whole bar off; the
    // single bars and buttons are set after it.
    m_pToolBar->setEnabled(true);
    if (isPresentationVisible())
        m_pPresentationView->setLengthToolEnabled(!is3D);
    for (int bar : {int(eBarMeasurement), int(eBarAnnotation)})
        m_pToolBar->setToolBarEnabled(bar, !is3D);
    for (int button : {int(eToolLength), int(eToolFreeDraw), int(eToolMagnifier), int(eToolOverlay), int(eToolResetAll)})
        m_pToolBar->setButtonEnabled(button, !is3D);
    // The focus test limits the message to a tile selected while the view widget has the focus, so
    // a selection made from elsewhere does not raise a dialog.
    if (is3D && m_widget->hasFocus() && !recordsetHasModality(4)) {
        showMessageBox(msg("WARNING"), msg("3D Photo does not exist. Please create a 3D Photo first and try again."), 2,
                       workspaceWidget());
        return;
    }
    auto* view2D = qobject_cast<viewdeck::CView2D*>(view);
    if (!view2D)
        return;
    const bool measuring = m_pToolBar->isButtonChecked(eToolLength) || m_pToolBar->isButtonChecked(eToolMultiLength)
                           || (isPresentationVisible() && m_pPresentationView->isLengthToolChecked());
    // A failed check emits signalCancelLength, which ends the tools.
    if (measuring)
        checkImageCalibration(view2D, nullptr, false);
}

// Outside the presentation the base class does the work. Inside it, the capture frame is moved
// onto the presentation window and wired again, so that its signals end the tool of whichever
// window is in use.
void CViewerUICore::slotCaptureViewFrame(bool bChecked)
{
    if (!isPresentationVisible()) {
        CViewerAnalysisUICore::slotCaptureViewFrame(bChecked);
        return;
    }
    log(Logsink::Info, QStringLiteral("slotCaptureViewFrame(%1)").arg(bChecked ? 1 : 0));
    if (!bChecked) {
        if (m_pCaptureOverlay)
            m_pCaptureOverlay->hide();
        return;
    }
    auto* overlay = static_cast<CCaptureOverlayWidget*>(prepareCaptureOverlay(false));
    overlay->setParent(m_pPresentationView);
    // Drops all earlier connections of the overlay. Without this, an overlay used before would run
    // its old handlers as well, and one click would capture twice.
    disconnect(overlay, nullptr, nullptr, nullptr);
    // Visibility is tested when the signal arrives, not when it is connected, since the
    // presentation can close in between. The tool is ended first and the capture follows.
    connect(overlay, &CCaptureOverlayWidget::signalCapture, this, [this](bool) {
        if (isPresentationVisible())
            m_pPresentationView->cancelActiveTool();
        else if (m_pToolBar)
            m_pToolBar->uncheckButton(eBtnCaptureViewFrame);
        slotDoCaptureViewFrame();
    });
    connect(overlay, &CCaptureOverlayWidget::signalCancelCapture, this, [this] {
        if (isPresentationVisible())
            m_pPresentationView->cancelActiveTool();
        else
            exitCurrentTool();
    });
    // setParent() hides a widget, so it has to be shown again here, centred on the area of the
    // view widget.
    overlay->showCentered(m_widget->geometry());
}

void CViewerUICore::slotCancelLength()
{
    if (isPresentationVisible()) {
        m_pPresentationView->cancelLengthTool();
        return;
    }
    if (!m_pToolBar)
        return;
    for (int button : {int(eToolLength), int(eToolMultiLength)}) {
        if (m_pToolBar->isButtonChecked(button))
            m_pToolBar->uncheckButton(button);
    }
}

void CViewerUICore::slotRecordsetImageDoubleClickedPresentation(QListWidgetItem* pItem)
{
    viewdeck::CView* view = selectedView();
    if (!view)
        return;
    // Cleared before the base handler runs: if slotViewToBeChanged() is then called for this view
    // it finds no modality, and the layout is not turned into the temporary one.
    view->setDedicatedModality(QString());
    CViewerAnalysisUICore::slotRecordsetImageDoubleClicked(pItem);
}

void CViewerUICore::slotPresenstaionViewClosed()
{
    // Puts the view widget back into the workspace. The resize follows 100 ms later from the event
    // loop, when the widget is in its place again.
    if (m_pWorkspace)
        m_pWorkspace->setWidget(m_widget);
    QTimer::singleShot(100, this, &CViewerUICore::slotResizeTabpage);
}

void CViewerUICore::slotPresentViewClosed()
{
    if (m_pToolBar)
        m_pToolBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

void CViewerUICore::slotLayoutChanged(QString strLayoutFileName)
{
    // The tiles are rebuilt first. The active tool is then cancelled, as it belonged to the old
    // tiles, and the presentation arranges its widgets around the new ones.
    changeLayout(strLayoutFileName);
    if (isPresentationVisible()) {
        m_pPresentationView->cancelActiveTool();
        m_pPresentationView->arrangeWidgets(true);
    }
}

void CViewerUICore::slotPresentationRecordsetSelected(kalvora::CRecordset recordset)
{
    if (recordsetItem())
        recordsetItem()->selectRecordset(recordset);
}

} // namespace kalvora
