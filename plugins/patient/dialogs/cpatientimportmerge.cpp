// The merge half of the patient import: the side-by-side view of the package
// and the server patient of its chart number, the preview of what the ticks
// choose, and the merge upload. The upload never leaves the server with less
// than it had: what it replaces goes only after its replacement was stored.
#include "cpatientimportdialog.h"

#include "chttpclient.h"
#include "cpatientexportdata.h"
#include "cpatientimportsave.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "patientexportfiles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "sthumbnailinfo.h"
#include "thumbnail/crecordsethelper.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "vtosto/crecordsetvtosto.h"
#include "x9ds/simageinfo.h"
#include "zezedor/cgetpatientcharts.h"
#include "labeltext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora {

namespace {

// Fetched from the common store at each use and not owned here, so callers must not delete or keep
// it.
kprestclient::CHttpClient* client()
{
    return CCommonstore::getInstance().getHttpClient();
}

// Takes whole seconds without a zone, such as 2021-03-04T09:05:00. Text of another form gives an
// invalid QDateTime, not an error.
QDateTime isoDateTime(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}

// Builds the key that ties a package recordset to the server's: its day and its sequence number. A
// date not written as yyyy-MM-dd leaves an invalid day in the key.
SRecordsetKey keyOf(const CPatientExportRecordSet& recordSet)
{
    return SRecordsetKey(QDate::fromString(recordSet.getCreatedDate(), QStringLiteral("yyyy-MM-dd")), recordSet.getSeqNo());
}

const char kPatient[] = "Patient";
const int kThumbSize = 78;
// The key of the chart group, the same 2 that imageCategory returns for chart images. The chart
// panes hold their thumbnails under this key alone, so the two must change together.
const int kChartKey = 2;

// Ties a row of the form to its widgets, its slot and the package. The object part goes into the
// names of the check box, the edits and the slot, so a changed spelling here breaks the slot
// lookup in buildForm.
struct SFieldName {
    const char* object = nullptr; // the part after chkImportPatient / edtImportPatient
    const char* label = nullptr;
    const char* keys = nullptr;   // the package's keys of the field, one space between them
};

// In the order of CPatientImportDialog::EField.
const SFieldName kFieldNames[] = {
    {"Photo", QT_TRANSLATE_NOOP("messages", "Profile Photo"), "PhotoId"},
    {"Name", QT_TRANSLATE_NOOP("messages", "Name"), "FirstName LastName"},
    {"Gender", QT_TRANSLATE_NOOP("messages", "Gender"), "Gender"},
    {"Birth", QT_TRANSLATE_NOOP("messages", "Date of Birth"), "DOB"},
    {"Race", QT_TRANSLATE_NOOP("messages", "Race"), "Race"},
    {"Doctor1", QT_TRANSLATE_NOOP("messages", "Doctor 1"), "Doctors"},
    {"Doctor2", QT_TRANSLATE_NOOP("messages", "Doctor 2"), "Doctors"},
    {"Job", QT_TRANSLATE_NOOP("messages", "Job"), "Job"},
    {"SocialID", QT_TRANSLATE_NOOP("messages", "Social ID"), "SocialID"},
    {"Phone", QT_TRANSLATE_NOOP("messages", "Phone"), "Phone"},
    {"Mobile", QT_TRANSLATE_NOOP("messages", "Mobile"), "Mobile"},
    {"Email", QT_TRANSLATE_NOOP("messages", "Email"), "Email"},
    {"Address", QT_TRANSLATE_NOOP("messages", "Address"), "Address"},
    {"Zipcode", QT_TRANSLATE_NOOP("messages", "Zip Code"), "Zip"},
};

// The order "Select All" and the upload walk the fields in.
const CPatientImportDialog::EField kAllOrder[] = {
    CPatientImportDialog::eAddress, CPatientImportDialog::eZipcode, CPatientImportDialog::eBirth,
    CPatientImportDialog::eSocialID, CPatientImportDialog::ePhoto,  CPatientImportDialog::eRace,
    CPatientImportDialog::ePhone,   CPatientImportDialog::eDoctor2, CPatientImportDialog::eDoctor1,
    CPatientImportDialog::eGender,  CPatientImportDialog::eEmail,   CPatientImportDialog::eName,
    CPatientImportDialog::eMobile,  CPatientImportDialog::eJob,
};

// Read-only and not disabled, so a value can still be selected and copied from either side while
// the merge view is the one place that changes it.
QLineEdit* valueEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFrame(false);
    return edit;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Adds an empty widget to the column and returns its layout. It reserves a place between the
// titles that are laid out now, for thumbnail sets and chart panes that are made later, when the
// data is loaded.
QVBoxLayout* holder(const QString& widgetName, const QString& layoutName, QWidget* parent, QVBoxLayout* column)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(widgetName);
    auto* layout = new QVBoxLayout(widget);
    layout->setObjectName(layoutName);
    layout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(widget);
    return layout;
}

// The chart number label is handed out empty through the pointer; updateImportPatientInfoUI and
// updateKalvoraPatientInfoUI fill it once the patient is known.
QWidget* headerBar(const QString& name, const QString& titleName, const QString& title, const QString& chartName,
                   QLabel** chart, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    bar->setFixedHeight(30);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(label(titleName, title, bar));
    row->addStretch(1);
    *chart = label(chartName, QString(), bar);
    row->addWidget(*chart);
    return bar;
}

} // namespace

// ---------------------------------------------------------------- form

void CPatientImportDialog::buildForm()
{
    resize(1122, 753);
    setMinimumWidth(884);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    QWidget* serverBar = headerBar(QStringLiteral("wdgImportPatientKalvoraInfo"), QStringLiteral("lblImportTitleKalvora"),
                                   msg("Kalvora Data"), QStringLiteral("lblImportChartKalvora"), &m_pLblImportChartKalvora, this);
    serverBar->setStyleSheet(QStringLiteral("#wdgImportPatientKalvoraInfo { background: #2DA675; } "
                                            "#wdgImportPatientKalvoraInfo QLabel { color: white; }"));
    // Has the plain widget paint the background that the style sheet gives it.
    serverBar->setAttribute(Qt::WA_StyledBackground);
    QWidget* importBar = headerBar(QStringLiteral("wdgImportPatientInfo"), QStringLiteral("lblImportTitleData"),
                                   msg("Imported Data"), QStringLiteral("lblImportChart"), &m_pLblImportChart, this);
    grid->addWidget(importBar, 0, 0);
    grid->addWidget(serverBar, 0, 1);

    // Makes one scrolling half of the view and hands out its column layout. The layout is set on
    // the content before setWidget, as QScrollArea requires for the content to become visible; the
    // area then owns the content.
    auto makeSide = [this](const QString& name, QVBoxLayout** column) {
        auto* area = new QScrollArea(this);
        area->setObjectName(name);
        area->setWidgetResizable(true);
        auto* content = new QWidget(area);
        content->setObjectName(name + QStringLiteral("Contents"));
        *column = new QVBoxLayout(content);
        area->setWidget(content);
        return area;
    };
    QVBoxLayout* left = nullptr;
    QVBoxLayout* right = nullptr;
    QScrollArea* leftArea = makeSide(QStringLiteral("scbLeft"), &left);
    QScrollArea* rightArea = makeSide(QStringLiteral("scbRight"), &right);
    grid->addWidget(leftArea, 1, 0);
    grid->addWidget(rightArea, 1, 1);
    QWidget* leftContent = leftArea->widget();
    QWidget* rightContent = rightArea->widget();

    left->addWidget(label(QStringLiteral("lblImportPatientInfoTitle"), msg("Patient Information"), leftContent));
    right->addWidget(label(QStringLiteral("lblImportKalvoraInfo"), msg("Patient Information"), rightContent));
    auto* leftGrid = new QGridLayout;
    leftGrid->setObjectName(QStringLiteral("grlImportPatient"));
    auto* rightGrid = new QGridLayout;
    rightGrid->setObjectName(QStringLiteral("grlImportOrthoPatient"));
    left->addLayout(leftGrid);
    right->addLayout(rightGrid);
    m_pChkAll = new QCheckBox(msg("Select All"), leftContent);
    m_pChkAll->setObjectName(QStringLiteral("chkImportPatientAll"));
    // Row 0 belongs to this box, which is why field f sits in row f + 1 of both grids.
    leftGrid->addWidget(m_pChkAll, 0, 0, 1, 2);
    // An empty item as tall as the box on the left, so that the field rows of the two sides start
    // level.
    rightGrid->addItem(new QSpacerItem(0, m_pChkAll->sizeHint().height()), 0, 0);
    // The clicked signal comes from the user's press and not from setChecked, so ticking the box
    // from code does not run the slot.
    connect(m_pChkAll, &QCheckBox::clicked, this, &CPatientImportDialog::slotClickedChkPatientAll);

    // The index serves as EField value, as place in kFieldNames and as place in m_fields. A field
    // added to the enum needs its table entry at the same position, or its row gets the label,
    // slot and package keys of another field.
    for (int f = 0; f < eFieldCount; ++f) {
        const QString part = QLatin1String(kFieldNames[f].object);
        SFieldRow& row = m_fields[f];
        row.check = new QCheckBox(msg(kFieldNames[f].label), leftContent);
        row.check->setObjectName(QStringLiteral("chkImportPatient") + part);
        row.orthoLabel = label(QStringLiteral("lblImportOrthoPatient") + part, msg(kFieldNames[f].label), rightContent);
        leftGrid->addWidget(row.check, f + 1, 0);
        rightGrid->addWidget(row.orthoLabel, f + 1, 0);
        // The photo row has a picture label on each side in place of edits. Its importEdit and
        // orthoEdit stay null, so code that walks all rows has to test for that.
        if (f == ePhoto) {
            m_pImportPhoto = label(QStringLiteral("lblImportPatientPhotoImage"), QString(), leftContent);
            m_pOrthoPhoto = label(QStringLiteral("lblImportOrthoPatientPhotoImage"), QString(), rightContent);
            // showPicture scales to the height of the label, so this fixed height also sets the
            // size of the pictures.
            for (QLabel* photo : {m_pImportPhoto, m_pOrthoPhoto})
                photo->setFixedHeight(100);
            leftGrid->addWidget(m_pImportPhoto, f + 1, 1);
            rightGrid->addWidget(m_pOrthoPhoto, f + 1, 1);
        } else {
            row.importEdit = valueEdit(QStringLiteral("edtImportPatient") + part, leftContent);
            row.orthoEdit = valueEdit(QStringLiteral("edtImportOrthoPatient") + part, rightContent);
            leftGrid->addWidget(row.importEdit, f + 1, 1);
            rightGrid->addWidget(row.orthoEdit, f + 1, 1);
        }
        // Each box runs its own slot with the state it was clicked to.
        const QByteArray slot = QByteArrayLiteral("slotClickedChkImportPatient") + part.toLatin1() + "(bool)";
        // The slot is looked up by its text: the part "Zipcode" gives
        // slotClickedChkImportPatientZipcode(bool). When no such slot exists the box is left
        // unconnected without a message, so it would tick but change no preview.
        const int index = metaObject()->indexOfSlot(slot.constData());
        if (index >= 0) {
            const QMetaMethod method = metaObject()->method(index);
            // The method is captured by value because the loop's variable is gone when the box is
            // clicked. A direct call brings the preview up to date before the click returns.
            connect(row.check, &QCheckBox::clicked, this, [this, method](bool checked) {
                method.invoke(this, Qt::DirectConnection, Q_ARG(bool, checked));
            });
        }
    }

    m_pLblImportRecordsetTitle = label(QStringLiteral("lblImportRecordsetTitle"), QString(), leftContent);
    left->addWidget(m_pLblImportRecordsetTitle);
    // updateImportPatientRecordsetChartUI puts the thumbnail set of the package here; the chart
    // holder below receives its chart pane apart from the recordsets.
    m_pVblImportRecordset = holder(QStringLiteral("wdgImportRecordset"), QStringLiteral("vblImportRecordset"), leftContent, left);
    m_pLblImportChartTitle = label(QStringLiteral("lblImportChartTitle"), QString(), leftContent);
    left->addWidget(m_pLblImportChartTitle);
    m_pVblImportChart = holder(QStringLiteral("wdgImportChart"), QStringLiteral("vblImportChart"), leftContent, left);
    left->addStretch(1);

    m_pLblOrthoRecordsetTitle = label(QStringLiteral("lblOrthoRecordsetTitle"), QString(), rightContent);
    right->addWidget(m_pLblOrthoRecordsetTitle);
    m_pVblOrthoRecordset = holder(QStringLiteral("wdgOrthoRecordset"), QStringLiteral("vblOrthoRecordset"), rightContent, right);
    m_pLblOrthoPatientChart = label(QStringLiteral("lblOrthoPatientChart"), QString(), rightContent);
    right->addWidget(m_pLblOrthoPatientChart);
    m_pVblOrthoPatientChart = holder(QStringLiteral("wdgOrthoChart"), QStringLiteral("vblOrthoPatientChart"), rightContent, right);
    right->addStretch(1);

    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    m_pButtonBox->setFixedHeight(46);
    translateButtonBox(m_pButtonBox);
    grid->addWidget(m_pButtonBox, 2, 0, 1, 2);
    // Qt emits clicked before accepted, so the merge in slotClickedButtonBox has run to its end by
    // the time accept sets the dialog's result.
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CPatientImportDialog::slotClickedButtonBox);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// For display alone. The upload reads the package's values directly and not the edits, so the word
// shown for an empty value is not stored as one.
QString CPatientImportDialog::noneIfEmpty(const QString& text)
{
    return text.isEmpty() ? msg("None") : text;
}

