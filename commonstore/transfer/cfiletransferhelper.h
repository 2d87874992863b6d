#pragma once
// Blocking file transfers with the web server: each operation sends one
// request, waits for it as a request group and returns 0, -1 (refused, failed
// or timed out) or -6009 (refused before sending: unaccepted file type, a local
// file that does not open, or a target outside its folder).

#include "commonstore_global.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

namespace kprestclient {
class CHttpClient;
class CReadState;
}
namespace kpquellarclient {
class CApiBase;
namespace x9ds {
struct SImageInfo;
class CPostImagesByChartNo;
}
} // namespace kpquellarclient

namespace kalvora {

class CRequestGroup;

class COMMONSTORE_EXPORT CFileTransferHelper : public QObject
{
    Q_OBJECT
public:
    static constexpr int kFailed = -1;
    static constexpr int kRefused = -6009;
    // File-type indexes below this are patient file types, the others system file types.
    static constexpr int kPatientFileTypeCount = 11;

    // The server's three-letter code of a file-type index; empty outside the list.
    static QString fileTypeCode(int fileType);
    // Whether a cached download may be used as it is: not empty, and by its
    // name's suffix an XML document (layouts, templates, charts, tags, setting
    // files) that reads to its end within the nesting bound, or a picture whose
    // header gives its size. One that fails is fetched again, never taken as
    // present by its name.
    static bool isCacheUsable(const QString& path);

