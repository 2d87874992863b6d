/*
 * Holds the recordsets of one patient for the views, with one image list and one simulation entry
 * list per recordset key, made when first needed. Requests go to these lists; their loads and the
 * changes made here become signals that carry the chart number. setChartNo() changes the patient
 * and drops the lists of the last one, so it comes before the loads. The patient's image list is
 * kept apart, and its download can be held back while many changes run. Classifications and stages
 * are static, loaded on first use and shared by the instances.
 */
#include "data/recordset/crecordsetdata.h"

#include "ccreatebase.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "data/recordset/crecordsetimagelist.h"
#include "data/recordset/crecordsetlist.h"
#include "data/recordset/zezedor/cgetclassifications.h"
#include "data/recordset/zezedor/cgetrecordsetstages.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "transfer/cfiletransferhelper.h"
#include "vtosto/crecordsetvtostolist.h"

namespace kalvora {

// Empty means not loaded yet: the getters ask the server while a list is empty, so a failed load
// is tried again at the next call.
QVector<QString> CRecordsetData::s_vecClassifications;
QVector<QString> CRecordsetData::s_vecRecordsetStages;

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

// Loads one of the process-wide name lists; `names` keeps its value unless the load succeeds.
template <typename Request, typename TakeNames>
void loadNameList(const QString& name, const QString& notSentText, const QString& successText, TakeNames takeNames)
{
    auto* request = new Request(CCommonstore::getInstance().getHttpClient());
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, request, [name](QNetworkReply::NetworkError error) {
        log(Logsink::Critical, name + QStringLiteral(" OnError : %1").arg(int(error)));
    });
    // Blocks until the answer or the time limit of CWaits::list(), so a getter can return the
    // names at once. Of the ways it can end, only a good answer calls takeNames.
    const SServerWait wait = CBlockingCall::wait(request, CWaits::list(), [] {}, [&](bool ok, int networkError, int errorCode) {
        if (ok) {
            takeNames(request);
            if (!successText.isEmpty())
                log(Logsink::Debug, successText);
        } else {
            log(Logsink::Warning,
                name + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                           .arg(networkError)
                           .arg(errorCode));
        }
    });
    if (!wait.sent)
        log(Logsink::Critical, notSentText);
    else if (wait.timedOut())
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
}

} // namespace

IRecordsetImageHome* IRecordsetImageHome::current()
{
    return CCommonstore::getInstance().getRecordsetData();
}

CRecordsetData::CRecordsetData(kprestclient::CHttpClient* client)
    : m_pHttpClient(client)
{
    LOGSINK_ASSERT(m_pHttpClient != 0);
    m_recordsetList = new CRecordsetList(m_pHttpClient);
    m_recordsetList->setParent(this);
    m_recordsetList->setSortFunction(&CRecordsetData::sortRecordset);
    // Runs before the connection below, so a state change it causes in the list is not reported as
    // a signal of this object.
    clear();
    connect(m_recordsetList, &AData::signalNotify, this, [this](AData::ESTATE state) {
        if (state == AData::eLoaded)
            emit signalRecordsetListUpdated(m_chartNo);
        else if (state == AData::eNotLoaded && m_recordsetList->isUnreadable())
            emit signalRecordsetListUnreadable(m_chartNo);
    });
}

CRecordsetData::~CRecordsetData()
{
    // The lists are children of this object; they go with it.
    m_imageLists.clear();
    m_vtostoLists.clear();
}

// ---- lists of a key ----

CRecordsetImageList* CRecordsetData::imageList(const SRecordsetKey& key) const { return m_imageLists.value(key); }

// Gives the one list of the key, made and connected on the first call. The lambda keeps its own
// copy of the key but reads m_chartNo when it runs, which is why a list of an earlier patient must
// be disconnected.
CRecordsetImageList* CRecordsetData::ensureImageList(const SRecordsetKey& key)
{
    if (CRecordsetImageList* list = imageList(key))
        return list;
    auto* list = new CRecordsetImageList(m_pHttpClient);
    list->setParent(this);
    m_imageLists.insert(key, list);
    list->setChartNo(m_chartNo);
    connect(list, &AData::signalNotify, this, [this, key](AData::ESTATE state) {
        if (state == AData::eLoaded)
            emit signalRecordsetImageListUpdated(m_chartNo, key);
    });
    return list;
}

