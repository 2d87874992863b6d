/*
 * Lets the user choose what to export of the current patient and turns it into one zip, saved to a
 * chosen file or handed to the disc writer. An OK click empties the work folder m_tempFolder,
 * fills it with downloaded files while m_pExportData collects the matching index entries, writes
 * the index and zips the folder. The patient is collected before the recordsets and charts, and
 * the index is written after all three. What could not be fetched gathers in m_missing, and the
 * user is asked about it before anything is zipped. The index data lives for one click.
 */
#include "cpatientexportdialog.h"

#include "analyticsevents.h"
#include "appfolders.h"
#include "userfolders.h"
#include "zezedor/cgetpatientcharts.h"
#include "cpatientexportdata.h"
#include "cpatientexportwriter.h"
#include "transfer/cblockingcall.h"
#include "chttpclient.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "cziphelper.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "patientexportfiles.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "vtosto/crecordsetvtosto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include "cdurablefile.h"
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kalvora {

namespace {

// Returned by value, with a default CPatientInfo when there is no patient data, so callers read
// its fields without a null check.
CPatientInfo currentPatient()
{
    if (CPatientData* data = CCommonstore::getInstance().getPatientData())
        return data->getPatientInfo();
    return CPatientInfo();
}

// May be null, so callers test it before they read a path or a language from it.
CSettingData* settingData()
{
    return CCommonstore::getInstance().getSettingData();
}

// The application data folder, when it is one we may empty folders below.
QString appDataFolder()
{
    const QString folder = CCommonstore::getInstance().getAppDataLocation();
    // An empty result stands for no usable folder. The constructor then leaves m_tempFolder empty,
    // and an OK click stops with a message before anything is downloaded.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return QString();
    // cleanPath drops a trailing slash: "/data/app/" becomes "/data/app", and the constructor
    // makes "/data/app/patientExport/" of it without a doubled separator.
    return QDir::cleanPath(folder);
}

// Day text for the date in a recordset key, for example 2024-03-02. makeExportSummary reads it
// back from the index entry.
QString keyDateText(const QDate& date)
{
    return dateToString(date, QStringLiteral("yyyy-MM-dd"));
}

// Text to the second with no zone part, for example 2024-03-02T14:05:09. The image, analysis and
// simulation entry times in the index use it.
QString isoText(const QDateTime& dateTime)
{
    return dateTimeToString(dateTime, QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}

// These numbers are passed to CFileTransferHelper as the file type, so they have to agree with
// what it accepts and cannot be renumbered here alone.
constexpr int kTypeImage = 0;
constexpr int kTypeThumbnail = 1;
constexpr int kTypeTag = 2;
constexpr int kTypeProgramTag = 3;
constexpr int kTypeFaceModel = 4;
constexpr int kTypeBpt = 5;
// A base and not one fixed type: fetchPatientCharts adds the chart's chartType to it, so chartType
// 0 asks for type 7 and chartType 1 for type 8.
constexpr int kTypeChart = 7;
constexpr int kTypeChartThumbnail = 9;
constexpr int kTypePhoto = 10;

} // namespace

// The order counts. buildForm creates the widgets that the connections use, and the connections
// have to exist before initializeUI, whose click() calls reach the list and the field boxes only
// through the slots.
CPatientExportDialog::CPatientExportDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    buildForm();
    connect(buttonBox, &QDialogButtonBox::clicked, this, &CPatientExportDialog::slotClickedButtonBox);
    // clicked comes from the user or from click(), not from setChecked(). The Select All boxes and
    // the single boxes set each other with setChecked(), so with toggled instead, clearing one
    // field would clear Select All, and that would clear every other field.
    connect(chkExportPatientAll, &QCheckBox::clicked, this, &CPatientExportDialog::slotClickedChkInfoAll);
    connect(chkExportPatientRecordsetAll, &QCheckBox::clicked, this, &CPatientExportDialog::slotClickedChkRecordsetAll);
    connect(chkExportPatientFilePWShow, &QCheckBox::clicked, this, &CPatientExportDialog::slotClickedChkShowPW);
    // Select All is worked out afresh after each click: of the 14 boxes, clearing one clears it
    // and ticking the last open one sets it again. The Select All box is a child of the dialog and
    // not of the group, so findChildren does not count it among them.
    for (QCheckBox* box : grbPatientInfo->findChildren<QCheckBox*>()) {
        connect(box, &QCheckBox::clicked, this, [this]() {
            bool all = true;
            for (QCheckBox* other : grbPatientInfo->findChildren<QCheckBox*>())
                all = all && other->isChecked();
            chkExportPatientAll->setChecked(all);
        });
    }
    connect(listWidgetRecordSet, &QListWidget::itemClicked, this, [this]() {
        // Starts from count() > 0 because the loop alone would call an empty list fully ticked.
        bool all = listWidgetRecordSet->count() > 0;
        for (int i = 0; i < listWidgetRecordSet->count(); ++i)
            all = all && listWidgetRecordSet->item(i)->checkState() == Qt::Checked;
        chkExportPatientRecordsetAll->setChecked(all);
    });
    initializeUI();

    // m_tempFolder ends with a slash on purpose: the other methods append bare file names to it
    // directly.
    const QString appData = appDataFolder();
    if (!appData.isEmpty())
        m_tempFolder = appData + QStringLiteral("/patientExport/");
    // Clears what an earlier export left in the folder, including a zip that was kept for the disc
    // writer.
    cleanTempFolder(false);
}

CPatientExportDialog::~CPatientExportDialog() = default;

// Creates the widgets from top to bottom in the order they are shown. Each one has the dialog or a
// container inside it as its parent, so Qt deletes them with the dialog and no member needs a
// delete.
void CPatientExportDialog::buildForm()
{
    setObjectName(QStringLiteral("CPatientExportDialog"));
    setWindowTitle(msg("EXPORT"));
    resize(584, 757);
    setFixedWidth(584);

    auto* layout = new QVBoxLayout(this);
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(msg(text), this); // placed by the layout below
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Takes the parent as an argument, unlike label: the boxes for the personal fields must be
    // children of grbPatientInfo, since that is where findChildren looks for them.
    auto check = [](QWidget* parent, const char* name, const char* text) {
        auto* box = new QCheckBox(msg(text), parent);
        box->setObjectName(QLatin1String(name));
        return box;
    };

    // Destination.
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(label("lblExportFileTypeTitle", "Save File Type"));
    rdoExportLocal = new QRadioButton(msg("Local Disk"), this);
    rdoExportLocal->setObjectName(QStringLiteral("rdoExportLocal"));
    rdoExportLocal->setChecked(true);
    rdoExportCD = new QRadioButton(msg("CD/DVD"), this);
    rdoExportCD->setObjectName(QStringLiteral("rdoExportCD"));
    typeRow->addWidget(rdoExportLocal);
    typeRow->addWidget(rdoExportCD);
    typeRow->addStretch();
    layout->addLayout(typeRow);
    chkExportPatientChart = check(this, "chkExportPatientChart", "Add Patient Chart");
    chkExportPatientChart->setChecked(true);
    layout->addWidget(chkExportPatientChart);

    // Recordsets.
    auto* recordsetRow = new QHBoxLayout;
    recordsetRow->addWidget(label("lblExportPatientRecordsetTitle", "Treatment Recordset"));
    recordsetRow->addStretch();
    chkExportPatientRecordsetAll = check(this, "chkExportPatientRecordsetAll", "Select All");
    recordsetRow->addWidget(chkExportPatientRecordsetAll);
    layout->addLayout(recordsetRow);
    listWidgetRecordSet = new QListWidget(this);
    listWidgetRecordSet->setObjectName(QStringLiteral("listWidgetRecordSet"));
    // The stretch of 1 gives the list the spare height when the dialog is made taller; only the
    // width is fixed.
    layout->addWidget(listWidgetRecordSet, 1);
    chkExportImageInformation = check(this, "chkExportImageInformation", "Add Image Information File");
    layout->addWidget(chkExportImageInformation);

    // Personal fields.
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(label("lblPatientInformation", "Patient Information"));
    infoRow->addStretch();
    chkExportPatientAll = check(this, "chkExportPatientAll", "Select All");
    infoRow->addWidget(chkExportPatientAll);
    layout->addLayout(infoRow);
    grbPatientInfo = new QGroupBox(this);
    grbPatientInfo->setObjectName(QStringLiteral("grbPatientInfo"));
    auto* fields = new QGridLayout(grbPatientInfo);
    // Pairs the address of each member with its object name and text, so that one loop creates the
    // boxes and stores them in the members. The order of this list is the order on the form.
    const QList<QPair<QCheckBox**, QPair<const char*, const char*>>> boxes = {
        {&chkExportPatientNme, {"chkExportPatientNme", "Name"}},
        {&chkExportPatientBirth, {"chkExportPatientBirth", "Date of Birth"}},
        {&chkExportPatientGender, {"chkExportPatientGender", "Gender"}},
        {&chkExportPatientSocialID, {"chkExportPatientSocialID", "Social ID"}},
        {&chkExportPatientAddress, {"chkExportPatientAddress", "Address"}},
        {&chkExportPatientZipCode, {"chkExportPatientZipCode", "Zip Code"}},
        {&chkExportPatientEmail, {"chkExportPatientEmail", "Email"}},
        {&chkExportPatientMobile, {"chkExportPatientMobile", "Mobile"}},
        {&chkExportPatientPhone, {"chkExportPatientPhone", "Phone"}},
        {&chkExportPatientJob, {"chkExportPatientJob", "Job"}},
        {&chkExportPatientRace, {"chkExportPatientRace", "Race"}},
        {&chkExportPatientDoctor_1, {"chkExportPatientDoctor_1", "Doctor 1"}},
        {&chkExportPatientDoctor_2, {"chkExportPatientDoctor_2", "Doctor 2"}},
        {&chkExportPatientPhoto, {"chkExportPatientPhoto", "Profile Photo"}}};
    for (int i = 0; i < boxes.size(); ++i) {
        *boxes.at(i).first = check(grbPatientInfo, boxes.at(i).second.first, boxes.at(i).second.second);
        // Three boxes to a row: index 4, Address, goes to row 1, column 1, and index 13, Profile
        // Photo, to row 4, column 1.
        fields->addWidget(*boxes.at(i).first, i / 3, i % 3);
    }
    layout->addWidget(grbPatientInfo);

    // Format and password.
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(label("lblExportPatientFileFormat", "File Format"));
    cmbExportPatientFormat = new QComboBox(this);
    cmbExportPatientFormat->setObjectName(QStringLiteral("cmbExportPatientFormat"));
    cmbExportPatientFormat->setItemDelegate(new QStyledItemDelegate(cmbExportPatientFormat));
    cmbExportPatientFormat->addItem(QStringLiteral("ZIP"));
    formatRow->addWidget(cmbExportPatientFormat);
    formatRow->addWidget(label("lblExportPatientFilePWTitle", "Password"));
    edtlExportPatientFilePW = new QLineEdit(this);
    edtlExportPatientFilePW->setObjectName(QStringLiteral("edtlExportPatientFilePW"));
    edtlExportPatientFilePW->setEchoMode(QLineEdit::Password);
    // The line edit cuts longer input, typed or pasted, at 12 characters.
    edtlExportPatientFilePW->setMaxLength(12);
    formatRow->addWidget(edtlExportPatientFilePW);
    chkExportPatientFilePWShow = check(this, "chkExportPatientFilePWShow", "Show Password");
    formatRow->addWidget(chkExportPatientFilePWShow);
    layout->addLayout(formatRow);

    // Anonymisation.
    wdgAnonymize = new QWidget(this);
    wdgAnonymize->setObjectName(QStringLiteral("wdgAnonymize"));
    auto* anonymizeRow = new QHBoxLayout(wdgAnonymize);
    anonymizeRow->setContentsMargins(0, 0, 0, 0);
    auto* anonymizeTitle = new QLabel(msg("Anonymize Patient Information"), wdgAnonymize);
    anonymizeTitle->setObjectName(QStringLiteral("lblExportAnonymizeTitle"));
    anonymizeRow->addWidget(anonymizeTitle);
    rdoExportAnonymizeUse = new QRadioButton(msg("Use"), wdgAnonymize);
    rdoExportAnonymizeUse->setObjectName(QStringLiteral("rdoExportAnonymizeUse"));
    rdoExportAnonymizeUse->setChecked(true);
    rdoExportAnonymizeNot = new QRadioButton(msg("Not Use"), wdgAnonymize);
    rdoExportAnonymizeNot->setObjectName(QStringLiteral("rdoExportAnonymizeNot"));
    anonymizeRow->addWidget(rdoExportAnonymizeUse);
    anonymizeRow->addWidget(rdoExportAnonymizeNot);
    anonymizeRow->addStretch();
    layout->addWidget(wdgAnonymize);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    translateButtonBox(buttonBox);
    layout->addWidget(buttonBox);
}

// Fills the list and sets the starting choices. There is one item for each recordset in the order
// of getRecordsets(), and no key is stored in the item. collectRecordSetInfo matches the two by
// position again, so sorting or filtering the items alone would export other recordsets than the
// ticked ones.
void CPatientExportDialog::initializeUI()
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("Patient Information Export start initializeUI"));
    CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData();
    const QVector<CRecordset> list = recordsets ? recordsets->getRecordsets() : QVector<CRecordset>();
    m_recordsetCount = list.size();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Patient Information Export RecordSet size %1").arg(list.size()));
    for (const CRecordset& recordset : list) {
        auto* item = new QListWidgetItem(recordset.toString(CRecordset::eSimpleFormat), listWidgetRecordSet); // the list owns it
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // click() and not setChecked(), so that the slot runs and ticks the items. Without recordsets
    // the box stays clear.
    if (!list.isEmpty())
        chkExportPatientRecordsetAll->click();
    chkExportPatientAll->click();

    // Where anonymised export is not offered, the choice is moved to Not Use and hidden, and
    // adjustSize takes back the height it used.
    if (!isAnonymizeExport()) {
        rdoExportAnonymizeUse->setChecked(false);
        rdoExportAnonymizeNot->setChecked(true);
        wdgAnonymize->hide();
        adjustSize();
    }
}

