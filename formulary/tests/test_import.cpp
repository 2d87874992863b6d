// Import of an analysis exchange file on imaging server stand-ins: a demo
// analysis exported from one server and stored on one started empty, an
// overwrite that keeps the analysis's server name, updates of definitions the
// server holds that keep what the file does not carry, a failing creation that
// leaves the server as it was, and the import dialog's name checks.
#include "analysisexchange.h"
#include "analysisimport.h"
#include "canalysisdata.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "cimportanalysisdialog.h"
#include "ctestenvironment.h"
#include "modaldriver.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace kalvora;
namespace ex = formulary::exchange;

namespace {

const QString kCeph = QStringLiteral("Cephalo_Lateral");

// Writes the export into memory; an empty array means that writing failed.
QByteArray exported(const CAnalysisData& data, const QString& name)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!ex::writeAnalysis(data, kCeph, name, &buffer))
        return QByteArray();
    return buffer.data();
}

// Any result other than eReadDone counts as failure, and the reader's reason is dropped. The
// client belongs to the server that will receive the import, not to the one the file came from.
bool readFile(const QByteArray& bytes, kprestclient::CHttpClient* client, ex::SExchangeFile* file)
{
    QBuffer buffer;
    // The data has to be set before opening, since QBuffer ignores setData() while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QString reason;
    return ex::readAnalysisFile(&buffer, client, file, &reason) == ex::eReadDone;
}

// Every definition name of the modality, by kind.
QStringList definitionNames(const CAnalysisData& data)
{
    // The kind in front keeps a landmark and a guideline of the same name apart. Entries stay in
    // the registry's order, so comparing two lists compares the order as well.
    QStringList names;
    for (const CAnalysis* a : data.getAnalysesByModality(kCeph))
        names << QStringLiteral("analysis ") + a->getName();
    for (const CLandmark* l : data.getLandmarksByModality(kCeph))
        names << QStringLiteral("landmark ") + l->getName();
    for (const CGuideline* g : data.getGuidelinesByModality(kCeph))
        names << QStringLiteral("guideline ") + g->getName();
    for (const CMeasurement* m : data.getMeasurementsByModality(kCeph))
        names << QStringLiteral("measurement ") + m->getName();
    return names;
}

// Flattens the groups into entries such as "Group 1/FxAngle", in stored order. Comparing two such
// lists therefore checks group names, membership and the order of groups and items at once.
QStringList groupMembers(const CAnalysis& analysis)
{
    QStringList out;
    for (const SMeasurementsGroup& group : analysis.getMeasurementGroups())
        for (const SMeasurementDisplayInfo& item : group.measurements)
            out << group.name + QLatin1Char('/') + item.name;
    return out;
}

struct SServer
{
    ktest::CImagingServerStandin standin;
    kprestclient::CHttpClient client;
    QString token;

    // The name becomes the server's directory below the test root, so each server started in this
    // program needs a different one.
    bool start(const QString& name, const QStringList& arguments)
    {
        if (!standin.start(ktest::environment().root() + QLatin1Char('/') + name, arguments))
            return false;
        // Kept as a member because record() sends its own requests and has to sign them itself.
        token = standin.requestUserToken();
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(token);
        return true;
    }

