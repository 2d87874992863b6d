/*
 * Turns the data hub's notifications into this plug-in's own signals, whose virtual slots a
 * derived plug-in can override. While activated, a change is emitted at once; otherwise, apart
 * from single-image updates, onDataNotify merges it into flags, key lists and one pending chart
 * number, and doJob stores its job. requestBackgroundProcessing later leads to
 * slotProcessBackgroundChange, which sends the pending patient, recordset, selection and job
 * entries through the same signals. deactivate clears the flags, except the one for jobs still
 * waiting. initialize must run first, since it makes both the hub and the own-signal connections.
 */
#include "cplugin.h"

#include "account/caccountinfo.h"
#include "analysis/canalysisdata.h"
#include "cuifxmainmenu.h"
#include "cuifxtabpage.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"
#include "data/recordset/crecordsetdata.h"

#include <QMetaType>
#include <QTimer>

namespace kalvora {

CPlugin::CPlugin(QObject* parent)
    : APlugin(parent)
{
    setName(QStringLiteral("Practice"));
    setTitle(msg("Practice"));
}

CPlugin::~CPlugin()
{
    // QObject would drop these connections too, but only after the members of this class are gone.
    // Cutting them here keeps a hub notification from reaching a half-destroyed plug-in.
    disconnectDataHub();
    // A menu created with an anchor belongs to that anchor and is deleted by it; only a parentless
    // menu is left to this destructor.
    if (m_pMainMenu && !m_pMainMenu->parent())
        delete m_pMainMenu;
}

void CPlugin::initialize()
{
    // SJobItem travels over a queued connection, which stores a copy of the argument, so Qt's
    // meta-type system must know the type. VBOOL is registered as another name for bool, matching
    // the spelling in the signal signatures.
    qRegisterMetaType<SJobItem>("SJobItem");
    qRegisterMetaType<SRecordsetKey>("SRecordsetKey");
    qRegisterMetaType<bool>("VBOOL");

    // Gives the flag array its full size. A job handed to doJob before this point stays in its
    // list, and its flag is set again.
    resetPendingChanges();
    connectDataHub();
    // Read once here; showMainMenu relies on the stored value. Without an account object it keeps
    // its former value, initially false.
    if (CAccountInfo* account = CCommonstore::getInstance().getAccountInfo())
        m_bUseLogin = account->isUseLogin();
    connectOwnSignals();
}

void CPlugin::connectDataHub()
{
    // Disconnecting first lets initialize run again without a notification arriving twice.
    disconnectDataHub();
    CCommonstore& hub = CCommonstore::getInstance();

    if (CPatientData* patient = hub.getPatientData()) {
        m_listHubConnections << connect(patient, &AData::signalNotify, this, [this](AData::ESTATE state) {
            if (state != AData::eLoaded)
                return;
            // The notification carries only a state, so the chart number is read from the hub at
            // this moment and is the one a later replay reports.
            const QString chartNo = currentChartNo();
            if (isActivated())
                emit signalPatientChanged(chartNo);
            else
                onDataNotify(ePendingPatient, chartNo, SRecordsetKey(), QString());
        });
    }
    if (CAnalysisData* analysis = hub.getAnalysisData()) {
        m_listHubConnections << connect(analysis, &AData::signalNotify, this, [this](AData::ESTATE state) {
            if (state != AData::eLoaded)
                return;
            if (isActivated())
                emit signalAnalysisDataChanged();
            else
                onDataNotify(ePendingAnalysisData, QString(), SRecordsetKey(), QString());
        });
    }
    if (CSettingData* settings = hub.getSettingData()) {
        m_listHubConnections << connect(settings, &AData::signalNotify, this, [this](AData::ESTATE state) {
            if (state != AData::eLoaded)
                return;
            if (isActivated())
                emit signalSettingChanged();
            else
                onDataNotify(ePendingSetting, QString(), SRecordsetKey(), QString());
        });
    }
    if (CRecordsetData* recordsets = hub.getRecordsetData()) {
        m_listHubConnections << connect(recordsets, &CRecordsetData::signalRecordsetListUpdated, this,
                                        [this](const QString& chartNo) {
                                            if (isActivated())
                                                emit signalRecordsetListUpdated(chartNo);
                                            else
                                                onDataNotify(ePendingRecordsetList, chartNo, SRecordsetKey(), QString());
                                        });
        m_listHubConnections << connect(recordsets, &CRecordsetData::signalRecordsetImageListUpdated, this,
                                        [this](const QString& chartNo, const SRecordsetKey& key) {
                                            // Image lists of another patient are dropped here
                                            // whether the plug-in is activated or not. The
                                            // recordset list and VTOSTO handlers have no such
                                            // filter and pass on the chart number they get.
                                            if (chartNo != currentChartNo())
                                                return;
                                            if (isActivated())
                                                emit signalRecordsetImageListUpdated(chartNo, key);
                                            else
                                                onDataNotify(ePendingImageList, chartNo, key, QString());
                                        });
        m_listHubConnections << connect(recordsets, &CRecordsetData::signalRecordsetImageUpdated, this,
                                        [this](const QString& chartNo, const SRecordsetKey& key, const QString& file) {
                                            // Passed on whether current or not; never kept. A
                                            // page not built yet shows no image to refresh.
                                            if (chartNo == currentChartNo() && builtTabPage())
                                                emit signalRecordsetImageUpdated(chartNo, key, file);
                                        });
        m_listHubConnections << connect(recordsets, &CRecordsetData::signalVTOSTODataListUpdated, this,
                                        [this](const QString& chartNo, const SRecordsetKey& key) {
                                            if (isActivated())
                                                emit signalRecordsetVTOSTOUpdated(chartNo, key);
                                            else
                                                onDataNotify(ePendingVTOSTOList, chartNo, key, QString());
                                        });
        m_listHubConnections << connect(recordsets, &CRecordsetData::signalRecordsetSelectionChanged, this, [this]() {
            // The argument tells the slot where the change came from: true for one that arrives
            // while activated, false for one replayed by slotProcessBackgroundChange.
            if (isActivated())
                emit signalRecordsetSelectionChanged(true);
            else
                onDataNotify(ePendingSelection, QString(), SRecordsetKey(), QString());
        });
    }
}

void CPlugin::disconnectDataHub()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_listHubConnections))
        disconnect(connection);
    m_listHubConnections.clear();
}