void CPatientExportDialog::slotClickedChkInfoAll(bool checked)
{
    for (QCheckBox* box : grbPatientInfo->findChildren<QCheckBox*>())
        box->setChecked(checked);
}

// Changing the check state here sends no itemClicked, so the handler that works out Select All
// does not run halfway through the loop.
void CPatientExportDialog::slotClickedChkRecordsetAll(bool checked)
{
    for (int i = 0; i < listWidgetRecordSet->count(); ++i)
        listWidgetRecordSet->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Changes only how the password is displayed; createZipFile reads the typed text in either mode.
void CPatientExportDialog::slotClickedChkShowPW(bool checked)
{
    edtlExportPatientFilePW->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

// Needs both the setting and the Use button. The collecting methods ask this and not the button,
// so the form alone cannot turn anonymisation on where it is not offered.
bool CPatientExportDialog::isAnonymize() const
{
    return isAnonymizeExport() && rdoExportAnonymizeUse->isChecked();
}

// With false, an existing folder is removed together with its contents and a missing one is
// created, so a caller that needs the folder afterwards has to make it again. With true, the
// folder stays and only a real directory named zip is left in it.
void CPatientExportDialog::cleanTempFolder(bool keepDiscZip)
{
    // Only below an absolute application data folder: an empty one would
    // make the work folder relative to wherever the program runs.
    if (m_tempFolder.isEmpty())
        return;
    QDir folder(m_tempFolder);
    if (!keepDiscZip) {
        if (folder.exists())
            folder.removeRecursively();
        else
            QDir().mkpath(m_tempFolder);
        return;
    }
    // The disc writer reads the zip after it was started; the next export
    // (or this one's next click) removes it.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // A link is treated as an entry and not as a folder: even one named zip goes to
        // QFile::remove, so the contents of a linked folder elsewhere are not emptied through it.
        if (entry.isDir() && !entry.isSymLink() && entry.fileName() == QLatin1String("zip"))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

// Handles one click from start to end. A button without the accept role goes to the base class,
// and the work folder is cleaned after it. An accepted click collects first and then takes one of
// the two destinations; if collecting fails or the user declines, the dialog stays open with the
// choices as they were. All three branches meet again at the cleanup below.
void CPatientExportDialog::slotClickedButtonBox(QAbstractButton* button)
{
    if (buttonBox->buttonRole(button) != QDialogButtonBox::AcceptRole) {
        CUIFXDialogBase::slotClickedButtonBox(buttonBox, button);
        cleanTempFolder(!m_discZipPath.isEmpty());
        m_pExportData.reset();
        return;
    }
    // Checked before any work, because with an empty m_tempFolder the paths built from it would be
    // relative and downloads would land in the current directory.
    if (m_tempFolder.isEmpty()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Patient export has no application data folder"));
        showMessageBox(msg("Patient Information"), msg("Failed to export patient info. Please contact our support!"), 1,
                       this);
        return;
    }
    // An earlier click ended with reset(), so this one starts with an empty index. Keeping the old
    // object would list the recordsets of a first attempt a second time.
    if (!m_pExportData) {
        m_pExportData = std::make_unique<CPatientExportData>();
        m_pExportData->setName(QStringLiteral("Test"));
        m_pExportData->setVersion(QStringLiteral("1"));
        m_pExportData->setLocale(QStringLiteral("ko_KR"));
    }
    // The work below can run an event loop, for the file dialog for example. With the buttons off,
    // a second click cannot start another export that empties the folder while this one is using
    // it.
    buttonBox->setEnabled(false);
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("Patient Information Export OK btn clicked"));
    // Cleared first, so that the cleanup at the end keeps the zip folder only when exportToDisc
    // has set the path during this click.
    m_discZipPath.clear();
    cleanTempFolder(false);
    // cleanTempFolder(false) removes an existing folder itself, so it has to be made again before
    // the downloads are written into it.
    QDir().mkpath(m_tempFolder);
    if (!collectPatientExportInfo()) {
        buttonBox->setEnabled(true);
    } else if (rdoExportLocal->isChecked()) {
        // False means that no file was chosen. The dialog then stays open, and the next OK click
        // collects everything again.
        if (exportToLocalDisk())
            accept();
        buttonBox->setEnabled(true);
    } else {
        exportToDisc(button);
        buttonBox->setEnabled(true);
    }
    // Runs whichever branch was taken, so the patient's downloaded files do not stay behind after
    // a cancelled or failed export. Only the zip for the disc writer is spared.
    cleanTempFolder(!m_discZipPath.isEmpty());
    m_pExportData.reset();
}

// Returns true when the folder is ready to be zipped. Two kinds of trouble are kept apart: a step
// that returns false ends the export with its own message, while single items that could not be
// fetched go to m_missing and are put to the user as one question at the end.
bool CPatientExportDialog::collectPatientExportInfo()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_missing.clear();
    // Has to come before the recordsets: the information file of an image that is not a dcm file
    // is made from m_pExportData->getPatient().
    collectPatientInfo();
    bool ok = collectRecordSetInfo();
    if (ok) {
        ok = fetchPatientCharts();
        if (!ok) {
            // Qt keeps override cursors as a stack. The wait cursor is taken off so that the
            // message box shows a normal pointer, then put back so that the single restore after
            // the index is written still has its counterpart.
            QApplication::restoreOverrideCursor();
            showMessageBox(msg("WARNING"), msg("Failed to import the patient chart."), 2, this);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else {
        QApplication::restoreOverrideCursor();
        showMessageBox(msg("WARNING"), msg("Please select at least one recordset."), 2, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Comes after the patient, the recordsets and the charts, because the writer takes its content
    // from m_pExportData as it stands at this moment. When ok is already false, the result is not
    // looked at.
    const bool written = writePatientExportTempXmlFile();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("collectPatientExportInfo Finished!"));
    QApplication::restoreOverrideCursor();
    if (!ok)
        return false;
    if (!written) {
        showMessageBox(msg("Patient Information"), msg("Failed to export patient info. Please contact our support!"), 1,
                       this);
        return false;
    }
    if (!m_missing.isEmpty()) {
        // The package would lack these: the user decides before it is made.
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Patient export is missing: %1").arg(m_missing.join(QStringLiteral(", "))));
        const QString text = msg("These could not be fetched from the server and would be missing from the package:")
                             + QStringLiteral("\n") + m_missing.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                             + msg("Export the package without them?");
        // Any answer other than Accepted counts as no, and closing the box is no consent either.
        if (showMessageBox(msg("WARNING"), text, 2, this, true, true) != QDialog::Accepted)
            return false;
    }
    return true;
}

// A personal field ends in one of three ways: not ticked, it stays unset; ticked, it takes the
// stored value; ticked with anonymisation, it is set to an empty text and named in the withheld
// list. A new field therefore needs a line here and an entry in that list, or the index would show
// it as empty without saying that it was left out.
void CPatientExportDialog::collectPatientInfo()
{
    const CPatientInfo patient = currentPatient();
    const bool anonymize = isAnonymize();
    auto value = [anonymize](const QString& text) { return anonymize ? QString() : text; };
    CPatientExportItem item;
    if (chkExportPatientNme->isChecked()) {
        item.setFirstName(value(patient.getFirstName()));
        item.setLastName(value(patient.getLastName()));
        item.setMiddleName(value(patient.getMiddleName()));
    }
    if (chkExportPatientBirth->isChecked())
        item.setDOB(value(dateToString(patient.getDateOfBirth(), QStringLiteral("yyyy-MM-dd"))));
    if (chkExportPatientGender->isChecked())
        item.setGender(value(patient.getGender()));
    if (chkExportPatientSocialID->isChecked())
        item.setSocialID(value(patient.getSocialID()));
    if (chkExportPatientAddress->isChecked())
        item.setAddress(value(patient.getAddress()));
    if (chkExportPatientZipCode->isChecked())
        item.setZip(value(patient.getZipCode()));
    if (chkExportPatientEmail->isChecked())
        item.setEmail(value(patient.getEmail()));
    if (chkExportPatientMobile->isChecked())
        item.setMobile(value(patient.getMobile()));
    if (chkExportPatientPhone->isChecked())
        item.setPhone(value(patient.getPhone()));
    if (chkExportPatientJob->isChecked())
        item.setJob(value(patient.getJob()));
    if (chkExportPatientRace->isChecked())
        item.setRace(value(patient.getRace()));
    if (anonymize) {
        // The index says what it leaves out, so a merge keeps the stored values.
        const QList<QPair<QCheckBox*, const char*>> fields {
            {chkExportPatientNme, "FirstName LastName MiddleName"}, {chkExportPatientBirth, "DOB"},
            {chkExportPatientGender, "Gender"}, {chkExportPatientSocialID, "SocialID"},
            {chkExportPatientAddress, "Address"}, {chkExportPatientZipCode, "Zip"},
            {chkExportPatientEmail, "Email"}, {chkExportPatientMobile, "Mobile"},
            {chkExportPatientPhone, "Phone"}, {chkExportPatientJob, "Job"}, {chkExportPatientRace, "Race"}};
        QStringList withheld;
        for (const auto& field : fields)
            if (field.first->isChecked())
                withheld << QString::fromLatin1(field.second);
        // With only Name and Date of Birth ticked this is "FirstName LastName MiddleName DOB".
        // Fields that are not ticked are not named.
        item.setWithheld(withheld.join(QLatin1Char(' ')));
    }
    item.setChartNo(patient.getChartNo());
    // Neither names the person: they go as the record has them.
    item.setClassification(patient.getClassification());
    // An invalid time is left unset, since toString would only give an empty text for it.
    if (patient.getRegisteredDateTime().isValid())
        item.setRegisteredDateTime(patient.getRegisteredDateTime().toString(Qt::ISODate));
    const QStringList doctors = patient.getDoctorList();
    QStringList exported;
    // The size checks protect at(): a patient with one doctor has no index 1, even when Doctor 2
    // is ticked.
    if (chkExportPatientDoctor_1->isChecked() && !doctors.isEmpty())
        exported << doctors.at(0);
    if (chkExportPatientDoctor_2->isChecked() && doctors.size() > 1)
        exported << doctors.at(1);
    item.setDoctors(exported);
    if (chkExportPatientPhoto->isChecked() && !patient.getPhotoIDName().isEmpty()) {
        const QString photo = patient.getPhotoIDName();
        // The name is appended to m_tempFolder and becomes a path to write to, so anything but a
        // bare file name is refused. The photo is then reported as missing and its name is not put
        // in the index.
        if (!patientexport::isBareFileName(photo)) {
            m_missing << msg("Profile Photo") + QStringLiteral(" (") + photo + QLatin1Char(')');
        } else {
            item.setPhotoId(photo);
            if (!QFileInfo::exists(m_tempFolder + photo)) {
                const int result = CFileTransferHelper::downloadPatientFileFromServer(
                    CCommonstore::getInstance().getHttpClient(), kTypePhoto, photo, m_tempFolder);
                if (result != 0) {
                    Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                               QStringLiteral("Download Patient photoID from server failed %1 : %2")
                                                   .arg(photo, QString::number(result)));
                    m_missing << msg("Profile Photo") + QStringLiteral(" (") + photo + QLatin1Char(')');
                }
            }
        }
    }
    m_pExportData->setPatient(item);
}

// Returns 0 when the file was fetched or is already there. Failures are entered in m_missing here,
// so callers need the result only for the log or to skip an entry. With always set, the server is
// asked even when a copy exists. The text in what is the label the user reads, as in "Image
// (a.dcm)".
int CPatientExportDialog::fetchFile(int fileType, const QString& name, bool always, bool optional, const QString& what)
{
    if (!patientexport::isBareFileName(name)) {
        m_missing << QStringLiteral("%1 (%2)").arg(what, name);
        return CFileTransferHelper::kRefused;
    }
    // If two ticked recordsets name the same image, the second one finds the copy fetched for the
    // first and does not download it again.
    if (!always && QFileInfo::exists(m_tempFolder + name))
        return 0;
    kprestclient::CReadState read;
    const int result = CFileTransferHelper::downloadPatientFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                                          fileType, name, m_tempFolder, &read);
    // An optional file is forgiven only when the read state is isNone(). If its download failed in
    // another way it is reported like a required one, because the package might then lack
    // something that exists.
    if (result != 0 && !(optional && read.isNone()))
        m_missing << QStringLiteral("%1 (%2)").arg(what, name);
    return result;
}

// Returns false in one case only, when nothing is ticked. Other trouble goes to m_missing and the
// result is true, which leaves the decision to the user.
bool CPatientExportDialog::collectRecordSetInfo()
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    const QVector<CRecordset> recordsets = data ? data->getRecordsets() : QVector<CRecordset>();
    const int items = listWidgetRecordSet->count();
    Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                               QStringLiteral("Patient Information Export collectRecordSetInfo - %1 %2")
                                   .arg(items)
                                   .arg(recordsets.size()));
    bool anyChecked = false;
    for (int i = 0; i < items; ++i)
        anyChecked = anyChecked || listWidgetRecordSet->item(i)->checkState() == Qt::Checked;
    if (!anyChecked)
        return false;
    // The items were made when the dialog was built, while the recordsets are read now. With 3
    // items and 4 recordsets, for example, a position no longer tells which recordset was ticked,
    // so none is exported.
    if (!data || items != recordsets.size() || items == 0) {
        // The items stand for the recordsets by position: a changed list
        // would export other recordsets than the ones ticked.
        m_missing << msg("The recordsets (the patient's recordset list changed while the dialog was open)");
        return true;
    }
    const bool information = chkExportImageInformation->isChecked();
    for (int i = 0; i < items; ++i) {
        if (listWidgetRecordSet->item(i)->checkState() != Qt::Checked)
            continue;
        // recordsets is this method's own vector, so the reference stays valid whatever the loads
        // below do to the data object behind it.
        const CRecordset& recordset = recordsets.at(i);
        const SRecordsetKey key = recordset.getRecordsetKey();
        CPatientExportRecordSet record;
        record.setStage(recordset.getStage());
        record.setCreatedDate(keyDateText(key.createdDate));
        record.setSeqNo(key.number);
        record.setClassification(recordset.getClassification());
        record.setDentalAge(recordset.getDentalAge());
        record.setDescription(recordset.getDescription());

        // A failed load is reported but does not end the export; the entries used below are the
        // ones the data object holds afterwards.
        if (data->loadRecordsetVTOSTODataListFromServer(key) != 0)
            m_missing << msg("Simulation entries of %1").arg(recordset.toString(CRecordset::eSimpleFormat));
        const QVector<CRecordsetVTOSTO> entries = data->getRecordsetVTOSTODataList(key);
        for (const CRecordsetVTOSTO& entry : entries)
            Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                       QStringLiteral("Patient Export CRecordsetVTOSTO name %1 - created date %2")
                                           .arg(entry.getName(), isoText(entry.getCreatedDateTime())));
        // The tab loads a recordset's images when it shows them; an export
        // of one not shown yet loads them here.
        if (!data->readyRecordsetImages(key) && data->loadRecordsetImagesFromServer(key) != 0)
            m_missing << msg("Images of %1").arg(recordset.toString(CRecordset::eSimpleFormat));
        const QVector<CRecordsetImage> images = data->getRecordsetImages(key);
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("Patient Information Export recordset %1 image size %2")
                                       .arg(recordset.getStage(), QString::number(images.size())));
        for (const CRecordsetImage& source : images) {
            // The continue comes before addImage, so a refused image is left out of the index as
            // well as the folder.
            if (!patientexport::isBareFileName(source.getFileName())) {
                m_missing << msg("Image") + QStringLiteral(" (") + source.getFileName() + QLatin1Char(')');
                continue;
            }
            CPatientExportImage image;
            image.setModality(source.getModality());
            image.setFileName(source.getFileName());
            image.setImportedDatetime(isoText(source.getImportedDateTime()));
            image.setRegisteredImageFileName(source.getRegisteredFileName());
            image.setIsAnalyzed(source.isTraced());
            image.setAnalyzedDateTime(isoText(source.getTracedDateTime()));
            // The downloads have to come first: the information text of a dcm image is read from
            // the local file, and anonymising works on the local copies.
            collectImageFiles(record, key, image);
            if (information) {
                const QString infoName = patientexport::informationFileName(image.getFileName());
                if (!infoName.isEmpty()) {
                    const QString imagePath = m_tempFolder + image.getFileName();
                    // suffix() is the text after the last dot and case is ignored, so scan.1.DCM
                    // is read as a DICOM file. The information for other images comes from the
                    // patient and image entries of the index.
                    const QString text = QFileInfo(image.getFileName()).suffix().compare(QLatin1String("dcm"), Qt::CaseInsensitive) == 0
                                             ? patientexport::dicomInformationText(imagePath, isAnonymize())
                                             : patientexport::recordInformationText(m_pExportData->getPatient(), image,
                                                                                    isAnonymize());
                    if (!patientexport::writeInformationFile(m_tempFolder + infoName, text, getOwner()))
                        m_missing << msg("Image Information File") + QStringLiteral(" (") + infoName + QLatin1Char(')');
                }
            }
            // Stands after the information file on purpose: this step can change or remove the
            // image that the DICOM text is read from.
            if (isAnonymize())
                anonymizeImageFiles(key, image.getFileName());
            const QString name = image.getFileName();
            // Only these two modalities ask for this file. It is optional, so a photo the server
            // has none for causes no question to the user.
            if (image.getModality() == QLatin1String("Photo_Lateral") || image.getModality() == QLatin1String("Photo_PA")) {
                const QString bpt = patientexport::bptName(name, key);
                const int result = fetchFile(kTypeBpt, bpt, true, true, msg("3D photo file"));
                Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                           QStringLiteral("Patient Information Export record download BPT file at %1 %2")
                                               .arg(bpt, QString::number(result)));
            }
            // Decided by the file's suffix and not by its modality, so it can apply in addition to
            // the case above or the one below.
            if (QFileInfo(name).suffix().compare(QLatin1String("3dp"), Qt::CaseInsensitive) == 0) {
                const QString fg = patientexport::recordsetKeyName(name, key, QStringLiteral("fg"));
                const int result = fetchFile(kTypeFaceModel, fg, true, true, msg("Face model file"));
                Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                           QStringLiteral("Patient Information Export record download FG file at %1 %2")
                                               .arg(fg, QString::number(result)));
            }
            // The simulation entries belong to the recordset but are stored under its images. Each
            // Cephalo_Lateral image gets the full list, so two such images and three entries make
            // six in the index.
            if (image.getModality() == QLatin1String("Cephalo_Lateral")) {
                for (const CRecordsetVTOSTO& entry : entries) {
                    CPatientExportItem vtosto;
                    vtosto.setName(entry.getName());
                    vtosto.setCreatedDatetime(isoText(entry.getCreatedDateTime()));
                    vtosto.setUpdatedDatetime(isoText(entry.getUpdatedDateTime()));
                    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                               QStringLiteral("Patient Export add CRecordsetVTOSTO name %1 - created date time %2")
                                                   .arg(entry.getName(), vtosto.getCreatedDatetime()));
                    image.addVTOSTO(vtosto);
                }
            }
            record.addImage(image);
        }
        m_pExportData->addRecordSet(record);
    }
    return true;
}

