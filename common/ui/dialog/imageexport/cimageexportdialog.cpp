/*
 * Exports images in two stages below the temp folder. The constructor copies them to a copy
 * folder, where the user can rename them in the list; OK then fills an export folder with plain
 * copies or converted pictures. finishExport adds the info texts, anonymizes, zips, and hands the
 * result to a chosen folder or the disc writer, in that order. Conversion runs on a worker thread
 * that talks to the dialog by signals and leaves its outcome in members, which are read after it
 * has ended. A name lives in the list item, m_listCopies and m_images, and these must change
 * together.
 */
#include "cimageexportdialog.h"
#include "cdurablefile.h"

#include "analyticsevents.h"
#include "appfolders.h"
#include "cedititemdelegate.h"
#include "cfeaturesecurity.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "cziphelper.h"
#include "datetimetext.h"
#include "dicomtext.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "kpdicomfile.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"
#include "settings/clocalsettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"
#include "userfolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtConcurrent>

using kalvora::CLocalSettingData;
using kalvora::CRecordsetImage;
using kalvora::CSettingData;

namespace {

using kalvora::msg;

// Can be null, so the callers test the pointer before they read a setting.
CSettingData* settingData()
{
    return kalvora::CCommonstore::getInstance().getSettingData();
}

// Without patient data this gives an empty patient, so the info lines come out with empty values
// instead of the export failing.
kalvora::CPatientInfo currentPatient()
{
    if (kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData())
        return data->getPatientInfo();
    return kalvora::CPatientInfo();
}

// "name.ext" with the last suffix in lower case ("a.PNG" -> "a.png"); a name
// without a suffix stays as it is.
QString lowerSuffixName(const QFileInfo& file)
{
    // Without this branch the format below would leave a trailing dot on a name that has no
    // suffix.
    if (file.suffix().isEmpty())
        return file.fileName();
    // Both parts go into one arg call, so a "%2" inside the file name itself is not taken for a
    // placeholder. completeBaseName keeps the inner dots: "a.b.PNG" becomes "a.b.png".
    return QStringLiteral("%1.%2").arg(file.completeBaseName(), file.suffix().toLower());
}

QFileInfoList plainFiles(const QString& folder)
{
    // Lists files and no folders, which keeps the zip subfolder of the export folder out of every
    // loop over this list. The list is a snapshot: files written while a caller loops over it are
    // not visited.
    return QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// Gives an empty folder or false. Leftovers of an earlier export would otherwise be delivered with
// the new one, so a folder that cannot be cleared counts as a failure.
bool recreateFolder(const QString& folder)
{
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        return false;
    return QDir().mkpath(folder);
}

QFrame* separator(const char* name, QWidget* parent)
{
    auto* line = new QFrame(parent); // placed by the caller's layout
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// The order of these calls matters. copyImagesToTemp fills m_listCopies and m_bHas3DPhoto, which
// initControls and fillImageList read. initControls installs the list's delegate, and
// connectSignals must come after it because it connects to the delegate the list has at that
// moment.
CImageExportDialog::CImageExportDialog(const QVector<CRecordsetImage>& images, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_images(images)
    , m_strFileFormat(QStringLiteral("Original"))
{
    const QString temp = kalvora::getTempFolder();
    m_strCopyFolder = temp + QStringLiteral("/copyExportImages");
    m_strExportFolder = QStringLiteral("%1/export").arg(temp);
    buildForm();
    copyImagesToTemp();
    initControls();
    connectSignals();
    fillImageList();
}

CImageExportDialog::~CImageExportDialog() = default;

// Creates the widgets, their object names and the layout. Most texts are left empty here;
// initControls sets the translated ones, and it also replaces the English text given to the info
// file check box.
void CImageExportDialog::buildForm()
{
    setObjectName(QStringLiteral("CImageExportDialog"));
    resize(584, 525);
    setFixedWidth(584);

    auto* layout = new QVBoxLayout(this);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    layout->addWidget(center, 1);
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setCenterButtons(true);
    m_pButtonBox->setFixedHeight(46);
    layout->addWidget(m_pButtonBox);

    auto* grid = new QVBoxLayout(center);
    m_pLblType = new QLabel(center);
    m_pLblType->setObjectName(QStringLiteral("lblExportImageType"));
    m_pRdoLocal = new QRadioButton(center);
    m_pRdoLocal->setObjectName(QStringLiteral("rdoExportImageLocal"));
    m_pRdoCD = new QRadioButton(center);
    m_pRdoCD->setObjectName(QStringLiteral("rdoExportImageCD"));
    auto* destination = new QHBoxLayout;
    destination->addWidget(m_pLblType);
    destination->addWidget(m_pRdoLocal);
    destination->addWidget(m_pRdoCD);
    destination->addStretch(1);
    grid->addLayout(destination);
    m_pLstImages = new QListWidget(center);
    m_pLstImages->setObjectName(QStringLiteral("lstExportImage"));
    m_pLstImages->setFixedHeight(176);
    grid->addWidget(m_pLstImages);
    m_pChkInfoFile = new QCheckBox(QStringLiteral("Add Image Information File"), center);
    m_pChkInfoFile->setObjectName(QStringLiteral("chkExportImagePatientInfo"));
    grid->addWidget(m_pChkInfoFile);
    grid->addWidget(separator("lineDialogVertical_1", center));

    auto* options = new QGridLayout;
    m_pLblFormat = new QLabel(center);
    m_pLblFormat->setObjectName(QStringLiteral("lblExportImageFile"));
    m_pCmbFormat = new QComboBox(center);
    m_pCmbFormat->setObjectName(QStringLiteral("cmbExportImageFile"));
    m_pChkZip = new QCheckBox(center);
    m_pChkZip->setObjectName(QStringLiteral("chkExportZipFile"));
    m_pLblPassword = new QLabel(center);
    m_pLblPassword->setObjectName(QStringLiteral("lblExportImagePW"));
    m_pEdtPassword = new QLineEdit(center);
    m_pEdtPassword->setObjectName(QStringLiteral("edtExportImagePW"));
    m_pChkShowPassword = new QCheckBox(center);
    m_pChkShowPassword->setObjectName(QStringLiteral("chkExportImagePWShow"));
    options->addWidget(m_pLblFormat, 0, 0);
    options->addWidget(m_pCmbFormat, 0, 1);
    options->addWidget(m_pChkZip, 1, 0);
    options->addWidget(m_pLblPassword, 2, 0);
    options->addWidget(m_pEdtPassword, 2, 1);
    options->addWidget(m_pChkShowPassword, 2, 2);
    grid->addLayout(options);
    grid->addWidget(separator("lineDialogVertical_2", center));

    m_pLblAnonymizeTitle = new QLabel(center);
    m_pLblAnonymizeTitle->setObjectName(QStringLiteral("lblExportAnonymizeTitle"));
    grid->addWidget(m_pLblAnonymizeTitle);
    m_pGrbAnonymize = new QGroupBox(center);
    m_pGrbAnonymize->setObjectName(QStringLiteral("grbAnonymize"));
    auto* choices = new QHBoxLayout(m_pGrbAnonymize);
    // These two buttons are children of the group box while the destination buttons are children
    // of the centre widget. Radio buttons exclude each other among siblings, so the two pairs stay
    // independent; with one common parent, choosing "Use" would clear "Local Disk".
    m_pRdoAnonymizeUse = new QRadioButton(m_pGrbAnonymize);
    m_pRdoAnonymizeUse->setObjectName(QStringLiteral("rdoExportAnonymizeUse"));
    m_pRdoAnonymizeNot = new QRadioButton(m_pGrbAnonymize);
    m_pRdoAnonymizeNot->setObjectName(QStringLiteral("rdoExportAnonymizeNot"));
    choices->addWidget(m_pRdoAnonymizeUse);
    choices->addWidget(m_pRdoAnonymizeNot);
    choices->addStretch(1);
    grid->addWidget(m_pGrbAnonymize);
    grid->addStretch(1);

    // Each call links one pair, so the chain has to run without a gap: a new control goes between
    // its two neighbours by splitting their line in two.
    setTabOrder(m_pRdoLocal, m_pRdoCD);
    setTabOrder(m_pRdoCD, m_pLstImages);
    setTabOrder(m_pLstImages, m_pChkInfoFile);
    setTabOrder(m_pChkInfoFile, m_pCmbFormat);
    setTabOrder(m_pCmbFormat, m_pChkZip);
    setTabOrder(m_pChkZip, m_pEdtPassword);
    setTabOrder(m_pEdtPassword, m_pChkShowPassword);
    setTabOrder(m_pChkShowPassword, m_pRdoAnonymizeUse);
    setTabOrder(m_pRdoAnonymizeUse, m_pRdoAnonymizeNot);
}

// Works on copies so that a rename in the list does not touch the program's own image files. An
// image whose local file does not exist is left out without a message; a copy that fails is logged
// and named in one warning at the end, and the other images stay exportable.
void CImageExportDialog::copyImagesToTemp()
{
    QStringList localFiles;
    for (const CRecordsetImage& image : qAsConst(m_images))
        localFiles << image.getLocalFileName();
    recreateFolder(m_strCopyFolder);
    QStringList failed;
    for (const QString& local : qAsConst(localFiles)) {
        const QFileInfo source(local);
        if (!source.exists())
            continue;
        const QString copy = m_strCopyFolder + QLatin1Char('/') + source.fileName();
        QString error;
        if (!kalvora::CDurableFile::copy(local, copy, &error)) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Cannot copy %1: %2").arg(local, error));
            failed << QStringLiteral("%1 (%2)").arg(source.fileName(), error);
            continue;
        }
        // One 3D photo is enough to disable the format box in initControls. The box then stays on
        // its first entry, so the whole export keeps the original formats.
        if (source.suffix().compare(QLatin1String("3dp"), Qt::CaseInsensitive) == 0)
            m_bHas3DPhoto = true;
        m_listCopies << copy;
    }
    if (!failed.isEmpty())
        warn(msg("These images could not be prepared for the export:\n%1").arg(failed.join(QLatin1Char('\n'))));
}

void CImageExportDialog::initControls()
{
    setWindowTitle(msg("EXPORT"));
    m_pLblType->setText(msg("Save File Type"));
    m_pRdoLocal->setText(msg("Local Disk"));
    m_pRdoCD->setText(msg("CD/DVD"));
    m_pChkInfoFile->setText(msg("Add Image Info File"));
    m_pLblFormat->setText(msg("File Format"));
    m_pChkZip->setText(msg("Create Zip File"));
    m_pLblPassword->setText(msg("Password"));
    m_pChkShowPassword->setText(msg("Show Password"));
    m_pLblAnonymizeTitle->setText(msg("Anonymize Patient Information"));
    m_pRdoAnonymizeUse->setText(msg("Use"));
    m_pRdoAnonymizeNot->setText(msg("Not Use"));
    translateButtonBox(m_pButtonBox);

    // The item data is the suffix of the target files; the empty data of "Original" means copy
    // without conversion. runExport relies on this entry being at index 0.
    m_pCmbFormat->addItem(msg("Original"), QString());
    m_pCmbFormat->addItem(QStringLiteral("BMP"), QStringLiteral("bmp"));
    m_pCmbFormat->addItem(QStringLiteral("JPG"), QStringLiteral("jpg"));
    m_pCmbFormat->addItem(QStringLiteral("PNG"), QStringLiteral("png"));
    m_pCmbFormat->addItem(QStringLiteral("TIF"), QStringLiteral("tif"));
    m_pCmbFormat->setEnabled(!m_bHas3DPhoto);

    m_pLstImages->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pLstImages->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_pEdtPassword->setEchoMode(QLineEdit::Password);
    m_pEdtPassword->setMaxLength(12);
    // The password fields start disabled to match the unchecked zip box; slotCheckedZipFile
    // switches them together with it.
    m_pEdtPassword->setEnabled(false);
    m_pChkShowPassword->setChecked(false);
    m_pChkShowPassword->setEnabled(false);
    m_pRdoLocal->setChecked(true);
    // A view does not take ownership of its delegate, so the parent given here is what deletes it.
    m_pLstImages->setItemDelegate(new CEditItemDelegate(m_pLstImages));
    m_pCmbFormat->setItemDelegate(new QStyledItemDelegate(m_pCmbFormat));

    // Where anonymizing is not offered, the choices are hidden and "Use" stays unchecked, and
    // finishExport reads exactly that button. With the offer, "Use" is the preset.
    const bool anonymize = kalvora::isAnonymizeExport();
    m_pLblAnonymizeTitle->setVisible(anonymize);
    m_pGrbAnonymize->setVisible(anonymize);
    m_pRdoAnonymizeUse->setVisible(anonymize);
    m_pRdoAnonymizeNot->setVisible(anonymize);
    m_pRdoAnonymizeUse->setChecked(anonymize);
}

void CImageExportDialog::connectSignals()
{
    // The button box emits clicked before accepted, so the export has run to its end when accept
    // closes the dialog. The dialog closes with Accepted after a failed export too; m_bDelivered
    // tells the difference.
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CImageExportDialog::slotButtonBox);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pChkShowPassword, &QCheckBox::clicked, this, &CImageExportDialog::slotCheckedShowZipPassword);
    connect(m_pChkZip, &QCheckBox::clicked, this, &CImageExportDialog::slotCheckedZipFile);
    connect(m_pLstImages, &QWidget::customContextMenuRequested, this, &CImageExportDialog::slotShowContextMenu);
    // closeEditor carries the rename: its slot still gets the editor widget and reads the new name
    // from it.
    connect(m_pLstImages->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &CImageExportDialog::slotListWidgetEditEnd);
    connect(m_pLstImages->itemDelegate(), &QAbstractItemDelegate::commitData, this,
            &CImageExportDialog::slotDataCommited);
    connect(m_pLstImages, &QAbstractItemView::doubleClicked, this, &CImageExportDialog::slotRenameItem);
    // These two signals are emitted on the worker thread during a conversion. The connection is
    // then queued, so the slots run on the dialog's thread, where widgets may be touched.
    connect(this, &CImageExportDialog::signalFinishReadyExport, this, &CImageExportDialog::slotFinishReadyExport);
    connect(this, &CImageExportDialog::signalUpdateProgress, this, &CImageExportDialog::slotUpdateProgress);
    connect(m_pCmbFormat, &QComboBox::currentTextChanged, this, &CImageExportDialog::slotFileFormatChanged);
}

void CImageExportDialog::fillImageList()
{
    // Loops over a copy of the list, because the missing-file branch removes entries from
    // m_listCopies.
    const QStringList copies = m_listCopies;
    for (const QString& path : copies) {
        if (QFileInfo::exists(path)) {
            auto* item = new QListWidgetItem(QFileInfo(path).fileName(), m_pLstImages); // the list owns it
            // The item shows the bare name, while its user data holds the full path of the copy.
            // slotListWidgetEditEnd needs that path, since the shown text loses its suffix during
            // a rename.
            item->setData(Qt::UserRole, path);
        } else {
            kalvora::showMessageBox(msg("WARNING"), msg("File not found : ") + path, 2, this);
            m_listCopies.removeAll(path);
        }
    }
    // isVisibleTo is asked rather than isVisible, because the dialog is not yet shown at this
    // point and isVisible would be false for every child.
    if (kalvora::isAnonymizeExport())
        m_pRdoAnonymizeUse->setChecked(true);
    else if (m_pGrbAnonymize->isVisibleTo(this))
        m_pRdoAnonymizeNot->setChecked(true);
}

// Cancel also arrives here, since clicked is emitted for each button; it must not start an export.
void CImageExportDialog::slotButtonBox(QAbstractButton* button)
{
    if (m_pButtonBox->standardButton(button) == QDialogButtonBox::Ok)
        runExport();
}

void CImageExportDialog::slotCheckedShowZipPassword(bool checked)
{
    m_pEdtPassword->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

// Unchecking the box disables the field but keeps its text. createZipFile reads the password, and
// it is called just when the box is checked.
void CImageExportDialog::slotCheckedZipFile(bool checked)
{
    m_pEdtPassword->setEnabled(checked);
    m_pChkShowPassword->setEnabled(checked);
}

void CImageExportDialog::slotShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    menu.addAction(msg("Rename"), this, &CImageExportDialog::slotRenameItem);
    menu.exec(m_pLstImages->mapToGlobal(position));
}

// Starts the rename of the current item, from the menu or a double click. List items are not
// editable by default, so the flag is set for this one edit and taken back in
// slotListWidgetEditEnd.
void CImageExportDialog::slotRenameItem()
{
    QListWidgetItem* item = m_pLstImages->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    // The user edits the name without its suffix: "scan.v2.jpg" is offered as "scan.v2", cut at
    // the last dot. The suffix comes back from the stored path when the edit ends, so a rename
    // cannot change the file type.
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    item->setText(dot < 0 ? text : text.left(dot));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_pLstImages->editItem(item);
}

// Ends a rename: checks the name, moves the copy on disk, then updates the places that hold the
// name. Each early return puts the full old file name back, because slotRenameItem had cut the
// suffix from the shown text.
void CImageExportDialog::slotListWidgetEditEnd(QWidget* editor, QAbstractItemDelegate::EndEditHint)
{
    QListWidgetItem* item = m_pLstImages->currentItem();
    if (!item)
        return;
    // Cleared before the checks, so that no way out of this method leaves the item editable.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const QString oldPath = item->data(Qt::UserRole).toString();
    const QFileInfo oldFile(oldPath);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const QString newText = edit ? edit->text().trimmed() : QString();
    if (newText.isEmpty()) {
        item->setText(oldFile.fileName());
        return;
    }
    // A name, not a path: nothing may leave the copy folder.
    if (newText.contains(QLatin1Char('/')) || newText.contains(QLatin1Char('\\')) || newText.contains(QLatin1String(".."))) {
        warn(msg("The file name is not valid."));
        item->setText(oldFile.fileName());
        return;
    }
    const QString suffix = oldFile.suffix();
    const QString newName = suffix.isEmpty() ? newText : QStringLiteral("%1.%2").arg(newText, suffix);
    const QString newPath = oldFile.absolutePath() + QLatin1Char('/') + newName;
    // An unchanged name ends here; without this test the existence check below would find the file
    // itself and warn. A change of case alone, such as "a.png" to "A.png", also counts as
    // unchanged and is not applied.
    if (newPath.compare(oldPath, Qt::CaseInsensitive) == 0) {
        item->setText(oldFile.fileName());
        return;
    }
    if (QFileInfo::exists(newPath)) {
        warn(msg("The file name already exists."));
        item->setText(oldFile.fileName());
        return;
    }
    QString error;
    if (!kalvora::CDurableFile::move(oldPath, newPath, &error)) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Cannot rename %1: %2").arg(oldPath, error));
        item->setText(oldFile.fileName());
        return;
    }
    // Reached after the move succeeded, so the names below match the disk. readyExport finds the
    // file through m_listCopies, and a later rename starts from the item's path.
    item->setText(newName);
    item->setData(Qt::UserRole, newPath);
    m_listCopies.replaceInStrings(oldPath, newPath);
    // The image record takes the new name too, as findImageByFileName matches exported files to
    // records by name; otherwise the info text would lose its image type.
    for (CRecordsetImage& image : m_images) {
        if (image.getFileName().compare(oldFile.fileName(), Qt::CaseInsensitive) == 0) {
            image.setFileName(newName);
            break;
        }
    }
}

