/*
 * Runs a full-screen window that takes in a view widget, floats controls over it and writes
 * patient text into its views. createControls has to run before the rest: it builds the children
 * and the layout, after which showPresentation arranges them, shows the window and so triggers the
 * fitting in showEvent. Tool items come in through onToolBarItemChanged and go out as signals,
 * except the pointer item, which starts pointer mode here. m_bPatientInfoVisible and m_viewImages
 * together decide what updatePatientInfo shows in a view. closePresentation resets tools, texts
 * and the owner's window.
 */
#include "cpresentationview.h"

#include "cpointertooldialog.h"
#include "cpresentationthumbnailviewer.h"
#include "cpresentationtoolbar.h"
#include "data/recordset/crecordsetdata.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"
#include "view/cview.h"
#include "view/cview2d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QQmlProperty>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

const char* const CPresentationView::kPatientInfoVisibleProperty = "PROP_PATIENT_INFO_VISIBLE";

namespace {

// Overlay kinds the overlay switch shows and hides: measurements and annotations (0 to 7), text information (14).
const viewdeck::EOverlayType kSwitchedOverlays[] = {
    viewdeck::OverlaySingleLength, viewdeck::OverlayMultiLength, viewdeck::OverlayAngle,
    viewdeck::OverlayEllipse,      viewdeck::OverlayMemo,        viewdeck::OverlayRectangle,
    viewdeck::OverlayLine,         viewdeck::OverlayFreeDraw,    viewdeck::OverlayTextInfo};

// Yellow on a dark ground of its own: it reads at 4.5:1 over any picture.
void stylePatientBox(viewdeck::CView* view)
{
    kalvora::makeInfoTextStyle(view, viewdeck::CView::InfoTopLeft);
    view->setInfoBackgroundColor(viewdeck::CView::InfoTopLeft, QStringLiteral("#202020"));
}

// Sets the box and the view's property together, so that the property can be read as the state of
// the box.
void setPatientBox(viewdeck::CView* view, bool visible)
{
    view->setInfoVisible(viewdeck::CView::InfoTopLeft, visible);
    view->setProperty(CPresentationView::kPatientInfoVisibleProperty, visible);
}

} // namespace

// Outside any namespace, as the resource initialiser must be.
static void initPresentationResources() { Q_INIT_RESOURCE(presentation); }

namespace kalvora {

void applyRatioOnScreen(viewdeck::CView2D* view)
{
    if (!view || view->fillMode() != viewdeck::CView2D::FitToTile)
        return;
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return;
    // Static, so the pattern is compiled once. The anchors accept whole numbers only: "80%"
    // captures 80, while "12.5%" does not match and leaves the fitted scale.
    static const QRegularExpression percent(QStringLiteral("^([0-9]+)%$"));
    const QRegularExpressionMatch match = percent.match(settings->getSharingSettingData()->getView()->getRatioOnScreen());
    if (!match.hasMatch())
        return; // "Fit" and anything else keep the fitted scale
    // The factor multiplies the current scale, which is why fitViews fits the picture just before.
    // A fitted scale of 0.8 with "50%" gives 0.8 * 50 * 0.01 = 0.4.
    view->setScale(view->scale(QString()) * match.captured(1).toFloat() * 0.01f, QString());
}

} // namespace kalvora

CPresentationView::CPresentationView(QWidget* parent)
    : QWidget(parent)
{
    initPresentationResources();
    setObjectName(QStringLiteral("CPresentationView"));
    // Qt::Window makes this a top-level window although it has a parent. The parent link stays and
    // leads showPresentation and closePresentation to the owner's window.
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
}

CPresentationView::~CPresentationView()
{
    // Ends pointer mode on the views first.
    if (m_pPointerHelper && m_pPointerHelper->isDialogVisible())
        QMetaObject::invokeMethod(m_pPointerHelper, "slotPointerExit", Qt::DirectConnection);
    // The direct call above has returned by now, whereas a queued one would be lost with the
    // helper. The dialog, created with this widget as parent, is deleted later by the base
    // destructor.
    delete m_pPointerHelper;
}

// The number in kWidgetTypeProperty marks a child for the layout: 0 view widget, 1 tool bar
// handle, 2 thumbnail handle, 3 close button, 4 tool bar, 5 thumbnail strip. The button gets
// exactly the icon's size, so an icon that fails to load leaves it 0 by 0. With filtered set, its
// events pass through eventFilter first.
QPushButton* CPresentationView::makeButton(const QString& icon, int type, bool filtered)
{
    const QPixmap pixmap(icon);
    auto* button = new QPushButton(this);
    button->setIcon(pixmap);
    button->setIconSize(pixmap.size());
    button->setFixedSize(pixmap.size());
    button->setProperty(CPresentationLayout::kWidgetTypeProperty, type);
    if (filtered)
        button->installEventFilter(this);
    return button;
}

