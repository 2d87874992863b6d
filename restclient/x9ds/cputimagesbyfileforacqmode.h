#pragma once
// Sets the acquisition mode of an image.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace x9ds {

class CPutImagesByFileForAcqmode : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutImagesByFileForAcqmode(kprestclient::IHttpClient* client);

    // inputs
    QString imgFileName;
    QString acqMode;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
