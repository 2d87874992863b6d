#pragma once
// The imaging server stand-in with its demo clinic, as the recordset, outbox
// and guard tests use it: the server on a data folder of the test's
// environment, a client holding a token of it, and the data hub pointed at
// the client, an empty settings model and the clinic's recordset data.

#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "rsfixture.h"

#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QFile>
#include <QStringList>

#include <memory>

namespace rstest {

class CStandinClinic
{
public:
    ktest::CImagingServerStandin server;
    kprestclient::CHttpClient client;
    kalvora::CSettingData settings {nullptr};
    std::unique_ptr<kalvora::CRecordsetData> data;

    QString serverData() const { return ktest::environment().root() + QStringLiteral("/server"); }

    // Starts the stand-in (again, on the same data) with the switches given
    // and gives the client its address and a token.
    bool start(const QStringList& switches = {})
    {
        server.stop();
        if (!server.start(serverData(), switches))
            return false;
        const QString token = server.requestClientToken();
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(token);
        return !token.isEmpty();
    }

    // The hub works with this clinic; the images folder starts empty. The
    // MIME database is the machine's (the test's XDG folders hide it).
    void attach()
    {
        QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime"));
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
        data.reset(new kalvora::CRecordsetData(&client));
        kalvora::CCommonstore::getInstance().setRecordsetData(data.get());
        clearImagesFolder();
    }

    void detach()
    {
        kalvora::CCommonstore::getInstance().setRecordsetData(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        data.reset();
        server.stop();
    }
};

} // namespace rstest