    // The stand-in's own record of one definition ("landmarks", "guidelines",
    // "measurements"), read past our client; {} when there is none.
    QJsonObject record(const QString& kind, const QString& name) const
    {
        // Maps the kind in the request path to the key that wraps the record in the reply:
        // "landmarks" is answered under "landmarkInfo". A kind not listed here yields an empty
        // result.
        static const QMap<QString, QString> replyKeys {{QStringLiteral("analyses"), QStringLiteral("analysisInfo")},
                                                       {QStringLiteral("landmarks"), QStringLiteral("landmarkInfo")},
                                                       {QStringLiteral("guidelines"), QStringLiteral("guidelineInfo")},
                                                       {QStringLiteral("measurements"), QStringLiteral("measurementInfo")}};
        QUrl url(standin.baseUrl());
        // For landmark N this gives /api/v1/zezedor/landmarks/name/N/modality/Cephalo_Lateral.
        // setPath() takes decoded text, so names with spaces can go in as they are, and the
        // three-argument arg() does not expand a percent sign inside a name.
        url.setPath(QStringLiteral("/api/v1/zezedor/%1/name/%2/modality/%3").arg(kind, name, kCeph));
        QNetworkAccessManager network;
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply* reply = network.get(request);
        // The reply finishes from the event loop, which runs only inside wait(), so a spy made
        // after get() still catches the signal.
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(10000);
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        delete reply;
        // A reply that is no JSON object, or lacks the wrapping key, ends up as {} without an
        // error. Callers comparing two records should first make sure that one of them is not
        // empty.
        return body.value(replyKeys.value(kind)).toObject();
    }
};

// A definition record as the server keeps it, without the list of analyses
// using it (an import adds one).
QJsonObject definitionFields(QJsonObject record)
{
    record.remove(QStringLiteral("usingAnalysisList"));
    return record;
}

// Every landmark, guideline and measurement record the file names, by kind and name.
QMap<QString, QJsonObject> storedDefinitions(const SServer& server, const ex::SExchangeFile& file)
{
    // Keys have the form "measurements ANB", the same as in the "changed" column of the update
    // test. A definition the server does not hold still gets a key, with an empty record. The
    // analysis itself is not included and has to be read with record().
    QMap<QString, QJsonObject> out;
    const auto add = [&](const QString& kind, const QString& name) {
        out.insert(kind + QLatin1Char(' ') + name, definitionFields(server.record(kind, name)));
    };
    for (const auto& landmark : file.landmarks)
        add(QStringLiteral("landmarks"), landmark->getName());
    for (const auto& guideline : file.guidelines)
        add(QStringLiteral("guidelines"), guideline->getName());
    for (const auto& measurement : file.measurements)
        add(QStringLiteral("measurements"), measurement->getName());
    return out;
}

} // namespace

class TestFormularyImport : public QObject
{
    Q_OBJECT

