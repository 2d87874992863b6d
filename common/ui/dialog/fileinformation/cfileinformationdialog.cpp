/*
 * Shows a read-only form describing one image: whose it is, what its file is, and how it was
 * acquired. A static table drives the creation of the widgets, and the object names in it later
 * serve as keys for writing the values. The constructor runs the whole path once: build the form,
 * pick a file path, collect strings into members, copy them to the edits. DICOM files supply
 * patient and acquisition data from their own tags, while other files take the patient from the
 * common store and the date from the import time. The members are the hand-over point between
 * collecting and showing, so each stage relies on the one before.
 */
#include "cfileinformationdialog.h"

#include "analysis/imagetypes.h"
#include "data/recordset/crecordsetdata.h"
#include "datetimetext.h"
#include "dicomtext.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "kpdicomfile.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kalvora {

namespace {

// The string is mapped to an image type first, so all three 3D kinds, photo and upper or lower
// model, are treated alike by the callers.
bool is3DKind(const QString& modality)
{
    const int kind = imageTypeFromString(modality);
    return kind == eImageTypePhoto3D || kind == eImageTypeModel3DUpper || kind == eImageTypeModel3DLower;
}

// Filled by position in formGroups(), so reordering these members silently swaps object names and
// captions there.
struct SField
{
    const char* label = nullptr;
    // Untranslated text; it goes through msg() when the form is built.
    const char* labelText = nullptr;
    // Object name of the line edit. fillFields() looks the widget up by this exact string.
    const char* edit = nullptr;
};

struct SGroup
{
    const char* box = nullptr;
    const char* title = nullptr;
    const char* titleText = nullptr;
    QVector<SField> fields;
};

// Built once on first call and returned by reference. Row order here is row order on screen.
// Spelling of the edit names, such as edtAcquisitionDoze, must match fillFields(), which skips a
// name it cannot find without reporting it.
const QVector<SGroup>& formGroups()
{
    static const QVector<SGroup> groups = {
        {"grbPatientInfo", "lblTitlePatientInfo", "PATIENT INFORMATION",
         {{"lblPatientInfoNumber", "Chart No.", "edtPatientInfoNumber"},
          {"lblPatientInfoName", "Name", "edtPatientInfoName"},
          {"lblPatientInfoGender", "Gender", "edtPatientInfoGender"},
          {"lblPatientInfoAge", "Age", "edtPatientInfoAge"}}},
        {"grbFileInfo", "lblTitleFileInfo", "FILE INFORMATION",
         {{"lblFileInfoType", "File Type", "edtFileInfoType"},
          {"lblFileInfoDimension", "Dimension", "edtFileInfoDimension"},
          {"lblFileInfoResolution", "Resolution", "edtFileInfoResolution"},
          {"lblFileInfoDataSize", "Data Size", "edtFileInfoDataSize"},
          {"lblFileInfoModality", "Modality", "edtFileInfoModality"},
          {"lblFileInfoPosition", "Position", "edtFileInfoPosition"}}},
        {"grbAcqusitionInfo", "lblTitleAcquisitionInfo", "ACQUISITION INFORMATION",
         {{"lblAcquisitionDate", "Date", "edtAcquisitionDate"},
          {"lblAcquisitionkVp", "kVp", "edtAcquisitionkVp"},
          {"lblAcquisitionmA", "mA", "edtAcquisitionmA"},
          {"lblAcquisitionDoze", "Dose", "edtAcquisitionDoze"}}},
    };
    return groups;
}

// Gives the configured dose unit as a plain number for doseAreaProductText(), or 0 when the store
// has no setting data.
int doseUnit()
{
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        return int(settings->refSharingSettingData().getEnvironment()->getDose());
    return 0;
}

} // namespace

