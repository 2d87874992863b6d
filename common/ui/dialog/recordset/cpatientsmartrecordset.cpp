/*
 * Collects the fields and images for a new recordset and checks them before accepting. The image
 * model starts with one free slot per modality; setImages puts the designated images into the
 * slots and a click on a row frees its slot again. Thumbnails are fetched only when the view asks
 * for them, and outside painting. Nothing is saved here: slotAccepted builds the recordset,
 * refuses duplicate modalities, a day already used or a full recordset type, and then closes the
 * dialog with the results kept in its members.
 */
#include "cpatientsmartrecordset.h"
#include "showntext.h"

#include "analysis/imagetypes.h"
#include "csmartrecordsetitemdelegate.h"
#include "cthumbnailwidget.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "labeltext.h"
#include "patient/cpatientdata.h"
#include "spatientdisplayinfo.h"
#include "recordsetfields.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "thumbnail/cthumbnailmanager.h"
#include "translation.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTimer>

using kalvora::CRecordset;
using kalvora::CRecordsetImage;
namespace fields = kalvora::recordsetfields;

namespace {
using kalvora::msg;
} // namespace

// --- slots -------------------------------------------------------------------

CSmartRecordsetImageModel::CSmartRecordsetImageModel(QObject* parent)
    : QAbstractListModel(parent)
{
    for (const QString& modality : slotModalities())
        m_images.append(freeSlot(modality));
}

CSmartRecordsetImageModel::~CSmartRecordsetImageModel() = default;

QStringList CSmartRecordsetImageModel::slotModalities()
{
    QStringList names;
    // The order of this list is the order of the rows in the view.
    for (int type : {11, 12, 13, 15, 14, 16})
        names << kalvora::imageTypeToString(type);
    return names;
}

// A slot is free when its file name is empty. setImage, clearImage and the duplicate check in
// slotAccepted all rely on that, while the modality stays set so that the row can be found again.
CRecordsetImage CSmartRecordsetImageModel::freeSlot(const QString& modality)
{
    CRecordsetImage image;
    image.setModality(modality);
    image.setThumbnailImage(kalvora::CThumbnailManager::getDefaultThumbnail(modality));
    return image;
}

int CSmartRecordsetImageModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which would be one of its rows, has no children.
    return parent.isValid() ? 0 : m_images.size();
}

QVariant CSmartRecordsetImageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_images.size())
        return QVariant();
    const CRecordsetImage& image = m_images.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return image.getModality();
    case Qt::DecorationRole: {
        // A download waits in a local event loop, which must not run while a view paints.
        const QString fileName = image.getFileName();
        // Only a row that has a file but no picture asks for a download. The name is noted before
        // the timer is set, so repaints in the meantime do not queue it again. A failed download
        // is not repeated either, until setImage removes the name from the set.
        if (image.cachedThumbnailImage().isNull() && !fileName.isEmpty() && !m_fetched.contains(fileName)) {
            m_fetched.insert(fileName);
            auto* model = const_cast<CSmartRecordsetImageModel*>(this);
            // A delay of 0 runs the fetch once control is back in the event loop, after the
            // painting. The model is the timer's context, so the call is dropped if the model is
            // destroyed first. The file name is captured rather than the row, because rows can
            // move until then.
            QTimer::singleShot(0, model, [model, fileName] { model->fetchThumbnail(fileName); });
        }
        return image.cachedThumbnailImage();
    }
    case Qt::ToolTipRole:
        return kalvora::plainToolTip(CThumbnailWidget::makeItemCaption(image.getModality(), image.getImportedDateTime()));
    case Qt::UserRole:
        return image.getFileName();
    default:
        return QVariant();
    }
}

