#include "cconsultuicore.h"

#include "aplugin.h"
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

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QUrl>

namespace kalvora {

const QString CConsultUICore::kDefaultLayout = QStringLiteral("CST_Frame2x2.lay");
const QString CConsultUICore::kCaptureLayout = QStringLiteral("CST_Frame2x1.lay");

namespace {

constexpr int kConsultLayoutFileType = 16; // "LCO"
constexpr int kLibraryContentFileType = 21; // "SCP"
constexpr int kUserContentFileType = 23;    // "SCU"
constexpr int kInformationIcon = 1;
constexpr int kWarningIcon = 2;
constexpr int kPatientLoadBlock = 30000;

QString msg(const char* text) { return translate("messages", text); }

CSharingSettingData* sharingSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData() : nullptr;
}

QString currentChartNo()
{
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    return patients ? patients->getPatientInfo().getChartNo() : QString();
}

// The path inside the folder of a relative name from outside; empty when it
// is absolute or would leave the folder.
QString pathInside(const QString& folder, const QString& name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(QLatin1Char('\\')))
        return QString();
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(base + QLatin1Char('/') + name);
    return path.startsWith(base + QLatin1Char('/')) ? path : QString();
}

// The documents the contents editor adds; only these are handed to the desktop.
bool isOpenableDocument(const QString& suffix)
{
    static const QStringList kinds = {QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"),
                                      QStringLiteral("ppt"), QStringLiteral("pptx")};
    return kinds.contains(suffix.toLower());
}

CThumbnailListWidgetDelegate* stripDelegate(QObject* parent)
{
    SThumbnailStyle style;
    auto* delegate = new CThumbnailListWidgetDelegate(style, parent);
    delegate->setItemSize(166, 112);
    return delegate;
}

void setUpStrip(CThumbnailListWidget* list)
{
    list->setViewMode(QListView::IconMode);
    list->setWrapping(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

CUIFXTabPage* CConsultUICore::createTabPage()
{
    m_pTabPage = new CUIFXTabPage(nullptr);
    m_pTabPage->setObjectName(QStringLiteral("ConsultTabPage"));
    m_widget = new viewdeck::CWidget; // made with the page, whose workspace keeps it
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

    connectDataManager();
    CThumbnailManager::downloadConsultLayoutThumbnails();
    const CSharingSettingData* sharing = sharingSettings();
    const QString name = sharing ? sharing->getEnvironment()->getDefaultLayoutConsult() : QString();
    changeLayout(name.isEmpty() ? kDefaultLayout : name);
    CConsultDtMan::getInstance()->getCategories();
    return m_pTabPage;
}

void CConsultUICore::buildWorkspace(QWidget* content)
{
    auto* grid = new QGridLayout(content);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* views = new QWidget;
    auto* viewsLayout = new QGridLayout(views);
    viewsLayout->setSpacing(0);
    viewsLayout->setContentsMargins(0, 0, 0, 0);
    viewsLayout->addWidget(m_widget);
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
    separator->setAutoFillBackground(true);
    QPalette palette = separator->palette();
    palette.setColor(QPalette::Window, Qt::black);
    separator->setPalette(palette);
    row->addWidget(images, 1);
    row->addSpacing(6);
    row->addWidget(separator);
    row->addSpacing(6);
    row->addWidget(contents, 1);
    grid->addWidget(strips, 1, 0);

    connect(m_pImageList, &QListWidget::itemDoubleClicked, this, &CConsultUICore::slotRecordsetImageDoubleClicked);
    connect(m_pContentList, &CContentListWidget::signalItemDoubleClicked, this,
            &CConsultUICore::slotContentDoubleClicked);
    connect(m_pContentList, &CContentListWidget::signalDragContent, this, &CConsultUICore::slotDragContent);
}

// The core is the context: replies never reach a core that is gone.
void CConsultUICore::connectDataManager()
{
    CConsultDtMan* man = CConsultDtMan::getInstance();
    connect(man, &CConsultDtMan::signalCategoryReady, this, [this](bool bSuccess, QVector<SConsultCategory> list) {
        if (bSuccess)
            m_listedCategories = list;
        if (!m_bBusy && bSuccess && m_pContentsItem)
            m_pContentsItem->refreshCategories(list);
    });
    connect(man, &CConsultDtMan::signalContentReady, this,
            [this](bool bSuccess, bool bFavorite, int nCategoryId, bool bRecent, QVector<SConsultContent> list) {
                if (m_bBusy)
                    return;
                if (!bSuccess)
                    warn(msg("Failed to load the consultation contents."));
                onContentsReady(bFavorite, nCategoryId, bRecent, list);
            });
    connect(man, &CConsultDtMan::signalPutfavoritedcategoriesbycontentidandisfavorite, this,
            [this](bool bSuccess, bool bFavorite, viewdeck::CView* view) {
                if (!m_bBusy)
                    onFavoriteResult(bSuccess, bFavorite, view);
            });
    connect(man, &CConsultDtMan::signalPostPatientsForCondition, this,
            [this](bool bSuccess, QVector<SSearchedPatient> list, int nErrorCode) {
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
    if (m_bFavoritesShown)
        CConsultDtMan::getInstance()->getFavoritedContents(m_currentCategory.nCategoryId,
                                                           m_currentCategory.nCategoryType);
    const QVariant property = view ? view->property("content") : QVariant();
    if (property.canConvert<SConsultContent>()) {
        SConsultContent content = property.value<SConsultContent>();
        content.bFavorite = !content.bFavorite;
        view->setProperty("content", QVariant::fromValue(content));
    }
}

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
        const QDate birth = QDateTime::fromString(patient.dtBirthdate, Qt::ISODate).date();
        rows.append({patient.strChartNo, patient.strLastName, patient.strFirstName,
                     dateToString(birth.isValid() ? birth : QDate::fromString(patient.dtBirthdate, Qt::ISODate),
                                  getDateFormat())});
    }
    CPatientSelectDialog dialog(m_pWorkspace);
    dialog.setPatients(rows);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedRow() < 0 || dialog.selectedRow() >= rows.size())
        return;
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    if (!patients)
        return;
    m_pBlocker->begin(kPatientLoadBlock, QString());
    patients->clear();
    patients->loadPatientFromServer(rows.at(dialog.selectedRow()).strChartNo);
    m_pBlocker->end();
    setPatientItemsEnabled(true);
}

void CConsultUICore::setPatientItemsEnabled(bool bEnabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*> {m_pRecordsetItem, m_pContentsItem, m_pCartItem,
                                                            m_pLayoutItem, m_pToolBar}) {
        if (widget)
            widget->setEnabled(bEnabled);
    }
}