void CPresentationView::createControls()
{
    // The platform function that keeps a border around a full-screen window
    // exists on Windows only; elsewhere it is skipped.
    if (QFunctionPointer function = QGuiApplication::platformFunction("WindowsSetHasBorderInFullScreen")) {
        if (QWidget* active = QApplication::activeWindow()) {
            if (QWindow* window = active->windowHandle())
                reinterpret_cast<void (*)(QWindow*, bool)>(function)(window, true);
        }
    }
    setWindowModality(Qt::ApplicationModal);
    m_pLayout = new CPresentationLayout;
    setLayout(m_pLayout);
    m_pToolBarHandle = makeButton(QStringLiteral(":/images/btn/btn_fullscreentoolbar.png"), 1, true);
    m_pToolBarHandle->setObjectName(QStringLiteral("btnPresentationToolBarHandle"));
    m_pThumbnailHandle = makeButton(QStringLiteral(":/images/btn/btn_fullscreenthumbnail.png"), 2, true);
    m_pThumbnailHandle->setObjectName(QStringLiteral("btnPresentationThumbnailHandle"));
    m_pCloseButton = makeButton(QStringLiteral(":/images/btn/btn_fullscreenclose_normal.png"), 3, false);
    m_pCloseButton->setObjectName(QStringLiteral("btnPresentationClose"));
    // The subclass must return an object here and from createThumbnailViewer, as both results are
    // used without a null check.
    m_pToolBar = createToolBar();
    m_pToolBar->setProperty(CPresentationLayout::kWidgetTypeProperty, 4);
    m_pToolBar->installEventFilter(this);
    m_pToolBar->hide();
    m_pThumbnailViewer = createThumbnailViewer();
    m_pThumbnailViewer->setProperty(CPresentationLayout::kWidgetTypeProperty, 5);
    m_pThumbnailViewer->installEventFilter(this);
    m_pThumbnailViewer->hide();
    connect(m_pThumbnailViewer, &CPresentationThumbnailViewer::signalPinnedUp, this,
            &CPresentationView::slotThumbnailPinned);
    m_pPointerDialog = new CPointerToolDialog(this);
    // The view widget may still be null or change later; slotPointer hands over the current one
    // each time.
    m_pPointerHelper = new CPointerToolDialogHelper(m_pViewWidget, m_pPointerDialog);
    connect(m_pPointerHelper, &CPointerToolDialogHelper::signalPointerCaptureViewFrame, this,
            &CPresentationView::signalPointerCaptureViewFrame);
    connect(m_pPointerHelper, &CPointerToolDialogHelper::signalPointerExit, this, &CPresentationView::slotPointerExit);
    // Comes last, so that an override finds all controls already made.
    connectControls();
}

void CPresentationView::setViewWidget(viewdeck::CWidget* widget)
{
    m_pViewWidget = widget;
    if (widget)
        widget->setProperty(CPresentationLayout::kWidgetTypeProperty, 0);
}

viewdeck::CWidget* CPresentationView::viewWidget() const
{
    return m_pViewWidget;
}

void CPresentationView::setCurrentRecordset(const kalvora::CRecordset& recordset)
{
    if (m_pThumbnailViewer)
        m_pThumbnailViewer->setCurrentRecordset(recordset);
}

// Removes all widgets before adding them again, which keeps their order in the layout fixed and
// prevents double entries. It can be called repeatedly; bReload also rereads the sharing setting
// and redoes texts and box style.
void CPresentationView::arrangeWidgets(bool bReload)
{
    if (!m_pLayout)
        return; // before createControls
    QWidget* widgets[] = {m_pViewWidget, m_pToolBarHandle, m_pThumbnailHandle, m_pCloseButton, m_pToolBar,
                          m_pThumbnailViewer};
    for (QWidget* widget : widgets) {
        if (widget)
            m_pLayout->removeWidget(widget);
    }
    for (QWidget* widget : widgets) {
        if (widget)
            m_pLayout->addWidget(widget); // takes the view widget into this view
    }
    // Puts the view widget beneath its siblings, since it would otherwise cover the handles, the
    // close button and the strip.
    if (m_pViewWidget)
        m_pViewWidget->lower();
    if (!bReload)
        return;
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    // The setting replaces whatever was toggled before; without settings the information is off.
    // The flag has to be set before updatePatientInfo, which reads it through applyPatientInfo.
    m_bPatientInfoVisible = settings && settings->getSharingSettingData()->getView()->isPatientInformationOn();
    updatePatientInfo();
    if (m_pViewWidget) {
        for (viewdeck::CView* view : m_pViewWidget->views())
            stylePatientBox(view);
    }
}