CRecordsetVTOSTOList* CRecordsetData::vtostoList(const SRecordsetKey& key) const { return m_vtostoLists.value(key); }

CRecordsetVTOSTOList* CRecordsetData::ensureVTOSTOList(const SRecordsetKey& key)
{
    if (CRecordsetVTOSTOList* list = vtostoList(key))
        return list;
    auto* list = new CRecordsetVTOSTOList(m_pHttpClient);
    list->setParent(this);
    m_vtostoLists.insert(key, list);
    list->setChartNo(m_chartNo);
    connect(list, &AData::signalNotify, this, [this, key](AData::ESTATE state) {
        if (state == AData::eLoaded)
            emit signalVTOSTODataListUpdated(m_chartNo, key);
    });
    return list;
}

// A list leaves its map: it stops reporting and goes once no wait of its own runs.
static void discardList(AData* list, QObject* owner)
{
    // Comes before the deletion, which waits for the event loop: an answer arriving until then
    // would be signalled under the chart number of the next patient.
    QObject::disconnect(list, nullptr, owner, nullptr);
    list->deleteLater();
}

// ---- patient and clearing ----

int CRecordsetData::setChartNo(const QString& chartNo)
{
    // -1 means nothing changed, not an error: lists and primed images stay as they are. To reload
    // the same patient, clear() has to empty m_chartNo first.
    if (chartNo == m_chartNo)
        return -1;
    clear();
    m_chartNo = chartNo;
    m_recordsetList->setChartNo(chartNo);
    // A list handed in by primePatientImageList() for this patient saves the request to the
    // server. The result of that request is not passed on: 0 says that the patient changed.
    if (!chartNo.isEmpty() && chartNo == m_primedChartNo)
        m_patientImages = m_primedImages;
    else if (!chartNo.isEmpty())
        CFileTransferHelper::getPatientImageList(m_pHttpClient, m_chartNo, &m_patientImages);
    // The primed list serves one change of patient only; kept longer, it could be older than the
    // server's.
    primePatientImageList(QString(), {});
    return 0;
}

void CRecordsetData::primePatientImageList(const QString& chartNo,
                                           const QVector<kpquellarclient::x9ds::SImageInfo>& images)
{
    m_primedChartNo = chartNo;
    m_primedImages = chartNo.isEmpty() ? QVector<kpquellarclient::x9ds::SImageInfo>() : images;
}

void CRecordsetData::clear()
{
    m_chartNo.clear();
    m_recordsetList->clear();
    m_recordsetList->setChartNo(QString());
    // The maps are copied and emptied before the lists are cleared, so code that reacts to a
    // list's notice finds no list here and cannot change the map the loops walk over.
    const QMap<SRecordsetKey, CRecordsetImageList*> images = m_imageLists;
    const QMap<SRecordsetKey, CRecordsetVTOSTOList*> entries = m_vtostoLists;
    m_imageLists.clear();
    m_vtostoLists.clear();
    for (CRecordsetImageList* list : images) {
        list->clear();
        discardList(list, this);
    }
    for (CRecordsetVTOSTOList* list : entries) {
        list->clear();
        list->setState(AData::eNotLoaded, true);
        discardList(list, this);
    }
    m_patientImages.clear();
}

void CRecordsetData::clearRecordsets() { m_recordsetList->clear(); }

int CRecordsetData::clearRecordsetImages(SRecordsetKey key)
{
    // The list stays in the map with its connection, so a later load fills the same object. The
    // result is -1 when the key has no list.
    CRecordsetImageList* list = imageList(key);
    if (!list)
        return -1;
    list->clear();
    return 0;
}

// ---- recordsets ----

int CRecordsetData::loadRecordsetsFromServer()
{
    // A loaded list is not fetched again but still signalled, so a view can wait for the signal in
    // both cases.
    if (m_recordsetList->getState() == AData::eLoaded) {
        emit signalRecordsetListUpdated(m_chartNo);
        return 0;
    }
    return m_recordsetList->loadDataFromServer();
}

QVector<CRecordset> CRecordsetData::getRecordsets() const { return m_recordsetList->getRecordsets(); }

