/*
 * Chains a queue of image uploads through their own answers and sends the side files in batches.
 * startNext moves m_next through m_uploads: an answer stores its result and calls startNext again,
 * so one image goes out at a time while the following one is already prepared. An upload holds a
 * step of m_group from the moment it is queued, and the waits block on that step. Side sends have
 * a list of their own: addSideSend makes the record, startSideSends commits the files and sends,
 * finishSideSends waits and removes the record.
 */
#include "cimportsaverequests.h"

#include "cwaits.h"
#include "simportchange.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"

#include "capibase.h"

#include <utility>

using kalvora::CFileTransferHelper;
using kalvora::CRequestGroup;

CImportSaveRequests::CImportSaveRequests(kprestclient::CHttpClient* client, const QString& chartNo)
    : m_client(client)
    , m_chartNo(chartNo)
{
    m_group.setReason(QStringLiteral("saving the recordset's images"));
}

CImportSaveRequests::~CImportSaveRequests()
{
    // Made ahead and never sent.
    for (SUpload& upload : m_uploads)
        delete std::exchange(upload.prepared, nullptr);
}

void CImportSaveRequests::addUpload(const SImportChange* change, const QString& imagePath, int imageKind,
                                    const QString& acqTime, std::function<QString()> writeThumbnail)
{
    SUpload upload;
    upload.change = change;
    upload.imagePath = imagePath;
    upload.imageKind = imageKind;
    upload.acqTime = acqTime;
    upload.writeThumbnail = std::move(writeThumbnail);
    // The step exists before the upload is sent, so waitForUpload can already wait for an image
    // whose turn has not come.
    upload.step = m_group.addStep(QStringLiteral("CPostFilesByChartNoR2"));
    m_uploads.push_back(std::move(upload));
}

// Call it once the queue is filled: a second call while an upload is on its way would send the
// next one beside it.
void CImportSaveRequests::startUploads() { startNext(); }

void CImportSaveRequests::startNext()
{
    // The loop repeats only for uploads that could not be sent. With A, B and C queued, A goes out
    // and B is prepared; A's answer starts B, and if B is refused its step is closed and C is
    // tried in the same pass.
    while (m_next < m_uploads.size()) {
        const size_t index = m_next++;
        SUpload& upload = m_uploads[index];
        prepare(&upload);
        const int sent = CFileTransferHelper::startPreparedImageUpload(
            std::exchange(upload.prepared, nullptr), upload.imagePath, &m_group,
            [this, index](int result, const QString& serverName) {
                // Found again by index, because an addUpload in the meantime may have moved the
                // vector's elements.
                SUpload& done = m_uploads[index];
                done.result = result;
                done.serverName = serverName;
                startNext();
                // The mode is set as soon as the server named the image, beside the next upload.
                QString acqMode;
                const int step = done.step;
                if (result == 0 && !serverName.isEmpty()
                    && CFileTransferHelper::acqModeToSet(done.imageKind, done.imagePath, &acqMode)
                    && CFileTransferHelper::startImageAcqMode(m_client, serverName, acqMode, &m_group,
                                                              [this, step](int) { m_group.finish(step, true); })
                           >= 0)
                    return;
                // Reached when there is no mode to set or its request did not start; otherwise the
                // mode's own callback closes the step. One of the two has to, or waitForUpload
                // would sit out its whole time.
                m_group.finish(step, true);
            });
        if (sent >= 0) {
            // The next one is made (its thumbnail written, its snapshot on its
            // way) while this one is on its way; it goes once this one ended.
            if (m_next < m_uploads.size())
                prepare(&m_uploads[m_next]);
            return;
        }
        m_group.finishNotSent(upload.step);
    }
}

void CImportSaveRequests::writeThumbnail(SUpload* upload)
{
    if (upload->thumbnailWritten)
        return;
    if (upload->writeThumbnail)
        upload->thumbnail = upload->writeThumbnail();
    upload->thumbnailWritten = true;
}