// Puts an image into the first row of its modality. A free row is filled in place; a taken one
// keeps its image and the new one gets a row of its own right below. A modality without a row is
// ignored.
void CSmartRecordsetImageModel::setImage(const QString& modality, const QString& fileName, const QString& dateTime)
{
    int row = -1;
    for (int i = 0; i < m_images.size() && row < 0; ++i)
        if (m_images.at(i).getModality() == modality)
            row = i;
    if (row < 0)
        return;
    m_fetched.remove(fileName); // a designated image's thumbnail is asked for afresh
    CRecordsetImage image;
    image.setModality(modality);
    image.setFileName(fileName);
    image.setImportedDateTime(QDateTime::fromString(dateTime, Qt::ISODate));
    if (m_images.at(row).getFileName().isEmpty()) {
        CRecordsetImage& slot = m_images[row];
        slot.setFileName(fileName);
        slot.setImportedDateTime(image.getImportedDateTime());
        // Removes the default picture of the free slot. The empty thumbnail is what makes data ask
        // for the real one at the next paint.
        slot.setThumbnailImage(QImage());
        emit dataChanged(index(row), index(row));
        return;
    }
    // Inserted after the first row of the modality, so images A, B and C of one modality end up as
    // A, C, B. The duplicates are kept on view on purpose of the check in slotAccepted, which
    // makes the user clear all but one.
    beginInsertRows(QModelIndex(), row + 1, row + 1);
    m_images.insert(row + 1, image);
    endInsertRows();
}

void CSmartRecordsetImageModel::fetchThumbnail(const QString& fileName)
{
    // Looks the row up by file name, as a row number would not stay valid across the download.
    auto rowOf = [this, &fileName] {
        for (int row = 0; row < m_images.size(); ++row)
            if (m_images.at(row).getFileName() == fileName)
                return row;
        return -1;
    };
    int row = rowOf();
    if (row < 0)
        return;
    // Works on a copy, since the list may grow or change while the download waits and a reference
    // into it could then dangle.
    CRecordsetImage copy = m_images.at(row);
    const QImage thumbnail = copy.getThumbnailImage();
    // The rows may have changed while the download waited.
    row = rowOf();
    if (row < 0 || thumbnail.isNull())
        return;
    m_images[row].setThumbnailImage(thumbnail);
    emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}

// Frees the slot but keeps its row, so the list never gets shorter and the modality can be filled
// again. A row that came from a duplicate also stays, as a second free slot. Clicking a slot that
// is already free changes nothing.
void CSmartRecordsetImageModel::clearImage(const QModelIndex& index)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_images.size())
        return;
    const int row = index.row();
    if (m_images.at(row).getFileName().isEmpty())
        return;
    CRecordsetImage& slot = m_images[row];
    slot.setFileName(QString());
    slot.setImportedDateTime(QDateTime());
    slot.setThumbnailImage(kalvora::CThumbnailManager::getDefaultThumbnail(slot.getModality()));
    emit dataChanged(index, index);
}

// --- dialog ------------------------------------------------------------------