void CPresentationView::showPresentation()
{
    // The owner's window, not whichever happens to be active (none, or a menu).
    QWidget* active = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    // Remembered only when the focus lies inside the owner's window; otherwise it is null and
    // closePresentation moves no focus.
    m_pOpenerFocus = focus && active && active != this && active->isAncestorOf(focus) ? focus : nullptr;
    if (active && active != this) {
        // Read before showFullScreen changes the window state. closePresentation picks
        // showMaximized or showNormal by it.
        m_bMainWindowMaximized = active->isMaximized();
        active->showFullScreen();
    }
    // Done before show(), so that the fitting in showEvent already finds the view widget in the
    // layout.
    arrangeWidgets(true);
    if (active && active != this)
        setGeometry(0, 0, active->width(), active->height());
    show();
}

void CPresentationView::fitViews()
{
    if (!m_pViewWidget)
        return;
    for (viewdeck::CView* view : m_pViewWidget->views()) {
        if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view)) {
            view2D->transformImageToFit(QString());
            kalvora::applyRatioOnScreen(view2D);
        }
    }
    keepTopRightInfoClear(isVisible());
}

void CPresentationView::keepTopRightInfoClear(bool shown)
{
    if (!m_pViewWidget || !m_pCloseButton)
        return;
    // The close button floats over the top right corner of the screen: the
    // top right box of a view under it goes down below the button.
    QList<QQuickItem*> pending {m_pViewWidget->rootObject()};
    // With shown false, or once the view widget is no longer inside this window, the button
    // rectangle stays empty and each box gets the usual margin of 10.
    const bool over = shown && isAncestorOf(m_pViewWidget);
    const QRectF button = over ? QRectF(m_pViewWidget->mapFrom(this, m_pCloseButton->geometry().topLeft()),
                                        m_pCloseButton->size())
                               : QRectF();
    // Walks the item tree with a stack instead of recursion. Children are pushed before the name
    // check, so boxes at any depth are found, and a null root simply ends the loop.
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeLast();
        if (!item)
            continue;
        pending << item->childItems();
        QQuickItem* frame = item->parentItem();
        if (item->objectName() != QLatin1String("topRightInfo") || !frame)
            continue;
        // Tests the frame around the box, not the box itself, so the result does not depend on a
        // margin written by an earlier call.
        const QRectF area = frame->mapRectToScene(frame->boundingRect());
        // The margin counts from the top of the frame and leaves a gap of 4 below the button. A
        // button ending at y = 50 over a frame starting at y = 20 gives 50 - 20 + 4 = 34.
        const double margin = over && button.intersects(area) ? button.bottom() - area.top() + 4.0 : 10.0;
        QQmlProperty(item, QStringLiteral("anchors.topMargin")).write(margin);
    }
}

void CPresentationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepTopRightInfoClear(isVisible());
}

void CPresentationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    fitViews();
    if (m_pThumbnailViewer)
        m_pThumbnailViewer->refresh();
    if (m_pViewWidget) {
        // A 3D view switches the length tool off, any other type switches it on. Without a
        // selected view the tool keeps its state.
        if (viewdeck::CView* selected = m_pViewWidget->selectedView())
            setLengthToolEnabled(selected->viewType() != viewdeck::ViewType3D);
    }
}

