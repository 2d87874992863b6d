/*
 * Reads a patient export zip back in and stores its contents on the server, under a new patient or
 * merged into an existing one. A chosen zip is unpacked into a private folder, its index is parsed
 * into m_pExportData, and the chart number in it decides between adding and merging. The store
 * steps then walk recordsets, images, side files and charts; m_failures collects what to tell the
 * user, and m_unsent marks what the server did not take. Progress is noted in a kept outbox item,
 * so the same steps can run again after a restart through finishKeptImport, where m_finishing
 * makes them ask the server before sending. Unpacking must succeed before the chart number is
 * checked, and the kept item is settled after the last upload.
 */
#include "cpatientimportdialog.h"
#include "showntext.h"

#include "account/caccountinfo.h"
#include "analysis/imagetypes.h"
#include "chttpclient.h"
#include "cpatientexportdata.h"
#include "cpatientexportreader.h"
#include "cpatientimportenterpassworddialog.h"
#include "cpatientimportsave.h"
#include "cpatientinformationdialog.h"
#include "cuifxmessagedialog.h"
#include "cthumbset.h"
#include "cuiprogressdialog.h"
#include "cwaits.h"
#include "cziphelper.h"
#include "transfer/cblockingcall.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "datetimetext.h"
#include "dicomtext.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "patient/x9ds/cpostpatientsr2.h"
#include "patientexportfiles.h"
#include "programfolders.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/crequestgroup.h"
#include "translation.h"
#include "userfolders.h"
#include "vtosto/crecordsetvtosto.h"
#include "zezedor/cgetpatientcharts.h"
#include "zezedor/cputpatientchartsp2.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <limits>
#include <memory>