void CConsultUICore::onActivated() { setPatientItemsEnabled(!currentChartNo().isEmpty()); }

void CConsultUICore::onDeactivated()
{
    if (!m_pToolBar)
        return;
    // Every tool ends with the tab, the grid too.
    m_pToolBar->uncheckAllToolBars();
    if (CUIFXToolBarEx* bar = m_pToolBar->getFirstToolBar()) {
        for (int id = CConsultToolBar::ePanning; id <= CConsultToolBar::eResetView; ++id) {
            if (bar->isItemChecked(id))
                bar->uncheckItem(id);
        }
    }
    m_pToolBar->clearCheckedButton();
}

void CConsultUICore::onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int, int nItemId, bool bChecked)
{
    static const char* const labels[] = {"Panning", "Zoom", "Capture Region", "Capture Selected Window",
                                         "Capture Viewframe", "Pointer", "Grid", "Reset View"};
    if (bChecked && m_pToolBar) {
        m_pToolBar->uncheckOtherToolBars(pToolBar, {nItemId});
        if (nItemId != CConsultToolBar::ePointer && nItemId != CConsultToolBar::eGrid
            && nItemId != CConsultToolBar::eResetView)
            m_pToolBar->setCheckedButton(nItemId);
    }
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
    default:
        // The captures and the pointer come with the tab's capture and pointer tools.
        break;
    }
}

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
    const CSharingSettingData* sharing = sharingSettings();
    for (viewdeck::CView* view : m_widget ? m_widget->views() : QList<viewdeck::CView*>()) {
        if (view->inherits("viewdeck::CViewVideo"))
            continue; // video views have no grid
        if (bChecked && sharing) {
            const CSharingSettingData::CGraphicProps* grid = sharing->getTools()->getGrid();
            view->setGridLineColor(grid->getStroke());
            view->setGridLineThickness(static_cast<int>(grid->getStrokeThickness()));
            view->setGridLineOpacity(grid->getStrokeOpacity());
            if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view))
                view2D->setGridSizeInMillimeter(static_cast<float>(grid->getSpacing()));
        }
        view->setGridLineEnabled(bChecked);
    }
}

void CConsultUICore::slotResetView(VBOOL)
{
    viewdeck::CView* view = m_widget ? m_widget->selectedView() : nullptr;
    if (!view)
        log(Logsink::Debug, QStringLiteral("No selected view"));
    log(Logsink::Info, QStringLiteral("fit to page"));
    if (auto* view2D = qobject_cast<viewdeck::CView2D*>(view)) {
        view2D->fillModeChanged(true);
        view2D->transformImageToFit(QString());
    }
}

// ---- layouts ----

