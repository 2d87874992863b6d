/*
 * Builds the viewer page and carries images, their tags and layouts between the server, the
 * recordset data and the views. createTabPage() creates the widgets, wires their signals and
 * applies the default layout last, so it has to run before the methods that use those widgets.
 * Layout changes go through changeLayout() to applyLayout(), which replaces the layout and
 * remembers the old name for saves made meanwhile. restoreViewState() puts a tag's adjustments,
 * transform and overlays on a view; slotSaveTagFile() does the reverse. Both use the view's tag
 * base, so that a save can be compared with the server's copy.
 */
#include "cvieweruicore.h"

#include "clayoutchangedialog.h"
#include "cshortcut.h"

#include "aplugin.h"
#include "analysis/imagetypes.h"
#include "ccontrolitemcreateimage.h"
#include "ccontrolitemimage.h"
#include "ccontrolitemlayout.h"
#include "ccontrolitemrecordset.h"
#include "clayoutchangedialog.h"
#include "clayoutfilemanager.h"
#include "clayoutinforeader.h"
#include "clayoutlistwidgetitem.h"
#include "crecordsetimagelistwidgetitem.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cstorequestion.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cpresentationview.h"
#include "cuifxworkspace.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "patient/cpatientdata.h"
#include "programfolders.h"
#include "records/smeshfileinfo.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "srecordsetiteminfo.h"
#include "ctaginfowriter.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "tagitems.h"
#include "tagoverlays.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QBuffer>
#include <QTimer>

namespace kalvora {

const QString CViewerUICore::kDefaultLayout = QStringLiteral("VWR_Frame1x2.lay");
const QString CViewerUICore::kSingleLayout = QStringLiteral("VWR_FrameBlank1x1.lay");
// Name of a changed arrangement. changeLayout() refuses it and slotSaveTagFile() stores no
// transform under it, so it cannot lead back to a saved position.
const QString CViewerUICore::kTemporaryLayout = QStringLiteral("User_Temparovlak.lay");

namespace {

CSharingSettingData* sharingSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData() : nullptr;
}

bool isTemporaryLayout(const QString& name)
{
    return name.compare(CViewerUICore::kTemporaryLayout, Qt::CaseInsensitive) == 0;
}

// Overlay kinds the overlay switch shows and hides: the measurements and
// annotations (0 to 7) and the text information (14).
const viewdeck::EOverlayType kSwitchedOverlays[] = {
    viewdeck::OverlaySingleLength, viewdeck::OverlayMultiLength, viewdeck::OverlayAngle,
    viewdeck::OverlayEllipse,      viewdeck::OverlayMemo,        viewdeck::OverlayRectangle,
    viewdeck::OverlayLine,         viewdeck::OverlayFreeDraw,    viewdeck::OverlayTextInfo};

} // namespace

// Fits a saved scale and position to the view's present size. The scale follows the height alone,
// and the offset is half the growth in each direction. A view saved at 800x600 with scale 2 and
// now 1000x900 gets factor 1.5, scale 3 and offset (100, 150), so translation (10, 20) becomes
// (110, 170). An empty saved size keeps factor 1 and offset 0.
void restoreViewTransform(CView2D* view, QSize savedSize, float scale, QVector2D translation)
{
    if (!view)
        return;
    const QSizeF current = view->size();
    float factor = 1.0f;
    QVector2D offset;
    if (!savedSize.isEmpty()) {
        factor = float(current.height() / savedSize.height());
        offset = QVector2D(float((current.width() - savedSize.width()) * 0.5),
                           float((current.height() - savedSize.height()) * 0.5));
    }
    const float newScale = factor * scale;
    if (newScale != 1.0f)
        view->setScale(newScale, QString());
    if (!translation.isNull())
        view->setPos(translation + offset, QString());
}

CViewerUICore::CViewerUICore(QObject* parent)
    : CViewerAnalysisUICore(parent)
{
    m_pszLogComponent = "Viewer";
    m_bDecodesAway = true;
}

CViewerUICore::~CViewerUICore() = default;