void CImageExportDialog::slotDataCommited(QWidget*)
{
    // The new name is read when the editor closes.
}

// Ends the exec in runExport. An export in the original format shows no progress dialog, and the
// null test covers that.
void CImageExportDialog::slotFinishReadyExport()
{
    if (m_pProgressDialog)
        m_pProgressDialog->done(QDialog::Accepted);
}

// The value is the index of the copy being started: three copies give 0, 1 and 2. The dialog is
// closed by slotFinishReadyExport, not by reaching a last value.
void CImageExportDialog::slotUpdateProgress(int value)
{
    if (m_pProgressDialog)
        m_pProgressDialog->setValue(value);
}

void CImageExportDialog::slotFileFormatChanged(const QString& text)
{
    m_strFileFormat = text;
}

void CImageExportDialog::warn(const QString& text)
{
    kalvora::showMessageBox(msg("WARNING"), text, 2, this);
}

// Runs one export, from the files in the export folder to their delivery. The results of an
// earlier run are cleared first, since m_listInfoFiles decides which files the anonymizing skips
// and the failure texts go into the warning.
void CImageExportDialog::runExport()
{
    m_bDelivered = false;
    m_strFailedFile.clear();
    m_strFailedReason.clear();
    m_strZipFilePath.clear();
    m_listInfoFiles.clear();
    const QString format = m_pCmbFormat->currentIndex() > 0 ? m_pCmbFormat->currentData().toString() : QString();
    bool ready = false;
    if (format.isEmpty()) {
        ready = readyExport(QString());
    } else {
        // The records follow the names the conversion will write: "20240201_0001.dcm" exported as
        // jpg becomes "20240201_0001.jpg". Without this, findImageByFileName would not find the
        // image of a converted file.
        for (CRecordsetImage& image : m_images)
            image.setFileName(QStringLiteral("%1.%2").arg(QFileInfo(image.getFileName()).completeBaseName(), format));
        if (!m_pProgressDialog) {
            m_pProgressDialog = new CUIProgressDialog(msg("Export Image"), 0, m_listCopies.size(), false, this);
            m_pProgressDialog->setWindowTitle(QStringLiteral("EXPORT"));
            m_pProgressDialog->setEscapeCancels(false);
        }
        m_pProgressDialog->setValue(0);
        // The worker must not touch widgets, so the format is read above and captured by value. A
        // finish signal sent before exec has started is not lost: it waits in the event queue and
        // is handled once the dialog's loop runs.
        QFuture<bool> worker = QtConcurrent::run([this, format] { return readyExport(format); });
        m_pProgressDialog->exec();
        worker.waitForFinished(); // the finishing steps never start before the worker returned
        // From here on the failure members may be read, because the worker that wrote them has
        // ended.
        ready = worker.result();
    }
    if (!ready) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Export stopped at %1: %2").arg(m_strFailedFile, m_strFailedReason));
        QString text = msg("Failed to export Image. The file could not be prepared:\n%1").arg(QFileInfo(m_strFailedFile).fileName());
        // A failed conversion sets the file but no reason; the extra line appears when copying
        // gave one.
        if (!m_strFailedReason.isEmpty())
            text += QLatin1Char('\n') + m_strFailedReason;
        warn(text);
        QDir(m_strExportFolder).removeRecursively(); // nothing half-made is delivered
        return;
    }
    finishExport();
}