// Shows the picture at the height of the label with its proportions kept, or the word for none
// when the path is empty or the file cannot be read as a picture.
void CPatientImportDialog::showPicture(QLabel* label, const QString& path)
{
    label->clear();
    const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap::fromImage(kalvora::readPictureFile(path));
    // Also keeps the division below from meeting a height of zero.
    if (picture.isNull() || picture.height() <= 0) {
        label->setText(msg("None"));
        return;
    }
    // The width follows from the proportions: a picture of 400 by 200 in a label 100 high gets 100
    // * 400 / 200 = 200 as its width.
    const int height = label->height();
    label->setPixmap(picture.scaled(height * picture.width() / picture.height(), height, Qt::KeepAspectRatio,
                                    Qt::FastTransformation));
}

// Gives the package's value as text for display and for the test of emptiness. The doctors are
// read with value(), so a list with fewer than two names gives an empty text instead of an access
// past its end. The photo has no text and falls to the default.
QString CPatientImportDialog::importFieldText(EField field) const
{
    const CPatientExportItem patient = m_pExportData->getPatient();
    switch (field) {
    case eName: return formatPatientName(patient.getFirstName(), patient.getLastName());
    case eGender: return patient.getGender();
    case eBirth: return patient.getDOB();
    case eRace: return patient.getRace();
    case eDoctor1: return patient.getDoctors().value(0);
    case eDoctor2: return patient.getDoctors().value(1);
    case eJob: return patient.getJob();
    case eSocialID: return patient.getSocialID();
    case ePhone: return patient.getPhone();
    case eMobile: return patient.getMobile();
    case eEmail: return patient.getEmail();
    case eAddress: return patient.getAddress();
    case eZipcode: return patient.getZip();
    default: return QString();
    }
}

// Reads what updateKalvoraPatientInfoUI stored and asks the server for nothing, so unticking a
// text field brings its value back without a request. The birth date comes from its own member
// because it may be masked.
QString CPatientImportDialog::serverFieldText(EField field) const
{
    const SPatientDisplayInfo& info = m_serverDisplayInfo;
    switch (field) {
    case eName: return formatPatientName(info.strFirstName, info.strLastName);
    case eGender: return info.strGender;
    case eBirth: return m_serverBirthText;
    case eRace: return info.strRace;
    case eDoctor1: return info.listDoctors.value(0);
    case eDoctor2: return info.listDoctors.value(1);
    case eJob: return info.strJob;
    case eSocialID: return info.strSocialID;
    case ePhone: return info.strPhone;
    case eMobile: return info.strMobile;
    case eEmail: return info.strEmail;
    case eAddress: return info.strAddress;
    case eZipcode: return info.strZipCode;
    default: return QString();
    }
}

// One withheld key is enough to withhold the whole row. The name row has two keys, so a withheld
// LastName also blocks FirstName; the two doctor rows share one key and are blocked together.
bool CPatientImportDialog::isWithheld(EField field) const
{
    const CPatientExportItem patient = m_pExportData->getPatient();
    for (const QString& key : QString::fromLatin1(kFieldNames[field].keys).split(QLatin1Char(' ')))
        if (patient.isWithheld(key))
            return true;
    return false;
}

// The photo is tested by its id, since importFieldText has no text for it. A name counts as empty
// when both of its parts are, so a patient with a last name alone can still be merged.
bool CPatientImportDialog::importFieldEmpty(EField field) const
{
    const CPatientExportItem patient = m_pExportData->getPatient();
    switch (field) {
    case ePhoto: return patient.getPhotoId().isEmpty();
    case eName: return patient.getFirstName().isEmpty() && patient.getLastName().isEmpty();
    default: return importFieldText(field).isEmpty();
    }
}

// Changes the preview on the server side and stores nothing. Ticked shows the package's value,
// unticked the server's; the choice itself stays in the check box until makeMergePlan reads it.
void CPatientImportDialog::showField(EField field, bool checked)
{
    if (field == ePhoto) {
        // The package's photo is looked up without reporting, so that trying ticks does not add to
        // the failures listed after the import. The server's photo comes from the local copy once
        // it was fetched.
        const QString path = checked ? packageFile(m_pExportData->getPatient().getPhotoId(), QString(), false)
                                     : downloadServerPatientPhoto(m_serverDisplayInfo.strPhotoIDName);
        showPicture(m_pOrthoPhoto, path);
        return;
    }
    m_fields[field].orthoEdit->setText(noneIfEmpty(checked ? importFieldText(field) : serverFieldText(field)));
}

void CPatientImportDialog::slotClickedChkPatientAll(bool bIsAll)
{
    // A field the package withholds is never taken.
    for (EField field : kAllOrder)
        if (m_fields[field].check->isEnabled())
            emit m_fields[field].check->clicked(bIsAll);
    // A second pass, since the signal emitted by hand above updates the previews but not the
    // ticks, and setChecked sets the ticks but does not emit clicked. Either loop alone would
    // leave boxes and preview at odds.
    for (EField field : kAllOrder)
        if (m_fields[field].check->isEnabled())
            m_fields[field].check->setChecked(bIsAll);
}

QString CPatientImportDialog::serverFile(int fileType, const QString& name)
{
    // The name becomes part of a local path, so one that is not a bare file name is turned away
    // before a path is built or a request is made.
    if (name.isEmpty() || !patientexport::isBareFileName(name) || m_importFolder.isEmpty())
        return QString();
    // Apart from the package's own files, so a server file never stands for one of them.
    const QString folder = m_importFolder + QStringLiteral("server/");
    const QString path = folder + name;
    // A file from an earlier call is used again, so switching the photo tick back and forth does
    // not download it each time.
    if (QFileInfo(path).isFile())
        return path;
    QDir().mkpath(folder);
    const int result = CFileTransferHelper::downloadPatientFileFromServer(client(), fileType, name, folder);
    // A result of 0 without a file on the disk counts as a failure too, so a path that is returned
    // points to an existing file.
    if (result != 0 || !QFileInfo(path).isFile()) {
        if (fileType == 10)
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("Download Patient photoID from server failed %1 : %2").arg(name).arg(result));
        return QString();
    }
    return path;
}

// ---------------------------------------------------------------- filling

int CPatientImportDialog::execMergeDialog()
{
    setWindowTitle(msg("IMPORT"));
    // The package side is filled first. Until loadServerRecordsetUI has made the server's
    // thumbnail set, slotPaneToggleSelected returns at once, so a tick on a package pane cannot
    // reach a preview that does not exist yet.
    updateImportPatientInfoUI();
    updateKalvoraPatientInfoUI();
    updateImportPatientRecordsetChartUI();
    loadServerRecordsetUI();
    return exec();
}

