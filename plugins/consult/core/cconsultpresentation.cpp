/*
 * Builds the consultation's presentation window: the tool bars, a strip with recordset images and
 * consult contents, and the view that joins them. Tool bar changes reach the view as item numbers
 * and mostly leave it as signals, while double clicks and drags in the strip are forwarded
 * unchanged. Filling the recordset box ends in slotRecordsetSelected, which lists the images,
 * shows or hides their column and announces the choice. The view holds the strip through a base
 * class pointer, so calls that need the strip's own members cast first and do nothing if the cast
 * fails.
 */
#include "cconsultpresentation.h"

#include "ccontentlistwidget.h"
#include "ccontentlistwidgetitem.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "cuifxtoolbar.h"
#include "data/recordset/crecordsetdata.h"
#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "programfolders.h"
#include "translation.h"
#include "uifxtypes.h"
#include "view/cview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using kalvora::msg;

// The parent owns the bar. The name serves as the object name, by which a style sheet can address
// the bar, and as its title, which is not translated.
CUIFXToolBar* makeBar(QWidget* parent, const char* name, CUIFXToolBarEx::IEventHandler* handler,
                      const QVector<SToolBarItemInfo>& items)
{
    auto* bar = new CUIFXToolBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setTitle(QLatin1String(name));
    bar->setOrientation(Qt::Vertical);
    bar->addButtons(items.constData(), items.size(), false);
    bar->setEventHandler(handler);
    return bar;
}

} // namespace

// ---- tool bar ----

bool CConsultPresentationToolBar::isAnyToolActive()
{
    // These are the ids of the common bar's items: panning, zoom and capture. Pin and pointer sit
    // on other bars and do not count as active tools; before the common bar exists the answer is
    // false.
    for (int id : {0, 1, 4}) {
        if (m_pCommonToolBar && m_pCommonToolBar->isItemChecked(id))
            return true;
    }
    return false;
}

bool CConsultPresentationToolBar::isPinned() { return m_pPinToolBar && m_pPinToolBar->isItemChecked(9); }

void CConsultPresentationToolBar::createPinToolBar()
{
    // The first value of an item is its id, and other code relies on it: isPinned asks for 9,
    // isAnyToolActive for 0, 1 and 4, and onToolBarItemChanged switches on the ids. A changed id
    // has to be changed there too.
    m_pPinToolBar = makeBar(this, "Pin", m_pHandler,
                            {{9, QStringLiteral("btn_pindown"), QString(), msg("Pin"), true, true, 0,
                              QStringLiteral("btn_pinup")}});
}

void CConsultPresentationToolBar::createCommonToolBar()
{
    m_pCommonToolBar =
        makeBar(this, "Common", m_pHandler,
                {{0, QStringLiteral("btn_panning"), QString(), msg("Panning"), true, true, 0, QString()},
                 {1, QStringLiteral("btn_zoom"), QString(), msg("Zoom"), true, true, 0, QString()},
                 {4, QStringLiteral("btn_captureselected"), QString(), msg("Capture Selected Window"), true, true, 0,
                  QString()}});
}

void CConsultPresentationToolBar::createPointerToolBar()
{
    m_pPointerToolBar = makeBar(this, "Pointer", m_pHandler,
                                {{5, QStringLiteral("btn_pointer"), QString(), msg("Pointer"), false, false, 0,
                                  QString()}});
}

// ---- thumbnail strip ----