QVector<CRecordset> CRecordsetData::getUnsettledRecordsets() const
{
    QVector<CRecordset> recordsets;
    if (m_chartNo.isEmpty())
        return recordsets;
    // Rebuilds each recordset from the content of its create request. Only the date of the key is
    // read from there; the number is set to 0.
    for (const auto& create : kpquellarclient::CCreateBase::unsettledOf(
             kpquellarclient::CApiBase::ePost, QStringLiteral("/api/v1/zezedor/recordsets"), m_chartNo + QLatin1Char('/'))) {
        const QJsonObject& sent = create.content;
        recordsets << CRecordset(sent.value(QStringLiteral("recordsetStage")).toString(),
                                 SRecordsetKey(QDate::fromString(sent.value(QStringLiteral("createdDate")).toString(),
                                                                 Qt::ISODate),
                                               0),
                                 sent.value(QStringLiteral("dentalAge")).toInt(),
                                 sent.value(QStringLiteral("classification")).toString(),
                                 sent.value(QStringLiteral("description")).toString());
    }
    return recordsets;
}

bool CRecordsetData::isRecordsetListUnreadable() const { return m_recordsetList->isUnreadable(); }

CRecordset CRecordsetData::getRecordset(SRecordsetKey key) const { return m_recordsetList->getRecordset(key); }

int CRecordsetData::addRecordsetToServer(CRecordset recordset, int* outcome, const QString& attemptId)
{
    return m_recordsetList->addRecordsetToServer(recordset, outcome, attemptId);
}

bool CRecordsetData::isVTOSTOCreateUnsettled(SRecordsetKey key, const QString& name) const
{
    for (const auto& create : kpquellarclient::CCreateBase::unsettledOf(
             kpquellarclient::CApiBase::ePost, QStringLiteral("/api/v1/zezedor/vtostodata"), m_chartNo + QLatin1Char('/'))) {
        const QJsonObject& sent = create.content;
        // Date, number and name must all match, as two recordsets of one day may hold entries of
        // the same name: a create for number 2 of 2024-03-05 does not answer for number 1.
        if (sent.value(QStringLiteral("seqNo")).toInt() == key.number
            && sent.value(QStringLiteral("dataName")).toString() == name
            && QDate::fromString(sent.value(QStringLiteral("createdDate")).toString(), Qt::ISODate) == key.createdDate)
            return true;
    }
    return false;
}

int CRecordsetData::checkUnsettledRecordset(const CRecordset& sent, int* outcome)
{
    return m_recordsetList->addRecordsetToServer(sent, outcome, kpquellarclient::CCreateBase::newAttemptId(), true);
}

int CRecordsetData::updateRecordsetOnServer(SRecordsetKey key, CRecordset recordset)
{
    const int result = m_recordsetList->updateRecordsetOnServer(key, recordset);
    // Example: a recordset moved from 2024-03-05 to 2024-03-12 leaves its image and entry lists
    // under the old key, where no lookup with the new one finds them.
    if (result == 0 && recordset.getCreatedDate() != key.createdDate) {
        // Every list of the patient is keyed by the old date: start afresh.
        const QString chartNo = m_chartNo;
        // The chart number is copied because clear() empties it, and clear() is needed because
        // setChartNo() returns early for the patient already set.
        clear();
        setChartNo(chartNo);
        m_recordsetList->loadDataFromServer();
    }
    return result;
}

int CRecordsetData::updateChangedOnServer(const CRecordset& loaded, const CRecordset& edited, QWidget* parent,
                                          CRecordset* stored)
{
    CRecordset now;
    const int result = m_recordsetList->updateChangedOnServer(loaded, edited, parent, &now);
    // Compares the loaded date with the one in `now`, not with the edited one, so the lists follow
    // what the update gave back.
    if (result == 0 && now.getCreatedDate() != loaded.getCreatedDate()) {
        // Every list of the patient is keyed by the old date: start afresh.
        const QString chartNo = m_chartNo;
        clear();
        setChartNo(chartNo);
        m_recordsetList->loadDataFromServer();
    }
    if (result == 0 && stored)
        *stored = now;
    return result;
}

int CRecordsetData::removeRecordsetOnServer(SRecordsetKey key)
{
    const int result = m_recordsetList->removeRecordsetOnServer(key);
    if (result == 0) {
        // Emptied, so that getRecordsetImages() does not go on giving the images of a removed
        // recordset.
        if (CRecordsetImageList* list = imageList(key))
            list->clear();
    }
    return result;
}