namespace kalvora {

// Checked at compile time: with a smaller limit per entry, a package carrying a full-size 3D photo
// would be refused by the unzip as holding too large a file.
static_assert(CPatientImportDialog::kPatientZipBound.entryBytes >= k3DPhotoZipBound.totalBytes,
              "a patient package's file holds a 3D photo package");

namespace {

constexpr int kThumbnailFileType = 1; // "THM"

kprestclient::CHttpClient* client()
{
    return CCommonstore::getInstance().getHttpClient();
}

// The text must match the pattern whole, such as "2024-03-05T14:07:09"; an empty text, or one with
// milliseconds or a zone suffix, gives an invalid QDateTime. uploadImage tests for that before it
// sends an acquisition time.
QDateTime isoDateTime(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}

// A date not written as "yyyy-MM-dd" becomes an invalid QDate inside the key, which is why
// uploadNewRecordSet asks key.isValid() before it stores anything under the key.
SRecordsetKey recordsetKey(const CPatientExportRecordSet& recordSet)
{
    return SRecordsetKey(QDate::fromString(recordSet.getCreatedDate(), QStringLiteral("yyyy-MM-dd")), recordSet.getSeqNo());
}

const char kPatient[] = "Patient";

// The outbox finishes imports kept by an earlier run through this.
[[maybe_unused]] const bool kSendsPatientImports = COutbox::setSender(
    COutbox::ePatientImport, {&CPatientImportDialog::finishKeptImport, &CPatientImportSave::describe, {}, {}, {}});

// A button of the yes role also accepts the message box, which then ends Accepted.
bool mergeChosen(int result)
{
    return result == QDialogButtonBox::YesRole || result == QDialog::Accepted;
}

} // namespace

CPatientImportDialog::CPatientImportDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_pExportData(std::make_unique<CPatientExportData>())
{
    setObjectName(QStringLiteral("CPatientImportDialog"));
    setWindowTitle(msg("IMPORT"));
    buildForm();
}

// The import folder goes with the dialog, also when an import was left halfway. The same
// destructor runs for the unshown dialog of finishKeptImport, whose m_importFolder is the folder
// of a kept package; the path test in removeImportFolder decides whether that one is touched.
CPatientImportDialog::~CPatientImportDialog()
{
    // Panes going away untick themselves: that is no choice of the user's.
    m_closing = true;
    if (m_pImportThumbSet)
        disconnect(m_pImportThumbSet, nullptr, this, nullptr);
    delete m_pProgressDialog;
    removeImportFolder();
}

// Both values are filled in by one arg() call, so a stage that itself contains "%2" is not
// replaced a second time. "Initial" and "2024-03-05" give "Initial : 2024-03-05".
QString CPatientImportDialog::makeRecordsetTitle(const QString& stage, const QString& date)
{
    return QStringLiteral("%1 : %2").arg(stage, date);
}

QString CPatientImportDialog::thumbnailFileName(const QString& fileName, const SRecordsetKey& key)
{
    return CThumbnailManager::getThumbnailFileName(fileName, key);
}

// Turns the unzip's counters into a percentage: 50 of 200 gives 25. The factor 100.0 makes the
// calculation a floating point one, so large counters do not overflow an int, and a total of zero
// or less returns before the division. The update is posted to the window's thread, and posts
// still waiting when the window is deleted are dropped by Qt.
int CPatientImportDialog::unzipProgressCallback(int current, int total, void* data)
{
    auto* progress = static_cast<CUIProgressDialog*>(data);
    if (!progress || total <= 0)
        return 0;
    // Called on the unzip's thread: the window is updated on its own.
    const int percent = int(current * 100.0 / total);
    // The window is shown by the call that reports 1, so an unzip that fails before its first
    // report never flashes a progress window.
    const bool first = current == 1;
    QMetaObject::invokeMethod(
        progress,
        [progress, percent, first] {
            // Set first: showing may deliver the later values.
            progress->setValue(percent);
            if (first)
                progress->show();
        },
        Qt::QueuedConnection);
    return 0;
}

// Called from several ends of an import and harmless to repeat. It acts on whatever m_importFolder
// names at that moment, which after CPatientImportSave::keep is the kept folder; the required
// ending "/patientImport/" limits what can be deleted. The member is not cleared here.
void CPatientImportDialog::removeImportFolder()
{
    // Only the folder this dialog made, below an absolute application data folder.
    if (m_importFolder.isEmpty() || !QDir::isAbsolutePath(m_importFolder)
        || !m_importFolder.endsWith(QLatin1String("/patientImport/")))
        return;
    // By the bytes of the names: a package's names need not be text.
    if (!CZipHelper::removeFolder(QFile::encodeName(m_importFolder).constData()))
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Patient import could not remove all of %1").arg(m_importFolder));
}

// Runs a whole import from the file chooser to the clean-up. VerifyChartNumber is called while the
// unpacked files are still there and removeImportFolder follows it, so whatever it starts must be
// done with those files when it returns.
void CPatientImportDialog::openZipFile()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    CLocalSettingData* local = settings ? settings->getLocalSettingData() : nullptr;
    if (!local)
        return;
    // The sample packages the first time, while they are there.
    const QString start = getFileDialogStartFolder(
        local->isImportedPatient() ? local->getLocalSelectedPath()->getLastPatientImportPath() : getSampleDataFolder());
    QFileDialog chooser(this, msg("Import"), start, msg("Zip") + QStringLiteral(" (*.zip)"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    const QString path = chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0).trimmed() : QString();
    Logsink::GetInstance().Log(kPatient, Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : open zip file path selected: %1").arg(path));
    if (path.isEmpty())
        return;
    // Only the last extension counts, in either case: "A.ZIP" passes, "a.zip.txt" does not.
    if (QFileInfo(path).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) != 0) {
        showMessageBox(msg("INFORMATION"), msg("Invalid file format. Please check again and try."), 1, this);
        return;
    }
    // Remembered before the package is examined, so the next chooser opens in this folder even
    // when the package turns out to be refused.
    local->getLocalSelectedPath()->setLastPatientImportPath(QFileInfo(path).absolutePath());
    local->setImportedPatient(true);

    // Asked before unpacking, and only a zip without an index is stopped here. A real package with
    // such an entry goes on, and its index names are checked one by one in packageFile.
    const QString escaping = escapingEntryOfPackage(path);
    if (!escaping.isEmpty()) {
        Logsink::GetInstance().Log(kPatient, Logsink::Warning,
                                   QStringLiteral("Patient import: %1 is not imported, its entry %2 leads out of its folder")
                                       .arg(path, escaping));
        showMessageBox(msg("WARNING"),
                       msg("The package holds files that lead out of its folder (%1); it is not imported.").arg(escaping),
                       2, this);
        return;
    }
    // The first try is made without a password. A read failure counts as damage when no entry is
    // encrypted, because a password could not help there; for an encrypted package it stays a read
    // failure. Codes that showRefusedPackage does not know, eUnzipNothing among them, lead to the
    // password dialog, which unpacks the same zip again.
    const int result = unzipPatientPackage(QString(), path);
    if (result == eUnzipOk)
        VerifyChartNumber();
    else if (result == eUnzipNotPackage)
        showMessageBox(msg("WARNING"), msg("The selected file is not exported using the 'Export Patient' function."), 2, this);
    else if (result == eUnzipIndexUnreadable)
        showMessageBox(msg("WARNING"), msg("The patient information of the package could not be read."), 2, this);
    else if (result == CZipHelper::eBadArgument)
        showMessageBox(msg("WARNING"), msg("The package could not be unpacked."), 2, this);
    else if (!showRefusedPackage(result == CZipHelper::eReadFailed && !packageIsEncrypted(path) ? CZipHelper::eDamaged : result))
        showPasswordDialog(path);
    removeImportFolder();
}

// One encrypted entry is enough, and the walk stops at it. A zip that cannot be opened counts as
// not encrypted, so openZipFile reports its read failure as damage instead of asking for a
// password.
bool CPatientImportDialog::packageIsEncrypted(const QString& zipPath)
{
    unzFile handle = nullptr;
    if (CZipHelper::openZip(QFile::encodeName(zipPath).constData(), &handle) != CZipHelper::eOk)
        return false;
    bool encrypted = false;
    // Limits the walk to the number of entries a package may hold, so a zip with an enormous
    // directory cannot keep the window busy.
    quint64 walked = 0;
    for (int at = unzGoToFirstFile(handle); at == UNZ_OK && !encrypted && walked++ < kPatientZipBound.entries;
         at = unzGoToNextFile(handle)) {
        unz_file_info64 info {};
        // Bit 0 of an entry's general purpose flag marks it as encrypted in the zip format. An
        // entry whose header cannot be read does not count as encrypted.
        encrypted = unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK && (info.flag & 1);
    }
    CZipHelper::closeZip(handle);
    return encrypted;
}

// Unpacks the zip and parses its index, leaving m_importFolder, m_pExportData and m_indexFile
// ready for the import when it returns eUnzipOk. Failures after the folder was made remove it
// again. The result mixes CZipHelper codes with the dialog's own eUnzip codes in one int, and the
// callers compare against both, so the two sets must not share a value.
int CPatientImportDialog::unzipPatientPackage(const QString& password, const QString& zipPath)
{
    const QString appData = CCommonstore::getInstance().getAppDataLocation();
    if (appData.isEmpty() || !QDir::isAbsolutePath(appData)) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Patient import has no application data folder"));
        return CZipHelper::eBadArgument;
    }
    // cleanPath drops a trailing slash, so "/home/u/app/" and "/home/u/app" both give
    // "/home/u/app/patientImport/". The closing slash matters twice: packageFile appends bare
    // names to this path, and removeImportFolder deletes only a path with this ending.
    m_importFolder = QStringLiteral("%1/%2/").arg(QDir::cleanPath(appData), QStringLiteral("patientImport"));
    // Emptied before every attempt, a second one with a password included. Files left by another
    // package could otherwise supply the index or stand in for files this package lacks.
    removeImportFolder();
    QDir().mkpath(m_importFolder);
    // The unpacked (perhaps decrypted) package is for this user only.
    QFile::setPermissions(m_importFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    *m_pExportData = CPatientExportData();

    auto* progress = new CUIProgressDialog(msg("Unzipping..."), 0, 100, false, this); // deleted below
    // These byte arrays, the password bytes and the result code are used by reference on the unzip
    // thread, so they must live until unzip->wait() has returned.
    const QByteArray zip = QFile::encodeName(zipPath);
    const QByteArray folder = QFile::encodeName(m_importFolder);
    const QByteArray local = password.toLocal8Bit();
    const bool withPassword = !password.isEmpty();
    // Starts as a failure, so a thread that never got to run its function is not taken for a
    // successful unzip.
    int code = CZipHelper::eBadArgument;
    // The package is read on a thread of its own, waited for as a step: the
    // progress window moves and repaints, no click or key is handled meanwhile.
    CRequestGroup group;
    group.setReason(QStringLiteral("unzipping a patient package"));
    const int step = group.addStep(QStringLiteral("unzip"));
    // An empty password is passed as a null pointer and not as an empty string, which keeps the
    // attempt without a password apart from one with a password.
    const std::unique_ptr<QThread> unzip(QThread::create([&code, &zip, &folder, &local, withPassword, progress] {
        code = CZipHelper::unzipToFolder(zip.constData(), folder.constData(), kPatientZipBound, unzipProgressCallback,
                                         progress, withPassword ? local.constData() : nullptr);
    }));
    // Connected before the start so that a very short unzip cannot finish unnoticed. The group
    // lives on this thread, so the signal from the other thread is queued and handled while
    // group.wait runs.
    connect(unzip.get(), &QThread::finished, &group, [&group, step] { group.finish(step, true); });
    unzip->start();
    // The zip helper bounds what a package may hold; the wait has no other end.
    group.wait(std::numeric_limits<int>::max(), CRequestGroup::eAll, {step});
    // finished is emitted shortly before the thread has really ended. Joining it here makes the
    // result code final and lets the QThread be destroyed, which Qt does not permit while it runs.
    unzip->wait();
    progress->close();
    delete progress;
    if (code != 0) {
        removeImportFolder();
        return code;
    }
    // Looks at the top level only, in name order and with hidden files. An empty folder, or a
    // first file of zero bytes, is treated as nothing unpacked.
    const QFileInfoList files = QDir(m_importFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    if (files.isEmpty() || files.first().size() == 0) {
        removeImportFolder();
        return eUnzipNothing;
    }
    // One match, without regard to case, for both the check and the read.
    QString index;
    for (const QFileInfo& file : files) {
        if (file.fileName().compare(patientexport::indexFileName(), Qt::CaseInsensitive) == 0) {
            index = file.absoluteFilePath();
            break;
        }
    }
    if (index.isEmpty()) {
        removeImportFolder();
        return eUnzipNotPackage;
    }
    if (!openPatientInfoXml(index)) {
        removeImportFolder();
        return eUnzipIndexUnreadable;
    }
    // Set only after the index was parsed. CPatientImportSave::keep later needs this path,
    // together with the folder, to keep the package for a restart.
    m_indexFile = index;
    return eUnzipOk;
}

// Fills m_pExportData from the index. It serves a freshly unpacked package and, through
// finishKeptImport, a kept one. A file that cannot be opened and one the reader rejects both give
// false, so callers must not use m_pExportData after that.
bool CPatientImportDialog::openPatientInfoXml(const QString& path)
{
    Logsink::GetInstance().Log(kPatient, Logsink::Debug, QStringLiteral("CPatientImportDialog : openPatientInfoXml: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CPatientExportReader reader(m_pExportData.get());
    const bool ok = reader.read(&file);
    Logsink::GetInstance().Log(kPatient, Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : openPatientInfoXml reader: %1").arg(ok ? 1 : 0));
    if (!ok)
        Logsink::GetInstance().Log(kPatient, Logsink::Warning,
                                   QStringLiteral("Cannot read %1: %2").arg(path, reader.errorString()));
    return ok;
}

// Tells the user why a package was refused and returns true, or returns false without a message
// for a code it does not know. The callers read false as a password matter: openZipFile asks for
// one and slotPasswordEntered calls the entered one incorrect. A new CZipHelper code that has
// nothing to do with passwords therefore needs a branch here.
bool CPatientImportDialog::showRefusedPackage(int result)
{
    QString text;
    if (result == CZipHelper::eTooLarge)
        text = msg("The package holds more data than a patient package may (%1); it is not unpacked.")
                   .arg(QLocale().formattedDataSize(qint64(CZipHelper::totalBytes(kPatientZipBound))));
    else if (result == CZipHelper::eEntryTooLarge)
        text = msg("The package holds a file larger than a patient package may (%1); it is not unpacked.")
                   .arg(QLocale().formattedDataSize(qint64(kPatientZipBound.entryBytes)));
    else if (result == CZipHelper::eTooManyEntries)
        text = msg("The package holds more files than a patient package may (%1); it is not unpacked.")
                   .arg(QLocale().toString(kPatientZipBound.entries));
    else if (result == CZipHelper::eNoSpace)
        text = msg("There is not enough free disk space to unpack the package.");
    else if (result == CZipHelper::eDamaged)
        text = msg("The package is damaged; it is not unpacked.");
    else if (result == CZipHelper::eDuplicateName)
        text = msg("The package holds two entries of one name; it is not unpacked.");
    else if (result == CZipHelper::eTooDeep)
        text = msg("The package nests folders deeper than a patient package may (%1 levels); it is not unpacked.")
                   .arg(CZipHelper::kMaxFolderDepth);
    else
        return false;
    showMessageBox(msg("WARNING"), text, 2, this);
    return true;
}

// Returns the first entry name that isSafeEntryName rejects, but only for a zip without an index.
// If "../a.txt" is rejected, a zip of "../a.txt" and "b.txt" returns "../a.txt"; with the index as
// a further entry the result is empty. An unreadable zip or one with too many entries also gives
// an empty result, because the unzip that follows has its own message for these.
QString CPatientImportDialog::escapingEntryOfPackage(const QString& zipPath)
{
    unzFile handle = nullptr;
    if (CZipHelper::openZip(QFile::encodeName(zipPath).constData(), &handle) != CZipHelper::eOk)
        return QString();
    // Counted before anything is listed; a package past it is refused by the unzip.
    unz_global_info64 global {};
    // The entry count is compared with the limit before listEntries fills this vector, so a huge
    // directory costs no memory.
    std::vector<SZipEntry> entries;
    if (unzGetGlobalInfo64(handle, &global) != UNZ_OK || global.number_entry > kPatientZipBound.entries
        || CZipHelper::listEntries(handle, &entries) != CZipHelper::eOk) {
        CZipHelper::closeZip(handle);
        return QString();
    }
    CZipHelper::closeZip(handle);
    QString escaping;
    for (const SZipEntry& entry : entries) {
        // A rejected name is remembered and skipped, so it can never pass as the index. The loop
        // goes on because an index further down still makes this a package.
        if (!CZipHelper::isSafeEntryName(entry.name.c_str())) {
            if (escaping.isEmpty())
                escaping = QString::fromLocal8Bit(entry.name.c_str());
            continue;
        }
        // Leading "./" parts are removed as often as they occur, so "././x.xml" is compared as
        // "x.xml".
        QString name = QString::fromLocal8Bit(entry.name.c_str());
        while (name.startsWith(QLatin1String("./")))
            name.remove(0, 2);
        if (name.compare(patientexport::indexFileName(), Qt::CaseInsensitive) == 0)
            return QString(); // a package; what leaves it is skipped and told later
    }
    return escaping;
}

// The zip path travels in the lambda, since the dialog's signal carries only the password.
// signalPasswordEnteredCorrect goes the other way and tells the dialog that unpacking worked;
// after a wrong password it is not emitted. The dialog lives on the stack, so both connections end
// with it.
void CPatientImportDialog::showPasswordDialog(const QString& zipPath)
{
    CPatientImportEnterPasswordDialog dialog(this);
    connect(&dialog, &CPatientImportEnterPasswordDialog::signalPasswordEntered, this,
            [this, zipPath](const QString& password) { slotPasswordEntered(password, zipPath); });
    connect(this, &CPatientImportDialog::signalPasswordEnteredCorrect, &dialog,
            &CPatientImportEnterPasswordDialog::slotPasswordEnteredCorrect);
    dialog.setWindowTitle(msg("UNLOCK"));
    // Only the part after the last slash is shown: "/home/u/a.zip" becomes "a.zip".
    dialog.setFileName(zipPath.section(QLatin1Char('/'), -1));
    dialog.exec();
}

// Runs inside the exec() of the password dialog. Each attempt unpacks from the beginning, and a
// code with no message of its own is reported as a wrong password.
void CPatientImportDialog::slotPasswordEntered(QString strPassword, QString strZipPath)
{
    // The password itself never reaches the log.
    Logsink::GetInstance().Log(kPatient, Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : password entered for %1").arg(strZipPath.section(QLatin1Char('/'), -1)));
    const int result = unzipPatientPackage(strPassword, strZipPath);
    if (result == eUnzipOk) {
        // Emitted before VerifyChartNumber, so the password dialog hears of the success before the
        // next message or dialog opens over it.
        emit signalPasswordEnteredCorrect();
        VerifyChartNumber();
    } else if (result == eUnzipNotPackage) {
        showMessageBox(msg("WARNING"), msg("The selected file is not exported using the 'Export Patient' function."), 2, this);
    } else if (result == eUnzipIndexUnreadable) {
        showMessageBox(msg("WARNING"), msg("The patient information of the package could not be read."), 2, this);
    } else if (!showRefusedPackage(result)) {
        showMessageBox(msg("WARNING"), msg("The password is incorrect."), 2, this);
    }
}

// Decides what becomes of an unpacked package. A chart number the server does not have leads to
// the add dialog, and a known one leads to a question. With a Luminor login no patient is added
// from here, so an unknown number ends with a message and a known one can only be merged or left.
void CPatientImportDialog::VerifyChartNumber()
{
    const CPatientExportItem exported = m_pExportData->getPatient();
    const QString chartNo = exported.getChartNo();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("VerifyChartNumber: import-%1").arg(chartNo));
    CPatientData server(client());
    server.loadPatientFromServer(chartNo);
    const QString serverChartNo = server.getPatientInfo().getChartNo();
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("VerifyChartNumber: server-%1").arg(serverChartNo));
    // The comparison ignores case, so "ab12" in the package meets "AB12" on the server. The test
    // for an empty number is needed because two empty numbers would compare equal and offer a
    // merge with no patient behind it.
    const bool exists = !chartNo.isEmpty() && chartNo.compare(serverChartNo, Qt::CaseInsensitive) == 0;
    const QString name = formatPatientName(exported.getFirstName(), exported.getLastName());
    CAccountInfo* account = CCommonstore::getInstance().getAccountInfo();
    const bool luminor = account && account->isLoginLuminor();
    // The package's chart number and name inside the message's own markup.
    const QString head = QStringLiteral("%1 : %2<br>%3 : %4<br><br>")
                             .arg(msg("Patient ID"), kalvora::escapedText(chartNo), msg("Name"), kalvora::escapedText(name));
    if (!luminor) {
        if (!exists) {
            addNewPatient(chartNo);
            return;
        }
        const QString text = head
                             + QStringLiteral("%1<br><font color=#ff0000>%2</font><br>%3")
                                   .arg(msg("A patient with the same chart number already exists."),
                                        msg("Please note that the existing patient may not be the same patient."),
                                        msg("Merge the patient data or add a new patient with another chart number."));
        const int role = showMessageBoxEx(msg("Message"), SBoxMarkup {text}, 3,
                                          {{msg("Merge"), QDialogButtonBox::YesRole},
                                           {msg("New Patient"), QDialogButtonBox::ActionRole},
                                           {msg("Cancel"), QDialogButtonBox::RejectRole}},
                                          this);
        // For a new patient an empty number is passed on, because the package's own number is
        // taken; addNewPatient then makes one or leaves it to the dialog.
        if (mergeChosen(role))
            execMergeDialog();
        else if (role == QDialogButtonBox::ActionRole)
            addNewPatient(QString());
        return;
    }
    if (!exists) {
        const QString text = head + QStringLiteral("%1<br>%2").arg(msg("No corresponding patient data exists."),
                                                                msg("Retry after adding a patient in Luminor."));
        showMessageBoxEx(msg("Message"), SBoxMarkup {text}, 2, {{msg("Close"), QDialogButtonBox::RejectRole}}, this);
        return;
    }
    const QString text = head
                         + QStringLiteral("%1<br><font color=#ff0000>%2</font><br>")
                               .arg(msg("A patient with the same chart number already exists."),
                                    msg("Please note that the existing patient may not be the same patient."));
    const int role = showMessageBoxEx(msg("Message"), SBoxMarkup {text}, 3,
                                      {{msg("Merge"), QDialogButtonBox::YesRole},
                                       {msg("Cancel"), QDialogButtonBox::RejectRole}},
                                      this);
    if (mergeChosen(role))
        execMergeDialog();
}

// Turns a name from the package's index into a path in the import folder, or into an empty string
// when the file must not be used. The index is foreign data, so every name that is to be uploaded
// passes through here. With report set, the refusal is added to m_failures under the label in
// what; optional files are asked for without it. m_unsent is left alone, because another try would
// meet the same package.
QString CPatientImportDialog::packageFile(const QString& name, const QString& what, bool report)
{
    if (!patientexport::isBareFileName(name)) {
        if (report) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("Patient import skips %1 \"%2\": not a plain file name").arg(what, name));
            m_failures << QStringLiteral("%1 (%2)").arg(what, name);
        }
        return QString();
    }
    const QString path = m_importFolder + name;
    const QFileInfo file(path);
    // The name must be a regular file, not a link, directly in the import folder. Both sides are
    // canonical paths, so an application data folder that is itself reached through a link still
    // matches.
    if (!file.isFile() || file.isSymLink() || file.canonicalPath() != QDir(m_importFolder).canonicalPath()) {
        if (report)
            m_failures << QStringLiteral("%1 (%2)").arg(what, name);
        return QString();
    }
    return path;
}

// Prepares the patient for the add dialog. A field holding only blanks becomes empty, while other
// text keeps its outer blanks: "  " is dropped and " Ann " stays as it is. The chart number is
// left to addNewPatient.
CPatientInfo CPatientImportDialog::makeNewPatientInfo()
{
    CPatientInfo info = m_pExportData->getPatient().toPatientInfo();
    auto blank = [](const QString& text) { return text.trimmed().isEmpty() ? QString() : text; };
    info.setFirstName(blank(info.getFirstName()));
    info.setLastName(blank(info.getLastName()));
    info.setMiddleName(blank(info.getMiddleName()));
    info.setGender(blank(info.getGender()));
    info.setPhone(blank(info.getPhone()));
    info.setMobile(blank(info.getMobile()));
    info.setJob(blank(info.getJob()));
    info.setAddress(blank(info.getAddress()));
    info.setRace(blank(info.getRace()));
    info.setClassification(blank(info.getClassification()));
    info.setZipCode(blank(info.getZipCode()));
    info.setEmail(blank(info.getEmail()));
    info.setSocialID(blank(info.getSocialID()));
    QStringList doctors;
    // At most the first two doctors are taken. A blank one stays in the list as an empty entry, so
    // the second doctor does not move into the first place.
    for (const QString& doctor : info.getDoctorList().mid(0, 2))
        doctors << blank(doctor);
    info.setDoctorList(doctors);
    // The package's photo is the add's own, uploaded at its OK.
    info.setPhotoIDName(QString());
    return info;
}

// Adds the patient through the dialog and then stores the package under the number the dialog
// ended with. The order is fixed: the package is kept before the add, the stored patient is
// confirmed by loading it, and only then are files uploaded.
void CPatientImportDialog::addNewPatient(const QString& chartNo)
{
    m_failures.clear();
    CPatientInformationDialog dialog(CPatientInformationDialog::eAdd, this);
    // The dialog's construction reports its failure through this static code, so it is read right
    // after the constructor and before the dialog is filled or shown.
    if (const int code = CPatientInformationDialog::getLastErrorCode()) {
        showMessageBox(msg("WARNING"), QStringLiteral("(error code: %1)").arg(code), 2, this);
        return;
    }
    CPatientInfo info = makeNewPatientInfo();
    QString number = chartNo;
    if (number.isEmpty()) {
        CSettingData* settings = CCommonstore::getInstance().getSettingData();
        // With automatic numbering the number is the current time: 5 March 2024, 14:07:09 gives
        // "20240305_140709". Without it the dialog opens with an empty number.
        if (settings && settings->refSharingSettingData().getEnvironment()->isChartNumbering())
            number = dateTimeToString(currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss"));
    }
    info.setChartNo(number);
    dialog.setPatientInfo(info);
    const QString photo = m_pExportData->getPatient().getPhotoId();
    // A photo that is named but cannot be used is added to m_failures and told at the end; the
    // patient is still added, without it.
    const QString photoFile = photo.isEmpty() ? QString() : packageFile(photo, msg("Profile Photo"));
    if (!photoFile.isEmpty())
        dialog.setChosenPhoto(photoFile);
    // The import is one kept item from the patient's add on.
    dialog.setBeforeAdd([this](const CPatientInfo& patient, const QString& addId) { keepBeforeAdd(patient, addId); });
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : open add new patient dialog"));
    const bool added = dialog.exec() == QDialog::Accepted;
    // Read back from the dialog and used from here on, since it can differ from the number
    // proposed above.
    const QString newChartNo = dialog.getChartNo();
    // The add dialog accepts only a patient the server stored; check anyway,
    // so nothing is uploaded under a chart number nobody has.
    CPatientData check(client());
    if (!added || newChartNo.isEmpty() || check.loadPatientFromServer(newChartNo) != 0) {
        // Nothing of the package goes: the user's zip still holds it.
        CPatientImportSave::take(m_keptImport);
        // Cleared with the item, so that no later step notes progress on something already taken
        // away.
        m_keptImport.clear();
        if (added)
            showMessageBox(msg("WARNING"), msg("The new patient was not added, so nothing was imported."), 2, this);
        return;
    }
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : start add recordset and patient chart no %1").arg(newChartNo));
    m_pProgressDialog = new CUIProgressDialog(msg("Importing Patient..."), 0, 100, false, this); // deleted by endImport
    m_pProgressDialog->setValue(0);
    m_pProgressDialog->show();
    // The bar is shared out in fixed parts: 30 for the add, 40 for all images together and 30 for
    // the charts.
    slotImportProgressUpdate(30);

    // The import is one kept item: a program that ends between its steps has
    // the outbox finish it after its restart. Kept before the add, or, where
    // that could not be kept, from here.
    if (m_keptImport.isEmpty()) {
        const CPatientExportItem exported = m_pExportData->getPatient();
        const QString kept = CPatientImportSave::keep(m_importFolder, m_indexFile, newChartNo,
                                                      formatPatientName(exported.getFirstName(), exported.getLastName()),
                                                      &m_keptImport);
        if (!kept.isEmpty()) {
            // Must come before the assignment below, because removeImportFolder acts on
            // m_importFolder. When keep returns nothing, the import continues from the unpacked
            // folder instead.
            removeImportFolder();
            m_importFolder = kept;
        }
    } else {
        // Noted as soon as the patient is confirmed, so that addKeptPatient does not try the add
        // again after a restart.
        CPatientImportSave::note(m_keptImport, CPatientImportSave::eAdded, newChartNo);
    }
    storePackageInto(newChartNo);
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                               QStringLiteral("CPatientImportDialog : add new patient with chart no: %1").arg(newChartNo));
    // Done before the signal, so the progress window and the import folder are gone when the
    // receivers start to work with the patient.
    endImport();
    emit signalImportPatientDone(newChartNo);
}

// Called by the add dialog before it sends the patient. The kept item receives the full patient
// record and the id of this attempt, which is what addKeptPatient needs to finish the add after a
// restart. When an item exists already, for instance from an earlier attempt in the same dialog,
// its chart number, name and record are replaced and no second item is made.
void CPatientImportDialog::keepBeforeAdd(const CPatientInfo& patient, const QString& addId)
{
    const QJsonObject add = CPatientImportSave::patientAdd(CPatientData::newPatientRecord(patient), addId);
    const QString name = formatPatientName(patient.getFirstName(), patient.getLastName());
    if (!m_keptImport.isEmpty()) {
        CPatientImportSave::notePatientAdd(m_keptImport, patient.getChartNo(), name, add);
        return;
    }
    const QString kept = CPatientImportSave::keep(m_importFolder, m_indexFile, patient.getChartNo(), name,
                                                  &m_keptImport, QJsonObject(), add);
    if (!kept.isEmpty()) {
        removeImportFolder();
        m_importFolder = kept;
    }
}

// Returns 0 once the server holds the patient the item was kept for. An item without an add
// record, or one whose add is already noted, only needs the patient to be loaded. Any other result
// leaves the item waiting.
int CPatientImportDialog::addKeptPatient(const COutbox::SItem& item)
{
    CPatientData data(client());
    const QJsonObject add = CPatientImportSave::patientAddOf(item.details);
    if (add.isEmpty() || CPatientImportSave::isNoted(item.details, CPatientImportSave::eAdded, item.chartNo))
        return data.loadPatientFromServer(item.chartNo);
    const QString addId = add.value(QStringLiteral("attemptId")).toString();
    const CPatientInfo patient = CPatientData::patientOfRecord(add.value(QStringLiteral("record")).toObject());
    // Without an attempt id the add could not be recognised as the earlier one, and a record with
    // a different number does not belong to this item; neither is sent.
    if (addId.isEmpty() || patient.getChartNo() != item.chartNo)
        return -1;
    // An add in doubt is settled as the create it is (found, or sent when
    // absent); one answered before the program ended left the patient of
    // that chart number with its names. Never a second patient.
    if (!kpquellarclient::x9ds::CPostPatientsR2::addIsUnsettled(item.chartNo, addId)
        && data.loadPatientFromServer(item.chartNo) == 0) {
        // The number alone does not prove identity. If the item was kept for Ann Lee under 1001
        // and the server's 1001 is Bob Ray, storing would mix two people's records, so the import
        // waits.
        const CPatientInfo stored = data.getPatientInfo();
        if (stored.getFirstName() != patient.getFirstName() || stored.getLastName() != patient.getLastName()) {
            Logsink::GetInstance().Log(kPatient, Logsink::Warning,
                                       QStringLiteral("The import into new patient %1 waits: the server holds "
                                                      "another patient of that chart number")
                                           .arg(item.chartNo));
            return -1;
        }
    } else if (data.addPatientToServer(patient, addId) != 0) {
        return -1;
    }
    // From now on a repeated run takes the short way at the top and only loads the patient.
    CPatientImportSave::note(item.name, CPatientImportSave::eAdded, item.chartNo);
    return 0;
}

// Stores the whole package under one chart number, for a patient just added and for a kept import
// alike. m_unsent is reset here, so after the run it speaks of this run only.
void CPatientImportDialog::storePackageInto(const QString& chartNo)
{
    m_unsent = false;
    m_pOrthoRecordsetData = std::make_unique<CRecordsetData>(client());
    m_pOrthoRecordsetData->clear();
    m_pOrthoRecordsetData->setChartNo(chartNo);
    const QVector<CPatientExportRecordSet> recordSets = m_pExportData->getRecordSets();
    int total = 0;
    for (const CPatientExportRecordSet& recordSet : recordSets)
        total += recordSet.getImages().size();
    if (total > 0) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("CPatientImportDialog : nTotalImageCount: %1 - chartno:%2").arg(total).arg(chartNo));
        // Eight images give steps of 5, which take the bar from 30 to 70. The test on total also
        // keeps this division away from zero. The fixed 70 set after the loop removes what
        // rounding left over.
        const float step = 40.0f / float(total);
        for (const CPatientExportRecordSet& recordSet : recordSets)
            uploadNewRecordSet(recordSet, chartNo, step);
    }
    slotImportProgressUpdate(70);
    uploadPatientCharts(m_pExportData->getCharts(), chartNo);
    slotImportProgressUpdate(100);
    settleKept();
}