// Fills the export folder and stops at the first file that fails. It runs on the dialog's thread
// for original files and on the worker for a conversion, so it reports through members and signals
// instead of message boxes.
bool CImageExportDialog::readyExport(const QString& format)
{
    bool ok = recreateFolder(m_strExportFolder);
    if (!ok) {
        m_strFailedFile = m_strExportFolder;
    } else if (format.isEmpty()) {
        for (const QString& copy : qAsConst(m_listCopies)) {
            const QString target = m_strExportFolder + QLatin1Char('/') + lowerSuffixName(QFileInfo(copy));
            if (!kalvora::CDurableFile::copy(copy, target, &m_strFailedReason)) {
                m_strFailedFile = copy;
                ok = false;
                break;
            }
        }
    } else {
        ok = convertImages(format);
    }
    // Sent on failure as well. During a conversion the progress dialog waits for this signal, so a
    // return that skipped it would leave the dialog open.
    emit signalFinishReadyExport();
    return ok;
}

bool CImageExportDialog::convertImages(const QString& format)
{
    for (int i = 0; i < m_listCopies.size(); ++i) {
        emit signalUpdateProgress(i);
        const QString& copy = m_listCopies.at(i);
        const QImage image = kalvora::loadImageFile(copy);
        // Keeps the inner dots of the name: "scan.v2.dcm" exported as png becomes "scan.v2.png" in
        // the export folder.
        const QString target = QStringLiteral("%1/%2.%3").arg(m_strExportFolder, QFileInfo(copy).completeBaseName(), format);
        // A file that cannot be loaded gives a null image and fails the export like a picture that
        // cannot be saved.
        if (image.isNull() || !kalvora::CDurableFile::savePicture(image, target)) {
            m_strFailedFile = copy;
            return false;
        }
    }
    return true;
}

