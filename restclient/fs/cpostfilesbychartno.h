#pragma once
// Uploads a patient file; tag, thumbnail and raw files are named, not sent.

#include "capibase.h"

#include <QString>

class QIODevice;

namespace kpquellarclient {
namespace fs {

class CPostFilesByChartNo : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostFilesByChartNo(kprestclient::IHttpClient* client);

    // inputs; -1 and empty texts are left out of the body
    QString chartNo;
    QIODevice* attachedFile = nullptr;
    QString attachedFileName;
    QString fileType;
    int eGroupingMode = -1;
    int eSourceType = -1;
    QString acqTime;
    QString studyInstanceUID;
    QString tagFile;
    QString thmFile;
    QString rawFile;
    int modality = -1;
    QString acqMode;
    QString fileExt;
    bool isImported = false;
    QString comment;
    QString deviceInfo;
    QString modelName;
    // outputs
    int errorCode = 0;
    QString updatedFileType;
    QString updatedFileName;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
