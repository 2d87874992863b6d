/*
 * Puts the patient tab together and turns tool bar clicks, tab frame signals and data change
 * notices into dialogs, server calls and view refreshes. createTabPage must run first: it sets the
 * tool bar and tab frame pointers that the other methods use, and those methods test the pointers
 * because a QPointer turns null when its object is destroyed. The patient and recordset stores are
 * shared through CCommonstore and fetched again at each use. Commands that change a patient check
 * the user's right first, then run a modal dialog, and on success go to slotSearch or refresh the
 * frame. Notices arrive in the overridden slots, which lead to updatePatientInformation or
 * updatePatientRecordsets, or are passed on as signals of the thumbnail frame.
 */
#include "cpatientuicore.h"

#include "account/caccountinfo.h"
#include "aplugin.h"
#include "cautoblocker.h"
#include "cpatienttabframe.h"
#include "cpatientthumbnail.h"
#include "cpatientthumbnailframe.h"
#include "cthumbpane.h"
#include "cuifxmessagedialog.h"
#include "logsink.h"
#include "translation.h"
#include "ccontrolitempatientlist.h"
#include "cuifxcontrolpanel.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patienthelpers.h"
#include "cfeaturesecurity.h"
#include "cexportpatientprivacy.h"
#include "cpatientdeletedialog.h"
#include "cpatientexportdialog.h"
#include "cpatientimportdialog.h"
#include "cpatientinformationdialog.h"
#include "crecordsetadddialog.h"
#include "csecuritycodedialog.h"
#include "cuifxmessagedialog.h"
#include "logsink.h"
#include "translation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kalvora {

