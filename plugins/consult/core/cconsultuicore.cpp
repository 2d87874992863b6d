/*
 * Runs the Consult tab: builds its control panel, tool bar, view area and two strips, and puts
 * recordset images, 3D photos and library contents into the views. A dragged or opened item is
 * remembered in m_currentImage or m_currentContent, and a view's later request for a file is
 * matched against it by name. What a view holds is kept in its dynamic properties
 * "recordsetimage", "content" and "recordset", which the refresh, calibration and repeat code read
 * back. createTabPage has to run first, since it makes the widgets the rest works on. m_bBusy
 * holds back replies and clicks during a video fetch or the contents editor.
 */
#include "cconsultuicore.h"

#include "aplugin.h"
#include "analysis/imagetypes.h"
#include "clayoutchangedialog.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewtitle.h"
#include "controller/cviewcontrollervideo.h"
#include "dicom/dicomimagefile.h"
#include "fuzzycompare.h"
#include "initialtag.h"
#include "overlaystyles.h"
#include "measurementdisplay.h"
#include "recordsetcaption.h"
#include "recordsetinfo.h"
#include "tagoverlays.h"
#include "ctagbridge.h"
#include "tag/ctaginfo.h"
#include "view/cview3d.h"
#include "view/cviewvideo.h"
#include "cautoblocker.h"
#include "ccontentlistwidget.h"
#include "ccontentlistwidgetitem.h"
#include "cconsultcontentseditdialog.h"
#include "ccontrolitemconsultcart.h"
#include "ccontrolitemconsultcontents.h"
#include "ccontrolitemlayout.h"
#include "ccontrolitemrecordset.h"
#include "ccontrolitemsearch.h"
#include "cfeaturesecurity.h"
#include "clayoutfilemanager.h"
#include "clayoutinforeader.h"
#include "consultfiles.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "cpatientselectdialog.h"
#include "cthumbnaillistwidgetdelegate.h"
#include "cthumbnailwidget.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxtoolbarex.h"
#include "cuifxworkspace.h"
#include "data/recordset/crecordsetdata.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "layout/clayout.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/spatientdisplayinfo.h"
#include "programfolders.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "srecordsetiteminfo.h"
#include "sthumbnailstyle.h"
#include "layout/tile.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QVector2D>

#include <memory>