// Completes the files and delivers them. The info texts come before the anonymizing because
// writeDicomInfoFile reads the DICOM tags, which the anonymizing rewrites. The zip comes after
// both, so that it packs the finished files.
void CImageExportDialog::finishExport()
{
    // The export folder now holds everything that is delivered, so the copies are no longer
    // needed.
    QDir(m_strCopyFolder).removeRecursively();
    const bool anonymize = m_pRdoAnonymizeUse->isChecked();
    if (m_pChkInfoFile->isChecked())
        writeImageInfoFiles(m_strExportFolder, anonymize);
    if (anonymize && !anonymizeDicomFiles(m_strExportFolder)) {
        QDir(m_strExportFolder).removeRecursively(); // a file that keeps the patient's name never leaves
        return;
    }
    const bool zip = m_pChkZip->isChecked();
    if (zip && !createZipFile()) {
        kalvora::showMessageBox(msg("Image Export Information"),
                                msg("Failed to export Image. Please contact our support!"), 1, this);
        return;
    }
    // One file that reached the folder is enough to count as delivered; for a disc it is enough
    // that the writer program started.
    if (m_pRdoLocal->isChecked())
        m_bDelivered = saveToLocalFolder() > 0;
    else
        m_bDelivered = burnToDisc();
    if (!m_bDelivered)
        return;
    // Counts the images in the list, so added info texts do not raise the number.
    kalvora::postAnalyticsEvent(kalvora::eDataExport, QStringLiteral("ChartNo: %1, Export %2 Images")
                                                          .arg(currentPatient().getChartNo(), QString::number(m_pLstImages->count())));
}

