// "Tracing with NIMBREL" in the analysis tab on the demo clinic: the tracing
// toolkit's checks, a tracing of K0001's cephalogram by the tracing engine
// stand-in into the view, the analysis and the tag file, the question before
// an existing tracing is replaced, the failure messages, and what the server
// stores after a failed tracing, an unchanged tracing and a replaced one.

#include "analysis/canalysisdata.h"
#include "canalysisuicore.h"
#include "ccontrolitemanalysis.h"
#include "ccontrolitemrecordset.h"
#include "ccontrolitemtracing.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "ctracework.h"
#include "ctracingenginestandin.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "data/recordset/crecordsetdata.h"
#include "folders/appfolders.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "settings/clocalsettingdata.h"
#include "tag/ctaginfo.h"
#include "view/cview2d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTcpServer>
#include <QXmlStreamReader>
#include <QScopeGuard>
#include <QtTest>

using namespace kalvora;

namespace {

const QString kCeph = QStringLiteral("20240201_0001.dcm");
// Serves both as the file name on the server's disk in storedTag and as the text that marks an
// upload in the request log.
const QString kTagName = QStringLiteral("20240201_0001_rs20240201_1.kavrtag");
const QDate kVisit(2024, 2, 1);
const QString kNotReady =
    QStringLiteral("Not ready for tracing. Please check the running status of NIMBREL Toolkit for Ortho.");
const QString kNoResult = QStringLiteral("Auto tracing failed. Failed to create files required for tracing.");
// Compared in full with the first message box. Both cases that expect it check beforehand that the
// visit still has the simulation "Plan A".
const QString kReplace = QStringLiteral(
    "Are you sure you want to delete the existing tracing results and try tracing with NIMBREL?\nWarping history "
    "exists. Modifying the tracing information will delete the warping history.");

// openJob spells the same key as JSON, with the number as the string "1", so a change here has to
// be made there too.
SRecordsetKey visitKey()
{
    SRecordsetKey key;
    key.createdDate = kVisit;
    key.number = 1;
    return key;
}

// A loopback port nobody listens on.
int closedPort()
{
    // listen without a port number lets the system pick a free one. The probe closes when it goes
    // out of scope, so a later connection to the returned port finds no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// What a stored tag file holds of its tracing.
struct STracing
{
    // Stays -1 when the tag has no Landmarks element, while 0 means the element is there but
    // empty.
    int landmarks = -1;
    // The attribute's raw text, compared as "true" or "false"; empty when the attribute is
    // missing.
    QString fromNimbrel;
};

STracing tracingOf(const QByteArray& tag)
{
    STracing tracing;
    QXmlStreamReader reader(tag);
    // readNextStartElement steps into the current element and returns false at its end. KalvoraTag
    // is neither read nor skipped, so the loop descends into it, and its other children are
    // skipped whole. A KalvoraTag with one Landmarks element holding two Landmark children gives
    // 2; empty input gives no element and leaves -1.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Landmarks")) {
            tracing.fromNimbrel = reader.attributes().value(QStringLiteral("FromNIMBREL")).toString();
            tracing.landmarks = 0;
            while (reader.readNextStartElement()) {
                // The comparison adds 1 for a Landmark and 0 for another child.
                tracing.landmarks += reader.name() == QLatin1String("Landmark");
                // Moves to the child's end tag; otherwise the next read would descend into the
                // landmark's own content and miss its siblings.
                reader.skipCurrentElement();
            }
        } else if (reader.name() != QLatin1String("KalvoraTag")) {
            reader.skipCurrentElement();
        }
    }
    return tracing;
}

QString openJob(const QString& image)
{
    QJsonObject key {{"created_date", kVisit.toString(Qt::ISODate)}, {"seq_no", "1"}};
    QJsonObject info {{"image", image}, {"modality", "Cephalo_Lateral"}, {"vtosto_name", ""},
                      {"registered_filename", ""}};
    QJsonObject o {{"chart_no", "K0001"}, {"item_type", "analysis"}, {"recordset_key", key}, {"item_info", info}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Closes the next message box with OK and any other dialog with Cancel,
// recording the text or the dialog's class.
std::function<bool(QWidget*)> closeNext(QStringList* seen)
{
    // The list is captured as a pointer, so it has to exist whenever the handler is called. A
    // widget that is not a dialog is left alone and reported with false.
    return [seen](QWidget* widget) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog)
            return false;
        // A message box that gets here is a QDialog as well, so this test must come before the
        // general branch, which would reject it.
        if (auto* box = qobject_cast<CUIFXMessageDialog*>(widget)) {
            seen->append(box->textLabel()->text());
            box->accept();
        } else {
            // The class name makes an unexpected dialog show up in the recorded list, and so in
            // the text of a failing check.
            seen->append(QString::fromLatin1(widget->metaObject()->className()));
            dialog->reject();
        }
        return true;
    };
}