CFileInformationDialog::CFileInformationDialog(const CRecordsetImage& image, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_image(image)
{
    // The form has to exist first: gatherValues() can reach takePatientValues(), which shows the
    // notice label, and fillFields() searches for the edits by name.
    buildForm();
    chooseFile();
    gatherValues();
    // Without a usable file the edits stay blank instead of showing a mix of "Not Exist" and empty
    // values.
    if (m_bFilled)
        fillFields();
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CFileInformationDialog::slotClickedButtonBox);
}

CFileInformationDialog::~CFileInformationDialog() = default;

// Close is the sole button, so the argument is not needed. The dialog ends as accepted even though
// Qt gives Close a reject role.
void CFileInformationDialog::slotClickedButtonBox(QAbstractButton*)
{
    accept();
}

void CFileInformationDialog::buildForm()
{
    setObjectName(QStringLiteral("CFileInformationDialog"));
    resize(714, 470);
    setMinimumWidth(714);
    setWindowTitle(msg("FILE INFORMATION"));
    auto* layout = new QVBoxLayout(this);
    for (const SGroup& group : formGroups()) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QLatin1String(group.box));
        auto* rows = new QFormLayout(box);
        auto* title = new QLabel(msg(group.titleText), box);
        title->setObjectName(QLatin1String(group.title));
        rows->addRow(title);
        for (const SField& field : group.fields) {
            auto* label = new QLabel(msg(field.labelText), box);
            label->setObjectName(QLatin1String(field.label));
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QLatin1String(field.edit));
            edit->setReadOnly(true);
            rows->addRow(label, edit);
        }
        layout->addWidget(box);
    }
    m_pLblNotice = new QLabel(QStringLiteral("* ") + msg("This information is based on the image's DICOM tag information."),
                              this);
    m_pLblNotice->setObjectName(QStringLiteral("lblMessageFileNotice"));
    // Hidden until takePatientValues() finds that the values come from DICOM tags.
    m_pLblNotice->hide();
    layout->addWidget(m_pLblNotice);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    translateButtonBox(m_pButtonBox);
    layout->addWidget(m_pButtonBox);
}

void CFileInformationDialog::chooseFile()
{
    const bool is3D = is3DKind(m_image.getModality());
    const QString local = m_image.getLocalFileName();
    // A local image the server does not have (yet) is still described from its file.
    const bool loaded = !m_image.getImage(true).isNull() || QFileInfo::exists(local);
    // A 3D item keeps its path even if no picture loads and the file is absent. Otherwise the path
    // is left unset. gatherValues() tests the file again in either case.
    if (loaded || is3D)
        m_strFilePath = local;
}

void CFileInformationDialog::gatherValues()
{
    // Default that holds unless the record set has a non-empty acquisition mode for this file
    // name.
    m_strPosition = msg("None");
    const QFileInfo file(m_strFilePath);
    if (m_strFilePath.isEmpty() || !file.exists()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("File not found:%1").arg(m_strFilePath));
        return;
    }
    m_bFilled = true;
    const bool is3D = is3DKind(m_image.getModality());
    // The modality decides before the suffix does, so a Photo_3D item is reported as OBJ whatever
    // its file is called.
    if (m_image.getModality() == QLatin1String("Photo_3D")) {
        m_strFileType = QStringLiteral("OBJ");
    } else {
        // The translated word doubles as a marker: the check below and readPictureValues() compare
        // against msg("Unknown") again, so all of them must use the same key.
        m_strFileType = msg("Unknown");
        const QString suffix = file.suffix();
        for (const char* known : {"JPG", "JPEG", "BMP", "PNG", "TIF", "TIFF", "DCM", "STL", "OBJ"}) {
            if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) {
                m_strFileType = QLatin1String(known);
                break;
            }
        }
    }
    // Content is examined only when the suffix told nothing. A DICOM file with no extension
    // becomes DCM here, while one named x.jpg stays JPG.
    if (m_strFileType == msg("Unknown") && isDicomFileContent(m_strFilePath))
        m_strFileType = QStringLiteral("DCM");
    // Must be settled before the branch below and before takePatientValues(), which picks its
    // patient source by it.
    m_bIsDicom = m_strFileType.compare(QLatin1String("DCM"), Qt::CaseInsensitive) == 0;
    m_strModality = m_image.getModality() == QLatin1String("Photo_3D") ? QStringLiteral("3D_Photo") : m_image.getModality();
    if (CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData()) {
        const QString mode = recordsets->getPatientImageInfo(m_image.getFileName()).strAcqMode;
        if (!mode.isEmpty())
            m_strPosition = mode;
    }
    if (m_bIsDicom) {
        readDicomValues();
        // Bytes to MBytes, with 3 passed as the decimals: 5242880 / 1024 / 1024 = 5. Other files
        // show the raw byte count.
        m_strDataSize = formatDecimal(double(file.size()) / 1024.0 / 1024.0, 3) + QStringLiteral(" MBytes");
    } else {
        readPictureValues(is3D);
        m_strDataSize = QString::number(file.size()) + QStringLiteral(" Bytes");
        m_strDate = dateTimeToString(m_image.getImportedDateTime(), getDateTimeFormat(false));
    }
    // Runs last because it reads the raw tag texts stored by readDicomValues() and replaces them
    // with display texts.
    takePatientValues();
}