int CRecordsetData::getSelectedRecordsetIdx() const { return m_recordsetList->getSelectedIdx(); }

void CRecordsetData::setSelectedRecordsetIdx(int index)
{
    // Setting the same index again sends no signal, so a view that answers the signal by setting
    // the index does not start a loop.
    if (index == m_recordsetList->getSelectedIdx())
        return;
    m_recordsetList->setSelectedIdx(index);
    emit signalRecordsetSelectionChanged();
}

void CRecordsetData::sortRecordset(QVector<CRecordset>& recordsets, bool descending)
{
    // The first sort may wait for the server. If the stages cannot be loaded, each stage counts as
    // not listed and the order is by date alone.
    if (s_vecRecordsetStages.isEmpty())
        getRecordsetStages();
    sortRecordsets(recordsets, s_vecRecordsetStages, descending);
}

// ---- recordset images ----

int CRecordsetData::loadRecordsetImagesFromServer(SRecordsetKey key)
{
    // The 0 returned does not tell whether the load succeeded; the images are announced by
    // signalRecordsetImageListUpdated, which comes at once when they are already loaded.
    CRecordsetImageList* list = ensureImageList(key);
    if (list->getState() == AData::eLoaded)
        emit signalRecordsetImageListUpdated(m_chartNo, key);
    else
        list->loadDataFromServer(key);
    return 0;
}

bool CRecordsetData::readyRecordsetImages(SRecordsetKey key) const
{
    CRecordsetImageList* list = imageList(key);
    // Tells an empty recordset from one not loaded yet; getRecordsetImages() gives an empty vector
    // for a key without a list too.
    return list && list->getState() == AData::eLoaded;
}

QVector<CRecordsetImage> CRecordsetData::getRecordsetImages(SRecordsetKey key) const
{
    CRecordsetImageList* list = imageList(key);
    return list ? list->getRecordsetImages() : QVector<CRecordsetImage>();
}

QVector<CRecordsetImage> CRecordsetData::getRecordsetImagesByModality(SRecordsetKey key, QString modality) const
{
    CRecordsetImageList* list = imageList(key);
    return list ? list->getRecordsetImagesByModality(modality) : QVector<CRecordsetImage>();
}

QVector<CRecordsetImage> CRecordsetData::getRecordsetTracedImages(SRecordsetKey key) const
{
    CRecordsetImageList* list = imageList(key);
    return list ? list->getRecordsetTracedImages() : QVector<CRecordsetImage>();
}

CRecordsetImage CRecordsetData::getRecordsetImageByFileName(SRecordsetKey key, QString fileName) const
{
    CRecordsetImageList* list = imageList(key);
    return list ? list->getRecordsetImageByFilename(fileName) : CRecordsetImage();
}

int CRecordsetData::addRecordsetImageToServer(SRecordsetKey key, CRecordsetImage image, bool keepTimes)
{
    // The list is made if the key has none, so an image can be added before the recordset's images
    // were loaded.
    const int result = ensureImageList(key)->addRecordsetImageToServer(key, image, keepTimes);
    if (result == 0)
        emit signalRecordsetImageListUpdated(m_chartNo, key);
    return result;
}

int CRecordsetData::updateRecordsetImageOnServer(SRecordsetKey key, CRecordsetImage image, bool notify, bool keepTimes)
{
    // Unlike the add, an update needs a list that is already there; without one nothing is sent
    // and -1 is returned.
    CRecordsetImageList* list = imageList(key);
    if (!list)
        return -1;
    const int result = list->updateRecordsetImageOnServer(key, image, keepTimes);
    if (result == 0 && notify)
        emit signalRecordsetImageUpdated(m_chartNo, key, image.getFileName());
    return result;
}

void CRecordsetData::updateLoadedRecordsetImage(SRecordsetKey key, const CRecordsetImage& image, bool notify)
{
    CRecordsetImageList* list = imageList(key);
    if (!list)
        return;
    list->replaceRecordsetImage(image);
    if (notify)
        emit signalRecordsetImageUpdated(m_chartNo, key, image.getFileName());
}