    // Images, system files, PDF documents and lists.
    static int deleteImageFromServer(kprestclient::CHttpClient* client, const QString& chartNo,
                                     const QString& imageFileName);
    static int downloadMultiFilesFromServer(kprestclient::CHttpClient* client, const QVector<int>& fileTypes,
                                            const QVector<QString>& fileNames, const QString& folder,
                                            const QString& archiveFileName);
    static int downloadSystemFileFromServer(kprestclient::CHttpClient* client, int fileType, const QString& fileName,
                                            const QString& folder);
    // One package of downloadMultiFilesFromServer's kind, and its result.
    struct SFilePackage
    {
        QVector<int> fileTypes;
        QVector<QString> fileNames;
        QString archiveFileName;
        int result = -1;
        // The server packs the files it has and leaves out the others.
        bool skipMissing = false;
    };
    // The packages into `folder`, all on their way at once; each one's result
    // as downloadMultiFilesFromServer gives it.
    static void downloadMultiFilePackagesFromServer(kprestclient::CHttpClient* client, QVector<SFilePackage>* packages,
                                                    const QString& folder);
    // One package into `folder` without waiting: `done` gets its result, as
    // downloadMultiFilesFromServer gives it, when it has ended (also after
    // its time-out). False, with nothing sent and `done` never called, when it
    // cannot go out.
    static bool startMultiFilePackageDownload(kprestclient::CHttpClient* client, const SFilePackage& package,
                                              const QString& folder, std::function<void(int result)> done);
    static int getPatientImageList(kprestclient::CHttpClient* client, const QString& chartNo,
                                   QVector<kpquellarclient::x9ds::SImageInfo>* imageList);
    // The request getPatientImageList sends, not sent yet (for a caller that sends it with others).
    static kpquellarclient::x9ds::CPostImagesByChartNo* patientImageListRequest(kprestclient::CHttpClient* client,
                                                                               const QString& chartNo);
    static int getSystemFileList(kprestclient::CHttpClient* client, int fileType, QVector<QString>* fileList);
    static int overwriteSystemFileOnServer(kprestclient::CHttpClient* client, int fileType,
                                           const QString& serverFileName, const QString& localFilePath);
    // Sets the image's acquisition mode; once the server took it, the
    // follower runs (whoever lists the patient's images sets it).
    static int setImageAcqModeOnServer(kprestclient::CHttpClient* client, const QString& imageFileName,
                                       const QString& acqMode);
    // True, so that the follower sets itself from its own translation unit.
    static bool setAcqModeFollower(std::function<void()> follower);
    // setImageAcqModeOnServer without its wait, as a member of `group`:
    // `done(result)` runs once it finished, never inside this call and not
    // when the group cut or dropped it. The member, or -1 (done never run)
    // when nothing went out.
    static int startImageAcqMode(kprestclient::CHttpClient* client, const QString& imageFileName,
                                 const QString& acqMode, CRequestGroup* group, std::function<void(int result)> done);
    // When an image upload's identity is forgotten once it is stored: on
    // its answer, or once the caller's own note of the stored name is
    // durable (a kept item's step: kpquellarclient::CCreateBase::noted()
    // with the owner {chart number, acquisition time}), so that a program
    // that ends between the two finds the upload after its restart.
    enum class EUploadForgotten { eOnAnswer, eOnCallersNote };
    // The caller's note of the image upload of `chartNo` at `acqTime` kept
    // so (eOnCallersNote) is durable, or its kept item is gone: forgotten.
    static void imageUploadNoted(const QString& chartNo, const QString& acqTime);
    static int uploadImageFileToServer(kprestclient::CHttpClient* client, const QString& chartNo, int imageKind,
                                       const QString& acqModeOverride, const QString& imagePath,
                                       QString* serverFileName, const QString& tagFilePath,
                                       const QString& thumbnailFilePath, const QString& acqTime = QString(),
                                       EUploadForgotten forgotten = EUploadForgotten::eOnAnswer);
    // uploadImageFileToServer's upload (no tag part) without its wait, as a
    // member of `group`: `done(result, serverFileName)` runs once it
    // finished, never inside this call and not when the group cut or dropped
    // it. The member, or -1 (done never run) when the image does not open or
    // nothing went out. The acquisition mode is the caller's to set after it
    // (acqModeToSet).
    // `acqTime` (ISO 8601 with milliseconds) is the image's identity on the
    // server, the same on every Save of one import: an upload whose answer
    // was lost is found by it (now when empty, found within this call only).
    // The result CCreateBase::kMayBeStored: the answer was lost and the
    // server could not be asked; the next upload of the image asks first.
    static int startImageUpload(kprestclient::CHttpClient* client, const QString& chartNo, int imageKind,
                                const QString& imagePath, const QString& thumbnailFilePath, const QString& acqTime,
                                CRequestGroup* group,
                                std::function<void(int result, const QString& serverFileName)> done);
    // The request startImageUpload sends, made ahead (its thumbnail file
    // written): its create's snapshot of the image list goes out now, beside
    // what is on its way. nullptr when the image does not open. The caller
    // owns it until startPreparedImageUpload takes it.
    static kpquellarclient::CApiBase* prepareImageUpload(kprestclient::CHttpClient* client, const QString& chartNo,
                                                         int imageKind, const QString& imagePath,
                                                         const QString& thumbnailFilePath, const QString& acqTime,
                                                         EUploadForgotten forgotten = EUploadForgotten::eOnAnswer);
    // startImageUpload with a request prepareImageUpload made (taken over).
    static int startPreparedImageUpload(kpquellarclient::CApiBase* prepared, const QString& imagePath,
                                        CRequestGroup* group,
                                        std::function<void(int result, const QString& serverFileName)> done);
    // True when an image upload sets the acquisition mode after it
    // (radiographs and DICOM files), that mode (it may be empty) in *acqMode.
    static bool acqModeToSet(int imageKind, const QString& imagePath, QString* acqMode,
                             const QString& acqModeOverride = QString());
    static int uploadPDFFileToServer(kprestclient::CHttpClient* client, const QString& chartNo,
                                     const QString& pdfFilePath);
    static int uploadSystemFileToServer(kprestclient::CHttpClient* client, int fileType, const QString& localFilePath,
                                        QString* serverFileName);
    // User contents (type "SCU"): the upload waits the transfer wait and gives the
    // server's stored name in *updatedFileName on success; a local file that
    // does not open gives -6009. The thumbnail is made by the server.
    // `outcome` learns what became of the create (a CCreateBase::EOutcome).
    // An earlier add of the same name, type and category whose answer was
    // lost, found stored with another file (eFoundEarlier), gets this file.
    static int uploadUserContentFile(kprestclient::CHttpClient* client, const QString& localFilePath, int categoryId,
                                     const QString& attachedFileName, const QString& contentFilePath,
                                     const QString& contentExt, int contentType, bool favorite,
                                     QString* updatedFileName, int* outcome = nullptr);
    static int createUserContentThumbnail(kprestclient::CHttpClient* client, const QString& fileName);
    // A system file (types 11 to 24; others give -6009, nothing sent or logged).
    static int deleteSystemFileFromServer(kprestclient::CHttpClient* client, int fileType, const QString& fileName);
    // Image modality and acquisition-mode text of an image kind (modality-list index).
    static void getPhotoTypeName(int imageKind, int* modality, QString* acqMode);