void CImportSaveRequests::prepare(SUpload* upload)
{
    // The flag decides, not the pointer: prepared is null again once sent, and a test of it would
    // make a second request.
    if (upload->madeOnce)
        return;
    upload->madeOnce = true;
    writeThumbnail(upload);
    // A kept import's upload stays kept in the create base until its item
    // notes the server's name (CRecordsetImage::keepImportUploaded).
    const bool kept = upload->change && kalvora::COutbox::holds(kalvora::COutbox::eImport, upload->change->localName);
    upload->prepared = CFileTransferHelper::prepareImageUpload(
        m_client, m_chartNo, upload->imageKind, upload->imagePath, upload->thumbnail, upload->acqTime,
        kept ? CFileTransferHelper::EUploadForgotten::eOnCallersNote : CFileTransferHelper::EUploadForgotten::eOnAnswer);
}

const CImportSaveRequests::SUpload* CImportSaveRequests::waitForUpload(const SImportChange* change)
{
    for (const SUpload& upload : m_uploads) {
        if (upload.change != change)
            continue;
        // The upload's own wait and its acquisition mode's; each request ends by its own time-out before.
        m_group.wait(kalvora::CWaits::transfer() + kalvora::CWaits::list(), CRequestGroup::eAll, {upload.step});
        // The result is still -1 if no answer was written. The pointer leads into m_uploads, so it
        // holds only until the next addUpload.
        return &upload;
    }
    return nullptr;
}

void CImportSaveRequests::waitForUploads()
{
    for (const SUpload& upload : m_uploads)
        waitForUpload(upload.change);
}

CImportSaveRequests::SSideSend* CImportSaveRequests::addSideSend(const SImportChange* change,
                                                                 const QString& fileName, bool imagingTag)
{
    m_sideSends.emplace_back();
    // The list keeps this address valid until finishSideSends erases the entry.
    SSideSend* send = &m_sideSends.back();
    send->change = change;
    send->fileName = fileName;
    send->imagingTag = imagingTag;
    return send;
}

void CImportSaveRequests::startSideSends(const std::function<bool(const SSideSend&)>& which,
                                         const std::function<void(SSideSend&)>& send)
{
    std::vector<SSideSend*> due;
    for (SSideSend& entry : m_sideSends)
        if (!entry.sent && which(entry))
            due.push_back(&entry);
    // Leaves before the commit, so a call with nothing to send costs no sync.
    if (due.empty())
        return;
    // One sync for all of them, in the Save's scope when one is open; their
    // sends commit that group first and go out only when it holds.
    kalvora::CDurableGroup* outer = kalvora::CDurableGroup::current();
    kalvora::CDurableGroup* group = outer ? outer : &m_sideFiles;
    if (outer)
        outer->takeOver(m_sideFiles);
    const kalvora::CDurableGroup::CScope sending(group);
    group->commit();
    for (SSideSend* entry : due) {
        entry->sent = true;
        send(*entry);
    }
}

void CImportSaveRequests::finishSideSends(const std::function<bool(const SSideSend&)>& which,
                                          const std::function<void(SSideSend&)>& send,
                                          const std::function<void(SSideSend&)>& finish)
{
    startSideSends(which, send);
    QVector<int> members;
    // Takes in sends that an earlier startSideSends put on their way as well. `which` is asked
    // again at each stage and must answer the same for an entry throughout, or one could be
    // dropped without having been waited for.
    for (const SSideSend& send : m_sideSends)
        if (which(send))
            members += send.sends.members();
    if (!members.isEmpty())
        m_group.wait(kalvora::CWaits::transfer(), CRequestGroup::eAll, members);
    for (auto it = m_sideSends.begin(); it != m_sideSends.end();) {
        if (!which(*it)) {
            ++it;
            continue;
        }
        SSideSend send = *it;
        // Out of the list before `finish` runs, which therefore works on a copy and no longer
        // finds the entry among the pending ones.
        it = m_sideSends.erase(it);
        finish(send);
    }
}
