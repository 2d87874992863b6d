/*
 * Lets the user choose a recordset and one of its images, or store a captured picture in the
 * chosen recordset. Choosing a recordset asks the hub's recordset data for its images. A list that
 * is already loaded is shown at once, otherwise it arrives later through
 * signalRecordsetImageListUpdated, and both ways end in slotRecordsetImageListUpdated. In capture
 * mode the lists stay empty until setCapturedImage is called, and the picture is then added after
 * the recordset's own images. OK and a double click both end in finish, which uploads a capture
 * before it accepts. The slider holds the thumbnail size, and the buttons and Ctrl+wheel only move
 * the slider.
 */
#include "cimageselectdialog.h"

#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "crecordsetlistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/capturedimage.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "logsink.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

using kalvora::CRecordset;
using kalvora::CRecordsetImage;
using kalvora::SRecordsetKey;

// Kept at file scope because Q_INIT_RESOURCE cannot be used inside a namespace. The call registers
// the resources even when they are linked from a static library, where nothing else would pull
// them in.
static void initRecordsetDialogResources() { Q_INIT_RESOURCE(recordsetdialogs); }

namespace {
using kalvora::msg;
kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }
kalvora::CLocalSettingData* localSettings()
{
    // Gives null when the hub has no setting data, so callers test the result before they read or
    // write the zoom value.
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData() : nullptr;
}
} // namespace

