#include "data/recordset/capturedimage.h"

#include "analysis/imagetypes.h"
#include "appfolders.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "cdurablefile.h"

namespace kalvora {

namespace {

constexpr int kCapturedKind = 40;
constexpr int kThumbnailFileType = 1;

} // namespace

bool writeJpegFile(const QImage& image, const QString& path)
{
    kalvora::CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "JPG", 100)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

ECapturedStore storeCapturedImage(const QString& imageFile, const QImage& thumbnail, const SRecordsetKey& key,
                                  CRecordsetImage* captured, const char* owner)
{
    Logsink& log = Logsink::GetInstance();
    const char* component = owner ? owner : "";
    const QString folder = getTempFolder();
    QDir().mkpath(folder);
    QString thumbFile;
    if (!thumbnail.isNull()) {
        thumbFile = folder + QDir::separator() + QFileInfo(imageFile).completeBaseName() + QStringLiteral("_thumb.jpg");
        if (!writeJpegFile(thumbnail, thumbFile))
            return ECapturedStore::eNotWritten;
    }

    CCommonstore& hub = CCommonstore::getInstance();
    kprestclient::CHttpClient* client = hub.getHttpClient();
    CRecordsetData* recordsets = hub.getRecordsetData();
    const QString chartNo = recordsets ? recordsets->getChartNo() : QString();
    QString serverFileName;
    // Without a client (no server connection set up) the upload fails like a lost connection.
    const int uploaded = client ? CFileTransferHelper::uploadImageFileToServer(client, chartNo, kCapturedKind, QString(),
                                                                               imageFile, &serverFileName, QString(),
                                                                               thumbFile)
                                : -1;
    const QString plainThumb = CThumbnailManager::getThumbnailFileNameFromImage(serverFileName);
    if (uploaded == 0 && !serverFileName.isEmpty() && !thumbFile.isEmpty()) {
        // The image's own thumbnail, as the server keeps it, so nothing asks the server for it.
        // A cache: one not kept is asked of the server when it is shown.
        QDir().mkpath(getImagesFolder());
        QString error;
        if (!CDurableFile::copy(thumbFile, getImagesFolder() + QDir::separator() + plainThumb, &error))
            log.Log(component, Logsink::Warning, QStringLiteral("Cannot keep the thumbnail %1: %2").arg(plainThumb, error));
    }
    if (!thumbFile.isEmpty())
        QFile::remove(thumbFile);
    if (uploaded != 0 || serverFileName.isEmpty()) {
        log.Log(component, Logsink::Warning, QStringLiteral("Failed to upload image file: %1").arg(imageFile));
        return ECapturedStore::eNotUploaded;
    }
    log.Log(component, Logsink::Warning,
            QStringLiteral("Success to upload image file: %1 - serverFileName: %2 - chart no: %3")
                .arg(imageFile, serverFileName, chartNo));

    CRecordsetImage image;
    image.setModality(imageTypeToString(kCapturedKind));
    image.setFileName(serverFileName);
    image.setImportedDateTime(QDateTime::currentDateTime());
    // The recordset's thumbnail is on the server before the image is registered:
    // whoever the registration tells finds it there.
    image.setRecordsetKey(key);
    const QString recordsetThumb = CThumbnailManager::getThumbnailFileName(serverFileName, key);
    if (!thumbnail.isNull()) {
        image.setThumbnailImage(thumbnail);
        if (!image.uploadThumbnailImage())
            log.Log(component, Logsink::Warning,
                    QStringLiteral("Failed to upload the recordset thumbnail of %1").arg(serverFileName));
    }
    if (!key.isValid() || image.addToRecordset(key) != 0) {
        log.Log(component, Logsink::Warning,
                QStringLiteral("Failed to register image to recordset: %1").arg(serverFileName));
        // An image in no recordset is shown nowhere: it goes again with its thumbnails.
        if (CFileTransferHelper::deleteImageFromServer(client, chartNo, serverFileName) != 0)
            log.Log(component, Logsink::Warning,
                    QStringLiteral("Failed to remove the unregistered image from the server: %1").arg(serverFileName));
        for (const QString& name : {recordsetThumb, plainThumb}) {
            if (!thumbnail.isNull())
                CFileTransferHelper::deletePatientFileFromServer(client, kThumbnailFileType, name);
            QFile::remove(getImagesFolder() + QDir::separator() + name);
        }
        return ECapturedStore::eNotRegistered;
    }
    if (captured)
        *captured = image;
    return ECapturedStore::eStored;
}

} // namespace kalvora