void CImageExportDialog::writeImageInfoFiles(const QString& folder, bool anonymize)
{
    // The content decides, not the suffix, so a DICOM file under another name still gets the
    // longer text. The texts written in this loop are not in the list being walked.
    for (const QFileInfo& file : plainFiles(folder)) {
        if (kalvora::isDicomFileContent(file.absoluteFilePath()))
            writeDicomInfoFile(file.absoluteFilePath(), anonymize);
        else
            writeImageInfoFile(file.absoluteFilePath(), anonymize);
    }
}

// The text for a picture without DICOM tags: patient values come from the current patient, image
// type and date from the image record. With anonymize set, name, birth date and gender are written
// as "****".
void CImageExportDialog::writeImageInfoFile(const QString& filePath, bool anonymize)
{
    const kalvora::CPatientInfo patient = currentPatient();
    const CRecordsetImage image = findImageByFileName(filePath);
    const QString hidden = QStringLiteral("****");
    auto line = [](const char* label, const QString& value) { return QStringLiteral("%1 : %2").arg(msg(label), value); };
    QStringList lines;
    lines << line("Chart No", patient.getChartNo())
          << line("Name", anonymize ? hidden : kalvora::formatPatientName(patient.getFirstName(), patient.getLastName()))
          << line("Birth", anonymize ? hidden : kalvora::dateToString(patient.getDateOfBirth(), kalvora::getDateFormat()))
          << line("Gender", anonymize ? hidden : patient.getGender())
          << line("Image Type", image.getModality())
          << line("Acquisition Date",
                  kalvora::dateTimeToString(image.getImportedDateTime(), kalvora::getDateTimeFormat(false)));
    saveInfoText(filePath, lines);
}

