/*
 * Keeps the images of one recordset in memory in step with the web server. Requests are filled
 * from the chart number and the recordset's date and number, then sent through the blocking wait,
 * whose answer callback changes m_images when the server agreed. Adding, updating and removing
 * share runChange, which also sets the last error code. Loading is governed by the state: it sends
 * from eNotLoaded and ends in eLoaded or back in eNotLoaded. The chart number must be set before a
 * server call, as the requests name the patient by it.
 */
#include "data/recordset/crecordsetimagelist.h"

#include "analysis/zezedor/canalysiscodes.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "data/recordset/zezedor/cdeleterecordsetimages.h"
#include "data/recordset/zezedor/cgetrecordsetimages.h"
#include "data/recordset/zezedor/cpostrecordsetimages.h"
#include "data/recordset/zezedor/cputrecordsetimages.h"
#include "datetimetext.h"
#include "logsink.h"

#include <QHash>

namespace kalvora {

using kpquellarclient::zezedor::CAnalysisCodes;

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

QString failureText(const QString& name, int networkError, int errorCode)
{
    return name + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                      .arg(networkError)
                      .arg(errorCode);
}

QString requestDate(const SRecordsetKey& key) { return dateToString(key.createdDate, QStringLiteral("yyyy-MM-dd")); }

// Add, update and remove: one request, the shared wait, the log lines.
template <typename Request, typename OnSuccess>
int runChange(Request* request, const QString& name, const QString& chartNo, int& shownCode, OnSuccess onSuccess)
{
    // Both callbacks reach locals of this call and its caller by reference, so they may run only
    // while the wait lasts. onSuccess runs inside it, so the held images are already changed when
    // the result is returned.
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok)
                onSuccess();
            else
                log(Logsink::Info, failureText(name, networkError, errorCode)
                                       + QStringLiteral(", Chart No (%1)").arg(chartNo));
        });
    if (wait.timedOut())
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
    // Set on success as well, so a code from an earlier failure does not linger.
    shownCode = wait.shownCode();
    return wait.result();
}

} // namespace

CRecordsetImageList::CRecordsetImageList(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CRecordsetImageList::~CRecordsetImageList() = default;

// The last error code, the count of holds and the names waiting for their imported time stay the
// target's own.
CRecordsetImageList& CRecordsetImageList::operator=(const CRecordsetImageList& other)
{
    if (this != &other) {
        AData::operator=(other);
        m_chartNo = other.m_chartNo;
        m_images = other.m_images;
        m_selectedIdx = other.m_selectedIdx;
    }
    return *this;
}

// The chart number stays, so the next load asks for the same patient; without the state reset that
// load would return at once.
void CRecordsetImageList::clear()
{
    m_images.clear();
    m_selectedIdx = -1;
    setState(eNotLoaded, true);
}

QVector<CRecordsetImage> CRecordsetImageList::getRecordsetImagesByModality(const QString& modality) const
{
    QVector<CRecordsetImage> result;
    for (const CRecordsetImage& image : m_images) {
        if (image.getModality() == modality)
            result.append(image);
    }
    return result;
}

// The first match wins. With no match a default image comes back, which callers such as
// rowOnServer recognise by its empty file name.
CRecordsetImage CRecordsetImageList::getRecordsetImageByFilename(const QString& fileName) const
{
    for (const CRecordsetImage& image : m_images) {
        if (image.getFileName() == fileName)
            return image;
    }
    return CRecordsetImage();
}

QVector<CRecordsetImage> CRecordsetImageList::getRecordsetTracedImages() const
{
    QVector<CRecordsetImage> result;
    for (const CRecordsetImage& image : m_images) {
        if (image.isTraced())
            result.append(image);
    }
    return result;
}

// A 0 does not prove that the images are there: a call made in state eLoading answers 0 too.
// Callers that need the rows also check for eLoaded, as rowOnServer does.
int CRecordsetImageList::loadDataFromServer(const SRecordsetKey& key)
{
    if (getState() != eNotLoaded)
        return 0;
    m_images.clear();
    const QString name = QStringLiteral("CGetRecordsetImages");
    auto* request = new kpquellarclient::zezedor::CGetRecordsetImages(getHttpClient());
    request->chartNo = m_chartNo;
    request->createdDate = requestDate(key);
    request->seqNo = key.number;
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::imageList(), [this] { setState(eLoading, true); },
        [&](bool ok, int networkError, int errorCode) {
            // Back to eNotLoaded, or the check at the top would turn later loads away.
            if (!ok) {
                log(Logsink::Info, failureText(name, networkError, errorCode));
                setState(eNotLoaded, true);
                return;
            }
            // Built apart and put in place whole before the state says eLoaded, so whoever checks
            // the state finds the complete list.
            QVector<CRecordsetImage> images;
            for (const kpquellarclient::zezedor::SRecordsetImageInfo& info : request->images) {
                CRecordsetImage image(CAnalysisCodes::modalityName(info.modality),
                                      QDateTime::fromString(info.importedDatetime, Qt::ISODate), info.fileName,
                                      info.isTraced, QDateTime::fromString(info.tracedDateTime, Qt::ISODate),
                                      info.registeredFileName);
                image.setRecordsetKey(key);
                images.append(image);
            }
            m_images = images;
            setState(eLoaded, true);
        });
    if (!wait.sent)
        return -1;
    if (wait.timedOut()) {
        log(Logsink::Info, name + QStringLiteral(" : Not responding"));
        // A later load tries again.
        setState(eNotLoaded, true);
        return -1;
    }
    log(Logsink::Debug, name + QStringLiteral(" : Finished processing"));
    return wait.result();
}