namespace {

QString compact(const QJsonObject& object)
{
    // toJson returns UTF-8 bytes, so decoding them as UTF-8 keeps file names with non-ASCII
    // letters intact. The compact form has no line breaks or indentation.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

CPatientUICore::CPatientUICore(QObject* plugin)
    : CPatientPracticeUICore(plugin)
{
    setObjectName(QStringLiteral("Patient"));
}

// m_pToolBar is a QPointer: if the tool bar was already destroyed elsewhere it reads null here,
// and the delete does nothing.
CPatientUICore::~CPatientUICore()
{
    // The tool bar calls back into this core; it must not outlive it.
    delete m_pToolBar;
}

// Builds from the outside in: the page, its search panel, the tool bar, then the workspace with
// the tab frame inside. The signals are connected and the button states set last, because both
// need the tool bar and the frame to exist.
CUIFXTabPage* CPatientUICore::createTabPage()
{
    m_pTabPage = new CUIFXTabPage(nullptr);
    m_pTabPage->setObjectName(QStringLiteral("PatientTabPage"));
    auto* panel = new CUIFXControlPanel(m_pTabPage);
    panel->addItem(createSearchItem());
    panel->addItem(createRecentItem());
    panel->addItem(createDoctorItem());
    panel->addItem(createPatientListItem());
    panel->addStretch();
    m_pTabPage->setControlPanel(panel);

    m_pToolBar = new CPatientPracticeToolBar(this, m_pTabPage, 0x0fffffff);
    m_pToolBar->initialize(this, 0x0fffffff);
    m_pToolBar->hideToolBar();
    m_pTabPage->setToolBar(m_pToolBar);

    m_pWorkspace = new CUIFXWorkspace(m_pTabPage);
    m_pTabFrame = new CPatientTabFrame(m_pWorkspace);
    m_pWorkspace->setWidget(m_pTabFrame);
    m_pWorkspace->setControlPanelVisible(false);
    m_pTabPage->setWorkspace(m_pWorkspace);
    // The frame only reports what the user asked for. The edit, delete and open requests are
    // carried out by this core's slots, so the frame needs no access to the dialogs or the jobs.
    connect(m_pTabFrame, &CPatientTabFrame::signalThumbRecordsetSelectionChanged, this,
            &CPatientUICore::slotThumbRecordsetSelectionChanged);
    connect(m_pTabFrame, &CPatientTabFrame::signalThumbnailViewChanged, this, &CPatientUICore::slotThumbnailViewChanged);
    connect(m_pTabFrame, &CPatientTabFrame::signalOpenViewerTabImage, this, &CPatientUICore::slotOpenViewerTabImage);
    connect(m_pTabFrame, &CPatientTabFrame::signalEditRecordset, this, &CPatientUICore::slotEditRecordset);
    connect(m_pTabFrame, &CPatientTabFrame::signalDeleteRecordset, this, &CPatientUICore::slotDeleteRecordset);
    // A list read that failed shows as such, not as the list it left.
    if (CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData())
        connect(recordsets, &CRecordsetData::signalRecordsetListUnreadable, this, [this] { updatePatientRecordsets(); });

    // Sets the first enabled states. It has to come after m_pToolBar is assigned, since
    // updateToolBarState returns at once without a tool bar, and after the frame exists so that
    // the import state reaches it too.
    updateToolBarState();
    CAccountInfo* account = CCommonstore::getInstance().getAccountInfo();
    // For this kind of login the add, edit and delete buttons are hidden, not disabled.
    // updateToolBarState changes only the enabled state, so later refreshes from there do not
    // bring them back.
    if (account && account->isLoginLuminor()) {
        for (int id : {CPatientPracticeToolBar::ePatientAdd, CPatientPracticeToolBar::ePatientEdit,
                       CPatientPracticeToolBar::ePatientDelete})
            m_pToolBar->setButtonVisible(id, false);
    }
    return m_pTabPage;
}

// The one list of commands this core accepts. updateToolBarState disables a button that is not in
// it, and onToolBarItemChanged ignores its click, so a new command needs an entry here as well as
// a case in that switch.
bool CPatientUICore::isCommandAvailable(int nButtonId)
{
    return nButtonId == CPatientPracticeToolBar::ePatientAdd || nButtonId == CPatientPracticeToolBar::ePatientEdit
           || nButtonId == CPatientPracticeToolBar::eHidePatientInfo
           || nButtonId == CPatientPracticeToolBar::ePatientDelete
           || nButtonId == CPatientPracticeToolBar::ePatientImport
           || nButtonId == CPatientPracticeToolBar::ePatientExport
           || nButtonId == CPatientPracticeToolBar::eExportPrivacy
           || nButtonId == CPatientPracticeToolBar::eRecordsetAdd;
}

void CPatientUICore::updateToolBarState()
{
    if (!m_pToolBar)
        return;
    const bool current = hasCurrentPatient();
    // Walks the ids by number, so it relies on the enum values from ePatientAdd to eRecordsetAdd
    // following each other, with every command of this tab between them. An id in the range that
    // isCommandAvailable does not know ends up disabled.
    for (int id = CPatientPracticeToolBar::ePatientAdd; id <= CPatientPracticeToolBar::eRecordsetAdd; ++id) {
        // Adding and importing need no current patient. With none selected these two stay enabled
        // while edit, delete, export and the others go grey; once there is a current patient, all
        // the available commands are enabled.
        const bool always = id == CPatientPracticeToolBar::ePatientAdd || id == CPatientPracticeToolBar::ePatientImport;
        m_pToolBar->setButtonEnabled(id, isCommandAvailable(id) && (always || current));
    }
    if (m_pTabFrame && m_pTabFrame->getThumbnailFrame())
        m_pTabFrame->getThumbnailFrame()->setImportEnabled(current);
}

void CPatientUICore::onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool)
{
    // The same test that sets the button states, repeated here so that an id outside the list has
    // no effect however the call came about.
    if (!isCommandAvailable(nItemId))
        return;
    switch (nItemId) {
    case CPatientPracticeToolBar::ePatientAdd:
        slotAddPatient();
        break;
    case CPatientPracticeToolBar::ePatientEdit:
        slotEditPatient();
        break;
    case CPatientPracticeToolBar::eHidePatientInfo:
        slotHidePatientInformation();
        break;
    case CPatientPracticeToolBar::ePatientDelete:
        slotDeletePatient();
        break;
    case CPatientPracticeToolBar::ePatientImport:
        slotImportPatient();
        break;
    case CPatientPracticeToolBar::ePatientExport:
        slotExportPatient();
        break;
    case CPatientPracticeToolBar::eExportPrivacy:
        slotExportPatientPrivacy();
        break;
    case CPatientPracticeToolBar::eRecordsetAdd:
        slotAddRecordset();
        break;
    default:
        break;
    }
}

void CPatientUICore::slotAddPatient()
{
    CFeatureSecurity security(getWorkspace());
    if (!security.checkAccess(CFeatureSecurity::eModifyPatient))
        return;
    CPatientInformationDialog dialog(CPatientInformationDialog::eAdd, getWorkspace());
    // Read after the constructor and before exec: a non-zero code means the dialog is not opened
    // at all, and the user sees the code in a message box instead.
    if (const int code = CPatientInformationDialog::getLastErrorCode()) {
        showMessageBox(msg("WARNING"), QStringLiteral("(error code: %1)").arg(code), 2,
                       getWorkspace(), true, false);
        return;
    }
    // The dialog's chart number goes to slotSearch, the same slot that edit and import use, so all
    // three end by looking the patient up.
    if (dialog.exec() == QDialog::Accepted)
        slotSearch(dialog.getChartNo());
}

// Passes four gates in order: a current patient, the modify right, the security code if its ask
// flag is on, and a non-empty chart number. A failure at any of them leaves the patient untouched.
void CPatientUICore::slotEditPatient()
{
    if (!hasCurrentPatient()) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Patient Information is not valid to edit patient."));
        return;
    }
    CFeatureSecurity security(getWorkspace());
    if (!security.checkAccess(CFeatureSecurity::eModifyPatient))
        return;
    if (security.isAskEnabled(CFeatureSecurity::eModifyPatient)) {
        CSecurityCodeDialog code(getWorkspace());
        if (code.exec() != QDialog::Accepted)
            return;
    }
    CPatientData* data = CCommonstore::getInstance().getPatientData();
    // Fetched only after the security code dialog has closed, because other events can run while a
    // modal dialog is open. If the store is missing, a default CPatientInfo takes its place and
    // the chart number test below ends the edit.
    const CPatientInfo patient = data ? data->getPatientInfo() : CPatientInfo();
    if (patient.getChartNo().isEmpty()) {
        Logsink::GetInstance().Log("Patient", Logsink::Debug, QStringLiteral("Patient Information to Edit is empty."));
        return;
    }
    CPatientInformationDialog dialog(CPatientInformationDialog::eEdit, getWorkspace());
    dialog.setPatientInfo(patient);
    if (dialog.exec() == QDialog::Accepted)
        slotSearch(dialog.getChartNo());
}