void CFileInformationDialog::readDicomValues()
{
    KpDICOMFile file;
    // On a failed load the tag-based strings are left as they were, yet gatherValues() still goes
    // on to the size and patient steps.
    if (file.loadFile(QFile::encodeName(m_strFilePath).constData()) != NSDICOMWRAPPER::eResultSuccess)
        return;
    m_strChartNo = getDicomTagText(file, dicomTag(0x0010, 0x0020));
    m_strName = getDicomTagText(file, dicomTag(0x0010, 0x0010));
    m_strGender = getDicomTagText(file, dicomTag(0x0010, 0x0040));
    m_strAge = getDicomTagText(file, dicomTag(0x0010, 0x1010));
    Uint16 rows = 0;
    Uint16 columns = 0;
    file.getUint16(dicomTag(0x0028, 0x0010), &rows);
    file.getUint16(dicomTag(0x0028, 0x0011), &columns);
    // Rows come first, so 1000 rows by 2000 columns gives "1000 x 2000 x 1".
    m_strDimension = QStringLiteral("%1 x %2 x %3").arg(rows).arg(columns).arg(1);
    const QDateTime acquired = findDicomDateTime(m_strFilePath);
    if (acquired.isValid())
        m_strDate = dateTimeToString(acquired, getDateTimeFormat(false));
    else
        m_strDate = msg("Not Exist");

    QString spacing = getDicomTagText(file, dicomTag(0x0028, 0x0030)).trimmed();
    // Pixel spacing is preferred; the imager's spacing at the detector is the fallback when that
    // tag is empty.
    if (spacing.isEmpty())
        spacing = getDicomTagText(file, dicomTag(0x0018, 0x1164)).trimmed();
    const QStringList values = spacing.split(QLatin1Char('\\'));
    // DICOM separates multiple values with a backslash. "0.125\0.125" splits into two parts and,
    // with a thickness of 0.5, yields three numbers before " mm". An empty text splits into one
    // part, which leaves the resolution unset.
    if (values.size() >= 2) {
        m_strResolution = formatDecimal(values.at(0).toDouble(), 3) + QStringLiteral(" x ") + formatDecimal(values.at(1).toDouble(), 3);
        const QString thickness = getDicomTagText(file, dicomTag(0x0018, 0x0050)).trimmed();
        if (!thickness.isEmpty())
            m_strResolution += QStringLiteral(" x ") + formatDecimal(thickness.toDouble(), 3);
        m_strResolution += QStringLiteral(" mm");
    }
    m_strKVp = getDicomTagText(file, dicomTag(0x0018, 0x0060));
    m_strMA = tubeCurrentText(file);
    const QString dose = getDicomTagText(file, dicomTag(0x0018, 0x115E)).trimmed();
    if (!dose.isEmpty())
        m_fDoseAreaProduct = dose.toFloat();
    m_strFileType = QStringLiteral("DCM");
}