namespace kalvora {

// Used by createTabPage when the sharing settings name no default layout. Like any layout name it
// goes through locateLayoutFile, so it is fetched from the server when no usable local copy
// exists.
const QString CConsultUICore::kDefaultLayout = QStringLiteral("CST_Frame2x2.lay");
// openRecordsetImage switches the tab to this layout before it shows an image on behalf of a job.
const QString CConsultUICore::kCaptureLayout = QStringLiteral("CST_Frame2x1.lay");

namespace {

constexpr int kConsultLayoutFileType = 16; // "LCO"
// locateContentFile picks between the two content types by the category type: contents of a user
// category are requested as 23, the others as 21.
constexpr int kLibraryContentFileType = 21; // "SCP"
constexpr int kUserContentFileType = 23;    // "SCU"
constexpr int kInformationIcon = 1;
constexpr int kWarningIcon = 2;
constexpr int kPatientLoadBlock = 30000;
// Images of this kind need a CView3D and their unpacked object and texture files, so the open
// methods branch on it before they choose a view.
constexpr int kPhoto3D = 4; // image kind of "Photo_3D"

// Null while there is no setting data, so callers have to test the result before they read from
// it.
CSharingSettingData* sharingSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData() : nullptr;
}

// An empty string stands for "no patient" throughout: the panel items are disabled and the
// recordset data is cleared on it.
QString currentChartNo()
{
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    return patients ? patients->getPatientInfo().getChartNo() : QString();
}

// The path inside the folder of a relative name from outside; empty when it
// is absolute or would leave the folder.
QString pathInside(const QString& folder, const QString& name)
{
    // A backslash is refused outright because on Linux QDir::cleanPath resolves ".." between
    // forward slashes only and would leave a name such as "a\..\b" as one plain component.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QLatin1Char('\\')))
        return QString();
    // cleanPath works on the text, so the file need not exist yet. With the folder /data/img,
    // "a/../b.png" becomes /data/img/b.png and is accepted, while "../x.png" becomes /data/x.png
    // and gives an empty result.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    // The slash is part of the comparison: without it /data/img2/x.png would pass as lying inside
    // /data/img. It also refuses a name such as "." that comes out as the folder itself.
    return path.startsWith(base + QLatin1Char('/')) ? path : QString();
}

// The documents the contents editor adds; only these are handed to the desktop.
bool isOpenableDocument(const QString& suffix)
{
    static const QStringList kinds = {QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"),
                                      QStringLiteral("ppt"), QStringLiteral("pptx")};
    // The suffix comes without its dot, and lower-casing it lets "PDF" pass like "pdf".
    return kinds.contains(suffix.toLower());
}

CThumbnailListWidgetDelegate* stripDelegate(QObject* parent)
{
    SThumbnailStyle style;
    auto* delegate = new CThumbnailListWidgetDelegate(style, parent);
    // The same 166 by 112 is given to both thumbnail widgets in buildWorkspace, so a change here
    // needs one there.
    delegate->setItemSize(166, 112);
    return delegate;
}

// Makes a list one row that scrolls sideways: without wrapping the icons run on to the right, and
// the horizontal bar is kept visible so that the height left for the icons does not change with
// their number.
void setUpStrip(CThumbnailListWidget* list)
{
    list->setViewMode(QListView::IconMode);
    list->setWrapping(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An item view does not take ownership of its delegate, so the list is passed as the parent
    // and deletes it. Each strip gets a delegate of its own.
    list->setItemDelegate(stripDelegate(list));
}

} // namespace

CConsultUICore::CConsultUICore(QObject* plugin)
    : CUIFXPluginUICore(plugin)
    , m_pBlocker(new Inputguard::CAutoBlocker)
{
}

CConsultUICore::~CConsultUICore()
{
    delete m_pBlocker; // the views widget goes with the tab page
}

void CConsultUICore::log(int level, const QString& text) const
{
    Logsink::GetInstance().Log("Consult", static_cast<Logsink::Level>(level), text);
}

void CConsultUICore::warn(const QString& text)
{
    showMessageBox(msg("WARNING"), text, kWarningIcon, m_pWorkspace);
}

// Builds the page from the outside in, and the order counts. m_widget and its connections come
// first, so that requests from the very first views are handled; the tool bar and the workspace
// must exist before a layout is loaded, because applyCurrentLayout fills m_widget and then
// unchecks the tools.
CUIFXTabPage* CConsultUICore::createTabPage()
{
    m_pTabPage = new CUIFXTabPage(nullptr);
    m_pTabPage->setObjectName(QStringLiteral("ConsultTabPage"));
    m_widget = new viewdeck::CWidget; // made with the page, whose workspace keeps it
    connectViews();
    auto* panel = new CUIFXControlPanel(m_pTabPage);

    auto* search = new CUIFXControlPanelitemContainer(msg("SEARCH"), 1, nullptr);
    m_pSearchItem = new CControlitemSearch(nullptr);
    search->addItem(m_pSearchItem);
    panel->addItem(search);
    connect(m_pSearchItem, &CControlitemSearch::signalSearch, this, &CConsultUICore::searchPatients);

    auto* recordset = new CUIFXControlPanelitemContainer(msg("RECORDSET"), 1, nullptr);
    m_pRecordsetItem = new CControlitemRecordset(nullptr, 0);
    m_pRecordsetItem->setImportButtonVisible(false);
    m_pRecordsetItem->setThumbnailAreaVisible(false);
    recordset->addItem(m_pRecordsetItem);
    panel->addItem(recordset);
    connect(m_pRecordsetItem, &CControlitemRecordset::signalRecordsetSelected, this, &CConsultUICore::refreshViews);

    auto* contents = new CUIFXControlPanelitemContainer(msg("CONSULT CONTENTS"), 1, nullptr);
    contents->setMaximumHeight(280);
    m_pContentsItem = new CControlitemConsultContents(nullptr);
    contents->addItem(m_pContentsItem);
    panel->addItem(contents);

    auto* cart = new CUIFXControlPanelitemContainer(msg("CART"), 1, nullptr);
    m_pCartItem = new CControlitemConsultCart(nullptr);
    cart->addItem(m_pCartItem);
    panel->addItem(cart);
    connect(m_pCartItem, &CControlitemConsultCart::signalConsultContentsEdit, this,
            &CConsultUICore::slotConsultContentsEdit);

    auto* layout = new CUIFXControlPanelitemContainer(QString(), 1, nullptr);
    layout->setTitleVisible(false);
    m_pLayoutItem = new CControlitemLayout(nullptr);
    m_pLayoutItem->setLayoutListVisible(false);
    layout->addItem(m_pLayoutItem);
    panel->addItem(layout);
    connect(m_pLayoutItem, &CControlitemLayout::signalChangeLayout, this, &CConsultUICore::slotChangeLayout);
    panel->addStretch();
    m_pTabPage->setControlPanel(panel);

    m_pToolBar = new CConsultToolBar(this, m_pTabPage, 0x0FFFFFFF);
    m_pToolBar->initialize(this, 0x0FFFFFFF);
    m_pTabPage->setToolBar(m_pToolBar);

    m_pWorkspace = new CUIFXWorkspace(nullptr);
    auto* content = new QWidget;
    buildWorkspace(content);
    m_pWorkspace->setWidget(content);
    m_pWorkspace->setControlPanelVisible(false);
    m_pTabPage->setWorkspace(m_pWorkspace);

    // Connected before getCategories is called at the end, so that its reply finds a handler.
    connectDataManager();
    createPointerTool();
    createShortcuts();
    CThumbnailManager::downloadConsultLayoutThumbnails();
    const CSharingSettingData* sharing = sharingSettings();
    const QString name = sharing ? sharing->getEnvironment()->getDefaultLayoutConsult() : QString();
    // No settings and an empty name in them are treated alike: both lead to kDefaultLayout.
    loadLayoutByName(name.isEmpty() ? kDefaultLayout : name);
    CConsultDtMan::getInstance()->getCategories();
    return m_pTabPage;
}

// Lays out two rows: the views on top take whatever height is left, and the strips below keep a
// fixed 162 pixels.
void CConsultUICore::buildWorkspace(QWidget* content)
{
    auto* grid = new QGridLayout(content);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* views = new QWidget;
    m_pViewsLayout = new QGridLayout(views);
    m_pViewsLayout->setSpacing(0);
    m_pViewsLayout->setContentsMargins(0, 0, 0, 0);
    // Adding m_widget to the layout gives it to the surrounding widget, which deletes it with the
    // page. This is why the destructor leaves it alone.
    m_pViewsLayout->addWidget(m_widget);
    grid->addWidget(views, 0, 0);

    auto* strips = new QWidget;
    strips->setFixedHeight(162);
    auto* row = new QHBoxLayout(strips);
    row->setSpacing(0);
    row->setContentsMargins(6, 0, 6, 0);
    SThumbnailStyle style;
    m_pImageList = new CRecordsetImageListWidget(nullptr, CRecordsetImageListWidget::kDragSourceMode);
    setUpStrip(m_pImageList);
    auto* images = new CThumbnailWidget(style, nullptr, m_pImageList);
    images->setTitle(msg("RECORDSET IMAGE"));
    images->setThumbnailSize(166, 112);
    m_pContentList = new CContentListWidget;
    setUpStrip(m_pContentList);
    m_pContentList->setDragEnabled(true);
    auto* contents = new CThumbnailWidget(style, nullptr, m_pContentList);
    contents->setTitle(msg("CONSULT CONTENTS"));
    contents->setThumbnailSize(166, 112);
    auto* separator = new QWidget;
    separator->setFixedWidth(2);
    // A child widget lets its parent show through unless this is on, so the black set below would
    // not be painted.
    separator->setAutoFillBackground(true);
    QPalette palette = separator->palette();
    palette.setColor(QPalette::Window, Qt::black);
    separator->setPalette(palette);
    // Both strips get the stretch factor 1 and so share the width evenly, with the line between
    // them.
    row->addWidget(images, 1);
    row->addSpacing(6);
    row->addWidget(separator);
    row->addSpacing(6);
    row->addWidget(contents, 1);
    grid->addWidget(strips, 1, 0);

    connect(m_pImageList, &QListWidget::itemDoubleClicked, this, &CConsultUICore::slotRecordsetImageDoubleClicked);
    connect(m_pContentList, &CContentListWidget::signalItemDoubleClicked, this,
            &CConsultUICore::slotContentDoubleClicked);
    // The drag signals only store the picked item. When the drop makes a view ask for a file,
    // onRequestImage, onRequestMesh or onRequestVideo compares the requested name with what was
    // stored here.
    connect(m_pContentList, &CContentListWidget::signalDragContent, this, &CConsultUICore::slotDragContent);
    connect(m_pImageList, &CRecordsetImageListWidget::signalDragRecordsetImage, this,
            &CConsultUICore::slotDragRecordsetImage);
}

// The core is the context: replies never reach a core that is gone.
void CConsultUICore::connectDataManager()
{
    CConsultDtMan* man = CConsultDtMan::getInstance();
    connect(man, &CConsultDtMan::signalCategoryReady, this, [this](bool bSuccess, QVector<SConsultCategory> list) {
        // The list is kept even while busy, since onContentsReady looks up the built-in categories
        // in it. The panel, by contrast, is left as it is while m_bBusy is set.
        if (bSuccess)
            m_listedCategories = list;
        if (!m_bBusy && bSuccess && m_pContentsItem)
            m_pContentsItem->refreshCategories(list);
    });
    connect(man, &CConsultDtMan::signalContentReady, this,
            [this](bool bSuccess, bool bFavorite, int nCategoryId, bool bRecent, QVector<SConsultContent> list) {
                // A reply that arrives while busy is dropped, so the strip is not refilled during
                // a video fetch or behind the contents editor.
                if (m_bBusy)
                    return;
                if (!bSuccess)
                    warn(msg("Failed to load the consultation contents."));
                // A failed reply goes on after the warning as well: the old contents are cleared
                // and replaced by whatever list came with it.
                onContentsReady(bFavorite, nCategoryId, bRecent, list);
            });
    connect(man, &CConsultDtMan::signalPutfavoritedcategoriesbycontentidandisfavorite, this,
            [this](bool bSuccess, bool bFavorite, viewdeck::CView* view) {
                if (!m_bBusy)
                    onFavoriteResult(bSuccess, bFavorite, view);
            });
    connect(man, &CConsultDtMan::signalPostPatientsForCondition, this,
            [this](bool bSuccess, QVector<SSearchedPatient> list, int nErrorCode) {
                // Unlike the content replies, search results are taken even while m_bBusy is set.
                onPatientsFound(bSuccess, list, nErrorCode);
            });
}

void CConsultUICore::onContentsReady(bool bFavorite, int nCategoryId, bool bRecent,
                                     const QVector<SConsultContent>& list)
{
    m_currentCategory = CConsultDtMan::getInstance()->findCategoryById(nCategoryId);
    // The manager's tree holds only the users' categories; the built-in ones
    // below "basic" and "favorites" (carted ones among them) are in the list.
    for (int i = 0; m_currentCategory.strCategoryName.isEmpty() && i < m_listedCategories.size(); ++i) {
        if (m_listedCategories.at(i).nCategoryId == nCategoryId)
            m_currentCategory = m_listedCategories.at(i);
    }
    m_bFavoritesShown = bFavorite;
    m_bRecentShown = bRecent;
    m_pContentList->clear();
    // A category found in neither place leaves the strip empty. The recent contents are exempt, as
    // they are shown whether or not a category goes with them.
    if (!bRecent && m_currentCategory.strCategoryName.isEmpty())
        return;
    CThumbnailManager::downloadConsultContentThumbnails(list);
    for (const SConsultContent& content : list)
        new CContentListWidgetItem(content, m_pContentList, false);
}

void CConsultUICore::onFavoriteResult(bool bSuccess, bool bFavorite, viewdeck::CView* view)
{
    if (!bSuccess) {
        warn(bFavorite ? msg("The Content has not been added to favorite category.")
                       : msg("The Content has not been removed from favorite category."));
        return;
    }
    showMessageBox(msg("MESSAGE"),
                   bFavorite ? msg("The Content has been added to favorite category successfully.")
                             : msg("The Content has been removed from favorite category successfully."),
                   kInformationIcon, m_pWorkspace);
    // With the favorites on screen the strip no longer matches what is stored, so it is requested
    // again; the reply comes back through onContentsReady.
    if (m_bFavoritesShown)
        CConsultDtMan::getInstance()->getFavoritedContents(m_currentCategory.nCategoryId,
                                                           m_currentCategory.nCategoryType);
    const QVariant property = view ? view->property("content") : QVariant();
    if (property.canConvert<SConsultContent>()) {
        // property() hands out a copy, so the changed content has to be stored in the view again
        // for the next reader to see it.
        SConsultContent content = property.value<SConsultContent>();
        content.bFavorite = !content.bFavorite;
        view->setProperty("content", QVariant::fromValue(content));
    }
}

// Sends the request and returns; the answer arrives through signalPostPatientsForCondition and
// ends in onPatientsFound.
void CConsultUICore::searchPatients(const QString& text)
{
    CConsultDtMan::getInstance()->postPatientsForCondition(text, QDate(1900, 1, 1), QDate::currentDate(), QString(),
                                                          0);
}

void CConsultUICore::onPatientsFound(bool bSuccess, const QVector<SSearchedPatient>& list, int nErrorCode)
{
    if (!bSuccess) {
        warn(QStringLiteral("%1(%2)").arg(msg("Failed to search patients.")).arg(nErrorCode));
        return;
    }
    QVector<SPatientSearchItem> rows;
    for (const SSearchedPatient& patient : list) {
        // The birth date is read as date and time first and as a plain ISO date if that fails, so
        // "1980-05-02T00:00:00" and "1980-05-02" both give 2 May 1980. A patient whose date reads
        // neither way is still listed.
        const QDate birth = QDateTime::fromString(patient.dtBirthdate, Qt::ISODate).date();
        rows.append({patient.strChartNo, patient.strLastName, patient.strFirstName,
                     dateToString(birth.isValid() ? birth : QDate::fromString(patient.dtBirthdate, Qt::ISODate),
                                  getDateFormat())});
    }
    CPatientSelectDialog dialog(m_pWorkspace);
    dialog.setPatients(rows);
    // The selected row is used as an index into rows, so a row outside it is treated like a
    // cancelled dialog.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedRow() < 0 || dialog.selectedRow() >= rows.size())
        return;
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    if (!patients)
        return;
    // Input is held back while one patient's data is dropped and the next one's is loaded. begin
    // and end have to stay paired, so no return may be put between them.
    m_pBlocker->begin(kPatientLoadBlock, QString());
    patients->clear();
    patients->loadPatientFromServer(rows.at(dialog.selectedRow()).strChartNo);
    m_pBlocker->end();
    setPatientItemsEnabled(true);
}

// The search item is left out on purpose: with no patient loaded it has to stay usable, since it
// is the way to get one. setToolsEnabled is the variant that switches the search and the strips
// too.
void CConsultUICore::setPatientItemsEnabled(bool bEnabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*> {m_pRecordsetItem, m_pContentsItem, m_pCartItem,
                                                            m_pLayoutItem, m_pToolBar}) {
        if (widget)
            widget->setEnabled(bEnabled);
    }
}

