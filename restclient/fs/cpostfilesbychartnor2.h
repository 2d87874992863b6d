#pragma once
// Uploads a patient file with its optional tag, thumbnail and raw files.

#include "cpostfilesbychartnobase.h"

namespace kpquellarclient {
namespace fs {

class CPostFilesByChartNoR2 : public CPostFilesByChartNoBase
{
    Q_OBJECT
public:
    explicit CPostFilesByChartNoR2(kprestclient::IHttpClient* client);

    // inputs; null devices are left out of the body
    QIODevice* tagFile = nullptr;
    QIODevice* thmFile = nullptr;
    QIODevice* rawFile = nullptr;

protected:
    void addCompanionFiles(CHttpMultiPartBuilder& builder) override;
};

} // namespace fs
} // namespace kpquellarclient
