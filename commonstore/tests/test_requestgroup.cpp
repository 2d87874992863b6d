// The request group against the recording loopback server: what each wait
// hands back when all succeed, one fails, one times out, the server goes away
// half way or refuses a token in the middle; and that no click or key is
// handled while a wait runs.
#include "crecordinghttpserver.h"
#include "transfer/crequestgroup.h"
#include "ctestenvironment.h"

#include "capibase.h"
#include "chttpclient.h"
#include "patient/x9ds/cgetpatientsbychartnor2.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using kalvora::CRequestGroup;
using kprestclient::CHttpClient;

Q_DECLARE_METATYPE(CRequestGroup::EWaitFor)

namespace {

// The chart number a request of the group asked for: its path's last part.
QByteArray chartOf(const ktest::SRecordedRequest& request) { return request.path.mid(request.path.lastIndexOf('/') + 1); }

// The patient's record as the server answers it, with `errorCode`.
QByteArray patientReply(const ktest::SRecordedRequest& request, int errorCode)
{
    return "{\"errorCode\":" + QByteArray::number(errorCode) + ",\"patientInfo\":{\"strChartNo\":\"" + chartOf(request) + "\"}}";
}

} // namespace

class TestRequestGroup : public QObject
{
    Q_OBJECT

    ktest::CRecordingHttpServer m_server;
    CHttpClient m_client;
    // Per chart number: the reply's delay and "errorCode"; silent when the delay is negative.
    QHash<QByteArray, QPair<int, int>> m_replies;

    // A read of the patient `chartNo`, its own time-out far past every wait here.
    kpquellarclient::CApiBase* read(const char* chartNo)
    {
        auto* request = new kpquellarclient::x9ds::CGetPatientsByChartNoR2(&m_client);
        request->chartNo = QString::fromLatin1(chartNo);
        request->setTimeout(20000);
        return request;
    }
    void reply(const char* chartNo, int delayMs, int errorCode = 0) { m_replies.insert(chartNo, {delayMs, errorCode}); }
    void answerAsScripted()
    {
        m_server.setResponder([this](const ktest::SRecordedRequest& request) {
            ktest::SScriptedReply answer;
            const QPair<int, int> scripted = m_replies.value(chartOf(request), {0, 0});
            answer.silent = scripted.first < 0;
            answer.delayMs = qMax(0, scripted.first);
            answer.body = patientReply(request, scripted.second);
            return answer;
        });
    }
    static int elapsedOf(const std::function<void()>& call)
    {
        QElapsedTimer clock;
        clock.start();
        call();
        return int(clock.elapsed());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
    }
    void init()
    {
        m_server.clear();
        m_replies.clear();
        answerAsScripted();
    }