// The text for a DICOM file takes its patient and exposure values from the file's own tags; the
// image type alone comes from the record. A file that cannot be loaded gets no text, and the
// export goes on.
void CImageExportDialog::writeDicomInfoFile(const QString& filePath, bool anonymize)
{
    KpDICOMFile file;
    if (file.loadFile(QFile::encodeName(filePath).constData()) != NSDICOMWRAPPER::eResultSuccess)
        return;
    using kalvora::dicomTag;
    using kalvora::getDicomTagText;
    const CRecordsetImage image = findImageByFileName(filePath);
    const QString hidden = QStringLiteral("****");
    auto line = [](const char* label, const QString& value) { return QStringLiteral("%1 : %2").arg(msg(label), value); };
    bool ok = false;
    // An empty or non-numeric dose leaves ok false, which gives "Not Exist" below instead of a
    // dose of 0.
    const double dose = getDicomTagText(file, dicomTag(0x0018, 0x115E)).trimmed().toDouble(&ok);
    int unit = 0;
    if (CSettingData* settings = settingData())
        unit = int(settings->refSharingSettingData().getEnvironment()->getDose());
    const QString doseText = ok ? kalvora::doseAreaProductText(dose, unit) : QString();
    const QString tubeCurrent = kalvora::tubeCurrentText(file);
    const QDate studyDate = QDate::fromString(getDicomTagText(file, dicomTag(0x0008, 0x0020)).trimmed(),
                                              QStringLiteral("yyyyMMdd"));
    // Cuts off the fraction of a second: "101530.250" is read as 10:15:30. A shorter text such as
    // "1015" does not parse, and QDateTime then takes midnight of the study date.
    const QTime studyTime = QLocale::c().toTime(getDicomTagText(file, dicomTag(0x0008, 0x0030)).trimmed().left(6),
                                                QStringLiteral("hhmmss"));
    QStringList lines;
    lines << line("Chart No", getDicomTagText(file, dicomTag(0x0010, 0x0020)))
          << line("Name", anonymize ? hidden : getDicomTagText(file, dicomTag(0x0010, 0x0010)))
          << line("Birth", anonymize ? hidden : getDicomTagText(file, dicomTag(0x0010, 0x0030)))
          << line("Gender", anonymize ? hidden : getDicomTagText(file, dicomTag(0x0010, 0x0040)))
          << line("Image Type", image.getModality())
          << line("kVp", getDicomTagText(file, dicomTag(0x0018, 0x0060)))
          << line("mA", tubeCurrent.isEmpty() ? msg("Not Exist") : tubeCurrent)
          << line("DAP", doseText.isEmpty() ? msg("Not Exist") : doseText)
          << line("Acquisition Date", kalvora::dateTimeToString(QDateTime(studyDate, studyTime, Qt::LocalTime),
                                                                kalvora::getDateTimeFormat(false)));
    saveInfoText(filePath, lines);
}

