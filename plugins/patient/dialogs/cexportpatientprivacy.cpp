/*
 * Shows the current patient's data in a table and saves the same rows as a CSV file, plain or
 * zipped. rows() is the one source for both: fillTable() calls it when the dialog is built, and
 * writePrivacyCsv() calls it again on export. Each call asks the server for the last update time
 * and waits for the answer. slotClickedButtonBox() drives the export, and the two write methods
 * report their own failures, so the slot simply returns and leaves the dialog open for another
 * try.
 */
#include "cexportpatientprivacy.h"
#include "cdurablefile.h"
#include "showntext.h"

#include "analyticsevents.h"
#include "chttpclient.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "cziphelper.h"
#include "transfer/cblockingcall.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "patientexportfiles.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"
#include "userfolders.h"
#include "x9ds/cgetpatientsforlastupdated.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace kalvora {

namespace {

// Without a patient data object this gives a default-made patient, so callers need no null check.
CPatientInfo currentPatient()
{
    if (CPatientData* data = CCommonstore::getInstance().getPatientData())
        return data->getPatientInfo();
    return CPatientInfo();
}

// Can be null when there is no settings object; callers test the result before each use.
CLocalSettingData* localSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData() : nullptr;
}

} // namespace

CExportPatientPrivacy::CExportPatientPrivacy(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    // Has to come first: the connections and fillTable() use the widgets it creates. fillTable()
    // waits for the server, so the constructor returns only after that wait has ended.
    buildForm();
    connect(chkCompress, &QCheckBox::clicked, this, &CExportPatientPrivacy::slotClickedCompress);
    connect(chkShowPassword, &QCheckBox::clicked, this, &CExportPatientPrivacy::slotClickedShowPassword);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &CExportPatientPrivacy::slotClickedButtonBox);
    fillTable();
}

void CExportPatientPrivacy::buildForm()
{
    setObjectName(QStringLiteral("CExportPatientPrivacy"));
    setWindowTitle(msg("EXPORT PATIENT INFORMATION"));
    setFixedSize(500, 640);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(msg("Patient Information"), this);
    title->setObjectName(QStringLiteral("lblName"));
    layout->addWidget(title);

    // The 15 rows must match the length of the list from rows(). A sixteenth entry would reach the
    // CSV file but find no row in the table.
    tblPrivacy = new QTableWidget(15, 2, this);
    tblPrivacy->setObjectName(QStringLiteral("tblPrivacy"));
    for (int column = 0; column < 2; ++column) {
        const QString text = msg(column == 0 ? "Field" : "Value");
        auto* header = new QTableWidgetItem(text); // the table owns its header items
        header->setToolTip(kalvora::plainToolTip(text));
        tblPrivacy->setHorizontalHeaderItem(column, header);
    }
    tblPrivacy->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPrivacy->setSelectionMode(QAbstractItemView::SingleSelection);
    tblPrivacy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPrivacy->setFocusPolicy(Qt::NoFocus);
    tblPrivacy->horizontalHeader()->setHighlightSections(false);
    tblPrivacy->verticalHeader()->hide();
    tblPrivacy->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tblPrivacy->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tblPrivacy->setColumnWidth(0, 165);
    tblPrivacy->setColumnWidth(1, 300);
    layout->addWidget(tblPrivacy, 1);

    chkCompress = new QCheckBox(msg("Compress to .zip file"), this);
    chkCompress->setObjectName(QStringLiteral("chkCompress"));
    layout->addWidget(chkCompress);
    auto* passwordRow = new QHBoxLayout;
    auto* passwordLabel = new QLabel(msg("Password"), this);
    passwordLabel->setObjectName(QStringLiteral("lblPassword"));
    passwordRow->addWidget(passwordLabel);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    // Empty means no password: the field shows nothing that looks like one.
    edtPassword->setEchoMode(QLineEdit::Password);
    // The password field and its check box start disabled, matching the unticked compress box;
    // slotClickedCompress() switches them together.
    edtPassword->setMaxLength(12);
    edtPassword->setEnabled(false);
    passwordRow->addWidget(edtPassword, 1);
    chkShowPassword = new QCheckBox(msg("Show Password"), this);
    chkShowPassword->setObjectName(QStringLiteral("chkShowPassword"));
    chkShowPassword->setEnabled(false);
    passwordRow->addWidget(chkShowPassword);
    layout->addLayout(passwordRow);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(true);
    translateButtonBox(buttonBox);
    // Set after translateButtonBox(), so this caption is the one that stays. The button keeps its
    // accept role under the new text, and slotClickedButtonBox() goes by that role.
    buttonBox->button(QDialogButtonBox::Ok)->setText(msg("Export"));
    layout->addWidget(buttonBox);
}