    // Patient files (types 0 to 10).
    static int downloadPatientFileFromServer(kprestclient::CHttpClient* client, int fileType,
                                             const QString& serverFileName, const QString& localFolder);
    // The same with the read's state: "none" only on the server's own 404.
    static int downloadPatientFileFromServer(kprestclient::CHttpClient* client, int fileType,
                                             const QString& serverFileName, const QString& localFolder,
                                             kprestclient::CReadState* read);
    static int deletePatientFileFromServer(kprestclient::CHttpClient* client, int fileType,
                                           const QString& serverFileName);
    static int overwritePatientFile(kprestclient::CHttpClient* client, int fileType, const QString& serverFileName,
                                    const QString& localFile);
    static int overwritePatientFile(kprestclient::CHttpClient* client, int fileType, const QString& serverFileName,
                                    const QString& localFile, const QString& thumbnailName,
                                    const QString& localThumbnailFile);
    static int updatePatientChart(kprestclient::CHttpClient* client, const QString& chartNo,
                                  const QString& chartFileName, const QString& updatedDateTime);
    static int uploadChartFileToServer(kprestclient::CHttpClient* client, int fileType, const QString& chartNo,
                                       const QString& localChartFile, const QString& localThumbnailFile,
                                       QString* storedFileName);
    static int uploadPatientFile(kprestclient::CHttpClient* client, int fileType, const QString& chartNo,
                                 const QString& localFile, const QString& serverName, QString* storedFileName);
    // uploadPatientFile without its wait, as a member of `group`:
    // `done(result)` runs once it finished, never inside this call and not
    // when the group cut or dropped it. The member, or -1 (done never run)
    // when nothing went out (the blocking form tells why).
    static int startPatientFileUpload(kprestclient::CHttpClient* client, int fileType, const QString& chartNo,
                                      const QString& localFile, const QString& serverName, CRequestGroup* group,
                                      std::function<void(int result)> done);
    static int uploadPatientPhoto(kprestclient::CHttpClient* client, const QString& localFile,
                                  QString* storedFileName);
    static int uploadTagFile(kprestclient::CHttpClient* client, const QString& localFile, const QString& serverName,
                             QString* storedFileName);
    static int uploadThumbnailFile(kprestclient::CHttpClient* client, int fileType, const QString& localFile,
                                   const QString& serverName, QString* storedFileName);
    // Forms other callers use: a thumbnail (kinds 1 and 9) and an image's tag file (type 2).
    static int uploadPatientFile(kprestclient::CHttpClient* client, int fileType, const QString& localFile,
                                 const QString& serverName, const QString& thumbnailName);
    static int uploadPatientFile(kprestclient::CHttpClient* client, const QString& localFile,
                                 const QString& imageFileName, QString* storedFileName);
};

} // namespace kalvora