void CPlugin::connectOwnSignals()
{
    // These connections outlive uninitialize, so a second initialize must not add them again, or
    // the slots would run twice per signal.
    if (m_bOwnSignalsConnected)
        return;
    m_bOwnSignalsConnected = true;
    connect(this, &CPlugin::signalAnalysisDataChanged, this, &CPlugin::slotAnalysisDataChanged);
    connect(this, &CPlugin::signalSettingChanged, this, &CPlugin::slotSettingChanged);
    connect(this, &CPlugin::signalPatientChanged, this, &CPlugin::slotPatientChanged);
    connect(this, &CPlugin::signalRecordsetListUpdated, this, &CPlugin::slotRecordsetListUpdated);
    connect(this, &CPlugin::signalRecordsetImageListUpdated, this, &CPlugin::slotRecordsetImageListUpdated);
    connect(this, &CPlugin::signalRecordsetImageUpdated, this, &CPlugin::slotRecordsetImageUpdated);
    connect(this, &CPlugin::signalRecordsetVTOSTOUpdated, this, &CPlugin::slotRecordsetVTOSTOUpdated);
    connect(this, &CPlugin::signalRecordsetSelectionChanged, this, &CPlugin::slotRecordsetSelectionChanged);
    // Queued, so doJob returns before the job's slot runs, and a replayed job starts only after
    // the replay has sent the other pending changes.
    connect(this, &CPlugin::signalJobRequested, this, &CPlugin::slotJobRequested, Qt::QueuedConnection);
    connect(this, &CPlugin::signalProcessBackgroundChange, this, &CPlugin::slotProcessBackgroundChange,
            Qt::QueuedConnection);
}