CConsultPresentationThumbnailViewer::CConsultPresentationThumbnailViewer(QWidget* parent)
    : CPresentationThumbnailViewer(parent)
{
    setObjectName(QStringLiteral("CConsultPresentationThumbnailViewer"));
    auto* popup = new QWidget(this);
    popup->setObjectName(QStringLiteral("wdgThumbnailPopup"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(popup);
    auto* row = new QHBoxLayout(popup);
    row->setSpacing(0);

    // Each half of the strip is a widget of its own, so that heading and list can be hidden
    // together when there is nothing to show.
    m_pImageColumn = new QWidget(popup);
    auto* images = new QVBoxLayout(m_pImageColumn);
    auto* imageHeader = new QHBoxLayout;
    auto* imageLabel = new QLabel(msg("RECORDSET IMAGE"), m_pImageColumn);
    imageLabel->setObjectName(QStringLiteral("lblRecordsetImage"));
    m_pCmbRecordset = new QComboBox(m_pImageColumn);
    m_pCmbRecordset->setObjectName(QStringLiteral("cmbRecordsetList"));
    m_pCmbRecordset->setFixedSize(266, 26);
    imageHeader->addWidget(imageLabel);
    imageHeader->addStretch();
    imageHeader->addWidget(m_pCmbRecordset);
    m_pImageList = new CRecordsetImageListWidget(m_pImageColumn, CRecordsetImageListWidget::kDragSourceMode);
    m_pImageList->setObjectName(QStringLiteral("listWidgetRecordsetImage"));
    m_pImageList->setFrameShape(QFrame::NoFrame);
    images->addLayout(imageHeader);
    images->addWidget(m_pImageList);
    row->addWidget(m_pImageColumn, 1);

    auto* line = new QFrame(popup);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(2);
    row->addSpacing(2);
    row->addWidget(line);
    row->addSpacing(2);

    m_pContentColumn = new QWidget(popup);
    auto* contents = new QVBoxLayout(m_pContentColumn);
    auto* contentLabel = new QLabel(msg("CONSULT CONTENTS"), m_pContentColumn);
    contentLabel->setObjectName(QStringLiteral("lblConsultContent"));
    m_pContentList = new CContentListWidget(m_pContentColumn);
    m_pContentList->setObjectName(QStringLiteral("listWidgetConsultContent"));
    m_pContentList->setFrameShape(QFrame::NoFrame);
    m_pContentList->setLineWidth(0);
    m_pContentList->setDragEnabled(true);
    contents->addWidget(contentLabel);
    contents->addWidget(m_pContentList);
    row->addWidget(m_pContentColumn, 1);

    auto* pinColumn = new QVBoxLayout;
    pinColumn->setContentsMargins(20, 8, 0, 0);
    m_pBtnPin = new QPushButton(popup);
    m_pBtnPin->setObjectName(QStringLiteral("btnPinPopup"));
    m_pBtnPin->setCheckable(true);
    m_pBtnPin->setFixedSize(46, 46);
    // Has to come before the two pixmaps, which are read from Qt's resource system; a path that is
    // not registered there gives a null pixmap, and the icon size taken from it below would be
    // empty.
    kalvoraInitUifxResources();
    const QPixmap down(QStringLiteral(":/images/topicon/btn_pindown.png"));
    const QPixmap up(QStringLiteral(":/images/topicon/btn_pinup.png"));
    QIcon pin;
    // The button's checked state picks the picture: unchecked shows the pin-down one, checked the
    // pin-up one. No code has to swap icons when the pin is toggled.
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
        pin.addPixmap(down, mode, QIcon::Off);
        pin.addPixmap(up, mode, QIcon::On);
    }
    m_pBtnPin->setIcon(pin);
    m_pBtnPin->setIconSize(down.size());
    m_pBtnPin->setToolTip(msg("Pin"));
    pinColumn->addWidget(m_pBtnPin);
    pinColumn->addStretch();
    row->addLayout(pinColumn);
    // Comes last because it connects the widgets built above.
    createControls();
}

void CConsultPresentationThumbnailViewer::createControls()
{
    setAutoFillBackground(true);
    connect(m_pCmbRecordset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CConsultPresentationThumbnailViewer::slotRecordsetSelected);
    connect(m_pBtnPin, &QPushButton::toggled, this, [this](bool bPinned) { emit signalPinnedUp(bPinned); });
    connect(m_pImageList, &QListWidget::itemDoubleClicked, this,
            &CConsultPresentationThumbnailViewer::signalRecordsetImageDoubleClicked);
    connect(m_pContentList, &CContentListWidget::signalItemDoubleClicked, this,
            &CConsultPresentationThumbnailViewer::signalContentDoubleClicked);
}

void CConsultPresentationThumbnailViewer::setPinned(bool bPinned)
{
    // Blocking the toggled signal makes this a silent change: signalPinnedUp goes out when the
    // user clicks the pin, but not from here. A caller that wants it announced emits it itself, as
    // refresh does.
    const QSignalBlocker blocker(m_pBtnPin);
    m_pBtnPin->setChecked(bPinned);
}

bool CConsultPresentationThumbnailViewer::isPinned() { return m_pBtnPin->isChecked(); }

void CConsultPresentationThumbnailViewer::refresh()
{
    fillRecordsetList();
    fillContentList();
    // The strip ends up hidden and unpinned with both lists filled. The signal is sent by hand,
    // even if the strip was not pinned before.
    hide();
    setPinned(false);
    emit signalPinnedUp(false);
}

void CConsultPresentationThumbnailViewer::setContents(const QVector<consultds::SConsultContent>& contents)
{
    // QVector shares its data between copies, so the same address and size mean the same list.
    // m_contents keeps its share, so no other list can come to lie at that address. A separate
    // list with equal elements is not recognised and is filled in again.
    if (m_contents.constData() == contents.constData() && m_contents.size() == contents.size())
        return; // the same shared list
    m_contents = contents;
    fillContentList();
}

void CConsultPresentationThumbnailViewer::fillRecordsetList()
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const QVector<kalvora::CRecordset> recordsets = data ? data->getRecordsets() : QVector<kalvora::CRecordset>();
    {
        // Clearing the box and adding the first item both change the current index. Unblocked,
        // they would run slotRecordsetSelected, which overwrites m_currentRecordset while the loop
        // still compares against it, and the earlier choice would be lost.
        const QSignalBlocker blocker(m_pCmbRecordset);
        m_pCmbRecordset->clear();
        int selected = 0;
        for (int i = 0; i < recordsets.size(); ++i) {
            m_pCmbRecordset->addItem(recordsets.at(i).toString(1), QVariant::fromValue(recordsets.at(i)));
            if (recordsets.at(i).getRecordsetKey() == m_currentRecordset.getRecordsetKey())
                selected = i;
        }
        // The earlier choice is kept by key if it is still listed: with A, B and C and C chosen,
        // the index is 2. If C is gone it falls back to 0, and an empty list gives -1.
        m_pCmbRecordset->setCurrentIndex(recordsets.isEmpty() ? -1 : selected);
    }
    // Makes up for the blocked signals with one direct call, so the images are listed once per
    // refill.
    slotRecordsetSelected();
}

