#pragma once
// Uploads a patient's analysis-chart PDF.

#include "capibase.h"

#include <QString>

class QIODevice;

namespace kpquellarclient {
namespace fs {

class CPostPDFFileByChartNo : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostPDFFileByChartNo(kprestclient::IHttpClient* client);

    // inputs
    QString chartNumber;
    QIODevice* attachedFile = nullptr;
    QString attachedFileName;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