void CPlugin::uninitialize()
{
    // Deletes the menu even if an anchor is its parent; a destroyed QObject leaves its parent's
    // child list, so the anchor does not delete it again.
    delete m_pMainMenu;
    m_pMainMenu = nullptr;
    disconnectDataHub();
    APlugin::uninitialize();
}

void CPlugin::activate()
{
    // Uses only a page that is built already, so activating does not force the page to be created.
    updateTabPagePatientInfo();
    APlugin::activate();
}

void CPlugin::deactivate()
{
    // Runs while isActivated still returns true, which an override of resetPendingChanges may
    // notice.
    resetPendingChanges();
    APlugin::deactivate();
}

bool CPlugin::doJob(const SJobItem& job)
{
    // The result is true in both branches: it means the job was accepted, not that it has run. A
    // deferred job is kept in full, and its flag makes the next replay look at the list.
    if (isActivated()) {
        emit signalJobRequested(job);
    } else {
        m_listPendingJobs.append(job);
        setFlag(ePendingJob, true);
    }
    return true;
}

bool CPlugin::showMainMenu(QWidget* anchor)
{
    CUIFXMainMenu* menu = getMainMenu(anchor);
    if (!menu)
        return false;
    if (!m_bUseLogin)
        menu->removeItem(CUIFXMainMenu::eLogout);
    menu->show();
    return true;
}

bool CPlugin::showMainMenuWithoutImageItems(QWidget* anchor)
{
    // The qualified call bypasses virtual dispatch, so an override of showMainMenu can call this
    // method without recursing. Success also means a job manager is set, so the following
    // getMainMenu returns the menu.
    if (!CPlugin::showMainMenu(anchor))
        return false;
    CUIFXMainMenu* menu = getMainMenu(anchor);
    menu->setItemEnabled(CUIFXMainMenu::eExportImage, false);
    menu->setItemEnabled(CUIFXMainMenu::eFileInformation, false);
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    menu->setItemEnabled(CUIFXMainMenu::eExportPatient,
                         patients && !patients->getPatientInfo().getChartNo().isEmpty());
    menu->show();
    return true;
}

CUIFXMainMenu* CPlugin::getMainMenu(QWidget* anchor)
{
    // The pointer clears itself when the anchor deletes the menu, so the next call builds a new
    // one. The connections are made only along with a new menu, which keeps them single. A later
    // call with another anchor moves the menu but does not change its parent.
    if (!m_pMainMenu) {
        m_pMainMenu = new CUIFXMainMenu(anchor);
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuSettings, this, &CPlugin::slotMenuSettingsClicked);
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuAbout, this, &CPlugin::slotMenuAboutClicked);
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuHelp, this, &CPlugin::slotMenuHelpClicked);
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuExportPatient, this, &CPlugin::slotMenuExportPatientClicked);
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuImportPatient, this, &CPlugin::slotMenuImportPatientClicked);
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuExportImage, this, &CPlugin::slotMenuExportImageClicked);
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuFileInformation, this,
                &CPlugin::slotMenuFileInformationClicked);
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuFormulary, this, &CPlugin::slotMenuFormularyClicked);
        // Logout is forwarded straight from signal to signal, while the other entries pass through
        // virtual slots that a derived plug-in can override.
        connect(m_pMainMenu, &CUIFXMainMenu::signalMenuLogout, this, &CPlugin::signalMenuLogout);
    }
    if (!getJobManager())
        return nullptr;
    // Opens right under the anchor.
    if (anchor)
        m_pMainMenu->move(anchor->mapToGlobal(anchor->rect().bottomLeft()));
    return m_pMainMenu;
}

void CPlugin::updateTabPagePatientInfo()
{
    auto* page = qobject_cast<CUIFXTabPage*>(builtTabPage());
    if (!page)
        return;
    // Without patient data in the hub, the default-constructed patient is shown, so the page does
    // not keep the previous patient's details.
    CPatientInfo patient;
    if (CPatientData* data = CCommonstore::getInstance().getPatientData())
        patient = data->getPatientInfo();
    const SPatientDisplayInfo info = makePatientDisplayInfo(patient);
    page->setPatientInfo(info.strChartNo, formatPatientName(info.strFirstName, info.strLastName), info.strAge);
}

