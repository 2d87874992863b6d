// Progress, abort and the stall watchdog: the upload runs on a worker thread
// as the analysis plug-in runs it, against the object storage stand-in, whose
// stall switch stops reading a body and keeps the connection open.
// The watchdog ticks every 200 ms in this test (KALVORA_WAIT_S3TICK).

#include "bucketlinkfixture.h"
#include "ctestenvironment.h"
#include "logcapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFuture>
#include <QMutex>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

using namespace bucketlinktest;

namespace {

// Must match the tick that the environment sets for the watchdog, because waits and lower time
// bounds are computed from it: three ticks are 600 ms.
constexpr int kTickMs = 200;
constexpr int kBigFile = 48 * 1024 * 1024; // more than loopback buffers take in
// Generous bounds for a loaded machine; the watchdog's own ticks are what is tested.
constexpr int kWaitMs = 20000;

} // namespace

// The certificates and both stores are set up once and shared by the cases, so objects stay in the
// buckets from one case to the next. Cases therefore upload under their own object names; the log
// capture is renewed for each case.
class TestBucketlinkWatchdog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noWatchdogForZeroOrLess_data();
    void noWatchdogForZeroOrLess();
    void firesAtTheNthTickWithoutProgress();
    void stalledUploadIsStopped();
    void signalCarriesEachPercentOnce();
    void dialogFollowsOnlyWhenCaughtUp_data();
    void dialogFollowsOnlyWhenCaughtUp();
    void abortBeforeFirstOperation();
    void abortStopsRunningUpload();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString bigFile();

    // Declared first and so destroyed last, after the stores that were started on folders inside
    // it.
    QTemporaryDir m_dir;
    ktest::CTestPki m_pki;
    ktest::CObjectStoreStandin m_store;
    ktest::CObjectStoreStandin m_stalling;
    std::unique_ptr<CLogCapture> m_log;
};

// The order matters: both stores are started with the certificates, so these have to exist first.
// A failed check here makes Qt Test skip the cases.
void TestBucketlinkWatchdog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_pki.create(path(QStringLiteral("pki"))), qPrintable(m_pki.errorText()));
    QVERIFY(m_pki.trustInDefaultConfiguration());
    QVERIFY2(m_store.start(path(QStringLiteral("store")), &m_pki), qPrintable(m_store.errorText()));
    // This store stops reading after 2 MiB (2097152 bytes), far below the 48 MiB of the big file,
    // so an upload to it cannot complete and has to be ended from the client's side.
    QVERIFY2(m_stalling.start(path(QStringLiteral("stalling")), &m_pki,
                              {QStringLiteral("--stall-after"), QString::number(2 * 1024 * 1024),
                               QStringLiteral("--stall-hold"), QStringLiteral("60")}),
             qPrintable(m_stalling.errorText()));
}

void TestBucketlinkWatchdog::init()
{
    // A fresh capture per case lets the cases compare the whole list of lines or its exact size.
    m_log = std::make_unique<CLogCapture>(QStringList {QStringLiteral("AwsS3")});
}

void TestBucketlinkWatchdog::cleanup()
{
    m_log.reset();
}

// QFileInfo reports size 0 for a missing file, so the first call writes the 48 MiB and later calls
// reuse them as long as the size still matches.
QString TestBucketlinkWatchdog::bigFile()
{
    const QString local = path(QStringLiteral("big.bin"));
    if (QFileInfo(local).size() != kBigFile)
        writeFile(local, randomBytes(kBigFile));
    return local;
}

void TestBucketlinkWatchdog::noWatchdogForZeroOrLess_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
}

void TestBucketlinkWatchdog::noWatchdogForZeroOrLess()
{
    QFETCH(int, ticks);
    auto link = makeLink(m_store);
    link->SetTimeout(ticks);
    // Three periods give a wrongly started watchdog time to tick; as each tick writes a log line,
    // an empty log shows that none ran.
    QTest::qWait(3 * kTickMs);
    QVERIFY(!link->IsWaitingOverTimout());
    QVERIFY(m_log->lines().isEmpty());
}

