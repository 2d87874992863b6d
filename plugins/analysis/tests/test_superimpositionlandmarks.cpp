// The landmark list's superimposition set: read from the imaging server
// stand-in, and the failures (no answer, error reply, refused send) against
// the recording server, each told to the user once with the rows kept.
#include "analysisfixture.h"
#include "ccontrolitemlandmarklist.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "uifxtypes.h"

#include "chttpclient.h"

#include <QCheckBox>
#include <QListWidget>
#include <QtTest>

using analysistest::CAnalysisFixture;

namespace {

// Passed to setSimpleLandmarkList by both tests, so the two tests differ only in which server
// answers.
const QString kModality = QStringLiteral("Cephalo_SMV");

// Keeps the list's own row order, so the comparisons below fail on a moved or doubled row as well
// as on a missing one.
QStringList shownTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The list in simple mode with the superimposition set asked for.
QStringList superimpositionRows(CControlitemLandmarkList& list)
{
    // Both switches are on before setSimpleLandmarkList asks for the rows. The check box is found
    // by its object name, so renaming it makes findChild return null here.
    list.setExtraLandmarkChecksEnabled(true);
    list.findChild<QCheckBox*>(QStringLiteral("chkSuperimposition"))->setChecked(true);
    list.setSimpleLandmarkList(kModality, QStringLiteral("Steiner"));
    return shownTexts(list.getList());
}

// A good first answer with one name, which brings the list to its second request, for the
// definition. The rows with kind 1 and 3 need it to fail at that later step.
QByteArray namesReply()
{
    return QByteArrayLiteral(R"({"errorCode":0,"superimpositions":[{"name":"SN","label":"S-N","userAdded":false}]})");
}

} // namespace

class TestSuperimpositionLandmarks : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    QString m_token;

private slots:
    void initTestCase()
    {
        kalvoraInitUifxResources();
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    void definitionsFromTheServer()
    {
        CAnalysisFixture fixture;
        kprestclient::CHttpClient client;
        client.setBaseUrl(m_standin.baseUrl());
        client.setBearerToken(m_token);
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        CLogCapture log({QStringLiteral("CommonModule"), QStringLiteral("Analysis")});
        CMessageBoxWatcher messages;
        CControlitemLandmarkList list;
        // "SN": its guideline's constructed point gives S, N and Me once each,
        // then A-Point, B-Point, Pogonion; "FH", whose guideline the registry lacks, still adds Po and Or.
        QCOMPARE(superimpositionRows(list), (QStringList{"S", "N", "Me", "A-Point", "B-Point", "Pogonion", "Po", "Or"}));
        QVERIFY(log.contains(QStringLiteral("Resuest superimpostionP2 succeeded: 2")));
        QVERIFY(log.contains(QStringLiteral("Superimposition Name : FH")));
        QVERIFY(messages.texts.isEmpty());
        // The store was given the address of a local client, so it is cleared before that client
        // goes out of scope.
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    }

    // The kind says where the exchange breaks: 0 and 2 at the names request, 1 and 3 at the
    // definition request, 4 before anything is sent.
    void failures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("names unanswered") << 0 << "CGetSuperimpositionsP2 : Not responding";
        QTest::newRow("definition unanswered") << 1 << "CGetSuperimpositions : Not responding";
        QTest::newRow("error reply") << 2 << "Error Code (7)";
        QTest::newRow("definition error") << 3 << "Failed to get the superimpostion. : 9";
        QTest::newRow("send refused") << 4 << "Failed to request superimpositionsP2";
    }

    void failures()
    {
        QFETCH(int, kind);
        QFETCH(QString, logLine);
        CAnalysisFixture fixture;
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        ktest::SScriptedReply names;
        names.body = namesReply();
        ktest::SScriptedReply silence;
        silence.silent = true;
        ktest::SScriptedReply failed;
        // The two codes differ so that the log line shows which request failed: 7 for the names, 9
        // for the definition.
        failed.body = kind == 2 ? QByteArrayLiteral(R"({"errorCode":7})") : QByteArrayLiteral(R"({"errorCode":9})");
        // Replies are queued in the order of the requests, names first and then the definition.
        switch (kind) {
        case 0: server.enqueue(silence); break;
        case 1: server.enqueue(names); server.enqueue(silence); break;
        case 2: server.enqueue(failed); break;
        case 3: server.enqueue(names); server.enqueue(failed); break;
        default: break;
        }
        // Without a client the request refuses to send.
        kalvora::CCommonstore::getInstance().setHttpClient(kind == 4 ? nullptr : &client);
        CLogCapture log({QStringLiteral("CommonModule"), QStringLiteral("Analysis")});
        CMessageBoxWatcher messages;
        CControlitemLandmarkList list;
        // For kinds 1 and 3 the name SN has already arrived, yet no half-built superimposition row
        // may show: the list is S and N in each case.
        QCOMPARE(superimpositionRows(list), (QStringList{"S", "N"}));
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(QLatin1Char('\n'))));
        // Exactly one message, so a failure reported at two levels would be caught here.
        QCOMPARE(messages.texts.size(), 1);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    }
};

KALVORA_TEST_MAIN(TestSuperimpositionLandmarks)
#include "test_superimpositionlandmarks.moc"
