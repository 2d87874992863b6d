/*
 * Declares a request without inputs that returns landmark definitions as a flat list instead of
 * one list per modality.
 */
#pragma once
// Every landmark definition of every modality.

#include "capibase.h"
#include "commonstore_global.h"
#include "slandmarkinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetLandmarksByAllModalities : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetLandmarksByAllModalities(kprestclient::IHttpClient* client);
    ~CGetLandmarksByAllModalities() override;

    // outputs
    qint32 errorCode = 0;
    // Two landmarks under one modality give two pairs with the same first text, so that text is no
    // unique key.
    QVector<QPair<QString, SLandmarkInfo>> landmarks;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