void CConsultPresentationThumbnailViewer::loadRecordsetImages() { fillRecordsetList(); }

void CConsultPresentationThumbnailViewer::slotRecordsetSelected()
{
    // With no current entry the data is an invalid variant, which converts to a
    // default-constructed recordset.
    m_currentRecordset = m_pCmbRecordset->currentData().value<kalvora::CRecordset>();
    m_pImageList->clear();
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!m_currentRecordset.isEmpty() && data) {
        const kalvora::SRecordsetKey key = m_currentRecordset.getRecordsetKey();
        // The server is asked only when the images of this recordset are not ready yet.
        if (!data->readyRecordsetImages(key))
            data->loadRecordsetImagesFromServer(key);
        for (const kalvora::CRecordsetImage& image : data->getRecordsetImages(key))
            m_pImageList->addItem(new CRecordsetImageListWidgetItem(image));
    }
    m_pImageColumn->setVisible(m_pImageList->count() > 0);
    // Sent whether or not there are images, and also after a refill that kept the same recordset,
    // so receivers must cope with repeats.
    emit signalRecordsetSelected(m_currentRecordset);
}

void CConsultPresentationThumbnailViewer::fillContentList()
{
    m_pContentList->clear();
    // qAsConst keeps the loop from detaching the shared list, which would copy it and change the
    // address that setContents compares.
    for (const consultds::SConsultContent& content : qAsConst(m_contents))
        new CContentListWidgetItem(content, m_pContentList, false);
    m_pContentColumn->setVisible(!m_contents.isEmpty());
}

void CConsultPresentationThumbnailViewer::showEvent(QShowEvent* event)
{
    CPresentationThumbnailViewer::showEvent(event);
    // The lists fit their heights to their rows once they can measure them.
    emit m_pImageList->signalCalcHeight();
    emit m_pContentList->signalCalcHeight();
}

void CConsultPresentationThumbnailViewer::leaveEvent(QEvent* event)
{
    CPresentationThumbnailViewer::leaveEvent(event);
    // Opening the box's list also takes the mouse out of the strip. Without this test, choosing a
    // recordset would be reported as leaving the strip.
    QAbstractItemView* popup = m_pCmbRecordset->view();
    if (popup && popup->isVisible() && popup->hasFocus())
        return; // the recordset box's list is open
    emit signalLeaveLayouListView();
}

// ---- presentation view ----

void CConsultPresentationView::createControls()
{
    CPresentationView::createControls();
    loadSkin();
}