void CConsultUICore::onActivated() { setPatientItemsEnabled(!currentChartNo().isEmpty()); }

void CConsultUICore::onDeactivated() { uncheckAllTools(); } // every tool ends with the tab, the grid too

void CConsultUICore::uncheckAllTools()
{
    if (!m_pToolBar)
        return;
    // This does not have to leave the first bar empty: the loop below goes through its items one
    // by one and ends what is still checked, which runs the tool's slot with false.
    m_pToolBar->uncheckAllToolBars();
    if (CUIFXToolBarEx* bar = m_pToolBar->getFirstToolBar()) {
        // Walks the enum by value, so the tool ids have to stay contiguous from ePanning to
        // eResetView.
        for (int id = CConsultToolBar::ePanning; id <= CConsultToolBar::eResetView; ++id) {
            if (bar->isItemChecked(id))
                bar->uncheckItem(id);
        }
    }
    m_pToolBar->clearCheckedButton();
}

void CConsultUICore::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int, int nItemId, bool bChecked)
{
    // Indexed by the item id, so the order of the texts has to follow the ids of CConsultToolBar.
    // A new tool needs an entry here, a wider range check below and a case in the switch.
    static const char* const labels[] = {"Panning", "Zoom", "Capture Region", "Capture Selected Window",
                                         "Capture Viewframe", "Pointer", "Grid", "Reset View"};
    if (bChecked && m_pToolBar) {
        m_pToolBar->uncheckOtherToolBars(pToolBar, {nItemId});
        // Pointer, grid and reset view are not remembered as the checked button; the tools that
        // take over the mouse in a view are.
        if (nItemId != CConsultToolBar::ePointer && nItemId != CConsultToolBar::eGrid
            && nItemId != CConsultToolBar::eResetView)
            m_pToolBar->setCheckedButton(nItemId);
    }
    // The eight labels allow the ids 0 to 7; anything else would read past the array.
    if (nItemId < 0 || nItemId > 7)
        return;
    log(Logsink::Info, QLatin1String(labels[nItemId]));
    switch (nItemId) {
    case CConsultToolBar::ePanning:
        slotPanning(bChecked);
        break;
    case CConsultToolBar::eZoom:
        slotZooming(bChecked);
        break;
    case CConsultToolBar::eGrid:
        slotGrid(bChecked);
        break;
    case CConsultToolBar::eResetView:
        slotResetView(bChecked);
        break;
    case CConsultToolBar::ePointer:
        slotPointer(bChecked);
        break;
    case CConsultToolBar::eCaptureRegion:
        slotCaptureRegion(bChecked);
        break;
    case CConsultToolBar::eCaptureSelected:
        slotCaptureSelectedWindow(bChecked);
        break;
    case CConsultToolBar::eCaptureViewFrame:
        slotCaptureViewFrame(bChecked);
        break;
    default:
        break;
    }
}

// Switches the mode on the views that exist now. Views made later do not get it from here:
// reapplyViewTool sets it when an image is shown in them. Before the tab page is made the loop
// runs over an empty list.
void CConsultUICore::slotPanning(VBOOL bChecked)
{
    log(Logsink::Info, QStringLiteral("slotPanning(%1)").arg(bChecked ? 1 : 0));
    for (viewdeck::CView* view : m_widget ? m_widget->views() : QList<viewdeck::CView*>())
        view->setPanningEnabled(bChecked);
}

void CConsultUICore::slotZooming(VBOOL bChecked)
{
    log(Logsink::Info, QStringLiteral("slotZooming(%1)").arg(bChecked ? 1 : 0));
    for (viewdeck::CView* view : m_widget ? m_widget->views() : QList<viewdeck::CView*>())
        view->setZoomingEnabled(bChecked);
}

void CConsultUICore::slotGrid(VBOOL bChecked)
{
    log(Logsink::Info, QStringLiteral("slotGrid(%1)").arg(bChecked ? 1 : 0));
    for (viewdeck::CView* view : m_widget ? m_widget->views() : QList<viewdeck::CView*>()) {
        if (!qobject_cast<viewdeck::CViewVideo*>(view))
            applyGridStyle(view, bChecked); // video views have no grid
    }
}

// Acts on the selected view alone, unlike panning, zoom and grid, which go over all views.
void CConsultUICore::slotResetView(VBOOL)
{
    viewdeck::CView* view = m_widget ? m_widget->selectedView() : nullptr;
    if (!view) {
        log(Logsink::Debug, QStringLiteral("No selected view"));
        return;
    }
    fitView(view);
}

// ---- layouts ----

QString CConsultUICore::locateLayoutFile(const QString& name)
{
    // Turns a layout name into a local path, or an empty string when the name is refused or the
    // download fails. The name has to be a bare file name and must resolve to a place inside the
    // layout folder.
    const QString folder = getConsultLayoutFolder();
    const QString path = CLayoutFileManager::isBareFileName(name) ? pathInside(folder, name) : QString();
    if (path.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Refused the layout name \"%1\"").arg(name));
        return QString();
    }
    // A usable local copy is taken without asking the server.
    if (CFileTransferHelper::isCacheUsable(path))
        return path;
    QDir().mkpath(folder);
    if (CFileTransferHelper::downloadSystemFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                          kConsultLayoutFileType, name, folder)
        != 0) {
        log(Logsink::Warning, QStringLiteral("Failed to download layout file: %1").arg(name));
        // A partly written file must not be taken for a cached copy the next time the layout is
        // asked for.
        QFile::remove(path);
        return QString();
    }
    return path;
}

bool CConsultUICore::loadLayoutByName(const QString& name)
{
    if (!m_widget)
        return false; // no tab page yet
    const QString path = locateLayoutFile(name);
    return !path.isEmpty() && loadLayoutFile(path);
}

bool CConsultUICore::loadLayoutFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(Logsink::Critical, QStringLiteral("Layout file open error :%1").arg(path));
        return false;
    }
    // Parsed into a local object, so a broken file leaves m_layoutInfo and the views on screen as
    // they were.
    CLayoutInfo info;
    info.setFileName(QFileInfo(path).fileName());
    CLayoutInfoReader reader(&info);
    if (!reader.read(&file)) {
        log(Logsink::Critical, QStringLiteral("Layout file parsing error :%1").arg(QFileInfo(path).fileName()));
        file.close();
        QFile::remove(path); // fetched again next time
        return false;
    }
    m_layoutInfo = info;
    m_layoutInfo.setFileName(QFileInfo(path).fileName());
    applyCurrentLayout();
    return true;
}

