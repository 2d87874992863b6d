/*
 * Keeps a data object's load state and its HTTP client pointer, which it does not own.
 */
#include "adata.h"

namespace kalvora {

AData::AData(kprestclient::CHttpClient* client)
    : QObject(nullptr), m_httpClient(client)
{
    qRegisterMetaType<kalvora::AData::ESTATE>("AData::ESTATE");
    qRegisterMetaType<kalvora::AData::ESTATE>("kalvora::AData::ESTATE");
}

AData::~AData() = default;

AData& AData::operator=(const AData& other)
{
    if (this != &other) {
        m_state = other.m_state;
        m_httpClient = other.m_httpClient;
    }
    return *this;
}

// Setting the current state again emits nothing. The new state is stored first, so slots calling
// getState() see it.
void AData::setState(ESTATE state, bool notify)
{
    if (state == m_state)
        return;
    m_state = state;
    if (notify)
        emit signalNotify(state);
}

} // namespace kalvora