void CConsultPresentationView::loadSkin()
{
    const QString folder = kalvora::getAppDir() + QStringLiteral("/theme/natural/");
    // The resources are registered before the sheet is applied, since a sheet can refer to
    // pictures in them. Both files are optional: without the sheet the view keeps the style it
    // has.
    if (QFile::exists(folder + QStringLiteral("skin.rcc")))
        QResource::registerResource(folder + QStringLiteral("skin.rcc"));
    QFile sheet(folder + QStringLiteral("skin.qss"));
    if (sheet.open(QIODevice::ReadOnly | QIODevice::Text))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

void CConsultPresentationView::connectControls()
{
    connect(m_pCloseButton, &QPushButton::clicked, this, &CPresentationView::slotClosed);
    connect(m_pThumbnailViewer, &CPresentationThumbnailViewer::signalLeaveLayouListView, this,
            &CPresentationView::slotLeaveLayouListView);
    connect(m_pThumbnailViewer, &CPresentationThumbnailViewer::signalRecordsetSelected, this,
            &CPresentationView::slotRecordsetSelected);
    // These connections need the strip's own signals and lists, which the base class pointer does
    // not offer. Each one links signal to signal, so the view passes the arguments on untouched.
    if (auto* strip = qobject_cast<CConsultPresentationThumbnailViewer*>(m_pThumbnailViewer)) {
        connect(strip, &CConsultPresentationThumbnailViewer::signalRecordsetImageDoubleClicked, this,
                &CConsultPresentationView::signalRecordsetImageDoubleClicked);
        connect(strip, &CConsultPresentationThumbnailViewer::signalContentDoubleClicked, this,
                &CConsultPresentationView::signalContentDoubleClicked);
        connect(strip->imageList(), &CRecordsetImageListWidget::signalDragRecordsetImage, this,
                &CConsultPresentationView::signalDragRecordsetImage);
        connect(strip->contentList(), &CContentListWidget::signalDragContent, this,
                &CConsultPresentationView::signalDragContent);
    }
}

CPresentationToolBar* CConsultPresentationView::createToolBar()
{
    // The view is passed twice, as the parent and as the handler, which is how item changes arrive
    // in onToolBarItemChanged.
    auto* bar = new CConsultPresentationToolBar(this, this);
    bar->createControls();
    return bar;
}

CPresentationThumbnailViewer* CConsultPresentationView::createThumbnailViewer()
{
    return new CConsultPresentationThumbnailViewer(this);
}

void CConsultPresentationView::onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool bChecked)
{
    // The checked state goes along with each case, so the same signal reports a tool being
    // switched on and off.
    switch (nItemId) {
    case 0: emit signalPanning(bChecked); break;
    case 1: emit signalZooming(bChecked); break;
    case 4: emit signalCaptureViewFrame(bChecked); break;
    case 5: slotPointer(bChecked); break;
    default: break; // the Pin item is asked through isPinned
    }
}

void CConsultPresentationView::setConsultContents(const QVector<consultds::SConsultContent>& contents)
{
    // The view keeps no copy: contents handed over while there is no such strip are dropped.
    if (auto* strip = qobject_cast<CConsultPresentationThumbnailViewer*>(m_pThumbnailViewer))
        strip->setContents(contents);
}

void CConsultPresentationView::refreshRecordsetImages()
{
    // Refills the recordset box as well as the images, keeps the current choice if it is still
    // listed, and announces it again.
    if (auto* strip = qobject_cast<CConsultPresentationThumbnailViewer*>(m_pThumbnailViewer))
        strip->loadRecordsetImages();
}

kalvora::CRecordset CConsultPresentationView::currentRecordset() const
{
    return m_pThumbnailViewer ? m_pThumbnailViewer->currentRecordset() : kalvora::CRecordset();
}

void CConsultPresentationView::slotSetImageToView(viewdeck::CView* view) { applyPatientInfo(view); }

void CConsultPresentationView::toggleViewPatientInfo(viewdeck::CView* view)
{
    // A view on which the property was never set reads as false, so its first toggle turns the
    // patient information on.
    if (view)
        setViewPatientInfo(view, !view->property(kPatientInfoVisibleProperty).toBool());
}

void CConsultPresentationView::closePopups()
{
    // Bar and strip are each tested, so this can be called when either is absent; the handle is
    // shown again only together with hiding its own popup.
    if (m_pToolBar) {
        m_pToolBar->hide();
        m_pToolBarHandle->show();
        m_pToolBar->resetTools();
    }
    if (m_pThumbnailViewer) {
        m_pThumbnailViewer->setPinned(false);
        m_pThumbnailViewer->hide();
        m_pThumbnailHandle->show();
    }
}
