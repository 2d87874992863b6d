// "Tracing with NIMBREL" in the analysis tab on the demo clinic: the tracing
// toolkit's checks, a tracing of K0001's cephalogram by the tracing engine
// stand-in into the view, the analysis and the tag file, the question before
// an existing tracing is replaced, and the failure messages.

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
#include <QtTest>

using namespace kalvora;

namespace {

const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QDate kVisit(2024, 2, 1);

QString openJob(const QString& image)
{
    QJsonObject key {{"created_date", kVisit.toString(Qt::ISODate)}, {"seq_no", "1"}};
    QJsonObject info {{"image", image}, {"modality", "Cephalo_Lateral"}, {"vtosto_name", ""},
                      {"registered_filename", ""}};
    QJsonObject o {{"chart_no", "K0001"}, {"item_type", "analysis"}, {"recordset_key", key}, {"item_info", info}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Answers the next message box with the button of that text, recording it.
std::function<bool(QWidget*)> answer(const QString& button, QStringList* seen)
{
    return [button, seen](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        seen->append(box->textLabel()->text());
        for (QAbstractButton* b : box->buttonBox()->buttons()) {
            if (b->text() == button && b->isVisible()) {
                b->click();
                return true;
            }
        }
        return false;
    };
}

} // namespace

class TestAutomaticTracing : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    ktest::CTracingEngineStandin m_engine;
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    CJobRecorder m_jobs;
    std::unique_ptr<CTracework> m_plugin;
    QString m_registryFile;

    CAnalysisUICore* core() const { return m_plugin->getUICore(); }
    viewdeck::CView2D* view() const
    {
        return qobject_cast<viewdeck::CView2D*>(core()->viewWidget()->views().value(0));
    }
    QPushButton* button() const
    {
        return core()->tracingItem()->findChild<QPushButton*>(QStringLiteral("btnControlTracingNimbrel"));
    }
    CRecordsetImage serverImage()
    {
        SRecordsetKey key;
        key.createdDate = kVisit;
        key.number = 1;
        m_hub->recordsets()->loadRecordsetImagesFromServer(key);
        return m_hub->recordsets()->getRecordsetImageByFileName(key, kCeph);
    }
    bool shows(const QString& name, viewdeck::EOverlayType type) const
    {
        for (const viewdeck::SOverlayInfo& o : view()->getOverlays(kCeph)) {
            if (o.strName == name && o.type == type)
                return true;
        }
        return false;
    }
    int runRequests() const
    {
        int runs = 0;
        for (const QJsonObject& r : m_engine.requests())
            runs += r.value(QStringLiteral("method")).toString() == QLatin1String("Run");
        return runs;
    }
    // The toolkit's values; empty ones are left out.
    void writeToolkit(const QString& installed, const QString& version, const QString& process,
                      const QString& shortcut, const QString& port)
    {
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
    static QString self() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }
    void readyToolkit(const QString& port)
    {
        writeToolkit(QStringLiteral("/opt/nimbrel"), QStringLiteral("2"), self(), QString(), port);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        QVERIFY2(m_engine.start(ktest::environment().root() + QStringLiteral("/engine")),
                 qPrintable(m_engine.errorText()));
        m_registryFile = ktest::environment().root() + QStringLiteral("/registry.ini");
        qputenv("KALVORA_REGISTRY_FILE", QFile::encodeName(m_registryFile));
        const QString token = m_standin.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub = std::make_unique<CHubFixture>(m_standin.baseUrl(), token);
        m_registry = std::make_unique<CAnalysisData>(&m_hub->client());
        QCOMPARE(m_registry->loadAllAnalysisDataFromServer(true), 0);
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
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

        m_plugin = std::make_unique<CTracework>();
        m_plugin->setJobManager(&m_jobs);
        m_plugin->initialize();
        auto* page = qobject_cast<CUIFXTabPage*>(m_plugin->getTabPage());
        QVERIFY(page);
        page->resize(1200, 800);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QVERIFY(!button()->isEnabled());
        m_plugin->activate();
        core()->recordsetItem()->updateRecordsetList();
        CRecordset first;
        for (const CRecordset& r : m_hub->recordsets()->getRecordsets()) {
            if (r.getRecordsetKey().createdDate == kVisit)
                first = r;
        }
        QVERIFY(core()->recordsetItem()->selectRecordset(first));
        core()->slotRecordsetSelected(0);
        QTRY_COMPARE(core()->currentFileName(), kCeph);
        m_plugin->doJob(SJobItem(QStringLiteral("Analysis"), QStringLiteral("open_recordset_item"), openJob(kCeph)));
        QCOMPARE(core()->currentFileName(), kCeph);
        QVERIFY(button()->isEnabled());
    }
    void cleanupTestCase()
    {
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
        QTest::newRow("not installed") << QString() << "2" << running << false
                                       << "NIMBREL Toolkit for Ortho is not installed. Please try again after "
                                          "installing the toolkit.";
        QTest::newRow("version 3") << "/opt/nimbrel" << "3" << running << false
                                   << "Kalvora is not compatible with currently installed NIMBREL Toolkit for Ortho. "
                                      "Please install NIMBREL Toolkit for Ortho v2.x.";
        QTest::newRow("unreadable version") << "/opt/nimbrel" << "two" << running << true << QString();
        QTest::newRow("version 2") << "/opt/nimbrel" << "2" << running << true << QString();
        QTest::newRow("not running") << "/opt/nimbrel" << "2" << "no-such-engine" << false
                                     << "NIMBREL Toolkit for Ortho is not running. Please try again in a moment. It "
                                        "takes some time to start the program.";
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
        QFile::remove(marker);
        const QString shortcut = ktest::environment().root() + QStringLiteral("/shortcut.sh");
        QFile script(shortcut);
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        writeToolkit(installed, version, process, shortcut, m_engine.portText());

        const int calls = m_engine.requests().size();
        CModalDriver driver;
        if (!message.isEmpty())
            driver.expectMessage();
        QCOMPARE(core()->checkTracingEngine(), ready);
        QCOMPARE(driver.messageTexts(), message.isEmpty() ? QStringList() : QStringList {message});
        QCOMPARE(m_engine.requests().size(), calls);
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
        driver.expectMessage();
        QTest::mouseClick(button(), Qt::LeftButton);
        QVERIFY2(core()->isAutoTracing() || shows(QStringLiteral("S"), viewdeck::OverlayLandmark),
                 qPrintable(driver.messageTexts().join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!core()->isAutoTracing(), 30000);
        QVERIFY2(driver.messageTexts().isEmpty(), qPrintable(driver.messageTexts().join('\n')));
        QVERIFY(button()->isEnabled());

        for (const char* name : {"S", "N", "A-Point", "B-Point"})
            QVERIFY2(shows(QLatin1String(name), viewdeck::OverlayLandmark), name);
        QCOMPARE(core()->mainAnalysisItem()->getSelectedAnalysis(), QStringLiteral("Steiner"));
        QVERIFY(shows(QStringLiteral("SNA"), viewdeck::OverlaySimpleText));
        QByteArray run;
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
    }

    // A traced image asks first; Cancel leaves everything as it was.
    void replacingATracing()
    {
        readyToolkit(m_engine.portText());
        const int runs = runRequests();
        QStringList seen;
        CModalDriver driver;
        driver.expect(answer(QStringLiteral("Cancel"), &seen));
        core()->tracingItem()->signalTracingWithNIMBREL();
        QCOMPARE(seen, QStringList {QStringLiteral(
                           "Are you sure you want to delete the existing tracing results and try tracing with NIMBREL?")});
        QCOMPARE(runRequests(), runs);
        QVERIFY(shows(QStringLiteral("S"), viewdeck::OverlayLandmark));

        driver.expect(answer(QStringLiteral("OK"), &seen));
        core()->tracingItem()->signalTracingWithNIMBREL();
        QTRY_VERIFY_WITH_TIMEOUT(!core()->isAutoTracing(), 30000);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(runRequests(), runs + 1);
        QVERIFY(shows(QStringLiteral("S"), viewdeck::OverlayLandmark));
    }

    // The engine gone: the failure message, the runner dropped; the tracing stays deleted.
    void engineNotReachable()
    {
        readyToolkit(m_engine.portText());
        m_engine.stop();
        QStringList seen;
        CModalDriver driver;
        driver.expect(answer(QStringLiteral("OK"), &seen));
        driver.expect(answer(QStringLiteral("OK"), &seen));
        core()->tracingItem()->signalTracingWithNIMBREL();
        QTRY_VERIFY2_WITH_TIMEOUT(seen.size() == 2, qPrintable(seen.join('|')), 20000);
        QCOMPARE(seen.last(),
                 QStringLiteral("Not ready for tracing. Please check the running status of NIMBREL Toolkit for Ortho."));
        QVERIFY(!core()->isAutoTracing());
        QVERIFY(!core()->tracingWithNIMBREL()->runner());
        QVERIFY(!shows(QStringLiteral("S"), viewdeck::OverlayLandmark));
        QVERIFY(button()->isEnabled());
    }

    // A result that arrives after another patient was opened goes nowhere,
    // and the user is told; no second start while the first runs.
    void resultAfterAnotherImage()
    {
        ktest::CTracingEngineStandin slow;
        QVERIFY2(slow.start(ktest::environment().root() + QStringLiteral("/slow-engine"), {"--step-delay", "1500"}),
                 qPrintable(slow.errorText()));
        readyToolkit(slow.portText());
        QStringList seen;
        CModalDriver driver;
        driver.expect(answer(QStringLiteral("OK"), &seen));
        core()->tracingItem()->signalTracingWithNIMBREL();
        QVERIFY(core()->isAutoTracing());
        QVERIFY(!button()->isEnabled());
        core()->tracingItem()->signalTracingWithNIMBREL(); // refused while it runs
        core()->slotPatientChanged(QStringLiteral("K0001"));
        QTRY_VERIFY_WITH_TIMEOUT(!core()->isAutoTracing(), 30000);
        QTRY_COMPARE(seen, QStringList {QStringLiteral(
                               "The automatic tracing finished after another image was opened. Its result was not "
                               "applied.")});
        int runs = 0;
        for (const QJsonObject& r : slow.requests())
            runs += r.value(QStringLiteral("method")).toString() == QLatin1String("Run");
        QCOMPARE(runs, 1);
        QVERIFY(view()->getOverlays(kCeph).isEmpty());
    }
};

KALVORA_TEST_MAIN(TestAutomaticTracing)
#include "test_automatictracing.moc"