// Builds all views anew from m_layoutInfo, also when the layout is the same as before.
// refreshForPatient relies on that to empty the views. With no items in the layout nothing
// changes, so the views stay.
void CConsultUICore::applyCurrentLayout()
{
    if (!m_widget || m_layoutInfo.getItemCount() == 0)
        return;
    // A video still playing in a view that goes away would keep its player.
    for (viewdeck::CView* view : m_widget->views()) {
        if (auto* video = qobject_cast<viewdeck::CViewVideo*>(view))
            video->setVideo(QString(), msg("Consult"));
    }
    QVector<viewdeck::STileInfo> tiles;
    for (int i = 0; i < m_layoutInfo.getItemCount(); ++i) {
        const SLayoutItem item = m_layoutInfo.getItemAt(i);
        tiles.append({item.getModality(), QRectF(item.getLeft(), item.getTop(), item.getWidth(), item.getHeight())});
    }
    // The old layout is kept until the widget has the new one and its views, because up to
    // setLayout the widget still refers to it. On the first load it is null, which delete accepts.
    viewdeck::CLayout* previous = m_widget->layout();
    auto* layout = new viewdeck::CLayout;
    // The core is made the parent so that the layout in use at the end is deleted with it.
    layout->setParent(this);
    layout->createLayoutModel(tiles);
    m_widget->setLayout(layout);
    m_widget->createViewsByLayout();
    delete previous;
    // The new views start at their normal size and with no tool active, so the maximised flag and
    // the tool bar are brought back in line with them.
    m_bViewMaximized = false;
    uncheckAllTools();
}

void CConsultUICore::slotChangeLayout()
{
    log(Logsink::Info, QStringLiteral("Change layout"));
    CLayoutChangeDialog dialog(m_pWorkspace, CLayoutChangeDialog::eConsult, currentLayoutFileName());
    dialog.setOwner("Consult");
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog stored the default layout and wrote the setting files.
    const QString name = dialog.getSelectedLayoutName();
    if (!name.isEmpty())
        loadLayoutByName(name);
    // Override cursors form a stack and each restore takes off one, so the loop goes on until none
    // is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (m_pToolBar)
        m_pToolBar->clearCheckedButton();
}

// ---- views ----

void CConsultUICore::connectViews()
{
    connect(m_widget, &viewdeck::CWidget::signalRequestImage, this,
            [this](viewdeck::CView2D* view, viewdeck::SImageFileInfo info) { onRequestImage(view, info); });
    connect(m_widget, &viewdeck::CWidget::signalRequestMesh, this,
            [this](viewdeck::CView3D* view, viewdeck::SMeshFileInfo info) { onRequestMesh(view, info); });
    connect(m_widget, &viewdeck::CWidget::signalRequestVideo, this,
            [this](viewdeck::CViewVideo* view, viewdeck::SImageFileInfo info) { onRequestVideo(view, info); });
    connect(m_widget, &viewdeck::CWidget::signalMouseEventOnView, this,
            [this](viewdeck::CView* view, viewdeck::SMouseEventData mouse) { onViewMouseEvent(view, mouse); });
    connect(m_widget, &viewdeck::CWidget::signalSelectedViewChanged, this, &CConsultUICore::slotSelectedViewChanged);
    connect(m_widget, &viewdeck::CWidget::signalRubberbandRegionSelected, this,
            &CConsultUICore::slotRubberbandRegionSelected);
    connect(m_widget, &viewdeck::CWidget::signalMouseEventOnTitle, this,
            [this](viewdeck::CView* view, viewdeck::SMouseEventData mouse) { onTitleMouseEvent(view, mouse); });
    connect(m_widget, &viewdeck::CWidget::signalVideoRepeatAllEnabledChanged, this,
            [](viewdeck::CViewVideo* view, bool enabled) {
                // The choice is stored on the view itself, so each video view repeats or stops on
                // its own. onVideoFinished reads it.
                if (view)
                    view->setProperty("repeat_all", enabled);
            });
    connect(m_widget, &viewdeck::CWidget::signalVideoPlayingFinished, this,
            [this](viewdeck::CViewVideo* view, QString) { onVideoFinished(view); });
}

// The selected view when it is of the type, else the selected view replaced
// by one; null without a selected view or when the replacement fails.
viewdeck::CView* CConsultUICore::selectedViewOfType(int type)
{
    viewdeck::CView* view = m_widget ? m_widget->selectedView() : nullptr;
    if (!view) {
        log(Logsink::Debug, QStringLiteral("No selected view"));
        return nullptr;
    }
    if (view->viewType() == type)
        return view;
    // Callers have to go on with the returned view, not with one they fetched before the call. The
    // type is tested once more because the replacement may come back null or as another kind.
    view = m_widget->replaceSelectedView(static_cast<viewdeck::EViewType>(type));
    return view && view->viewType() == type ? view : nullptr;
}

// A drop or a new view asks for its picture; a new empty view asks for nothing.
void CConsultUICore::onRequestImage(viewdeck::CView2D* view, const viewdeck::SImageFileInfo& info)
{
    if (!view || info.strFileName.isEmpty())
        return;
    // The translated word "Consult" in the modality marks a library content; openImageContent and
    // openVideoContent pass the same text on. Any other modality belongs to a recordset image, so
    // all these places have to use the same text.
    if (info.strModality != msg("Consult")) {
        if (imageTypeFromString(info.strModality) == kPhoto3D)
            return; // a 3D photo goes into a 3D view by double click
        // The request carries just a name and a modality, so the full record comes from the image
        // dragged or opened last. If the names differ, an empty image is used, which clears the
        // view's "recordsetimage" property instead of leaving another image's record there.
        CRecordsetImage image = m_currentImage;
        if (image.getFileName() != info.strFileName)
            image = CRecordsetImage();
        // Has to come before the file is opened: applyImageAdjustments and restoreViewEdits find
        // the image's tag through the property set here.
        setViewItemProperties(view, image);
        openRecordsetImageFile(view, info.strFileName, info.strModality);
        if (isPresentationVisible()) {
            m_pPresentationView->arrangeWidgets(false);
            m_pPresentationView->updatePatientInfo();
        }
        return;
    }
    if (m_currentContent.strContentFilePath != info.strFileName)
        return; // not the content dragged last
    CConsultDtMan::getInstance()->putContentsByIDForLastAccess(m_currentContent.nContentId);
    // The property also marks the view as holding a content, so refreshViews passes it by when the
    // patient's data changes.
    view->setProperty("content", QVariant::fromValue(m_currentContent));
    openImageContent(view, m_currentContent);
}

void CConsultUICore::onRequestMesh(viewdeck::CView3D* view, const viewdeck::SMeshFileInfo& info)
{
    // A mesh cannot be shown from the requested name alone: the object and texture files are taken
    // from the image record. So the request counts only when it names m_currentImage.
    if (!view || info.strFileName.isEmpty() || info.strFileName != m_currentImage.getFileName())
        return;
    show3DPhoto(view, m_currentImage);
}

void CConsultUICore::onRequestVideo(viewdeck::CViewVideo* view, const viewdeck::SImageFileInfo& info)
{
    // A request that comes while openVideoContent is still at work on another video is dropped.
    if (!view || m_bBusy || info.strFileName.isEmpty() || info.strFileName != m_currentContent.strContentFilePath)
        return;
    CConsultDtMan::getInstance()->putContentsByIDForLastAccess(m_currentContent.nContentId);
    view->setProperty("content", QVariant::fromValue(m_currentContent));
    // The list is a snapshot of the videos in the strip now. Showing another category later does
    // not change what this view repeats.
    view->setProperty("repeat_all_list", QVariant::fromValue(videoContents()));
    openVideoContent(view, m_currentContent);
}

void CConsultUICore::onVideoFinished(viewdeck::CViewVideo* view)
{
    // Sent ahead of the checks, so it goes out for each finished video, repeated or not.
    requestRefreshAuth();
    if (!view || !view->property("repeat_all").toBool())
        return;
    const QVariant property = view->property("content");
    if (!property.canConvert<SConsultContent>())
        return;
    const SConsultContent current = property.value<SConsultContent>();
    SConsultContent next = current;
    const QVector<SConsultContent> list = view->property("repeat_all_list").value<QVector<SConsultContent>>();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).strContentName == current.strContentName) {
            // Steps to the following video and wraps at the end: with three videos, index 2 is
            // followed by (2 + 1) % 3 = 0. A single video follows itself, and one that is no
            // longer found by name, or an empty list, plays the same content again.
            next = list.at((i + 1) % list.size());
            break;
        }
    }
    // Stored before opening, since the next end of a video looks here for the place to go on from.
    view->setProperty("content", QVariant::fromValue(next));
    openVideoContent(view, next);
}

void CConsultUICore::onTitleMouseEvent(viewdeck::CView* view, const viewdeck::SMouseEventData& mouse)
{
    if (!view || !m_widget || !m_widget->layout() || mouse.eventType != QEvent::MouseButtonDblClick
        || mouse.button != Qt::LeftButton)
        return;
    // A double click on a title switches between one large view and the whole layout. Going back
    // changes the size of all views, so each is fitted again; going large fits just the one
    // clicked.
    if (m_bViewMaximized) {
        m_widget->layout()->restoreLayout();
        for (viewdeck::CView* each : m_widget->views())
            fitView(each);
    } else {
        m_widget->layout()->maximizeView(view);
        fitView(view);
    }
    m_bViewMaximized = !m_bViewMaximized;
}