QString CExportPatientPrivacy::sourceTypeName(int sourceType)
{
    // The position in this array is the source type's number, so entries must not be reordered or
    // removed. The null at position 10 holds the place of a number without a name.
    static const char* const kNames[] = {"Unknown", "Linkage.xml", "Pollenry", "Brindell", "Corrimo", "Mirvane",
                                         "Solvane", "Solvanex", "Migration", "Etc", nullptr, "Tavimo",
                                         "DentalServiceWeb", "Kalvora ", "KalvoraMigration", "Portuna", "Mirvan Web",
                                         "3rd Party"};
    const int count = int(sizeof(kNames) / sizeof(kNames[0]));
    // With 18 entries, 9 gives "Etc", while 10 (the null), -1 and 18 all give "Unknown". The range
    // test has to run before the array is read.
    if (sourceType < 0 || sourceType >= count || !kNames[sourceType])
        return QStringLiteral("Unknown");
    return QLatin1String(kNames[sourceType]);
}

// Blanks and case do not matter: " m " gives the male text. Everything but M and F, an empty value
// included, falls through to "Other".
QString CExportPatientPrivacy::genderText(const QString& storedGender)
{
    const QString gender = storedGender.trimmed();
    if (gender.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        return msg("Male");
    if (gender.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return msg("Female");
    return translate("messages2", "Other");
}

QString CExportPatientPrivacy::csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added; the other way round the outer pair
    // would be doubled too. For example, 5 "A" St, Apt 2 becomes "5 ""A"" St, Apt 2".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Builds the label and value pairs afresh on each call, in the order of the table and the file.
// The server is asked each time, so the exported update time can be newer than the one in the
// table.
QList<QPair<QString, QString>> CExportPatientPrivacy::rows()
{
    const CPatientInfo patient = currentPatient();
    const QString dateTimeFormat = getDateTimeFormat(false);
    const QDateTime updated = getLastUpdatedDateTime(patient.getChartNo());
    // An invalid update time, after a failed or timed-out request, becomes an empty value; the row
    // itself stays, which keeps the count at 15.
    return {{msg("Last Name"), patient.getLastName()},
            {msg("First Name"), patient.getFirstName()},
            {msg("Gender"), genderText(patient.getGender())},
            {msg("Date of Birth"), dateToString(patient.getDateOfBirth(), getDateFormat())},
            {msg("E-Mail"), patient.getEmail()},
            {msg("Social ID"), patient.getSocialID()},
            {msg("Phone"), patient.getPhone()},
            {msg("Zip Code"), patient.getZipCode()},
            {msg("Address"), patient.getAddress()},
            {msg("Mobile"), patient.getMobile()},
            {msg("Job"), patient.getJob()},
            {msg("Race"), patient.getRace()},
            {msg("Created DateTime"), dateTimeToString(patient.getRegisteredDateTime(), dateTimeFormat)},
            {msg("Last Update DateTime"), updated.isValid() ? dateTimeToString(updated, dateTimeFormat) : QString()},
            {msg("Source"), sourceTypeName(int(patient.getSourceType()))}};
}

void CExportPatientPrivacy::fillTable()
{
    const QList<QPair<QString, QString>> list = rows();
    for (int row = 0; row < list.size(); ++row) {
        for (int column = 0; column < 2; ++column) {
            const QString text = column == 0 ? list.at(row).first : list.at(row).second;
            auto* cell = new QTableWidgetItem(text); // the table owns its cells
            cell->setToolTip(kalvora::plainToolTip(text));
            tblPrivacy->setItem(row, column, cell);
        }
    }
}

// Blocks until the server answers or the wait times out. The result is set only on success and
// otherwise stays invalid. Failures go to the debug log alone, so the user sees nothing but an
// empty row.
QDateTime CExportPatientPrivacy::getLastUpdatedDateTime(const QString& chartNo)
{
    auto* request = new kpquellarclient::x9ds::CGetPatientsForLastUpdated(CCommonstore::getInstance().getHttpClient()); // the wait disposes of it
    request->chartNo = chartNo;
    QDateTime result;
    // The callback fills the local result by reference, which works because the call blocks while
    // this function's variables are alive. The reply is read inside the callback, since the
    // request cannot be relied on once the wait has disposed of it.
    const SServerWait wait = CBlockingCall::wait(request, CWaits::transfer(), [] {}, [&](bool ok, int, int errorCode) {
        if (ok)
            result = QDateTime::fromString(request->lastUpdated, Qt::ISODate);
        else
            Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                       QStringLiteral("Failed to get the last updated. : %1").arg(errorCode));
    });
    if (wait.timedOut())
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CGetPatientsForLastUpdated : Not responding"));
    return result;
}

// Unticking disables the password field but keeps its text. That text has no effect on a plain CSV
// export, as only writePrivacyZip() reads it.
void CExportPatientPrivacy::slotClickedCompress(bool checked)
{
    chkShowPassword->setEnabled(checked);
    edtPassword->setEnabled(checked);
}

void CExportPatientPrivacy::slotClickedShowPassword(bool checked)
{
    edtPassword->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

// Cancel closes the dialog. Export asks for a target, writes it and closes the dialog only after
// success; a cancelled file dialog or a failed write returns early and keeps the form as it was.
void CExportPatientPrivacy::slotClickedButtonBox(QAbstractButton* button)
{
    if (buttonBox->buttonRole(button) != QDialogButtonBox::AcceptRole) {
        reject();
        return;
    }
    const bool zip = chkCompress->isChecked();
    const QString suffix = zip ? QStringLiteral(".zip") : QStringLiteral(".csv");
    CLocalSettingData* local = localSettings();
    const QString start =
        getFileDialogStartFolder(local ? local->getLocalSelectedPath()->getLastPatientExportPath() : QString());
    // The name comes from the current time to the second, such as "20240305_140709.csv", so
    // exports made at different seconds get different proposals.
    const QString proposed = dateTimeToString(currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss")) + suffix;
    const QString filter = zip ? msg("Zip") + QStringLiteral(" (*.zip)") : msg("CSV") + QStringLiteral(" (*.csv)");
    QFileDialog chooser(this, msg("Export Patient Information"), start, filter);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    // The default suffix is given without its dot: ".zip" becomes "zip". It is added when the user
    // types a name without a suffix.
    chooser.setDefaultSuffix(suffix.mid(1));
    chooser.selectFile(proposed);
    const QString path = chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
    if (path.isEmpty())
        return;
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is remembered as soon as it is chosen, even if the export then fails. The general
    // last path further down is stored only after success.
    if (local)
        local->getLocalSelectedPath()->setLastPatientExportPath(folder);

    if (!zip) {
        if (writePrivacyCsv(path) != 0)
            return;
    } else {
        // The zip is made from a CSV file written first to the application data folder, or to the
        // temporary folder if that path is empty. The chart number passes through safeFileName()
        // because it becomes a file name, and that name is also the entry's name in the zip.
        const QString appData = CCommonstore::getInstance().getAppDataLocation();
        const QString base = appData.isEmpty() ? QDir::tempPath() : appData;
        const QString csv = QStringLiteral("%1/%2.csv").arg(base, patientexport::safeFileName(currentPatient().getChartNo()));
        if (writePrivacyCsv(csv) != 0)
            return;
        const int result = writePrivacyZip(csv, path);
        // The intermediate CSV is removed before the result is tested, so it goes away whether or
        // not the zip was made.
        QFile::remove(csv);
        if (result != 0)
            return;
    }
    if (local)
        local->setLastSelectedPath(folder);
    accept();
    // The dialog is already hidden by accept(), so the message takes the parent window as its
    // owner.
    showMessageBox(msg("SUCCESS"), msg("Successfully exported the patient information."), 1, parentWidget());
    postAnalyticsEvent(eDataExport, QStringLiteral("ChartNo: %1, Export Patient Information").arg(currentPatient().getChartNo()));
}

// Returns 0 on success and -1 on failure. Both failure paths log the cause and show the message
// themselves, so callers must not report it again.
int CExportPatientPrivacy::writePrivacyCsv(const QString& path)
{
    kalvora::CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        showExportFailure();
        return -1;
    }
    const QList<QPair<QString, QString>> list = rows();
    QTextStream stream(&file);
    stream << msg("Field") << "," << msg("Value") << "\n";
    for (int row = 0; row < list.size(); ++row) {
        stream << csvField(list.at(row).first) << "," << csvField(list.at(row).second);
        // Line breaks go between rows only, so the file does not end with one.
        if (row + 1 < list.size())
            stream << "\n";
    }
    // The text stream buffers, so it has to be flushed before the commit or the last rows could be
    // missing. The status test comes first in the condition, so a failed stream never reaches
    // commit().
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        showExportFailure();
        return -1;
    }
    return 0;
}

int CExportPatientPrivacy::writePrivacyZip(const QString& csvPath, const QString& zipPath)
{
    // Whole or not at all: a failure keeps whatever was under the chosen name.
    const QByteArray password = edtPassword->text().toLocal8Bit();
    // Only the bare file name becomes the entry name, which keeps the local folder path out of the
    // archive.
    const QByteArray entry = QFile::encodeName(QFileInfo(csvPath).fileName());
    // The callback adds the single entry while the archive is open. An empty password goes in as a
    // null pointer, which stands for no password. The byte arrays made inside the call live until
    // addFile() returns, so their pointers stay valid that long.
    const int code = CZipHelper::writeZip(QFile::encodeName(zipPath).constData(), 1, [&](zipFile handle) {
        return CZipHelper::addFile(handle, entry.constData(), QFile::encodeName(csvPath).constData(),
                                   password.isEmpty() ? nullptr : password.constData());
    });
    if (code != 0) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Info, QStringLiteral("Creating Zip file is failed. - %1").arg(code));
        showExportFailure();
        return -1;
    }
    return 0;
}

void CExportPatientPrivacy::showExportFailure()
{
    showMessageBox(msg("FAILURE"), msg("Failed to export the patient information."), 2, this);
}

} // namespace kalvora