CImageSelectDialog::CImageSelectDialog(bool capture, const QStringList& excludedModalities, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_bCapture(capture)
    , m_lstExcludedModalities(excludedModalities)
{
    initRecordsetDialogResources();
    setObjectName(QStringLiteral("CImageSelectDialog"));
    resize(884, 526);
    // The width is fixed, so the user can only change the height that resize gave.
    setFixedWidth(884);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* center = new QWidget;
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* centerGrid = new QGridLayout(center);
    centerGrid->setObjectName(QStringLiteral("gridLayout_3"));
    centerGrid->setSpacing(0);
    centerGrid->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QGridLayout;
    inner->setObjectName(QStringLiteral("gridCenter_1"));
    inner->setContentsMargins(20, 16, 20, 16);
    centerGrid->addLayout(inner, 0, 0);
    m_pLstRecordset = new QListWidget;
    m_pLstRecordset->setObjectName(QStringLiteral("lstRecordset"));
    m_pLstRecordset->setFixedWidth(240);
    // Spans both rows, so the list stands beside the images and the size tools alike.
    inner->addWidget(m_pLstRecordset, 0, 0, 2, 1);
    auto* images = new QWidget;
    images->setObjectName(QStringLiteral("wdtCapturedImageList"));
    images->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* imagesGrid = new QGridLayout(images);
    imagesGrid->setObjectName(QStringLiteral("gridLayout_4"));
    imagesGrid->setSpacing(0);
    imagesGrid->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(564, 388);
    auto* list = new QGridLayout(contents);
    list->setObjectName(QStringLiteral("grlCapturedImageList"));
    list->setSpacing(0);
    list->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(contents);
    imagesGrid->addWidget(scroll, 0, 0);
    inner->addWidget(images, 0, 1, 1, 2);
    auto* tools = new QWidget;
    tools->setObjectName(QStringLiteral("wdgWorkToolItem"));
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setObjectName(QStringLiteral("horizontalLayout"));
    toolRow->setSpacing(8);
    toolRow->setContentsMargins(0, 8, 8, 0);
    toolRow->addStretch(1);
    m_pBtnSizeDn = new QPushButton;
    m_pBtnSizeDn->setObjectName(QStringLiteral("btnThumbnailSizeDn"));
    m_pBtnSizeDn->setFixedHeight(26);
    m_pSldSize = new QSlider(Qt::Horizontal);
    m_pSldSize->setObjectName(QStringLiteral("sldThumbnailSize"));
    m_pBtnSizeUp = new QPushButton;
    m_pBtnSizeUp->setObjectName(QStringLiteral("btnThumbnailSizeUp"));
    m_pBtnSizeUp->setFixedHeight(26);
    toolRow->addWidget(m_pBtnSizeDn);
    toolRow->addWidget(m_pSldSize);
    toolRow->addWidget(m_pBtnSizeUp);
    inner->addWidget(tools, 1, 1, 1, 2);
    grid->addWidget(center, 0, 0);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    grid->addWidget(m_pButtonBox, 2, 0);

    // Needs the list, slider and button box built above, and creates m_pThumbnailWidget, which the
    // next steps use.
    setupControls();
    // Found by object name, so the name given to the layout above must stay the same. It also has
    // to come after the widgets are joined to the dialog, as findChild searches only the dialog's
    // own child tree. A miss would give null, which the next line dereferences.
    auto* thumbnails = findChild<QGridLayout*>(QStringLiteral("grlCapturedImageList"));
    thumbnails->addWidget(m_pThumbnailWidget, 0, 0, Qt::AlignTop);
    connectSignals();
    // A capture has no picture yet, so the fill waits for setCapturedImage and the thumbnails stay
    // disabled until the captured item is in the list.
    if (m_bCapture)
        m_pThumbnailWidget->setEnabled(false);
    else
        fillRecordsetList();
}

CImageSelectDialog::~CImageSelectDialog() = default;

void CImageSelectDialog::initThumbnailStyle()
{
    m_style.captionAlignment = 132;
    m_style.captionBold = true;
    m_style.captionTextColor.fill(QColor(QStringLiteral("#ffffff")));
    // The captions keep the style's bands, as in the thumbnail lists: white
    // straight on a light picture would not read.
    m_style.frameImage = {QStringLiteral(":/images/btn/btn_layout_normal.png"),
                          QStringLiteral(":/images/btn/btn_layout_over.png"),
                          QStringLiteral(":/images/btn/btn_layout_selected.png"),
                          QStringLiteral(":/images/btn/btn_layout_over.png")};
}

void CImageSelectDialog::setupControls()
{
    initThumbnailStyle();
    setWindowTitle(m_bCapture ? msg("CAPTURE") : msg("IMAGE"));
    translateButtonBox(m_pButtonBox);
    m_pThumbnailWidget = new CThumbnailWidget(m_style, this, new CRecordsetImageListWidget(nullptr, 0));
    m_pThumbnailWidget->hideTitle();
    m_pThumbnailWidget->setWrapping(true);
    float ratio = 1.0f;
    // The ratio stays 1.0 when there are no local settings or the stored text is not a number.
    if (kalvora::CLocalSettingData* local = localSettings()) {
        bool ok = false;
        const float stored = local->getPatientThumbnailZoomValue().toFloat(&ok);
        if (ok)
            ratio = stored;
    }
    m_pThumbnailWidget->setThumbnailRatio(ratio);
    m_pSldSize->setRange(0, 6);
    // Inverse of the formula in slotThumbSliderChanged: a ratio of 1.0 gives (100 - 40) / 20 =
    // step 3. The seven steps run from 0.4 at 0 to 1.6 at 6. This runs before connectSignals, so
    // setting the start value does not write the setting back.
    m_pSldSize->setValue(int((ratio * 100.0f - 40.0f) / 20.0f));
    m_pSldSize->setTickInterval(1);
    m_pSldSize->setPageStep(1);
    // OK stays disabled until slotCurrentItemChanged reports a current image.
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

void CImageSelectDialog::connectSignals()
{
    connect(m_pLstRecordset, &QListWidget::currentItemChanged, this, &CImageSelectDialog::slotRecordsetSelected);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalCurrentItemChanged, this,
            &CImageSelectDialog::slotCurrentItemChanged);
    connect(m_pThumbnailWidget, &CThumbnailWidget::signalItemDoubleClicked, this,
            &CImageSelectDialog::slotItemDoubleClicked);
    connect(m_pSldSize, &QSlider::valueChanged, this, &CImageSelectDialog::slotThumbSliderChanged);
    connect(m_pBtnSizeUp, &QPushButton::clicked, this, &CImageSelectDialog::slotThumbSizeUp);
    connect(m_pBtnSizeDn, &QPushButton::clicked, this, &CImageSelectDialog::slotThumbSizeDn);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &CImageSelectDialog::slotAccepted);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The hub's data outlives single requests, so the slot hears of updates for other recordsets
    // too and has to filter them by key.
    if (kalvora::CRecordsetData* data = hubRecordsets())
        connect(data, &kalvora::CRecordsetData::signalRecordsetImageListUpdated, this,
                &CImageSelectDialog::slotRecordsetImageListUpdated);
}

