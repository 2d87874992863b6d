#pragma once
// The requests of one Save of the image import, as one request group: the
// image uploads, one after the other in the order of their changes (the
// server names each image as it arrives) while the Save carries out the
// changes before, and the images' side files. Those are written as the
// changes come (into a group of their own) and sent together once the
// changes are carried out, or earlier when a change of the same image needs
// them: their files are made durable with one sync before the first of them
// goes out. The Save decides the order and which image is pending; this
// keeps what is on its way and waits for the part the next change needs.

#include "data/recordset/crecordsetimage.h"
#include "transfer/cdurablegroup.h"
#include "transfer/crequestgroup.h"

#include <QString>

#include <functional>
#include <list>
#include <vector>

namespace kprestclient {
class CHttpClient;
}
namespace kpquellarclient {
class CApiBase;
}

struct SImportChange;

class CImportSaveRequests
{
public:
    struct SUpload
    {
        const SImportChange* change = nullptr;
        QString imagePath;
        int imageKind = 0;
        QString acqTime; // the image's identity on the server, the same on every Save
        std::function<QString()> writeThumbnail; // the upload's thumbnail file, written when it is next
        QString thumbnail;
        bool thumbnailWritten = false;
        // Made while the upload before it is on its way, so that its
        // create's snapshot goes out beside that one; owned until sent.
        kpquellarclient::CApiBase* prepared = nullptr;
        bool madeOnce = false;
        int step = -1; // the upload and its acquisition mode, in the group
        int result = -1;
        QString serverName;
    };
    // An image's side files on their way: its imaging tag after its upload,
    // its tag info and thumbnail after its registration.
    struct SSideSend
    {
        const SImportChange* change = nullptr;
        QString fileName; // the image's, on the server
        bool imagingTag = false; // else the tag info and thumbnail
        bool sent = false; // its first uploads were started
        kalvora::CRecordsetImage::SSideSends sends;
    };

    CImportSaveRequests(kprestclient::CHttpClient* client, const QString& chartNo);
    ~CImportSaveRequests();
    CImportSaveRequests(const CImportSaveRequests&) = delete;
    CImportSaveRequests& operator=(const CImportSaveRequests&) = delete;

    void addUpload(const SImportChange* change, const QString& imagePath, int imageKind,
                   const QString& acqTime, std::function<QString()> writeThumbnail);
    void startUploads();
    // The ended upload of `change`, waited for; nullptr when it has none.
    // An upload that sets the acquisition mode ends once that is set too.
    const SUpload* waitForUpload(const SImportChange* change);
    // Every upload ended: none is left running when the Save ends.
    void waitForUploads();

    // A side send, to prepare inside a scope of sideFiles()
    // (CRecordsetImage::prepare…Send) and to send with startSideSends().
    SSideSend* addSideSend(const SImportChange* change, const QString& fileName, bool imagingTag);
    // The side sends `which` takes that did not go out yet: their files are
    // made durable (the open durable scope's group takes them over and
    // commits; without one, sideFiles() itself), then `send` starts each with
    // group(). When they cannot be made durable, that group fails and
    // refuses the sends.
    void startSideSends(const std::function<bool(const SSideSend&)>& which,
                        const std::function<void(SSideSend&)>& send);
    // Starts the side sends `which` takes, waits for them, then hands each to
    // `finish` (in the order they went out) and drops it.
    void finishSideSends(const std::function<bool(const SSideSend&)>& which,
                         const std::function<void(SSideSend&)>& send,
                         const std::function<void(SSideSend&)>& finish);

    kalvora::CRequestGroup* group() { return &m_group; }
    kalvora::CDurableGroup* sideFiles() { return &m_sideFiles; }

private:
    void startNext();
    void writeThumbnail(SUpload* upload);
    void prepare(SUpload* upload);

    kprestclient::CHttpClient* m_client = nullptr;
    QString m_chartNo;
    std::vector<SUpload> m_uploads;
    size_t m_next = 0;
    std::list<SSideSend> m_sideSends; // stable: the uploads write into them
    kalvora::CDurableGroup m_sideFiles; // the side sends' files not yet durable
    // Last: it goes first and aborts what is still on its way before the
    // records its requests write into.
    kalvora::CRequestGroup m_group;
};
