#pragma once
// Abstract REST request; the request base of the web server derives from it.

#include "irestapi.h"

#include <QObject>

namespace kprestclient {

class ARestApi : public virtual IRestApi
{
public:
    ~ARestApi() override = default;
};

} // namespace kprestclient

Q_DECLARE_INTERFACE(kprestclient::ARestApi, "ARestApi")