// Ends this run's hold on the kept item. m_unsent and not m_failures decides, because a file
// refused for its own sake would be refused again on every retry, while something the server did
// not take may succeed later.
void CPatientImportDialog::settleKept()
{
    if (m_keptImport.isEmpty())
        return;
    // A refused package file is told and never stored: only what the server
    // did not take waits.
    if (m_unsent)
        CPatientImportSave::release(m_keptImport);
    else
        CPatientImportSave::take(m_keptImport);
}

// Read anew at each use, since notes are written to the item while the loops run.
QJsonObject CPatientImportDialog::keptDetails() const { return CPatientImportSave::details(m_keptImport); }

// Returns 1 when the server lists the recordset, 0 when it does not and -1 when the list could not
// be had. The caller adds only on 0, so a failed query cannot create a duplicate. Key, stage and
// description must all agree, because the key alone may belong to another recordset.
int CPatientImportDialog::findStoredRecordset(const CRecordset& record)
{
    if (m_pOrthoRecordsetData->loadRecordsetsFromServer() != 0 || m_pOrthoRecordsetData->isRecordsetListUnreadable())
        return -1;
    for (const CRecordset& listed : m_pOrthoRecordsetData->getRecordsets())
        if (listed.getRecordsetKey() == record.getRecordsetKey() && listed.getStage() == record.getStage()
            && listed.getDescription() == record.getDescription())
            return 1;
    return 0;
}