void CRecordsetData::updateRecordsetImageTag(SRecordsetKey key, QString fileName, QSharedPointer<CTagbridge> tag,
                                             QSharedPointer<CTagInfo> tagInfo, bool notify)
{
    CRecordsetImageList* list = imageList(key);
    if (!list)
        return;
    list->updateRecordsetImageTagInfo(key, fileName, tag, tagInfo);
    if (notify)
        emit signalRecordsetImageUpdated(m_chartNo, key, fileName);
}

int CRecordsetData::removeImageFromRecordsetByFileNameOnServer(SRecordsetKey key, QString fileName)
{
    // -1 stays if there is no list; otherwise the list's code is taken over before the result is
    // tested, so a failed removal keeps its reason.
    m_lastRemovalErrorCode = -1;
    CRecordsetImageList* list = imageList(key);
    if (!list)
        return -1;
    // Read before the removal, as the modality is needed after it, when the list no longer has the
    // image.
    const CRecordsetImage removed = list->getRecordsetImageByFilename(fileName);
    const int result = list->removeRecordsetImageByFileNameOnServer(key, fileName);
    m_lastRemovalErrorCode = list->getLastErrorCode();
    if (result != 0)
        return result;
    // The entry list leaves the map, so the next load makes a new one instead of signalling the
    // loaded state of the old.
    if (removed.getModality().contains(QLatin1String("Cephalo"), Qt::CaseInsensitive)) {
        // The simulation entries are built on the cephalogram: reload them afresh.
        if (CRecordsetVTOSTOList* entries = m_vtostoLists.take(key))
            discardList(entries, this);
    }
    emit signalRecordsetImageListUpdated(m_chartNo, key);
    return 0;
}

int CRecordsetData::getSelectedRecordsetImageIdx(SRecordsetKey key) const
{
    CRecordsetImageList* list = imageList(key);
    return list ? list->getSelectedIdx() : -1;
}

void CRecordsetData::setSelectedRecordsetImageIdx(SRecordsetKey key, int index)
{
    if (CRecordsetImageList* list = imageList(key))
        list->setSelectedIdx(index);
}

// ---- simulation entries ----

int CRecordsetData::loadRecordsetVTOSTODataListFromServer(SRecordsetKey key)
{
    CRecordsetVTOSTOList* list = ensureVTOSTOList(key);
    if (list->getState() == AData::eLoaded)
        emit signalVTOSTODataListUpdated(m_chartNo, key);
    else
        list->loadDataFromServer(key);
    return 0;
}

int CRecordsetData::reloadRecordsetVTOSTODataListFromServer(SRecordsetKey key)
{
    // Calls the list's reload whatever its state, where loadRecordsetVTOSTODataListFromServer()
    // would only signal a loaded list. A failure is returned and sends no signal from here.
    const int result = ensureVTOSTOList(key)->reloadDataFromServer(key);
    if (result == 0)
        emit signalVTOSTODataListUpdated(m_chartNo, key);
    return result;
}

QVector<CRecordsetVTOSTO> CRecordsetData::getRecordsetVTOSTODataList(SRecordsetKey key) const
{
    CRecordsetVTOSTOList* list = vtostoList(key);
    return list ? list->getRecordsetVTOSTODataList() : QVector<CRecordsetVTOSTO>();
}

CRecordsetVTOSTO CRecordsetData::getRecordsetVTOSTODataByName(SRecordsetKey key, QString name) const
{
    CRecordsetVTOSTOList* list = vtostoList(key);
    return list ? list->getRecordsetVTOSTODataByName(name) : CRecordsetVTOSTO();
}

int CRecordsetData::addRecordsetVTOSTODataToServer(SRecordsetKey key, CRecordsetVTOSTO entry, bool keepTimes)
{
    const int result = ensureVTOSTOList(key)->addRecordsetVTOSTODataToServer(key, entry, keepTimes);
    if (result == 0)
        emit signalVTOSTODataListUpdated(m_chartNo, key);
    return result;
}

int CRecordsetData::updateRecordsetVTOSTODataOnServer(SRecordsetKey key, const CRecordsetVTOSTO& oldEntry,
                                                      const CRecordsetVTOSTO& newEntry)
{
    CRecordsetVTOSTOList* list = vtostoList(key);
    if (!list)
        return -1;
    const int result = list->updateRecordsetVTOSTODataOnServer(key, oldEntry, newEntry);
    if (result == 0)
        emit signalVTOSTODataListUpdated(m_chartNo, key);
    return result;
}