// Swaps a handle for its bar or strip when the mouse enters it, and swaps the tool bar back on
// leaving unless it is pinned. Returning true keeps the event from the watched widget. The strip's
// way back is slotLeaveLayouListView, so its own events just pass through here.
bool CPresentationView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pToolBarHandle && event->type() == QEvent::Enter) {
        m_pToolBarHandle->hide();
        m_pToolBar->show();
        m_pToolBar->raise();
        return true;
    }
    if (watched == m_pToolBar && event->type() == QEvent::Leave) {
        if (!m_pToolBar->isPinned()) {
            m_pToolBar->hide();
            m_pToolBarHandle->show();
        }
        return true;
    }
    if (watched == m_pThumbnailHandle && event->type() == QEvent::Enter) {
        m_pThumbnailHandle->hide();
        m_pThumbnailViewer->show();
        m_pThumbnailViewer->raise();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CPresentationView::slotLeaveLayouListView()
{
    if (m_pThumbnailViewer->isPinned())
        return;
    m_pThumbnailViewer->hide();
    m_pThumbnailHandle->show();
}

void CPresentationView::slotThumbnailPinned(bool bPinned)
{
    if (!m_pLayout)
        return;
    // A pinned strip gets room of its own: at a height of 120 the layout reserves 120, and after
    // unpinning 0, so that the strip floats again.
    m_pLayout->setReservedHeight(bPinned ? m_pThumbnailViewer->height() : 0);
    arrangeWidgets(false);
    // The fit waits until control is back in the event loop, giving the layout the chance to apply
    // the new sizes first.
    QTimer::singleShot(0, this, &CPresentationView::slotRefreshLayout);
}

void CPresentationView::slotRefreshLayout()
{
    fitViews();
}

// Only the item id is looked at, neither the bar nor the group, so ids have to be unique across
// all bars. Unchecking by code is reported too, which means that the signals also carry the false
// that ends a tool.
void CPresentationView::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked)
{
    Q_UNUSED(pToolBar)
    Q_UNUSED(nActionGroupId)
    switch (nItemId) {
    case 0: emit signalPanning(bChecked); break;
    case 1: emit signalZooming(bChecked); break;
    case 2: emit signalLength(bChecked); break;
    case 18: emit signalCaptureViewFrame(bChecked); break;
    case 21: slotPointer(bChecked); break;
    default: break; // the Pin item is asked through isPinned
    }
}

// The view widget is deliberately not in the list: it has to keep taking input while pointer mode
// blocks the controls.
void CPresentationView::setControlsEnabled(bool bEnabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_pCloseButton), static_cast<QWidget*>(m_pThumbnailHandle),
                            static_cast<QWidget*>(m_pToolBarHandle), static_cast<QWidget*>(m_pToolBar),
                            static_cast<QWidget*>(m_pThumbnailViewer)}) {
        if (widget)
            widget->setEnabled(bEnabled);
    }
}

// Releases the common tools first, so that panning, zooming or measuring does not stay active
// beside the pointer. The controls remain disabled until slotPointerExit or closePresentation
// enables them.
void CPresentationView::slotPointer(bool bChecked)
{
    Q_UNUSED(bChecked)
    m_pToolBar->resetCommonTools();
    setControlsEnabled(false);
    m_pPointerHelper->setWidget(m_pViewWidget);
    m_pPointerHelper->applyPointerToViews();
}

void CPresentationView::slotPointerExit()
{
    setControlsEnabled(true);
}

bool CPresentationView::isPointerDialogVisible() const
{
    return m_pPointerHelper && m_pPointerHelper->isDialogVisible();
}

// Returns whether a tool was active, which tells the caller if the request was used up here. Items
// of the Pin bar stay checked.
bool CPresentationView::cancelActiveTool()
{
    if (!m_pToolBar || !m_pToolBar->isAnyToolActive())
        return false;
    m_pToolBar->resetCommonTools();
    return true;
}

bool CPresentationView::isLengthToolChecked() const
{
    return m_pToolBar && m_pToolBar->isLengthChecked();
}

void CPresentationView::cancelLengthTool()
{
    if (m_pToolBar)
        m_pToolBar->cancelLength();
}

void CPresentationView::refreshThumbnails()
{
    if (m_pThumbnailViewer)
        m_pThumbnailViewer->slotRecordsetSelected();
}

void CPresentationView::slotRecordsetSelected(kalvora::CRecordset recordset)
{
    // Directly connected listeners run inside the emit, so images they pass to setViewImages are
    // in place when the texts are rebuilt below.
    emit signalRecordsetSelected(recordset);
    updatePatientInfo();
}

void CPresentationView::setPatientInfoVisible(bool visible)
{
    m_bPatientInfoVisible = visible;
    if (!m_pViewWidget)
        return;
    for (viewdeck::CView* view : m_pViewWidget->views())
        setPatientBox(view, visible);
}

void CPresentationView::updatePatientInfo()
{
    m_strPatientLine = kalvora::getPatientInfoText(false, false);
    if (!m_pViewWidget)
        return;
    for (viewdeck::CView* view : m_pViewWidget->views())
        applyPatientInfo(view);
}

void CPresentationView::applyPatientInfo(viewdeck::CView* view)
{
    setViewPatientInfo(view, m_bPatientInfoVisible);
}