CUIFXTabPage* CViewerUICore::createTabPage()
{
    createViewWidget();
    m_pTabPage = new CUIFXTabPage(nullptr);
    m_pTabPage->setObjectName(QStringLiteral("ViewerTabPage"));
    auto* panel = new CUIFXControlPanel(m_pTabPage);

    auto* photo3D = new CUIFXControlPanelitemContainer(msg("3D PHOTO"), 1, nullptr);
    photo3D->setObjectName(QStringLiteral("Photo3DItemContainer"));
    m_pCreateImageItem = new CControlitemCreateImage(nullptr);
    photo3D->addItem(m_pCreateImageItem);
    connect(m_pCreateImageItem, &CControlitemCreateImage::signalCreateImage, this, &CViewerUICore::slotCreate3DImage);
    panel->addItem(photo3D);

    panel->addItem(createRecordsetItem());
    panel->addItem(createImageItem());
    m_pImageItem->setViewerMode();

    auto* layouts = new CUIFXControlPanelitemContainer(msg("LAYOUT"), 1, nullptr);
    layouts->setObjectName(QStringLiteral("LayoutItemContainer"));
    m_pLayoutItem = new CControlitemLayout(nullptr);
    layouts->addItem(m_pLayoutItem);
    panel->addItem(layouts);
    panel->addStretch();
    m_pTabPage->setControlPanel(panel);

    const int allBars = CViewAnalysisToolBar::eCommon | CViewAnalysisToolBar::eView | CViewAnalysisToolBar::eMeasurement
                        | CViewAnalysisToolBar::eAnnotation | CViewAnalysisToolBar::eCapture | CViewAnalysisToolBar::eEtc
                        | CViewAnalysisToolBar::eExtra;
    m_pToolBar = new CViewAnalysisToolBar(this, m_pTabPage, allBars);
    selectFavoriteToolbarGroup();
    m_pToolBar->initialize(this, allBars);
    m_pTabPage->setToolBar(m_pToolBar);
    disableUnavailableTools();
    // The overlays start shown: what a tag stores is drawn with its image.
    m_pToolBar->checkButton(eBtnOverlay);

    m_pWorkspace = new CUIFXWorkspace(m_pTabPage);
    m_pWorkspace->setWidget(m_widget);
    m_pWorkspace->setControlPanelVisible(false); // the view widget takes the whole workspace
    m_pTabPage->setWorkspace(m_pWorkspace);
    createPointerTool();

    connect(m_pLayoutItem, &CControlitemLayout::signalItemDoubleClicked, this, &CViewerUICore::slotLayoutItemClicked);
    connect(m_pLayoutItem, &CControlitemLayout::signalChangeLayout, this, &CViewerUICore::slotChangeLayout);
    connect(m_widget, &viewdeck::CWidget::signalMouseEventOnView, this, &CViewerUICore::slotMouseEventOnView);
    connect(m_widget, &viewdeck::CWidget::signalMouseEventOnTitle, this, &CViewerUICore::slotMouseEventOnTitle);
    auto* shortcut = new CShortcut(m_pTabPage);
    connect(shortcut, &CShortcut::signalShotcutActivated, this, &CViewerUICore::slotHandleShortCut);
    connect(m_widget, &viewdeck::CWidget::signalRequestMesh, this, &CViewerUICore::slotRequestMesh);
    connect(m_widget, &viewdeck::CWidget::signalRequestOverlayContextMenu, this,
            &CViewerAnalysisUICore::requestOverlayContextMenu);
    connect(m_widget, &viewdeck::CWidget::signalImageBrightnessChanged, this,
            [this](CView2D*, float value) { m_pImageItem->setBrightness(value); });
    connect(m_widget, &viewdeck::CWidget::signalImageContrastChanged, this,
            [this](CView2D*, float value) { m_pImageItem->setContrast(value); });
    connect(this, &CViewerAnalysisUICore::signalOverlayVisible, this, [this](bool visible) {
        for (CView* view : m_widget->views())
            setOverlayVisibility(view, visible);
    });
    connect(this, &CViewerAnalysisUICore::signalAddImageToView, this, &CViewerUICore::slotAddImageToView);
    connect(this, &CViewerAnalysisUICore::signalSaveTagFile, this, &CViewerUICore::slotSaveTagFile);
    connect(this, &CViewerAnalysisUICore::signalControlsEnable, this, &CViewerUICore::slotControlsEnable);
    connect(this, &CViewerAnalysisUICore::signalSelectedViewChanged, this,
            &CViewerAnalysisUICore::slotSelectedViewChanged);
    connect(this, &CViewerAnalysisUICore::signalSelectedViewChanged, this, &CViewerUICore::applyViewToolRules);
    connect(m_widget, &viewdeck::CWidget::signalSelectedViewChanged, this, &CViewerUICore::applyViewToolRules);
    connect(this, &CViewerAnalysisUICore::signalCancelLength, this, &CViewerUICore::slotCancelLength);
    connect(this, &CViewerAnalysisUICore::signalResetAll, this, &CViewerUICore::slotResetAll);
    // Queued, so the views are refitted when control is back in the event loop and not in the
    // middle of the resize.
    connect(m_pTabPage, &CUIFXTabPage::signalResizeTabPage, this, &CViewerUICore::slotResizeTabpage,
            Qt::QueuedConnection);

    CThumbnailManager::downloadViewerLayoutThumbnails();
    applyDefaultLayout();
    return m_pTabPage;
}

