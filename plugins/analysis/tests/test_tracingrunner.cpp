// Automatic tracing without the tab: the result reader on a table of result
// files, the names sent to the engine, the toolkit's process check and start,
// and the tracing object against the tracing engine stand-in.

#include "analysis/canalysisdata.h"
#include "canimationprogress.h"
#include "cdovidadatracingbuiltin.h"
#include "ctestenvironment.h"
#include "ctracingenginestandin.h"
#include "ctracingwithnimbrel.h"
#include "folders/appfolders.h"
#include "hub/ccommonstore.h"
#include "logcapture.h"
#include "processcheck.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace kalvora;
using Overlays = QVector<viewdeck::SOverlayInfo>;

// Lets the overlay vector travel in a QVariant, which is how QSignalSpy stores the signal's
// argument and how localTracing reads it back.
Q_DECLARE_METATYPE(Overlays)

namespace {

// Lateral definitions: point landmarks (kind 1), soft-tissue points (2), a
// skeleton outline (4), the extras and two profiles over the soft points.
QJsonObject definitions()
{
    // The order of the entries does not matter to the tests: tracedNames expects the names back
    // sorted.
    QJsonArray landmarks;
    // The label repeats the name, and the params key is written only when there are parameters,
    // which here means only for the two profiles.
    auto add = [&](const QString& name, const QString& type, const QString& shortName = QString(),
                   const QStringList& params = {}) {
        QJsonObject o {{"name", name}, {"label", name}, {"shortName", shortName}, {"type", type}};
        QJsonArray p;
        for (const QString& param : params)
            p.append(QJsonObject {{"landmark", param}});
        if (!params.isEmpty())
            o.insert("params", p);
        landmarks.append(o);
    };
    add("S", "HL", "S");
    // Added again near the end under the same name, so the definitions hold a duplicate. It is not
    // sent to the engine either way.
    add("Extra1", "HL", "E1");
    add("N", "HL", "Na");
    add("Pog", "HL", "Pg");
    // Bad and Empty are proper definitions. It is resultFile that gives them three loose numbers
    // and an empty array, and neither may then become an overlay.
    add("Bad", "HL", "Bd");
    add("Empty", "HL", "Em");
    add("Soft0", "SL", "s0");
    add("Mandible", "KO");
    add("Extra2", "KO");
    add("Constructed", "CL");
    QStringList upper;
    // Fourteen names, Soft0 to Soft13. Soft0 is already defined above, so the next loop starts at
    // 1.
    for (int i = 0; i < 14; ++i)
        upper << QStringLiteral("Soft%1").arg(i);
    for (int i = 1; i < 14; ++i)
        add(QStringLiteral("Soft%1").arg(i), "SL", QStringLiteral("s%1").arg(i));
    add("Upper profile", "SO", QString(), upper);
    // Taking 12 names from index 1 gives Soft1 to Soft12, without either end. The lower profile
    // can therefore be whole while the upper one lacks points.
    add("Lower profile", "SO", QString(), upper.mid(1, 12));
    add("Extra3", "SL");
    add("Extra1", "HL", "E1");
    return QJsonObject {{"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"landmarks", landmarks}}}}};
}

// Replaces existing content and hands the path back so that calls can be nested. The file is
// closed on return, so the reader sees all of it. If it cannot be opened the result is an empty
// string.
QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path;
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged. An
// absent name gives null, which the profile checks use as their condition.
const viewdeck::SOverlayInfo* find(const Overlays& overlays, const QString& name)
{
    for (const viewdeck::SOverlayInfo& o : overlays) {
        if (o.strName == name)
            return &o;
    }
    return nullptr;
}

} // namespace

// The registry and the settings are owned here and lent to the common store as plain pointers, so
// cleanupTestCase takes them back while they still exist. The temporary folder collects the files
// of all tests, and a later test may overwrite an earlier one's registry file.
class TestTracingRunner : public QObject
{
    Q_OBJECT
    std::unique_ptr<CAnalysisData> m_registry;
    // Shared by all tests; resultFile sets the name switch in it anew for each row.
    std::unique_ptr<CSettingData> m_settings;
    QTemporaryDir m_dir;

    // Writes the whole file again, so keys from an earlier call are gone. An empty port leaves
    // ServerPort out, which is how the default port is reached.
    void writeRegistry(const QString& port)
    {
        const QString path = m_dir.path() + QStringLiteral("/registry.ini");
        QByteArray text = "[HKEY_LOCAL_MACHINE\\Software\\Velmora\\Nimbrel Toolkit\\Ortho]\nInstalledDirectory=sz:/opt/x\n";
        if (!port.isEmpty())
            text += "ServerPort=sz:" + port.toUtf8() + "\n";
        writeFile(path, text);
        qputenv("KALVORA_REGISTRY_FILE", QFile::encodeName(path));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QSignalSpy can only record an argument whose type is registered at run time.
        qRegisterMetaType<Overlays>();
        m_registry = std::make_unique<CAnalysisData>(nullptr);
        // The definitions are handed over as if a server had replied, so no server is needed.
        m_registry->takeLandmarksReply(definitions());
        m_settings = std::make_unique<CSettingData>(nullptr);
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
        CCommonstore::getInstance().setSettingData(m_settings.get());
        CCommonstore::getInstance().setAppDataLocation(getAppDataLocation());
        QVERIFY(!CCommonstore::getInstance().getAppDataLocation().isEmpty());
        // Never the build tree's shared setting folder.
        QVERIFY(getSettingFolder() != QDir(ktest::CTestEnvironment::buildDir()).absoluteFilePath("setting"));
    }
    void cleanupTestCase()
    {
        CCommonstore::getInstance().setAnalysisData(nullptr);
        CCommonstore::getInstance().setSettingData(nullptr);
    }

    void tracedNames()
    {
        // The data hub keeps a modality's definitions by name.
        QCOMPARE(CTracingWithNIMBREL::tracedLandmarkNames().mid(0, 8),
                 (QStringList {"Bad", "Empty", "Mandible", "N", "Pog", "S", "Soft0", "Soft1"}));
        // Compared above only up to Soft1, because names sort as text and Soft10 would come next,
        // not Soft2.
        const QStringList names = CTracingWithNIMBREL::tracedLandmarkNames();
        for (const char* left : {"Extra1", "Extra2", "Extra3", "Constructed", "Upper profile"})
            QVERIFY2(!names.contains(QLatin1String(left)), left);
        // Five points (S, N, Pog, Bad, Empty), the Mandible outline and fourteen soft points make
        // 20.
        QCOMPARE(names.size(), 20);
    }

    void landmarkPoints_data()
    {
        // Here ok is the reader's return value, count the points it leaves behind, and logged
        // whether the missing-landmark line is expected.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("logged");
        QTest::newRow("one point") << QByteArray(R"({"S": [120.5, 88.25]})") << true << 1 << false;
        QTest::newRow("three points") << QByteArray(R"({"S": [[1,2],[3,4],[5,6]]})") << true << 3 << false;
        // An empty array is a success with zero points, so a caller has to look at the count as
        // well as the return value.
        QTest::newRow("no points") << QByteArray(R"({"S": []})") << true << 0 << false;
        // Neither one x, y pair nor a list of pairs.
        QTest::newRow("three numbers") << QByteArray(R"({"S": [1,2,3]})") << false << 0 << false;
        // One short pair rejects the landmark as a whole; the good pair before it is not kept.
        QTest::newRow("a short pair") << QByteArray(R"({"S": [[1,2],[3]]})") << false << 0 << false;
        QTest::newRow("not numbers") << QByteArray(R"({"S": ["1","2"]})") << false << 0 << false;
        QTest::newRow("not an array") << QByteArray(R"({"S": 5})") << false << 0 << false;
        // The lookup ignores letter case, so "s" answers for S.
        QTest::newRow("other letter case") << QByteArray(R"({"s": [7, 8]})") << true << 1 << false;
        // Only an absent landmark is logged. The malformed rows above fail without a line.
        QTest::newRow("missing") << QByteArray(R"({"N": [7, 8]})") << false << 0 << true;
    }
    void landmarkPoints()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(int, count);
        QFETCH(bool, logged);
        CLogCapture log({QStringLiteral("Analysis")});
        QVector<QVector2D> points;
        QCOMPARE(CTracingWithNIMBREL::landmarkPoints(QJsonDocument::fromJson(json).object(), "S", points), ok);
        QCOMPARE(points.size(), count);
        QCOMPARE(log.contains(QStringLiteral("The landmark(S) is not exist in json.")), logged);
        if (!logged)
            QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
        // Both numbers are exact in binary floating point, so comparing them directly is sound.
        if (QByteArray(QTest::currentDataTag()) == "one point")
            QCOMPARE(points.first(), QVector2D(120.5f, 88.25f));
    }

    // A whole result: kinds in their order, short names, outlines without
    // texts, profiles only when complete.
    void resultFile_data()
    {
        // Here softPoints counts from Soft1, since Soft0 always has an empty array.
        QTest::addColumn<int>("softPoints");
        QTest::addColumn<bool>("namesOn");
        QTest::addColumn<QStringList>("names");
        // With 13, Soft1 to Soft13 have points and both profiles appear, the upper one with 13 of
        // its 14. With 12 the upper profile has only 12 and is dropped, while the lower has all of
        // its 12. With 11 the lower one lacks Soft12 and goes too.
        QTest::newRow("13 of 14 upper points") << 13 << true
                                               << QStringList {"N", "Pog", "S", "Mandible", "Upper profile", "Lower profile"};
        QTest::newRow("12 points, names off") << 12 << false
                                              << QStringList {"N", "Pog", "S", "Mandible", "Lower profile"};
        QTest::newRow("11 points") << 11 << true << QStringList {"N", "Pog", "S", "Mandible"};
    }
    void resultFile()
    {
        QFETCH(int, softPoints);
        QFETCH(bool, namesOn);
        QFETCH(QStringList, names);
        m_settings->getSharingSettingData()->getAnalysis()->setTracingLandmarkNameOnOff(namesOn);
        // The key is a small "s", yet the overlay is expected under the definition's name, S.
        QJsonObject result {{"s", QJsonArray {10, 20}}, {"N", QJsonArray {30, 40}}, {"Pog", QJsonArray {50, 60}},
                            {"Bad", QJsonArray {1, 2, 3}}, {"Empty", QJsonArray {}},
                            {"Mandible", QJsonArray {QJsonArray {1, 1}, QJsonArray {2, 2}, QJsonArray {3, 3}}},
                            {"Soft0", QJsonArray {}}};
        // Soft i lies at (i, 2i), so a point's coordinates tell which landmark it came from.
        for (int i = 1; i <= softPoints; ++i)
            result.insert(QStringLiteral("Soft%1").arg(i), QJsonArray {i, i * 2});
        const QString path = writeFile(m_dir.filePath("result.json"), QJsonDocument(result).toJson());
        Overlays overlays;
        QVERIFY(CTracingWithNIMBREL::readTracingResult(path, overlays));
        QStringList got;
        for (const viewdeck::SOverlayInfo& o : overlays)
            got << o.strName;
        // Also shows what is left out: Bad, Empty and the soft points, which appear only as parts
        // of a profile.
        QCOMPARE(got, names);

        // The comparison of names above has already shown that S is present, so this pointer is
        // not null.
        const viewdeck::SOverlayInfo* sella = find(overlays, "S");
        QCOMPARE(sella->type, viewdeck::OverlayLandmark);
        QCOMPARE(sella->points, QVector<QVector2D> {QVector2D(10, 20)});
        QCOMPARE(sella->texts, QVector<QString> {"S"});
        // The text is the short name Na, while the overlay itself is called N.
        QCOMPARE(find(overlays, "N")->texts, QVector<QString> {"Na"});
        QVERIFY(!sella->style.labelStyles.isEmpty());
        // Switching names off leaves the texts in place and sets their font size to 1.
        for (const auto& label : sella->style.labelStyles)
            QCOMPARE(label.fontSize == 1, !namesOn);
        const viewdeck::SOverlayInfo* outline = find(overlays, "Mandible");
        QCOMPARE(outline->type, viewdeck::OverlaySpline);
        QCOMPARE(outline->points.size(), 3);
        QVERIFY(outline->texts.isEmpty());
        if (const viewdeck::SOverlayInfo* upper = find(overlays, "Upper profile")) {
            QCOMPARE(upper->type, viewdeck::OverlaySpline);
            // Points and texts do not share an index here: the first point is Soft1's, the first
            // text is Soft0's.
            QCOMPARE(upper->points.size(), 13);
            // Soft0 held no point and still has its text; Soft14 does not exist.
            QCOMPARE(upper->texts.size(), 14);
            // A profile's text is the landmark's name and short name joined by a bar.
            QCOMPARE(upper->texts.at(0), QStringLiteral("Soft0|s0"));
            QCOMPARE(upper->texts.at(13), QStringLiteral("Soft13|s13"));
            QCOMPARE(upper->points.at(0), QVector2D(1, 2));
        }
        if (const viewdeck::SOverlayInfo* lower = find(overlays, "Lower profile"))
            QCOMPARE(lower->points.size(), 12);
    }

    void unreadableResult()
    {
        Overlays overlays;
        // A missing file and broken JSON both give false and add nothing to the overlays.
        QVERIFY(!CTracingWithNIMBREL::readTracingResult(m_dir.filePath("nothing.json"), overlays));
        QVERIFY(!CTracingWithNIMBREL::readTracingResult(writeFile(m_dir.filePath("bad.json"), "{not json"), overlays));
        QVERIFY(overlays.isEmpty());
    }

    void processCheck()
    {
        QProcess sleeper;
        // Thirty seconds outlast the checks below; the process is killed at the end.
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(sleeper.waitForStarted());
        // This test's own name is longer than the kernel's 15 characters.
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // Precondition for the checks on self: only a name cut by the kernel shows that the full
        // name is compared.
        QVERIFY(self.toUtf8().size() > 15);
        QVERIFY(isProcessRunning(QStringLiteral("sleep")));
        QVERIFY(isProcessRunning(self));
        QVERIFY(!isProcessRunning(QStringLiteral("Sleep")));
        QVERIFY(!isProcessRunning(QStringLiteral("slee")));
        QVERIFY(!isProcessRunning(self + QStringLiteral("x")));
        // The cut name alone must not match, or two programs that share their first 15 characters
        // would be mixed up.
        QVERIFY(!isProcessRunning(self.left(15)));
        QVERIFY(!isProcessRunning(QStringLiteral("no-such-engine")));
        QVERIFY(!isProcessRunning(QString()));
        // Waiting after the kill keeps QProcess from being destroyed with its child still running.
        sleeper.kill();
        sleeper.waitForFinished();
    }

    void detachedStart()
    {
        // The script writes its argument count into this file, so the 0 read below shows that the
        // program was started without arguments.
        const QString marker = m_dir.filePath("started");
        const QString script = writeFile(m_dir.filePath("shortcut.sh"),
                                         "#!/bin/sh\necho \"$#\" > '" + QFile::encodeName(marker) + "'\n");
        // A file written through QFile is not executable, and the start would fail without this.
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        QVERIFY(startDetachedProgram(script));
        // A detached program leaves nothing to wait on, so the file is polled. The shell creates
        // it before echo writes to it, hence the check on its size.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0, 10000);
        QFile file(marker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().trimmed(), QByteArray("0"));
        QVERIFY(!startDetachedProgram(m_dir.filePath("missing")));
        QVERIFY(!startDetachedProgram(QString()));
    }

    void engineCoordinates()
    {
        // With no port under either root and no ini file, the built-in port, address and backend
        // apply.
        writeRegistry(QString());
        QCOMPARE(CDoviDadaTracingBuiltIn::enginePort(), QStringLiteral("44105"));
        QCOMPARE(CDoviDadaTracingBuiltIn::engineAddress(), QStringLiteral("127.0.0.1"));
        QCOMPARE(CTracingWithNIMBREL::backend(), CTracingWithNIMBREL::eLocalBackend);
        // Same path as before, so the environment variable still points to it. The machine key is
        // now gone and the port has to come from the user's key.
        writeFile(m_dir.filePath("registry.ini"),
                  "[HKEY_CURRENT_USER\\Software\\Velmora\\Nimbrel Toolkit\\Ortho]\nServerPort=dword:45001\n");
        QCOMPARE(CDoviDadaTracingBuiltIn::enginePort(), QStringLiteral("45001"));
        // The folder may not exist yet, and writeFile does not create folders.
        QVERIFY(QDir().mkpath(getSettingFolder()));
        writeFile(getSettingFolder() + "/DoviDadaConfig.ini",
                  "[grpc_config]\naddress=127.0.0.2\n[tracing]\nbackend=cloud\n");
        QCOMPARE(CDoviDadaTracingBuiltIn::engineAddress(), QStringLiteral("127.0.0.2"));
        QCOMPARE(CTracingWithNIMBREL::backend(), CTracingWithNIMBREL::eCloudBackend);
        // Left in place, the cloud backend and the other address would carry over into the tracing
        // tests below.
        QFile::remove(getSettingFolder() + "/DoviDadaConfig.ini");
    }

    // A tracing with the stand-in engine: the call, the stale result removed
    // first, the overlays of the engine's file, the animation over the parent.
    void localTracing()
    {
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_dir.filePath("engine")), qPrintable(engine.errorText()));
        // The port has to be in the registry file before a channel is opened, because enginePort
        // reads it at that moment.
        writeRegistry(engine.portText());
        QWidget workspace;
        workspace.resize(400, 300);
        workspace.show();
        CTracingWithNIMBREL tracing(&workspace);
        QSignalSpy complete(&tracing, &CTracingWithNIMBREL::signalCompleteTracing);
        QSignalSpy failed(&tracing, &CTracingWithNIMBREL::signalFailedTracing);