void CPatientUICore::slotDeletePatient()
{
    if (!hasCurrentPatient()) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Patient Information is not valid to delete patient."));
        return;
    }
    CFeatureSecurity security(getWorkspace());
    if (!security.checkAccess(CFeatureSecurity::eDeleteData))
        return;
    CPatientDeleteDialog dialog(getWorkspace());
    // Unlike slotEditPatient, which opens a separate code dialog, the delete dialog is told
    // whether a code is required. An accepted result therefore covers both the confirmation and
    // the code.
    dialog.setSecurityCodeRequired(security.isAskEnabled(CFeatureSecurity::eDeleteData));
    if (dialog.exec() != QDialog::Accepted)
        return;
    CPatientData* data = CCommonstore::getInstance().getPatientData();
    if (!data)
        return;
    // Kept in a local so that the server call, the log line and the removal from the list all name
    // the same patient.
    const QString chartNo = data->getPatientInfo().getChartNo();
    const int result = data->removePatientOnServer(chartNo);
    if (result != 0) {
        Logsink::GetInstance().Log("Patient", Logsink::Debug,
                                   QStringLiteral("Remove patient on server failed %1 : %2").arg(chartNo).arg(result));
        showMessageBox(msg("WARNING"),
                       QStringLiteral("%1\n(error code: %2)")
                           .arg(msg("Failed to delete the patient."))
                           .arg(result),
                       2, getWorkspace(), true, false);
        return;
    }
    // Reached only when the server call returned 0. After a failed delete the patient stays in the
    // list.
    removePatientFromList(chartNo);
}

namespace {

// The export right, and the security code when its ask flag is on.
bool allowExport(QWidget* parent)
{
    CFeatureSecurity security(parent);
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return false;
    if (security.isAskEnabled(CFeatureSecurity::eExportData)) {
        CSecurityCodeDialog code(parent);
        if (code.exec() != QDialog::Accepted)
            return false;
    }
    return true;
}

} // namespace

void CPatientUICore::slotImportPatient()
{
    CFeatureSecurity security(getWorkspace());
    if (!security.checkAccess(CFeatureSecurity::eModifyPatient))
        return;
    CPatientImportDialog dialog(getWorkspace());
    dialog.setOwner("Patient");
    // Connected before openZipFile, so that a signal emitted during that call already reaches
    // slotSearch. The dialog is a local object, so the connection ends with it when this method
    // returns.
    connect(&dialog, &CPatientImportDialog::signalImportPatientDone, this, &CPatientUICore::slotSearch);
    dialog.openZipFile();
}