void CPresentationView::setViewPatientInfo(viewdeck::CView* view, bool visible)
{
    if (!view)
        return;
    // A view missing from the map yields a default image; its empty file name then marks the tile
    // as empty.
    const kalvora::CRecordsetImage image = m_viewImages.value(view);
    const QString fileName = image.getFileName();
    if (fileName.isEmpty() || !visible) {
        setPatientBox(view, false); // an empty tile never shows it
        return;
    }
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    const kalvora::SRecordsetKey tagKey = image.getKVATagKey();
    // This local list must outlive the loop, because match points into it.
    const QVector<kalvora::CRecordset> recordsets = data->getRecordsets();
    const kalvora::CRecordset* match = nullptr;
    for (const kalvora::CRecordset& recordset : recordsets) {
        const kalvora::SRecordsetKey key = recordset.getRecordsetKey();
        // With a valid creation date in the tag key, date and number must both agree, so two
        // recordsets of one day are told apart by number. Otherwise the recordset that contains
        // the file name is taken. The first hit wins.
        const bool found = tagKey.createdDate.isValid()
            ? key.createdDate == tagKey.createdDate && key.number == tagKey.number
            : !data->getRecordsetImageByFileName(key, fileName).getFileName().isEmpty();
        if (found) {
            match = &recordset;
            break;
        }
    }
    QString text = m_strPatientLine;
    // Without a match the patient line stands alone. The four texts go into one arg() call, which
    // fills all places in a single pass; chained calls would also replace a "%2" occurring inside
    // the patient line.
    if (match)
        text = QStringLiteral("%1\n%2: %3 (%4)")
                   .arg(m_strPatientLine, kalvora::msg("Recordset"), match->getStage(),
                        kalvora::dateToString(match->getCreatedDate(), kalvora::getDateFormat()));
    view->setInfoText(viewdeck::CView::InfoTopLeft, text);
    setPatientBox(view, true);
}

void CPresentationView::toggleOverlaysAndInfo()
{
    // The flag changes for the whole window, even without a selected view, while boxes and
    // overlays change on the selected view only. Other views follow at the next updatePatientInfo.
    m_bPatientInfoVisible = !m_bPatientInfoVisible;
    viewdeck::CView* view = m_pViewWidget ? m_pViewWidget->selectedView() : nullptr;
    if (!view)
        return;
    if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view)) {
        for (viewdeck::EOverlayType type : kSwitchedOverlays)
            view2D->setOverlaysVisible(type, m_bPatientInfoVisible);
        view2D->setInfoVisible(viewdeck::CView::InfoTopRight, m_bPatientInfoVisible);
    }
    setPatientBox(view, m_bPatientInfoVisible);
}

void CPresentationView::closePresentation()
{
    m_pToolBar->hide();
    m_pToolBarHandle->show();
    m_pToolBar->resetTools();
    if (m_pPointerDialog && m_pPointerDialog->toolBar())
        m_pPointerDialog->toolBar()->uncheckAllToolBars();
    m_pThumbnailViewer->setPinned(false);
    m_pThumbnailViewer->hide();
    m_pThumbnailHandle->show();
    // Pointer mode had disabled the controls; without this they would still be disabled at the
    // next opening.
    if (m_pPointerDialog && m_pPointerDialog->isVisible()) {
        m_pPointerDialog->hide();
        setControlsEnabled(true);
    }
    m_bPatientInfoVisible = true;
    // Empty in this class. An override that flips the flag ends at hidden, because the flag was
    // set to true just before.
    togglePatientInfo();
    if (m_pViewWidget) {
        for (viewdeck::CView* view : m_pViewWidget->views()) {
            setPatientBox(view, false);
            view->setInfoText(viewdeck::CView::InfoTopLeft, QString());
        }
    }
    // The window is still visible at this point, so false has to be passed explicitly to restore
    // the usual margins.
    keepTopRightInfoClear(false);
    // The keys go back to the owner, where they were, when they were here: a
    // screen without a window manager has nobody else to hand them over.
    const QWidget* active = QApplication::activeWindow();
    // Has to be read before the owner's window is shown again and before close(), as both can
    // change the answer.
    const bool hadKeys = isVisible() && (!active || active == this);
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main) {
        if (m_bMainWindowMaximized)
            main->showMaximized();
        else
            main->showNormal();
    }
    // Leads to closeEvent, so signalFullscreenClosed goes out before signalPresentViewClosed.
    close();
    if (main && hadKeys) {
        // The remembered widget may have been deleted, moved or hidden meanwhile. Focus set in an
        // inactive window takes effect once activateWindow makes it active.
        if (m_pOpenerFocus && main->isAncestorOf(m_pOpenerFocus) && m_pOpenerFocus->isVisible())
            m_pOpenerFocus->setFocus(Qt::ActiveWindowFocusReason);
        main->activateWindow();
    }
    m_pOpenerFocus = nullptr;
    emit signalPresentViewClosed();
}

void CPresentationView::slotClosed()
{
    closePresentation();
}

void CPresentationView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit signalFullscreenClosed();
}