// Fills the left side from the package. The texts are set for all rows first and the withheld
// marks after them, as the other order would overwrite the marks.
void CPatientImportDialog::updateImportPatientInfoUI()
{
    const CPatientExportItem patient = m_pExportData->getPatient();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : updateImportPatientInfoUI import name %1 %2")
                                                               .arg(patient.getFirstName(), patient.getLastName()));
    kalvora::setPlainLabelText(m_pLblImportChart, patient.getChartNo());
    showPicture(m_pImportPhoto, packageFile(patient.getPhotoId(), QString(), false));
    // Taken from the converted patient because that holds a real date, which can be written in the
    // same format as the server's birth date.
    const QDate birth = patient.toPatientInfo().getDateOfBirth();
    for (int f = 0; f < eFieldCount; ++f) {
        // Skips the photo row, which has no edit.
        if (!m_fields[f].importEdit)
            continue;
        QString text = importFieldText(EField(f));
        // A birth date that could not be converted is shown as none and not as the raw text of the
        // package.
        if (f == eBirth)
            text = birth.isValid() ? birth.toString(getDateFormat()) : QString();
        m_fields[f].importEdit->setText(noneIfEmpty(text));
    }
    // What an anonymised package left out is shown as such and cannot be taken.
    for (int f = 0; f < eFieldCount; ++f) {
        // The disabled box is also what keeps the field out of "Select All"; makeMergePlan tests
        // for withheld fields once more on its own.
        const bool withheld = isWithheld(EField(f));
        m_fields[f].check->setEnabled(!withheld);
        if (withheld) {
            m_fields[f].check->setChecked(false);
            if (m_fields[f].importEdit)
                m_fields[f].importEdit->setText(msg("withheld"));
        }
    }
}

void CPatientImportDialog::updateKalvoraPatientInfoUI()
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : updateKalvoraPatientInfoUI"));
    CPatientData server(client());
    // Remembered for makeMergePlan, which refuses to merge when this load failed. The view still
    // opens in that case and shows what the patient object holds.
    m_serverPatientLoaded = server.loadPatientFromServer(m_pExportData->getPatient().getChartNo()) == 0;
    const CPatientInfo info = server.getPatientInfo();
    m_serverDisplayInfo = makePatientDisplayInfo(info);
    const QDate birth = info.getDateOfBirth();
    m_serverBirthText = birth.isValid() ? birth.toString(getDateFormat()) : QString();
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData()) {
        // The mask replaces the text for the view alone. The upload starts from a record it loads
        // itself, so the stars cannot reach the server as a birth date.
        const CSharingSettingData::CPrivacyPolicy* policy = settings->refSharingSettingData().getPrivacyPolicy();
        if (policy->isUsePrivacyPolicySetting() && policy->isUseAnonymizeDateOfBirth())
            m_serverBirthText = QStringLiteral("********");
    }
    kalvora::setPlainLabelText(m_pLblImportChartKalvora, info.getChartNo());
    // Starts the preview from the server's own values for all rows. For the photo row this may
    // download the patient's photo.
    for (int f = 0; f < eFieldCount; ++f)
        showField(EField(f), false);
}

// Several pane headers may be ticked at a time, one for each recordset to merge. The signal is
// connected for the package's set; the two server sets show a result and take no choice.
CThumbSet* CPatientImportDialog::makeThumbSet(bool withSignal)
{
    auto* set = new CThumbSet(this);
    set->setMultiHeaderSelection(true);
    if (withSignal)
        connect(set, &CThumbSet::signalPaneSelectionChanged, this, &CPatientImportDialog::slotPaneToggleSelected);
    return set;
}

// Finds or adds the pane of a title, so the image step and the simulation step of one recordset
// fill the same pane. The title is also the link between a package pane, its server pane and the
// hidden copy, so all of them must take it from makeRecordsetTitle.
CThumbPane* CPatientImportDialog::addNamedPane(CThumbSet* set, const QString& name)
{
    int index = set->indexOfPane(name, nullptr);
    if (index < 0)
        index = set->addPane(name, false);
    CThumbPane* pane = set->getPane(index);
    if (pane)
        pane->setHeaderSelectable(true);
    return pane;
}

CThumbPane* CPatientImportDialog::makeChartPane(CThumbSet* set, QVBoxLayout* place, bool selectable)
{
    // The chart pane is held by pointer, never looked up by name. The imported
    // one shows its header: its title button carries the tick that decides
    // whether the server's charts are replaced.
    const QString title = selectable ? msg("Patient Chart") : QString();
    // Inserted at the end, so that the last index below is the new pane.
    if (!set->insertPane(set->paneCount(), title))
        return nullptr;
    CThumbPane* pane = set->getPane(set->paneCount() - 1);
    pane->setHeaderSelectable(true);
    pane->setShowHeader(selectable);
    // Moves the pane into the chart section of the form while it still belongs to its set. The
    // hidden copy passes no place and stays inside its own set.
    if (place)
        place->addWidget(pane);
    CThumbnailWidget* widget = categoryWidget(pane, kChartKey, false);
    // Replaces the mode that categoryWidget has set. The package's charts need multiple selection
    // so that a ticked pane can show all of them as selected.
    widget->listWidget()->setSelectionMode(selectable ? QAbstractItemView::MultiSelection : QAbstractItemView::NoSelection);
    return pane;
}

QString CPatientImportDialog::categoryTitle(int key)
{
    switch (key) {
    case 1: return msg("Captured");
    case 2: return msg("Chart");
    case 3: return msg("User Generated");
    default: return msg("Images");
    }
}

// The order of the tests decides. "Captured" must match exactly, "Chart" may be any part of the
// modality, and only then does tracing count: a traced image whose modality contains "Chart" goes
// to group 2 and not to 3.
int CPatientImportDialog::imageCategory(const CRecordsetImage& image)
{
    const QString modality = image.getModality();
    if (modality == QLatin1String("Captured"))
        return 1;
    if (modality.contains(QLatin1String("Chart")))
        return 2;
    return image.isTraced() ? 3 : 0;
}

// Finds or makes the group of a key, so callers use the result without a null test. The titled
// argument counts only when the group is made; for an existing group it changes nothing.
CThumbnailWidget* CPatientImportDialog::categoryWidget(CThumbPane* pane, int key, bool titled)
{
    if (CThumbnailWidget* widget = pane->getThumbnailWidget(key))
        return widget;
    auto* widget = new CThumbnailWidget(SThumbnailStyle(), pane, new CThumbnailListWidget); // the pane's
    if (titled)
        widget->setTitle(categoryTitle(key));
    else
        widget->hideTitle();
    widget->setThumbnailSize(kThumbSize, kThumbSize);
    pane->setThumbnailWidget(key, widget);
    widget->listWidget()->setSelectionMode(QAbstractItemView::NoSelection);
    return widget;
}

// A traced image is described by its analysis thumbnail and the time of tracing, an untraced view
// of it by its own picture and the time of import. addImageItems asks for both forms of the same
// image.
SThumbnailInfo CPatientImportDialog::makeImageInfo(const CRecordsetImage& image, bool traced) const
{
    SThumbnailInfo info;
    CRecordsetImage copy = image;
    if (traced) {
        QString text;
        info.image = analysisThumbnail(image.getModality(), &text);
        info.text = text;
        info.name = CThumbnailWidget::makeItemCaption(text, image.getTracedDateTime());
    } else {
        // The picture set from a file; nothing is fetched for it here.
        info.image = copy.getThumbnailImage();
        info.text = image.getModality();
        info.name = CThumbnailWidget::makeItemCaption(image.getModality(), image.getImportedDateTime());
    }
    // The modality in place 1 is what mergeThumbnailWidgetUI compares to decide which server
    // thumbnail a package thumbnail takes over.
    info.setUrlText(1, image.getModality());
    return info;
}

SThumbnailInfo CPatientImportDialog::makeSimulationInfo(const CRecordsetVTOSTO& entry, const SRecordsetKey& key)
{
    SThumbnailInfo info;
    info.image = QImage(QStringLiteral(":/images/img/vtosto_thumbnail.png"));
    info.text = entry.getName();
    info.name = CThumbnailWidget::makeItemCaption(entry.getName(), QDateTime(key.createdDate, QTime(0, 0)));
    info.setUrlText(0, entry.getName());
    // This text stands where images carry their modality. It marks an item as a simulation entry,
    // and onServerVTOSTOLoaded removes old entries by it without touching the traced images of the
    // same group.
    info.setUrlText(1, QStringLiteral("VTO/STO"));
    info.setUrlText(2, entry.getCreatedDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
    info.setUrlText(3, QString());
    // Places 5 and 6 hold the day and number of the recordset, the two halves of its key.
    info.setUrlText(5, key.createdDate.toString(QStringLiteral("yyyy-MM-dd")));
    info.setUrlText(6, QString::number(key.number));
    return info;
}

SThumbnailInfo CPatientImportDialog::makeChartThumbnailInfo(int chartType, const QString& created, const QString& updated,
                                                           const QString& fileName, const QString& thumbnail,
                                                           bool server) const
{
    SThumbnailInfo info;
    // A chart without a thumbnail still gets its item, with caption and no picture.
    if (!thumbnail.isEmpty())
        info.image = kalvora::readPictureFile(thumbnail);
    info.text = chartType != 0 ? msg("History Chart") : msg("Treatment Chart");
    info.name = CThumbnailWidget::makeItemCaption(info.text, isoDateTime(created));
    // For a server chart this is the file name that makeMergePlan later reads back as a file to
    // remove. Package charts leave it empty, so their names cannot be mistaken for files on the
    // server.
    info.setUrlText(0, server ? fileName : QString());
    info.setUrlText(1, chartType != 0 ? QStringLiteral("HistoryChart") : QStringLiteral("TreatmentChart"));
    // A chart that was never updated shows its time of creation here.
    info.setUrlText(2, server ? (updated.isEmpty() ? created : updated) : QString());
    return info;
}

// Adds one item for most categories and two for category 3: the analysis goes to group 3 and the
// plain picture to group 0.
void CPatientImportDialog::addImageItems(CThumbPane* pane, const CRecordsetImage& image)
{
    const int category = imageCategory(image);
    categoryWidget(pane, category)->addItem(makeImageInfo(image, category == 3));
    if (category == 3) // a traced image also shows as itself
        categoryWidget(pane, 0)->addItem(makeImageInfo(image, false));
}

// Used for the package's own pane and for the preview of a recordset the server does not have, so
// both show the same items. The package keeps simulation entries under an image; here they join
// group 3 of the recordset.
void CPatientImportDialog::fillExportedRecordsetPane(CThumbPane* pane, const CPatientExportRecordSet& recordSet)
{
    const SRecordsetKey key = keyOf(recordSet);
    for (const CPatientExportImage& exported : recordSet.getImages()) {
        const CRecordsetImage image = makeRecordsetImage(exported, key);
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("CPatientImportDialog : updateImportPatientRecordsetChartUI add thumbwidget %1 %2")
                                       .arg(imageCategory(image))
                                       .arg(categoryTitle(imageCategory(image))));
        addImageItems(pane, image);
        for (const CPatientExportItem& entry : exported.getVTOSTO())
            categoryWidget(pane, 3)->addItem(makeSimulationInfo(makeRecordsetVTOSTO(entry), key));
    }
}