// Brings the whole picture back into a 2D view, or resets the camera side of a 3D view through
// resetView. A view of another kind, or null, is left alone.
void CConsultUICore::fitView(viewdeck::CView* view)
{
    log(Logsink::Info, QStringLiteral("fit to page"));
    if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view)) {
        view2D->fillModeChanged(true);
        view2D->transformImageToFit(QString());
    } else if (auto* view3D = qobject_cast<viewdeck::CView3D*>(view)) {
        view3D->resetView();
    }
}

// Gives a view the tool that is checked in the tab's tool bar after its picture has changed. It
// does nothing while the presentation is shown, because that has a tool bar of its own. Of the
// tools here a 3D view takes just the grid.
void CConsultUICore::reapplyViewTool(viewdeck::CView* view)
{
    if (!view || !m_pToolBar || isPresentationVisible())
        return;
    const bool grid = m_pToolBar->isButtonChecked(CConsultToolBar::eGrid);
    if (qobject_cast<viewdeck::CView3D*>(view)) {
        if (grid)
            view->setGridLineEnabled(true);
        return;
    }
    if (!qobject_cast<viewdeck::CView2D*>(view))
        return;
    if (m_pToolBar->isButtonChecked(CConsultToolBar::ePanning)) {
        // Switched off first, so that switching it on starts the tool afresh even on a view where
        // it was already active.
        view->setPanningEnabled(false);
        view->setPanningEnabled(true);
    } else if (m_pToolBar->isButtonChecked(CConsultToolBar::eZoom)) {
        view->setZoomingEnabled(false);
        view->setZoomingEnabled(true);
    }
    if (grid)
        applyGridStyle(view, true);
}

// Sets the look before the grid is switched on. Without settings, or when switching off, only the
// visibility changes and the view keeps the style it had. The spacing is in millimetres and is
// given to 2D views alone.
void CConsultUICore::applyGridStyle(viewdeck::CView* view, bool bOn)
{
    const CSharingSettingData* sharing = sharingSettings();
    if (bOn && sharing) {
        const CSharingSettingData::CGraphicProps* grid = sharing->getTools()->getGrid();
        view->setGridLineColor(grid->getStroke());
        view->setGridLineThickness(static_cast<int>(grid->getStrokeThickness()));
        view->setGridLineOpacity(grid->getStrokeOpacity());
        if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
            view2D->setGridSizeInMillimeter(static_cast<float>(grid->getSpacing()));
    }
    view->setGridLineEnabled(bOn);
}

// Gives back the recordset image a 2D view holds, or an empty image for other views and for
// contents; callers test for an empty file name.
CRecordsetImage CConsultUICore::viewRecordsetImage(viewdeck::CView* view) const
{
    if (!qobject_cast<viewdeck::CView2D*>(view))
        return CRecordsetImage();
    const QVariant property = view->property("recordsetimage");
    if (!property.canConvert<CRecordsetImage>())
        return CRecordsetImage();
    CRecordsetImage image = property.value<CRecordsetImage>();
    // The key stored inside the image is overwritten: during the presentation with that of its
    // current recordset, otherwise with that of the recordset noted on the view when the image was
    // set. Tag lookups through the result depend on this key.
    image.setRecordsetKey(isPresentationVisible() ? m_pPresentationView->currentRecordset().getRecordsetKey()
                                                  : view->property("recordset").value<CRecordset>().getRecordsetKey());
    return image;
}

// Applies the saved initial state and the filter values from the image's tag. An image without a
// tag returns early and keeps the placement addImage gave it. The fit at the end is not final:
// restoreViewEdits runs later and may set a saved scale and position.
void CConsultUICore::applyImageAdjustments(viewdeck::CView2D* view)
{
    CRecordsetImage image = viewRecordsetImage(view);
    if (image.getFileName().isEmpty())
        return;
    const QSharedPointer<CTagInfo> tag = image.getKVATag(image.getKVATagKey(), false);
    if (!tag)
        return;
    applyInitialTagToView(view, tag->getImageInitial(), image.getFileName(), false);
    const CTagImageFiltering filtering = tag->getImageFiltering();
    view->setBrightness(filtering.getBrightness(), QString());
    view->setContrast(filtering.getContrast(), QString());
    view->setSharpening(filtering.getSharpen(), QString());
    view->setMaxSharpening(filtering.getMaxSharpen(), QString());
    view->setInvert(filtering.getInverse(), QString());
    view->setFilmEffect(filtering.getFilmEffect(), QString());
    fitView(view);
}

void CConsultUICore::restoreViewEdits(viewdeck::CView2D* view)
{
    CRecordsetImage image = viewRecordsetImage(view);
    const QSharedPointer<CTagInfo> tag =
        image.getFileName().isEmpty() ? QSharedPointer<CTagInfo>() : image.getKVATag(image.getKVATagKey(), false);
    if (!tag) {
        applyMeasurementDisplaySettings(view);
        return;
    }
    const QString layoutName = currentLayoutFileName();
    // Scale and position are saved per layout, because they go with the size of the tiles. An
    // entry saved under CST_Frame2x2.lay is passed over while CST_Frame2x1.lay is shown.
    for (const CTagLayout& entry : tag->getLayoutTransforms()) {
        if (entry.getName() != layoutName)
            continue;
        // The fill mode that fitView switched on is ended here, so that the saved scale and
        // position are what counts. The operations then run in their stored order, and types other
        // than "Scale" and "Translate" are ignored.
        view->fillModeChanged(false);
        for (const CTagTransform& operation : entry.getTransforms()) {
            if (operation.getType() == QLatin1String("Scale"))
                view->setScale(operation.getXScale(), QString());
            else if (operation.getType() == QLatin1String("Translate"))
                view->setPos(QVector2D(operation.getX(), operation.getY()), QString());
        }
    }
    QVector<viewdeck::SOverlayInfo> overlays = annotationOverlays(*tag->getAnnotations());
    // The texts with patient data are updated in the list before it is handed over, so the view
    // gets the overlays in their final form.
    updatePatientInfoOverlayText(overlays);
    applyMeasurementDisplaySettings(view);
    view->setOverlays(overlays, QString());
    view->setOverlayItemEnable(false, QString());
}

