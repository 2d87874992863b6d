#pragma once
// Base of the analysis definitions that load themselves from the server by
// modality and name: the fields they share and the one pending load.

#include "capibase.h"
#include "commonstore_global.h"
#include "data/adata.h"
#include "zezedor/canalysiscodes.h"

#include <QByteArray>
#include <QString>

namespace kalvora {

class COMMONSTORE_EXPORT ADefinition : public AData
{
    Q_OBJECT
public:
    ~ADefinition() override;

    QString getModality() const { return m_modality; }
    void setModality(const QString& value) { m_modality = value; }
    QString getName() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString getLabel() const { return m_label; }
    void setLabel(const QString& value) { m_label = value; }
    bool isUserAdded() const { return m_userAdded; }
    void setUserAdded(bool value) { m_userAdded = value; }
    // The digest of the server's record this definition was last read from
    // or stored as; empty when it was never read.
    QByteArray serverBase() const { return m_serverBase; }
    void setServerBase(const QByteArray& digest) { m_serverBase = digest; }

protected:
    explicit ADefinition(kprestclient::CHttpClient* client);
    ADefinition(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                const QString& label, bool userAdded);

    // Copies the client, the load state and the shared fields; not the pending request.
    ADefinition& operator=(const ADefinition& other);

    // Sends a `Request` for `name` of `modality` whose finished signal goes to
    // `slot`; a pending load is dropped first. 0 when sent, else -1 and not loaded.
    template <typename Request, typename Owner>
    int startLoad(const QString& modality, const QString& name, void (Owner::*slot)(bool))
    {
        beginLoad();
        auto* request = new Request(getHttpClient());
        request->modalityIndex = kpquellarclient::zezedor::CAnalysisCodes::modalityIndex(modality);
        request->name = name;
        connect(request, &kpquellarclient::CApiBase::signalFinished, static_cast<Owner*>(this), slot);
        return sendLoad(request);
    }

    // Ends the load when the pending request sent the signal being handled:
    // a failure (logged under `requestName`) or a reply record `info` of
    // another name leaves the definition not loaded, otherwise `take` copies
    // the record in. `mismatchLine` (request and reply name) logs a mismatch.
    template <typename Request, typename Info, typename Owner>
    void finishLoad(bool bNoError, const char* requestName, Info Request::*info,
                    void (Owner::*take)(const Info&), const char* mismatchLine = nullptr)
    {
        if (!m_pendingRequest || sender() != m_pendingRequest)
            return;
        const Info& record = static_cast<Request*>(m_pendingRequest)->*info;
        if (acceptReply(bNoError, requestName, record.name, mismatchLine)) {
            (static_cast<Owner*>(this)->*take)(record);
            setState(eLoaded, true);
        }
        releaseRequest();
    }

private:
    void beginLoad();
    int sendLoad(kpquellarclient::CApiBase* request);
    // False (logged, not loaded) for a failed request or a record of another name.
    bool acceptReply(bool bNoError, const char* requestName, const QString& replyName, const char* mismatchLine);
    void releaseRequest();

    kpquellarclient::CApiBase* m_pendingRequest = nullptr;
    QString m_modality;
    QString m_name;
    QString m_label;
    QByteArray m_serverBase;
    bool m_userAdded = false;
};

} // namespace kalvora