void CPatientImportDialog::updateImportPatientRecordsetChartUI()
{
    // Made with the signal, since the ticks on these pane headers are the choice of recordsets.
    m_pImportThumbSet = makeThumbSet(true);
    m_pVblImportRecordset->addWidget(m_pImportThumbSet);
    m_pLblImportRecordsetTitle->setText(msg("Treatment Recordset"));
    for (const CPatientExportRecordSet& recordSet : m_pExportData->getRecordSets()) {
        CThumbPane* pane = addNamedPane(m_pImportThumbSet, makeRecordsetTitle(recordSet.getStage(), recordSet.getCreatedDate()));
        if (pane)
            fillExportedRecordsetPane(pane, recordSet);
    }
    m_pLblImportChartTitle->setText(msg("Patient Chart"));
    const QVector<CPatientExportItem> charts = m_pExportData->getCharts();
    // Without charts the chart pane stays null. slotPaneToggleSelected then treats each ticked
    // pane as a recordset, and makeMergePlan plans no change of charts.
    if (charts.isEmpty())
        return;
    m_pImportChartPane = makeChartPane(m_pImportThumbSet, m_pVblImportChart, true);
    if (!m_pImportChartPane)
        return;
    CThumbnailWidget* widget = m_pImportChartPane->getThumbnailWidget(kChartKey);
    // A click on the chart list ticks or unticks the whole chart pane.
    connect(widget->listWidget(), &QListWidget::itemSelectionChanged, this, [this] {
        // Selections made by slotPaneToggleSelected itself raise this signal too. Without the
        // flag, ticking the header would select the list, and the list would untick the header
        // again.
        if (m_chartsSelecting || m_closing)
            return;
        const bool ticked = !m_pImportChartPane->isHeaderSelected();
        m_pImportChartPane->setHeaderSelected(ticked);
        // Called by hand after the header is set, so that the list selection and the preview
        // follow the new tick. The slot selects or clears the whole list, whichever single chart
        // was clicked.
        slotPaneToggleSelected(m_pImportChartPane, ticked);
    });
    for (const CPatientExportItem& chart : charts) {
        // Looked up without reporting: a missing thumbnail costs the picture in the view and is no
        // failure of the import.
        const QString thumbnail = packageFile(patientexport::chartThumbnailName(chart.getFileName()), QString(), false);
        widget->addItem(makeChartThumbnailInfo(chart.getChartType(), chart.getCreatedDatetime(), chart.getUpdatedDatetime(),
                                               chart.getFileName(), thumbnail, false));
    }
}

void CPatientImportDialog::loadServerRecordsetUI()
{
    m_pOrthoThumbSet = makeThumbSet(false);
    m_pOrthoThumbSetCopy = makeThumbSet(false);
    // The copy is filled along with the visible set but left out of the form's layout. It keeps
    // the server's state while previews change the visible one.
    m_pOrthoThumbSetCopy->hide();
    m_pVblOrthoRecordset->addWidget(m_pOrthoThumbSet);
    const QString chartNo = m_pExportData->getPatient().getChartNo();
    // The dialog loads into its own object so that viewing the package does not disturb the
    // recordsets held by the common store.
    m_pOrthoRecordsetData = std::make_unique<CRecordsetData>(client());
    m_pOrthoRecordsetData->setChartNo(chartNo);
    const int result = m_pOrthoRecordsetData->loadRecordsetsFromServer();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : load recordset from server chartNo %1: ret-%2 ; size-%3")
                                                               .arg(chartNo)
                                                               .arg(result)
                                                               .arg(m_pOrthoRecordsetData->getRecordsets().size()));
    m_pLblOrthoRecordsetTitle->setText(msg("Treatment Recordset"));
    // Connected before the images are requested, so that no answer is missed. The image handler
    // then asks for the simulation entries, whose answer goes to the second handler.
    connect(m_pOrthoRecordsetData.get(), &CRecordsetData::signalRecordsetImageListUpdated, this,
            &CPatientImportDialog::onServerRecordsetImagesLoaded);
    connect(m_pOrthoRecordsetData.get(), &CRecordsetData::signalVTOSTODataListUpdated, this,
            &CPatientImportDialog::onServerVTOSTOLoaded);
    for (const CRecordset& recordset : m_pOrthoRecordsetData->getRecordsets())
        m_pOrthoRecordsetData->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
    loadServerPatientCharts();
}

// Runs when the images of one recordset have arrived and fills its visible pane and its hidden
// copy alike. Both must get the same items, as a later untick restores the visible pane from the
// copy.
void CPatientImportDialog::onServerRecordsetImagesLoaded(const QString& chartNo, const SRecordsetKey& key)
{
    const CRecordset recordset = m_pOrthoRecordsetData->getRecordset(key);
    const QString title = makeRecordsetTitle(recordset.getStage(), key.createdDate.toString(QStringLiteral("yyyy-MM-dd")));
    CThumbPane* shown = addNamedPane(m_pOrthoThumbSet, title);
    CThumbPane* kept = addNamedPane(m_pOrthoThumbSetCopy, title);
    const QVector<CRecordsetImage> images = m_pOrthoRecordsetData->getRecordsetImages(key);
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : get recordsetImage from server chartNo: %1 - size: %2 -  seqNo: %3")
                                                               .arg(chartNo)
                                                               .arg(images.size())
                                                               .arg(key.number));
    if (shown && kept) {
        // Emptied first, so that a second signal for the same recordset replaces the thumbnails
        // and does not double them.
        for (CThumbPane* pane : {shown, kept})
            pane->clearThumbnailWidgets();
        // A copy for each turn, because the thumbnail is set on it for display; the list from the
        // recordset data stays as it is.
        for (CRecordsetImage image : images) {
            const QString thumbnail = serverFile(1, thumbnailFileName(image.getFileName(), key));
            if (!thumbnail.isEmpty())
                image.setThumbnailImage(kalvora::readPictureFile(thumbnail));
            addImageItems(shown, image);
            addImageItems(kept, image);
        }
    }
    // Asked for after the images are in place: the panes are emptied above, which would also drop
    // simulation entries that had come earlier.
    m_pOrthoRecordsetData->loadRecordsetVTOSTODataListFromServer(key);
}

// Adds the simulation entries to the panes that the image step has filled. It looks the panes up
// by the same title and would add them if they were not there.
void CPatientImportDialog::onServerVTOSTOLoaded(const QString& chartNo, const SRecordsetKey& key)
{
    const CRecordset recordset = m_pOrthoRecordsetData->getRecordset(key);
    const QString title = makeRecordsetTitle(recordset.getStage(), key.createdDate.toString(QStringLiteral("yyyy-MM-dd")));
    CThumbPane* shown = addNamedPane(m_pOrthoThumbSet, title);
    CThumbPane* kept = addNamedPane(m_pOrthoThumbSetCopy, title);
    if (!shown || !kept)
        return;
    const QVector<CRecordsetVTOSTO> entries = m_pOrthoRecordsetData->getRecordsetVTOSTODataList(key);
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : get recordset vtosto from server chartNo: %1 - size: %2 -  seqNo: %3")
                                                               .arg(chartNo)
                                                               .arg(entries.size())
                                                               .arg(key.number));
    for (CThumbPane* pane : {shown, kept}) {
        // Group 3 also holds the traced images, so the old simulation entries are taken out by
        // their mark and the group is not cleared as a whole.
        if (CThumbnailWidget* old = pane->getThumbnailWidget(3))
            old->removeItemsByUrlText(QStringLiteral("VTO/STO"));
        for (const CRecordsetVTOSTO& entry : entries)
            categoryWidget(pane, 3)->addItem(makeSimulationInfo(entry, key));
        // "Chart" images stay in the layout, after the three named groups.
        pane->orderThumbnailWidgets({0, 3, 1, 2});
    }
}

void CPatientImportDialog::loadServerPatientCharts()
{
    m_pLblOrthoPatientChart->setText(msg("Patient Chart"));
    auto* request = new kpquellarclient::zezedor::CGetPatientCharts(client()); // the wait disposes of it
    request->chartNo = m_pExportData->getPatient().getChartNo();
    QVector<SServerChart> charts;
    bool fetched = false;
    // The results are copied out inside the callback, since the request must not be touched once
    // the wait is over.
    const SServerWait wait = CBlockingCall::wait(request, CWaits::transfer(), [] {}, [&](bool ok, int networkError, int errorCode) {
        fetched = ok;
        if (!ok) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                       QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                           .arg(networkError)
                                           .arg(errorCode));
            return;
        }
        for (const auto& chart : request->patientCharts)
            charts.append({chart.createdDateTime, chart.updatedDateTime, chart.chartType, chart.chartFileName});
    });
    // A failed or unanswered request leaves the chart side empty and the hidden chart pane null.
    // makeMergePlan then lists no chart for removal, so charts that could not be listed are not
    // deleted by the merge.
    if (!wait.sent) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Critical, QStringLiteral("Failed to fetch Patient chart file"));
        return;
    }
    if (wait.timedOut()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CGetPatientCharts : Not responding"));
        return;
    }
    onServerChartsFetched(fetched, charts);
}