QString CConsultUICore::locateLayoutFile(const QString& name)
{
    const QString folder = getConsultLayoutFolder();
    const QString path = CLayoutFileManager::isBareFileName(name) ? pathInside(folder, name) : QString();
    if (path.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Refused the layout name \"%1\"").arg(name));
        return QString();
    }
    if (QFile::exists(path))
        return path;
    QDir().mkpath(folder);
    if (CFileTransferHelper::downloadSystemFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                          kConsultLayoutFileType, name, folder)
        != 0) {
        log(Logsink::Warning, QStringLiteral("Failed to download layout file: %1").arg(name));
        QFile::remove(path);
        return QString();
    }
    return path;
}

bool CConsultUICore::changeLayout(const QString& name)
{
    if (!m_widget)
        return false; // no tab page yet
    const QString path = locateLayoutFile(name);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(Logsink::Critical, QStringLiteral("Layout file open error :%1").arg(path));
        return false;
    }
    CLayoutInfo info;
    CLayoutInfoReader reader(&info);
    if (!reader.read(&file)) {
        log(Logsink::Critical, QStringLiteral("Layout file parsing error :%1").arg(name));
        file.close();
        QFile::remove(path); // fetched again next time
        return false;
    }
    QVector<viewdeck::STileInfo> tiles;
    for (int i = 0; i < info.getItemCount(); ++i) {
        const SLayoutItem item = info.getItemAt(i);
        tiles.append({item.getModality(), QRectF(item.getLeft(), item.getTop(), item.getWidth(), item.getHeight())});
    }
    m_layoutInfo = info;
    m_layoutInfo.setFileName(QFileInfo(path).fileName());
    viewdeck::CLayout* previous = m_widget->layout();
    auto* layout = new viewdeck::CLayout;
    layout->setParent(this);
    layout->createLayoutModel(tiles);
    m_widget->setLayout(layout);
    m_widget->createViewsByLayout();
    delete previous;
    return true;
}