void CPatientUICore::slotExportPatient()
{
    // The order matters: without a current patient the second test is skipped, so the user is not
    // asked for a security code for an export that cannot run.
    if (!hasCurrentPatient() || !allowExport(getWorkspace()))
        return;
    CPatientExportDialog dialog(getWorkspace());
    dialog.setOwner("Patient");
    dialog.exec();
}

void CPatientUICore::slotExportPatientPrivacy()
{
    if (!hasCurrentPatient() || !allowExport(getWorkspace()))
        return;
    CExportPatientPrivacy dialog(getWorkspace());
    dialog.setOwner("Patient");
    dialog.exec();
}

void CPatientUICore::slotHidePatientInformation()
{
    // Goes through the virtual updatePatientList, so the override in this class also sends the
    // resulting list to the practice tab. Only then is the current patient dropped.
    updatePatientList(PatientList());
    slotPatientNone();
}

void CPatientUICore::slotPatientNone()
{
    CPatientPracticeUICore::slotPatientNone();
}

void CPatientUICore::refreshPatientInfoFrame()
{
    if (m_pTabFrame)
        m_pTabFrame->slotAddedRecordset();
}

// No frame or no current thumbnail view counts as nothing selected: the result is 0, and
// isOnlyUserGeneratedSelected gives false in the same case.
int CPatientUICore::getSelectedImageCount() const
{
    CPatientThumbnail* view = m_pTabFrame ? m_pTabFrame->getCurrentThumbnail() : nullptr;
    return view ? view->getSelectedItemCount() : 0;
}

bool CPatientUICore::isOnlyUserGeneratedSelected() const
{
    CPatientThumbnail* view = m_pTabFrame ? m_pTabFrame->getCurrentThumbnail() : nullptr;
    return view && view->isOnlyUserGeneratedSelected();
}

void CPatientUICore::exportSelectedImages()
{
    if (CPatientThumbnail* view = m_pTabFrame ? m_pTabFrame->getCurrentThumbnail() : nullptr)
        view->exportSelectedImages();
}

void CPatientUICore::showSelectedImageInformation()
{
    if (CPatientThumbnail* view = m_pTabFrame ? m_pTabFrame->getCurrentThumbnail() : nullptr)
        view->showFileInformation();
}

void CPatientUICore::resetPatientView()
{
    if (m_pTabFrame)
        m_pTabFrame->resetPatientInfo();
}

void CPatientUICore::slotAddRecordset()
{
    // If the frame says its recordsets cannot be read, the dialog does not open. Without a frame
    // this test is passed over and the dialog still runs.
    if (m_pTabFrame && m_pTabFrame->getThumbnailFrame() && !m_pTabFrame->getThumbnailFrame()->readableRecordsets())
        return;
    CRecordsetAddDialog dialog(0, m_pWorkspace);
    dialog.setOwner("Patient");
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Tested again because the frame may have been destroyed while the dialog's event loop was
    // running.
    if (!m_pTabFrame || !m_pTabFrame->getThumbnailFrame())
        return;
    // A create that may have been stored is shown where its recordset would be.
    m_pTabFrame->getThumbnailFrame()->updateRecordsets();
    // Import starts only for an accepted dialog, and after updateRecordsets, so that the frame has
    // been told to refresh before it is asked to import.
    if (accepted)
        emit m_pTabFrame->getThumbnailFrame()->signalDoImageImport();
}

void CPatientUICore::slotEditRecordset()
{
    CPatientThumbnail* view = m_pTabFrame ? m_pTabFrame->getCurrentThumbnail() : nullptr;
    QList<CRecordset*> selected = view ? view->getSelectedRecordsets() : QList<CRecordset*>();
    if (selected.isEmpty()) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning, QStringLiteral("No selected recordset. cancel edit recordset"));
        return;
    }
    // The mode argument is 1 here, together with setRecordset, and 0 in slotAddRecordset, where
    // there is no recordset to hand over. With several recordsets selected, only the first is
    // edited.
    CRecordsetAddDialog dialog(1, m_pWorkspace);
    dialog.setOwner("Patient");
    dialog.setRecordset(*selected.first());
    // The objects returned by getSelectedRecordsets belong to this caller and must be deleted
    // here. The early return above needs no clean-up, because the list is empty there.
    qDeleteAll(selected);
    if (dialog.exec() == QDialog::Accepted && m_pTabFrame)
        m_pTabFrame->updatePatientInfo();
}