// Fills the visible chart pane and its hidden copy from the fetched list.
void CPatientImportDialog::onServerChartsFetched(bool ok, const QVector<SServerChart>& charts)
{
    if (!ok)
        return;
    Logsink::GetInstance().Log(getOwner(), Logsink::Info, QStringLiteral("Fetch Patient chart file name succeeded: %1").arg(charts.size()));
    // No panes are made for a patient without charts. slotPaneToggleSelected reads the missing
    // copy as the sign that a chart pane on this side was made by the preview.
    if (charts.isEmpty())
        return;
    m_pOrthoChartPane = makeChartPane(m_pOrthoThumbSet, m_pVblOrthoPatientChart, false);
    m_pOrthoChartPaneCopy = makeChartPane(m_pOrthoThumbSetCopy, nullptr, false);
    if (!m_pOrthoChartPane || !m_pOrthoChartPaneCopy)
        return;
    for (const SServerChart& chart : charts) {
        // Charts keep their item when the thumbnail cannot be fetched, because the copy's items
        // are also the list from which the merge takes the charts to remove.
        const QString thumbnail = serverFile(9, patientexport::chartThumbnailName(chart.fileName));
        if (thumbnail.isEmpty())
            Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                       QStringLiteral("Failed to Fetch Patient chart thumb file: %1 %2")
                                           .arg(chart.fileName, patientexport::chartThumbnailName(chart.fileName)));
        const SThumbnailInfo info = makeChartThumbnailInfo(chart.type, chart.created, chart.updated, chart.fileName, thumbnail, true);
        m_pOrthoChartPane->getThumbnailWidget(kChartKey)->addItem(info);
        m_pOrthoChartPaneCopy->getThumbnailWidget(kChartKey)->addItem(info);
    }
}

// ---------------------------------------------------------------- preview

void CPatientImportDialog::mergeRecordsetPaneUI(CThumbPane* pane)
{
    // The same title on the server side means the recordsets are previewed as one: each group the
    // package pane has is merged into the server's pane. Without such a pane the recordset is
    // shown as a new one.
    const int index = m_pOrthoThumbSet->indexOfPane(pane->getName(), nullptr);
    if (index >= 0) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : mergeThumbnailWidgetUI"));
        for (int key = 0; key <= 3; ++key) {
            if (pane->getThumbnailWidget(key))
                mergeThumbnailWidgetUI(pane, key, index);
        }
        // Merging may have added a group at the end, so the layout order is set again.
        m_pOrthoThumbSet->getPane(index)->orderThumbnailWidgets({0, 3, 1, 2});
        return;
    }
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : add new record set"));
    // The new pane is filled from the package's data and not from the ticked pane's items, in the
    // same way the ticked pane was filled.
    for (const CPatientExportRecordSet& recordSet : m_pExportData->getRecordSets()) {
        if (makeRecordsetTitle(recordSet.getStage(), recordSet.getCreatedDate()) != pane->getName())
            continue;
        if (CThumbPane* added = addNamedPane(m_pOrthoThumbSet, pane->getName()))
            fillExportedRecordsetPane(added, recordSet);
        break;
    }
}

void CPatientImportDialog::mergeChartPaneUI(CThumbPane* pane)
{
    if (!pane || m_pExportData->getCharts().isEmpty())
        return;
    // The server had no charts, so the preview gets a pane of its own. It has no hidden copy, and
    // unticking removes it.
    if (!m_pOrthoChartPane)
        m_pOrthoChartPane = makeChartPane(m_pOrthoThumbSet, m_pVblOrthoPatientChart, false);
    if (!m_pOrthoChartPane)
        return;
    // The merge replaces the server's charts: the preview shows only the package's.
    CThumbnailWidget* target = categoryWidget(m_pOrthoChartPane, kChartKey, false);
    target->clear();
    CThumbnailWidget* source = pane->getThumbnailWidget(kChartKey);
    // Copies the thumbnail data, so the package's pane keeps its own items. A missing group ends
    // the loop at once and leaves the preview empty.
    for (int row = 0; source && row < source->listWidget()->count(); ++row) {
        if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(source->listWidget()->item(row)))
            target->addItem(item->itemData());
    }
}

// Previews the merge of one group: the package's items replace server items of the same modality
// and the rest is added at the end. With A and B on the server and B and C in the package, A
// stays, B takes the package's thumbnail and C is appended.
void CPatientImportDialog::mergeThumbnailWidgetUI(CThumbPane* pane, int key, int index)
{
    QVector<SThumbnailInfo> collected;
    CThumbnailWidget* source = pane->getThumbnailWidget(key);
    const int count = source ? source->listWidget()->count() : 0;
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("mergeThumbnailWidgetUI nSelectedListImageSize %1, nIndex: %2").arg(count).arg(index));
    for (int row = 0; row < count; ++row) {
        if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(source->listWidget()->item(row))) {
            collected.append(item->itemData());
            Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                       QStringLiteral("mergeThumbnailWidgetUI vecThumbNailInfo.append %1 : %2")
                                           .arg(item->itemData().id)
                                           .arg(item->itemData().text));
        }
    }
    CThumbPane* target = m_pOrthoThumbSet->getPane(index);
    if (!target)
        return;
    CThumbnailWidget* widget = target->getThumbnailWidget(key);
    if (widget) {
        // The chart group is not paired but replaced as a whole. After the clear the loop below
        // has no rows, so all collected items are appended.
        if (key == kChartKey)
            widget->clear();
        QListWidget* list = widget->listWidget();
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("mergeThumbnailWidgetUI nOrthorListImageSize %1 : %2").arg(list->count()).arg(key));
        for (int row = 0; row < list->count(); ++row) {
            auto* item = dynamic_cast<CThumbnailListWidgetItem*>(list->item(row));
            if (!item) {
                Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("mergeThumbnailWidgetUI nOrthorListImage null"));
                continue;
            }
            const QString modality = item->itemData().urlText(1);
            // Gives a server item the first package item of its modality that is still free. The
            // used one leaves the list, so it is shown once; the break is needed because the
            // removal shifts the indexes.
            for (int c = 0; c < collected.size(); ++c) {
                if (collected.at(c).urlText(1) == modality) {
                    item->setThumbnailInfo(collected.at(c));
                    collected.remove(c);
                    break;
                }
            }
        }
    } else {
        // The server's pane has no such group, so it is made and receives all collected items.
        widget = categoryWidget(target, key);
    }
    for (const SThumbnailInfo& info : collected) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("mergeThumbnailWidgetUI add new image: %1").arg(info.text));
        widget->addItem(info);
    }
}

// Undoes a preview by emptying one pane and rebuilding it from the other, which is only read. The
// copy therefore stays usable for the next tick and untick.
void CPatientImportDialog::copyPaneWidgets(CThumbPane* from, CThumbPane* to, const char* owner)
{
    to->clearThumbnailWidgets();
    for (int key = 0; key <= 3; ++key) {
        CThumbnailWidget* kept = from->getThumbnailWidget(key);
        if (!kept)
            continue;
        CThumbnailWidget* widget = categoryWidget(to, key, key != kChartKey);
        QListWidget* list = kept->listWidget();
        for (int row = 0; row < list->count(); ++row) {
            if (auto* item = dynamic_cast<CThumbnailListWidgetItem*>(list->item(row))) {
                Logsink::GetInstance().Log(owner, Logsink::Debug,
                                           QStringLiteral("Revert Kalvora UI data %1 %2").arg(key).arg(item->itemData().id));
                widget->addItem(item->itemData());
            }
        }
    }
    to->orderThumbnailWidgets({0, 3, 1, 2});
}

// Runs for a tick on a package pane, from its header or from the chart list. A tick merges the
// pane into the preview, an untick restores the server's state; the server itself is not changed.
void CPatientImportDialog::slotPaneToggleSelected(CThumbPane* pSelectedPane, bool bIsSelected)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : slotPaneToggleSelected %1").arg(bIsSelected ? 1 : 0));
    if (!pSelectedPane || !m_pOrthoThumbSet || m_closing)
        return;
    const bool chart = pSelectedPane == m_pImportChartPane;
    if (bIsSelected) {
        if (chart) {
            // The flag is raised around changes to the selection so that the handler of the chart
            // list does not take them for clicks. It must be lowered again on each path, or later
            // clicks on the list would be ignored.
            m_chartsSelecting = true;
            pSelectedPane->getThumbnailWidget(kChartKey)->listWidget()->selectAll();
            m_chartsSelecting = false;
            mergeChartPaneUI(pSelectedPane);
        } else {
            mergeRecordsetPaneUI(pSelectedPane);
        }
        return;
    }
    // Clearing raises the same selection signals as selecting, so it needs the same flag.
    m_chartsSelecting = true;
    pSelectedPane->clearSelection();
    if (chart)
        pSelectedPane->getThumbnailWidget(kChartKey)->listWidget()->clearSelection();
    m_chartsSelecting = false;
    if (chart) {
        if (!m_pOrthoChartPane)
            return;
        if (!m_pOrthoChartPaneCopy) { // the preview made it
            m_pOrthoThumbSet->removePane(true, -1, QString(), m_pOrthoChartPane);
            m_pOrthoChartPane = nullptr;
            return;
        }
        // The server has charts of its own, so the preview's pane stays and gets them back from
        // the copy.
        copyPaneWidgets(m_pOrthoChartPaneCopy, m_pOrthoChartPane, getOwner());
        return;
    }
    // From here the pane is a recordset, found on the server side by its title.
    const int index = m_pOrthoThumbSet->indexOfPane(pSelectedPane->getName(), nullptr);
    CThumbPane* shown = m_pOrthoThumbSet->getPane(index);
    if (!shown)
        return;
    // The hidden copy keeps the server's panes; found by name.
    CThumbPane* kept = m_pOrthoThumbSetCopy->getPane(m_pOrthoThumbSetCopy->indexOfPane(pSelectedPane->getName(), nullptr));
    // The server has no recordset of this title, so the shown pane was added by the preview and
    // goes away as a whole.
    if (!kept) {
        m_pOrthoThumbSet->removePaneAt(true, index);
        return;
    }
    copyPaneWidgets(kept, shown, getOwner());
}

