#pragma once
// Job parameter: start an automatic tracing.

#include <QString>

namespace kalvora {

struct STracingRequestInfo
{
    QString strCreatedDate;
    QString strSeqNo;
    QString strModality;

    bool fromJson(const QString& text);
};

} // namespace kalvora