// Fetches an image with its two thumbnails and two tag files. Only the image itself is required.
// The image and the thumbnails are reused when already in the folder, while the tag files are
// asked for every time. The results serve only the log, since fetchFile has noted by itself what
// is missing.
void CPatientExportDialog::collectImageFiles(const CPatientExportRecordSet&, const SRecordsetKey& key,
                                             CPatientExportImage& image)
{
    // The caller has already checked that this is a bare file name; the names of the other four
    // files are derived from it.
    const QString name = image.getFileName();
    int result = fetchFile(kTypeImage, name, false, false, msg("Image"));
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Patient Information Export record download image modality %1 at %2 %3")
                                   .arg(image.getModality(), m_tempFolder + name, QString::number(result)));
    const QString x9Thumb = CThumbnailManager::getThumbnailFileNameFromImage(name);
    result = fetchFile(kTypeThumbnail, x9Thumb, false, true, msg("Thumbnail"));
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Patient Information Export record download x9 thumb image at %1 %2")
                                   .arg(m_tempFolder + x9Thumb, QString::number(result)));
    // Asked for by image and recordset key, while the x9 names come from the image name alone. The
    // two tag files below differ in the same way.
    const QString thumb = CThumbnailManager::getThumbnailFileName(name, key);
    result = fetchFile(kTypeThumbnail, thumb, false, true, msg("Thumbnail"));
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Patient Information Export record download thumb image at %1 %2")
                                   .arg(m_tempFolder + thumb, QString::number(result)));
    const QString x9Tag = CRecordsetImage::getX9TagFileName(name);
    result = fetchFile(kTypeTag, x9Tag, true, true, msg("Tag file"));
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Patient Information Export record download X9 Tag file at %1 %2")
                                   .arg(x9Tag)
                                   .arg(result));
    const QString tag = CRecordsetImage::getKVATagFileName(key, name);
    result = fetchFile(kTypeProgramTag, tag, true, true, msg("Tag file"));
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Patient Information Export record download Kalvora Tag file at %1 %2")
                                   .arg(tag, QString::number(result)));
}