bool CPlugin::isPendingChange(int code) const
{
    // The size check makes this false for any code while the array is still empty, as it is before
    // initialize or the first setFlag.
    return code >= 0 && code < m_arrPendingFlags.size() && m_arrPendingFlags.at(code) != 0;
}

void CPlugin::setFlag(int code, bool value)
{
    // Lets a flag be set before initialize has sized the array. Codes outside 0 to 7 are ignored.
    if (m_arrPendingFlags.size() != ePendingCount)
        m_arrPendingFlags = QByteArray(ePendingCount, 0);
    if (code >= 0 && code < ePendingCount)
        m_arrPendingFlags[code] = value ? 1 : 0;
}

QString CPlugin::currentChartNo() const
{
    if (CPatientData* data = CCommonstore::getInstance().getPatientData())
        return data->getPatientInfo().getChartNo();
    return QString();
}

void CPlugin::reloadData()
{
}

void CPlugin::resetPendingChanges()
{
    m_arrPendingFlags = QByteArray(ePendingCount, 0);
    // Deferred jobs are never dropped: they wait for the next replay.
    if (!m_listPendingJobs.isEmpty())
        m_arrPendingFlags[ePendingJob] = 1;
}

void CPlugin::adoptPendingPatient(const QString& chartNo)
{
    // An empty pending chart number is simply filled in, without flagging a patient change. A
    // different one counts as a patient switch and goes through onDataNotify, which discards the
    // old patient's entries.
    if (m_strPendingChartNo.isEmpty())
        m_strPendingChartNo = chartNo;
    else if (m_strPendingChartNo != chartNo)
        onDataNotify(ePendingPatient, chartNo, SRecordsetKey(), QString());
}

void CPlugin::onDataNotify(int code, const QString& chartNo, const SRecordsetKey& key, const QString& text)
{
    if (code < 0 || code >= ePendingCount)
        return;
    // Merges a change into what is already pending. Example: image keys wait for chart "A" and a
    // recordset list arrives for "B". adoptPendingPatient reports the patient change, which stores
    // "B", clears the keys and sets the patient flag; then the list flag is set, so a replay sends
    // patient and list but no image keys.
    switch (code) {
    case ePendingPatient:
        if (m_strPendingChartNo.isEmpty()) {
            m_strPendingChartNo = chartNo;
        } else if (m_strPendingChartNo != chartNo) {
            // Everything pending about the previous patient is stale.
            m_strPendingChartNo = chartNo;
            // Analysis, setting and job flags stay, as they are not tied to the patient being
            // replaced.
            setFlag(ePendingRecordsetList, false);
            m_listPendingImageListKeys.clear();
            setFlag(ePendingImageList, false);
            m_listPendingVTOSTOListKeys.clear();
            setFlag(ePendingVTOSTOList, false);
            setFlag(ePendingSelection, false);
        }
        break;
    case ePendingRecordsetList:
        adoptPendingPatient(chartNo);
        // A reloaded recordset list supersedes the per-recordset changes.
        m_listPendingImageListKeys.clear();
        setFlag(ePendingImageList, false);
        m_listPendingVTOSTOListKeys.clear();
        setFlag(ePendingVTOSTOList, false);
        // Order matters: a selection change before the list is dropped, while one arriving after
        // it sets the flag again and is replayed too.
        setFlag(ePendingSelection, false);
        break;
    case ePendingImageList:
    case ePendingVTOSTOList: {
        adoptPendingPatient(chartNo);
        QList<PendingKey>& list =
            code == ePendingImageList ? m_listPendingImageListKeys : m_listPendingVTOSTOListKeys;
        bool known = false;
        // A recordset is listed once however often it changes, so it is replayed once. The text of
        // the first notification is kept.
        for (const PendingKey& pair : qAsConst(list)) {
            if (pair.first == key) {
                known = true;
                break;
            }
        }
        if (!known)
            list.append(qMakePair(key, text));
        break;
    }
    default:
        // The remaining codes carry no data of their own here; the flag set below is enough.
        break;
    }
    setFlag(code, true);
}