// Writes the text beside its image, "20240201_0001.txt" for "20240201_0001.dcm". A text that
// cannot be written is logged and does not stop the export.
void CImageExportDialog::saveInfoText(const QString& imageFilePath, const QStringList& lines)
{
    const QFileInfo image(imageFilePath);
    const QString path = image.absolutePath() + QLatin1Char('/') + image.baseName() + QStringLiteral(".txt");
    QString error;
    if (!kalvora::CDurableFile::writeWhole(path, lines.join(QLatin1Char('\n')).toLocal8Bit(), &error)) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Cannot write %1: %2").arg(path, error));
        return;
    }
    // Remembered as an absolute path, the form in which anonymizeDicomFiles looks it up to pass
    // over these texts.
    m_listInfoFiles << QFileInfo(path).absoluteFilePath();
}

// Compares without case because lowerSuffixName may have changed the suffix: the record "A.PNG"
// has to match the exported "A.png". Without a match the caller gets an empty image, not an error.
CRecordsetImage CImageExportDialog::findImageByFileName(const QString& filePath) const
{
    const QString name = QFileInfo(filePath).fileName();
    for (const CRecordsetImage& image : m_images) {
        if (image.getFileName().compare(name, Qt::CaseInsensitive) == 0)
            return image;
    }
    return CRecordsetImage();
}

// Stops at the first DICOM file that cannot be anonymized and returns false, on which finishExport
// deletes the whole export folder. Files without DICOM content are passed over unchanged.
bool CImageExportDialog::anonymizeDicomFiles(const QString& folder)
{
    for (const QFileInfo& file : plainFiles(folder)) {
        if (m_listInfoFiles.contains(file.absoluteFilePath()) || !kalvora::isDicomFileContent(file.absoluteFilePath()))
            continue;
        if (!anonymizeDicomFile(file.absoluteFilePath())) {
            warn(msg("The patient information of this file could not be anonymized, so nothing was exported:\n%1")
                     .arg(file.fileName()));
            return false;
        }
    }
    return true;
}

bool CImageExportDialog::anonymizeDicomFile(const QString& filePath)
{
    // The kalvora:: prefix is needed: the bare name would find this member, which hides the free
    // function.
    return kalvora::anonymizeDicomFile(filePath, QStringLiteral("****"));
}