void CPatientExportDialog::anonymizeImageFiles(const SRecordsetKey& key, const QString& name)
{
    // The identity goes from the image and its tags as from the index; a
    // file that keeps it is not packed.
    for (const QString& file : {name, CRecordsetImage::getX9TagFileName(name), CRecordsetImage::getKVATagFileName(key, name)}) {
        const QString path = m_tempFolder + file;
        // A file that is not in the folder, such as an optional tag file the server did not have,
        // is passed over without a report.
        if (!QFileInfo::exists(path) || patientexport::anonymizePackageFile(path, getOwner()))
            continue;
        // The zip is made from this folder, so deleting the file is what keeps it out of the
        // package. The entry in m_missing tells the user before the zip is made.
        QFile::remove(path);
        m_missing << msg("Anonymized file") + QStringLiteral(" (") + file + QLatin1Char(')');
    }
}

// False ends the export: there is no patient data, the request could not be sent or it came back
// with an error. True also covers an unticked box and a server that did not answer in time; the
// latter is noted in m_missing, so the user can still export without the charts.
bool CPatientExportDialog::fetchPatientCharts()
{
    if (!chkExportPatientChart->isChecked())
        return true;
    CCommonstore& hub = CCommonstore::getInstance();
    if (!hub.getPatientData())
        return false;
    auto* request = new kpquellarclient::zezedor::CGetPatientCharts(hub.getHttpClient()); // the wait disposes of it
    request->chartNo = currentPatient().getChartNo();
    bool result = true;
    QVector<kpquellarclient::zezedor::SPatientChartInfo> charts;
    connect(request, &kpquellarclient::CApiBase::signalError, this, [this](QNetworkReply::NetworkError error) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                   QStringLiteral("Failed to fetch Patient chart file: %1").arg(int(error)));
    });
    // The call returns only when the wait is over, so the callback may use the local variables by
    // reference. It copies the chart list out at once, because the request belongs to the wait and
    // must not be used after it.
    const SServerWait wait = CBlockingCall::wait(request, CWaits::transfer(), [] {}, [&](bool ok, int networkError, int errorCode) {
        result = ok;
        if (ok)
            charts = request->patientCharts;
        else
            Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                       QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                           .arg(networkError)
                                           .arg(errorCode));
    });
    // result starts as true and only the callback changes it. The tests for an unsent request and
    // a timeout therefore come before the test of result, or a missing answer would pass for a
    // patient without charts.
    if (!wait.sent) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Critical, QStringLiteral("Failed to fetch Patient chart file"));
        return false;
    }
    if (wait.timedOut()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CGetPatientCharts : Not responding"));
        m_missing << msg("The patient charts (the server did not answer)");
        return true;
    }
    if (!result)
        return false;
    Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                               QStringLiteral("Fetch Patient chart file name succeeded: %1").arg(charts.size()));
    for (const auto& info : charts) {
        CPatientExportItem chart;
        chart.setCreatedDatetime(info.createdDateTime);
        chart.setUpdatedDatetime(info.updatedDateTime);
        chart.setChartType(info.chartType);
        chart.setFileName(info.chartFileName);
        // The failure is already in m_missing when the chart is skipped, so the user is still told
        // about it.
        if (fetchFile(kTypeChart + info.chartType, info.chartFileName, false, false, msg("Patient Chart")) != 0)
            continue; // a chart without its file is not listed
        // The thumbnail is optional and its result is ignored: the chart is listed with or without
        // it.
        if (patientexport::isBareFileName(info.chartFileName))
            fetchFile(kTypeChartThumbnail, patientexport::chartThumbnailName(info.chartFileName), false, true,
                      msg("Patient Chart"));
        m_pExportData->addChart(chart);
    }
    return true;
}