// Finishes one kept import for the outbox, without a window. kUnderWay means that a running import
// still holds the item, -1 leaves it for another try and 0 means that it is done. The steps are
// those of a normal import, run on a dialog that is never shown; having no progress window, its
// progress calls do nothing.
int CPatientImportDialog::finishKeptImport(const COutbox::SItem& item)
{
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    if (!client() || item.chartNo.isEmpty())
        return -1;
    // Only into the patient it was kept for, which the server holds (a new
    // patient's add is finished first).
    if (addKeptPatient(item) != 0)
        return -1;
    CPatientImportDialog steps; // never shown: its steps only
    // The item's path is the index file, so its folder holds the package. The closing slash is
    // needed because packageFile only appends names.
    steps.m_importFolder = QFileInfo(item.path).absolutePath() + QLatin1Char('/');
    if (!steps.openPatientInfoXml(item.path))
        return -1;
    steps.m_keptImport = item.name;
    // Makes the store steps look on the server for what an interrupted run may have stored without
    // noting it.
    steps.m_finishing = true;
    // An item kept for a merge carries its plan; an empty plan means the package belongs to a new
    // patient.
    const QJsonObject merge = CPatientImportSave::mergePlan(item.details);
    if (merge.isEmpty())
        steps.storePackageInto(item.chartNo);
    else
        steps.storeMergeInto(item.chartNo, merge);
    if (!steps.m_failures.isEmpty())
        Logsink::GetInstance().Log(kPatient, Logsink::Warning,
                                   QStringLiteral("The import into patient %1 after a restart could not store: %2")
                                       .arg(item.chartNo, steps.m_failures.join(QStringLiteral(", "))));
    else
        Logsink::GetInstance().Log(kPatient, Logsink::Info,
                                   QStringLiteral("The import into patient %1 finished after a restart").arg(item.chartNo));
    // Refused package files are only logged. Just what the server did not take makes the outbox
    // try again.
    return steps.m_unsent ? -1 : 0;
}