bool CImageExportDialog::createZipFile()
{
    const QByteArray password = m_pEdtPassword->text().toLocal8Bit();
    // The archive gets a subfolder of its own, so that burnToDisc can hand over the zip without
    // the loose files beside it.
    const QString zipFolder = m_strExportFolder + QStringLiteral("/zip");
    if (!recreateFolder(zipFolder))
        return false;
    const QDateTime now = kalvora::currentDateTime();
    // Named by date and time: 1 February 2024, 09:30:05 gives "20240201_093005.zip".
    m_strZipFilePath = QStringLiteral("%1/%2_%3.zip")
                           .arg(zipFolder, now.date().toString(QStringLiteral("yyyyMMdd")),
                                now.time().toString(QStringLiteral("HHmmss")));
    // An empty password field is passed as a null pointer, not as an empty string. The byte array
    // is a local of this method, so its data stays valid for the whole call.
    const int result = kalvora::CZipHelper::zipFolder(QFile::encodeName(m_strZipFilePath).constData(),
                                                      QFile::encodeName(m_strExportFolder).constData(), 1, nullptr,
                                                      nullptr, password.isEmpty() ? nullptr : password.constData());
    if (result != 0) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Zip %1 failed: %2").arg(m_strZipFilePath, QString::number(result)));
        return false;
    }
    return true;
}

// Returns the number of files that reached the chosen folder; 0 also stands for a cancelled folder
// dialog. finishExport takes any number above 0 as delivered.
int CImageExportDialog::saveToLocalFolder()
{
    CLocalSettingData* local = settingData() ? settingData()->getLocalSettingData() : nullptr;
    const QString start = kalvora::getFileDialogStartFolder(local ? local->getLastImageImportdPath() : QString());
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, msg("EXPORT"), start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return 0;
    if (local)
        local->setLastImageImportdPath(chosen);
    m_strDestinationFolder = chosen;

    QStringList failed;
    int delivered = 0;
    if (m_pChkZip->isChecked()) {
        const QFileInfo zip(m_strZipFilePath);
        const QString target = QDir(chosen).filePath(lowerSuffixName(zip));
        // An archive already there under this name is kept and nothing is delivered, while the
        // loose files below replace files of the same name.
        if (QFileInfo::exists(target)) {
            warn(msg("A file of this name already exists in the folder; it was kept:\n%1").arg(QDir::toNativeSeparators(target)));
            return 0;
        }
        QString error;
        if (kalvora::CDurableFile::copy(m_strZipFilePath, target, &error))
            ++delivered;
        else
            failed << QStringLiteral("%1 (%2)").arg(zip.fileName(), error);
    } else {
        // A failed file does not end the loop: with three files and one failure, two are
        // delivered, the third is named in the warning and 2 is returned.
        for (const QFileInfo& file : plainFiles(m_strExportFolder)) {
            const QString target = QDir::toNativeSeparators(QDir(chosen).filePath(file.fileName()));
            // Replaced in one step: a copy that fails leaves the old file there.
            QString error;
            if (kalvora::CDurableFile::copy(file.absoluteFilePath(), target, &error))
                ++delivered;
            else
                failed << QStringLiteral("%1 (%2)").arg(file.fileName(), error);
        }
    }
    if (!failed.isEmpty()) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Copy to %1 failed: %2").arg(chosen, failed.join(QStringLiteral(", "))));
        warn(msg("These files could not be copied to the folder:\n%1").arg(failed.join(QLatin1Char('\n'))));
    }
    return delivered;
}

// Starts the disc writer as a separate program and does not wait for it. The export folder is left
// on disk, as the program is given its path and not the data.
bool CImageExportDialog::burnToDisc()
{
    QString language;
    if (CSettingData* settings = settingData())
        language = settings->refSharingSettingData().getEnvironment()->getLanguage();
    // With the zip option the disc gets the folder that holds the archive, otherwise the export
    // folder with the single files.
    const QString folder = m_pChkZip->isChecked() ? m_strExportFolder + QStringLiteral("/zip") : m_strExportFolder;
    // The tool folder's program; ".exe" belongs to the Windows build.
    const QString program = kalvora::toolDirectoryPath() + QStringLiteral("/Discwriter/Discwriter");
    const QStringList arguments = {QStringLiteral("-Locale:") + language,
                                   QStringLiteral("-LocalePath:") + kalvora::getLocaleFolder(), folder};
    if (!QProcess::startDetached(program, arguments)) {
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Cannot start %1").arg(program));
        warn(msg("The disc writer could not be started."));
        return false;
    }
    return true;
}

namespace kalvora {

// Returns -99 without a dialog or without the right to export, which keeps both apart from the 0
// and 1 of a rejected or accepted dialog. The dialog is not deleted here; it stays with the
// caller.
int execExportDialog(QDialog* dialog)
{
    if (!dialog)
        return -99;
    // The dialog's parent is passed because the dialog itself is not shown yet during this check.
    CFeatureSecurity security(dialog->parentWidget());
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return -99;
    return dialog->exec();
}

} // namespace kalvora