// The held list gains the image after the server accepted it; a refused or unanswered request
// leaves the list as it was. The copy takes the key given here, whatever key the passed image had.
int CRecordsetImageList::addRecordsetImageToServer(const SRecordsetKey& key, const CRecordsetImage& image,
                                                  bool keepTimes)
{
    const QString name = QStringLiteral("CPostRecordsetImages");
    auto* request = new kpquellarclient::zezedor::CPostRecordsetImages(getHttpClient());
    request->chartNo = m_chartNo;
    request->createdDate = requestDate(key);
    request->seqNo = key.number;
    request->modality = CAnalysisCodes::modalityIndex(image.getModality());
    request->fileName = image.getFileName();
    // An invalid time counts as none even with keepTimes: the field stays unset and the server's
    // stamp is read back below.
    const bool timed = keepTimes && image.getImportedDateTime().isValid();
    if (timed)
        request->importedDatetime = image.getImportedDateTime().toString(Qt::ISODate);
    const int result = runChange(request, name, m_chartNo, m_lastErrorCode, [&] {
        log(Logsink::Debug, name + QStringLiteral(" : A recordset image for the patient (chart no : %1) is added (%2) (%3).")
                                       .arg(m_chartNo, key.createdDate.toString(Qt::ISODate), image.getModality()));
        CRecordsetImage added = image;
        added.setRecordsetKey(key);
        m_images.append(added);
    });
    // Without a time of ours the server stamps the image when it stores it.
    if (result == 0 && !timed) {
        // Under a hold the name is just noted. Three images added between holdImportedTimes and
        // the release then cost one read instead of three.
        if (m_importedTimeHolds > 0)
            m_importedTimesAsked << image.getFileName();
        else
            takeStoredImportedTimes(key, {image.getFileName()});
    }
    return result;
}

// Holds nest: after two holds the first release lowers the count to 1 and returns, the second
// reaches 0 and reads. A release without a hold does nothing, so the count cannot fall below 0.
// The read covers the one recordset of the key, so the images added under the hold must belong to
// it.
void CRecordsetImageList::releaseImportedTimes(const SRecordsetKey& key)
{
    if (m_importedTimeHolds == 0 || --m_importedTimeHolds > 0)
        return;
    const QStringList asked = m_importedTimesAsked;
    m_importedTimesAsked.clear();
    if (!asked.isEmpty())
        takeStoredImportedTimes(key, asked);
}