// ---------------------------------------------------------------- upload

void CPatientImportDialog::reportFailure(const QString& what, const QString& name)
{
    // Collects the text and lets the import go on. Whether the kept import has to be tried again
    // is a separate matter: callers set m_unsent when the server did not take a step, and leave it
    // when a package file was at fault.
    m_failures << QStringLiteral("%1 (%2)").arg(what, name);
}

void CPatientImportDialog::slotClickedButtonBox(QAbstractButton* pButton)
{
    // Cancel ends here without a change; the button box's rejected signal closes the dialog.
    if (!m_pButtonBox || m_pButtonBox->buttonRole(pButton) != QDialogButtonBox::AcceptRole)
        return;
    if (showMessageBox(msg("WARNING"),
                       msg("The existing patient data will be replaced with the imported data, and only the patient's "
                           "images with the same modality will be replaced.\nAre you sure you want to merge the data?"),
                       2, this, true, true)
        != QDialog::Accepted)
        return;
    hide();
    // Failures from reading the package for the view do not belong in the list shown after this
    // merge.
    m_failures.clear();
    m_pProgressDialog = new CUIProgressDialog(msg("Importing Patient..."), 0, 100, false, this); // deleted by endImport
    m_pProgressDialog->setValue(0);
    m_pProgressDialog->show();
    if (!m_pOrthoRecordsetData) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : m_pOrthoRecordsetData null"));
        endImport();
        return;
    }
    // The view is not redrawn while the merge changes the server's lists.
    disconnect(m_pOrthoRecordsetData.get(), nullptr, this, nullptr);
    QJsonObject plan;
    // All choices are read and the server's state is checked before the first change, so a refusal
    // here leaves the server as it was. The progress dialog is deleted in this branch because
    // endImport is not called.
    if (!makeMergePlan(&plan)) {
        delete m_pProgressDialog;
        m_pProgressDialog = nullptr;
        m_failures.clear();
        showMessageBox(msg("WARNING"), msg("The patient of this chart number could not be read from the server, so nothing was merged."),
                       2, this);
        return;
    }
    const CPatientExportItem exported = m_pExportData->getPatient();
    const QString chartNo = exported.getChartNo();
    // From here the merge is one kept item: a program that ends between its
    // steps has the outbox finish it after its restart.
    const QString kept = CPatientImportSave::keep(m_importFolder, m_indexFile, chartNo,
                                                  formatPatientName(exported.getFirstName(), exported.getLastName()),
                                                  &m_keptImport, plan);
    // When the package could be kept, its files are read from the kept folder from now on and the
    // first folder is removed. An empty result leaves the import folder in use, and the merge runs
    // without being finished after a restart.
    if (!kept.isEmpty()) {
        removeImportFolder();
        m_importFolder = kept;
    }
    storeMergeInto(chartNo, plan);
    // The tab shows the merged patient afresh when it has it open.
    if (CRecordsetData* hub = CCommonstore::getInstance().getRecordsetData()) {
        // The common store may hold another patient, whose recordsets must not be replaced.
        if (hub->getChartNo() == chartNo) {
            hub->clearRecordsets();
            hub->loadRecordsetsFromServer();
        }
    }
    endImport();
    emit signalImportPatientDone(chartNo);
}

// Turns the ticks of the view into a JSON plan, because the merge can be finished after a restart,
// when there is no view to read. The plan also records what the server had before, so later steps
// can tell old files from those the merge stored.
bool CPatientImportDialog::makeMergePlan(QJsonObject* plan)
{
    const CPatientExportItem exported = m_pExportData->getPatient();
    // Loaded afresh in addition to the load for the view, whose data may have aged while the user
    // chose. Comparing the chart numbers makes sure that the answer is the patient who was asked
    // for; upper and lower case do not matter.
    CPatientData server(client());
    // Without the server's record every unticked field would be sent empty.
    if (!m_serverPatientLoaded || server.loadPatientFromServer(exported.getChartNo()) != 0
        || server.getPatientInfo().getChartNo().compare(exported.getChartNo(), Qt::CaseInsensitive) != 0)
        return false;
    // The images the patient has now: none of them is ever taken for one the merge stored.
    QVector<kpquellarclient::x9ds::SImageInfo> images;
    // Without this list a later run could not tell the patient's old images from newly stored
    // ones, so the merge is not begun.
    if (CFileTransferHelper::getPatientImageList(client(), exported.getChartNo(), &images) != 0)
        return false;
    QJsonArray before;
    for (const kpquellarclient::x9ds::SImageInfo& image : qAsConst(images))
        before << image.strImgFileName;
    // A field the package withholds or leaves empty never replaces a stored value.
    QJsonArray fields;
    // A field goes in when it is ticked, not withheld and not empty in the package. It is stored
    // as its EField number, so the order of the enum must stay as it is while kept plans exist.
    for (EField field : kAllOrder)
        if (m_fields[field].check->isChecked() && !isWithheld(field) && !importFieldEmpty(field))
            fields << int(field);
    QJsonArray recordsets;
    for (const CPatientExportRecordSet& recordSet : m_pExportData->getRecordSets()) {
        const QString title = makeRecordsetTitle(recordSet.getStage(), recordSet.getCreatedDate());
        // The tick is found through the title of the pane, which must be built exactly as
        // updateImportPatientRecordsetChartUI built it.
        CThumbPane* pane = m_pImportThumbSet ? m_pImportThumbSet->getPane(m_pImportThumbSet->indexOfPane(title, nullptr)) : nullptr;
        if (!pane || !pane->isHeaderSelected())
            continue;
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("CPatientImportDialog : recordset %1 is selected to import").arg(pane->getName()));
        const SRecordsetKey key = keyOf(recordSet);
        // Goes by day and number and not by the title. A recordset whose stage differs on the
        // server is still the same one, and its stage becomes a field to update.
        bool exists = false;
        for (const CRecordset& listed : m_pOrthoRecordsetData->getRecordsets())
            exists = exists || listed.getRecordsetKey() == key;
        // The server's recordset as this dialog showed it: the package's fields
        // go onto the server's current one where they differ from it.
        const CRecordset loaded = m_pOrthoRecordsetData->getRecordset(key);
        // The server's fields are stored as they were when the user chose.
        // updateExportRecordSetToServer rebuilds a record from them to find what the package
        // changes; for a new recordset they are not used.
        recordsets << QJsonObject {{QStringLiteral("date"), recordSet.getCreatedDate()},
                                   {QStringLiteral("number"), recordSet.getSeqNo()},
                                   {QStringLiteral("new"), !exists},
                                   {QStringLiteral("stage"), loaded.getStage()},
                                   {QStringLiteral("dentalAge"), loaded.getDentalAge()},
                                   {QStringLiteral("classification"), loaded.getClassification()},
                                   {QStringLiteral("description"), loaded.getDescription()}};
    }
    // The server's charts the package's replace, as the view listed them.
    QJsonArray removals;
    const bool charts = m_pImportChartPane && m_pImportChartPane->isHeaderSelected();
    // Read from the hidden copy, because the visible pane already shows the package's charts once
    // their pane is ticked. Without a copy there is nothing to remove.
    CThumbnailWidget* shown = charts && m_pOrthoChartPaneCopy ? m_pOrthoChartPaneCopy->getThumbnailWidget(kChartKey) : nullptr;
    for (int row = 0; shown && row < shown->listWidget()->count(); ++row) {
        auto* item = dynamic_cast<CThumbnailListWidgetItem*>(shown->listWidget()->item(row));
        // Saves with each file the type number that its deletion will need: 7 when the item
        // carries the treatment chart text set by makeChartThumbnailInfo, 8 otherwise.
        if (item)
            removals << QJsonObject {{QStringLiteral("file"), item->itemData().urlText(0)},
                                     {QStringLiteral("type"), item->itemData().urlText(1) == QLatin1String("TreatmentChart") ? 7 : 8}};
    }
    *plan = QJsonObject {{QStringLiteral("fields"), fields},
                         {QStringLiteral("photoBefore"), server.getPatientInfo().getPhotoIDName()},
                         {QStringLiteral("imagesBefore"), before},
                         {QStringLiteral("recordsets"), recordsets},
                         {QStringLiteral("charts"), charts},
                         {QStringLiteral("chartRemovals"), removals}};
    return true;
}

// Carries out a plan, straight after the user's choice or again after a restart. The patient, the
// recordsets and the charts are handled in turn, and a failure in one does not keep the others
// from being tried; settleKept decides at the end what becomes of the kept item.
void CPatientImportDialog::storeMergeInto(const QString& chartNo, const QJsonObject& plan)
{
    m_unsent = false;
    // Both sets are filled from the plan and not from the server, since after a restart the
    // server's lists may already contain what the first run stored.
    m_imagesBefore.clear();
    for (const QJsonValue& name : plan.value(QStringLiteral("imagesBefore")).toArray())
        m_imagesBefore.insert(name.toString());
    m_chartsBefore.clear();
    for (const QJsonValue& removal : plan.value(QStringLiteral("chartRemovals")).toArray())
        m_chartsBefore.insert(removal.toObject().value(QStringLiteral("file")).toString());
    if (!m_pOrthoRecordsetData) { // after a restart: the server's lists as they are now
        m_pOrthoRecordsetData = std::make_unique<CRecordsetData>(client());
        m_pOrthoRecordsetData->setChartNo(chartNo);
        // Without a readable list no step is begun. The merge counts as unsent, so the kept item
        // is not settled as done.
        if (m_pOrthoRecordsetData->loadRecordsetsFromServer() != 0 || m_pOrthoRecordsetData->isRecordsetListUnreadable()) {
            reportFailure(msg("Recordset"), chartNo);
            m_unsent = true;
            settleKept();
            return;
        }
    }
    updatePatientInfoOnServer(chartNo, plan);
    updateRecordSetToServer(plan);
    updateChartToServer(plan);
    settleKept();
}