void CFileInformationDialog::readPictureValues(bool is3D)
{
    // Tested before the 3D case, so a model with an unrecognised suffix reads "Unknown" rather
    // than "None".
    if (m_strFileType == msg("Unknown")) {
        m_strResolution = msg("Unknown");
        m_strDimension = msg("Unknown");
    } else if (is3D) {
        m_strResolution = msg("None");
        // An empty dimension makes fillFields() print "None" without the " pixels" suffix.
        m_strDimension.clear();
    } else {
        const QImage picture = kalvora::readPictureFile(m_strFilePath);
        // Qt stores dots per metre, and an inch is 0.0254 m: 11811 * 0.0254 = 299.9994, rounded to
        // 300 dpi.
        m_strResolution = QStringLiteral("%1 dpi").arg(qRound(picture.dotsPerMeterX() * 0.0254));
        m_strDimension = QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height());
    }
}

// Routes both patient sources through makePatientDisplayInfo(), so they are presented alike. The
// name, number, gender and age members are input and output here; a second call would feed display
// text back in as tag data.
void CFileInformationDialog::takePatientValues()
{
    CPatientInfo patient;
    bool ageKnown = true;
    if (m_bIsDicom) {
        patient.setChartNo(m_strChartNo);
        QString firstName;
        QString lastName;
        splitDicomPersonName(m_strName, &firstName, &lastName);
        patient.setFirstName(firstName);
        patient.setLastName(lastName);
        patient.setGender(m_strGender);
        QString digits = m_strAge;
        // Keeps the digits of the age text: "045Y" becomes "045", then 45. With no digits toInt()
        // gives 0, so ageKnown records that this 0 is not a real age.
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        ageKnown = !digits.isEmpty();
        patient.setAge(digits.toInt());
        m_pLblNotice->show();
    } else if (CPatientData* data = CCommonstore::getInstance().getPatientData()) {
        patient = data->getPatientInfo();
    }
    const SPatientDisplayInfo shown = makePatientDisplayInfo(patient);
    m_strChartNo = shown.strChartNo;
    m_strGender = shown.strGender;
    m_strName = formatPatientName(shown.strFirstName, shown.strLastName).trimmed();
    // A file without PatientAge has no age to show (nor to mask).
    m_strAge = ageKnown ? shown.strAge : QString();
}

// Copies the collected strings to the edits and puts the placeholder texts and units in at this
// last step, so an empty member still means "no value" until then.
void CFileInformationDialog::fillFields()
{
    auto set = [this](const char* name, const QString& value) {
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->setText(value);
    };
    const QString notExist = msg("Not Exist");
    set("edtPatientInfoNumber", m_strChartNo);
    set("edtPatientInfoGender", m_strGender);
    set("edtPatientInfoName", m_strName);
    set("edtPatientInfoAge", m_strAge.isEmpty() ? notExist : m_strAge + QStringLiteral("Y"));
    set("edtFileInfoType", m_strFileType);
    set("edtFileInfoDimension", m_strDimension.isEmpty() ? msg("None") : m_strDimension + QStringLiteral(" pixels"));
    set("edtFileInfoResolution", m_strResolution);
    set("edtFileInfoDataSize", m_strDataSize);
    set("edtFileInfoModality", m_strModality);
    set("edtFileInfoPosition", m_strPosition);
    set("edtAcquisitionDate", m_strDate);
    set("edtAcquisitionkVp", m_strKVp.isEmpty() ? notExist : m_strKVp);
    set("edtAcquisitionmA", m_strMA.isEmpty() ? notExist : m_strMA);
    // An empty result from the formatter, not a test of the number here, selects the "Not Exist"
    // text.
    const QString dose = doseAreaProductText(double(m_fDoseAreaProduct), doseUnit());
    set("edtAcquisitionDoze", dose.isEmpty() ? notExist : dose);
}

} // namespace kalvora
