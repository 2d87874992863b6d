#pragma once
// Uploads a patient file with its optional tag, thumbnail and raw files.

#include "capibase.h"

#include <QString>

class QIODevice;

namespace kpquellarclient {
namespace fs {

class CPostFilesByChartNoR2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostFilesByChartNoR2(kprestclient::IHttpClient* client);

    // inputs; -1, empty texts and null devices are left out of the body
    QString chartNo;
    QIODevice* attachedFile = nullptr;
    QString attachedFileName;
    QString fileType;
    int eGroupingMode = -1;
    int eSourceType = -1;
    QString acqTime;
    QString studyInstanceUID;
    QIODevice* tagFile = nullptr;
    QIODevice* thmFile = nullptr;
    QIODevice* rawFile = nullptr;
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