void CConsultUICore::slotChangeLayout()
{
    // The layout change dialog comes with the layout tools of this tab.
    log(Logsink::Info, QStringLiteral("Change layout"));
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
    if (QFile::exists(path))
        return path;
    const QString target = QFileInfo(path).absolutePath();
    QDir().mkpath(target);
    const int type = content.nCategoryType == CConsultDtMan::kUserCategoryType ? kUserContentFileType
                                                                               : kLibraryContentFileType;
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

bool CConsultUICore::showImageInSelectedView(const QString& path, const viewdeck::SImageFileInfo& info)
{
    viewdeck::CView* selected = m_widget ? m_widget->selectedView() : nullptr;
    auto* view = qobject_cast<viewdeck::CView2D*>(selected);
    if (!view && selected && m_widget)
        view = qobject_cast<viewdeck::CView2D*>(m_widget->replaceSelectedView(viewdeck::ViewType2D));
    if (!view) {
        log(Logsink::Warning, QStringLiteral("No selected view"));
        return false;
    }
    const QImage image = imagefile::decodeImageFile(path);
    if (image.isNull()) {
        warn(msg("Failed to decode image file: %1").arg(QFileInfo(path).fileName()));
        return false;
    }
    view->removeAllImage();
    view->addImage(info, image, viewdeck::CView2D::FitToTile);
    emit signalSetImageToView(view);
    return true;
}

void CConsultUICore::openDocument(const QString& path)
{
    if (!isOpenableDocument(QFileInfo(path).suffix())) {
        warn(msg("This kind of file cannot be opened here.") + QLatin1Char('\n') + QFileInfo(path).fileName());
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        warn(msg("The document could not be opened.") + QLatin1Char('\n') + QFileInfo(path).fileName());
}

bool CConsultUICore::openContent(const SConsultContent& content)
{
    const QString suffix = QFileInfo(content.strContentFilePath).suffix();
    const int kind = getConsultFileKind(suffix);
    if (kind == SConsultContent::eVideo) {
        // Video views come with the view library's video controller.
        log(Logsink::Warning, QStringLiteral("Videos cannot be shown yet: %1").arg(content.strContentFilePath));
        return false;
    }
    if (kind != SConsultContent::eImage && !isOpenableDocument(suffix)) {
        warn(msg("This kind of file cannot be opened here.") + QLatin1Char('\n') + content.strContentName);
        return false;
    }
    const QString path = locateContentFile(content);
    if (path.isEmpty())
        return false;
    if (kind != SConsultContent::eImage) {
        openDocument(path);
        return true;
    }
    viewdeck::SImageFileInfo info {msg("Consult"), content.strContentFilePath, QString()};
    if (!showImageInSelectedView(path, info))
        return false;
    m_currentContent = content;
    m_widget->selectedView()->setProperty("content", QVariant::fromValue(content));
    m_widget->selectedView()->setProperty("recordsetimage", QVariant());
    return true;
}

void CConsultUICore::slotContentDoubleClicked(QListWidgetItem* pItem)
{
    if (m_bBusy || !pItem)
        return;
    const SConsultContent content = CContentListWidgetItem::contentOf(pItem);
    CConsultDtMan::getInstance()->putContentsByIDForLastAccess(content.nContentId);
    openContent(content);
}

void CConsultUICore::slotDragContent(SConsultContent content) { m_currentContent = content; }

void CConsultUICore::slotConsultContentsEdit()
{
    CFeatureSecurity security(m_pWorkspace);
    if (!security.checkAccess(CFeatureSecurity::eModifySharedData))
        return;
    const bool wasBusy = m_bBusy;
    m_bBusy = true;
    bool changed = false;
    {
        CConsultContentsEditDialog dialog(m_pWorkspace, CConsultContentsEditDialog::kEditMode, QString(),
                                          SConsultContent());
        dialog.exec();
        changed = dialog.m_changed;
    }
    m_bBusy = wasBusy;
    if (changed) {
        CConsultDtMan::getInstance()->requestCategories();
        CConsultDtMan::getInstance()->requestCartedCategories();
    }
}

// ---- recordset images ----

bool CConsultUICore::openRecordsetImage(CRecordsetImage image)
{
    if (image.getFileName().isEmpty() || image.getModality() == QLatin1String("Photo_3D"))
        return false;
    const QString path = pathInside(getImagesFolder(), image.getFileName());
    if (path.isEmpty()) {
        log(Logsink::Warning, QStringLiteral("Refused the image file name \"%1\"").arg(image.getFileName()));
        return false;
    }
    if (image.getImage(false).isNull())
        return false;
    viewdeck::SImageFileInfo info {image.getModality(), image.getFileName(), path};
    if (!showImageInSelectedView(path, info))
        return false;
    m_currentImage = image;
    m_widget->selectedView()->setProperty("recordsetimage", QVariant::fromValue(image));
    m_widget->selectedView()->setProperty("content", QVariant());
    return true;
}

void CConsultUICore::slotRecordsetImageDoubleClicked(QListWidgetItem* pItem)
{
    auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(pItem);
    if (item)
        openRecordsetImage(item->getRecordsetImage());
}

void CConsultUICore::refreshImageStrip()
{
    m_pImageList->clear();
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    const SRecordsetKey key = m_pRecordsetItem ? m_pRecordsetItem->getSelectedRecordset().getRecordsetKey()
                                               : SRecordsetKey();
    if (!data || !key.isValid())
        return;
    for (const CRecordsetImage& image : data->getRecordsetImages(key))
        m_pImageList->addItem(new CRecordsetImageListWidgetItem(image));
}

void CConsultUICore::refreshViews() { refreshImageStrip(); }

void CConsultUICore::slotPatientChanged(QString strChartNo)
{
    CUIFXPluginUICore::slotPatientChanged(strChartNo);
    if (m_pRecordsetItem)
        m_pRecordsetItem->updateRecordsetList();
    refreshImageStrip();
    setPatientItemsEnabled(!strChartNo.isEmpty());
}

void CConsultUICore::slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key)
{
    if (strChartNo != currentChartNo()) {
        log(Logsink::Warning, QStringLiteral("Invalid chartNo of ImageListUpdated signal"));
        return;
    }
    Q_UNUSED(key)
    refreshImageStrip();
}

void CConsultUICore::slotJobRequested(SJobItem jobItem)
{
    if (jobItem.strCommand != QLatin1String("open_recordset_item"))
        return;
    SRecordsetItemInfo item;
    if (!item.fromJson(jobItem.strParameter) || item.strItemType != QLatin1String("captured_image"))
        return;
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    const SRecordsetKey key(QDate::fromString(item.strCreatedDate, Qt::ISODate), item.strSeqNo.toInt());
    const CRecordsetImage image = data ? data->getRecordsetImageByFileName(key, item.strImage) : CRecordsetImage();
    if (image.getFileName().isEmpty()) {
        log(Logsink::Warning, QStringLiteral("No recordset image %1 to open").arg(item.strImage));
        return;
    }
    changeLayout(kCaptureLayout);
    if (m_pRecordsetItem) {
        m_pRecordsetItem->updateRecordsetList();
        m_pRecordsetItem->selectRecordset(data->getRecordset(key));
    }
    refreshImageStrip();
    if (m_widget && !m_widget->selectedView() && !m_widget->views().isEmpty())
        m_widget->views().first()->layoutTile()->setSelected(true);
    openRecordsetImage(image);
}

} // namespace kalvora
