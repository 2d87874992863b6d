/*
 * Shows a strip of either layout thumbnails or a recordset's images, and reports what the user
 * picks, pins or leaves by signals. The constructor creates the widgets and connects them; the
 * lists stay empty until refresh() asks the server for the layouts and the common store for the
 * recordsets. Choosing a recordset refills the image list through insertRecordsetImageItem(),
 * which sorts by the modality order in the settings. m_currentRecordset survives a refill of the
 * box, so the earlier choice can be found again by its key. Both lists share one grid cell, and
 * the radio buttons decide which is visible.
 */
#include "cviewerpresentationthumbnailviewer.h"

#include "clayoutfilemanager.h"
#include "clayoutitemdelegate.h"
#include "clayoutlistwidgetitem.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "cthumbnaillistwidgetdelegate.h"
#include "cvisiblelayoutlist.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "layoutkeys.h"
#include "logsink.h"
#include "programfolders.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "sthumbnailstyle.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStyledItemDelegate>

namespace kalvora {

// Derives the row from the modality's place in the configured order and relies on the rows being
// in that order already, which holds as long as items enter through here. With rows at places 0,
// 2, 2 and one unlisted, a new image of place 2 goes to row 1, ahead of its equals, and one of
// place 3 to row 3, ahead of the unlisted one. An empty or unlisted modality goes to the end.
void insertRecordsetImageItem(CRecordsetImageListWidget* list, const CRecordsetImage& image)
{
    // Tested before the item is created, since only a list would take ownership of it.
    if (!list)
        return;
    QList<QString> order;
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        order = settings->getSharingSettingData()->getView()->getImageModalityBox();
    CSharingSettingData::CView::correctImageModalityBoxForCompatibility(order);
    auto indexOf = [&order](const QString& modality) {
        int index = order.indexOf(modality);
        // The order may hold this modality as "3D_Photo"; without the second look-up its images
        // would be sorted as unlisted.
        if (index < 0 && modality == QLatin1String("Photo_3D"))
            index = order.indexOf(QStringLiteral("3D_Photo"));
        return index;
    };
    auto* item = new CRecordsetImageListWidgetItem(image);
    const int n = image.getModality().isEmpty() ? -1 : indexOf(image.getModality());
    if (n < 0) {
        list->addItem(item);
        return;
    }
    for (int row = 0; row < list->count(); ++row) {
        const auto* other = dynamic_cast<const CRecordsetImageListWidgetItem*>(list->item(row));
        // A row that is no image item counts as unlisted, so the new image goes before it.
        const int m = other ? indexOf(other->getRecordsetImage().getModality()) : -1;
        if (m < 0 || m >= n) {
            list->insertItem(row, item);
            return;
        }
    }
    list->addItem(item);
}

} // namespace kalvora

namespace {

using kalvora::msg;

// Null without setting data. The viewer then starts in layout mode and switches lists without
// storing the mode.
kalvora::CLocalSettingData* localSettings()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData() : nullptr;
}

} // namespace

CViewerPresentationThumbnailViewer::CViewerPresentationThumbnailViewer(QWidget* parent)
    : CPresentationThumbnailViewer(parent)
{
    // The order is fixed: createControls() uses the widgets made by buildForm() and the grid
    // inside m_pLists.
    buildForm();
    createControls();
}

// Lays out three columns: recordset and type controls on the left, the lists in the middle across
// rows 1 to 5, the pin button on the right. The expanding spacers in row 3 take up spare height
// between the upper and lower controls.
void CViewerPresentationThumbnailViewer::buildForm()
{
    setObjectName(QStringLiteral("CViewerPresentationThumbnailViewer"));
    resize(967, 193);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* popup = new QWidget(this);
    popup->setObjectName(QStringLiteral("wdgThumbnailPopup"));
    outer->addWidget(popup, 0, 0);
    auto* grid = new QGridLayout(popup);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(10, 0, 20, 0);
    grid->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0);
    m_pLblRecordset = new QLabel(popup);
    m_pLblRecordset->setObjectName(QStringLiteral("lblPresentationRecordset"));
    m_pLblRecordset->setFixedHeight(24);
    grid->addWidget(m_pLblRecordset, 1, 0);
    m_pCmbRecordset = new QComboBox(popup);
    m_pCmbRecordset->setObjectName(QStringLiteral("cmbPresentationRecordset"));
    m_pCmbRecordset->setFixedSize(266, 26);
    grid->addWidget(m_pCmbRecordset, 2, 0);
    grid->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    grid->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 2);
    m_pLblType = new QLabel(popup);
    m_pLblType->setObjectName(QStringLiteral("lblThumbnailType"));
    m_pLblType->setMinimumHeight(24);
    grid->addWidget(m_pLblType, 4, 0);
    auto* types = new QHBoxLayout();
    types->setObjectName(QStringLiteral("hLayout"));
    types->setContentsMargins(0, 0, 0, 8);
    m_pRdoLayout = new QRadioButton(popup);
    m_pRdoLayout->setObjectName(QStringLiteral("rdoLayout"));
    m_pRdoImage = new QRadioButton(popup);
    m_pRdoImage->setObjectName(QStringLiteral("rdoImage"));
    types->addWidget(m_pRdoLayout);
    types->addWidget(m_pRdoImage);
    grid->addLayout(types, 5, 0);
    m_pLists = new QWidget(popup);
    m_pLists->setObjectName(QStringLiteral("wdgThumbnailLayoutPT"));
    auto* lists = new QGridLayout(m_pLists);
    lists->setObjectName(QStringLiteral("grlThumbnailLayout"));
    lists->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_pLists, 1, 1, 5, 1);
    m_pBtnPin = new QPushButton(popup);
    m_pBtnPin->setObjectName(QStringLiteral("btnPinPopup"));
    m_pBtnPin->setCheckable(true);
    m_pBtnPin->setFixedSize(46, 46);
    grid->addWidget(m_pBtnPin, 1, 2, 2, 1);
}