// Lets the page be used only while a patient with a chart number is chosen. Without one, the
// recordset data is cleared too, so no earlier patient's recordsets stay behind. The page may not
// be built yet when the plug-in is activated, hence the test of m_pTabPage.
bool CViewerUICore::checkCurrentPatient()
{
    CCommonstore& hub = CCommonstore::getInstance();
    CPatientData* patients = hub.getPatientData();
    const bool hasPatient = patients && !patients->getPatientInfo().getChartNo().isEmpty();
    if (m_pTabPage)
        m_pTabPage->setEnabled(hasPatient);
    if (!hasPatient) {
        if (CRecordsetData* recordsets = hub.getRecordsetData())
            recordsets->clear();
    }
    return hasPatient;
}

void CViewerUICore::setOverlayVisibility(CView* view, bool visible)
{
    auto* view2D = qobject_cast<CView2D*>(view);
    if (!view2D)
        return;
    Logsink::GetInstance().Log("Viewer", Logsink::Info, QStringLiteral("set overlay visibility"));
    for (viewdeck::EOverlayType type : kSwitchedOverlays)
        view2D->setOverlaysVisible(type, visible);
    view2D->setInfoVisible(CView::InfoTopRight, visible);
}


// ---- layouts ----

void CViewerUICore::saveDefaultLayout(const QString& name)
{
    if (CSharingSettingData* sharing = sharingSettings())
        sharing->getEnvironment()->setDefaultLayoutViewer(name);
    if (!writeSettingFiles())
        log(Logsink::Warning, QStringLiteral("Failed to save the setting files"));
}

// Empties the views, then loads the stored default. A missing name, the temporary name, or a file
// that cannot be fetched or parsed leads to the fallback: kDefaultLayout is stored as the new
// default before it is loaded, so the bad name is not tried next time.
void CViewerUICore::applyDefaultLayout()
{
    refillFavoriteLayouts();
    for (CView* view : m_widget->views())
        removeImageFromView(view);
    const CSharingSettingData* sharing = sharingSettings();
    const QString name = sharing ? sharing->getEnvironment()->getDefaultLayoutViewer() : QString();
    if (name.isEmpty() || !changeLayout(name)) {
        saveDefaultLayout(kDefaultLayout);
        changeLayout(kDefaultLayout);
    }
}

// Turns a layout name into the path of a local file, downloading it when no usable copy is cached.
// "Custom/Abc.lay" becomes "Abc.lay" in the custom folder, while "VWR_Frame1x2.lay" stays whole
// and goes to the viewer folder. An empty result means refused or not downloaded.
QString CViewerUICore::locateLayoutFile(const QString& strLayoutName)
{
    // The change dialog stores a custom layout's bare name, the designer
    // "Custom/" plus it: both find the same file.
    QString name = strLayoutName;
    if (name.startsWith(QLatin1String("Custom/")))
        name = name.mid(7);
    // The name is joined to a folder path and sent to the server, so anything but a bare file name
    // is refused before either happens.
    if (!CLayoutFileManager::isBareFileName(name)) {
        log(Logsink::Warning, QStringLiteral("Refused the layout name \"%1\"").arg(strLayoutName));
        return QString();
    }
    const bool builtIn = name.startsWith(QLatin1String("VWR"));
    const QString folder = builtIn ? getViewerLayoutFolder() : getCustomLayoutFolder();
    const QString path = folder + QLatin1Char('/') + name;
    if (CFileTransferHelper::isCacheUsable(path))
        return path;
    QDir().mkpath(folder);
    const int type = builtIn ? CLayoutFileManager::kViewerLayouts : CLayoutFileManager::kCustomLayouts;
    if (CFileTransferHelper::downloadSystemFileFromServer(CCommonstore::getInstance().getHttpClient(), type, name,
                                                          folder)
        != 0) {
        log(Logsink::Warning, QStringLiteral("Failed to download layout file: %1").arg(strLayoutName));
        // Whatever a failed download left behind could otherwise be taken for a cached copy next
        // time.
        QFile::remove(path);
        return QString();
    }
    return path;
}

