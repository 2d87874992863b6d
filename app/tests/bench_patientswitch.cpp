// Wall time of a patient switch on a slow server: the main window on the run's
// stand-ins, K0001 chosen, the imaging server restarted answering every
// request late (--reply-delay), then a click on K0002's row in the patient
// list. Prints the time from the click to K0002 loaded (its recordsets and
// image lists) with neither busy animation nor wait cursor shown, in units
// of the reply delay, and how
// many requests of the switch repeated one sent before in it (same method,
// path and body), from the stand-in's request log. Nothing is printed when the
// switch did not reach K0002.
//   runscenario.py <source> <build> bench/patientSwitchTimed
// KALVORA_BENCH_REPLY_DELAY sets the delay in seconds (default 0.5).
#include "clinicday.h"
#include "daystore.h"
#include "dayverdict.h"
#include "startup/programsetup.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTableWidget>
#include <QtTest>

#include <cstdio>

namespace {

// The user waits while the busy animation or the wait cursor shows.
bool waitShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor && cursor->shape() == Qt::WaitCursor)
        return true;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("CAnimationProgress") && window->isVisible())
            return true;
    return false;
}

// A request as the server saw it: method, path as sent and JSON body.
QString requestKey(const QJsonObject& entry)
{
    return entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
           + entry.value(QStringLiteral("path")).toString() + QLatin1Char(' ')
           + QString::fromUtf8(QJsonDocument(entry.value(QStringLiteral("body")).toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

namespace clinicday {

class CPatientSwitchBench : public CClinicDay
{
    Q_OBJECT
private slots:
    void patientSwitchTimed()
    {
        bool ok = false;
        double delay = qEnvironmentVariable("KALVORA_BENCH_REPLY_DELAY").toDouble(&ok);
        if (!ok || delay <= 0)
            delay = 0.5;
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(stopServer());
        QVERIFY2(startServer({QStringLiteral("--reply-delay"), QString::number(delay)}), qPrintable(m_server.errorText()));

        QTableWidget* list = patientList();
        QVERIFY(list);
        const QList<QTableWidgetItem*> found = list->findItems(QStringLiteral("K0002"), Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        const int from = requestCount();
        QElapsedTimer clock;
        clock.start();
        // When each request of the switch came in and when the user no longer
        // waited (K0002 loaded, no busy animation or wait cursor), to the 20 ms;
        // the watch runs also in the loops the switch waits in.
        QVector<qint64> arrived;
        qint64 logSize = QFileInfo(requestLog()).size();
        qint64 done = -1;
        int duringSwitch = -1;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (done < 0 && !waitShown() && apptest::CTabDriver::patientLoadedNow(QStringLiteral("K0002"))) {
                done = clock.elapsed();
                duringSwitch = requestCount() - from;
            }
            const qint64 logged = QFileInfo(requestLog()).size();
            if (logged == logSize)
                return;
            logSize = logged;
            for (int n = requestCount() - from; arrived.size() < n;)
                arrived << clock.elapsed();
        });
        watch.start(20);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(found.first()).center());
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0002"), 600000));
        const qint64 clickHandled = clock.elapsed();
        QVERIFY(QTest::qWaitFor([&done] { return done >= 0; }, 600000));
        watch.stop();
        const qint64 elapsed = done;
        QTRY_COMPARE(headerOf(QStringLiteral("Patient")), QStringLiteral("K0002"));
        // The requests the switch set off, also those that come after it shows.
        m_tabs->settled(QStringLiteral("Patient"));

        const QList<QJsonObject> sent = requestsSince(from);
        QVERIFY(!sent.isEmpty());
        QMap<QString, int> seen;
        int repeated = 0;
        int maxInFlight = 0;
        for (const QJsonObject& entry : sent) {
            const int count = ++seen[requestKey(entry)];
            if (count > 1)
                ++repeated;
            maxInFlight = qMax(maxInFlight, entry.value(QStringLiteral("inFlight")).toInt());
        }
        for (int i = 0; i < sent.size(); ++i) {
            if (i == duringSwitch)
                std::printf("  -- the switch shown done --\n");
            std::printf("  %6s ms  %s (in flight %d)\n",
                        i < arrived.size() ? qPrintable(QString::number(arrived.at(i))) : "after",
                        qPrintable(requestKey(sent.at(i)).left(140)), sent.at(i).value(QStringLiteral("inFlight")).toInt());
        }
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            if (it.value() > 1)
                std::printf("repeated %d times: %s\n", it.value(), qPrintable(it.key()));
        std::printf("reply delay %.0f ms, %d requests, at most %d in flight\n", delay * 1000.0, int(sent.size()),
                    maxInFlight);
        std::printf("the click's handling ended after %lld ms\n", clickHandled);
        std::printf("switch K0001 -> K0002: %lld ms\n", elapsed);
        std::printf("ratio switch / reply delay: %.2f (target at most 2.5)\n", double(elapsed) / (delay * 1000.0));
        std::printf("identical requests in the switch: %d (target 0)\n", repeated);
        std::fflush(stdout);
    }
};

} // namespace clinicday

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kalvora::prepareProgram();
    clinicday::CPatientSwitchBench bench;
    return clinicday::reportVerdict("patientSwitchTimed", QTest::qExec(&bench, argc, argv));
}

#include "bench_patientswitch.moc"
