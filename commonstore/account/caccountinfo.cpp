/*
 * Copies and replaces the account state held in memory.
 */
#include "caccountinfo.h"

namespace kalvora {

CAccountInfo::CAccountInfo(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CAccountInfo::~CAccountInfo() = default;

// Assigns the base part first, then each own member by hand, so a new field must be added here
// too.
CAccountInfo& CAccountInfo::operator=(const CAccountInfo& other)
{
    if (this != &other) {
        AData::operator=(other);
        m_user = other.m_user;
        m_useLogin = other.m_useLogin;
        m_loginLuminor = other.m_loginLuminor;
    }
    return *this;
}

void CAccountInfo::setLoginedUser(const kpquellarclient::x9ds::SAccountInfo& user)
{
    m_user = user;
}

} // namespace kalvora