// Tells whether the calibration in the tag differs from the pixel spacing in the DICOM header.
// Without a tag or a readable spacing there is nothing to compare, and the answer is false.
bool CConsultUICore::isCalibrationMismatch(viewdeck::CView* view)
{
    CRecordsetImage image = viewRecordsetImage(view);
    if (image.getFileName().isEmpty())
        return false;
    // Only DICOM files have a header to compare with.
    if (QFileInfo(image.getFileName()).suffix().compare(QLatin1String("dcm"), Qt::CaseInsensitive) != 0)
        return false;
    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    QSizeF spacing;
    if (!tag || !readPixelSpacing(image.getLocalFileName(), &spacing))
        return false;
    switch (tag->getCalibrationState()) {
    case UserCalibration:
        // A calibration made by the user counts as a mismatch without the numbers being compared.
        return true;
    case None: {
        const QPair<double, double> own = tag->getPixelSpacing();
        // With no calibration noted, the two spacings decide. 0.1 by 0.1 in both places gives
        // false and also marks the tag as DICOMTag, so this check can change the tag. 0.1 in the
        // tag against 0.2 in the header gives true and leaves the tag unchanged.
        if (fuzzyEqual(own.first, spacing.width()) && fuzzyEqual(own.second, spacing.height())) {
            tag->setCalibarationSate(DICOMTag);
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// Looks the tag up through an image that has just a file name, so it works for library contents
// too, which have no recordset image. The view takes one value, the first of the two spacings.
void CConsultUICore::applyCalibration(viewdeck::CView2D* view, const QString& fileName)
{
    CRecordsetImage image;
    image.setFileName(fileName);
    const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
    if (view && tag && tag->isCalibrated())
        view->setCalValue(static_cast<float>(tag->getPixelSpacing().first), QString());
}

bool CConsultUICore::showImageFile(viewdeck::CView2D* view, const QString& localPath, const QString& modality)
{
    if (!view)
        return false;
    // Decoded before the view is touched, so a file that cannot be read leaves the former picture
    // in place.
    const QImage image = imagefile::decodeImageFile(localPath);
    if (image.isNull()) {
        log(Logsink::Warning, QStringLiteral("Failed to decode image file: %1").arg(localPath));
        warn(msg("Failed to decode image file: %1").arg(QFileInfo(localPath).fileName()));
        return false;
    }
    // Takes what follows the last slash: "/a/b/x.png" has it at index 4, and mid(5) gives "x.png".
    // Without a slash lastIndexOf returns -1, so mid(0) keeps the whole text.
    const QString fileName = localPath.mid(localPath.lastIndexOf(QLatin1Char('/')) + 1);
    view->removeAllImage();
    view->addImage({modality, fileName, localPath}, image, viewdeck::CView2D::FitToTile);
    // Works through the "recordsetimage" property, so a caller showing a recordset image has to
    // set that before it calls showImageFile.
    applyImageAdjustments(view);
    applyCalibration(view, fileName);
    if (m_pToolBar && m_pToolBar->isButtonChecked(CConsultToolBar::eGrid))
        applyGridStyle(view, true);
    if (auto* controller = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller())) {
        controller->setShortcutBrightnessEnabled(false);
        controller->setShortcutContrastEnabled(false);
    }
    reapplyViewTool(view);
    if (isCalibrationMismatch(view)) {
        makeOverlayTextStyle(view, viewdeck::CView::InfoTopCenter);
        view->setInfoText(viewdeck::CView::InfoTopCenter,
                          msg("The current calibration and DICOM header do not match."));
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, true);
    } else {
        // Hidden explicitly, because the view may still show the message of the picture before.
        view->setInfoVisible(viewdeck::CView::InfoTopCenter, false);
    }
    return true;
}

// The recordset of the views: the presentation's while it is shown.
CRecordset CConsultUICore::shownRecordset() const
{
    if (isPresentationVisible())
        return m_pPresentationView->currentRecordset();
    return m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset() : CRecordset();
}

QWidget* CConsultUICore::dialogParent() const
{
    // During the presentation a dialog belongs to the presentation window; as a child of the
    // workspace it could end up behind that full-screen window.
    return isPresentationVisible() ? static_cast<QWidget*>(m_pPresentationView.data()) : m_pWorkspace;
}

// Notes on the view what it holds. An image and a content exclude each other, so the content is
// cleared here. An empty image is stored as an invalid QVariant, which makes the canConvert tests
// elsewhere fail as intended. The recordset is noted as well, because the selection in the panel
// can change while the view keeps its picture.
void CConsultUICore::setViewItemProperties(viewdeck::CView* view, const CRecordsetImage& image)
{
    if (!view)
        return;
    view->setProperty("recordsetimage", image.getFileName().isEmpty() ? QVariant() : QVariant::fromValue(image));
    view->setProperty("content", QVariant());
    view->setProperty("recordset", QVariant::fromValue(shownRecordset()));
}

// Fetches and shows one recordset image. For the caption and the saved edits to be applied,
// setViewItemProperties has to have been called on the view before.
bool CConsultUICore::openRecordsetImageFile(viewdeck::CView2D* view, const QString& fileName, const QString& modality)
{
    const QString path = pathInside(getImagesFolder(), fileName);
    if (path.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Refused the image file name \"%1\"").arg(fileName));
        return false;
    }
    CRecordsetImage image;
    image.setFileName(fileName);
    // The download waits in a local event loop, where a layout change may delete the view.
    const QPointer<viewdeck::CView2D> guard(view);
    // getImage is called to bring the file to the local folder, and its result serves just as
    // proof that this worked; showImageFile decodes the file again from path.
    if (!view || image.getImage(false).isNull() || !guard)
        return false;
    // Drawings made over the former picture are removed before the new one appears.
    view->deleteOverlays(viewdeck::OverlayFreeDraw, QString());
    if (!showImageFile(view, path, modality))
        return false;
    const QVariant shown = view->property("recordsetimage");
    if (shown.canConvert<CRecordsetImage>())
        setViewRecordsetInfo(view, view->property("recordset").value<CRecordset>().getRecordsetKey());
    // Has to follow showImageFile, which fits the view and would otherwise undo the saved scale
    // and position. The signal comes last, when the view is complete.
    restoreViewEdits(view);
    emit signalSetImageToView(view);
    return true;
}

// ---- contents ----

QString CConsultUICore::locateContentFile(const SConsultContent& content)
{
    const QString folder = getConsultFolder();
    const QString path = pathInside(folder, content.strContentFilePath);
    if (path.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Refused the content path \"%1\"").arg(content.strContentFilePath));
        return QString();
    }
    if (CFileTransferHelper::isCacheUsable(path))
        return path;
    // A content path may contain folders: "video/a.avi" goes to the subfolder "video", which has
    // to exist before the download.
    const QString target = QFileInfo(path).absolutePath();
    QDir().mkpath(target);
    const int type = content.nCategoryType == CConsultDtMan::kUserCategoryType ? kUserContentFileType
                                                                               : kLibraryContentFileType;
    // A download that reports success but leaves no file at the expected path counts as failed.
    // The user is told here, so callers need no warning of their own for it.
    if (CFileTransferHelper::downloadSystemFileFromServer(CCommonstore::getInstance().getHttpClient(), type,
                                                          content.strContentFilePath, target)
            != 0
        || !QFile::exists(path)) {
        QFile::remove(path);
        warn(msg("Failed to download the content file.") + QLatin1Char('\n') + content.strContentName);
        return QString();
    }
    return path;
}

void CConsultUICore::openDocument(const QString& path)
{
    if (!isOpenableDocument(QFileInfo(path).suffix())) {
        warn(msg("This kind of file cannot be opened here.") + QLatin1Char('\n') + QFileInfo(path).fileName());
        return;
    }
    // The desktop's opener, run here so that a failure can say why: which
    // opener, and how it ended with what it wrote. It may stay while the
    // document is shown; nothing waits for it.
    const QString name = QFileInfo(path).fileName();
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // The box says why too, in the user's words.
    const auto failed = [this, name](const QString& why, const QString& told) {
        // The lambda holds its values by copy, because it is called from the process's signals
        // long after openDocument has returned. The log gets the technical reason and the box the
        // translated one.
        log(Logsink::Warning, QStringLiteral("Cannot open the document \"%1\": %2").arg(name, why));
        warn(msg("The document could not be opened.") + QLatin1Char('\n') + name + QLatin1Char('\n') + told);
    };
    if (opener.isEmpty()) {
        failed(QStringLiteral("no xdg-open on the PATH"),
               msg("No program for opening documents was found (xdg-open is not installed)."));
        return;
    }
    auto* process = new QProcess(this); // deletes itself when it ends
    // Nobody reads the standard output, so it is discarded instead of piling up in the process
    // object while the viewer stays open.
    process->setStandardOutputFile(QProcess::nullDevice());
    // Shared by the two lambdas below, which outlive this function; the last one to go frees it.
    auto errors = std::make_shared<QByteArray>();
    connect(process, &QProcess::readyReadStandardError, process, [process, errors] {
        // The last lines are the reason; a chatty viewer is not kept whole.
        constexpr int kKept = 4096;
        *errors += process->readAllStandardError();
        // Keeps the newest 4096 bytes: of 5000 collected, the first 904 are dropped.
        if (errors->size() > kKept)
            *errors = errors->right(kKept);
    });
    connect(process, &QProcess::errorOccurred, this, [process, opener, failed](QProcess::ProcessError error) {
        // Only a failed start is reported here, because finished is not emitted after it. A crash
        // does emit finished, and reporting it in both places would warn the user twice.
        if (error != QProcess::FailedToStart)
            return;
        failed(QStringLiteral("%1 did not start: %2").arg(opener, process->errorString()),
               msg("The program for opening documents did not start: %1").arg(process->errorString()));
        process->deleteLater();
    });
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [process, opener, failed, errors](int code, QProcess::ExitStatus status) {
                *errors += process->readAllStandardError();
                // A normal end with code 0 is silent. For anything else the log gets up to 4096
                // bytes of the error output, and the box just its last 300 characters so that it
                // stays readable.
                if (status != QProcess::NormalExit || code != 0) {
                    const QString said = QString::fromLocal8Bit(errors->right(4096)).trimmed();
                    failed(QStringLiteral("%1 %2%3")
                               .arg(opener,
                                    status == QProcess::NormalExit ? QStringLiteral("exited with %1").arg(code)
                                                                   : QStringLiteral("crashed"),
                                    said.isEmpty() ? QString() : QStringLiteral(": ") + said),
                           said.isEmpty() ? msg("The program for opening documents ended with an error.")
                                          : msg("The program for opening documents said: %1").arg(said.right(300)));
                }
                process->deleteLater();
            });
    // The path is passed as one argument without a shell, so spaces in it need no quoting.
    process->start(opener, {path});
}

bool CConsultUICore::openImageContent(viewdeck::CView2D* view, const SConsultContent& content)
{
    const QString path = locateContentFile(content);
    if (!view || path.isEmpty() || !showImageFile(view, path, msg("Consult")))
        return false;
    // Cleared once the content is on screen, so that the view is no longer taken for one that
    // holds the patient's image.
    view->setProperty("recordsetimage", QVariant());
    return true;
}

