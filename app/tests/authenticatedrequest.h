#pragma once
// A GET through the data hub's HTTP client; true when the server accepted it,
// which tells whether the client holds a valid bearer token.

#include "capibase.h"
#include "hub/ccommonstore.h"
#include "settings/cgetsettingvalues.h"

#include <QEventLoop>
#include <QTimer>

inline bool authenticatedRequestWorks()
{
    auto* request = new kpquellarclient::settings::CGetSettingValues(kalvora::CCommonstore::getInstance().getHttpClient());
    request->section = QStringLiteral("Updater");
    bool ok = false;
    QEventLoop loop;
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    if (request->send() != 0) {
        delete request;
        return false;
    }
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    request->deleteLater();
    return ok;
}
