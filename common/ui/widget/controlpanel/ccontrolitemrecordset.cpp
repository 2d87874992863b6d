#include "ccontrolitemrecordset.h"

#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "analysis/imagetypes.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "thumbnail/cthumbnailmanager.h"
#include "translation.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyledItemDelegate>

namespace {

const int kCapturedType = kalvora::imageTypeFromString(QStringLiteral("Captured"));

kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }

int thumbnailKeyOf(const kalvora::CRecordsetImage& image)
{
    return kalvora::imageTypeFromString(image.getModality()) == kCapturedType ? 1 : 0;
}

} // namespace

CControlitemRecordset::CControlitemRecordset(QWidget* parent, int nListMode)
    : CUIFXControlPanelitem(parent)
    , m_nListMode(nListMode)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemRecordset"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 340);
    setMinimumWidth(282);

    m_thumbnailStyle.captionAlignment = 132;
    m_thumbnailStyle.captionBold = true;
    m_thumbnailStyle.captionTextColor.fill(QColor(QStringLiteral("#ffffff")));
    // The names keep the style's bands: white straight on a photo read at 2:1.

    m_pCmbRecordset = new QComboBox;
    m_pCmbRecordset->setObjectName(QStringLiteral("cmbControlRecordset"));
    m_pCmbRecordset->setFixedHeight(26);
    grid->addWidget(m_pCmbRecordset, 0, 0);

    m_pWdgThumbnail = new QWidget;
    m_pWdgThumbnail->setObjectName(QStringLiteral("wdgCtrlRecordsetThumbnail"));
    m_pWdgThumbnail->setFixedHeight(240);
    auto* thumbnailLayout = new QGridLayout(m_pWdgThumbnail);
    thumbnailLayout->setObjectName(QStringLiteral("gridLayout_3"));
    thumbnailLayout->setSpacing(0);
    thumbnailLayout->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea = new QScrollArea;
    m_pScrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_pScrollArea->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_pGrlThumbnail = new QGridLayout(contents);
    m_pGrlThumbnail->setObjectName(QStringLiteral("grlCtrlRecordsetThumbnail"));
    m_pGrlThumbnail->setSpacing(0);
    m_pGrlThumbnail->setContentsMargins(10, 0, 0, 0);
    m_pScrollArea->setWidget(contents);
    thumbnailLayout->addWidget(m_pScrollArea, 0, 0);
    grid->addWidget(m_pWdgThumbnail, 1, 0);

    m_pBtnImport = new QPushButton;
    m_pBtnImport->setObjectName(QStringLiteral("btnControlRecordsetImport"));
    m_pBtnImport->setFixedHeight(26);
    m_pBtnImport->setText(kalvora::msg("Manage Recordsets"));
    grid->addWidget(m_pBtnImport, 2, 0);

    m_pThumbPane = new CThumbPane(QString(), false, false, contents);
    m_pThumbPane->setObjectName(QStringLiteral("wdgThumbPaneRecordset"));
    m_pGrlThumbnail->addWidget(m_pThumbPane, 0, 0, Qt::AlignTop);
    m_pGrlThumbnail->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);

    m_pCmbRecordset->setItemDelegate(new QStyledItemDelegate(m_pCmbRecordset));
    connect(m_pBtnImport, &QPushButton::clicked, this, &CControlitemRecordset::signalImportRecordset);
    connect(m_pCmbRecordset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CControlitemRecordset::slotSelectedRecordset);
    connect(kalvora::CThumbnailArrivals::instance(), &kalvora::CThumbnailArrivals::signalThumbnailsEnded, this,
            &CControlitemRecordset::showArrivedThumbnails);
}

CControlitemRecordset::~CControlitemRecordset() = default;

void CControlitemRecordset::setImportButtonVisible(bool bVisible) { m_pBtnImport->setVisible(bVisible); }

void CControlitemRecordset::setThumbnailAreaVisible(bool bVisible) { m_pWdgThumbnail->setVisible(bVisible); }

bool CControlitemRecordset::isThumbnailAreaVisible() const { return m_pWdgThumbnail->isVisible(); }

int CControlitemRecordset::findRecordset(const kalvora::SRecordsetKey& key) const
{
    for (int i = 0; i < m_pCmbRecordset->count(); ++i) {
        if (m_pCmbRecordset->itemData(i).value<kalvora::CRecordset>().getRecordsetKey() == key)
            return i;
    }
    return -1;
}