// Closes the progress window, reports m_failures in one message and removes the import folder. The
// pointer is set to null because the progress slots test it.
void CPatientImportDialog::endImport()
{
    delete m_pProgressDialog;
    m_pProgressDialog = nullptr;
    if (!m_failures.isEmpty()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Patient import could not store: %1").arg(m_failures.join(QStringLiteral(", "))));
        QString text = msg("The patient was imported, but these could not be stored:") + QLatin1Char('\n')
                       + m_failures.join(QLatin1Char('\n'));
        // The promise that the rest is stored later is made only while the kept item still exists;
        // an import that could not be kept gets the plain list.
        if (m_unsent && !CPatientImportSave::details(m_keptImport).isEmpty())
            text += QStringLiteral("\n\n")
                    + msg("What the server did not take is kept on this computer and stored when the server takes it.");
        showMessageBox(msg("WARNING"), text, 2, this);
    }
    removeImportFolder();
}

// Stores one recordset, then its images and their simulation entries, and last the references
// between images. If the recordset itself cannot be stored, none of its images are sent.
void CPatientImportDialog::uploadNewRecordSet(const CPatientExportRecordSet& recordSet, const QString& chartNo, float step)
{
    const SRecordsetKey key = recordsetKey(recordSet);
    const CRecordset record(recordSet.getStage(), key, recordSet.getDentalAge(), recordSet.getClassification(),
                            recordSet.getDescription());
    const QVector<CPatientExportImage> images = recordSet.getImages();
    const QString title = msg("Recordset") + QStringLiteral(" (")
                          + makeRecordsetTitle(recordSet.getStage(), recordSet.getCreatedDate()) + QLatin1Char(')');
    const bool kept = !m_keptImport.isEmpty();
    // A kept import's recordset is added once: noted when stored, and after
    // a restart looked for on the server first.
    int stored = kept && key.isValid() && CPatientImportSave::isNoted(keptDetails(), CPatientImportSave::eRecordset, CPatientImportSave::recordsetName(key));
    if (!stored && m_finishing && key.isValid())
        stored = findStoredRecordset(record);
    // stored is 1 for noted or found, 0 for absent and -1 for unknown. Only 0 with a valid key
    // sends the add; with -1 the recordset counts as not added and waits for the next try.
    const bool added = stored > 0 || (stored == 0 && key.isValid() && m_pOrthoRecordsetData->addRecordsetToServer(record) == 0);
    if (!added) {
        // An invalid key comes from the package and will not improve, so it is reported without
        // asking for another try.
        m_unsent = m_unsent || key.isValid();
        m_failures << title;
        // The images skipped with this recordset still count for the bar: three of them at a step
        // of 5 advance it by 15.
        slotImportProgressIncrease(step * float(images.size()));
        return;
    }
    if (kept)
        CPatientImportSave::note(m_keptImport, CPatientImportSave::eRecordset, CPatientImportSave::recordsetName(key));
    Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : New recordset added %1 - SeqNo: %2")
                                                               .arg(recordSet.getStage(), QString::number(key.number)));
    // Both maps belong to one recordset, since repairRegisteredNames looks their images up under a
    // single key.
    m_mapUploadedFileName.clear();
    m_mapRegisteredFileName.clear();
    // After a restart, the simulation entries the server holds already.
    QStringList listedEntries;
    // Without this list a repeated run could add a simulation entry twice. If it cannot be loaded,
    // nothing more of this recordset is sent and the item waits.
    if (m_finishing) {
        if (m_pOrthoRecordsetData->loadRecordsetVTOSTODataListFromServer(key) != 0) {
            m_unsent = true;
            m_failures << title;
            return;
        }
        for (const CRecordsetVTOSTO& entry : m_pOrthoRecordsetData->getRecordsetVTOSTODataList(key))
            listedEntries << entry.getName();
    }
    for (const CPatientExportImage& image : images) {
        const QString fileName = image.getFileName();
        const QJsonObject details = keptDetails();
        if (kept && CPatientImportSave::isNoted(details, CPatientImportSave::eImage, fileName)) {
            // Stored whole before: only its names, for the registered images.
            const QString serverFileName = CPatientImportSave::noted(details, CPatientImportSave::eUpload, fileName);
            // The names are entered although nothing is uploaded, because an image that still has
            // to be sent may refer to this one.
            m_mapUploadedFileName.insert(fileName, serverFileName);
            if (!image.getRegisteredImageFileName().isEmpty())
                m_mapRegisteredFileName.insert(serverFileName, image.getRegisteredImageFileName());
            slotImportProgressIncrease(step);
            continue;
        }
        // Remembered so that the image is noted as complete only if nothing was added to the
        // failures meanwhile. A failed side file or simulation entry thus makes a later run go
        // through this image again.
        const int failures = m_failures.size();
        QString serverFileName;
        if (!uploadImage(image, key, chartNo, step, &serverFileName))
            continue;
        for (const CPatientExportItem& entry : image.getVTOSTO()) {
            if (listedEntries.contains(entry.getName()))
                continue;
            Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                       QStringLiteral("CPatientImportDialog : addRecordsetVTOSTODataToServer vtosto name: %1").arg(entry.getName()));
            if (m_pOrthoRecordsetData->addRecordsetVTOSTODataToServer(key, makeRecordsetVTOSTO(entry), true) != 0) {
                m_failures << msg("Simulation entry") + QStringLiteral(" (") + entry.getName() + QLatin1Char(')');
                m_unsent = true;
            }
        }
        if (kept && m_failures.size() == failures)
            CPatientImportSave::note(m_keptImport, CPatientImportSave::eImage, fileName);
    }
    // Only now are the server names of the recordset's images known; an image may refer to one
    // that comes after it.
    repairRegisteredNames(key);
}