// Asks for the whole recordset and picks the wanted names out of it. A refused or unanswered
// request leaves the table empty, which the loop below treats as every time missing.
void CRecordsetImageList::takeStoredImportedTimes(const SRecordsetKey& key, const QStringList& fileNames)
{
    auto* request = new kpquellarclient::zezedor::CGetRecordsetImages(getHttpClient());
    request->chartNo = m_chartNo;
    request->createdDate = requestDate(key);
    request->seqNo = key.number;
    QHash<QString, QDateTime> stored;
    CBlockingCall::wait(request, CWaits::imageList(), [] {}, [&](bool ok, int, int) {
        if (!ok)
            return;
        for (const kpquellarclient::zezedor::SRecordsetImageInfo& info : request->images)
            if (fileNames.contains(info.fileName))
                stored.insert(info.fileName, QDateTime::fromString(info.importedDatetime, Qt::ISODate));
    });
    bool complete = true;
    for (const QString& fileName : fileNames) {
        // A name the server did not list and a time text that cannot be parsed both give an
        // invalid time here.
        const QDateTime time = stored.value(fileName);
        if (!time.isValid()) {
            log(Logsink::Info,
                QStringLiteral("CGetRecordsetImages : the imported time of %1 was not read back").arg(fileName));
            complete = false;
            continue;
        }
        for (CRecordsetImage& image : m_images)
            if (image.getFileName() == fileName)
                image.setImportedDateTime(time);
    }
    // The images stay in the list with the times they had until the next load, which empties and
    // refills it.
    if (!complete)
        setState(eNotLoaded, false);
}

// The traced time is sent for a traced image with a valid time under keepTimes, otherwise the
// field stays unset. On success the whole held image is replaced, including the fields the request
// does not carry.
int CRecordsetImageList::updateRecordsetImageOnServer(const SRecordsetKey& key, const CRecordsetImage& image,
                                                     bool keepTimes)
{
    const QString name = QStringLiteral("CPutRecordsetImages");
    auto* request = new kpquellarclient::zezedor::CPutRecordsetImages(getHttpClient());
    request->chartNo = m_chartNo;
    request->createdDate = requestDate(key);
    request->seqNo = key.number;
    request->fileName = image.getFileName();
    request->registeredFileName = image.getRegisteredFileName();
    request->isTraced = image.isTraced();
    if (keepTimes && image.isTraced() && image.getTracedDateTime().isValid())
        request->tracedDateTime = image.getTracedDateTime().toString(Qt::ISODate);
    return runChange(request, name, m_chartNo, m_lastErrorCode, [&] {
        log(Logsink::Debug,
            name + QStringLiteral(" : A recordset image data for the patient (chart no : %1) is updated (%2) (%3).")
                       .arg(m_chartNo, key.createdDate.toString(Qt::ISODate), image.getModality()));
        replaceRecordsetImage(image);
    });
}

int CRecordsetImageList::removeRecordsetImageByFileNameOnServer(const SRecordsetKey& key, const QString& fileName)
{
    const QString name = QStringLiteral("CDeleteRecordsetImagesByChartNoAndCreatedDateAndSeqNoAndFileName");
    auto* request = new kpquellarclient::zezedor::CDeleteRecordsetImages(getHttpClient());
    request->chartNo = m_chartNo;
    request->createdDate = requestDate(key);
    request->seqNo = key.number;
    request->fileName = fileName;
    return runChange(request, name, m_chartNo, m_lastErrorCode, [&] {
        log(Logsink::Debug, name + QStringLiteral(" : A recordset image for the patient (chart no : %1) is removed (%2) (%3).")
                                       .arg(m_chartNo, key.createdDate.toString(Qt::ISODate), fileName));
        // Backwards, because a removal shifts the entries behind it. With names a, b, b the
        // removal at 2 leaves index 1 on the other b, so duplicates go as well.
        for (int i = m_images.size() - 1; i >= 0; --i) {
            if (m_images.at(i).getFileName() == fileName)
                m_images.remove(i);
        }
    });
}

// An image whose file name is not held is ignored; nothing is appended.
void CRecordsetImageList::replaceRecordsetImage(const CRecordsetImage& image)
{
    for (CRecordsetImage& held : m_images) {
        if (held.getFileName() == image.getFileName())
            held = image;
    }
}

void CRecordsetImageList::updateRecordsetImageTagInfo(const SRecordsetKey& key, const QString& fileName,
                                                      const QSharedPointer<CTagbridge>& tag,
                                                      const QSharedPointer<CTagInfo>& tagInfo)
{
    for (CRecordsetImage& image : m_images) {
        if (image.getFileName() != fileName)
            continue;
        if (tag)
            image.setX9Tag(tag);
        if (tagInfo)
            image.setKVATag(key, tagInfo);
    }
}

} // namespace kalvora
