/*
 * Declares a PATCH request whose public fields carry both directions: buildRequest() reads the id
 * and name, and parseReply() overwrites errorCode and errorMessage.
 */
#pragma once
// Renames a content.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPatchContentsByIDAndNewName : public CApiBase
{
    Q_OBJECT
public:
    explicit CPatchContentsByIDAndNewName(kprestclient::IHttpClient* client);

    // inputs
    int nContentId = 0;
    QString strNewContentName;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