void CViewerPresentationThumbnailViewer::createControls()
{
    m_pLblRecordset->setText(msg("Recordset"));
    m_pLblType->setText(msg("Thumbnail Type"));
    m_pRdoLayout->setText(msg("Layout"));
    m_pRdoImage->setText(msg("Image"));
    setAutoFillBackground(true);

    const kalvora::CLocalSettingData* local = localSettings();
    // Layout mode is the fallback when there are no local settings. The two buttons are set to
    // opposite states, so one is checked from the start.
    const bool imageMode = local && local->isImagePresentationMode();
    m_pRdoImage->setChecked(imageMode);
    m_pRdoLayout->setChecked(!imageMode);
    // clicked is emitted for the user's clicks, not for setChecked(), so the initial mode needs
    // the direct call at the end of this method.
    connect(m_pRdoLayout, &QRadioButton::clicked, this, &CViewerPresentationThumbnailViewer::slotLayoutImageSelect);
    connect(m_pRdoImage, &QRadioButton::clicked, this, &CViewerPresentationThumbnailViewer::slotLayoutImageSelect);

    QIcon pin;
    const QPixmap down(QStringLiteral(":/images/topicon/btn_pindown.png"));
    // One icon holds both pictures: Qt draws the On picture while the button is checked and the
    // Off picture otherwise, so no code has to swap them.
    pin.addPixmap(down, QIcon::Normal, QIcon::On);
    pin.addPixmap(QPixmap(QStringLiteral(":/images/topicon/btn_pinup.png")), QIcon::Normal, QIcon::Off);
    m_pBtnPin->setIcon(pin);
    m_pBtnPin->setIconSize(down.size());
    m_pBtnPin->setToolTip(msg("Pin"));
    m_pBtnPin->setChecked(m_bPinned);
    connect(m_pBtnPin, &QPushButton::clicked, this, &CViewerPresentationThumbnailViewer::slotPinPopup);

    // The cast holds because buildForm() gives m_pLists a QGridLayout; a change of layout type
    // there must be followed here.
    auto* lists = static_cast<QGridLayout*>(m_pLists->layout());
    m_pImageList = new CRecordsetImageListWidget(m_pLists, CRecordsetImageListWidget::kDragSourceMode);
    m_pImageList->setObjectName(QStringLiteral("lstPresentationImageList"));
    m_pImageList->setDragEnabled(true);
    m_pImageList->setAcceptDrops(false);
    m_pImageList->setViewMode(QListView::IconMode);
    m_pImageList->setWrapping(false);
    m_pImageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SThumbnailStyle style;
    auto* imageDelegate = new CThumbnailListWidgetDelegate(style, m_pImageList);
    m_pImageList->setItemDelegate(imageDelegate);
    m_pImageList->setGridSize(QSize(136, 118));
    m_pImageList->setFixedHeight(136);
    // Both lists start hidden in cell 0, 0; slotLayoutImageSelect() then shows one of them.
    m_pImageList->hide();
    lists->addWidget(m_pImageList, 0, 0);
    connect(m_pImageList, &QListWidget::itemDoubleClicked, this,
            &CViewerPresentationThumbnailViewer::signalItemDoubleClicked);

    m_pLayoutList = new QListWidget(m_pLists);
    m_pLayoutList->setObjectName(QStringLiteral("lstControlLayoutList"));
    m_pDelegate = new CLayoutItemDelegate(m_pLayoutList);
    m_pLayoutList->setItemDelegate(m_pDelegate);
    m_pLayoutList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pLayoutList->setWrapping(false);
    m_pLayoutList->setSpacing(0);
    m_pLayoutList->setViewMode(QListView::IconMode);
    m_pLayoutList->setResizeMode(QListView::Adjust);
    m_pLayoutList->setDragEnabled(false);
    m_pLayoutList->setMovement(QListView::Static);
    m_pLayoutList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pLayoutList->setFixedHeight(136);
    m_pLayoutList->hide();
    lists->addWidget(m_pLayoutList, 0, 0);
    connect(m_pLayoutList, &QListWidget::itemDoubleClicked, this, &CViewerPresentationThumbnailViewer::slotLayoutSelected);

    // Unlike clicked, this signal is also emitted when code changes the index, which is why
    // fillRecordsetCombo() blocks it.
    connect(m_pCmbRecordset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CViewerPresentationThumbnailViewer::slotRecordsetSelected);
    m_pCmbRecordset->setItemDelegate(new QStyledItemDelegate(m_pCmbRecordset));
    // Shows the list that belongs to the checked button. It also stores the mode, which is the
    // value just read.
    slotLayoutImageSelect();
}