bool CConsultUICore::openVideoContent(viewdeck::CViewVideo* view, const SConsultContent& content)
{
    if (!view || content.strContentFilePath.isEmpty())
        return false;
    // The former value is put back at the end instead of false, so a call made while something
    // else is busy does not end that state too early. No return may be placed between the two
    // settings.
    const bool wasBusy = m_bBusy;
    m_bBusy = true;
    const QString path = locateContentFile(content);
    if (path.isEmpty()) {
        log(Logsink::Debug, QStringLiteral("avi file download fail"));
    } else {
        // The same file again starts over only from an empty player.
        auto* controller = qobject_cast<viewdeck::CViewControllerVideo*>(view->layoutTile()->controller());
        if (controller && controller->videoFile() == path)
            view->setVideo(QString(), msg("Consult"));
        view->setVideo(path, msg("Consult"));
    }
    m_bBusy = wasBusy;
    // True means that the file was found or fetched and handed to the player, not that it plays.
    return !path.isEmpty();
}

void CConsultUICore::openDocumentContent(const SConsultContent& content)
{
    // Tested before the download, so a file that could not be opened anyway is not fetched.
    if (!isOpenableDocument(QFileInfo(content.strContentFilePath).suffix())) {
        warn(msg("This kind of file cannot be opened here.") + QLatin1Char('\n') + content.strContentName);
        return;
    }
    const QString path = locateContentFile(content);
    if (!path.isEmpty())
        openDocument(path);
}

// Chooses the way by the file's suffix: a video or an image goes into the selected view, which is
// replaced if it is of another type, and the rest is handed to the desktop.
bool CConsultUICore::openContent(const SConsultContent& content)
{
    const QString suffix = QFileInfo(content.strContentFilePath).suffix();
    const int kind = getConsultFileKind(suffix);
    if (kind == SConsultContent::eVideo) {
        auto* view = qobject_cast<viewdeck::CViewVideo*>(selectedViewOfType(viewdeck::ViewTypeVideo));
        if (!view)
            return false;
        m_currentContent = content;
        view->setProperty("repeat_all_list", QVariant::fromValue(videoContents()));
        view->setProperty("content", QVariant::fromValue(content));
        view->setProperty("recordsetimage", QVariant());
        return openVideoContent(view, content);
    }
    // Documents need no view, so this branch works without a selected one.
    if (kind != SConsultContent::eImage) {
        if (!isOpenableDocument(suffix)) {
            warn(msg("This kind of file cannot be opened here.") + QLatin1Char('\n') + content.strContentName);
            return false;
        }
        const QString path = locateContentFile(content);
        if (path.isEmpty())
            return false;
        openDocument(path);
        return true;
    }
    auto* view = qobject_cast<viewdeck::CView2D*>(selectedViewOfType(viewdeck::ViewType2D));
    if (!view)
        return false;
    m_currentContent = content;
    view->setProperty("content", QVariant::fromValue(content));
    if (!openImageContent(view, content)) {
        // Taken back on failure, because refreshViews passes over a view with a content and would
        // leave it out of the patient's updates.
        view->setProperty("content", QVariant());
        return false;
    }
    return true;
}

QVector<SConsultContent> CConsultUICore::allContents() const
{
    QVector<SConsultContent> list;
    // The contents come in the order of the strip, which is also the order in which videos repeat.
    // Before the strip exists the list is empty.
    for (int i = 0; m_pContentList && i < m_pContentList->count(); ++i)
        list.append(CContentListWidgetItem::contentOf(m_pContentList->item(i)));
    return list;
}

QVector<SConsultContent> CConsultUICore::videoContents() const
{
    QVector<SConsultContent> list;
    for (const SConsultContent& content : allContents()) {
        if (content.nContentType == SConsultContent::eVideo)
            list.append(content);
    }
    return list;
}

void CConsultUICore::slotContentDoubleClicked(QListWidgetItem* pItem)
{
    if (m_bBusy || !pItem)
        return;
    const SConsultContent content = CContentListWidgetItem::contentOf(pItem);
    // Reported before the content is opened, so the access is noted even if opening fails.
    CConsultDtMan::getInstance()->putContentsByIDForLastAccess(content.nContentId);
    openContent(content);
}

void CConsultUICore::slotDragContent(SConsultContent content) { m_currentContent = content; }

void CConsultUICore::slotDragRecordsetImage(CRecordsetImage rsImage) { m_currentImage = rsImage; }

void CConsultUICore::slotConsultContentsEdit()
{
    CFeatureSecurity security(m_pWorkspace);
    if (!security.checkAccess(CFeatureSecurity::eModifySharedData))
        return;
    const bool wasBusy = m_bBusy;
    // The dialog runs its own event loop, so content replies can arrive while it is open; with the
    // flag set this tab ignores them.
    m_bBusy = true;
    bool changed = false;
    {
        CConsultContentsEditDialog dialog(dialogParent(), CConsultContentsEditDialog::kEditMode, QString(),
                                          SConsultContent());
        dialog.exec();
        changed = dialog.m_changed;
    }
    // Reset before the categories are requested again, because the handlers of the replies leave
    // the panel alone while it is set.
    m_bBusy = wasBusy;
    if (changed) {
        CConsultDtMan::getInstance()->requestCategories();
        CConsultDtMan::getInstance()->requestCartedCategories();
    }
}

// ---- recordset images ----

void CConsultUICore::showViewRecordset(viewdeck::CView* view, const CRecordsetImage& image, const QString& fileName)
{
    const CRecordset recordset = shownRecordset();
    // With no recordset selected there is no key for the caption, so it is looked up by the file
    // name.
    if (recordset.isEmpty()) {
        setViewRecordsetInfoByFileName(view, fileName);
        return;
    }
    setViewItemProperties(view, image);
    setViewRecordsetInfo(view, recordset.getRecordsetKey());
}

bool CConsultUICore::show3DPhoto(viewdeck::CView3D* view, CRecordsetImage image)
{
    // Guards against the view being deleted while get3DPFile runs.
    const QPointer<viewdeck::CView3D> guard(view);
    const S3DPhotoFile files = image.get3DPFile(false);
    if (!guard)
        return false;
    // Both the object and the texture file are needed; with one missing the view keeps what it
    // showed.
    if (files.objFilePath.isEmpty() || files.texFilePath.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Failed to unzip 3dp file: %1").arg(image.getLocalFileName()));
        return false;
    }
    view->setMesh(files.objFilePath, files.texFilePath, QString());
    reapplyViewTool(view);
    showViewRecordset(view, image, image.getFileName());
    return true;
}

bool CConsultUICore::openRecordsetImageInSelectedView(CRecordsetImage image)
{
    if (image.getFileName().isEmpty())
        return false;
    if (pathInside(getImagesFolder(), image.getFileName()).isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Refused the image file name \"%1\"").arg(image.getFileName()));
        return false;
    }
    m_currentImage = image;
    if (imageTypeFromString(image.getModality()) == kPhoto3D) {
        // The files are fetched before a view is chosen: selectedViewOfType may replace the
        // selected view, and a photo that cannot be unpacked would leave an empty 3D view in its
        // place.
        const S3DPhotoFile files = image.get3DPFile(false);
        if (files.objFilePath.isEmpty() || files.texFilePath.isEmpty()) {
            log(Logsink::Warning, QStringLiteral("Failed to unzip 3dp file: %1").arg(image.getLocalFileName()));
            return false;
        }
        auto* view = qobject_cast<viewdeck::CView3D*>(selectedViewOfType(viewdeck::ViewType3D));
        return view && show3DPhoto(view, image);
    }
    auto* view = qobject_cast<viewdeck::CView2D*>(selectedViewOfType(viewdeck::ViewType2D));
    if (!view)
        return false;
    // Set before opening, because showing the image reads its tag through these properties.
    setViewItemProperties(view, image);
    if (!openRecordsetImageFile(view, image.getFileName(), image.getModality()))
        return false;
    if (m_pToolBar) {
        m_pToolBar->setButtonEnabled(CConsultToolBar::ePanning, true);
        m_pToolBar->setButtonEnabled(CConsultToolBar::eZoom, true);
    }
    return true;
}

bool CConsultUICore::openRecordsetImage(const SRecordsetKey& key, CRecordsetImage image)
{
    // The result is not tested: if the layout cannot be loaded, the image goes into the views that
    // are there.
    loadLayoutByName(kCaptureLayout);
    // A new layout has no selected view: the image goes into the first one.
    if (m_widget && !m_widget->selectedView() && !m_widget->views().isEmpty())
        m_widget->views().first()->layoutTile()->setSelected(true);
    if (!m_widget || !m_widget->selectedView()) {
        log(Logsink::Debug, QStringLiteral("No selected view"));
        return false;
    }
    if (imageTypeFromString(image.getModality()) == kPhoto3D)
        return false;
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    // The recordset is selected before the view's properties are set, since setViewItemProperties
    // notes whichever recordset is selected at that moment.
    if (m_pRecordsetItem && data)
        m_pRecordsetItem->selectRecordset(data->getRecordset(key));
    auto* view = qobject_cast<viewdeck::CView2D*>(selectedViewOfType(viewdeck::ViewType2D));
    if (!view)
        return false;
    m_currentImage = image;
    setViewItemProperties(view, image);
    return openRecordsetImageFile(view, image.getFileName(), image.getModality());
}

