#pragma once
// Base of the data objects that load themselves from the web server.

#include "commonstore_global.h"

#include <QObject>

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

class COMMONSTORE_EXPORT AData : public QObject
{
    Q_OBJECT
public:
    enum ESTATE : qint32 { eNotLoaded = 0, eLoading = 1, eLoaded = 2 };
    Q_ENUM(ESTATE)

    explicit AData(kprestclient::CHttpClient* client);
    ~AData() override;

    // Copies the state and the client; no signal, the QObject part is untouched.
    AData& operator=(const AData& other);

    kprestclient::CHttpClient* getHttpClient() const { return m_httpClient; }
    ESTATE getState() const { return m_state; }
    void setState(ESTATE state, bool notify);

signals:
    void signalNotify(kalvora::AData::ESTATE nState);

private:
    ESTATE m_state = eNotLoaded;
    kprestclient::CHttpClient* m_httpClient = nullptr;
};

} // namespace kalvora

Q_DECLARE_METATYPE(kalvora::AData::ESTATE)
