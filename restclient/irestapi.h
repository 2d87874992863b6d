#pragma once
// Root of the REST request hierarchy.

namespace kprestclient {

class IRestApi
{
public:
    virtual ~IRestApi() = default;
};

} // namespace kprestclient