void CControlitemRecordset::updateRecordsetList()
{
    const kalvora::CRecordset remembered = getSelectedRecordset();
    kalvora::CRecordsetData* data = hubRecordsets();
    const QVector<kalvora::CRecordset> recordsets = data ? data->getRecordsets() : QVector<kalvora::CRecordset>();

    bool matched = false;
    {
        const QSignalBlocker blocker(m_pCmbRecordset);
        m_pCmbRecordset->clear();
        if (isThumbnailAreaVisible())
            m_pThumbPane->clearThumbnailWidgets();
        for (const kalvora::CRecordset& recordset : recordsets) {
            m_pCmbRecordset->addItem(recordset.toString(kalvora::CRecordset::eDetailFormat),
                                     QVariant::fromValue(recordset));
            if (!remembered.isEmpty() && recordset.getRecordsetKey() == remembered.getRecordsetKey()) {
                m_pCmbRecordset->setCurrentIndex(m_pCmbRecordset->count() - 1);
                matched = true;
            }
        }
    }
    if (!matched && !recordsets.isEmpty())
        m_pCmbRecordset->setCurrentIndex(0);
    // The combo lists the hub's recordsets in the hub's order: its index is the hub's.
    if (data)
        data->setSelectedRecordsetIdx(m_pCmbRecordset->currentIndex());
    refreshThumbnails();
    emit signalRecordsetSelected();
}

bool CControlitemRecordset::selectRecordset(const kalvora::CRecordset& recordset)
{
    const bool wasBlocked = blockSignals(true);
    const kalvora::SRecordsetKey key = recordset.getRecordsetKey();
    int at = findRecordset(key);
    if (at < 0) {
        updateRecordsetList();
        at = findRecordset(key);
    }
    if (at >= 0) {
        if (kalvora::CRecordsetData* data = hubRecordsets())
            data->setSelectedRecordsetIdx(at);
        m_pCmbRecordset->setCurrentIndex(at);
    }
    blockSignals(wasBlocked);
    return at >= 0;
}

kalvora::CRecordset CControlitemRecordset::getSelectedRecordset() const
{
    if (kalvora::CRecordsetData* data = hubRecordsets()) {
        const QVector<kalvora::CRecordset> recordsets = data->getRecordsets();
        const int index = data->getSelectedRecordsetIdx();
        if (index >= 0 && index < recordsets.size())
            return recordsets.at(index);
    }
    if (m_pCmbRecordset->currentIndex() >= 0)
        return m_pCmbRecordset->currentData().value<kalvora::CRecordset>();
    return kalvora::CRecordset();
}

void CControlitemRecordset::syncWithSelectedRecordset()
{
    if (kalvora::CRecordsetData* data = hubRecordsets()) {
        const QVector<kalvora::CRecordset> recordsets = data->getRecordsets();
        const int index = data->getSelectedRecordsetIdx();
        if (index >= 0 && index < recordsets.size()) {
            const int at = findRecordset(recordsets.at(index).getRecordsetKey());
            if (at >= 0) {
                if (m_pCmbRecordset->currentIndex() != at)
                    m_pCmbRecordset->setCurrentIndex(at);
                return;
            }
        }
    }
    if (m_pCmbRecordset->count() == 0)
        emit signalCurrentIndexChanged(-1);
    else if (m_pCmbRecordset->currentIndex() == 0)
        emit signalCurrentIndexChanged(0);
    else
        m_pCmbRecordset->setCurrentIndex(0);
}

void CControlitemRecordset::clearRecordsetList()
{
    const QSignalBlocker blocker(m_pCmbRecordset);
    m_pCmbRecordset->clear();
    if (isThumbnailAreaVisible())
        m_pThumbPane->clearThumbnailWidgets();
}

void CControlitemRecordset::refreshThumbnails()
{
    const kalvora::CRecordset selected = getSelectedRecordset();
    if (isThumbnailAreaVisible() && !selected.isEmpty())
        showRecordsetImages(selected.getRecordsetKey());
    else
        emit signalCurrentIndexChanged(0);
}

void CControlitemRecordset::showRecordsetImages(const kalvora::SRecordsetKey& key)
{
    if (key != getSelectedRecordset().getRecordsetKey())
        return;
    if (isThumbnailAreaVisible())
        m_pThumbPane->clearThumbnailWidgets();
    kalvora::CRecordsetData* data = hubRecordsets();
    const QVector<kalvora::CRecordsetImage> images = data ? data->getRecordsetImages(key)
                                                          : QVector<kalvora::CRecordsetImage>();
    const int filling = ++m_nThumbnailFilling;
    for (kalvora::CRecordsetImage image : images) {
        if (!m_modalityFilter.isEmpty() && !m_modalityFilter.contains(image.getModality()))
            continue;
        // The thumbnail's file is fetched first: the fetch waits in a local
        // event loop, where the area may be filled anew and its widgets
        // replaced. Its item decodes it on the pictures' worker.
        bool own = false;
        image.fetchThumbnail(&own);
        if (filling != m_nThumbnailFilling)
            return;
        addThumbnailWithOrder(getThumbWidget(thumbnailKeyOf(image)), image);
    }
    emit signalCurrentIndexChanged(m_pCmbRecordset->currentIndex());
}

