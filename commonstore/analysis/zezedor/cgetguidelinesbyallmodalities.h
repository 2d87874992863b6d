/*
 * Declares a request without inputs that gathers guideline definitions across modalities into one
 * list of pairs.
 */
#pragma once
// Every guideline definition of every modality.

#include "capibase.h"
#include "commonstore_global.h"
#include "slandmarkinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetGuidelinesByAllModalities : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetGuidelinesByAllModalities(kprestclient::IHttpClient* client);
    ~CGetGuidelinesByAllModalities() override;

    // outputs
    qint32 errorCode = 0;
    // Pairs follow the reply's order, so the guidelines of one modality entry stand together, each
    // repeating that entry's modality text.
    QVector<QPair<QString, SGuidelineInfo>> guidelines;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
