#pragma once
// A patient's image list, asked for page by page to the list's end.

#include "cpagedreadbase.h"
#include "simageinfo.h"

#include <QVector>

namespace kpquellarclient {
namespace x9ds {

class CPostImagesByChartNo : public CPagedReadBase
{
    Q_OBJECT
public:
    explicit CPostImagesByChartNo(kprestclient::IHttpClient* client);

    // inputs
    QString chartNo;
    // outputs; the list is appended to by each read, its pages in the server's order
    int errorCode = 0;
    QVector<SImageInfo> imageList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
