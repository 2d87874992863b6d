#pragma once
// Blocking read of the clinic (practice) record.

#include "commonstore_global.h"

#include <QObject>

namespace kprestclient {
class CHttpClient;
}
namespace kpquellarclient {
namespace zezedor {
struct SPracticeInfo;
}
} // namespace kpquellarclient

namespace kalvora {

class COMMONSTORE_EXPORT CPracticesHelper : public QObject
{
    Q_OBJECT
public:
    // 0 with the clinic record in *practice; -1 when the call failed, timed out or the server refused.
    static int getPractices(kprestclient::CHttpClient* client, kpquellarclient::zezedor::SPracticeInfo* practice);
};

} // namespace kalvora