        const QString image = m_dir.filePath("ceph one.bmp");
        QImage(480, 480, QImage::Format_RGB32).save(image, "BMP");
        const QString result = CTracingWithNIMBREL::resultPath(CTracingWithNIMBREL::localResultFolder(), image);
        // The result keeps the image's full name, space and extension included, and adds .json.
        QVERIFY(result.endsWith(QStringLiteral("/GRPC/ceph one.bmp.json")));
        QDir().mkpath(CTracingWithNIMBREL::localResultFolder());
        // A stale result with S at (1, 1). If it were left there, a run that wrote nothing could
        // pass for a finished one.
        writeFile(result, R"({"S": [1, 1]})");

        // Keeps only requests whose method contains "Run", so that other calls to the engine do
        // not disturb the counts.
        const auto engineRuns = [&] {
            QVector<QJsonObject> out;
            for (const QJsonObject& r : engine.requests())
                if (r.value("method").toString().contains("Run"))
                    out << r;
            return out;
        };
        // A key typed while the tracing starts is handled after the start,
        // by the program's own loop; the engine is asked from there, once.
        QLineEdit typed;
        typed.show();
        // Posted, not sent: the key arrives only when an event loop runs. Had start handled events
        // itself, the text would no longer be empty on the check after it.
        QCoreApplication::postEvent(&typed, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        CLogCapture log({QStringLiteral("Analysis")});
        tracing.start(image);
        QVERIFY(typed.text().isEmpty());
        QVERIFY(engineRuns().isEmpty());
        // The version is asked while start runs: major 2 and minor 3 are joined to 2.3.
        QVERIFY(log.contains(QStringLiteral("Auto Ceph Tracing(Built In) Version : 2.3")));
        QVERIFY(!QFile::exists(result));
        QVERIFY(tracing.runner()->progress());
        QVERIFY(tracing.runner()->progress()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 20000);
        QCOMPARE(typed.text(), QStringLiteral("x"));
        QCOMPARE(failed.count(), 0);
        // First emission, first argument.
        const Overlays overlays = complete.first().first().value<Overlays>();
        QVERIFY(find(overlays, "S"));
        QVERIFY(find(overlays, "Mandible") || find(overlays, "N"));

        const QVector<QJsonObject> runs = engineRuns();
        QCOMPARE(runs.size(), 1);
        const QByteArray fields = QJsonDocument(runs.first().value("fields").toObject()).toJson(QJsonDocument::Compact);
        // The quotes demand Soft13 as a whole JSON string, and the bare "Extra" rules out all
        // three extras at once.
        QVERIFY2(fields.contains("ceph one.bmp") && fields.contains("\"Soft13\"") && !fields.contains("Extra"),
                 fields.constData());
        // The animation is only hidden; the runner keeps the object, so it can still be asked.
        tracing.stopProgress();
        QVERIFY(!tracing.runner()->progress()->isVisible());
    }