// Loads the patient, lays the chosen package fields over the record and sends it back. Fields that
// were not chosen keep the values the server has at this moment.
void CPatientImportDialog::updatePatientInfoOnServer(const QString& chartNo, const QJsonObject& plan)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("Uploading Patient information..."));
    // An earlier run has already updated the record; sending it again could overwrite what was
    // changed on the server since then.
    if (!m_keptImport.isEmpty() && CPatientImportSave::isNoted(keptDetails(), CPatientImportSave::ePatient, chartNo))
        return;
    const CPatientExportItem exported = m_pExportData->getPatient();
    CPatientData server(client());
    // Any doubt about the record ends this step, because the fields that were not chosen are taken
    // from it.
    if (server.loadPatientFromServer(chartNo) != 0
        || server.getPatientInfo().getChartNo().compare(chartNo, Qt::CaseInsensitive) != 0) {
        reportFailure(msg("Patient Information"), chartNo);
        m_unsent = true;
        return;
    }
    CPatientInfo info = server.getPatientInfo();
    const CPatientInfo package = exported.toPatientInfo();
    QSet<int> chosen;
    for (const QJsonValue& field : plan.value(QStringLiteral("fields")).toArray())
        chosen.insert(field.toInt());
    auto ticked = [&chosen](EField field) { return chosen.contains(int(field)); };
    for (EField field : kAllOrder) {
        if (!ticked(field))
            continue;
        switch (field) {
        case eAddress: info.setAddress(exported.getAddress()); break;
        case eZipcode: info.setZipCode(exported.getZip()); break;
        // Taken from the converted patient, as the record needs a date and the package holds text.
        case eBirth: info.setDateOfBirth(package.getDateOfBirth()); break;
        case eSocialID: info.setSocialID(exported.getSocialID()); break;
        case eRace: info.setRace(exported.getRace()); break;
        case ePhone: info.setPhone(exported.getPhone()); break;
        case eGender: info.setGender(exported.getGender()); break;
        case eEmail: info.setEmail(exported.getEmail()); break;
        case eName:
            info.setFirstName(exported.getFirstName());
            info.setLastName(exported.getLastName());
            break;
        case eMobile: info.setMobile(exported.getMobile()); break;
        case eJob: info.setJob(exported.getJob()); break;
        case ePhoto: {
            const QString name = exported.getPhotoId();
            // Uploaded once: its server name noted; after a restart a photo
            // other than the one before is the update's, carried out.
            QString stored = CPatientImportSave::noted(keptDetails(), CPatientImportSave::ePhoto, name);
            // Covers a run that ended after the record was updated. If the plan noted a.jpg and
            // the server now names b.jpg, b.jpg is kept and nothing is uploaded.
            if (stored.isEmpty() && m_finishing && info.getPhotoIDName() != plan.value(QStringLiteral("photoBefore")).toString())
                stored = info.getPhotoIDName();
            const QString local = packageFile(name, msg("Profile Photo"));
            int result = 0;
            if (stored.isEmpty()) {
                // A photo name that packageFile does not accept counts as refused without a
                // request to the server.
                result = local.isEmpty() ? CFileTransferHelper::kRefused
                                         : CFileTransferHelper::uploadPatientPhoto(client(), local, &stored);
                // Noted directly after the upload and before the record is sent, so that a restart
                // between the two uses the stored file and does not upload the photo a second
                // time.
                if (result == 0)
                    CPatientImportSave::note(m_keptImport, CPatientImportSave::ePhoto, name, stored);
            }
            if (result != 0) {
                Logsink::GetInstance().Log(kPatient, Logsink::Debug,
                                           QStringLiteral("Upload Patient photoID to server failed %1 : %2").arg(name).arg(result));
                // The server's photo stays rather than a name the server has no file for.
                if (!local.isEmpty()) {
                    // Reported here only when there was a local file to send; for a name it
                    // refuses, packageFile has made its own report, and trying again would not
                    // help.
                    reportFailure(msg("Profile Photo"), name);
                    m_unsent = true;
                }
            } else {
                info.setPhotoIDName(stored);
            }
            break;
        }
        // The two doctor fields pass through here, because they share one list that is worked out
        // after the loop.
        default: break;
        }
    }
    // Starts from the server's list, so a doctor that was not chosen and any names after the
    // second stay.
    QStringList doctors = info.getDoctorList();
    const QStringList exportedDoctors = exported.getDoctors();
    // Replaces the first place or makes it, so a list that was empty now starts with the package's
    // doctor.
    if (ticked(eDoctor1)) {
        if (doctors.isEmpty())
            doctors.append(exportedDoctors.value(0));
        else
            doctors[0] = exportedDoctors.value(0);
    }
    if (ticked(eDoctor2)) {
        // The second doctor stays second: an empty first place is kept for it.
        const QString second = exportedDoctors.value(1);
        // An existing second place is overwritten. With an empty server list and the package's
        // second doctor B, the list becomes an empty text and then B, so B does not move up to
        // first.
        if (doctors.size() >= 2)
            doctors[1] = second;
        else if (!second.isEmpty()) {
            if (doctors.isEmpty())
                doctors.append(QString());
            doctors.append(second);
        }
    }
    // Empty places at the end carry nothing and are cut off: A followed by an empty text becomes A
    // alone. An empty first place before a second doctor stays.
    while (!doctors.isEmpty() && doctors.last().isEmpty())
        doctors.removeLast();
    info.setDoctorList(doctors);
    // The record goes through the data object that read it (its source type is
    // this patient's): only what differs from the server's record is sent, so
    // an update carried out before a restart sends nothing.
    const int result = server.updatePatientOnServer(chartNo, info, this);
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : update patient info on server ret: %1").arg(result));
    // The note is made only after the server took the record. Until then a restart goes through
    // the whole step again, with the photo's own note saving its upload.
    if (result != 0) {
        reportFailure(msg("Patient Information"), chartNo);
        m_unsent = true;
    } else {
        CPatientImportSave::note(m_keptImport, CPatientImportSave::ePatient, chartNo);
    }
}

// Brings together what to store, from the package, and how to store it, from the plan. The
// recordset part fills the progress bar from 30 to 70.
void CPatientImportDialog::updateRecordSetToServer(const QJsonObject& plan)
{
    slotImportProgressUpdate(30);
    const QJsonArray planned = plan.value(QStringLiteral("recordsets")).toArray();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : updateRecordSetToServer size:%1").arg(planned.size()));
    QVector<QPair<CPatientExportRecordSet, QJsonObject>> chosen;
    int total = 0;
    for (const CPatientExportRecordSet& recordSet : m_pExportData->getRecordSets()) {
        for (const QJsonValue& one : planned) {
            // Matches by day and number, the same pair as in the recordset key. A package
            // recordset without an entry in the plan was not ticked and is passed over.
            const QJsonObject entry = one.toObject();
            if (entry.value(QStringLiteral("date")).toString() != recordSet.getCreatedDate()
                || entry.value(QStringLiteral("number")).toInt() != recordSet.getSeqNo())
                continue;
            chosen.append({recordSet, entry});
            total += recordSet.getImages().size();
            break;
        }
    }
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : total selected recordset images - %1").arg(total));
    if (total < 1)
        return;
    // Shares 40 points among all images of the chosen recordsets: with 8 images each one moves the
    // bar by 5. The total is at least 1 here, so the division is sound.
    const float step = 40.0f / float(total);
    for (const auto& recordSet : qAsConst(chosen))
        updateExportRecordSetToServer(recordSet.first, recordSet.second, step);
}