// Uploads one image with its thumbnail and side files and registers it in the recordset. It
// returns false when the image has no server copy to work with, and true as soon as it has one,
// even if a side file or the registration failed; those failures are visible in m_failures and
// m_unsent.
bool CPatientImportDialog::uploadImage(const CPatientExportImage& image, const SRecordsetKey& key, const QString& chartNo,
                                       float step, QString* serverFileName)
{
    // Counted first, so every way out of this method has moved the bar by one step.
    slotImportProgressIncrease(step);
    const QString fileName = image.getFileName();
    const QString imagePath = packageFile(fileName, msg("Image"));
    if (imagePath.isEmpty())
        return false;
    // The DICOM images name the patient they are stored for, also one added
    // under another chart number (the package's unpacked copy is changed).
    if (kalvora::isDicomFileContent(imagePath) && !kalvora::setDicomPatientId(imagePath, chartNo)) {
        m_failures << msg("Image") + QStringLiteral(" (") + fileName + QLatin1Char(')');
        return false;
    }
    // Asked for without a report: a package may lack the thumbnail, and the upload then gets an
    // empty path.
    const QString thumbnail = packageFile(CThumbnailManager::getThumbnailFileNameFromImage(fileName), QString(), false);
    // The package keeps one time per image; it is the image's acquisition time too.
    const QDateTime acquired = isoDateTime(image.getImportedDatetime());
    const int type = imageTypeFromString(image.getModality());
    // A kept import's image is uploaded once: its server name noted, and
    // after a restart its bytes looked for among the patient's images first.
    const QJsonObject details = keptDetails();
    *serverFileName = CPatientImportSave::noted(details, CPatientImportSave::eUpload, fileName);
    // The upload stays kept in the create base until its server name is noted.
    const QString acqTime = acquired.isValid() ? acquired.toString(Qt::ISODate) : QString();
    // The order inside matters: the upload layer may forget the upload only after its server name
    // is in the kept item. In the other order, a program ending in between would know of the
    // upload in neither place.
    const auto noteUpload = [&] {
        if (CPatientImportSave::note(m_keptImport, CPatientImportSave::eUpload, fileName, *serverFileName))
            CFileTransferHelper::imageUploadNoted(chartNo, acqTime);
    };
    int result = 0;
    if (serverFileName->isEmpty() && m_finishing) {
        // Server names noted for the package's other images are excluded from the search. If a.jpg
        // and b.jpg have the same bytes, b.jpg would otherwise be matched to the copy already
        // uploaded for a.jpg, and one of the two would be missing.
        QSet<QString> taken;
        for (const CPatientExportRecordSet& recordSet : m_pExportData->getRecordSets())
            for (const CPatientExportImage& other : recordSet.getImages())
                if (other.getFileName() != fileName)
                    taken.insert(CPatientImportSave::noted(details, CPatientImportSave::eUpload, other.getFileName()));
        // Nor an image the patient had before a merge, perhaps of the same bytes.
        taken += m_imagesBefore;
        result = CPatientImportSave::findUploaded(client(), chartNo, imagePath, taken, serverFileName);
        if (result == 0 && !serverFileName->isEmpty())
            noteUpload();
    }
    // Sent only when the search succeeded and found nothing. If the search failed, the image may
    // be on the server already, so it is left for a later try.
    if (result == 0 && serverFileName->isEmpty()) {
        // The upload is remembered until the note only for a kept import with an acquisition time,
        // because imageUploadNoted names the upload by chart number and that time. In the other
        // cases the server's answer ends it.
        result = CFileTransferHelper::uploadImageFileToServer(client(), chartNo, type, QString(), imagePath, serverFileName,
                                                              QString(), thumbnail, acqTime,
                                                              !m_keptImport.isEmpty() && !acqTime.isEmpty()
                                                                  ? CFileTransferHelper::EUploadForgotten::eOnCallersNote
                                                                  : CFileTransferHelper::EUploadForgotten::eOnAnswer);
        if (result == 0 && !m_keptImport.isEmpty())
            noteUpload();
    }
    if (result != 0 || serverFileName->isEmpty()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Failed to upload image file: %1").arg(fileName));
        m_failures << msg("Image") + QStringLiteral(" (") + fileName + QLatin1Char(')');
        m_unsent = true;
        return false;
    }
    uploadRecordsetThumbnail(*serverFileName, fileName, key);
    CRecordsetImage record = makeRecordsetImage(image, key);
    m_mapUploadedFileName.insert(fileName, *serverFileName);
    // The record was built with the package's name and must carry the server's before it is
    // registered.
    record.setFileName(*serverFileName);
    uploadImageSideFiles(fileName, *serverFileName, key, image.getModality());
    // After a restart, registered once: the recordset's list is asked first.
    bool registered = false;
    if (m_finishing) {
        // Dropped first, so that the search below sees what the server lists now and not entries
        // held from an earlier load.
        m_pOrthoRecordsetData->clearRecordsetImages(key);
        if (m_pOrthoRecordsetData->loadRecordsetImagesFromServer(key) != 0) {
            m_failures << msg("Image") + QStringLiteral(" (") + fileName + QLatin1Char(')');
            m_unsent = true;
            // True although the registration is open: the image itself is stored. The failure
            // added above keeps it from being noted as complete.
            return true;
        }
        registered = !m_pOrthoRecordsetData->getRecordsetImageByFileName(key, *serverFileName).getFileName().isEmpty();
    }
    if (registered || m_pOrthoRecordsetData->addRecordsetImageToServer(key, record, true) == 0) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPatientImportDialog : New recordset image added %1 - %2")
                                                                   .arg(image.getModality(), *serverFileName));
        // Still the package's name of the registered image at this point. It is collected here and
        // replaced by repairRegisteredNames.
        if (!record.getRegisteredFileName().isEmpty())
            m_mapRegisteredFileName.insert(*serverFileName, record.getRegisteredFileName());
        m_pOrthoRecordsetData->updateRecordsetImageOnServer(key, record, true, true);
    } else {
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("CPatientImportDialog : Failed to add new recordset image %1").arg(image.getModality()));
        m_failures << msg("Image") + QStringLiteral(" (") + fileName + QLatin1Char(')');
        m_unsent = true;
    }
    return true;
}