// Call this after constructing the dialog in capture mode, since it is what fills the recordset
// list there. A picture that cannot be read leaves the preview unset, but its path is still listed
// and uploaded.
void CImageSelectDialog::setCapturedImage(const QString& path)
{
    m_strCapturedFile = path;
    const QImage picture = kalvora::readPictureFile(path);
    // Fits the preview into 256 x 256 without distortion: 1024 x 512 becomes 256 x 128. The file
    // itself is not changed.
    if (!picture.isNull())
        m_imgCaptured = picture.scaled(256, 256, Qt::KeepAspectRatio, Qt::FastTransformation);
    fillRecordsetList();
}

void CImageSelectDialog::fillRecordsetList()
{
    {
        // Clearing the list and choosing row 0 would each emit currentItemChanged and start a
        // load. With the signals blocked, the images are loaded once, by the call after this
        // block.
        const QSignalBlocker blocker(m_pLstRecordset);
        m_pLstRecordset->clear();
        if (kalvora::CRecordsetData* data = hubRecordsets())
            for (const CRecordset& recordset : data->getRecordsets())
                m_pLstRecordset->addItem(new CRecordsetListWidgetItem(recordset)); // the list owns it
        m_pLstRecordset->setCurrentRow(0);
    }
    loadCurrentRecordsetImages();
}

// Gives an empty CRecordset when no row is current, for instance when the patient has no
// recordsets. Callers test for that instead of for a null item.
CRecordset CImageSelectDialog::currentRecordset() const
{
    const auto* item = dynamic_cast<const CRecordsetListWidgetItem*>(m_pLstRecordset->currentItem());
    return item ? item->getRecordset() : CRecordset();
}

void CImageSelectDialog::loadCurrentRecordsetImages()
{
    const CRecordset recordset = currentRecordset();
    kalvora::CRecordsetData* data = hubRecordsets();
    if (recordset.isEmpty() || !data)
        return;
    // Images already at hand are shown by calling the slot directly. Otherwise the request goes to
    // the server, and the same slot runs when the hub signals that the list has come.
    if (data->readyRecordsetImages(recordset.getRecordsetKey()))
        slotRecordsetImageListUpdated(data->getChartNo(), recordset.getRecordsetKey());
    else
        data->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
}

void CImageSelectDialog::slotRecordsetSelected()
{
    // Cleared before loading, so the former recordset's images do not stay on view under the new
    // choice while the server answers.
    m_pThumbnailWidget->clear();
    loadCurrentRecordsetImages();
}

void CImageSelectDialog::slotRecordsetImageListUpdated(QString, SRecordsetKey key)
{
    CRecordset recordset = currentRecordset();
    kalvora::CRecordsetData* data = hubRecordsets();
    // Replies can come late. If the user picks A and then B before A's list arrives, A's key no
    // longer matches the current recordset and its list is dropped here.
    if (!data || recordset.isEmpty() || recordset.getRecordsetKey() != key)
        return; // another recordset's list
    kalvora::CThumbnailManager::downloadRecordsetThumbnails(recordset);
    // The same recordset can be reported more than once, so the view is emptied before each fill
    // or its images would appear twice.
    m_pThumbnailWidget->clear();
    for (const CRecordsetImage& image : data->getRecordsetImages(key))
        if (!m_lstExcludedModalities.contains(image.getModality()))
            m_pThumbnailWidget->addRecordsetImage(image);
    // The clear above also removed the captured item, so it is built again for each recordset
    // shown. It is added last, which is why scrolling to the bottom brings it into view, and the
    // modality exclusions are not applied to it.
    if (m_bCapture && !m_strCapturedFile.isEmpty()) {
        CRecordsetImage captured;
        captured.setModality(QStringLiteral("Captured"));
        captured.setFileName(m_strCapturedFile);
        captured.setThumbnailImage(m_imgCaptured);
        captured.setImportedDateTime(QDateTime::currentDateTime());
        CRecordsetImageListWidgetItem* item = m_pThumbnailWidget->addRecordsetImage(captured);
        m_pThumbnailWidget->setEnabled(true);
        m_pThumbnailWidget->listWidget()->setCurrentItem(item);
        m_pThumbnailWidget->listWidget()->scrollToBottom();
    }
}

void CImageSelectDialog::slotCurrentItemChanged(QListWidgetItem* current, QListWidgetItem*)
{
    const auto* item = dynamic_cast<const CRecordsetImageListWidgetItem*>(current);
    // The file name is only replaced by an image item. When nothing is current the old name
    // remains, but OK is disabled.
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(current != nullptr);
    if (item)
        m_strSelectedFileName = item->getRecordsetImage().getFileName();
}