// Lets a caller set the pin without signalPinnedUp being emitted; the member and the button change
// together.
void CViewerPresentationThumbnailViewer::setPinned(bool bPinned)
{
    m_bPinned = bPinned;
    const QSignalBlocker blocker(m_pBtnPin);
    m_pBtnPin->setChecked(bPinned);
}

bool CViewerPresentationThumbnailViewer::isPinned()
{
    // The button and m_bPinned agree because setPinned(), refresh() and slotPinPopup() each bring
    // the two in line.
    return m_pBtnPin->isChecked();
}

// Reloads both sources and returns to the unpinned, hidden state. Listeners get
// signalRecordsetSelected on the way, from fillRecordsetCombo(), and signalPinnedUp(false) last.
void CViewerPresentationThumbnailViewer::refresh()
{
    loadLayoutLists();
    fillRecordsetCombo();
    m_bPinned = false;
    hide();
    // setChecked() does not emit clicked, so slotPinPopup() does not run and the signal has to be
    // emitted by hand. It is sent even if the viewer was not pinned.
    m_pBtnPin->setChecked(false);
    emit signalPinnedUp(false);
}

// Works all or nothing: tiles and names are emptied first, and if either request fails they stay
// empty, even when the built-in names had already arrived.
void CViewerPresentationThumbnailViewer::loadLayoutLists()
{
    m_pLayoutList->clear();
    m_builtInLayouts.clear();
    m_customLayouts.clear();
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    int result = kalvora::CFileTransferHelper::getSystemFileList(client, kalvora::CLayoutFileManager::kViewerLayouts,
                                                                 &m_builtInLayouts);
    if (result != 0) {
        Logsink::GetInstance().Log("Viewer", Logsink::Warning,
                                   QStringLiteral("Failed to get viewer layout list: %1").arg(result));
        m_builtInLayouts.clear();
        return;
    }
    result = kalvora::CFileTransferHelper::getSystemFileList(client, kalvora::CLayoutFileManager::kCustomLayouts,
                                                             &m_customLayouts);
    if (result != 0) {
        Logsink::GetInstance().Log("Viewer", Logsink::Warning,
                                   QStringLiteral("Failed to get viewer custom layout list: %1").arg(result));
        m_builtInLayouts.clear();
        m_customLayouts.clear();
        return;
    }
    // Filtering comes first because fillLayoutList() makes a tile for each name still in the two
    // vectors that passes its name check.
    filterCustomLayouts();
    fillLayoutList();
}

void CViewerPresentationThumbnailViewer::filterCustomLayouts()
{
    // Downloaded before it is read, so that the filter uses the current list. If the file cannot
    // be opened or parsed, the custom names stay unfiltered. Built-in layouts are not subject to
    // the list.
    kalvora::CLayoutFileManager::downloadLayouts(kalvora::CLayoutFileManager::kVisibleLayoutList);
    QFile file(kalvora::getViewerLayoutFolder() + QLatin1Char('/') + kalvora::layoutkeys::VISIBLE_LAYOUT_LIST_FILE);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    kalvora::CVisibleLayoutListReader reader;
    if (!reader.read(&file))
        return;
    const QStringList visible = reader.getCustomLayouts();
    QVector<QString> kept;
    for (const QString& name : qAsConst(m_customLayouts)) {
        if (visible.contains(name))
            kept.append(name);
    }
    m_customLayouts = kept;
}