// Loads a named layout and returns whether it was applied. The whole file is read into a local
// CLayoutInfo first, so a failure at any step leaves the layout in use untouched.
bool CViewerUICore::changeLayout(const QString& strLayoutName)
{
    if (strLayoutName.isEmpty()) {
        LOGSINK_ASSERT(!strLayoutName.isEmpty());
        return false;
    }
    if (isTemporaryLayout(strLayoutName))
        return false;
    const QString path = locateLayoutFile(strLayoutName);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(Logsink::Critical, QStringLiteral("Layout file open error :%1").arg(path));
        QFile::remove(path); // fetched again next time
        return false;
    }
    CLayoutInfo info;
    CLayoutInfoReader reader(&info);
    if (!reader.read(&file)) {
        log(Logsink::Critical, QStringLiteral("Layout file parsing error :%1").arg(strLayoutName));
        file.close();
        QFile::remove(path); // a broken copy is not kept: fetched again next time
        return false;
    }
    applyLayout(info, QFileInfo(path).fileName());
    return true;
}

// Swaps the layout in place. The old name is set before updateLayout() because slotSaveTagFile()
// may run while the views change, and a transform saved then belongs to the layout it was made in.
// It is cleared at the end, so later saves use the current name again.
void CViewerUICore::applyLayout(const CLayoutInfo& info, const QString& fileName)
{
    m_strPreviousLayoutFileName = m_layoutInfo.getFileName();
    m_layoutInfo = info;
    m_layoutInfo.setFileName(fileName);
    // Sizes measured in the old arrangement would make fitToPage() rescale by the wrong factor.
    m_mapViewSizes.clear();
    updateLayout(false);
    synchronizeLayoutList();
    m_strPreviousLayoutFileName.clear();
}

void CViewerUICore::refillFavoriteLayouts()
{
    if (!m_pLayoutItem)
        return;
    m_pLayoutItem->clearLayouts();
    const CSharingSettingData* sharing = sharingSettings();
    if (!sharing)
        return;
    for (const QString& name : sharing->getEnvironment()->getFavoriteLayout())
        m_pLayoutItem->addLayout(name, name);
}

// Makes the list show the current layout as selected. The refill drops entries that are not
// favorites, so a current layout outside them is added again, then selected.
void CViewerUICore::synchronizeLayoutList()
{
    if (!m_pLayoutItem)
        return;
    refillFavoriteLayouts();
    const QString current = currentLayoutFileName();
    if (current.isEmpty() || m_pLayoutItem->selectLayout(current))
        return;
    // The temporary layout of a changed arrangement comes with the layout change dialog.
    if (m_pLayoutItem->addLayout(current, current))
        m_pLayoutItem->selectLayout(current);
}