// No transfer runs here, so the last updated tick stays 0 and the count reaches the limit of 3 on
// the third tick.
void TestBucketlinkWatchdog::firesAtTheNthTickWithoutProgress()
{
    auto link = makeLink(m_store);
    QElapsedTimer clock;
    clock.start();
    link->SetTimeout(3);
    QVERIFY(QTest::qWaitFor([&] { return link->IsWaitingOverTimout(); }, kWaitMs));
    // 3 * 200 * 95 / 100 gives a lower bound of 570 ms.
    QVERIFY(clock.elapsed() >= 3 * kTickMs * 95 / 100); // a coarse timer may be 5% early
    // The lines are compared letter by letter, spelling included, so a change to the log text has
    // to be made here as well.
    QCOMPARE(m_log->lines(),
             (QStringList {"[I][AwsS3] AWS S3 Transfer Tick Counting : 1, Last updated Tick : 0, Timeout : 1/3",
                           "[I][AwsS3] AWS S3 Transfer Tick Counting : 2, Last updated Tick : 0, Timeout : 2/3",
                           "[I][AwsS3] AWS S3 Transfer Tick Counting : 3, Last updated Tick : 0, Timeout : 3/3",
                           "[I][AwsS3] AWS S3 Transfer Timeout! Tranfer thead disabled."}));
    // The timer is stopped; the object refuses from now on.
    QTest::qWait(2 * kTickMs);
    // Two more tick periods have passed; a timer still running would have added a fifth line.
    QCOMPARE(m_log->lines().size(), 4);
    QVERIFY(writeFile(path(QStringLiteral("late.png")), "late"));
    // After the timeout an upload returns an empty key, and the check of the bucket folder below
    // shows that nothing was sent.
    QCOMPARE(link->Upload(path(QStringLiteral("late.png")), QStringLiteral("p/"), QStringLiteral("late.png"), nullptr),
             QString());
    QVERIFY(link->IsWaitingOverTimout());
    QVERIFY(!QFileInfo::exists(QDir(m_store.bucketFolder()).filePath(QStringLiteral("p/s_late.png"))));
}

void TestBucketlinkWatchdog::stalledUploadIsStopped()
{
    const QString local = bigFile();
    auto link = makeLink(m_stalling);
    QList<int> percents;
    QMutex percentsMutex;
    // A direct connection runs the lambda on the emitting thread instead of queueing it for this
    // one, hence the mutex around the list.
    connect(link.get(), &Bucketlink::SignalProgress, this, [&](int percent) {
        QMutexLocker lock(&percentsMutex);
        percents.append(percent);
    }, Qt::DirectConnection);
    link->SetTimeout(3);
    QFuture<QString> upload = QtConcurrent::run([&] {
        return link->Upload(local, QStringLiteral("p/"), QStringLiteral("big.bin"), nullptr);
    });
    // Waiting with qWaitFor keeps this thread's event loop running while the upload blocks its
    // worker.
    QVERIFY(QTest::qWaitFor([&] { return link->IsWaitingOverTimout(); }, kWaitMs));
    // Started after the watchdog has fired, so the 3000 ms bound covers just the time from the
    // stop to the return of Upload.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(QTest::qWaitFor([&] { return upload.isFinished(); }, kWaitMs));
    // The transport sees the stop within a second.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(upload.result(), QString());
    // Timeout and abort are separate states: the watchdog ends the upload without marking the
    // object as aborted.
    QVERIFY(!link->IsAborted());

    const QStringList lines = m_log->lines();
    QVERIFY(lines.contains(QStringLiteral("[I][AwsS3] AWS S3 Transfer Timeout! Tranfer thead disabled.")));
    QVERIFY2(!lines.filter(QStringLiteral("AWS S3 Error : RequestCancelled - ")).isEmpty(), qPrintable(lines.join('\n')));
    QVERIFY(lines.filter(QStringLiteral("AWS S3 Uploaded")).isEmpty());
    // Reaching 100 would mean that the whole body was counted as sent, although the store reads 2
    // of 48 MiB.
    QVERIFY(percents.isEmpty() || percents.last() < 100);
    QVERIFY(!QFileInfo::exists(QDir(m_stalling.bucketFolder()).filePath(QStringLiteral("p/s_big.bin"))));
}

void TestBucketlinkWatchdog::signalCarriesEachPercentOnce()
{
    const QString local = path(QStringLiteral("medium.bin"));
    QVERIFY(writeFile(local, randomBytes(3 * 1024 * 1024 + 11)));
    auto link = makeLink(m_store);
    // Upload is called on this thread here, so the spy has recorded the signals by the time the
    // call returns.
    QSignalSpy spy(link.get(), &Bucketlink::SignalProgress);
    QCOMPARE(link->Upload(local, QStringLiteral("p/"), QStringLiteral("medium.bin"), nullptr),
             QStringLiteral("p/s_medium.bin"));
    QVERIFY(spy.size() >= 2);
    // Starting at 0 with a strict comparison rejects a report of 0 percent as well as a repeated
    // or falling one.
    int previous = 0;
    for (const QList<QVariant>& call : qAsConst(spy)) {
        const int percent = call.at(0).toInt();
        QVERIFY2(percent > previous, qPrintable(QStringLiteral("%1 after %2").arg(percent).arg(previous)));
        previous = percent;
    }
    QCOMPARE(previous, 100);
}

