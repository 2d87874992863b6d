// The main program's information, account, setting and file requests on the
// wire: the path as sent and the results their replies give.
#include "auth/cgetping.h"
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "requesttable.h"
#include "ctestenvironment.h"
#include "fs/cgetsysfilesforthumbnailbytypeandname.h"
#include "info/cgetversions.h"
#include "settings/cgetsettingvaluesnoauth.h"
#include "settings/cgetsettingvaluesnoauthp2.h"
#include "x9ds/cgetuseraccountsbynamer2.h"
#include "zezedor/cgetrecordsetmodalities.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kpquellarclient;

namespace {

// One row of the table below. wire() calls make with the shared client, queues reply as the
// server's answer, sends, compares the path received with target and hands the finished request to
// check. Rows are brace-initialised, so the order of the members is the order of the values in
// each row.
struct SCase
{
    const char* name = nullptr;
    // Compared byte for byte with what the server received, so a row has to spell the path already
    // percent-encoded.
    QByteArray target;
    // Returns a request made with new; wire() takes ownership of it.
    std::function<CApiBase*(kprestclient::IHttpClient*)> make;
    QByteArray reply;
    // May be left empty with nullptr when the path alone matters.
    std::function<void(CApiBase*)> check;
};

// The cast has no run-time check. A row's check must name the same type its make creates, since a
// mismatch is undefined behaviour and not a failed comparison.
template <typename T>
T* as(CApiBase* r)
{
    return static_cast<T*>(r);
}

// For rows that need no parameters, or that want to see the path a request forms from its
// defaults.
template <typename T>
std::function<CApiBase*(kprestclient::IHttpClient*)> plain()
{
    return [](kprestclient::IHttpClient* c) { return new T(c); };
}

std::function<CApiBase*(kprestclient::IHttpClient*)> account(const QString& name)
{
    // Captures a copy of the name: the table keeps this function long after the reference passed
    // in has gone.
    return [=](kprestclient::IHttpClient* c) {
        auto* r = new x9ds::CGetUserAccountsByNameR2(c);
        r->accountName = name;
        return r;
    };
}

// Both values become path segments of their own. The row with section "%2" and key "%1" expects
// %252 and %251, so each percent sign is encoded and neither value is taken for a placeholder, as
// could happen if the path were filled by chained arg() calls.
std::function<CApiBase*(kprestclient::IHttpClient*)> settingValue(const QString& section, const QString& key)
{
    return [=](kprestclient::IHttpClient* c) {
        auto* r = new settings::CGetSettingValuesNoAuthP2(c);
        r->section = section;
        r->key = key;
        return r;
    };
}

const QVector<SCase>& cases()
{
    // Built once, on the first call. wire_data() and wire() therefore see the same rows, and an
    // index handed out by one stays valid in the other.
    static const QVector<SCase> table = {
        {"ping", "/api/v1/auth/ping", plain<auth::CGetPing>(), R"({"errorCode":0,"message":"pong"})",
         [](CApiBase* b) { QCOMPARE(as<auth::CGetPing>(b)->message, QStringLiteral("pong")); }},
        {"ping, empty reply", "/api/v1/auth/ping", plain<auth::CGetPing>(), "{}",
         [](CApiBase* b) {
             // A field absent from the reply reads as 0, so an empty object counts as success;
             // wire() also expects the finished flag to be true for this row.
             QCOMPARE(as<auth::CGetPing>(b)->errorCode, 0);
             QVERIFY(as<auth::CGetPing>(b)->message.isEmpty());
         }},
        {"versions", "/api/v1/info/versions", plain<info::CGetVersions>(),
         R"({"errorCode":0,"currentVersionName":"3.1","versions":[{"name":"3.1","url":"u","supportStatus":"ok"},{}]})",
         [](CApiBase* b) {
             auto* r = as<info::CGetVersions>(b);
             QCOMPARE(r->currentVersionName, QStringLiteral("3.1"));
             // The empty object at the end of the list counts as an entry: it is kept with empty
             // strings, not skipped.
             QCOMPARE(r->versions.size(), 2);
             QCOMPARE(r->versions.at(0).supportStatus, QStringLiteral("ok"));
             QVERIFY(r->versions.at(1).name.isEmpty() && r->versions.at(1).url.isEmpty());
         }},
        {"versions missing", "/api/v1/info/versions", plain<info::CGetVersions>(), R"({"errorCode":0})",
         [](CApiBase* b) { QVERIFY(as<info::CGetVersions>(b)->versions.isEmpty()); }},
        {"settings without token", "/api/v1/settings/settingvaluesnoauth/section/Third%20Party%2FIntegration",
         [](kprestclient::IHttpClient* c) {
             auto* r = new settings::CGetSettingValuesNoAuth(c);
             // The slash inside the value must arrive as %2F. Sent bare, it would split the
             // section into two path segments.
             r->section = QStringLiteral("Third Party/Integration");
             return r;
         },
         R"({"errorCode":0,"data":[{"section":"s","key":"k","value":"v","created":"c","updated":"u","comment":"m"},{}]})",
         [](CApiBase* b) {
             auto* r = as<settings::CGetSettingValuesNoAuth>(b);
             QCOMPARE(r->values.size(), 2);
             QCOMPARE(r->values.at(0).comment, QStringLiteral("m"));
             // The second entry is {} in the reply and still takes its place in the list.
             QVERIFY(r->values.at(1).section.isEmpty());
         }},
        {"settings without token, empty section", "/api/v1/settings/settingvaluesnoauth/section/",
         plain<settings::CGetSettingValuesNoAuth>(), R"({"errorCode":0})",
         [](CApiBase* b) { QVERIFY(as<settings::CGetSettingValuesNoAuth>(b)->values.isEmpty()); }},
        {"setting value without token", "/api/v1/settings/settingvaluesp2noauth/section/LogInSettings/key/is%20Enabled%2F%C3%B6",
         settingValue(QStringLiteral("LogInSettings"), QStringLiteral("is Enabled/ö")),
         R"({"errorCode":0,"data":[{"value":"true"}]})",
         [](CApiBase* b) { QCOMPARE(as<settings::CGetSettingValuesNoAuthP2>(b)->values.at(0).value, QStringLiteral("true")); }},
        {"setting value, percent signs stay values", "/api/v1/settings/settingvaluesp2noauth/section/%252/key/%251",
         settingValue(QStringLiteral("%2"), QStringLiteral("%1")), R"({"errorCode":0})", nullptr},
        {"account", "/api/v1/x9ds/useraccountsbynamer2/name/dr%20kim%2F%C3%B6", account(QStringLiteral("dr kim/ö")),
         R"({"errorCode":0,"accountInfo":{"strAccountName":"dr kim/ö","strAccountPasswd":"secret","strGrade":"Doctor",
             "strAccountStatus":"Active","dtPasswordUpdated":"2024-01-02","nFailedLoginCount":2,
             "bSharedContentsEdit":true,"bUserAccountEdit":false,"bPatientAddModify":true,"bDataAddModify":true,
             "bDataTransfer":true,"bDataExport":false,"bDataDel":true}})",
         [](CApiBase* b) {
             // Refers into the request itself, which wire() keeps alive until check has returned.
             const x9ds::SAccountInfo& a = as<x9ds::CGetUserAccountsByNameR2>(b)->account;
             QCOMPARE(a.strAccountName, QStringLiteral("dr kim/ö"));
             // The reply does carry "secret" here, so an empty string shows that the value was
             // discarded and not that it was absent.
             QVERIFY(a.strAccountPasswd.isEmpty()); // dropped on arrival
             QCOMPARE(a.strGrade, QStringLiteral("Doctor"));
             QCOMPARE(a.nFailedLoginCount, 2);
             // Two of the seven flags are false and five true, so a parser that gave them all one
             // value would fail here.
             QVERIFY(a.bSharedContentsEdit && !a.bUserAccountEdit && a.bPatientAddModify && a.bDataAddModify
                     && a.bDataTransfer && !a.bDataExport && a.bDataDel);
         }},
        {"account missing", "/api/v1/x9ds/useraccountsbynamer2/name/", account(QString()), R"({"errorCode":0})",
         [](CApiBase* b) {
             const x9ds::SAccountInfo& a = as<x9ds::CGetUserAccountsByNameR2>(b)->account;
             // Without accountInfo the account keeps its defaults. The unset name also leaves the
             // path ending in "/name/", with the slash kept.
             QVERIFY(a.strAccountName.isEmpty() && a.strGrade.isEmpty() && a.nFailedLoginCount == 0);
             // Every right must default to false, so that a reply without an account grants
             // nothing.
             QVERIFY(!a.bDataDel && !a.bDataExport && !a.bDataTransfer && !a.bDataAddModify && !a.bPatientAddModify
                     && !a.bUserAccountEdit && !a.bSharedContentsEdit);
         }},
        {"thumbnail", "/api/v1/fs/sysfilesforthumbnailbytypeandname/type/CONSULT%20X/name/a%20b%2Fc.png",
         [](kprestclient::IHttpClient* c) {
             auto* r = new fs::CGetSysfilesForThumbnailByTypeAndName(c);
             r->fileType = QStringLiteral("CONSULT X");
             // Type and name are encoded separately: "a b/c.png" becomes a%20b%2Fc.png and remains
             // one segment.
             r->fileName = QStringLiteral("a b/c.png");
             return r;
         },
         R"({"errorCode":0,"errorMessage":"made"})",
         [](CApiBase* b) { QCOMPARE(as<fs::CGetSysfilesForThumbnailByTypeAndName>(b)->errorMessage, QStringLiteral("made")); }},
        {"modalities", "/api/v1/zezedor/recordsetmodalities", plain<zezedor::CGetRecordsetModalities>(),
         R"({"errorCode":0,"modalities":[{"name":"Cephalo_Lateral","label":"Lateral Ceph"},{"name":"TMJ"}]})",
         [](CApiBase* b) {
             const auto& list = as<zezedor::CGetRecordsetModalities>(b)->modalities;
             QCOMPARE(list.size(), 2);
             QCOMPARE(list.at(0).label, QStringLiteral("Lateral Ceph"));
             // TMJ comes without a label. The label stays empty and is not filled from the name,
             // so a caller who wants a fallback has to supply it.
             QVERIFY(list.at(1).label.isEmpty());
         }},
        {"modalities missing", "/api/v1/zezedor/recordsetmodalities", plain<zezedor::CGetRecordsetModalities>(), "{}",
         [](CApiBase* b) { QVERIFY(as<zezedor::CGetRecordsetModalities>(b)->modalities.isEmpty()); }},
    };
    return table;
}

} // namespace