    SServer m_demo;
    // Both servers run for the whole test class and keep what is stored on them: roundTrip()
    // leaves an analysis on the empty one, overwrite() a second Downs on the demo one. Tests that
    // need an untouched server start their own.
    SServer m_empty;

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the test functions, so they need not check the
        // servers again.
        QVERIFY(m_demo.start(QStringLiteral("demo"), {}));
        QVERIFY(m_empty.start(QStringLiteral("empty"), {QStringLiteral("--no-analyses")}));
    }

    // Steiner moves with its definitions and standard data to a server
    // without analysis definitions.
    void roundTrip()
    {
        CAnalysisData demo(&m_demo.client);
        QCOMPARE(demo.loadAllAnalysisDataFromServer(false), 0);
        const QByteArray bytes = exported(demo, QStringLiteral("Steiner"));
        QVERIFY(!bytes.isEmpty());
        // The target registry is loaded even though its server has no analyses; the load has to
        // return 0 in that case too.
        CAnalysisData target(&m_empty.client);
        QCOMPARE(target.loadAllAnalysisDataFromServer(false), 0);
        ex::SExchangeFile file;
        QVERIFY(readFile(bytes, &m_empty.client, &file));
        // The import gets the registry and the client of the same server, here the receiving one.
        formulary::CAnalysisImport import(&target, &m_empty.client);
        QString failure;
        // The options are the typed name, whether to overwrite, and whether to take the standard
        // data along.
        QVERIFY2(import.store(file, {QStringLiteral("Imported Steiner"), false, true}, &failure), qPrintable(failure));

        // A fresh registry read back from the server shows what was really stored; the one given
        // to the import could only show what the import believes.
        CAnalysisData stored(&m_empty.client);
        QCOMPARE(stored.loadAllAnalysisDataFromServer(false), 0);
        const CAnalysis* original = demo.getAnalysisByModalityAndName(kCeph, QStringLiteral("Steiner"));
        const CAnalysis* copy = stored.getAnalysisByModalityAndName(kCeph, QStringLiteral("Imported Steiner"));
        QVERIFY(copy);
        // For a new analysis the typed text becomes both the name, used for the lookup above, and
        // the label.
        QCOMPARE(copy->getLabel(), QStringLiteral("Imported Steiner"));
        QVERIFY(copy->isUserAdded() && !copy->isDisused());
        QCOMPARE(groupMembers(*copy), groupMembers(*original));
        QCOMPARE(copy->getGuidelineNames(), original->getGuidelineNames());
        // The server lists an analysis's landmarks in its own order.
        QVector<QString> landmarks = copy->getLandmarkList();
        QVector<QString> expected = original->getLandmarkList();
        std::sort(landmarks.begin(), landmarks.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(landmarks, expected);
        for (const SMeasurementsGroup& group : original->getMeasurementGroups()) {
            for (const SMeasurementDisplayInfo& item : group.measurements) {
                const CMeasurement* a = demo.getMeasurementsByModalityAndName(kCeph, item.name);
                const CMeasurement* b = stored.getMeasurementsByModalityAndName(kCeph, item.name);
                QVERIFY2(a && b, qPrintable(item.name));
                QCOMPARE(b->getLabel(), a->getLabel());
                QCOMPARE(b->getFormulaName(), a->getFormulaName());
                QCOMPARE(b->getFormulaParams(), a->getFormulaParams());
                // Only the entries belonging to Steiner are followed. Each must be found under the
                // new analysis name with the same race, dental age type and gender, and with equal
                // means and deviations.
                for (const CStandardData& entry : a->getStandardData()) {
                    if (entry.getAnalysisName() != QLatin1String("Steiner"))
                        continue;
                    const CStandardData moved = b->findStandardData(QStringLiteral("Imported Steiner"), entry.getRace(),
                                                                    entry.getDentalAgeType(), entry.getGender());
                    QCOMPARE(moved.getMeanList(), entry.getMeanList());
                    QCOMPARE(moved.getSDList(), entry.getSDList());
                }
            }
        }
    }

    // Overwriting keeps the server name and takes the typed text as label;
    // without standard data the analysis keeps the values the server holds.
    void overwrite()
    {
        CAnalysisData demo(&m_demo.client);
        QCOMPARE(demo.loadAllAnalysisDataFromServer(false), 0);
        const CAnalysis* downs = demo.getAnalysisByModalityAndName(kCeph, QStringLiteral("Downs"));
        QVERIFY(downs);
        // Members and norms are copied before either import, so the checks at the end compare
        // against the state the server started with.
        const QStringList members = groupMembers(*downs);
        const CMeasurement* fma = demo.getMeasurementsByModalityAndName(kCeph, QStringLiteral("FMA"));
        QVERIFY(fma);
        const QVector<CStandardData> norms = fma->getStandardData();
        ex::SExchangeFile file;
        QVERIFY(readFile(exported(demo, QStringLiteral("Downs")), &m_demo.client, &file));
        formulary::CAnalysisImport import(&demo, &m_demo.client);
        QString failure;
        // With a changed text and no overwrite, this adds a second analysis beside Downs that uses
        // the same definitions.
        QVERIFY2(import.store(file, {downs->getLabel() + QStringLiteral(" again"), false, false}, &failure),
                 qPrintable(failure));
        ex::SExchangeFile again;
        // Exported anew from the same registry after the first import, so the overwrite also has
        // to cope with a registry that an import has already worked on.
        QVERIFY(readFile(exported(demo, QStringLiteral("Downs")), &m_demo.client, &again));
        formulary::CAnalysisImport overwrite(&demo, &m_demo.client);
        QVERIFY2(overwrite.store(again, {downs->getLabel(), true, false}, &failure), qPrintable(failure));
        // The label was typed, but the analysis stored is reported under its server name.
        QCOMPARE(overwrite.storedAnalysisName(), QStringLiteral("Downs"));

        CAnalysisData stored(&m_demo.client);
        QCOMPARE(stored.loadAllAnalysisDataFromServer(false), 0);
        const CAnalysis* result = stored.getAnalysisByModalityAndName(kCeph, QStringLiteral("Downs"));
        QVERIFY(result);
        QCOMPARE(groupMembers(*result), members);
        const CAnalysis* added = stored.getAnalysisByModalityAndName(kCeph, downs->getLabel() + QStringLiteral(" again"));
        QVERIFY(added);
        QCOMPARE(groupMembers(*added), members);
        // No standard data taken: the analysis's own values of Downs are still there.
        const CMeasurement* fmaNow = stored.getMeasurementsByModalityAndName(kCeph, QStringLiteral("FMA"));
        // The norms cover every entry of FMA, not just those of Downs, so values lost for another
        // analysis or for the general case would show up here as well.
        for (const CStandardData& entry : norms)
            QCOMPARE(fmaNow->findStandardData(entry.getAnalysisName(), entry.getRace(), entry.getDentalAgeType(),
                                              entry.getGender())
                         .getMeanList(),
                     entry.getMeanList());
    }

    // Definitions the server holds are updated with what the file carries
    // only: the format has no short name for a measurement, and a hand-edited
    // file may leave out more. Each row edits Steiner's export before the
    // import and names the one record field that import changes.
    void updateKeepsWhatTheFileLacks_data()
    {
        // An empty pattern leaves the export unedited, and an empty "changed" means that no field
        // of any record may differ after the import.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("changed");      // "kind name"
        QTest::addColumn<QString>("changedField");
        QTest::addColumn<QString>("changedValue");
        QTest::newRow("as exported") << QString() << QString() << QString() << QString() << QString();
        // The first group keeps the tag up to the name and the second the rest of it. The label
        // between them becomes "A-N-B" and the description is dropped. Only the label is listed as
        // changed, so the server's description has to survive.
        QTest::newRow("new label, no description")
            << "(<Measurement Name=\"ANB\") Label=\"[^\"]*\"([^>]*>\\s*)<Description>[^<]*</Description>"
            << "\\1 Label=\"A-N-B\"\\2" << "measurements ANB" << "label" << "A-N-B";
        // Keeps the two groups and drops what stands between and after them, so ShortName and Type
        // disappear while BitMask stays.
        QTest::newRow("landmark without short name or type")
            << "(<Landmark Name=\"N\" Label=\"[^\"]*\") ShortName=\"[^\"]*\"( BitMask=\"[^\"]*\") Type=\"[^\"]*\""
            << "\\1\\2" << QString() << QString() << QString();
        // Both extension attributes are cut out; the server's values for them have to remain, not
        // turn into zero or a default.
        QTest::newRow("guideline without extensions")
            << "(<Guideline Name=\"SN\" Label=\"[^\"]*\" Type=\"[^\"]*\" UserAdded=\"[^\"]*\") StartLineExtension=\"[^\"]*\" EndLineExtension=\"[^\"]*\""
            << "\\1" << QString() << QString() << QString();
    }

    void updateKeepsWhatTheFileLacks()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, changed);
        QFETCH(QString, changedField);
        QFETCH(QString, changedValue);
        // Each row changes definitions, so each gets a server of its own; the static counter gives
        // their directories different names, from kept1 on.
        SServer server;
        static int run = 0;
        QVERIFY(server.start(QStringLiteral("kept%1").arg(++run), {}));
        CAnalysisData data(&server.client);
        QCOMPARE(data.loadAllAnalysisDataFromServer(false), 0);
        QString text = QString::fromUtf8(exported(data, QStringLiteral("Steiner")));
        if (!pattern.isEmpty()) {
            const QString before = text;
            text.replace(QRegularExpression(pattern), replacement);
            // The patterns depend on the order in which the export writes its attributes. If that
            // order changes, the edit would match nothing and the row would pass without testing
            // anything; this check prevents that.
            QVERIFY2(text != before, "the row's edit found nothing to change");
        }
        ex::SExchangeFile file;
        QVERIFY(readFile(text.toUtf8(), &server.client, &file));
        // Read from the server before the import, so everything the file does not mention is part
        // of the expectation.
        QMap<QString, QJsonObject> expected = storedDefinitions(server, file);
        // Makes sure that the server does hold short names to lose; if they were empty from the
        // start, their being kept would prove nothing.
        QCOMPARE(expected.value(QStringLiteral("measurements ANB")).value(QStringLiteral("shortName")).toString(),
                 QStringLiteral("ANB"));
        QVERIFY(!expected.value(QStringLiteral("landmarks N")).value(QStringLiteral("shortName")).toString().isEmpty());
        // operator[] adds a key that is not there, so a row naming a definition outside the file
        // fails at the comparison of keys below.
        if (!changed.isEmpty())
            expected[changed].insert(changedField, changedValue);

        formulary::CAnalysisImport import(&data, &server.client);
        QString failure;
        // The analysis is new under this name, but its definitions are on the server already and
        // go through the update path, which is the one under test.
        QVERIFY2(import.store(file, {QStringLiteral("Steiner again"), false, false}, &failure), qPrintable(failure));
        const QMap<QString, QJsonObject> stored = storedDefinitions(server, file);
        QCOMPARE(stored.keys(), expected.keys());
        // Compared with QVERIFY2 so that a failing row prints both records in full, which shows
        // the differing field.
        for (const QString& key : expected.keys())
            QVERIFY2(stored.value(key) == expected.value(key),
                     qPrintable(key + QStringLiteral("\nstored:   ") + QJsonDocument(stored.value(key)).toJson(QJsonDocument::Compact)
                                + QStringLiteral("\nexpected: ") + QJsonDocument(expected.value(key)).toJson(QJsonDocument::Compact)));
    }

    // An unedited export imported over its own analysis leaves every record
    // as it was: the analysis with its groups' order numbers, and each
    // definition field by field, with or without the standard data.
    void overwriteWithItsOwnExport_data()
    {
        QTest::addColumn<bool>("withStandardData");
        QTest::addColumn<QString>("cut"); // taken out of the export
        QTest::newRow("without standard data") << false << QString();
        QTest::newRow("with standard data") << true << QString();
        // The lazy quantifier stops at the first closing tag; a greedy one would run on to the
        // last and cut the data of later measurements too. The class [\s\S] also matches line
        // breaks, which a plain dot does not.
        QTest::newRow("with standard data, none for one measurement")
            << true << QStringLiteral("<StandardData Name=\"ANB\"[\\s\\S]*?</StandardData>");
    }

    void overwriteWithItsOwnExport()
    {
        QFETCH(bool, withStandardData);
        QFETCH(QString, cut);
        SServer server;
        static int run = 0;
        // The import writes to the server, so each row starts its own: own1, own2 and so on.
        QVERIFY(server.start(QStringLiteral("own%1").arg(++run), {}));
        CAnalysisData data(&server.client);
        QCOMPARE(data.loadAllAnalysisDataFromServer(false), 0);
        const CAnalysis* steiner = data.getAnalysisByModalityAndName(kCeph, QStringLiteral("Steiner"));
        QVERIFY(steiner);
        QString text = QString::fromUtf8(exported(data, QStringLiteral("Steiner")));
        if (!cut.isEmpty()) {
            const QString before = text;
            text.remove(QRegularExpression(cut));
            QVERIFY2(text != before, "the row's cut found nothing");
        }
        ex::SExchangeFile file;
        QVERIFY(readFile(text.toUtf8(), &server.client, &file));
        const QMap<QString, QJsonObject> definitions = storedDefinitions(server, file);
        // The analysis record is compared whole, without removing any field, so a shifted order
        // number or a changed flag is noticed.
        const QJsonObject analysis = server.record(QStringLiteral("analyses"), QStringLiteral("Steiner"));
        // record() returns {} when it finds nothing, and two empty records would compare equal at
        // the end.
        QVERIFY(!analysis.isEmpty());

        formulary::CAnalysisImport import(&data, &server.client);
        QString failure;
        // The typed text is the label the analysis already has, so even the label must come out
        // unchanged.
        QVERIFY2(import.store(file, {steiner->getLabel(), true, withStandardData}, &failure), qPrintable(failure));
        const QMap<QString, QJsonObject> stored = storedDefinitions(server, file);
        QCOMPARE(stored.keys(), definitions.keys());
        for (const QString& key : definitions.keys())
            QVERIFY2(stored.value(key) == definitions.value(key),
                     qPrintable(key + QStringLiteral("\nstored: ") + QJsonDocument(stored.value(key)).toJson(QJsonDocument::Compact)
                                + QStringLiteral("\nbefore: ") + QJsonDocument(definitions.value(key)).toJson(QJsonDocument::Compact)));
        const QJsonObject after = server.record(QStringLiteral("analyses"), QStringLiteral("Steiner"));
        QVERIFY2(after == analysis, qPrintable(QStringLiteral("stored: ") + QJsonDocument(after).toJson(QJsonDocument::Compact)
                                               + QStringLiteral("\nbefore: ") + QJsonDocument(analysis).toJson(QJsonDocument::Compact)));
    }

    // The fixture's definitions are new to the server; its second
    // measurement creation fails, and what was created before is deleted.
    void failureUndoes()
    {
        QFile fixture(ktest::CTestEnvironment::testDataDir() + QStringLiteral("/formulary/exchange_fixture.xml"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray bytes = fixture.readAll();
        SServer faulty;
        // The switch takes the method, the path, which matching request is to fail and the status
        // to answer with: here the second POST to measurements gets a 500.
        QVERIFY(faulty.start(QStringLiteral("faulty"),
                             {QStringLiteral("--no-analyses"), QStringLiteral("--fail-request"), QStringLiteral("POST"),
                              QStringLiteral("/api/v1/zezedor/measurements"), QStringLiteral("2"),
                              QStringLiteral("500")}));
        CAnalysisData target(&faulty.client);
        QCOMPARE(target.loadAllAnalysisDataFromServer(false), 0);
        // Whatever the server holds without analyses is the baseline; the test does not assume
        // that the list is empty.
        const QStringList before = definitionNames(target);
        {
            ex::SExchangeFile file;
            QVERIFY(readFile(bytes, &faulty.client, &file));
            formulary::CAnalysisImport import(&target, &faulty.client);
            QString failure;
            QVERIFY(!import.store(file, {QStringLiteral("Fixture"), false, true}, &failure));
            // The text names the step that failed, so this also shows that FxAngle was the second
            // measurement to be created.
            QCOMPARE(failure, QStringLiteral("creation of measurement FxAngle"));
        }
        // Loaded again from the server, since the undo has to be visible there and not just in the
        // registry the failed import used.
        CAnalysisData after(&faulty.client);
        QCOMPARE(after.loadAllAnalysisDataFromServer(false), 0);
        QCOMPARE(definitionNames(after), before);

        // The same file again (the switch has fired): everything stored,
        // each definition once, constructed landmarks after their points.
        ex::SExchangeFile file;
        QVERIFY(readFile(bytes, &faulty.client, &file));
        // Works on the registry loaded after the undo, so the import sees none of the definitions
        // that were created and deleted again; leftovers on the server would get in its way.
        formulary::CAnalysisImport import(&after, &faulty.client);
        QString failure;
        QVERIFY2(import.store(file, {QStringLiteral("Fixture"), false, true}, &failure), qPrintable(failure));
        CAnalysisData stored(&faulty.client);
        QCOMPARE(stored.loadAllAnalysisDataFromServer(false), 0);
        const CAnalysis* analysis = stored.getAnalysisByModalityAndName(kCeph, QStringLiteral("Fixture"));
        QVERIFY(analysis);
        // FxAngle is the only measurement shown in a group; FxDist, checked next, is stored as a
        // definition although no group lists it.
        QCOMPARE(groupMembers(*analysis), QStringList({"Group 1/FxAngle"}));
        QCOMPARE(analysis->getGuidelineNames(), QStringList({"FxLine", "FxArc"}));
        const CMeasurement* dist = stored.getMeasurementsByModalityAndName(kCeph, QStringLiteral("FxDist"));
        QVERIFY(dist);
        // The exported analysis's entry now belongs to the stored one; the general one stays general.
        QCOMPARE(dist->findStandardData(QStringLiteral("Fixture"), QStringLiteral("Asian"), eChronologicAge, eMale)
                     .getMeanList(),
                 QVector<float>({1000.0f}));
        // Looked up without an analysis name: the import must not assign this entry to "Fixture"
        // as it does with the one above.
        QCOMPARE(dist->findDefaultStandardData(QStringLiteral("Asian"), eHellmanAge, eFemale).getMeanList(),
                 QVector<float>({81.5f, 82.0f, 82.8f}));
        QCOMPARE(stored.getLandmarkByModalityAndName(kCeph, QStringLiteral("FxC"))->getType(), CLandmark::eConstructed);
    }

    void dialog()
    {
        CAnalysisData demo(&m_demo.client);
        QCOMPARE(demo.loadAllAnalysisDataFromServer(false), 0);
        CModalDriver driver;
        // One character more than the dialog accepts. The field itself allows 256, so the limit
        // has to be enforced in slotAccept() and cannot be left to the input.
        CImportAnalysisDialog dialog(QString(51, QLatin1Char('x')));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("IMPORT"));
        QCOMPARE(dialog.lineEdit()->maxLength(), 256);
        QVERIFY(!dialog.isWithStandardData());
        dialog.slotAccept(); // no analysis data yet: nothing happens
        QVERIFY(!driver.pending());
        dialog.setAnalysisData(&demo);
        // Neither Rejected (0) nor Accepted (1), so a result still at -1 proves that the dialog
        // was not closed either way.
        dialog.setResult(-1);
        // Reactions to a message box are set up before slotAccept(), because the box appears
        // during that call.
        driver.expectMessage();
        dialog.slotAccept();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("Maximum number of characters has been exceeded."));
        QCOMPARE(dialog.result(), -1);

        // A taken label asks; declining keeps the dialog open, confirming overwrites.
        const QString label = demo.getAnalysisByModalityAndName(kCeph, QStringLiteral("Steiner"))->getLabel();
        // The blanks around the label must not hide the clash; getTypedName() below returns the
        // text without them.
        dialog.lineEdit()->setText(QStringLiteral("  ") + label + QStringLiteral(" "));
        // Returning false for a widget that is not a message dialog tells the driver that this one
        // was not handled.
        driver.expect([](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            box->reject();
            return true;
        });
        dialog.slotAccept();
        QCOMPARE(dialog.result(), -1);
        // Declining must leave the flag unset, or the caller could overwrite an analysis without
        // consent.
        QVERIFY(!dialog.isOverwrite());
        // The same text is submitted again and the question is confirmed this time, so the dialog
        // has to ask anew after a refusal.
        driver.expectMessage();
        dialog.slotAccept();
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("There is an analysis with the same name. Overwrite the analysis?"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isOverwrite());
        QCOMPARE(dialog.getTypedName(), label);

        // Fifty characters pass; a name differing only in case is not taken.
        CImportAnalysisDialog fifty(QString(50, QLatin1Char('y')));
        fifty.setAnalysisData(&demo);
        fifty.slotAccept();
        QCOMPARE(fifty.result(), int(QDialog::Accepted));
        CImportAnalysisDialog cased(label.toUpper());
        cased.setAnalysisData(&demo);
        cased.slotAccept();
        QCOMPARE(cased.result(), int(QDialog::Accepted));
        // The upper-case label is accepted as a new name without a question, so the import would
        // add an analysis and leave Steiner alone.
        QVERIFY(!cased.isOverwrite());
        QVERIFY(!driver.pending());
    }
};

KALVORA_TEST_MAIN(TestFormularyImport)
#include "test_import.moc"