// Builds the record from the index data with the package's file names still in it; uploadImage and
// repairRegisteredNames put the server's names in later. Dates that cannot be parsed stay invalid.
CRecordsetImage CPatientImportDialog::makeRecordsetImage(const CPatientExportImage& image, const SRecordsetKey& key) const
{
    CRecordsetImage record(image.getModality(), isoDateTime(image.getImportedDatetime()), image.getFileName(),
                           image.getIsAnalyzed(), isoDateTime(image.getAnalyzedDateTime()), image.getRegisteredImageFileName());
    const QString thumbnail = m_importFolder + thumbnailFileName(image.getFileName(), key);
    // This path is joined without packageFile, so the bare name is checked here before the picture
    // is read.
    if (patientexport::isBareFileName(image.getFileName()) && QFileInfo(thumbnail).isFile())
        record.setThumbnailImage(kalvora::readPictureFile(thumbnail));
    return record;
}

CRecordsetVTOSTO CPatientImportDialog::makeRecordsetVTOSTO(const CPatientExportItem& entry)
{
    return CRecordsetVTOSTO(entry.getName(), isoDateTime(entry.getCreatedDatetime()), isoDateTime(entry.getUpdatedDatetime()));
}

// Stores the thumbnail made for this recordset under the name derived from the server's image
// name. A missing one gives kRefused and is not listed as a failure, since the image does not
// depend on it.
int CPatientImportDialog::uploadRecordsetThumbnail(const QString& serverFileName, const QString& fileName,
                                                   const SRecordsetKey& key)
{
    const QString serverThumbnail = thumbnailFileName(serverFileName, key);
    const QString local = packageFile(thumbnailFileName(fileName, key), QString(), false);
    if (local.isEmpty())
        return CFileTransferHelper::kRefused;
    int result = CFileTransferHelper::uploadThumbnailFile(client(), kThumbnailFileType, local, serverThumbnail, nullptr);
    // The plain upload can fail because the thumbnail is there already, for instance from an
    // interrupted run, so overwriting is tried before it counts as a failure.
    if (result != 0)
        result = CFileTransferHelper::overwritePatientFile(client(), kThumbnailFileType, serverThumbnail, local);
    if (result != 0) {
        m_failures << msg("Thumbnail") + QStringLiteral(" (") + serverThumbnail + QLatin1Char(')');
        m_unsent = true;
    }
    return result;
}

// Sends the files that accompany an image, each renamed after the server's image name. All are
// optional: one the package lacks is passed over silently, one that is there but not taken is
// listed and makes the import wait. A failure does not stop the files after it.
void CPatientImportDialog::uploadImageSideFiles(const QString& fileName, const QString& serverFileName,
                                                const SRecordsetKey& key, const QString& modality)
{
    auto failed = [this](int result, const QString& name) {
        if (result == 0)
            return;
        m_failures << msg("Side file") + QStringLiteral(" (") + name + QLatin1Char(')');
        m_unsent = true;
    };
    const QString tag = packageFile(CRecordsetImage::getX9TagFileName(fileName), QString(), false);
    if (!tag.isEmpty())
        failed(CFileTransferHelper::uploadPatientFile(client(), tag, serverFileName, nullptr), QFileInfo(tag).fileName());
    const QString programTag = packageFile(CRecordsetImage::getKVATagFileName(key, fileName), QString(), false);
    if (!programTag.isEmpty())
        failed(CRecordsetImage::uploadSideFile(client(), 3, programTag, serverFileName, key),
               QFileInfo(programTag).fileName());
    if (modality == QLatin1String("Photo_Lateral") || modality == QLatin1String("Photo_PA")) {
        const QString bpt = packageFile(patientexport::bptName(fileName, key), QString(), false);
        if (!bpt.isEmpty()) {
            // baseName ends at the first dot, so "abc.jpg" gives "abc_photo3d.bpt.xml" and
            // "a.b.jpg" gives "a_photo3d.bpt.xml".
            const QString name = QStringLiteral("%1_%2.%3").arg(QFileInfo(serverFileName).baseName(), QStringLiteral("photo3d"),
                                                                QStringLiteral("bpt.xml"));
            const int result = CRecordsetImage::uploadSideFile(client(), 5, bpt, name, key);
            Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                       QStringLiteral("Patient Import image upload BPT file at %1 - %2 - server name: %3")
                                           .arg(bpt, QString::number(result), patientexport::bptName(serverFileName, key)));
            failed(result, QFileInfo(bpt).fileName());
        }
    }
    if (QFileInfo(fileName).suffix().compare(QLatin1String("3dp"), Qt::CaseInsensitive) == 0) {
        const QString fg = packageFile(patientexport::recordsetKeyName(fileName, key, QStringLiteral("fg")), QString(), false);
        if (!fg.isEmpty()) {
            const int result = CRecordsetImage::uploadSideFile(client(), 4, fg, serverFileName, key);
            Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                       QStringLiteral("Patient Import image upload FG file at %1 - %2 - server name: %3")
                                           .arg(fg, QString::number(result), patientexport::recordsetKeyName(serverFileName, key, QStringLiteral("fg"))));
            failed(result, QFileInfo(fg).fileName());
        }
    }
}