// Writes m_pExportData as the index file into the work folder, where it is packed with the
// downloads. The result is true only when opening, writing and committing have all succeeded.
bool CPatientExportDialog::writePatientExportTempXmlFile()
{
    const QString path = m_tempFolder + patientexport::indexFileName();
    kalvora::CDurableFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        CPatientExportWriter writer(m_pExportData.get());
        ok = writer.write(&file);
        ok = file.commit() && ok;
    }
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CPatientExportDialog writePatientExportTempXmlFile: %1 %2")
                                   .arg(ok ? 1 : 0)
                                   .arg(path));
    if (!ok)
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return ok;
}

// Saves the package under a name the user picks. The files have been collected by then, so
// cancelling here costs only the downloads, which the next OK click repeats.
bool CPatientExportDialog::exportToLocalDisk()
{
    CLocalSettingData* local = settingData() ? settingData()->getLocalSettingData() : nullptr;
    const QString start =
        getFileDialogStartFolder(local ? local->getLocalSelectedPath()->getLastPatientExportPath() : QString());
    // The name proposed on 2 March 2024 at 14:05:09 is 20240302_140509.zip, so exports in one
    // folder sort by time.
    const QString proposed = dateTimeToString(currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".zip");
    QFileDialog chooser(this, msg("Export"), start, msg("Zip") + QStringLiteral(" (*.zip)"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets this one: backup becomes backup.zip.
    chooser.setDefaultSuffix(QStringLiteral("zip"));
    chooser.selectFile(proposed);
    // value(0) gives an empty text for an empty list, so one test below covers both a cancelled
    // dialog and one that returned no name.
    const QString path = chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0).trimmed() : QString();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CPatientExportDialog save file path selected: %1").arg(path));
    if (path.isEmpty())
        return false;
    // Remembered before the zip is made, so the next export starts in this folder even if this one
    // fails.
    if (local)
        local->getLocalSelectedPath()->setLastPatientExportPath(QFileInfo(path).absolutePath());

    // Written whole or not at all, so a failure keeps whatever was under the chosen name.
    const int result = createZipFile(path);
    // The zip is made or has failed, so the collected files have served their purpose. They go
    // before a message box can keep them on disk while it waits. m_pExportData stays, because the
    // summary below still reads it.
    cleanTempFolder(false);
    if (result != 0)
        showMessageBox(msg("Patient Information"), msg("Failed to export patient info. Please contact our support!"), 1,
                       this);
    else
        postAnalyticsEvent(eDataExport, makeExportSummary());
    return true;
}

// Makes the zip in the one subfolder that cleanTempFolder(true) spares and starts the disc writer
// without waiting for it. m_discZipPath is set only after a successful start, so after a failure
// the cleanup in slotClickedButtonBox removes the whole folder.
void CPatientExportDialog::exportToDisc(QAbstractButton* button)
{
    const QString zipFolder = m_tempFolder + QStringLiteral("zip");
    QDir(zipFolder).removeRecursively();
    QDir().mkpath(zipFolder);
    const QString zipPath = zipFolder + QDir::separator()
                            + dateTimeToString(currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".zip");
    if (createZipFile(zipPath) != 0) {
        showMessageBox(msg("Patient Information"), msg("Failed to export patient info. Please contact our support!"), 1,
                       this);
        CUIFXDialogBase::slotClickedButtonBox(buttonBox, button);
        return;
    }
    // Stays empty when there is no setting data; the argument is then just "-Locale:".
    QString language;
    if (CSettingData* settings = settingData())
        language = settings->refSharingSettingData().getEnvironment()->getLanguage();
    // The tool folder's program; ".exe" belongs to the Windows build.
    const QString program = toolDirectoryPath() + QStringLiteral("/Discwriter/Discwriter");
    const QStringList arguments = {QStringLiteral("-Locale:") + language,
                                   QStringLiteral("-LocalePath:") + getLocaleFolder(), zipPath};
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("Patient Information Export CD start: %1").arg(program));
    // The result tells whether the program was started, not whether a disc was written. The
    // program runs on after this dialog has closed, which is why its zip has to outlive the
    // export.
    if (!QProcess::startDetached(program, arguments)) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Cannot start %1").arg(program));
        showMessageBox(msg("WARNING"), msg("The disc writer could not be started."), 2, this);
        QDir(zipFolder).removeRecursively();
        return;
    }
    // Without this the cleanup that follows in slotClickedButtonBox would delete the zip while the
    // disc writer still needs it.
    m_discZipPath = zipPath;
    postAnalyticsEvent(eDataExport, makeExportSummary());
    accept();
}