CPatientSmartRecordset::CPatientSmartRecordset(QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_pModel(new CSmartRecordsetImageModel(this))
{
    setObjectName(QStringLiteral("CPatientSmartRecordset"));
    resize(884, 426);
    setFixedWidth(884);
    auto* row = new QHBoxLayout;
    auto* grid = new QGridLayout;
    int line = 0;
    // Adds one labelled line to the grid and moves on to the next, as line is captured by
    // reference. The label is returned for callers that need it later, as with the dental age.
    auto addRow = [grid, &line](const char* labelName, const char* text, QWidget* field, const char* fieldName) {
        auto* label = new QLabel(msg(text));
        label->setObjectName(QLatin1String(labelName));
        label->setFixedSize(180, 24);
        field->setObjectName(QLatin1String(fieldName));
        // The description may grow with the dialog; the other fields keep one line's height.
        if (!qobject_cast<QPlainTextEdit*>(field))
            field->setFixedHeight(26);
        grid->addWidget(label, line, 0, Qt::AlignTop);
        grid->addWidget(field, line, 1);
        ++line;
        return label;
    };
    m_pCmbType = new QComboBox;
    m_pDteDate = new QDateEdit;
    m_pCmbClass = new QComboBox;
    m_pCmbAge = new QComboBox;
    m_pCmbRace = new QComboBox;
    m_pTxtDescription = new QPlainTextEdit;
    addRow("lblRecordsetType", "Recordset Type", m_pCmbType, "cmbRecordsetType");
    addRow("lblRecordsetDate", "Created Date", m_pDteDate, "dteRecordsetDate");
    addRow("lblRecordsetClass", "Classification", m_pCmbClass, "cmbRecordsetClass");
    m_pLblAge = addRow("lblRecordsetDentalAge", "Dental Age", m_pCmbAge, "cmbRecordsetDentalAge");
    addRow("lblRecordsetRace", "Race", m_pCmbRace, "cmbRecordsetRace");
    addRow("lblRecordsetDescription", "Description", m_pTxtDescription, "txtRecordsetDescription");
    row->addLayout(grid);

    auto* separator = new QFrame;
    separator->setObjectName(QStringLiteral("lineDialogHorizontal_1"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    row->addWidget(separator);

    auto* images = new QVBoxLayout;
    auto* imagesLabel = new QLabel(msg("Smart Recordset Image"));
    imagesLabel->setObjectName(QStringLiteral("lblRecordsetImage"));
    imagesLabel->setFixedHeight(24);
    m_pLstImages = new QListView;
    m_pLstImages->setObjectName(QStringLiteral("lstRecordsetImage"));
    images->addWidget(imagesLabel);
    images->addWidget(m_pLstImages);
    row->addLayout(images, 1);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(row, 1);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    outer->addWidget(m_pButtonBox);

    initControls();
    connectSignals();
}

CPatientSmartRecordset::~CPatientSmartRecordset() = default;

void CPatientSmartRecordset::initControls()
{
    setWindowTitle(msg("SMART RECORDSET"));
    translateButtonBox(m_pButtonBox);
    for (const QString& stage : kalvora::CRecordsetData::getRecordsetStages())
        m_pCmbType->addItem(stage, stage);
    // Has to come before calendarWidget, which returns null while the calendar popup is off.
    m_pDteDate->setCalendarPopup(true);
    m_pDteDate->calendarWidget()->setFixedSize(280, 220);
    m_pDteDate->setDateRange(QDate(1900, 1, 1), QDate(2099, 12, 31));
    m_pDteDate->setDate(QDate::currentDate());
    for (const QString& classification : kalvora::CRecordsetData::getClassifications())
        m_pCmbClass->addItem(classification, classification);
    fields::fillDentalAge(m_pLblAge, m_pCmbAge);

    m_pLstImages->setModel(m_pModel);
    // A view does not take ownership of its delegate, so the delegate gets the view as its parent.
    m_pLstImages->setItemDelegate(new CSmartRecordsetItemDelegate(m_pLstImages));
    m_pLstImages->setViewMode(QListView::IconMode);
    m_pLstImages->setWrapping(true);
    m_pLstImages->setResizeMode(QListView::Adjust);
    m_pLstImages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pLstImages->setDragEnabled(false);
    m_pLstImages->setMovement(QListView::Static);
    m_pLstImages->setMouseTracking(true);

    fields::fillRaces(m_pCmbRace, getOwner());
    // Holds until the dialog is accepted, when the chosen race replaces it.
    m_strRace = QStringLiteral("None");
    kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
    // The patient's own race comes first, then the one from the sharing settings. The search
    // ignores case, so "asian" would find "Asian". With no race or no match, the first entry is
    // chosen.
    QString race = hub.getPatientData() ? hub.getPatientData()->getPatientInfo().getRace() : QString();
    if (race.isEmpty() && hub.getSettingData())
        race = hub.getSettingData()->getSharingSettingData()->getEnvironment()->getRace();
    const int index = race.isEmpty() ? -1 : m_pCmbRace->findText(race, Qt::MatchFixedString);
    m_pCmbRace->setCurrentIndex(index >= 0 ? index : 0);

    for (QComboBox* combo : {m_pCmbType, m_pCmbAge, m_pCmbClass})
        combo->setItemDelegate(new QStyledItemDelegate(combo)); // the combo owns it
}

void CPatientSmartRecordset::connectSignals()
{
    connect(m_pLstImages, &QListView::clicked, this, &CPatientSmartRecordset::slotDeleteRecordsetImage);
    connect(m_pTxtDescription, &QPlainTextEdit::textChanged, this, &CPatientSmartRecordset::slotDescriptionChanged);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &CPatientSmartRecordset::slotAccepted);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CPatientSmartRecordset::setCreatedDate(const QString& text)
{
    // The text has to be in the configured date format. Text that does not parse leaves the date
    // as it was, which is today after initControls.
    const QDate date = kalvora::dateFromString(text, kalvora::getDateFormat());
    if (date.isValid())
        m_pDteDate->setDate(date);
}

void CPatientSmartRecordset::setImages(const QVector<SThumbnailInfo>& images)
{
    m_vecImages = images;
    // The texts are stored as file name, modality and date, in the order 0, 1, 2, while setImage
    // takes the modality first. The images are added to what the model already holds; no slot is
    // cleared beforehand.
    for (const SThumbnailInfo& info : images)
        m_pModel->setImage(info.urlText(1), info.urlText(0), info.urlText(2));
}

void CPatientSmartRecordset::slotDeleteRecordsetImage(const QModelIndex& index) { m_pModel->clearImage(index); }

void CPatientSmartRecordset::slotDescriptionChanged()
{
    // Cutting the text would emit textChanged and enter this slot again, so the connection is
    // taken off during the cut and restored afterwards.
    disconnect(m_pTxtDescription, &QPlainTextEdit::textChanged, this, &CPatientSmartRecordset::slotDescriptionChanged);
    kalvora::limitPlainTextLength(m_pTxtDescription, fields::kMaxDescription, fields::kMaxDescription);
    connect(m_pTxtDescription, &QPlainTextEdit::textChanged, this, &CPatientSmartRecordset::slotDescriptionChanged);
}

void CPatientSmartRecordset::slotAccepted()
{
    const QDate created = m_pDteDate->date();
    // Built before the checks, as the stage is needed by one of them. After a refusal the dialog
    // stays open, and the next OK builds it anew from the fields.
    m_recordset = CRecordset(m_pCmbType->currentData().toString(), kalvora::SRecordsetKey(created, 1),
                             fields::dentalAge(m_pCmbAge, created), m_pCmbClass->currentData().toString(),
                             m_pTxtDescription->toPlainText());

    const QVector<CRecordsetImage> images = m_pModel->images();
    for (const CRecordsetImage& image : images) {
        if (image.getFileName().isEmpty())
            continue;
        // The count includes the image itself, so 1 is the normal result. Two images of one
        // modality give 2 and are refused; free slots are skipped, so clearing one of the two by a
        // click is enough to pass.
        int same = 0;
        for (const CRecordsetImage& other : images)
            if (!other.getFileName().isEmpty() && other.getModality() == image.getModality())
                ++same;
        if (same > 1) {
            kalvora::showMessageBox(
                QStringLiteral("WARNING"),
                msg("You can only designate one image per modality.\nPlease try again without duplicate images."), 2,
                parentWidget());
            return;
        }
    }
    // A day that already has a recordset is refused before the type is counted, so the user sees
    // one message at a time.
    if (fields::hasRecordsetOnDate(created, fields::ECheckFor::eNewRecordset)) {
        kalvora::showMessageBox(QStringLiteral("WARNING"), msg("Please select another day."), 2, parentWidget());
        return;
    }
    // The new recordset is not in the count yet, so reaching the maximum already refuses it.
    if (fields::recordsetsOfStage(m_recordset.getStage(), created, fields::ECheckFor::eNewRecordset)
        >= fields::kMaxRecordsetsOfStage) {
        kalvora::showMessageBox(
            QStringLiteral("WARNING"),
            msg("Maximum number allowed for this Recordset Type has been exceeded. Please select another type."), 2,
            nullptr);
        return;
    }
    // Taken over only after all the checks have passed, just before the dialog closes.
    m_strRace = m_pCmbRace->currentData().toString();
    accept();
}