void CPatientImportDialog::repairRegisteredNames(const SRecordsetKey& key)
{
    for (auto it = m_mapRegisteredFileName.constBegin(); it != m_mapRegisteredFileName.constEnd(); ++it) {
        CRecordsetImage image = m_pOrthoRecordsetData->getRecordsetImageByFileName(key, it.key());
        image.setRegisteredFileName(m_mapUploadedFileName.value(it.value(), it.value()));
        m_pOrthoRecordsetData->updateRecordsetImageOnServer(key, image, true, true);
    }
}

// Each chart is uploaded as a file and then registered with its type and times. Both steps are
// noted separately, so a restart between them repeats only the registration. The result is true
// when no chart failed; the details are in m_failures and m_unsent.
bool CPatientImportDialog::uploadPatientCharts(const QVector<CPatientExportItem>& charts, const QString& chartNo)
{
    if (charts.isEmpty())
        return true;
    bool all = true;
    const float step = 30.0f / float(charts.size());
    // After a restart, the charts the server lists already.
    QVector<kpquellarclient::zezedor::SPatientChartInfo> listed;
    // Without the list, a repeated run could not tell which charts are registered already, so none
    // is sent and the item waits.
    if (m_finishing && !CPatientImportSave::listCharts(client(), chartNo, &listed)) {
        m_failures << msg("Patient Chart");
        m_unsent = true;
        return false;
    }
    for (const CPatientExportItem& chart : charts) {
        slotImportProgressIncrease(step);
        const QString fileName = chart.getFileName();
        const QJsonObject details = keptDetails();
        if (!m_keptImport.isEmpty() && CPatientImportSave::isNoted(details, CPatientImportSave::eChart, fileName))
            continue;
        // Not one the server had before a merge: that one is replaced.
        const bool found = std::any_of(listed.cbegin(), listed.cend(), [&](const auto& one) {
            return one.chartType == chart.getChartType() && one.createdDateTime == chart.getCreatedDatetime()
                   && !m_chartsBefore.contains(one.chartFileName);
        });
        if (found) {
            CPatientImportSave::note(m_keptImport, CPatientImportSave::eChart, fileName);
            continue;
        }
        // Another type cannot be uploaded here and will not change with a retry, so it is listed
        // without setting m_unsent.
        if (chart.getChartType() != 0 && chart.getChartType() != 1) {
            m_failures << msg("Patient Chart") + QStringLiteral(" (") + fileName + QLatin1Char(')');
            all = false;
            continue;
        }
        // Maps chart type 0 to file type 7 and 1 to 8; the test above keeps other values out.
        const int type = chart.getChartType() + 7;
        const QString file = packageFile(fileName, msg("Patient Chart"));
        if (file.isEmpty()) {
            all = false;
            continue;
        }
        const QString thumbnail = packageFile(patientexport::chartThumbnailName(fileName), QString(), false);
        // Uploaded once: its server name noted before its registration.
        QString serverName = CPatientImportSave::noted(details, CPatientImportSave::eChartFile, fileName);
        int result = 0;
        if (serverName.isEmpty() && m_finishing) {
            // After a restart, its bytes looked for among the charts neither
            // replaced nor another of the package's.
            QSet<QString> taken = m_chartsBefore;
            // Server names are noted without an extension while m_chartsBefore is compared with
            // listed file names, so ".xml" is added to bring both to one form.
            for (const CPatientExportItem& other : charts)
                if (other.getFileName() != fileName)
                    taken.insert(CPatientImportSave::noted(details, CPatientImportSave::eChartFile, other.getFileName())
                                 + QStringLiteral(".xml"));
            result = CPatientImportSave::findUploadedChart(client(), type, file, listed, taken, &serverName);
            if (result == 0 && !serverName.isEmpty())
                CPatientImportSave::note(m_keptImport, CPatientImportSave::eChartFile, fileName, serverName);
        }
        if (result == 0 && serverName.isEmpty()) {
            result = CFileTransferHelper::uploadChartFileToServer(client(), type, chartNo, file, thumbnail, &serverName);
            // Noted even though the registration may still fail; the next run then takes this name
            // and does not upload the file again.
            if (result == 0)
                CPatientImportSave::note(m_keptImport, CPatientImportSave::eChartFile, fileName, serverName);
        }
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug,
                                   QStringLiteral("Patient Information import updateChartToServer at %1 : %2 chartType:%3 - createdDate: %4")
                                       .arg(serverName)
                                       .arg(result)
                                       .arg(type)
                                       .arg(chart.getCreatedDatetime()));
        // The registration is sent only after a successful upload or lookup, because the second
        // call is skipped when result is not 0. Either failure leaves the chart for the next try.
        if (result != 0
            || updatePatientChartOnServer(chartNo, chart.getUpdatedDatetime(), serverName + QStringLiteral(".xml"),
                                          chart.getCreatedDatetime(), chart.getChartType())
                   != 0) {
            m_failures << msg("Patient Chart") + QStringLiteral(" (") + fileName + QLatin1Char(')');
            m_unsent = true;
            all = false;
        } else {
            CPatientImportSave::note(m_keptImport, CPatientImportSave::eChart, fileName);
        }
    }
    return all;
}

// Registers an uploaded chart file and blocks until the answer or the time limit. It returns -1
// when the request could not be sent, otherwise the result of the wait. The wait disposes of the
// request, so its error fields are read only inside the callback.
int CPatientImportDialog::updatePatientChartOnServer(const QString& chartNo, const QString& updatedDateTime,
                                                     const QString& chartFileName, const QString& createdDateTime,
                                                     int chartType)
{
    auto* request = new kpquellarclient::zezedor::CPutPatientChartsP2(client()); // the wait disposes of it
    request->chartNo = chartNo;
    request->updatedDateTime = updatedDateTime;
    request->chartFileName = chartFileName;
    request->createdDateTime = createdDateTime;
    request->chartType = chartType;
    const SServerWait wait = CBlockingCall::wait(request, CWaits::transfer(), [] {}, [&](bool ok, int networkError, int errorCode) {
        if (ok)
            Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                       QStringLiteral("Update Patient chart file succeeded: chartNo - %1, fileName - %2, "
                                                      "strUpdatedDateTime - %3, strCreateDateTime - %4, message-%5, errorCode-%6")
                                           .arg(chartNo, chartFileName, updatedDateTime, createdDateTime, request->errorMessage, QString::number(request->errorCode)));
        else
            Logsink::GetInstance().Log(getOwner(), Logsink::Info,
                                       QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                           .arg(networkError)
                                           .arg(errorCode));
    });
    if (!wait.sent)
        Logsink::GetInstance().Log(getOwner(), Logsink::Critical, QStringLiteral("Failed to update Patient chart file"));
    else if (wait.timedOut())
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, QStringLiteral("CPutPatientChartsP2 : Not responding"));
    return wait.sent ? wait.result() : -1;
}

void CPatientImportDialog::slotImportProgressUpdate(float fprogress)
{
    if (!m_pProgressDialog)
        return;
    m_fProgress = fprogress;
    const int p = int(m_fProgress);
    m_pProgressDialog->setText(QStringLiteral("%1 (%2%)").arg(msg("Importing patient...")).arg(p));
    m_pProgressDialog->setValue(p);
}

// Adds to the exact value and not to the shown one, so ten steps of 0.4 move the bar by 4.
void CPatientImportDialog::slotImportProgressIncrease(float fprogressInCrease)
{
    if (!m_pProgressDialog)
        return;
    slotImportProgressUpdate(m_fProgress + fprogressInCrease);
}

} // namespace kalvora