void CPatientUICore::slotDeleteRecordset()
{
    QWidget* parent = m_pWorkspace;
    // Only a return value of 1 goes on; any other answer, including closing the box another way,
    // cancels. The selection is read after the answer, not before the question.
    if (showMessageBox(msg("WARNING"), msg("Are you sure you want to delete it?"), 2,
                       parent, true, true)
        != 1)
        return;
    CPatientThumbnail* view = m_pTabFrame ? m_pTabFrame->getCurrentThumbnail() : nullptr;
    QList<CRecordset*> selected = view ? view->getSelectedRecordsets() : QList<CRecordset*>();
    if (selected.isEmpty()) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning, QStringLiteral("No selected recordset. cancel delete recordset"));
        return;
    }
    // The key is copied out before qDeleteAll destroys the recordset it came from. As with
    // editing, only the first selected recordset is used.
    const SRecordsetKey key = selected.first()->getRecordsetKey();
    qDeleteAll(selected);
    CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData();
    // A missing store gives -1, which takes the same path as a server error: a log line, a message
    // with the code, and no refresh.
    const int result = recordsets ? recordsets->removeRecordsetOnServer(key) : -1;
    if (result != 0) {
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Remove recordset on server failed %1 : %2")
                                       .arg(key.createdDate.toString(Qt::ISODate))
                                       .arg(result));
        showMessageBox(msg("WARNING"),
                       QStringLiteral("%1\n(error code: %2)")
                           .arg(msg("The server did not delete the recordset."))
                           .arg(result),
                       2, parent);
        return;
    }
    if (m_pTabFrame)
        m_pTabFrame->updatePatientInfo();
}

void CPatientUICore::slotOpenViewerTabImage(SRecordsetKey key, CRecordsetImage rsImage)
{
    openRecordsetItem(key, rsImage);
}

void CPatientUICore::slotThumbRecordsetSelectionChanged(CThumbPane*, bool) {}

void CPatientUICore::slotThumbnailViewChanged(int) {}

// Makes the image's recordset the selected one, picks the plugin that suits the image, and sends
// that plugin a JSON description of the item along with a request to change tabs.
void CPatientUICore::openRecordsetItem(const SRecordsetKey& key, const CRecordsetImage& image)
{
    CCommonstore& hub = CCommonstore::getInstance();
    if (CRecordsetData* recordsets = hub.getRecordsetData()) {
        const QVector<CRecordset> list = recordsets->getRecordsets();
        for (int i = 0; i < list.size(); ++i) {
            // The store selects by index, so the key has to be turned into its position in the
            // list. If no recordset matches, the selection stays as it was and the jobs are still
            // sent.
            if (list.at(i).getRecordsetKey() == key) {
                recordsets->setSelectedRecordsetIdx(i);
                break;
            }
        }
    }
    // The image kinds that decide the target: 40 "Captured", 11 "Cephalo_Lateral", 12 "Cephalo_PA".
    const QString modality = image.getModality();
    QString itemType = QStringLiteral("image");
    QString target = QStringLiteral("Viewer");
    // The order of the tests decides overlapping cases. A traced image with modality "Captured"
    // goes to Consult, because that test comes before isTraced; a traced image of any other
    // modality except "VTO/STO" goes to Analysis. An untraced image that matches nothing stays
    // with Viewer.
    if (modality == QLatin1String("VTO/STO")) {
        itemType = QStringLiteral("vto_sto");
        target = QStringLiteral("VTOSTO");
    } else if (modality == QLatin1String("Captured")) {
        itemType = QStringLiteral("captured_image");
        target = QStringLiteral("Consult");
    } else if (image.isTraced() || modality == QLatin1String("Cephalo_Lateral")
               || modality == QLatin1String("Cephalo_PA")) {
        itemType = QStringLiteral("analysis");
        target = QStringLiteral("Analysis");
    }
    QJsonObject recordsetKey;
    recordsetKey.insert(QStringLiteral("created_date"), key.createdDate.toString(QStringLiteral("yyyy-MM-dd")));
    // The number is sent as text, not as a JSON number: a recordset of 7 May 2024 with number 2
    // gives "created_date":"2024-05-07" and "seq_no":"2".
    recordsetKey.insert(QStringLiteral("seq_no"), QString::number(key.number));
    QJsonObject itemInfo;
    itemInfo.insert(QStringLiteral("image"), image.getFileName());
    itemInfo.insert(QStringLiteral("modality"), modality);
    // The key is present for every item, but holds the file name only for vto_sto items; for the
    // others it is an empty string.
    itemInfo.insert(QStringLiteral("vtosto_name"), itemType == QLatin1String("vto_sto") ? image.getFileName() : QString());
    itemInfo.insert(QStringLiteral("registered_filename"), image.getRegisteredFileName());
    QJsonObject parameter;
    CPatientData* patient = hub.getPatientData();
    parameter.insert(QStringLiteral("chart_no"), patient ? patient->getPatientInfo().getChartNo() : QString());
    parameter.insert(QStringLiteral("recordset_key"), recordsetKey);
    parameter.insert(QStringLiteral("item_type"), itemType);
    parameter.insert(QStringLiteral("item_info"), itemInfo);
    // The target name serves twice, as the receiver of the first job and as the tab named in the
    // second. A "Cephalo_PA" image gives open_recordset_item for Analysis, then change_tab with
    // "Analysis" for PluginManager.
    requestJobs({SJobItem(target, QStringLiteral("open_recordset_item"), compact(parameter)),
                 SJobItem(QStringLiteral("PluginManager"), QStringLiteral("change_tab"), target)});
}

