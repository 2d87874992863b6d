// A demo analysis moved by export and import to a server started without
// analyses measures a demo tracing as on the server it came from. Runs in a
// process of its own: the analysis engine needs the shared data library,
// which the editor's process does not link; the editor's side runs as
// formulary_exchange_tool.
#include "analysis/canalysisdata.h"
#include "analysistestdata.h"
#include "ccephanalyzing.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"

#include <QProcess>
#include <QtTest>

namespace {

const QString kCeph = QStringLiteral("Cephalo_Lateral");

// Waits for the tool to end and returns true only if it did so within two minutes, without a crash
// and with exit code 0. The output is filled in on failure too, so that the caller can show it as
// the reason.
bool runTool(const QStringList& arguments, QString* output)
{
    QProcess tool;
    // Error output goes into the same channel, so the one readAll() below gets both.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(ktest::CTestEnvironment::buildDir() + QStringLiteral("/testbin/formulary_exchange_tool"), arguments);
    const bool finished = tool.waitForFinished(120000);
    *output = QString::fromUtf8(tool.readAll());
    return finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Loads a registry of its own from the client's server and runs the Steiner analysis on the
// tracing. A failed load, or no formulas within 30 seconds, gives an empty hash, which callers
// have to tell from a result.
QHash<QString, double> measure(kprestclient::CHttpClient* client, const analyzingtest::STracing& tracing)
{
    kalvora::CAnalysisData registry(client);
    // The formulas arrive after the load has returned.
    if (registry.loadAllAnalysisDataFromServer(false) != 0
        || !QTest::qWaitFor([&registry] { return !registry.getFormulas().isEmpty(); }, 30000))
        return {};
    // The hub is handed the address of a local registry, so it has to be taken back before this
    // function returns.
    analyzingtest::installHub(&registry, 1, 2);
    kalvora::CCephAnalyzing engine;
    engine.setModality(kCeph);
    engine.setAnalysisName(QStringLiteral("Steiner"));
    engine.setImageSize(tracing.width, tracing.height);
    engine.setPixelSpacing(tracing.spacingX, tracing.spacingY);
    for (auto it = tracing.landmarks.constBegin(); it != tracing.landmarks.constEnd(); ++it)
        engine.setLandmark(it.key(), it.value());
    engine.analyze();
    const QHash<QString, double> values = engine.measurementValues();
    // The common store outlives this call and the registry does not; without the reset it would
    // keep a dangling pointer.
    kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
    return values;
}

} // namespace

class TestFormularyExchangeEngine : public QObject
{
    Q_OBJECT

private slots:
    void movedAnalysisMeasuresAlike()
    {
        ktest::CImagingServerStandin source;
        ktest::CImagingServerStandin target;
        const QString root = ktest::environment().root();
        QVERIFY(source.start(root + QStringLiteral("/source")));
        QVERIFY(target.start(root + QStringLiteral("/target"), {QStringLiteral("--no-analyses")}));
        // This file is all that passes from one server to the other; the import is given no
        // modality, only the file, the analysis name and a flag.
        const QString file = root + QStringLiteral("/steiner.xml");
        QString output;
        QVERIFY2(runTool({QStringLiteral("export"), source.baseUrl(), source.requestUserToken(), kCeph,
                          QStringLiteral("Steiner"), file},
                         &output),
                 qPrintable(output));
        QVERIFY2(runTool({QStringLiteral("import"), target.baseUrl(), target.requestUserToken(), file,
                          QStringLiteral("Steiner"), QStringLiteral("1")},
                         &output),
                 qPrintable(output));

        analyzingtest::STracing tracing = analyzingtest::loadTracing(QStringLiteral("tracing_steiner.json"));
        // The demo clinic names the incisor landmarks after their teeth, and A, B and Pog in full.
        const QList<QPair<QString, QString>> demoNames {{"UIT", "Maxilla 1 crown"}, {"UIA", "Maxilla 1 root"},
                                                        {"LIT", "Mandible 1 crown"}, {"LIA", "Mandible 1 root"},
                                                        {"A", "A-Point"},           {"B", "B-Point"},
                                                        {"Pog", "Pogonion"}};
        for (const auto& name : demoNames) {
            // Checked first because take() on an absent key returns a default value, which would
            // then be stored under the full name as if it were a real point.
            QVERIFY(tracing.landmarks.contains(name.first));
            tracing.landmarks.insert(name.second, tracing.landmarks.take(name.first));
        }
        kprestclient::CHttpClient sourceClient;
        sourceClient.setBaseUrl(source.baseUrl());
        sourceClient.setBearerToken(source.requestUserToken());
        kprestclient::CHttpClient targetClient;
        targetClient.setBaseUrl(target.baseUrl());
        targetClient.setBearerToken(target.requestUserToken());
        // The two runs go one after the other, as each puts its own registry into the single
        // common store.
        const QHash<QString, double> before = measure(&sourceClient, tracing);
        const QHash<QString, double> after = measure(&targetClient, tracing);
        // Two failed runs would both be empty and compare equal; the minimum size rules that out.
        QVERIFY(before.size() >= 8);
        QStringList names = before.keys();
        QStringList moved = after.keys();
        // QHash gives its keys in no fixed order, so both lists are sorted before they are
        // compared.
        names.sort();
        moved.sort();
        QCOMPARE(moved, names);
        // Names were compared first because value() returns 0.0 for an absent key. QCOMPARE allows
        // doubles a tiny relative difference, so this is not a bitwise comparison.
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
    }
};

KALVORA_TEST_GUILESS_MAIN(TestFormularyExchangeEngine)
#include "test_exchangeengine.moc"