// Answers the next message box with the button of that text, recording it.
std::function<bool(QWidget*)> answer(const QString& button, QStringList* seen)
{
    return [button, seen](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        // Recorded before the button is looked up, so the text is in the list even if no button
        // matches and the handler returns false.
        seen->append(box->textLabel()->text());
        for (QAbstractButton* b : box->buttonBox()->buttons()) {
            // The label must match exactly, including a mnemonic "&" if it has one, and a hidden
            // button with the same text is passed over.
            if (b->text() == button && b->isVisible()) {
                b->click();
                return true;
            }
        }
        return false;
    };
}

} // namespace

// QtTest runs the slots in declared order, and much of the state outlives a case: the server's
// files, the registry file, the hub and the tab. Running replacingATracing alone, for example,
// would find no stored tracing and m_tracedLandmarks still 0.
class TestAutomaticTracing : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Runs for the whole test. The cases that need a failing or slow engine start their own, so
    // their requests do not enter this one's counts.
    ktest::CTracingEngineStandin m_engine;
    // Declared before the registry, which keeps a pointer to the hub's client. Members are
    // destroyed in reverse order, so the client outlives its user.
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    // The tab gets the address of this recorder, so it is declared ahead of m_plugin and outlives
    // it.
    CJobRecorder m_jobs;
    std::unique_ptr<CTracework> m_plugin;
    QString m_registryFile;
    QString m_requestLog;
    // The landmarks of the engine's tracing of the cephalogram.
    int m_tracedLandmarks = 0;

    CAnalysisUICore* core() const { return m_plugin->getUICore(); }
    viewdeck::CView2D* view() const
    {
        // value(0) gives a null pointer instead of an out-of-range access when there is no view,
        // and the cast passes the null on.
        return qobject_cast<viewdeck::CView2D*>(core()->viewWidget()->views().value(0));
    }
    QPushButton* button() const
    {
        // Looked up by object name, so renaming the button in the tab makes this return null.
        return core()->tracingItem()->findChild<QPushButton*>(QStringLiteral("btnControlTracingNimbrel"));
    }
    CRecordsetImage serverImage()
    {
        // Loading first makes the answer reflect what the server holds now and not what the hub
        // remembers from an earlier step.
        m_hub->recordsets()->loadRecordsetImagesFromServer(visitKey());
        return m_hub->recordsets()->getRecordsetImageByFileName(visitKey(), kCeph);
    }
    // The cephalogram's tag file as the imaging server keeps it.
    QByteArray storedTag() const
    {
        // Reads the server's folder directly, without going through the program under test. A
        // missing file gives an empty array, for which tracingOf reports -1 landmarks.
        QFile file(ktest::environment().root() + QStringLiteral("/server/files/OTG/") + kTagName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The first visit's simulation entries on the server; the tab sees them.
    QStringList serverSimulations()
    {
        m_hub->recordsets()->loadRecordsetVTOSTODataListFromServer(visitKey());
        QStringList names;
        for (const CRecordsetVTOSTO& entry : m_hub->recordsets()->getRecordsetVTOSTODataList(visitKey()))
            names << entry.getName();
        return names;
    }
    // "METHOD {record}" of every request the imaging server received, in order.
    QStringList serverRequests() const
    {
        // Callers note the list's size before an action and use mid() afterwards to look at just
        // the requests since then. The method comes first so that startsWith("GET ") works, and
        // the whole record follows so that a file name or path can be searched for.
        QStringList lines;
        for (const QJsonObject& r : ktest::readJsonLines(m_requestLog))
            lines << r.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                         + QString::fromUtf8(QJsonDocument(r).toJson(QJsonDocument::Compact));
        return lines;
    }
    // Names of the shown landmarks, outlines and tooth figures.
    QStringList tracingShown() const
    {
        QStringList names;
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(kCeph)) {
            // Measured values such as the "SNA" text are another overlay type and stay out of the
            // list.
            if (o.type == viewdeck::OverlayLandmark || o.type == viewdeck::OverlaySpline
                || o.type == viewdeck::OverlayPolygon)
                names << o.strName;
        }
        // Sorting lets two lists be compared without depending on the order in which the view
        // holds its overlays.
        names.sort();
        return names;
    }
    // A new analysis tab, as at program start, showing K0001's cephalogram.
    void restart()
    {
        // Assigning the new tab directly would build it while the old one still exists. The
        // explicit reset destroys the old one first.
        m_plugin.reset();
        m_plugin = std::make_unique<CTracework>();
        m_plugin->setJobManager(&m_jobs);
        m_plugin->initialize();
        auto* page = qobject_cast<CUIFXTabPage*>(m_plugin->getTabPage());
        // A failing check in this helper returns from the helper alone, so a case that goes on
        // afterwards has to ask QTest::currentTestFailed().
        QVERIFY(page);
        page->resize(1200, 800);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        // With no image open the button must be disabled; the last line checks the opposite once
        // the cephalogram is shown.
        QVERIFY(!button()->isEnabled());
        m_plugin->activate();
        core()->recordsetItem()->updateRecordsetList();
        CRecordset first;
        for (const CRecordset& r : m_hub->recordsets()->getRecordsets()) {
            // The visit is found by its date alone; with several recordsets on that day the last
            // one would be taken.
            if (r.getRecordsetKey().createdDate == kVisit)
                first = r;
        }
        QVERIFY(core()->recordsetItem()->selectRecordset(first));
        core()->slotRecordsetSelected(0);
        // Polled, because the image may appear after the slot has returned. The job below opens
        // the same image by name and is checked at once.
        QTRY_COMPARE(core()->currentFileName(), kCeph);
        m_plugin->doJob(SJobItem(QStringLiteral("Analysis"), QStringLiteral("open_recordset_item"), openJob(kCeph)));
        QCOMPARE(core()->currentFileName(), kCeph);
        QVERIFY(button()->isEnabled());
    }
    // Leaves the tab and comes back, as the user switching tabs does.
    void switchTabs()
    {
        // Cases compare the stored tag around this call, which brings out a save made on leaving
        // or on coming back.
        m_plugin->deactivate();
        m_plugin->activate();
        QCOMPARE(core()->currentFileName(), kCeph);
    }
    // The file stays after the call, so the case that writes it also has to delete it, or later
    // tabs would start with the same backend.
    void writeBackend(const QByteArray& backend)
    {
        QVERIFY(QDir().mkpath(getSettingFolder()));
        QFile ini(getSettingFolder() + QStringLiteral("/DoviDadaConfig.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[tracing]\nbackend=" + backend + "\n");
    }
    bool shows(const QString& name, viewdeck::EOverlayType type) const
    {
        // Name and type must both match, so a text overlay does not pass for a landmark of the
        // same name.
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(kCeph)) {
            if (o.strName == name && o.type == type)
                return true;
        }
        return false;
    }
    int runRequests() const
    {
        // Counts tracings started on the shared engine. Its other requests are ignored, so callers
        // compare the count before and after an action.
        int runs = 0;
        for (const QJsonObject& r : m_engine.requests())
            runs += r.value(QStringLiteral("method")).toString() == QLatin1String("Run");
        return runs;
    }
    // The toolkit's values; empty ones are left out.
    void writeToolkit(const QString& installed, const QString& version, const QString& process,
                      const QString& shortcut, const QString& port)
    {
        // The whole file is rewritten, so nothing from an earlier case remains. Version "2"
        // becomes the line "Major Version=sz:2", and an empty value gives no line, which is how a
        // missing registry value is set up.
        QByteArray text = "[HKEY_LOCAL_MACHINE\\Software\\Velmora\\Nimbrel Toolkit\\Ortho]\n";
        const QList<QPair<const char*, QString>> values {{"InstalledDirectory", installed},
                                                        {"Major Version", version},
                                                        {"ProcessName", process},
                                                        {"ShortcutName", shortcut},
                                                        {"ServerPort", port}};
        for (const auto& value : values) {
            if (!value.second.isEmpty())
                text += value.first + QByteArray("=sz:") + value.second.toUtf8() + "\n";
        }
        QFile file(m_registryFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // The test program's own file name stands in as the engine's process name, because that
    // process is certain to be running during the check.
    static QString self() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }
    void readyToolkit(const QString& port)
    {
        // The shortcut is left empty and so is not written.
        writeToolkit(QStringLiteral("/opt/nimbrel"), QStringLiteral("2"), self(), QString(), port);
    }

private slots:
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/server-requests.jsonl");
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_standin.errorText()));
        QVERIFY2(m_engine.start(ktest::environment().root() + QStringLiteral("/engine")),
                 qPrintable(m_engine.errorText()));
        m_registryFile = ktest::environment().root() + QStringLiteral("/registry.ini");
        // Names the file that writeToolkit fills later. Nothing has been written to it here, so
        // the restart below also shows that the button is enabled without toolkit values.
        qputenv("KALVORA_REGISTRY_FILE", QFile::encodeName(m_registryFile));
        const QString token = m_standin.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub = std::make_unique<CHubFixture>(m_standin.baseUrl(), token);
        m_registry = std::make_unique<CAnalysisData>(&m_hub->client());
        // The expected return value on success is 0.
        QCOMPARE(m_registry->loadAllAnalysisDataFromServer(true), 0);
        // The common store is given a plain pointer while m_registry keeps ownership, so
        // cleanupTestCase clears it before the object goes.
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
        // Set before the tab is built; tracingTheCephalogram relies on it when it expects
        // "Steiner" to be selected and its SNA value to be shown.
        m_hub->settings()->getLocalSettingData()->setLastSelectedAnalysisLateral(QStringLiteral("Steiner"));

        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0001"));
        patient.setRace(QStringLiteral("Caucasian"));
        patient.setGender(QStringLiteral("F"));
        m_hub->patients()->setPatientInfo(patient);
        m_hub->recordsets()->setChartNo(QStringLiteral("K0001"));
        m_hub->recordsets()->loadRecordsetsFromServer();
        for (const CRecordset& r : m_hub->recordsets()->getRecordsets())
            m_hub->recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());

        restart();
    }
    void cleanupTestCase()
    {
        // The order follows the dependencies: the tab goes first, then the shared pointer to the
        // analysis data, the data itself, the hub whose client it uses, and the servers last.
        m_plugin.reset();
        CCommonstore::getInstance().setAnalysisData(nullptr);
        m_registry.reset();
        m_hub.reset();
        m_engine.stop();
        m_standin.stop();
    }

    // The toolkit's readiness: each refusal with its message and no call to
    // the engine; a toolkit that is not running is started by its shortcut.
    void toolkitChecks_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("process");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("message");
        const QString running = self();
        // The null string leaves InstalledDirectory out of the file, while the version and process
        // in this row would pass.
        QTest::newRow("not installed") << QString() << "2" << running << false
                                       << "NIMBREL Toolkit for Ortho is not installed. Please try again after "
                                          "installing the toolkit.";
        QTest::newRow("version 3") << "/opt/nimbrel" << "3" << running << false
                                   << "Kalvora is not compatible with currently installed NIMBREL Toolkit for Ortho. "
                                      "Please install NIMBREL Toolkit for Ortho v2.x.";
        // A version that is not a number is let through, whereas a readable 3 is refused.
        QTest::newRow("unreadable version") << "/opt/nimbrel" << "two" << running << true << QString();
        QTest::newRow("version 2") << "/opt/nimbrel" << "2" << running << true << QString();
        QTest::newRow("not running") << "/opt/nimbrel" << "2" << "no-such-engine" << false
                                     << "NIMBREL Toolkit for Ortho is not running. Please try again in a moment. It "
                                        "takes some time to start the program.";
        // The process is running, but under a name in another letter case, so this row fixes the
        // comparison as case-sensitive.
        QTest::newRow("other letter case") << "/opt/nimbrel" << "2" << running.toUpper() << false
                                           << "NIMBREL Toolkit for Ortho is not running. Please try again in a "
                                              "moment. It takes some time to start the program.";
    }
    void toolkitChecks()
    {
        QFETCH(QString, installed);
        QFETCH(QString, version);
        QFETCH(QString, process);
        QFETCH(bool, ready);
        QFETCH(QString, message);
        const QString marker = ktest::environment().root() + QStringLiteral("/shortcut-started");
        // A marker left by an earlier row would look like a start by this one.
        QFile::remove(marker);
        const QString shortcut = ktest::environment().root() + QStringLiteral("/shortcut.sh");
        QFile script(shortcut);
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Running the script leaves a file behind, which shows that the shortcut was launched.
        script.write("#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
        // The content must be flushed to disk first, and Linux refuses to execute a file that is
        // still open for writing.
        script.close();
        // A newly written file has no execute permission.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        // The port belongs to a live engine, so a call made by mistake would be logged and would
        // change the count compared below.
        writeToolkit(installed, version, process, shortcut, m_engine.portText());

        const int calls = m_engine.requests().size();
        CModalDriver driver;
        if (!message.isEmpty())
            driver.expectMessage();
        QCOMPARE(core()->checkTracingEngine(), ready);
        QCOMPARE(driver.messageTexts(), message.isEmpty() ? QStringList() : QStringList {message});
        QCOMPARE(m_engine.requests().size(), calls);
        // The shortcut runs as a separate process, so its marker is waited for. In the other rows
        // it must not be there.
        if (message.contains(QLatin1String("not running")))
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        else
            QVERIFY(!QFile::exists(marker));
    }

    // An untraced cephalogram is traced without a question, through its BMP
    // copy; the result is shown, evaluated and stored as automatic.
    void tracingTheCephalogram()
    {
        readyToolkit(m_engine.portText());
        QVERIFY(!serverImage().isTraced());
        QVERIFY(!shows(QStringLiteral("S"), viewdeck::OverlayLandmark));
        CModalDriver driver;
        // No message is expected. The handler is there so that a failure box is closed instead of
        // blocking the test, and its text can be printed by the checks below.
        driver.expectMessage();
        QTest::mouseClick(button(), Qt::LeftButton);
        // The tracing may still be running or already be finished when the click returns. If
        // neither holds, the start was refused.
        QVERIFY2(core()->isAutoTracing() || shows(QStringLiteral("S"), viewdeck::OverlayLandmark),
                 qPrintable(driver.messageTexts().join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!core()->isAutoTracing(), 30000);
        QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('\n')));
        QVERIFY(button()->isEnabled());

        for (const char* name : {"S", "N", "A-Point", "B-Point"})
            QVERIFY2(shows(QLatin1String(name), viewdeck::OverlayLandmark), name);
        QCOMPARE(core()->mainAnalysisItem()->getSelectedAnalysis(), QStringLiteral("Steiner"));
        // The value's text shows that the analysis was calculated from the new landmarks, beyond
        // the landmarks being drawn.
        QVERIFY(shows(QStringLiteral("SNA"), viewdeck::OverlaySimpleText));
        QByteArray run;
        // Keeps the fields of the last Run request, which belongs to the tracing just made.
        for (const QJsonObject& r : m_engine.requests()) {
            if (r.value(QStringLiteral("method")).toString() == QLatin1String("Run"))
                run = QJsonDocument(r.value("fields").toObject()).toJson();
        }
        QVERIFY2(run.contains("20240201_0001.bmp"), run.constData());

        // The tag as saved, marked automatic, after the upload's notices have passed.
        QTest::qWait(1500);
        CRecordsetImage shown = core()->viewImage(view());
        QSharedPointer<CTagInfo> tag = shown.getKVATag(SRecordsetKey(), false);
        QVERIFY(tag);
        QVERIFY(!tag->getLandmarksList().isEmpty());
        QVERIFY(tag->getLandmarksList().first().getFromNIMBREL());
        QVERIFY(serverImage().isTraced());
        const STracing stored = tracingOf(storedTag());
        QVERIFY2(stored.landmarks > 40, qPrintable(QString::number(stored.landmarks)));
        // Kept for replacingATracing, which expects a new tracing of the same image to give the
        // same number.
        m_tracedLandmarks = stored.landmarks;
        QCOMPARE(stored.fromNimbrel, QStringLiteral("true"));
    }

    // An unchanged tracing keeps its automatic mark, through tab switches and
    // a tracing ended without a change; an edit takes it away.
    void automaticMark()
    {
        const QByteArray traced = storedTag();
        switchTabs();
        // Comparing the bytes is stricter than comparing the mark: even a save with the same
        // landmarks would show if it changed the file.
        QCOMPARE(storedTag(), traced);

        CModalDriver driver;
        QStringList seen;
        // Ended without an edit: nothing to save, nothing asked.
        driver.expect(answer(QStringLiteral("Edit Tracing"), &seen));
        core()->slotStartTracing();
        QVERIFY(core()->isTracingMode());
        // Counts the question asked on starting, so an equal size after the end means that ending
        // asked nothing.
        const int asked = seen.size();
        core()->slotEndTracing();
        QVERIFY(!core()->isTracingMode());
        QCOMPARE(seen.size(), asked);
        QCOMPARE(storedTag(), traced);
        switchTabs();
        QCOMPARE(tracingOf(storedTag()).fromNimbrel, QStringLiteral("true"));
        QCOMPARE(tracingOf(storedTag()).landmarks, tracingOf(traced).landmarks);

        // Undoing one landmark is an edit.
        driver.expect(answer(QStringLiteral("Edit Tracing"), &seen));
        core()->slotStartTracing();
        view()->setOverlaySelected(QStringLiteral("N"), true);
        viewdeck::SMouseEventData right;
        // In tracing mode a press of button 2 takes back the landmark selected just above.
        right.button = 2;
        core()->slotMouseEventOnView(view(), right);
        QVERIFY(!shows(QStringLiteral("N"), viewdeck::OverlayLandmark));
        driver.expect(answer(QStringLiteral("Yes"), &seen));
        core()->slotEndTracing();
        // The tag now has one landmark fewer and the mark "false". The following cases start from
        // this edited tag, which differs from a fresh automatic one.
        QCOMPARE(tracingOf(storedTag()).fromNimbrel, QStringLiteral("false"));
        QCOMPARE(tracingOf(storedTag()).landmarks, tracingOf(traced).landmarks - 1);
    }

    // A failed tracing, whichever way it fails, leaves the shown tracing with
    // its tooth figures, the stored tag, the traced state and the saved
    // simulation as they were, also after the tab is left; the button is back.
    void failedTracingKeepsTheStoredOne_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("engine not reachable") << "closed port" << kNotReady;
        QTest::newRow("no result") << "no result" << kNoResult;
        QTest::newRow("cloud workflow failed") << "cloud" << "Failed to connect to NIMBREL Web.";
    }
    void failedTracingKeepsTheStoredOne()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        // Declared outside the branches so that the engine, when started, keeps running until the
        // row is finished.
        ktest::CTracingEngineStandin noResult;
        if (failure == QLatin1String("closed port")) {
            readyToolkit(QString::number(closedPort()));
        } else if (failure == QLatin1String("no result")) {
            QVERIFY2(noResult.start(ktest::environment().root() + QStringLiteral("/engine-noresult"), {"--no-result"}),
                     qPrintable(noResult.errorText()));
            readyToolkit(noResult.portText());
        } else {
            // The cloud service at its default (no) address: the sign-in fails.
            readyToolkit(m_engine.portText());
            // Written before the restart below, so that the new tab starts with this backend.
            writeBackend("cloud");
        }
        // The program started again with this engine port.
        restart();
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(serverSimulations(), QStringList {QStringLiteral("Plan A")});
        const QByteArray tag = storedTag();
        // Guards the comparisons further down: if the tag could not be read, two empty arrays
        // would compare equal and prove nothing.
        QVERIFY(tracingOf(tag).landmarks > 40);
        QVERIFY(serverImage().isTraced());
        const QStringList shown = tracingShown();
        QVERIFY(shown.contains(QStringLiteral("S")));
        QVERIFY(shown.contains(QStringLiteral("tooth.figure.maxilla.1")));
        const int requests = serverRequests().size();
        if (failure == QLatin1String("cloud")) {
            // An account is stored, so the sign-in is tried (and fails) without the dialog.
            CSharingSettingData::CService* service = m_hub->settings()->getSharingSettingData()->getService();
            service->setNIMBRELId(QStringLiteral("demo@kalvora-demo.test"));
            service->setNIMBRELPassword(QStringLiteral("stored-password"));
        }
        // The hub's settings are shared by the rows and later cases. The guard also runs when a
        // failing check returns early, so the stored account does not carry over.
        const auto forget = qScopeGuard([this] {
            CSharingSettingData::CService* service = m_hub->settings()->getSharingSettingData()->getService();
            service->setNIMBRELId(CSharingSettingData::CService::placeholderNIMBRELId());
            service->setNIMBRELPassword(QString());
        });

        QStringList seen;
        CModalDriver driver;
        driver.expect(answer(QStringLiteral("OK"), &seen));
        // One failure message is expected; the spare handlers close and record whatever else
        // opens. A sign-in dialog in the cloud row would thus appear by its class name as the
        // second entry and fail the message check.
        for (int i = 0; i < 3; ++i)
            driver.expect(closeNext(&seen));
        QTest::mouseClick(button(), Qt::LeftButton);
        // Two entries are the question and the failure message, so the wait ends when the failure
        // has been reported.
        QTRY_VERIFY2_WITH_TIMEOUT(seen.size() >= 2, qPrintable(seen.join('|')), 20000);
        // Deleted ahead of the checks, so that one of them failing does not leave the cloud
        // backend set for later cases.
        if (failure == QLatin1String("cloud"))
            QFile::remove(getSettingFolder() + QStringLiteral("/DoviDadaConfig.ini"));
        QCOMPARE(seen.first(), kReplace);
        // A prefix match lets the program add details after the expected text.
        QVERIFY2(seen.at(1).startsWith(message), qPrintable(seen.join('|')));
        QVERIFY(!core()->isAutoTracing());
        QVERIFY(button()->isEnabled());
        if (failure == QLatin1String("closed port"))
            QVERIFY(!core()->tracingWithNIMBREL()->runner());

        QCOMPARE(serverSimulations(), QStringList {QStringLiteral("Plan A")});
        QCOMPARE(storedTag(), tag);
        QVERIFY(serverImage().isTraced());
        QCOMPARE(tracingShown(), shown);
        // Leaving the tab could still save a half-replaced tracing, so the same state is checked a
        // second time.
        switchTabs();
        QCOMPARE(storedTag(), tag);
        QVERIFY(serverImage().isTraced());
        QCOMPARE(tracingShown(), shown);
        // Nothing but reads may have gone out since the click. The loads made by serverSimulations
        // and serverImage fall in this range too and have to pass the same check.
        for (const QString& request : serverRequests().mid(requests))
            QVERIFY2(request.startsWith(QLatin1String("GET ")), qPrintable(request));
    }

    // A traced image with a saved simulation asks first; Cancel leaves
    // everything as it was. After OK the simulation is deleted only once the
    // new tracing is stored, marked automatic.
    void replacingATracing()
    {
        readyToolkit(m_engine.portText());
        restart();
        QVERIFY(!QTest::currentTestFailed());
        const int runs = runRequests();
        QCOMPARE(serverSimulations(), QStringList {QStringLiteral("Plan A")});
        const QByteArray before = storedTag();
        QStringList seen;
        CModalDriver driver;
        driver.expect(answer(QStringLiteral("Cancel"), &seen));
        core()->tracingItem()->signalTracingWithNIMBREL();
        // Checked without waiting, so the question has to be asked and answered inside the signal
        // call.
        QCOMPARE(seen, QStringList {kReplace});
        QCOMPARE(runRequests(), runs);
        QVERIFY(shows(QStringLiteral("S"), viewdeck::OverlayLandmark));
        QCOMPARE(storedTag(), before);

        // Taken after the cancelled attempt, so the order check below sees only the requests of
        // the confirmed one.
        const int requests = serverRequests().size();
        driver.expect(answer(QStringLiteral("OK"), &seen));
        core()->tracingItem()->signalTracingWithNIMBREL();
        QTRY_VERIFY_WITH_TIMEOUT(!core()->isAutoTracing(), 30000);
        // The second entry is the question asked again; a further message would make the size 3.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(runRequests(), runs + 1);
        QVERIFY(shows(QStringLiteral("S"), viewdeck::OverlayLandmark));
        QVERIFY(shows(QStringLiteral("N"), viewdeck::OverlayLandmark));

        const STracing stored = tracingOf(storedTag());
        QCOMPARE(stored.fromNimbrel, QStringLiteral("true"));
        // Brings back the full count and the mark that automaticMark took away, which shows that
        // the tag really was replaced.
        QCOMPARE(stored.landmarks, m_tracedLandmarks);
        QCOMPARE(serverSimulations(), QStringList());
        const QStringList sent = serverRequests().mid(requests);
        int upload = -1;
        int removal = -1;
        for (int i = 0; i < sent.size(); ++i) {
            // Takes the first request other than a GET that mentions the tag file, while the
            // removal below takes the last matching DELETE.
            if (upload < 0 && !sent.at(i).startsWith(QLatin1String("GET ")) && sent.at(i).contains(kTagName))
                upload = i;
            if (sent.at(i).startsWith(QLatin1String("DELETE ")) && sent.at(i).contains(QLatin1String("/vtostodata/")))
                removal = i;
        }
        // With the upload at 4 and the removal at 6 this passes. A removal that did not happen
        // stays -1 and fails, as does one sent before the upload.
        QVERIFY2(upload >= 0 && removal > upload, qPrintable(sent.join('\n')));
    }

    // A tracing by hand that ends with nothing placed leaves the server an
    // empty tracing and an untraced image.
    void manualTracingWithNothingPlaced()
    {
        CModalDriver driver;
        QStringList seen;
        // "Start Tracing" begins without the existing landmarks, unlike "Edit Tracing" in
        // automaticMark.
        driver.expect(answer(QStringLiteral("Start Tracing"), &seen));
        core()->slotStartTracing();
        QVERIFY(core()->isTracingMode());
        driver.expect(answer(QStringLiteral("Yes"), &seen));
        core()->slotEndTracing();
        QVERIFY(!core()->isTracingMode());
        // Exactly 0 and not -1: the file still has its Landmarks element, with nothing in it. The
        // next case depends on this untraced state.
        QCOMPARE(tracingOf(storedTag()).landmarks, 0);
        QVERIFY(!serverImage().isTraced());
        switchTabs();
        QCOMPARE(tracingOf(storedTag()).landmarks, 0);
        QVERIFY(!serverImage().isTraced());
    }

    // A result that arrives after another patient was opened goes nowhere,
    // and the user is told; no second start while the first runs.
    void resultAfterAnotherImage()
    {
        ktest::CTracingEngineStandin slow;
        // The delay keeps the tracing running while the second start and the change of patient
        // below take place.
        QVERIFY2(slow.start(ktest::environment().root() + QStringLiteral("/slow-engine"), {"--step-delay", "1500"}),
                 qPrintable(slow.errorText()));
        readyToolkit(slow.portText());
        restart();
        QVERIFY(!QTest::currentTestFailed());
        QStringList seen;
        CModalDriver driver;
        // A single handler is enough, because the image is untraced and no question comes first. A
        // replace question would take it and show up in the recorded text.
        driver.expect(answer(QStringLiteral("OK"), &seen));
        core()->tracingItem()->signalTracingWithNIMBREL();
        QVERIFY(core()->isAutoTracing());
        QVERIFY(!button()->isEnabled());
        core()->tracingItem()->signalTracingWithNIMBREL(); // refused while it runs
        // Opening the same chart number again is enough for the running result to be treated as
        // belonging to another image.
        core()->slotPatientChanged(QStringLiteral("K0001"));
        QTRY_VERIFY_WITH_TIMEOUT(!core()->isAutoTracing(), 30000);
        // Polled, since the message may come after the running state has ended.
        QTRY_COMPARE(seen, QStringList {QStringLiteral(
                               "The automatic tracing finished after another image was opened. Its result was not "
                               "applied.")});
        int runs = 0;
        for (const QJsonObject& r : slow.requests())
            runs += r.value(QStringLiteral("method")).toString() == QLatin1String("Run");
        // Counted on the slow engine itself; a second start that got through would make this 2.
        QCOMPARE(runs, 1);
        QVERIFY(view()->getOverlays(kCeph).isEmpty());
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included after it.
KALVORA_RELOCATED_TEST_MAIN(TestAutomaticTracing, QApplication)
#include "test_automatictracing.moc"