void CPatientUICore::updatePatientList(const PatientList& entries)
{
    // The base class runs first, because the job below sends its m_patientList and not the entries
    // passed in.
    CPatientPracticeUICore::updatePatientList(entries);
    QString name;
    // Starting values, sent as they are if getDoctorSelection leaves them unchanged.
    int kind = -1;
    getDoctorSelection(name, kind);
    sendPatientListJob(name, kind, m_patientList, QStringLiteral("Practice"));
}

// The full refresh after a patient or setting change: the tool bar, then the base class, then the
// frame, which is either cleared or filled again depending on whether there is a current patient.
void CPatientUICore::updatePatientInformation()
{
    updateToolBarState();
    CPatientPracticeUICore::updatePatientInformation();
    if (!hasCurrentPatient()) {
        // The blocker is a local of this branch, so it lasts exactly as long as the reset and is
        // released when the branch ends.
        Inputguard::CAutoBlocker blocker(90000, QString());
        resetPatientView();
    } else if (m_pTabFrame) {
        m_pTabFrame->updatePatientInfo();
    }
}

// The narrower refresh, for when only the recordsets changed: with a current patient just the
// thumbnail frame is updated, and the tool bar is left alone. The failed list read connected in
// createTabPage ends here too.
void CPatientUICore::updatePatientRecordsets()
{
    if (!m_pTabFrame)
        return;
    if (!hasCurrentPatient())
        m_pTabFrame->resetPatientInfo();
    else if (m_pTabFrame->getThumbnailFrame())
        m_pTabFrame->getThumbnailFrame()->updateRecordsets();
}

// Does what slotPatientChanged does and also calls refreshListForLimit, since a changed setting
// can affect the list as well as the current patient.
void CPatientUICore::slotSettingChanged()
{
    updatePatientInformation();
    refreshPatientNames();
    refreshListForLimit();
}

// The chart number in the signal is not used; the refresh works from the current patient instead.
void CPatientUICore::slotPatientChanged(QString)
{
    updatePatientInformation();
    refreshPatientNames();
}

void CPatientUICore::slotRecordsetListUpdated(QString)
{
    updatePatientRecordsets();
}

void CPatientUICore::slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key)
{
    // This and the next two slots do no work of their own: they emit the thumbnail frame's signal
    // of the same purpose with the chart number and key unchanged. They do not compare the chart
    // number with the current patient, so a receiver that cares must do so. Without a frame the
    // notice is dropped.
    if (m_pTabFrame && m_pTabFrame->getThumbnailFrame())
        emit m_pTabFrame->getThumbnailFrame()->signalRecordsetImageListUpdated(strChartNo, key);
}

void CPatientUICore::slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename)
{
    if (m_pTabFrame && m_pTabFrame->getThumbnailFrame())
        emit m_pTabFrame->getThumbnailFrame()->signalRecordsetImageUpdated(strChartNo, key, strImageFilename);
}

void CPatientUICore::slotRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey key)
{
    if (m_pTabFrame && m_pTabFrame->getThumbnailFrame())
        emit m_pTabFrame->getThumbnailFrame()->signalRecordsetVTOSTOUpdated(strChartNo, key);
}

} // namespace kalvora