// Packs the work folder for both destinations and returns 0 on success. The index must be written
// and the files anonymised before this call, since it takes them from the folder as they are.
int CPatientExportDialog::createZipFile(const QString& zipPath)
{
    // Held in a local variable because constData() points into it during the call. An empty field
    // is passed as a null pointer and not as an empty password.
    const QByteArray password = edtlExportPatientFilePW->text().toLocal8Bit();
    const int result = CZipHelper::zipFolder(QFile::encodeName(zipPath).constData(),
                                             QFile::encodeName(m_tempFolder).constData(), 1, nullptr, nullptr,
                                             password.isEmpty() ? nullptr : password.constData());
    if (result != 0)
        Logsink::GetInstance().Log(getOwner(), Logsink::Info, QStringLiteral("Creating Zip file is failed. - %1").arg(zipPath));
    return result;
}

// For chart number 1001 and one recordset with four images the text is "ChartNo: 1001, Export
// Patient: Initial 2024-03-02 (4 Images)". The recordset part needs m_pExportData, so this has to
// be called before the click ends with reset(); without the data only the chart number is
// returned.
QString CPatientExportDialog::makeExportSummary() const
{
    QString summary = QStringLiteral("ChartNo: %1").arg(currentPatient().getChartNo());
    if (!m_pExportData)
        return summary;
    // The three values go into one arg() call, which replaces them in a single pass. A stage text
    // that happens to contain %2 is then not filled in with the date.
    for (const CPatientExportRecordSet& recordSet : m_pExportData->getRecordSets())
        summary += QStringLiteral(", ")
                   + QStringLiteral("Export Patient: %1 %2 (%3 Images)")
                         .arg(recordSet.getStage(), recordSet.getCreatedDate(), QString::number(recordSet.getImages().size()));
    return summary;
}

} // namespace kalvora