void CPlugin::requestBackgroundProcessing()
{
    // The timer is bound to this object, so nothing fires once the plug-in is destroyed. The
    // signal's own connection is queued too, so the replay runs from the event loop and never
    // inside the caller.
    QTimer::singleShot(1, this, [this]() { emit signalProcessBackgroundChange(); });
}

void CPlugin::slotMenuExportPatientClicked() { emit signalMenuExportPatient(); }
void CPlugin::slotMenuImportPatientClicked() { emit signalMenuImportPatient(); }
void CPlugin::slotMenuExportImageClicked() { emit signalMenuExportImage(); }
void CPlugin::slotMenuFileInformationClicked() { emit signalMenuFileInformation(); }
void CPlugin::slotMenuFormularyClicked() { emit signalMenuFormulary(); }
void CPlugin::slotMenuSettingsClicked() { emit signalMenuSettings(); }
void CPlugin::slotMenuAboutClicked() { emit signalMenuAbout(); }
void CPlugin::slotMenuHelpClicked() { emit signalMenuHelp(); }

void CPlugin::slotAnalysisDataChanged()
{
}

void CPlugin::slotSettingChanged()
{
    // The displayed name and details depend on the privacy policy and name format, so changed
    // settings can alter them for the same patient.
    updateTabPagePatientInfo();
}

void CPlugin::slotJobRequested(SJobItem jobItem)
{
    Q_UNUSED(jobItem);
}

void CPlugin::slotPatientChanged(QString strChartNo)
{
    Q_UNUSED(strChartNo);
    updateTabPagePatientInfo();
}

void CPlugin::slotRecordsetListUpdated(QString strChartNo)
{
    Q_UNUSED(strChartNo);
}

void CPlugin::slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key)
{
    Q_UNUSED(strChartNo);
    Q_UNUSED(key);
}

void CPlugin::slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename)
{
    Q_UNUSED(strChartNo);
    Q_UNUSED(key);
    Q_UNUSED(strImageFilename);
}

void CPlugin::slotRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey key)
{
    Q_UNUSED(strChartNo);
    Q_UNUSED(key);
}

void CPlugin::slotRecordsetSelectionChanged(VBOOL bFromActive)
{
    Q_UNUSED(bFromActive);
}

void CPlugin::slotProcessBackgroundChange()
{
    // The patient goes first, so its slot has run before recordsets of that patient are reported.
    // Flags other than the job flag are left set here and stay until they are reset or superseded.
    if (isPendingChange(ePendingPatient))
        emit signalPatientChanged(m_strPendingChartNo);
    if (isPendingChange(ePendingRecordsetList))
        emit signalRecordsetListUpdated(m_strPendingChartNo);
    if (isPendingChange(ePendingImageList)) {
        // Iterates over a copy, because a slot called from the loop may lead to changes in the
        // pending list.
        const QList<PendingKey> keys = m_listPendingImageListKeys;
        for (const PendingKey& pair : keys)
            emit signalRecordsetImageListUpdated(m_strPendingChartNo, pair.first);
    }
    if (isPendingChange(ePendingVTOSTOList)) {
        const QList<PendingKey> keys = m_listPendingVTOSTOListKeys;
        for (const PendingKey& pair : keys)
            emit signalRecordsetVTOSTOUpdated(m_strPendingChartNo, pair.first);
    }
    if (isPendingChange(ePendingSelection))
        emit signalRecordsetSelectionChanged(false);
    if (isPendingChange(ePendingJob)) {
        // An override of slotPatientChanged need not call the base version, so the page's patient
        // details are refreshed here before the jobs go out.
        if (isPendingChange(ePendingPatient))
            updateTabPagePatientInfo();
        // Each deferred job runs once, in arrival order.
        const QList<SJobItem> jobs = m_listPendingJobs;
        // Emptied before the jobs are emitted, so another replay cannot send them again and a job
        // deferred meanwhile is not wiped.
        m_listPendingJobs.clear();
        setFlag(ePendingJob, false);
        for (const SJobItem& job : jobs)
            emit signalJobRequested(job);
    }
}

} // namespace kalvora