void CViewerPresentationThumbnailViewer::fillLayoutList()
{
    m_pLayoutList->clear();
    // A name that fails the check is logged and left out, and the rest are still added. baseName()
    // cuts the title at the first dot, so "Mine.v2.lay" shows as "Mine", while the tile keeps the
    // full name for signalLayoutChanged.
    auto add = [this](const QString& name) {
        // Names from the server stay inside the layout folders.
        if (!kalvora::CLayoutFileManager::isBareFileName(name)) {
            Logsink::GetInstance().Log("Viewer", Logsink::Warning,
                                       QStringLiteral("Skipped the listed layout file name \"%1\"").arg(name));
            return;
        }
        auto* item = new CLayoutListWidgetItem(name, QFileInfo(name).baseName(), m_pLayoutList);
        item->loadViewerThumbnails(name);
    };
    for (const QString& name : qAsConst(m_builtInLayouts))
        add(name);
    for (const QString& name : qAsConst(m_customLayouts))
        add(name);
}

void CViewerPresentationThumbnailViewer::fillRecordsetCombo()
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const QVector<kalvora::CRecordset> recordsets = data ? data->getRecordsets() : QVector<kalvora::CRecordset>();
    {
        // clear() and the first addItem() change the current index. Unblocked, they would run
        // slotRecordsetSelected(), which overwrites m_currentRecordset before the loop has
        // compared the keys with it, and the earlier choice would be lost.
        const QSignalBlocker blocker(m_pCmbRecordset);
        m_pCmbRecordset->clear();
        int selected = 0;
        for (int i = 0; i < recordsets.size(); ++i) {
            m_pCmbRecordset->addItem(QIcon(), recordsets.at(i).toString(1), QVariant::fromValue(recordsets.at(i)));
            if (recordsets.at(i).getRecordsetKey() == m_currentRecordset.getRecordsetKey())
                selected = i;
        }
        // With keys K1, K2, K3 and K3 chosen before, index 2 is selected again. If the old key is
        // gone the first entry is taken, and an empty box gets -1.
        m_pCmbRecordset->setCurrentIndex(recordsets.isEmpty() ? -1 : selected);
    }
    // Called directly because the blocked signal did not do it; this fills the image list for the
    // entry now selected.
    slotRecordsetSelected();
}

void CViewerPresentationThumbnailViewer::slotRecordsetSelected()
{
    // Without a current entry currentData() is invalid and value() yields a default-constructed
    // recordset.
    m_currentRecordset = m_pCmbRecordset->currentData(Qt::UserRole).value<kalvora::CRecordset>();
    m_pImageList->clear();
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!m_currentRecordset.isEmpty() && data) {
        for (const kalvora::CRecordsetImage& image : data->getRecordsetImages(m_currentRecordset.getRecordsetKey()))
            kalvora::insertRecordsetImageItem(m_pImageList, image);
    }
    // Emitted whether or not images were found, so listeners also hear of a change to no
    // recordset.
    emit signalRecordsetSelected(m_currentRecordset);
}

void CViewerPresentationThumbnailViewer::slotLayoutSelected(QListWidgetItem* item)
{
    // Listeners get the full file name, not the shortened title. An item of another type is
    // ignored.
    if (auto* layout = dynamic_cast<CLayoutListWidgetItem*>(item))
        emit signalLayoutChanged(layout->getFileName());
}

// Runs on the user's click, when the button has already changed its state, so just the member and
// the listeners need updating.
void CViewerPresentationThumbnailViewer::slotPinPopup(bool bPinned)
{
    m_bPinned = bPinned;
    emit signalPinnedUp(bPinned);
}

// Serves both radio buttons. They exclude each other as siblings, so testing one is enough. The
// mode goes into the settings object; this method writes no file.
void CViewerPresentationThumbnailViewer::slotLayoutImageSelect()
{
    kalvora::CLocalSettingData* local = localSettings();
    if (m_pRdoLayout->isChecked()) {
        m_pImageList->hide();
        m_pLayoutList->show();
        if (local)
            local->setImagePresentationMode(false);
    } else {
        m_pLayoutList->hide();
        m_pImageList->show();
        if (local)
            local->setImagePresentationMode(true);
    }
}

void CViewerPresentationThumbnailViewer::leaveEvent(QEvent* event)
{
    CPresentationThumbnailViewer::leaveEvent(event);
    QAbstractItemView* popup = m_pCmbRecordset->view();
    // The drop-down list is a window of its own, so moving the mouse onto it makes this widget
    // receive a leave event. Without the test, listeners would be told that the user had left
    // while a recordset is still being picked.
    if (popup && popup->isVisible() && (popup->hasFocus() || popup->window()->isActiveWindow()))
        return; // the recordset box's pop-up list is open
    emit signalLeaveLayouListView();
}