void CViewerUICore::slotChangeLayout()
{
    log(Logsink::Info, QStringLiteral("change layout"));
    CLayoutChangeDialog dialog(m_pWorkspace, CLayoutChangeDialog::eViewer, currentLayoutFileName());
    dialog.setOwner("Viewer");
    if (dialog.exec() == QDialog::Accepted) {
        refillFavoriteLayouts();
        const QString name = dialog.getSelectedLayoutName();
        if (!name.isEmpty())
            changeLayout(name);
        // Qt keeps override cursors on a stack and each call removes one, so the loop goes on
        // until the normal cursor is back.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    synchronizeLayoutList();
    if (m_pToolBar)
        m_pToolBar->setEnabled(!isClinicLogoView(m_widget->selectedView()));
}

void CViewerUICore::slotLayoutItemClicked(QListWidgetItem* pItem)
{
    auto* item = dynamic_cast<CLayoutListWidgetItem*>(pItem);
    if (!item)
        return;
    changeLayout(item->getFileName());
    if (m_pToolBar)
        m_pToolBar->setEnabled(!isClinicLogoView(m_widget->selectedView()));
}

// ---- recordsets and images ----

void CViewerUICore::slotPatientChanged(QString strChartNo)
{
    CViewerAnalysisUICore::slotPatientChanged(strChartNo);
    applyDefaultLayout();
}

// Keeps an image that the data still holds, unless its view is dedicated to a modality: such a
// view is saved and emptied. An image the data no longer holds is removed without a save. The
// recordset selection stays disconnected meanwhile, so changes made here do not start this slot
// again.
void CViewerUICore::slotRecordsetSelected(int nIndex)
{
    // Every reader of the chosen visit's tags shares one download of each.
    const CTagFileManager::CReadRound round;
    log(Logsink::Warning, QStringLiteral("slotRecordsetSelected index %1").arg(nIndex));
    setRecordsetSelectionConnected(false);
    if (!m_layoutInfo.getFileName().isEmpty()) {
        CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
        for (CView* view : m_widget->views()) {
            const CRecordsetImage image = viewImage(view);
            if (image.getFileName().isEmpty())
                continue;
            const bool exists =
                data && !data->getRecordsetImageByFileName(image.getKVATagKey(), image.getFileName()).getFileName().isEmpty();
            if (!exists) {
                removeImageFromView(view);
            } else if (!view->dedicatedModality().isEmpty()) {
                // Emitted before the removal because slotSaveTagFile() reads the adjustments,
                // position and overlays from the view itself.
                emit signalSaveTagFile(view, image);
                removeImageFromView(view);
            }
        }
        updateRecordsetImages();
    }
    synchronizeLayoutList();
    slotRefLineResetAllClicked();
    setRecordsetSelectionConnected(true);
}

// Opens the image alone: a double-click in another layout switches to the single one first. Once
// there, repeating it for the image already shown does nothing, so it is not loaded again.
void CViewerUICore::slotRecordsetImageDoubleClicked(QListWidgetItem* pItem)
{
    auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(pItem);
    if (!item || !selectedView())
        return;
    if (currentLayoutFileName() != kSingleLayout) {
        changeLayout(kSingleLayout);
    } else if (isSameImage(selectedView(), item->getRecordsetImage())) {
        log(Logsink::Info, QStringLiteral("Same Image already loaded"));
        return;
    }
    CViewerAnalysisUICore::slotRecordsetImageDoubleClicked(pItem);
}

// Handles only open_recordset_item jobs. The 2D views are first returned to what their tags hold
// and the single layout is applied; this happens for any item type that parses, and just an
// "image" item goes on to be looked up and opened.
void CViewerUICore::slotJobRequested(SJobItem jobItem)
{
    if (jobItem.strCommand != QLatin1String("open_recordset_item"))
        return;
    SRecordsetItemInfo info;
    if (!info.fromJson(jobItem.strParameter))
        return;
    log(Logsink::Info, QStringLiteral("redrawOverlays"));
    for (CView* view : m_widget->views()) {
        if (auto* view2D = qobject_cast<CView2D*>(view)) {
            // The old overlays go first, as restoreViewState() sets overlays only when the tag has
            // some and would otherwise leave the present ones standing.
            view2D->deleteOverlays(viewdeck::OverlayAll);
            restoreViewState(view);
        }
    }
    changeLayout(kSingleLayout);
    if (info.strItemType != QLatin1String("image"))
        return;
    SRecordsetKey key;
    key.createdDate = QDate::fromString(info.strCreatedDate, Qt::ISODate);
    key.number = info.strSeqNo.toInt();
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    const CRecordsetImage image = data->getRecordsetImageByFileName(key, info.strImage);
    if (image.getFileName().isEmpty()) {
        log(Logsink::Warning, QStringLiteral("open_recordset_item: no image %1").arg(info.strImage));
        return;
    }
    openRecordsetImage(key, image);
}

// Selects the recordset in the panel, fetches the image's tags and then shows it in the selected
// view, or in a 3D view when its type is 4. The image is taken by value, so the key set here does
// not reach the caller's copy.
void CViewerUICore::openRecordsetImage(const SRecordsetKey& key, CRecordsetImage image)
{
    if (!m_widget->selectedView())
        return;
    if (m_pRecordsetItem) {
        CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
        for (const CRecordset& recordset : data ? data->getRecordsets() : QVector<CRecordset>()) {
            if (recordset.getRecordsetKey() == key) {
                // Blocks the item's signals, so selecting the recordset here does not run the
                // slots connected to the item.
                const QSignalBlocker blocker(m_pRecordsetItem);
                m_pRecordsetItem->selectRecordset(recordset);
                break;
            }
        }
    }
    image.getX9Tag(false);
    image.getKVATag(key, false);
    // The selected view after the tag fetches, which wait for the server in
    // local event loops where the layout may change.
    const QPointer<CView> view = m_widget->selectedView();
    if (!view)
        return;
    if (imageTypeFromString(image.getModality()) == 4) {
        CView* target = view.data();
        if (!qobject_cast<viewdeck::CView3D*>(target))
            target = m_widget->replaceSelectedView(viewdeck::ViewType3D);
        if (!target)
            return;
        image.setRecordsetKey(key);
        add3DPhotoToView(target, image);
        return;
    }
    loadImageIntoView(view, image);
    // The view may be gone after loading, hence the second test. The modality set here makes
    // slotRecordsetSelected() save and empty this view if its image still exists then.
    if (view)
        view->setDedicatedModality(image.getModality());
}

void CViewerUICore::slotRequestMesh(viewdeck::CView3D* pView, viewdeck::SMeshFileInfo meshInfo)
{
    if (!pView) {
        LOGSINK_ASSERT(pView);
        return;
    }
    log(Logsink::Info, QStringLiteral("Request 3D Photo from Viewdeck"));
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    CRecordsetImage image = data->getRecordsetImageByFileName(currentRecordsetKey(), meshInfo.strFileName);
    image.setRecordsetKey(currentRecordsetKey());
    add3DPhotoToView(pView, image);
    reapplyTools(pView);
}

// ---- view state ----

void CViewerUICore::restoreViewState(CView* view)
{
    // Puts back what the tag stores: adjustments, then the position saved for the current layout,
    // then the overlays. A view without a 2D image or a tag is left alone.
    auto* view2D = qobject_cast<CView2D*>(view);
    CRecordsetImage image = viewImage(view);
    if (!view2D || image.getModality().isEmpty())
        return;
    const QSharedPointer<CTagInfo> tagInfo = image.getKVATag(SRecordsetKey(), false);
    if (!tagInfo)
        return;
    applyImageAdjustments(view2D, tagInfo->getImageFiltering());
    for (const CTagLayout& record : tagInfo->getLayoutTransforms()) {
        if (record.getName() != currentLayoutFileName())
            continue;
        // The size is text such as "800x600". One that lacks the second number gives an empty
        // QSize, with which restoreViewTransform() applies the scale and translation unchanged.
        const QStringList parts = record.getLastViewSize().split(QLatin1Char('x'));
        const QSize saved = parts.size() >= 2 ? QSize(parts.at(0).toInt(), parts.at(1).toInt()) : QSize();
        float scale = 1.0f;
        QVector2D translation;
        view2D->fillModeChanged(true);
        for (const CTagTransform& transform : record.getTransforms()) {
            if (transform.getType() == QLatin1String("Scale"))
                scale = transform.getXScale();
            else if (transform.getType() == QLatin1String("Translate"))
                translation = QVector2D(transform.getX(), transform.getY());
        }
        restoreViewTransform(view2D, saved, scale, translation);
    }
    const OverlayList overlays = overlaysFromTagInfo(tagInfo, image.getModality());
    // Records the base the overlays were read from; slotSaveTagFile() hands it on for the
    // comparison with the server's copy.
    setViewShownBase(view, viewReadBase(view));
    applyMeasurementSettings(view2D);
    if (!overlays.isEmpty())
        view2D->setOverlays(overlays);
    if (m_pToolBar && !m_pToolBar->isButtonChecked(eBtnOverlay))
        setOverlayVisibility(view2D, false);
}

// Brings a newly added image to its stored state. That comes before the tools are applied again,
// and the size is noted so that fitToPage() can work out the next change from it.
void CViewerUICore::slotAddImageToView(viewdeck::CView* pView, QString strModality)
{
    Q_UNUSED(strModality)
    restoreViewState(pView);
    reapplyTools(pView);
    m_mapViewSizes.insert(pView, pView->size().toSize());
    // The warning sits at the top centre, which setOverlayVisibility() does not touch, so
    // switching the overlays off does not hide it.
    if (calibrationDiffersFromDicom(pView)) {
        makeOverlayTextStyle(pView, CView::InfoTopCenter);
        pView->setInfoText(CView::InfoTopCenter, msg("The current calibration and DICOM header do not match."));
        pView->setInfoVisible(CView::InfoTopCenter, true);
    }
}

namespace {

// Writes a tag that is given nothing but these annotations, so that two sets can be compared as
// text instead of shape by shape.
QByteArray annotationText(const CTagAnnotations& annotations)
{
    CTagInfo tag;
    tag.setAnnotations(annotations);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CTagWriter writer(&tag);
    return writer.write(&buffer) ? buffer.data() : QByteArray();
}

// The annotations to store: as read while the tile shows what the tag gave;
// otherwise the tile's, with the stored patient box kept but for its place
// and text, and no patient box where the tag had none and the user made none.
CTagAnnotations shownAnnotations(const QSharedPointer<CTagInfo>& tagInfo, const CTagAnnotations& shown,
                                                const QString& modality)
{
    const CTagAnnotations stored = *tagInfo->getAnnotations();
    // The stored annotations make the trip to overlays and back, as the shown ones did. What that
    // conversion drops or rounds then counts on both sides and is not mistaken for a user's
    // change.
    const CTagAnnotations given = annotationsFromOverlays(overlaysFromTagInfo(tagInfo, modality));
    if (annotationText(shown) == annotationText(given))
        return stored;
    CTagAnnotations result = shown;
    if (!stored.hasPatientInfo()) {
        // The tile shows an empty patient box for a tag without one: it is not stored.
        if (isEmptyPatientBox(result.getPatientInfo()))
            result.clearPatientInfo();
        return result;
    }
    result.setPatientInfo(keptPatientInfo(stored.getPatientInfo(), shown.getPatientInfo(), given.getPatientInfo()));
    return result;
}

} // namespace

// Writes what the view shows into the image's tag and stores it. Adjustments, the position for the
// layout and the annotations are set on the tag object first, then storeTagAsking() stores it, and
// the result decides whether the view keeps its content, is loaded again or the user is told of a
// failure.
void CViewerUICore::slotSaveTagFile(viewdeck::CView* pView, kalvora::CRecordsetImage rsImage)
{
    if (!m_pWorkspace)
        return;
    auto* view2D = qobject_cast<CView2D*>(pView);
    if (!view2D || viewImageState(pView) != 2)
        return;
    const QSharedPointer<CTagInfo> tagInfo = rsImage.getKVATag(currentRecordsetKey(), false);
    if (!tagInfo)
        return;
    CTagImageFiltering filtering = tagInfo->getImageFiltering();
    filtering.setBrightness(view2D->brightness());
    filtering.setContrast(view2D->contrast());
    filtering.setSharpen(view2D->sharpening());
    filtering.setMaxSharpen(view2D->maxSharpening());
    filtering.setInverse(view2D->invert());
    filtering.setFilmEffect(view2D->filmEffect());
    tagInfo->setImageFiltering(filtering);

    // In any other fill mode no record is written, and one already stored for this layout stays in
    // the tag.
    if (view2D->fillMode() == CView2D::KeepTransform) {
        // During a layout change m_layoutInfo already holds the new name, so the previous one is
        // used: leaving A for B files the position under A.
        const QString layout =
            m_strPreviousLayoutFileName.isEmpty() ? currentLayoutFileName() : m_strPreviousLayoutFileName;
        if (!layout.isEmpty() && !isTemporaryLayout(layout)) {
            CTagLayout record;
            record.setName(layout);
            const QSize size = pView->size().toSize();
            record.setLastViewSize(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
            CTagTransform scale;
            scale.setType(QStringLiteral("Scale"));
            scale.setXScale(view2D->scale());
            scale.setYScale(view2D->scale());
            record.addTransform(scale);
            CTagTransform translate;
            translate.setType(QStringLiteral("Translate"));
            translate.setX(view2D->pos().x());
            translate.setY(view2D->pos().y());
            record.addTransform(translate);
            // Removing the old record first leaves one per layout name; restoreViewState() would
            // otherwise apply each match in turn.
            tagInfo->removeLayoutTransform(layout);
            tagInfo->addLayoutTransform(record);
        }
    }
    tagInfo->setAnnotations(shownAnnotations(tagInfo, annotationsFromOverlays(view2D->getOverlays()),
                                             rsImage.getModality()));

    setIgnoredImageFileName(rsImage.getFileName());
    QTimer::singleShot(1000, this, [this] { setIgnoredImageFileName(QString()); });
    // Compared with the server's copy as the view shows it.
    if (hasViewImage(pView))
        rsImage.setTagBase(viewShownBase(pView));
    // The view can be deleted before the store returns, since it may wait for the user's answer;
    // the pointer then turns null.
    const QPointer<CView> shown(pView);
    const EStoreResult result = storeTagAsking(rsImage, true, menuParent());
    if (!shown)
        return;
    // The next save from this view has to be compared with what was just stored, not with the
    // older copy.
    if (result == EStoreResult::eStored || result == EStoreResult::eMerged)
        setViewShownBase(pView, rsImage.tagBase());
    if (result == EStoreResult::eStored || result == EStoreResult::eKeptOther || result == EStoreResult::eMerged) {
        // The other workstation's tag kept, or this one's changes merged onto
        // it: the view shows what is stored in place of this one's.
        CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
        // Only a kept or merged tag needs the view reloaded. The ignored name is cleared first,
        // ahead of its timer, and the stored image, looked up again by file name, replaces the
        // shown one.
        if (result != EStoreResult::eStored && data) {
            setIgnoredImageFileName(QString());
            const QPointer<CView> guard(pView);
            const CRecordsetImage stored = data->getRecordsetImageByFileName(currentRecordsetKey(), rsImage.getFileName());
            if (guard && !stored.getFileName().isEmpty()) {
                removeImageFromView(pView);
                loadImageIntoView(pView, stored);
            }
        }
        return;
    }
    const bool kept = rsImage.isKVATagKeptUnsent();
    log(Logsink::Warning, QStringLiteral("Failed to store the tag of %1 (%2)")
                              .arg(rsImage.getFileName(), kept ? QStringLiteral("kept unsent") : QStringLiteral("not written")));
    showKeptUnsent(menuParent(), msg("The annotations of %1").arg(rsImage.getFileName()), kept, getImagesFolder());
}

// Refits a view after its tile changed size. A 3D view is reset, a fitted 2D view is fitted again,
// and one with its own transform is scaled from the size last noted: from height 600 to 900, scale
// 2 becomes 3.
void CViewerUICore::fitToPage(viewdeck::CView* view)
{
    if (auto* view3D = qobject_cast<viewdeck::CView3D*>(view)) {
        view3D->resetView();
        return;
    }
    auto* view2D = qobject_cast<CView2D*>(view);
    if (!view2D)
        return;
    if (view2D->fillMode() == CView2D::FitToTile) {
        CViewerAnalysisUICore::fitToPage(view);
        applyRatioOnScreen(view2D);
    } else {
        restoreViewTransform(view2D, m_mapViewSizes.value(view), view2D->scale(), view2D->pos());
    }
    // The new size becomes the start for the next resize; without this the same growth would be
    // applied twice.
    m_mapViewSizes.insert(view, view->size().toSize());
}

void CViewerUICore::slotResizeTabpage()
{
    for (CView* view : m_widget->views())
        fitToPage(view);
}

// Locks or unlocks the page's own items and asks the host to do the same with its main tabs. The
// request is dropped when the parent is not an APlugin.
void CViewerUICore::slotControlsEnable(bool bEnable)
{
    if (m_pCreateImageItem)
        m_pCreateImageItem->setEnabled(bEnable);
    if (m_pLayoutItem)
        m_pLayoutItem->setEnabled(bEnable);
    auto* plugin = qobject_cast<APlugin*>(parent());
    if (!plugin)
        return;
    SJobItem item(QStringLiteral("PluginManager"), QStringLiteral("enable_main_tab_bar"),
                  bEnable ? QStringLiteral("1") : QStringLiteral("0"));
    // The job list is emptied before, so that execute runs this item alone, and after, so that it
    // is not run again.
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
    plugin->requestJobAction(QStringLiteral("add"), &item);
    plugin->requestJobAction(QStringLiteral("execute"), nullptr);
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
}

// Deletes the overlays of the selected view only; the other views keep theirs.
void CViewerUICore::slotResetAll()
{
    if (CView* view = selectedView())
        deleteAllOverlays(view);
}

} // namespace kalvora