// Runs the table against one local server and one client shared by all rows, then covers the
// refused reply separately, because wire() expects each of its requests to succeed.
class TestMainRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure here ends the set-up, and Qt Test then skips the remaining tests instead of
        // running them without a server.
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }

    // Qt Test calls this before wire() to create the rows; each carries the index that wire()
    // looks up in cases().
    void wire_data() { ktest::addCaseRows(cases()); }
    void wire()
    {
        QFETCH(int, index);
        const SCase& c = cases().at(index);
        // Frees the request on every way out, including the early returns hidden in the QVERIFY
        // and QCOMPARE macros.
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        const QVariantList finished = ktest::sendOnce(m_server, request.get(), c.reply);
        // A failed check inside sendOnce() returns from that function alone. Without this test the
        // row would go on and index a result list that may be empty.
        if (QTest::currentTestFailed())
            return;
        // The first signal argument is the success flag.
        QVERIFY(finished.at(0).toBool());
        QCOMPARE(m_server.last().method, QByteArray("GET"));
        QCOMPARE(m_server.last().target, c.target);
        QVERIFY(m_server.last().body.isEmpty());
        // Calling an empty std::function throws, and the percent sign row has no check.
        if (c.check)
            c.check(request.get());
    }

    // A 401 reply finishes with false, yet its body is still parsed: errorCode becomes 12, from
    // the JSON and not from the HTTP status. The password must be dropped on this path as well.
    void refusedReplyIsAFailure()
    {
        m_server.clear();
        m_server.enqueueBytes(401, R"({"errorCode":12,"accountInfo":{"strAccountName":"x","strAccountPasswd":"p"}})",
                              "application/json");
        x9ds::CGetUserAccountsByNameR2 request(&m_client);
        request.accountName = QStringLiteral("x");
        // Set up before send(), so the signal cannot be missed.
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        // Zero means that the request was started; its outcome comes later through the signal.
        QCOMPARE(request.send(), 0);
        QVERIFY(finished.wait(5000));
        QVERIFY(!finished.at(0).at(0).toBool());
        QCOMPARE(request.errorCode, 12);
        QVERIFY(request.account.strAccountPasswd.isEmpty());
    }

private:
    // Declared before the client, so the client is destroyed first and the server is still there
    // at that point.
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
};

KALVORA_TEST_GUILESS_MAIN(TestMainRequests)
#include "test_mainrequests.moc"