// Merges one recordset. A new one is simply uploaded; for an existing one the images are stored
// first, then the simulation entries, then the server's replaced images are removed, and the
// fields come last. Storing before removing means that an end between two steps leaves extra
// images and not missing ones.
void CPatientImportDialog::updateExportRecordSetToServer(const CPatientExportRecordSet& recordSet, const QJsonObject& planned,
                                                         float step)
{
    const SRecordsetKey key = keyOf(recordSet);
    const CRecordset record(recordSet.getStage(), key, recordSet.getDentalAge(), recordSet.getClassification(),
                            recordSet.getDescription());
    const QString chartNo = m_pOrthoRecordsetData->getChartNo();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : updateExportRecordSetToServer import - Stage: %1 - SeqNo: %2 - Date: %3 | server- Stage: %4")
                                   .arg(record.getStage(), QString::number(key.number), recordSet.getCreatedDate(),
                                        planned.value(QStringLiteral("stage")).toString()));
    // Decided when the merge was chosen: a recordset added after a restart is
    // still the package's new one.
    if (planned.value(QStringLiteral("new")).toBool()) {
        // A new recordset has nothing to compare or remove, so it takes the same path as the
        // recordsets of a new patient.
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : add new recordset - old size: %1")
                                                                   .arg(m_pOrthoRecordsetData->getRecordsets().size()));
        uploadNewRecordSet(recordSet, chartNo, step);
        return;
    }
    // Rebuilt from the plan as the server's side of the comparison, so the update at the end works
    // from the fields the user was shown even after a restart.
    const CRecordset loaded(planned.value(QStringLiteral("stage")).toString(), key,
                            planned.value(QStringLiteral("dentalAge")).toInt(),
                            planned.value(QStringLiteral("classification")).toString(),
                            planned.value(QStringLiteral("description")).toString());
    const QString title = makeRecordsetTitle(recordSet.getStage(), recordSet.getCreatedDate());
    const QString recordsetName = CPatientImportSave::recordsetName(key);
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : update exist recordset %1 - SeqNo: %2 ").arg(recordSet.getStage(), QString::number(key.number)));
    // The names collected for the previous recordset must not be carried into the repair of this
    // one.
    m_mapUploadedFileName.clear();
    m_mapRegisteredFileName.clear();
    // What the server has now: before the merge, or after a restart what the
    // merge left; replaced only once its replacement is stored.
    m_pOrthoRecordsetData->clearRecordsetImages(key);
    // Both lists are needed to know what may be replaced. If either cannot be read, nothing of
    // this recordset is changed.
    if (m_pOrthoRecordsetData->loadRecordsetImagesFromServer(key) != 0
        || m_pOrthoRecordsetData->loadRecordsetVTOSTODataListFromServer(key) != 0) {
        reportFailure(msg("Recordset"), title);
        m_unsent = true;
        return;
    }
    // Copies taken before the uploads. The recordset data changes as images are stored, while
    // these lists stay as the candidates for removal.
    const QVector<CRecordsetImage> serverImages = m_pOrthoRecordsetData->getRecordsetImages(key);
    const QVector<CRecordsetVTOSTO> serverEntries = m_pOrthoRecordsetData->getRecordsetVTOSTODataList(key);
    QStringList replaced;
    QSet<QString> added;
    QVector<CPatientExportItem> entries;
    for (const CPatientExportImage& image : recordSet.getImages()) {
        // Gathered before the image is stored, so the simulation entries are handled even when the
        // upload of their image fails.
        entries += image.getVTOSTO();
        const QString fileName = image.getFileName();
        const QJsonObject details = keptDetails();
        QString serverFileName;
        if (CPatientImportSave::isNoted(details, CPatientImportSave::eImage, fileName)) {
            // Its replacement stored whole before a restart.
            serverFileName = CPatientImportSave::noted(details, CPatientImportSave::eUpload, fileName);
            // uploadImage is skipped here, so the file names it would have provided are put into
            // the maps by hand for repairRegisteredNames.
            m_mapUploadedFileName.insert(fileName, serverFileName);
            if (!image.getRegisteredImageFileName().isEmpty())
                m_mapRegisteredFileName.insert(serverFileName, image.getRegisteredImageFileName());
            slotImportProgressIncrease(step);
        } else {
            // An image that was not stored does not add its modality to the replaced ones. When no
            // package image of a modality gets through, the server's images of that modality stay.
            if (!uploadImage(image, key, chartNo, step, &serverFileName))
                continue;
            // The upload's result alone is not enough: the image must also be listed in the
            // recordset under the name the server gave it before it counts as a replacement.
            const bool stored = m_pOrthoRecordsetData->getRecordsetImageByFileName(key, serverFileName).getFileName() == serverFileName;
            if (!stored) {
                Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                           QStringLiteral("CPatientImportDialog : Failed to update recordset image %1").arg(image.getModality()));
                continue;
            }
            CPatientImportSave::note(m_keptImport, CPatientImportSave::eImage, fileName);
        }
        // Remembered so that the removal below spares this file even when its modality is among
        // the replaced ones.
        added.insert(serverFileName);
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("CPatientImportDialog : update recordset image success - SeqNo: %1 - %2 - server fileName: %3")
                                       .arg(key.number)
                                       .arg(image.getModality(), serverFileName));
        if (!replaced.contains(image.getModality()))
            replaced << image.getModality();
    }

    // Simulation entries: the package's are stored first (one of a name the server
    // has replaces that one); the server's others go only when all were stored.
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : Add recordset vtosto size %1").arg(entries.size()));
    // A recordset without simulation entries in the package leaves the server's entries as they
    // are.
    if (!entries.isEmpty() && !CPatientImportSave::isNoted(keptDetails(), CPatientImportSave::eEntries, recordsetName)) {
        bool all = true;
        QSet<QString> names;
        for (const CPatientExportItem& entry : entries) {
            const CRecordsetVTOSTO vtosto = makeRecordsetVTOSTO(entry);
            names.insert(vtosto.getName());
            // The names are compared below to tell whether the lookup found an entry: an equal
            // name means update, anything else means add. This also makes the step repeatable,
            // since entries stored by an earlier run are updated and not added twice.
            const CRecordsetVTOSTO old = m_pOrthoRecordsetData->getRecordsetVTOSTODataByName(key, vtosto.getName());
            const int result = old.getName() == vtosto.getName()
                                   ? m_pOrthoRecordsetData->updateRecordsetVTOSTODataOnServer(key, old, vtosto)
                                   : m_pOrthoRecordsetData->addRecordsetVTOSTODataToServer(key, vtosto, true);
            if (result != 0) {
                all = false;
                reportFailure(msg("Simulation entry"), vtosto.getName());
            }
        }
        // With A and B on the server and B and C in the package, B is updated, C is added and then
        // A is removed. If storing B or C fails, A stays.
        if (all) {
            for (const CRecordsetVTOSTO& entry : serverEntries) {
                if (!names.contains(entry.getName())
                    && m_pOrthoRecordsetData->removeRecordsetVTOSTODataByNameFromServer(key, entry.getName()) != 0) {
                    all = false;
                    reportFailure(msg("Simulation entry"), entry.getName());
                }
            }
        }
        // Noted as one step for the whole recordset, removals included. After any failure a
        // restart goes through all entries again.
        if (all)
            CPatientImportSave::note(m_keptImport, CPatientImportSave::eEntries, recordsetName);
        else
            m_unsent = true;
    }

    // The server's images of a modality the package brought go only now; after
    // a restart those it had before the merge and has still (a removal done is
    // done).
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : List of deleted images's modality on server: %1")
                                                               .arg(replaced.join(QLatin1Char('|'))));
    // An image goes when its modality was replaced and this run did not store it. After a restart
    // the list can also hold images from the first run, so a file missing from the set of earlier
    // images is spared.
    for (const CRecordsetImage& image : serverImages) {
        const QString fileName = image.getFileName();
        if (!replaced.contains(image.getModality()) || added.contains(fileName)
            || (m_finishing && !m_imagesBefore.contains(fileName)))
            continue;
        const int result = m_pOrthoRecordsetData->removeImageFromRecordsetByFileNameOnServer(key, fileName);
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : Remove image with same modality: %1 - %2")
                                                                   .arg(fileName, QString::number(result)));
        if (result == 0) {
            // The recordset's name is put before the file name, so the note tells in which
            // recordset the removal was done.
            CPatientImportSave::note(m_keptImport, CPatientImportSave::eRemoved, recordsetName + QLatin1Char('/') + fileName);
        } else {
            reportFailure(msg("Image"), fileName);
            m_unsent = true;
        }
    }
    // Comes after the loop over the images, when the maps of uploaded and registered names are
    // complete.
    repairRegisteredNames(key);
    // The fields have a note of their own, so a restart that still has images to handle does not
    // send them a second time.
    if (CPatientImportSave::isNoted(keptDetails(), CPatientImportSave::eFields, recordsetName))
        return;
    // Through the dialog's own data: the tab's may hold another patient.
    if (m_pOrthoRecordsetData->updateChangedOnServer(loaded, record, this) != 0) {
        reportFailure(msg("Recordset"), title);
        m_unsent = true;
    } else {
        CPatientImportSave::note(m_keptImport, CPatientImportSave::eFields, recordsetName);
    }
}

// Replaces the charts when the plan says so. The removals come from the plan, so charts added on
// the server after the user's choice are not touched.
void CPatientImportDialog::updateChartToServer(const QJsonObject& plan)
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : updateChartToServer"));
    slotImportProgressUpdate(70);
    if (plan.value(QStringLiteral("charts")).toBool()) {
        const QString chartNo = m_pExportData->getPatient().getChartNo();
        // The package's charts are stored first; the server's go only when all of them were.
        const bool stored = uploadPatientCharts(m_pExportData->getCharts(), chartNo);
        // What the server listed when the user chose, with the type number for each file. An empty
        // list means the package's charts are simply added.
        const QJsonArray removals = plan.value(QStringLiteral("chartRemovals")).toArray();
        // After a restart, only those the server lists still.
        QVector<kpquellarclient::zezedor::SPatientChartInfo> listed;
        // The charts are listed again only when that matters: after a restart, with the package's
        // charts stored and something to remove. Otherwise the value is true without a request.
        const bool read = !stored || !m_finishing || removals.isEmpty()
                          || CPatientImportSave::listCharts(client(), chartNo, &listed);
        // Without the list it is unknown which removals were already done, so none is tried and
        // the step stays open.
        if (!read) {
            reportFailure(msg("Patient Chart"), chartNo);
            m_unsent = true;
        }
        // The loop does not start unless the package's charts were stored and the list, where
        // needed, was read. The server's old charts are therefore kept when their replacements are
        // incomplete.
        for (int i = 0; stored && read && i < removals.size(); ++i) {
            const QString fileName = removals.at(i).toObject().value(QStringLiteral("file")).toString();
            const int type = removals.at(i).toObject().value(QStringLiteral("type")).toInt();
            if (CPatientImportSave::isNoted(keptDetails(), CPatientImportSave::eChartRemoved, fileName))
                continue;
            // In a first run each planned file is taken as present. After a restart a file that is
            // no longer listed was removed before; it gets the result 0 and is noted without a
            // request that would fail.
            const bool there = !m_finishing || std::any_of(listed.cbegin(), listed.cend(), [&fileName](const auto& one) {
                return one.chartFileName == fileName;
            });
            const int result = there ? CFileTransferHelper::deletePatientFileFromServer(client(), type, fileName) : 0;
            if (result != 0) {
                Logsink::GetInstance().Log(kPatient, Logsink::Warning,
                                           QStringLiteral("Failed to delete ChartFile. %1 : %2").arg(fileName).arg(result));
                reportFailure(msg("Patient Chart"), fileName);
                // One failed removal does not stop the others, but it leaves the merge unsent so
                // that the kept item can be finished later.
                m_unsent = true;
            } else {
                CPatientImportSave::note(m_keptImport, CPatientImportSave::eChartRemoved, fileName);
            }
        }
    }
    // Set whether or not charts were planned, so the bar is full at the end of a merge without
    // charts too.
    slotImportProgressUpdate(100);
}

} // namespace kalvora