    // Answers by engine switch: no result file, no engine (the runner is
    // dropped and built again), and a stream that never ends when the
    // tracing object goes.
    void engineFailures()
    {
        QWidget workspace;
        CTracingWithNIMBREL tracing(&workspace);
        QSignalSpy failed(&tracing, &CTracingWithNIMBREL::signalFailedTracing);
        const QString image = m_dir.filePath("ceph.bmp");
        QImage(100, 100, QImage::Format_RGB32).save(image, "BMP");
        {
            // The braces end this engine's life before the next start, which then finds no one on
            // the port.
            ktest::CTracingEngineStandin engine;
            QVERIFY2(engine.start(m_dir.filePath("engine-noresult"), {"--no-result"}), qPrintable(engine.errorText()));
            writeRegistry(engine.portText());
            tracing.start(image);
            QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
            // Taking the entry out brings the spy back to zero, so the next count of 1 means a new
            // failure.
            QCOMPARE(failed.takeFirst().first().value<EAutoTracingResult>(), eAutoTracingNoResult);
        }
        // The failure can be reported while the status task is still winding up, so its end is
        // awaited before another start.
        QTRY_VERIFY_WITH_TIMEOUT(!tracing.runner()->isRunning(), 5000);
        CLogCapture log({QStringLiteral("Analysis")});
        tracing.start(image); // the engine is gone
        // No event loop runs between start and this check, so a missing engine is reported from
        // within start itself.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.takeFirst().first().value<EAutoTracingResult>(), eAutoTracingNotReady);
        QVERIFY(log.contains(QStringLiteral("Failed to create channel for grpc")));
        QVERIFY(!tracing.runner());

        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_dir.filePath("engine-endless"), {"--endless-status"}), qPrintable(engine.errorText()));
        writeRegistry(engine.portText());
        // On the heap, so that the test picks the moment of deletion.
        auto* hanging = new CTracingWithNIMBREL(&workspace);
        hanging->start(image);
        QVERIFY(hanging->runner());
        // The status task begins only after the event loop has run. Without this wait the object
        // could be deleted before there was a stream to cancel.
        QTRY_VERIFY_WITH_TIMEOUT(hanging->runner()->isRunning(), 5000);
        // Deleting it cancels the stream and waits for its task.
        delete hanging;
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestTracingRunner, QApplication)
#include "test_tracingrunner.moc"