void CImageSelectDialog::slotItemDoubleClicked(QListWidgetItem* item)
{
    const auto* image = dynamic_cast<const CRecordsetImageListWidgetItem*>(item);
    if (!image)
        return;
    // Set here as well, so the name belongs to the item that was double-clicked, whichever one was
    // current.
    m_strSelectedFileName = image->getRecordsetImage().getFileName();
    finish();
}

void CImageSelectDialog::slotAccepted() { finish(); }

// Shared end of OK and double click. A nonzero upload result leaves the dialog open, so the user
// can choose another recordset or try again. Outside capture mode nothing is uploaded.
void CImageSelectDialog::finish()
{
    // The caller deletes the capture once accepted: it must be on the server first.
    if (m_bCapture && !m_strCapturedFile.isEmpty() && uploadCapturedImage() != 0)
        return;
    accept();
}

int CImageSelectDialog::uploadCapturedImage()
{
    const CRecordset recordset = currentRecordset();
    // Checked before the upload: an image the recordset cannot take would stay
    // on the server in no recordset.
    if (recordset.getStage().isEmpty()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Failed to register image to recordset: %1").arg(m_strCapturedFile));
        kalvora::showMessageBox(QStringLiteral("WARNING"),
                                msg("The captured image could not be added to the recordset."), 2, this);
        return -1;
    }
    // Stored as the view captures are: with the image's and the recordset's
    // thumbnail and its tag files. Kept unsent, the outbox holds a copy of
    // its own: the caller may remove the capture.
    switch (kalvora::storeCapturedImage(m_strCapturedFile, m_imgCaptured, recordset.getRecordsetKey(), nullptr,
                                        getOwner())) {
    // Both results let the dialog close without a message: the picture is stored even if its tags
    // are not.
    case kalvora::ECapturedStore::eStored:
    case kalvora::ECapturedStore::eNotTagged:
        return 0;
    // Counts as success although nothing was sent yet: the outbox has its own copy, so the user is
    // told and the dialog may close.
    case kalvora::ECapturedStore::eKeptUnsent:
        kalvora::showMessageBox(QStringLiteral("WARNING"),
                                kalvora::COutbox::keptMessage(msg("The captured image"), true), 2, this);
        return 0;
    case kalvora::ECapturedStore::eNotRegistered:
        kalvora::showMessageBox(QStringLiteral("WARNING"),
                                msg("The captured image could not be added to the recordset."), 2, this);
        return -1;
    // Both leave the switch for the shared upload message below, and the -1 keeps the dialog open.
    case kalvora::ECapturedStore::eNotWritten:
    case kalvora::ECapturedStore::eNotUploaded:
        break;
    }
    kalvora::showMessageBox(QStringLiteral("WARNING"), msg("The captured image could not be uploaded."), 2, this);
    return -1;
}

void CImageSelectDialog::slotThumbSliderChanged(int value)
{
    // Each step is 20 percent, starting from 40: step 0 gives 0.4, step 3 gives 1.0 and step 6
    // gives 1.6. Keep this in line with the inverse in setupControls, or the slider would open at
    // another step than the one saved.
    const float ratio = (float(value) * 20.0f + 40.0f) / 100.0f;
    if (kalvora::CLocalSettingData* local = localSettings())
        local->setPatientThumbnailZoomValue(QString::number(double(ratio), 'g', 6));
    m_pThumbnailWidget->setThumbnailRatio(ratio);
}

// Goes through the slider, so its range stops the value at 6 and valueChanged does the saving and
// resizing. At the end of the range the value does not change and nothing is written.
void CImageSelectDialog::slotThumbSizeUp() { m_pSldSize->setValue(m_pSldSize->value() + 1); }

void CImageSelectDialog::slotThumbSizeDn() { m_pSldSize->setValue(m_pSldSize->value() - 1); }

void CImageSelectDialog::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    event->accept();
    // A usual wheel notch reports 120, which passes the limit of 100 and moves one step. Smaller
    // movements, such as 15 from a touchpad, are ignored and are not added up.
    const int delta = event->angleDelta().y();
    if (delta > 100)
        slotThumbSizeUp();
    else if (delta < -100)
        slotThumbSizeDn();
}