void CConsultUICore::slotRecordsetImageDoubleClicked(QListWidgetItem* pItem)
{
    auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(pItem);
    if (item)
        openRecordsetImageInSelectedView(item->getRecordsetImage());
}

// ---- jobs ----

void CConsultUICore::sendJob(const QString& command, const QString& parameter)
{
    auto* plugin = qobject_cast<APlugin*>(parent());
    if (!plugin)
        return;
    SJobItem item(QStringLiteral("PluginManager"), command, parameter);
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
    plugin->requestJobAction(QStringLiteral("add"), &item);
    plugin->requestJobAction(QStringLiteral("execute"), nullptr);
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
}

void CConsultUICore::requestRefreshAuth() { sendJob(QStringLiteral("refresh_auth"), QString()); }

void CConsultUICore::setToolsEnabled(bool on)
{
    for (QWidget* widget : std::initializer_list<QWidget*> {m_pSearchItem, m_pRecordsetItem, m_pContentsItem,
                                                            m_pCartItem, m_pLayoutItem, m_pToolBar, m_pImageList,
                                                            m_pContentList}) {
        if (widget)
            widget->setEnabled(on);
    }
    // The main tab bar is outside this class, so it is switched by a job, with "1" for on and "0"
    // for off.
    sendJob(QStringLiteral("enable_main_tab_bar"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void CConsultUICore::slotJobRequested(SJobItem jobItem)
{
    if (jobItem.strCommand != QLatin1String("open_recordset_item"))
        return;
    SRecordsetItemInfo item;
    if (!item.fromJson(jobItem.strParameter) || item.strItemType != QLatin1String("captured_image"))
        return;
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    // A recordset is identified by its date and its number on that day's list; a number that does
    // not parse becomes 0.
    const SRecordsetKey key(QDate::fromString(item.strCreatedDate, Qt::ISODate), item.strSeqNo.toInt());
    const CRecordsetImage image = data ? data->getRecordsetImageByFileName(key, item.strImage) : CRecordsetImage();
    // The list is updated before openRecordsetImage selects the recordset in it, so that a newly
    // made one can be found. An image that is not known stays empty, and openRecordsetImageFile
    // refuses its empty name.
    if (m_pRecordsetItem)
        m_pRecordsetItem->updateRecordsetList();
    openRecordsetImage(key, image);
    refreshViews();
}

// ---- data updates ----

void CConsultUICore::refreshImageStrip()
{
    m_pImageList->clear();
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    const SRecordsetKey key = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset().getRecordsetKey()
                                               : SRecordsetKey();
    if (!data || !key.isValid())
        return;
    if (!data->readyRecordsetImages(key)) {
        // The images announce themselves (image-list update) while this call
        // loads them, and that update may already fill the strip.
        data->loadRecordsetImagesFromServer(key);
        // If the images are still not there the load failed. If the strip is no longer empty,
        // slotRecordsetImageListUpdated has already filled it from within the call, and going on
        // would list each image twice.
        if (!data->readyRecordsetImages(key) || m_pImageList->count() > 0)
            return;
    }
    for (const CRecordsetImage& image : data->getRecordsetImages(key))
        m_pImageList->addItem(new CRecordsetImageListWidgetItem(image));
}

// Empties a view whose image is gone, with its title and info texts. The "content" property is not
// touched, as refreshViews does not send views with a content here.
void CConsultUICore::clearView(viewdeck::CView* view)
{
    if (auto* view3D = qobject_cast<viewdeck::CView3D*>(view)) {
        view3D->setMesh(QString(), QString(), QString());
        view3D->setMeshCamButtonsVisible(false);
    } else if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view)) {
        view2D->removeAllImage();
    }
    view->setProperty("recordsetimage", QVariant());
    if (view->title())
        view->title()->setText(QString());
    // Runs over the enum by value, so the positions between InfoTopLeft and InfoTopList have to
    // stay contiguous.
    for (int pos = viewdeck::CView::InfoTopLeft; pos <= viewdeck::CView::InfoTopList; ++pos) {
        view->setInfoText(static_cast<viewdeck::CView::EInformationPos>(pos), QString());
        view->setInfoVisible(static_cast<viewdeck::CView::EInformationPos>(pos), false);
    }
}

// Fills the strip again and clears the views whose image is no longer in the data. Pictures that
// still exist are not loaded again; slotRecordsetImageUpdated does that for a changed one.
void CConsultUICore::refreshViews()
{
    refreshImageStrip();
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!m_widget || !data)
        return;
    const QList<viewdeck::CView*> views = m_widget->views();
    for (viewdeck::CView* view : views) {
        if (view->property("content").canConvert<SConsultContent>())
            continue; // contents do not go with the patient's data
        const QVariant shown = view->property("recordsetimage");
        if (!shown.canConvert<CRecordsetImage>())
            continue;
        CRecordsetImage image = shown.value<CRecordsetImage>();
        const SRecordsetKey key = view->property("recordset").value<CRecordset>().getRecordsetKey();
        // A 3D view stays as long as its recordset has any 3D photo at all, whatever the file
        // name.
        if (qobject_cast<viewdeck::CView3D*>(view)
            && !data->getRecordsetImagesByModality(key, QStringLiteral("Photo_3D")).isEmpty())
            continue;
        if (data->getRecordsetImageByFileName(key, image.getFileName()).getFileName().isEmpty())
            clearView(view);
    }
}

void CConsultUICore::refreshForPatient(bool reapplyLayout)
{
    if (reapplyLayout)
        applyCurrentLayout();
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (currentChartNo().isEmpty() && data)
        data->clear();
    // An empty stage rebuilds the views whatever reapplyLayout says, which takes the former
    // pictures away.
    if (m_pRecordsetItem && m_pRecordsetItem->getSelectedRecordset().getStage().isEmpty())
        applyCurrentLayout();
}

void CConsultUICore::slotPatientChanged(QString strChartNo)
{
    CUIFXPluginUICore::slotPatientChanged(strChartNo);
    // Updated first, because both refreshes below read the recordset selected in this list.
    if (m_pRecordsetItem)
        m_pRecordsetItem->updateRecordsetList();
    refreshForPatient(true);
    refreshViews();
    setPatientItemsEnabled(!strChartNo.isEmpty());
}

void CConsultUICore::slotRecordsetListUpdated(QString strChartNo)
{
    CUIFXPluginUICore::slotRecordsetListUpdated(strChartNo);
    if (m_pRecordsetItem)
        m_pRecordsetItem->updateRecordsetList();
    // The layout is not applied again here, so a mere change of the list keeps the pictures on
    // screen as long as the selected recordset has a stage.
    refreshForPatient(false);
    refreshViews();
}

void CConsultUICore::slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key)
{
    Q_UNUSED(key)
    if (strChartNo != currentChartNo()) {
        // The images may have been loaded for a patient who has been left in the meantime; such an
        // update must not touch the views.
        log(Logsink::Info, QStringLiteral("Invalid chartNo of ImageListUpdated signal"));
        return;
    }
    // A hidden tab is not refreshed, while a visible presentation gets its update separately from
    // the workspace.
    if (m_pWorkspace && m_pWorkspace->isVisible())
        refreshViews();
    if (isPresentationVisible())
        m_pPresentationView->refreshRecordsetImages();
}

void CConsultUICore::slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename)
{
    if (m_pRecordsetItem)
        m_pRecordsetItem->onRecordsetImageListUpdated(strChartNo, key, strImageFilename);
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (currentChartNo().isEmpty() && data)
        data->clear();
    if (!data || !m_widget)
        return;
    CRecordsetImage updated = data->getRecordsetImageByFileName(key, strImageFilename);
    // The same image can be open in several views, so all of them are searched by file name and
    // each match is loaded again in the way that suits its type.
    for (viewdeck::CView* view : m_widget->views()) {
        const QVariant shown = view->property("recordsetimage");
        if (!shown.canConvert<CRecordsetImage>()
            || shown.value<CRecordsetImage>().getFileName() != strImageFilename)
            continue;
        if (auto* view3D = qobject_cast<viewdeck::CView3D*>(view)) {
            const S3DPhotoFile files = updated.get3DPFile(false);
            view3D->setMesh(files.objFilePath, files.texFilePath, QString());
        } else if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view)) {
            openRecordsetImageFile(view2D, updated.getFileName(), updated.getModality());
        }
    }
}

void CConsultUICore::slotRecordsetSelectionChanged(VBOOL bFromActive)
{
    // With bFromActive set the panel is left as it is; otherwise it takes over the selection made
    // elsewhere.
    if (!bFromActive && m_pRecordsetItem)
        m_pRecordsetItem->syncWithSelectedRecordset();
}

} // namespace kalvora