int CRecordsetData::removeRecordsetVTOSTODataByNameFromServer(SRecordsetKey key, QString name)
{
    CRecordsetVTOSTOList* list = vtostoList(key);
    if (!list)
        return -1;
    const int result = list->removeRecordsetVTOSTODataByNameOnServer(key, name);
    if (result == 0)
        emit signalVTOSTODataListUpdated(m_chartNo, key);
    return result;
}

// ---- patient image list ----

namespace {
// An image's new acquisition mode shows in the hub's patient image list.
[[maybe_unused]] const bool kFollowsAcqMode = CFileTransferHelper::setAcqModeFollower([] {
    // The hub is asked when the follower is called, not at registration, which happens while the
    // program's static objects are set up, possibly before the hub has its data.
    if (CRecordsetData* recordsets = CCommonstore::getInstance().getRecordsetData())
        recordsets->downloadPatientImageList();
});
} // namespace

int CRecordsetData::downloadPatientImageList()
{
    // Under a hold the wish is only noted and 0 returned, so a run of changes costs one download
    // at the end instead of one each.
    if (m_patientImageListHolds > 0) {
        m_patientImageListAsked = true;
        return 0;
    }
    m_patientImageListAsked = false;
    m_patientImages.clear();
    if (m_chartNo.isEmpty())
        return -1;
    return CFileTransferHelper::getPatientImageList(m_pHttpClient, m_chartNo, &m_patientImages);
}

void CRecordsetData::releasePatientImageList(bool refresh)
{
    // Holds nest: with two holds and three asks, the first release only counts down and the second
    // starts one download. `refresh` matters on the last release alone, where false drops the
    // noted ask. A release without a hold does nothing.
    if (m_patientImageListHolds == 0 || --m_patientImageListHolds > 0)
        return;
    if (refresh && m_patientImageListAsked)
        downloadPatientImageList();
    else if (!refresh)
        m_patientImageListAsked = false;
}

// The list is made if need be, so times can be held before the first image is loaded; the release
// makes none.
void CRecordsetData::holdImportedTimes(SRecordsetKey key) { ensureImageList(key)->holdImportedTimes(); }

void CRecordsetData::releaseImportedTimes(SRecordsetKey key)
{
    if (CRecordsetImageList* list = imageList(key))
        list->releaseImportedTimes(key);
}

kpquellarclient::x9ds::SImageInfo CRecordsetData::getPatientImageInfo(const QString& fileName) const
{
    for (const kpquellarclient::x9ds::SImageInfo& info : m_patientImages) {
        // File names are compared without regard to case. With no match the result is a default
        // record instead of an error.
        if (info.strImgFileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return info;
    }
    return kpquellarclient::x9ds::SImageInfo();
}

QDateTime CRecordsetData::getPatientImageAcqDateTime(const QString& fileName) const
{
    for (const kpquellarclient::x9ds::SImageInfo& info : m_patientImages) {
        // An invalid time means either that no image has the name or that its text is not an ISO
        // date.
        if (info.strImgFileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return QDateTime::fromString(info.dtAcqTime, Qt::ISODate);
    }
    return QDateTime();
}

// ---- process-wide lists ----

QVector<QString> CRecordsetData::getClassifications()
{
    if (s_vecClassifications.isEmpty()) {
        loadNameList<kpquellarclient::zezedor::CGetClassifications>(
            QStringLiteral("CGetClassifications"), QStringLiteral("Failed to load recordset classifications."),
            QString(), [](kpquellarclient::zezedor::CGetClassifications* request) {
                s_vecClassifications = request->classificationNames;
            });
    }
    return s_vecClassifications;
}

QVector<QString> CRecordsetData::getRecordsetStages()
{
    // sortRecordset() comes here too while no stages are loaded; once they are, later sorts cost
    // no request.
    if (s_vecRecordsetStages.isEmpty()) {
        loadNameList<kpquellarclient::zezedor::CGetRecordsetStages>(
            QStringLiteral("CGetRecordsetStages"), QStringLiteral("Failed to load recordset stages."),
            QStringLiteral("CGetRecordsetStages success"), [](kpquellarclient::zezedor::CGetRecordsetStages* request) {
                s_vecRecordsetStages = request->recordsetStageNames;
            });
    }
    return s_vecRecordsetStages;
}

} // namespace kalvora
