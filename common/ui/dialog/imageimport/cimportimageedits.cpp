/*
 * Decides whether a newly placed image needs the edit dialog, and runs it. checkPlaced makes two
 * checks in turn, calibration before registration, and either may end in edit. edit shows the
 * dialog, passes an accepted result to m_record and, for a registered cephalogram, goes on to its
 * photo.
 */
#include "cimportimageedits.h"

#include "analysis/imagetypes.h"
#include "cimageeditdialog.h"
#include "cimportimages.h"
#include "ctagbridge.h"
#include "logsink.h"

using kalvora::CRecordsetImage;

// The images, the key and the owner text are kept as bare pointers, so they have to outlive this
// object.
CImportImageEdits::CImportImageEdits(QWidget* parent, const char* owner, CImportImages* images,
                                     kalvora::SRecordsetKey* key, Record record)
    : m_parent(parent)
    , m_owner(owner)
    , m_images(images)
    , m_key(key)
    , m_record(std::move(record))
{
}

void CImportImageEdits::checkPlaced(const CRecordsetImage& image)
{
    checkCalibration(image);
    checkRegistration(image);
}

void CImportImageEdits::checkCalibration(const CRecordsetImage& image)
{
    // Only types 11 to 16 are asked about: 10 and 17 both return here.
    const int index = kalvora::imageTypeFromString(image.getModality());
    if (index < 11 || index > 16)
        return;
    CRecordsetImage copy = image;
    const QSharedPointer<CTagbridge> tag = copy.getX9Tag(false);
    // Calibrated, or carrying the file's own pixel spacing: nothing to ask.
    if (tag && (tag->isCalibrated() || tag->getCalibrationState() == DICOMTag))
        return;
    Logsink::GetInstance().Log(
        m_owner, Logsink::Warning,
        QStringLiteral("Do calibration for recordset image %1:%2").arg(index).arg(image.getFileName()));
    edit(image, false);
}

void CImportImageEdits::checkRegistration(const CRecordsetImage& image)
{
    const int index = kalvora::imageTypeFromString(image.getModality());
    const auto holds = [this](const char* modality) {
        return m_images->recordsetImageOfModality(QLatin1String(modality)) != nullptr;
    };
    const bool photoWithCeph = (index == 0 && holds("Cephalo_Lateral")) || (index == 1 && holds("Cephalo_PA"));
    const bool cephWithPhoto = (index == 11 && holds("Photo_Lateral")) || (index == 12 && holds("Photo_PA"));
    if (!photoWithCeph && !cephWithPhoto)
        return;
    Logsink::GetInstance().Log(
        m_owner, Logsink::Warning,
        QStringLiteral("Do registration for recordset image %1:%2").arg(index).arg(image.getFileName()));
    // Registration is opened on the photo in both cases. A placed type 11 with a Photo_Lateral in
    // the recordset opens that photo, not the cephalogram.
    if (photoWithCeph) {
        edit(image, true);
        return;
    }
    const CRecordsetImage photo = m_images->partnerPhotoOf(image.getModality(), *m_key);
    if (!photo.getFileName().isEmpty())
        edit(photo, true);
}

void CImportImageEdits::edit(CRecordsetImage image, bool registration)
{
    image.getX9Tag(false);
    image.getKVATag(*m_key, false);
    CRecordsetImage partner;
    if (registration) {
        partner = m_images->partnerCephOf(image.getModality(), *m_key);
        partner.getX9Tag(false);
        partner.getKVATag(*m_key, false);
    }
    SImageEditResult result {};
    CImageEditDialog dialog(&image, m_key, &partner, &result, m_parent);
    dialog.setOwner(m_owner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Recorded before the photo's turn below, so the cephalogram's change comes first. A cancelled
    // dialog has already returned, with nothing recorded and no photo asked about.
    m_record(image, result);
    const QString modality = image.getModality();
    // The registered file name is read after the edit, from the image the dialog was given. A
    // photo's modality fails this test, so the nested call goes no deeper.
    if ((modality == QLatin1String("Cephalo_Lateral") || modality == QLatin1String("Cephalo_PA"))
        && !image.getRegisteredFileName().isEmpty()) {
        const CRecordsetImage photo = m_images->partnerPhotoOf(modality, *m_key);
        if (!photo.getFileName().isEmpty())
            edit(photo, true);
    }
}
