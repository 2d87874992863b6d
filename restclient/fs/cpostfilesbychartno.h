#pragma once
// Uploads a patient file; tag, thumbnail and raw files are named, not sent.

#include "cpostfilesbychartnobase.h"

namespace kpquellarclient {
namespace fs {

class CPostFilesByChartNo : public CPostFilesByChartNoBase
{
    Q_OBJECT
public:
    explicit CPostFilesByChartNo(kprestclient::IHttpClient* client);

    // inputs; empty names are left out of the body
    QString tagFile;
    QString thmFile;
    QString rawFile;

protected:
    void addCompanionFiles(CHttpMultiPartBuilder& builder) override;
};

} // namespace fs
} // namespace kpquellarclient
