#pragma once
// One page of a patient's image list.

#include "capibase.h"
#include "simageinfo.h"

#include <QVector>

namespace kpquellarclient {
namespace x9ds {

class CPostImagesByChartNo : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostImagesByChartNo(kprestclient::IHttpClient* client);

    // inputs
    QString chartNo;
    int pageNum = 0;
    int numItems = 0;
    // outputs; the list is appended to by each parse
    int errorCode = 0;
    QVector<SImageInfo> imageList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