// The dialog is expected to move just when it shows the progress reported last, which is 0 at the
// start. A dialog at 5 or a cancelled one is left alone, while the upload itself still succeeds.
void TestBucketlinkWatchdog::dialogFollowsOnlyWhenCaughtUp_data()
{
    QTest::addColumn<int>("startValue");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("updated");
    QTest::newRow("shows 0") << 0 << false << true;
    QTest::newRow("not at 0") << 5 << false << false;
    QTest::newRow("cancelled") << 0 << true << false;
}

void TestBucketlinkWatchdog::dialogFollowsOnlyWhenCaughtUp()
{
    QFETCH(int, startValue);
    QFETCH(bool, cancelled);
    QFETCH(bool, updated);

    const QString local = path(QStringLiteral("dialog.bin"));
    QVERIFY(writeFile(local, randomBytes(6 * 1024 * 1024)));
    QProgressDialog dialog;
    // With auto reset the dialog would rewind itself on reaching 100, and with auto close it would
    // hide; both would mix with the updates under test.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setRange(0, 100);
    dialog.setValue(startValue);
    if (cancelled)
        dialog.cancel();
    auto* bar = dialog.findChild<QProgressBar*>();
    QVERIFY(bar);
    QList<int> shown;
    // Connected after the start value and the cancel, so the list holds changes made during the
    // upload and not those of the setup.
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) { shown.append(value); });

    auto link = makeLink(m_store);
    QSignalSpy spy(link.get(), &Bucketlink::SignalProgress);
    QFuture<QString> upload = QtConcurrent::run([&] {
        return link->Upload(local, QStringLiteral("d/"), QStringLiteral("dialog.bin"), &dialog);
    });
    QVERIFY(QTest::qWaitFor([&] { return upload.isFinished(); }, kWaitMs));
    QCOMPARE(upload.result(), QStringLiteral("d/s_dialog.bin"));
    // Delivers updates that are still queued for this thread when the worker has finished.
    QCoreApplication::processEvents();
    QVERIFY(spy.isEmpty()); // with a dialog the signal stays quiet

    if (!updated) {
        QVERIFY2(shown.isEmpty(), qPrintable(QString::number(shown.value(0))));
        return;
    }
    QVERIFY(!shown.isEmpty());
    int previous = 0;
    for (int value : qAsConst(shown)) {
        QVERIFY(value > previous && value <= 100);
        previous = value;
    }
}

// An abort has nothing to stop before the first operation: it reports false, leaves no mark, and a
// later List works as usual.
void TestBucketlinkWatchdog::abortBeforeFirstOperation()
{
    auto link = makeLink(m_store);
    QVERIFY(!link->Abort());
    QVERIFY(!link->IsAborted());
    link->SlotAbort();
    QVERIFY(!link->IsAborted());
    // The object still works.
    QStringList keys;
    QVERIFY(link->List(keys));
}

void TestBucketlinkWatchdog::abortStopsRunningUpload()
{
    const QString local = bigFile();
    auto link = makeLink(m_stalling);
    QAtomicInt reports;
    // The counter is atomic because the direct connection raises it on the emitting thread while
    // this thread reads it.
    connect(link.get(), &Bucketlink::SignalProgress, this, [&](int) { reports.fetchAndAddOrdered(1); },
            Qt::DirectConnection);
    QFuture<QString> upload = QtConcurrent::run([&] {
        return link->Upload(local, QStringLiteral("p/"), QStringLiteral("aborted.bin"), nullptr);
    });
    // The first report proves that the transfer is under way; an earlier Abort could be ignored,
    // as abortBeforeFirstOperation shows.
    QVERIFY(QTest::qWaitFor([&] { return reports.loadAcquire() > 0; }, kWaitMs));
    QVERIFY(link->Abort());
    QVERIFY(link->IsAborted());
    const int atAbort = reports.loadAcquire();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(QTest::qWaitFor([&] { return upload.isFinished(); }, kWaitMs));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(upload.result(), QString());
    // A report already under way when Abort came may still land; none after that.
    QVERIFY(reports.loadAcquire() <= atAbort + 1);
    QVERIFY(!link->IsWaitingOverTimout());

    // Every later request of the object is refused.
    QStringList keys;
    QVERIFY(!link->List(keys));
    // At least two such lines are due: one from the stopped upload and one from the refused List.
    QVERIFY(m_log->lines().filter(QStringLiteral("AWS S3 Error : RequestCancelled - ")).size() >= 2);
}

KALVORA_TEST_MAIN(TestBucketlinkWatchdog)
#include "test_watchdog.moc"