    // Every read answered: one result with each member's success, its
    // handler run once, in the time of the slowest.
    void allSucceed()
    {
        reply("A", 150);
        reply("B", 50);
        reply("C", 100);
        CRequestGroup group;
        QStringList answered;
        for (const char* chart : {"A", "B", "C"})
            group.add(read(chart), QString::fromLatin1(chart), [&answered, chart](bool ok, int net, int code) {
                answered << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(chart)).arg(ok).arg(net).arg(code);
            });
        CRequestGroup::SResult result;
        const int took = elapsedOf([&] { result = group.wait(5000); });
        QVERIFY(result.succeeded());
        QCOMPARE(result.members, QVector<int>({0, 1, 2}));
        QCOMPARE(result.count(CRequestGroup::eSucceeded), 3);
        QCOMPARE(result.firstFailure(), -1);
        QCOMPARE(answered, QStringList({"B 1 0 0", "C 1 0 0", "A 1 0 0"}));
        QCOMPARE(m_server.requestCount(), 3);
        QVERIFY2(took >= 140 && took < 2000, qPrintable(QString::number(took)));
        // Nothing is left to wait for: the next wait returns at once.
        QVERIFY(elapsedOf([&] { QVERIFY(group.wait(5000).succeeded()); }) < 50);
    }

    // One read refused by the server: its failure with the server's code, and
    // where the wait returns by its mode.
    void oneFails_data()
    {
        QTest::addColumn<CRequestGroup::EWaitFor>("mode");
        QTest::addColumn<bool>("othersEnded");
        QTest::newRow("all") << CRequestGroup::eAll << true;
        QTest::newRow("first failure") << CRequestGroup::eFirstFailure << false;
        QTest::newRow("any") << CRequestGroup::eAny << false;
    }
    void oneFails()
    {
        QFETCH(CRequestGroup::EWaitFor, mode);
        QFETCH(bool, othersEnded);
        reply("A", 600);
        reply("B", 30, 9100);
        reply("C", 600);
        CRequestGroup group;
        for (const char* chart : {"A", "B", "C"})
            group.add(read(chart), QString::fromLatin1(chart));
        const CRequestGroup::SResult result = group.wait(5000, mode);
        QCOMPARE(result.firstFailure(), 1);
        QCOMPARE(result.outcomes.at(1).state, CRequestGroup::eFailed);
        QCOMPARE(result.outcomes.at(1).name, QStringLiteral("B"));
        QCOMPARE(result.outcomes.at(1).errorCode, 9100);
        QVERIFY(!result.succeeded());
        QCOMPARE(result.outcomes.at(0).ended(), othersEnded);
        QCOMPARE(result.outcomes.at(2).ended(), othersEnded);
        if (othersEnded)
            QCOMPARE(result.count(CRequestGroup::eSucceeded), 2);
        // Those still running are not cut by a wait that returned by its mode.
        QVERIFY(group.wait(5000).outcomes.at(2).succeeded());
    }

    // One read never answered: the wait returns at its deadline with that one
    // timed out and aborted (its handler never runs), the others answered.
    void oneTimesOut()
    {
        reply("A", 20);
        reply("B", -1);
        reply("C", 40);
        CRequestGroup group;
        int handled = 0;
        for (const char* chart : {"A", "B", "C"})
            group.add(read(chart), QString::fromLatin1(chart), [&handled](bool, int, int) { ++handled; });
        CRequestGroup::SResult result;
        const int took = elapsedOf([&] { result = group.wait(400); });
        // A coarse timer may fire a little early.
        QVERIFY2(took >= 360 && took < 3000, qPrintable(QString::number(took)));
        QCOMPARE(result.outcomes.at(0).state, CRequestGroup::eSucceeded);
        QCOMPARE(result.outcomes.at(1).state, CRequestGroup::eTimedOut);
        QCOMPARE(result.outcomes.at(2).state, CRequestGroup::eSucceeded);
        QCOMPARE(result.firstFailure(), 1);
        QTest::qWait(100);
        QCOMPARE(handled, 2);
        QVERIFY(!group.isPending(1));
    }

    // The server goes away while one read waits for its answer: that read
    // fails with a network error at once, not at the deadline.
    void serverStopsHalfWay()
    {
        auto peer = std::make_unique<ktest::CRecordingHttpServer>();
        QVERIFY(peer->start());
        CHttpClient client;
        client.setBaseUrl(peer->baseUrl());
        int answered = 0;
        peer->setResponder([&answered](const ktest::SRecordedRequest& request) {
            ktest::SScriptedReply answer;
            answer.silent = chartOf(request) == "C";
            answer.body = patientReply(request, 0);
            ++answered;
            return answer;
        });
        CRequestGroup group;
        for (const char* chart : {"A", "B", "C"}) {
            auto* request = new kpquellarclient::x9ds::CGetPatientsByChartNoR2(&client);
            request->chartNo = QString::fromLatin1(chart);
            request->setTimeout(20000);
            group.add(request, QString::fromLatin1(chart));
        }
        connect(&group, &CRequestGroup::signalMemberEnded, this, [&] {
            if (group.result().count(CRequestGroup::eSucceeded) == 2 && peer)
                QTimer::singleShot(20, this, [&] { peer.reset(); });
        });
        CRequestGroup::SResult result;
        const int took = elapsedOf([&] { result = group.wait(10000); });
        QVERIFY2(took < 5000, qPrintable(QString::number(took)));
        QCOMPARE(answered, 3);
        QCOMPARE(result.count(CRequestGroup::eSucceeded), 2);
        QCOMPARE(result.outcomes.at(2).state, CRequestGroup::eFailed);
        QVERIFY(result.outcomes.at(2).networkError != 0);
    }

    // A token refused in the middle of the wait is renewed once and the read
    // sent again: the group sees only its success.
    void tokenRenewedInTheMiddle()
    {
        reply("A", 20);
        reply("C", 200);
        m_client.setBearerToken(QStringLiteral("first"));
        QObject owner;
        int renewals = 0;
        m_client.setTokenRenewer(&owner, [&](std::function<void(int)> done) {
            ++renewals;
            m_client.setBearerToken(QStringLiteral("second"));
            done(1);
        });
        bool refused = false;
        m_server.setResponder([this, &refused](const ktest::SRecordedRequest& request) {
            ktest::SScriptedReply answer;
            answer.delayMs = m_replies.value(chartOf(request), {50, 0}).first;
            answer.body = patientReply(request, 0);
            if (chartOf(request) == "B" && !refused) {
                refused = true;
                answer.status = 401;
                answer.body = QByteArrayLiteral("{\"errorCode\":401}");
            }
            return answer;
        });
        CRequestGroup group;
        for (const char* chart : {"A", "B", "C"})
            group.add(read(chart), QString::fromLatin1(chart));
        const CRequestGroup::SResult result = group.wait(5000);
        m_client.clearTokenRenewer(&owner);
        m_client.clearBearerToken();
        QVERIFY(result.succeeded());
        QCOMPARE(renewals, 1);
        QCOMPARE(m_server.requestCount(), 4);
        QByteArrayList again;
        for (const ktest::SRecordedRequest& request : m_server.requests())
            if (chartOf(request) == "B")
                again << request.header("Authorization");
        QCOMPARE(again, QByteArrayList({"Bearer first", "Bearer second"}));
    }

    // A click and a key sent while the wait runs are not handled, during the
    // wait or after it, and the busy cursor shows; afterwards input works again.
    void inputHeldWhileWaiting()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Go"), &window); // the window owns both
        auto* edit = new QLineEdit(&window);
        edit->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        edit->setFocus();

        reply("A", 300);
        CRequestGroup group;
        const int step = group.addStep(QStringLiteral("step"));
        group.add(read("A"), QStringLiteral("A"));
        bool busy = false;
        int clicksDuring = -1;
        QTimer::singleShot(60, this, [&] {
            busy = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(edit, Qt::Key_X);
            clicksDuring = clicks;
        });
        QTimer::singleShot(120, this, [&] { group.finish(step, true); });
        const CRequestGroup::SResult result = group.wait(5000);
        QVERIFY(result.succeeded());
        QVERIFY(busy);
        QCOMPARE(clicksDuring, 0);
        QCOMPARE(clicks, 0);
        QCOMPARE(edit->text(), QString());
        QVERIFY(!QApplication::overrideCursor());

        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_X);
        QCOMPARE(clicks, 1);
        QCOMPARE(edit->text(), QStringLiteral("x"));
    }

    // A box raised inside a wait (a question from a finish) is answered by a
    // key and a click while the wait still runs; a click on the window behind
    // it, during the box and after it in the same wait, is not handled.
    void boxInsideWaitIsAnswered()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Go"), &window); // the window owns it
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });

        reply("A", 20);
        reply("B", 600);
        CRequestGroup group;
        int answer = -1;
        QString typed;
        int clicksDuringBox = -1;
        bool arrowOverBox = false;
        bool boxClosedInWait = false;
        int clicksAfterBox = -1;
        group.add(read("A"), QStringLiteral("A"), [&](bool, int, int) {
            QDialog box(&window);
            auto* edit = new QLineEdit(&box); // the box owns both
            auto* yes = new QPushButton(QStringLiteral("Yes"), &box);
            yes->move(0, 40);
            connect(yes, &QPushButton::clicked, &box, &QDialog::accept);
            // Unanswered, it gives up instead of hanging the test.
            QTimer::singleShot(3000, &box, &QDialog::reject);
            QTimer::singleShot(100, &box, [&] {
                QTest::mouseClick(button, Qt::LeftButton);
                clicksDuringBox = clicks;
                arrowOverBox = QApplication::overrideCursor()
                               && QApplication::overrideCursor()->shape() == Qt::ArrowCursor;
                QTest::keyClick(edit, Qt::Key_Y);
                QTest::mouseClick(yes, Qt::LeftButton);
            });
            answer = box.exec();
            typed = edit->text();
            QTimer::singleShot(50, this, [&] {
                boxClosedInWait = group.isPending(1);
                QTest::mouseClick(button, Qt::LeftButton);
                clicksAfterBox = clicks;
            });
        });
        group.add(read("B"), QStringLiteral("B"));
        const CRequestGroup::SResult result = group.wait(5000);
        QVERIFY(result.succeeded());
        QCOMPARE(answer, int(QDialog::Accepted));
        QCOMPARE(typed, QStringLiteral("y"));
        QVERIFY(arrowOverBox);
        QCOMPARE(clicksDuringBox, 0);
        QVERIFY(boxClosedInWait);
        QCOMPARE(clicksAfterBox, 0);
        QCOMPARE(clicks, 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A wait for some members only: it returns when they ended and cuts only
    // them at its deadline; a step is ended by its caller.
    void waitForSome()
    {
        reply("A", 20);
        reply("B", -1);
        CRequestGroup group;
        const int a = group.add(read("A"), QStringLiteral("A"));
        const int b = group.add(read("B"), QStringLiteral("B"));
        const int step = group.addStep(QStringLiteral("step"));
        QVERIFY(group.wait(3000, CRequestGroup::eAll, {a}).succeeded());
        QVERIFY(group.isPending(b));
        QTimer::singleShot(30, this, [&] { group.finish(step, false, 0, 7); });
        const CRequestGroup::SResult stepped = group.wait(3000, CRequestGroup::eAll, {step});
        QCOMPARE(stepped.outcomes.at(0).state, CRequestGroup::eFailed);
        QCOMPARE(stepped.outcomes.at(0).errorCode, 7);
        QVERIFY(group.isPending(b));
        QCOMPARE(group.wait(100, CRequestGroup::eAll, {b}).outcomes.at(0).state, CRequestGroup::eTimedOut);
        // A refused send ends its member at once.
        auto* refused = new kpquellarclient::x9ds::CGetPatientsByChartNoR2(nullptr);
        QCOMPARE(group.outcome(group.add(refused, QStringLiteral("none"))).state, CRequestGroup::eNotSent);
    }
};

KALVORA_TEST_MAIN(TestRequestGroup)
#include "test_requestgroup.moc"