void CControlitemRecordset::onRecordsetImageListUpdated(const QString& chartNo, const kalvora::SRecordsetKey& key,
                                                        const QString& fileName)
{
    kalvora::CPatientData* patient = kalvora::CCommonstore::getInstance().getPatientData();
    const QString current = patient ? patient->getPatientInfo().getChartNo() : QString();
    if (chartNo != current) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                   QStringLiteral("Invalid chartNo of ImageListUpdated signal"));
        return;
    }
    kalvora::CRecordsetData* data = hubRecordsets();
    if (!data)
        return;
    const kalvora::CRecordsetImage image = data->getRecordsetImageByFileName(key, fileName);
    if (!m_modalityFilter.isEmpty() && !m_modalityFilter.contains(image.getModality()))
        return;
    CThumbnailWidget* widget = getThumbWidget(thumbnailKeyOf(image));
    QListWidget* list = widget->listWidget();
    for (int row = 0; row < list->count(); ++row) {
        auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(list->item(row));
        if (item && item->getRecordsetImage().getFileName() == image.getFileName()) {
            item->setRecordsetImage(image);
            return;
        }
    }
}

void CControlitemRecordset::showArrivedThumbnails(const QString& chartNo, const QStringList& thumbnailFileNames)
{
    kalvora::CPatientData* patient = kalvora::CCommonstore::getInstance().getPatientData();
    if (!patient || patient->getPatientInfo().getChartNo() != chartNo)
        return;
    const kalvora::SRecordsetKey key = getSelectedRecordset().getRecordsetKey();
    // The items stay; each one of them takes its thumbnail now.
    for (QListWidget* list : findChildren<QListWidget*>()) {
        for (int row = 0; row < list->count(); ++row) {
            auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(list->item(row));
            if (!item || item->getRecordsetImage().getFileName().isEmpty())
                continue;
            const QString name =
                kalvora::CThumbnailManager::getThumbnailFileName(item->getRecordsetImage().getFileName(), key);
            if (thumbnailFileNames.contains(name))
                item->setRecordsetImage(item->getRecordsetImage());
        }
    }
}

CThumbnailWidget* CControlitemRecordset::getThumbWidget(int key)
{
    if (CThumbnailWidget* existing = m_pThumbPane->getThumbnailWidget(key))
        return existing;
    // The thumbnail widget takes over its list; the pane takes over the widget.
    auto* widget = new CThumbnailWidget(m_thumbnailStyle, this, new CRecordsetImageListWidget(this, m_nListMode));
    if (m_bCompactThumbnail) {
        m_pGrlThumbnail->setContentsMargins(0, 0, 0, 0);
        widget->listWidget()->setFixedWidth(333);
        widget->setThumbnailSize(133, 122);
        m_pThumbPane->setShowHeader(false);
        m_pScrollArea->setLineWidth(0);
        m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_pScrollArea->horizontalScrollBar()->setEnabled(false);
        m_pScrollArea->verticalScrollBar()->setEnabled(false);
    } else {
        widget->setTitle(CThumbPane::thumbnailGroupTitle(key));
        widget->setThumbnailSize(76, 76);
    }
    connect(widget, &CThumbnailWidget::signalItemDoubleClicked, this, &CControlitemRecordset::signalItemDoubleClicked);
    m_pThumbPane->setThumbnailWidget(key, widget);
    return widget;
}

int CControlitemRecordset::modalityPlace(const QStringList& order, const QString& modality)
{
    int place = order.indexOf(modality);
    if (place < 0 && modality == QLatin1String("Photo_3D"))
        place = order.indexOf(QStringLiteral("3D_Photo"));
    return place;
}

void CControlitemRecordset::addThumbnailWithOrder(CThumbnailWidget* widget, const kalvora::CRecordsetImage& image)
{
    if (!widget) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("CControlitemRecordset::addThumbnailWithOrder : null thumbnail widget"));
        return;
    }
    QList<QString> order;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        order = settings->getSharingSettingData()->getView()->getImageModalityBox();
    kalvora::CSharingSettingData::CView::correctImageModalityBoxForCompatibility(order);

    const int place = modalityPlace(order, image.getModality());
    if (image.getModality().isEmpty() || place < 0) {
        widget->addRecordsetImage(image);
        return;
    }
    QListWidget* list = widget->listWidget();
    for (int row = 0; row < list->count(); ++row) {
        auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(list->item(row));
        if (!item)
            continue;
        const int other = modalityPlace(order, item->getRecordsetImage().getModality());
        if (other < 0 || other >= place) {
            widget->insertRecordsetImage(row, image);
            return;
        }
    }
    widget->addRecordsetImage(image);
}

void CControlitemRecordset::slotSelectedRecordset(int nIndex)
{
    if (kalvora::CRecordsetData* data = hubRecordsets()) {
        int position = -1;
        if (nIndex >= 0) {
            const kalvora::SRecordsetKey key =
                m_pCmbRecordset->itemData(nIndex).value<kalvora::CRecordset>().getRecordsetKey();
            const QVector<kalvora::CRecordset> recordsets = data->getRecordsets();
            for (int i = 0; i < recordsets.size() && position < 0; ++i) {
                if (recordsets.at(i).getRecordsetKey() == key)
                    position = i;
            }
        }
        data->setSelectedRecordsetIdx(position);
    }
    refreshThumbnails();
    emit signalRecordsetSelected();
}
