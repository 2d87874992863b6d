// The profilogram's normal-data request on the wire and the records its
// replies give, against the recording loopback server.
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "requesttable.h"
#include "zezedor/cgetprofilogramnormaldata.h"
#include "ctestenvironment.h"

#include <QtTest>

using kpquellarclient::zezedor::CGetProfilogramNormalData;
using kpquellarclient::zezedor::SProfilogramNormalData;

// The reply table carries whole record lists as a column, and QtTest moves column values through
// QVariant, so the vector type has to be declared as a metatype before addColumn and QFETCH name
// it. The macro belongs at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QVector<SProfilogramNormalData>)

namespace {

// Builds an expected record with every field that reply() compares set by hand. Gender is the
// number the reply's letter is read into: the rows pair "M" with 0, "F" with 1, "O" with 2 and
// anything else with -1.
SProfilogramNormalData point(int gender, double age, const char* name, double x, double y)
{
    SProfilogramNormalData d;
    d.gender = gender;
    d.age = age;
    d.landmarkName = QString::fromLatin1(name);
    d.posX = x;
    d.posY = y;
    return d;
}

} // namespace

class TestProfilogramRequest : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    // Declared after the server, so it is destroyed first and the server outlives the client that
    // talks to it.
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        // reply() looks for this token in the Authorization header, as "Bearer t0k"; the two must
        // change together.
        m_client.setBearerToken(QStringLiteral("t0k"));
    }

    void defaults()
    {
        const SProfilogramNormalData d;
        // The default is -1 and not 0, because 0 is what "M" is read into: a record without a
        // gender must not pass for a male one.
        QCOMPARE(d.gender, -1);
        QCOMPARE(d.age, 0.0);
        QVERIFY(d.landmarkName.isEmpty());
        CGetProfilogramNormalData request(&m_client);
        QCOMPARE(request.errorCode(), 0);
        QVERIFY(request.getNormalData().isEmpty());
    }

    void reply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QVector<SProfilogramNormalData>>("records");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty array") << QByteArray(R"({"errorCode":0,"normalData":[]})") << 0
                                     << QVector<SProfilogramNormalData>() << true;
        // A missing errorCode counts as 0 and a missing normalData as an empty list, so even an
        // empty object is a success.
        QTest::newRow("no errorCode, no array") << QByteArray("{}") << 0 << QVector<SProfilogramNormalData>() << true;
        QTest::newRow("one record")
            << QByteArray(R"({"errorCode":0,"normalData":[{"landmarkName":"Sella","posX":12.5,"posY":30.5,"age":10.5,"gender":"F"}]})")
            << 0 << QVector<SProfilogramNormalData>({point(1, 10.5, "Sella", 12.5, 30.5)}) << true;
        // Only the exact letters "M", "F" and "O" count, so "m" and "Female" both give -1. In
        // record A the text "12" for posX is not converted and leaves 0.0, while the number 1 for
        // posY is read.
        QTest::newRow("gender codes whole and case-sensitive, text numbers ignored")
            << QByteArray(R"({"normalData":[{"landmarkName":"A","gender":"m","posX":"12","posY":1,"age":8.5},
                {"landmarkName":"B","gender":"Female","posX":2,"posY":3,"age":8.5},
                {"landmarkName":"C","gender":"O","posX":-1,"posY":-2,"age":18.5},
                {"landmarkName":"D","gender":"M","posX":0.25,"posY":0,"age":12.5}]})")
            << 0
            << QVector<SProfilogramNormalData>({point(-1, 8.5, "A", 0.0, 1.0), point(-1, 8.5, "B", 2, 3),
                                                point(2, 18.5, "C", -1, -2), point(0, 12.5, "D", 0.25, 0)})
            << true;
        // The bare 7 between the two objects gives a default record instead of being skipped, so
        // the result has three entries and each keeps its index in the reply. Neither Menton
        // replaces the other, and the missing posY stays 0.
        QTest::newRow("order and duplicates kept, non-objects appended as defaults")
            << QByteArray(R"({"normalData":[{"landmarkName":"Menton","gender":"M","posX":1,"age":8.5},7,
                {"landmarkName":"Menton","gender":"M","posX":2,"age":8.5}]})")
            << 0
            << QVector<SProfilogramNormalData>({point(0, 8.5, "Menton", 1, 0), SProfilogramNormalData(),
                                                point(0, 8.5, "Menton", 2, 0)})
            << true;
        // The records are read, but the request reports the failure.
        QTest::newRow("server error code")
            << QByteArray(R"({"errorCode":9001,"normalData":[{"landmarkName":"N","gender":"F","posX":1,"posY":2,"age":16.5}]})")
            << 9001 << QVector<SProfilogramNormalData>({point(1, 16.5, "N", 1, 2)}) << false;
    }
    void reply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, errorCode);
        QFETCH(QVector<SProfilogramNormalData>, records);
        QFETCH(bool, ok);
        CGetProfilogramNormalData request(&m_client);
        // The returned list holds the arguments of the finished signal; its first is the success
        // flag compared at the end. A failed check inside the helper leaves only the helper, so
        // the test state is asked before going on.
        const QVariantList finished = ktest::sendOnce(m_server, &request, reply);
        if (QTest::currentTestFailed())
            return;
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.target, QByteArray("/api/v1/zezedor/profilogramnormaldata"));
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer t0k"));
        QVERIFY(r.body.isEmpty());
        QCOMPARE(request.errorCode(), errorCode);
        const QVector<SProfilogramNormalData> got = request.getNormalData();
        // The sizes are compared first: a mismatch ends the test here, so the loop cannot index
        // past the end of the expected records.
        QCOMPARE(got.size(), records.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).gender, records.at(i).gender);
            // QCOMPARE compares doubles with a small relative tolerance, so ages and positions
            // need not match to the last bit.
            QCOMPARE(got.at(i).age, records.at(i).age);
            QCOMPARE(got.at(i).landmarkName, records.at(i).landmarkName);
            QCOMPARE(got.at(i).posX, records.at(i).posX);
            QCOMPARE(got.at(i).posY, records.at(i).posY);
        }
        QCOMPARE(finished.first().toBool(), ok);
    }
};

KALVORA_TEST_MAIN(TestProfilogramRequest)
#include "test_profilogramrequest.moc"
