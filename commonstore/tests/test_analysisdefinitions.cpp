// Analysis definitions: code lists, reply records, parameter and value
// conversion, and the registry's contents and queries on the fixture.
#include "analysis/canalysisdata.h"
#include "analysis/zezedor/canalysiscodes.h"
#include "analysis/zezedor/creplyjson.h"
#include "analysis/zezedor/sanalysisinfo.h"
#include "analysis/zezedor/slandmarkinfo.h"
#include "analysisfixture.h"
#include "ctestenvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace kalvora;
using namespace kpquellarclient::zezedor;
using analysistest::CLogCapture;

namespace {
// The modality most checks run against, index 11 in the modality list. The registry tests use
// "Panorama" as the modality with no definitions.
const QString kCeph = QStringLiteral("Cephalo_Lateral");

// Parses one JSON literal. Text that is not valid JSON, or is not an object, gives an empty object
// rather than an error, so a typo in a literal shows up as a record full of defaults.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QStringList names(const QVector<QString>& v)
{
    return QStringList(v.begin(), v.end());
}

// Keeps the order and repeats of the list, which rows such as "S", "N", "S" depend on. Each
// pointer is read unchecked, so the list must hold no null.
template <typename T>
QStringList names(const QList<T*>& list)
{
    QStringList result;
    for (const T* item : list)
        result.append(item->getName());
    return result;
}

// Flattens parameters to "kind=value" joined by semicolons, so one string comparison covers
// number, order and content. A parameter whose value was dropped still shows as "constant=", which
// tells it apart from a parameter that was dropped whole.
QString params(const QVector<SFormulaParam>& list)
{
    QStringList parts;
    for (const SFormulaParam& p : list)
        parts.append(p.kind + QLatin1Char('=') + p.value);
    return parts.join(QLatin1Char(';'));
}
} // namespace

// Qt Test runs each private slot as a test and calls a slot's _data partner first to fill its
// table, then the slot once per row. QFETCH finds columns by name and type, so both halves must
// change together. The tests go from code lists and reply records to the definitions and then the
// registry. Each test that needs a registry builds and loads its own, so no state passes between
// tests or rows.
class TestAnalysisDefinitions : public QObject
{
    Q_OBJECT
private slots:
    // Other records hold a modality as its position in this list, so order matters as much as
    // content: a name inserted in the middle would shift the index of those after it.
    void modalityListInIndexOrder()
    {
        const QStringList expected = {
            "Photo_Lateral", "Photo_PA", "Photo_A45", "Photo_Smile", "Photo_3D", "Intraoral_Right",
            "Intraoral_Front", "Intraoral_Left", "Intraoral_Upper", "Intraoral_Lower", "Intraoral_Bite",
            "Cephalo_Lateral", "Cephalo_PA", "Cephalo_SMV", "Panorama", "TMJ", "Cephalo_Carpus",
            "Model3D_Upper", "Model3D_Lower", "ModelPhoto", "ModelPhoto_Right", "ModelPhoto_Front",
            "ModelPhoto_Left", "ModelPhoto_Upper", "ModelPhoto_Lower", "Extra1", "Extra2", "Extra3",
            "Extra4", "Extra5", "Extra6", "Extra7", "Extra8", "Extra9", "Extra10", "Extra11", "Extra12",
            "Extra13", "Extra14", "Extra15", "Captured"};
        QCOMPARE(CAnalysisCodes::modalities(), expected);
        // The list has 41 names, so 0 to 40 are valid. These two calls probe just below and just
        // past that range and expect empty text, not a failed access.
        QCOMPARE(CAnalysisCodes::modalityName(-1), QString());
        QCOMPARE(CAnalysisCodes::modalityName(41), QString());
    }

    void codeLists_data()
    {
        // The "list" column is a position in the array of lists built in codeLists(), and an index
        // of -1 means the text is not a code. The wrong-case rows fix that matching is
        // case-sensitive.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("modality first") << 0 << "Photo_Lateral" << 0;
        QTest::newRow("modality ceph") << 0 << "Cephalo_Lateral" << 11;
        QTest::newRow("modality last") << 0 << "Captured" << 40;
        QTest::newRow("modality wrong case") << 0 << "cephalo_lateral" << -1;
        QTest::newRow("landmark HL") << 1 << "HL" << 0;
        QTest::newRow("landmark CL") << 1 << "CL" << 4;
        QTest::newRow("landmark lower case") << 1 << "cl" << -1;
        QTest::newRow("guideline A") << 2 << "A" << 1;
        QTest::newRow("guideline word") << 2 << "Line" << -1;
        QTest::newRow("gender O") << 3 << "O" << 2;
        QTest::newRow("gender lower case") << 3 << "f" << -1;
        QTest::newRow("simulation All") << 4 << "All" << 0;
        QTest::newRow("simulation Profilogram") << 4 << "Profilogram" << 2;
    }
    void codeLists()
    {
        QFETCH(int, list);
        QFETCH(QString, text);
        QFETCH(int, index);
        // The order here must match the "list" column: 0 modalities, 1 landmark types, 2 guideline
        // types, 3 genders, 4 simulation names. Taking addresses works because the accessors
        // return references to lists.
        const QStringList* lists[] = {&CAnalysisCodes::modalities(), &CAnalysisCodes::landmarkTypes(),
                                      &CAnalysisCodes::guidelineTypes(), &CAnalysisCodes::genders(),
                                      &CAnalysisCodes::simulationNames()};
        QCOMPARE(lists[list]->indexOf(text), index);
        // Checks the way back from index to text. For a known code this returns the same text;
        // "cl" becomes -1 and then empty text, so an unknown code does not survive the round trip.
        QCOMPARE(CAnalysisCodes::textAt(*lists[list], index), index < 0 ? QString() : text);
    }

    void definitionRecordsTakeDefaults()
    {
        // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits. The lower-case
        // "cl" is not a code, so the type is -1 while the rest of the record is still read.
        const SLandmarkInfo big = SLandmarkInfo::fromJson(object(R"({"bitmask": 4294967296, "type": "cl"})"));
        QCOMPARE(big.bitmask, Q_INT64_C(4294967296)); // masks are 64-bit: bit 40 exists
        QCOMPARE(big.type, -1);
        QCOMPARE(SLandmarkInfo::fromJson(object(R"({"bitmask": 1099511627776})")).bitmask, Q_INT64_C(1) << 40);
        // "AAEC" is Base64 for the bytes 0, 1, 2. The expected array is given its length of 3
        // because a literal starting with a zero byte would otherwise be taken as empty. The
        // number 3 in the analysis list becomes an empty string instead of being left out, so
        // later entries would keep their positions.
        const SLandmarkInfo minus = SLandmarkInfo::fromJson(
            object(R"({"name": "S", "bitmask": -1, "type": "CL", "descriptionImage": "AAEC",
                       "usingAnalysisList": ["Steiner", 3], "params": [{"landmark": "N"}]})"));
        QCOMPARE(minus.bitmask, -1);
        QCOMPARE(minus.type, 4);
        QCOMPARE(minus.descriptionImage, QByteArray("\x00\x01\x02", 3));
        QCOMPARE(minus.usingAnalysisList, QStringList({"Steiner", ""}));
        QCOMPARE(minus.params.size(), 1);
        QVERIFY(SLandmarkInfo::fromJson(object(R"({"descriptionImage": ""})")).descriptionImage.isEmpty());
        QVERIFY(SLandmarkInfo::fromJson(object("{}")).descriptionImage.isEmpty());
        // A number with a fraction is not taken as an integer: 1.5 gives the default 0, not a
        // truncated 1. The displayedOrder of 2.5 further down follows the same rule.
        QCOMPARE(SLandmarkInfo::fromJson(object(R"({"bitmask": 1.5})")).bitmask, 0);

        // The record holds the angle as a double, hence the comparison with 0.1. The guideline
        // object filled from such a record holds a float and is compared with 0.1f in
        // definitionsTakeReplies().
        const SGuidelineInfo guideline = SGuidelineInfo::fromJson(object(R"({"type": "A", "starting": 0.1})"));
        QCOMPARE(guideline.type, 1);
        QCOMPARE(guideline.starting, 0.1);
        QCOMPARE(guideline.ending, 0.0);

        // "params" is an object where an array is expected, and it is read as no parameters. A
        // standard data entry with the unknown gender "f" is kept with gender -1 rather than
        // dropped, so both entries are present.
        const SMeasurementInfo measurement = SMeasurementInfo::fromJson(
            object(R"({"params": {"landmark": "S"}, "standardData": [{"gender": "f"}, {"gender": "F", "dentalAgeType": 1}]})"));
        QVERIFY(measurement.params.isEmpty());
        QCOMPARE(measurement.standardData.size(), 2);
        QCOMPARE(measurement.standardData.at(0).gender, -1);
        QCOMPARE(measurement.standardData.at(0).dentalAgeType, 0);
        QCOMPARE(measurement.standardData.at(1).gender, 1);

        const SAnalysisInfo none = SAnalysisInfo::fromJson(QJsonObject());
        QVERIFY(none.name.isEmpty() && !none.disused && none.measurementGroups.isEmpty());

        // The nested reply is flattened to one (modality, record) pair per analysis. "Panorama"
        // has an empty list and yields no pair; the two "TMJ" blocks are not merged but follow
        // each other, giving X, Y and Z, three pairs in all.
        const auto pairs = CReplyJson::byAllModalities<SAnalysisInfo>(
            object(R"({"modalities": [{"modality": "Panorama", "analyses": []},
                {"modality": "TMJ", "analyses": [{"analysisName": "X"}, {"analysisName": "Y",
                 "measurementGroups": [{"name": "G", "measurements": [{"name": "M", "displayedOrder": 2.5}]}]}]},
                {"modality": "TMJ", "analyses": [{"analysisName": "Z"}]}]})"),
            QStringLiteral("analyses"));
        QCOMPARE(pairs.size(), 3);
        QCOMPARE(pairs.at(0).first, QStringLiteral("TMJ"));
        QCOMPARE(pairs.at(1).second.name, QStringLiteral("Y"));
        QCOMPARE(pairs.at(1).second.measurementGroups.at(0).measurements.at(0).displayedOrder, 0);
        QCOMPARE(pairs.at(2).first, QStringLiteral("TMJ"));

        const CFormula formula = formulaFromJson(object(R"({"name": "f", "inputNum": 2, "outputType": 1})"));
        QCOMPARE(formula.getInputNum(), 2);
        QCOMPARE(int(formula.getOutputType()), 1);
        QCOMPARE(int(formula.getOutputUnitType()), 0);
    }

    void parameterRule_data()
    {
        // "numbers" chooses between the two parameter rules, text or number and text only.
        // "wrongFormat" is how many information lines the conversion must log, one for each entry
        // it drops.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("wrongFormat");
        // Numbers become text with six significant digits: 3.14159265 gives 3.14159 and 1234567
        // gives 1.23457e+06. A boolean is neither text nor number, so its parameter stays with an
        // empty value and nothing is logged.
        QTest::newRow("measurement numbers")
            << QByteArray(R"([{"constant": 1.5}, {"constant": 1234567}, {"constant": 0.0001},
                              {"constant": 3.14159265}, {"constant": 0.0000001}, {"constant": true}, {"m": "SNA"}])")
            << true << "constant=1.5;constant=1.23457e+06;constant=0.0001;constant=3.14159;constant=1e-07;constant=;m=SNA"
            << 0;
        QTest::newRow("text only drops numbers")
            << QByteArray(R"([{"constant": 3.14159265}, {"landmark": "N"}])") << false << "constant=;landmark=N" << 0;
        // A parameter must be an object with exactly one key. The two-key object, the empty array,
        // the bare string and the empty object are dropped, hence 4 log lines, and A and B stay in
        // order. A number under the text-only rule is a different case: the entry stays, its value
        // is empty and no line is logged.
        QTest::newRow("wrong shapes dropped, order kept")
            << QByteArray(R"([{"landmark": "A"}, {"landmark": "N", "constant": "2"}, [], "N", {}, {"landmark": "B"}])")
            << false << "landmark=A;landmark=B" << 4;
    }
    void parameterRule()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, numbers);
        QFETCH(QString, expected);
        QFETCH(int, wrongFormat);
        // The capture has to exist before the conversion runs, since the lines counted below are
        // logged during it.
        CLogCapture log;
        const auto list = SFormulaParam::fromJsonArray(QJsonDocument::fromJson(json).array(),
                                                       numbers ? SFormulaParam::eTextOrNumber : SFormulaParam::eTextOnly,
                                                       QStringLiteral("CGetMeasurements : Wrong params format"));
        QCOMPARE(params(list), expected);
        QCOMPARE(log.count('I', QStringLiteral("CGetMeasurements : Wrong params format")), wrongFormat);
    }

    void standardValueLists_data()
    {
        // Splitting at each bar gives one value more than there are bars, and a part that is not a
        // number counts as 0. So "81.2|82|" gives three values with a closing 0, and empty text
        // gives a single 0, not an empty list. "1,5" is not read as 1.5 but as 0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<float>>("expected");
        QTest::newRow("trailing bar") << "81.2|82|" << QVector<float>{81.2f, 82.0f, 0.0f};
        QTest::newRow("empty") << "" << QVector<float>{0.0f};
        QTest::newRow("empty middle") << "1.5||2" << QVector<float>{1.5f, 0.0f, 2.0f};
        QTest::newRow("comma is no separator") << "1,5|2" << QVector<float>{0.0f, 2.0f};
    }
    void standardValueLists()
    {
        QFETCH(QString, text);
        QFETCH(QVector<float>, expected);
        QCOMPARE(CStandardData::splitValues(text), expected);
    }

    void definitionsTakeReplies()
    {
        CLandmark landmark(nullptr, kCeph, "S", "Sella", false);
        // "HL" has index 0 in the code list, yet the landmark's kind is 1: kinds are bit values
        // that can be combined in a filter, not list positions. This kind also ignores the
        // parameters sent with it, whereas "SO" below, kind 8, keeps them.
        landmark.setFromReply(SLandmarkInfo::fromJson(object(R"({"type": "HL", "bitmask": -2, "params": [{"landmark": "N"}]})")));
        QCOMPARE(int(landmark.getType()), 1);
        QCOMPARE(landmark.getBitmask(), qint64(-2));
        QVERIFY(landmark.getParams().isEmpty());
        landmark.setFromReply(SLandmarkInfo::fromJson(object(R"({"type": "SO", "params": [{"landmark": "N"}, {"landmark": "A"}]})")));
        QCOMPARE(params(landmark.getParams()), QStringLiteral("landmark=N;landmark=A"));
        landmark.setFromReply(SLandmarkInfo::fromJson(object(R"({"type": "XX"})")));
        QCOMPARE(int(landmark.getType()), 8); // unknown code leaves the kind

        // Assignment carries the load state along with the name: the target starts as loaded and
        // ends as loading, like its source.
        CLandmark copy(nullptr);
        copy.setState(AData::eLoaded, false);
        landmark.setState(AData::eLoading, false);
        copy = landmark;
        QCOMPARE(copy.getName(), QStringLiteral("S"));
        QCOMPARE(copy.getState(), AData::eLoading);

        CGuideline guideline(nullptr, kCeph, "G", "", false);
        // Guideline parameters follow the text-only rule, so the numeric constant 2 leaves its
        // kind with an empty value.
        guideline.setFromReply(SGuidelineInfo::fromJson(object(R"({"type": "A", "starting": 0.1, "params": [{"constant": 2}]})")));
        QCOMPARE(int(guideline.getType()), 1);
        QCOMPARE(guideline.getStarting(), 0.1f);
        QCOMPARE(params(guideline.getParams()), QStringLiteral("constant="));

        CMeasurement measurement(nullptr, kCeph, "SNA", "", false);
        // The entries carry no measurement name of their own; they get "SNA" from the measurement
        // that takes the reply. Age type 2 maps to the chronologic age and 1 to the Hellman age,
        // and "1|2" is split into a list of two means.
        measurement.setFromReply(SMeasurementInfo::fromJson(object(
            R"({"standardData": [{"dentalAgeType": 2, "gender": "X", "mean": "1|2", "race": "R"},
                                 {"dentalAgeType": 1, "gender": "F", "userUpdated": true}]})")));
        const auto standard = measurement.getStandardData();
        QCOMPARE(standard.size(), 2);
        QCOMPARE(standard.at(0).getMeasurementName(), QStringLiteral("SNA"));
        QCOMPARE(standard.at(0).getDentalAgeType(), eChronologicAge);
        QCOMPARE(standard.at(0).getMeanList(), QVector<float>({1.0f, 2.0f}));
        QCOMPARE(standard.at(1).getDentalAgeType(), eHellmanAge);
        QCOMPARE(standard.at(1).getGender(), eFemale);
        QVERIFY(standard.at(1).isUserUpdated());
        // A reply replaces the standard data instead of adding to it, so an empty array clears the
        // two entries set above. The analysis below shows the same for its measurement groups.
        measurement.setFromReply(SMeasurementInfo::fromJson(object(R"({"standardData": []})")));
        QVERIFY(measurement.getStandardData().isEmpty());

        CAnalysis analysis(nullptr, kCeph, "A", "", false, false);
        SMeasurementsGroup old;
        old.name = "old";
        analysis.setMeasurementGroups({old});
        analysis.setFromReply(SAnalysisInfo::fromJson(object(R"({"measurementGroups": []})")));
        QVERIFY(analysis.getMeasurementGroups().isEmpty());
    }

    void registryContents()
    {
        // Declared before the fixture is loaded so that lines logged while loading are counted: 3
        // landmark entries and 1 measurement entry with parameters of the wrong shape.
        CLogCapture log;
        CAnalysisData registry(nullptr);
        analysistest::loadFixture(registry);
        QCOMPARE(log.count('I', QStringLiteral("CGetLandmarksP2 : Wrong params format")), 3);
        QCOMPARE(log.count('I', QStringLiteral("CGetMeasurements : Wrong params format")), 1);

        QCOMPARE(registry.getAnalysisModalities(), QStringList({"Cephalo_Lateral", "Photo_Lateral"}));
        const QList<CAnalysis*> analyses = registry.getAnalysesByModality(kCeph);
        // Two analyses of the same name both stay in the list, in an order that is not
        // alphabetical, and disused ones are left out. A modality can therefore be listed, as
        // "Photo_Lateral" is, and still return no analysis here.
        QCOMPARE(names(analyses), QStringList({"Steiner", "Loops", "Steiner"}));
        for (const CAnalysis* analysis : analyses)
            QVERIFY(!analysis->isDisused());
        QVERIFY(registry.getAnalysesByModality("Photo_Lateral").isEmpty());

        const CAnalysis* steiner = registry.getAnalysisByModalityAndName(kCeph, "Steiner");
        QVERIFY(steiner);
        QCOMPARE(steiner->getLabel(), QStringLiteral("Steiner Analysis"));
        QCOMPARE(steiner->getGuidelineNames(), QStringList({"SN", "Arc"}));
        // The analysis keeps the landmark names as given, with "S" twice and "Missing", which the
        // registry cannot resolve. The queries tested in analysisLandmarks() leave the unresolved
        // name out but keep the repeat.
        QCOMPARE(names(steiner->getLandmarkList()), QStringList({"S", "N", "Pn", "Missing", "Xi", "S"}));
        const auto groups = steiner->getMeasurementGroups();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(1).name, QStringLiteral("Empty"));
        const SMeasurementDisplayInfo sna = groups.at(0).measurements.at(0);
        QCOMPARE(sna.name, QStringLiteral("SNA"));
        QCOMPARE(sna.displayedOrder, 1);
        QCOMPARE(sna.landmarks, QStringList({"S", "N"}));
        QCOMPARE(sna.ratio, 0.5f);
        QCOMPARE(sna.offsetX, 1.5f);
        QCOMPARE(sna.offsetY, -2.0f);
        QCOMPARE(sna.display, 1);
        // The second measurement shows the defaults of display settings: order 0, no landmarks,
        // display 0 and no offset.
        const SMeasurementDisplayInfo anb = groups.at(0).measurements.at(1);
        QCOMPARE(anb.displayedOrder, 0);
        QVERIFY(anb.landmarks.isEmpty());
        QCOMPARE(anb.display, 0);
        QCOMPARE(anb.offsetX, 0.0f);

        const CLandmark* s = registry.getLandmarkByModalityAndName(kCeph, "S");
        QCOMPARE(int(s->getType()), 1);
        QVERIFY(s->getParams().isEmpty());
        QCOMPARE(s->getDescriptionImage(), QByteArray::fromBase64("iVBORw0K"));
        QCOMPARE(registry.getLandmarkByModalityAndName(kCeph, "B")->getBitmask(), qint64(-2));
        QCOMPARE(registry.getLandmarkByModalityAndName(kCeph, "Ar")->getBitmask(), Q_INT64_C(4294967296));
        // An unrecognised type leaves a newly made landmark at kind 0. It is still registered, and
        // kindFilters() finds it with the empty filter.
        QCOMPARE(int(registry.getLandmarkByModalityAndName(kCeph, "Odd")->getType()), 0);
        QCOMPARE(params(registry.getLandmarkByModalityAndName(kCeph, "Mid")->getParams()),
                 QStringLiteral("landmark=S;landmark=N;constant="));
        // A repeated name appears twice in the name list, but a lookup by name can return only one
        // landmark, here the one labelled "Second". The kind filter likewise returns "Dup" once.
        QCOMPARE(registry.getLandmarkByModalityAndName(kCeph, "Dup")->getLabel(), QStringLiteral("Second"));
        QCOMPARE(registry.getLandmarkNames(kCeph).count("Dup"), 2);
        QCOMPARE(registry.getLandmarkNames(kCeph).first(), QStringLiteral("S"));
        QVERIFY(!registry.getLandmarkByModalityAndName("Photo_Lateral", "S"));
        QVERIFY(registry.getLandmarkByModalityAndName("Photo_Lateral", "Prn"));

        // Measurement parameters follow the text-or-number rule, so numeric constants survive as
        // six-digit text, while the constant of landmark "Mid" above came out empty under the
        // text-only rule.
        QCOMPARE(params(registry.getMeasurementsByModalityAndName(kCeph, "Scaled")->getFormulaParams()),
                 QStringLiteral("constant=1.5;constant=1.23457e+06;constant=0.0001;constant=;constant=3.14159;"
                                "calculation=patientAge;landmark=Ar"));
        const auto standard = registry.getMeasurementsByModalityAndName(kCeph, "SNA")->getStandardData();
        QCOMPARE(standard.size(), 3);
        QCOMPARE(standard.at(0).getMeanList(), QVector<float>({81.2f, 82.0f, 0.0f}));
        QCOMPARE(standard.at(1).getMeanList(), QVector<float>({0.0f}));
        QCOMPARE(standard.at(1).getSDList(), QVector<float>({0.0f, 2.0f}));
        QCOMPARE(standard.at(2).getMeanList(), QVector<float>({1.5f, 0.0f, 2.0f}));
        QCOMPARE(standard.at(2).getGender(), eOther);

        const CGuideline* arc = registry.getGuidelineByModalityAndName(kCeph, "Arc");
        QCOMPARE(int(arc->getType()), 1);
        QCOMPARE(arc->getStarting(), 0.1f);
        QCOMPARE(arc->getEnding(), 90.0f);
        QCOMPARE(int(registry.getGuidelineByModalityAndName(kCeph, "Odd")->getType()), 0);

        // Comes last because it empties the lookups that the checks above use. Only what belongs
        // to modalities goes; formulas and the simulations' landmark lists stay.
        registry.clear();
        QCOMPARE(registry.getState(), AData::eNotLoaded);
        QVERIFY(registry.getAnalysisModalities().isEmpty() && registry.getLandmarkNames(kCeph).isEmpty()
                && !registry.getLandmarkByModalityAndName(kCeph, "S"));
        QCOMPARE(registry.getFormulas().size(), 3); // kept until the next reply
        QCOMPARE(registry.getLandmarkListBySimulation("VTOSTO").size(), 3);
    }

    void lookups()
    {
        CAnalysisData registry(nullptr);
        analysistest::loadFixture(registry);
        QVERIFY(!registry.getAnalysisByModalityAndName(kCeph, "steiner"));
        QVERIFY(!registry.getAnalysisByModalityAndName("Panorama", "Steiner"));
        // "Twin0" and "Twin1" are separate landmarks, and a label need not be unique. A search by
        // label returns a single landmark, so with a shared label the choice between them matters
        // and is fixed here.
        QCOMPARE(registry.getLandmarkByModalityAndLabel(kCeph, "Same label")->getName(), QStringLiteral("Twin0"));
        QVERIFY(!registry.getLandmarkByModalityAndLabel(kCeph, "None"));
        // Guidelines come back sorted by name, unlike the analyses of a modality and the landmarks
        // of a simulation, which are not: "VTOSTO" gives S, N, A.
        QCOMPARE(names(registry.getGuidelinesByModality(kCeph)), QStringList({"Arc", "Odd", "SN"}));
        QCOMPARE(names(registry.getMeasurementsByModality(kCeph)).first(), QStringLiteral("ANB"));
        QVERIFY(registry.getMeasurementsByModality("Panorama").isEmpty());
        QVERIFY(!registry.getMeasurementsByModalityAndName(kCeph, "sna"));
        QCOMPARE(registry.getFormulaByName("midpoint").getFuncName(), QStringLiteral("calcMidPointV2"));
        QCOMPARE(registry.getFormulaByName("angle3").getInputNum(), 3);
        // A missing formula is reported by an object with an empty name, not by a null pointer as
        // for the other definitions, so callers have to test the name.
        QVERIFY(registry.getFormulaByName("none").getName().isEmpty());
        QCOMPARE(names(registry.getLandmarkListBySimulation("VTOSTO")), QStringList({"S", "N", "A"}));
        QCOMPARE(names(registry.getLandmarkListBySimulation("Profilogram")), QStringList({"Pn"}));
        QVERIFY(registry.getLandmarkListBySimulation("All").isEmpty());
    }

    void kindFilters_data()
    {
        // The filter is a sum of kind bits: 7 is 1 + 2 + 4, 8 selects outlines and 16 constructed
        // landmarks. A filter of 0 does not mean "no restriction"; it matches only kind 0, which
        // is "Odd". Results are sorted by name.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("1, 2 and 4") << 7
            << QStringList({"A", "Ar", "B", "Dup", "Go", "N", "Or", "Pn", "S", "Twin0", "Twin1"});
        QTest::newRow("constructed") << 16 << QStringList({"Cyc1", "Cyc2", "Mid", "Order", "Xi"});
        QTest::newRow("outline") << 8 << QStringList({"Profile"});
        QTest::newRow("empty filter") << 0 << QStringList({"Odd"});
    }
    void kindFilters()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, expected);
        CAnalysisData registry(nullptr);
        analysistest::loadFixture(registry);
        const auto types = CAnalysisData::LandmarkTypes(filter);
        QCOMPARE(names(registry.getLandmarksByModality(kCeph, types)), expected);
        QVERIFY(registry.getLandmarksByModality("Panorama", types).isEmpty());
    }

    void analysisLandmarks_data()
    {
        // Unlike the filter by modality, this query follows the analysis's own list, so "S" is
        // returned twice for "Steiner". The unknown analysis is asked for with 31, all five kind
        // bits, so its empty result cannot be due to the filter.
        QTest::addColumn<QString>("analysis");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("kind 1 keeps order and repeats") << "Steiner" << 1 << QStringList({"S", "N", "S"});
        QTest::newRow("constructed") << "Steiner" << 16 << QStringList({"Xi"});
        QTest::newRow("1, 2 and 4, unknown left out") << "Steiner" << 7 << QStringList({"S", "N", "Pn", "S"});
        QTest::newRow("unknown analysis") << "Nope" << 31 << QStringList();
    }
    void analysisLandmarks()
    {
        QFETCH(QString, analysis);
        QFETCH(int, filter);
        QFETCH(QStringList, expected);
        CAnalysisData registry(nullptr);
        analysistest::loadFixture(registry);
        QCOMPARE(names(registry.getLandmarkListByAnalysis(kCeph, analysis, CAnalysisData::LandmarkTypes(filter))),
                 expected);
    }

    void constructedResolution_data()
    {
        // A constructed landmark is resolved through its parameters down to simple landmarks.
        // "Mid" has the parameters S, N and a constant, and only the two landmarks come back. The
        // walk has to end on definitions that refer to each other, as for "Cyc1". A simple
        // landmark resolves to nothing, not to itself.
        QTest::addColumn<QString>("landmark");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("direct") << "Mid" << QStringList({"S", "N"});
        QTest::newRow("through constructed and measurement, kind 2 left out")
            << "Xi" << QStringList({"S", "N", "A", "B"});
        QTest::newRow("walk order: last parameter first, depth first") << "Order" << QStringList({"B", "Or", "N", "A"});
        QTest::newRow("outline") << "Profile" << QStringList({"N"});
        QTest::newRow("cycle ends") << "Cyc1" << QStringList({"B", "A"});
        QTest::newRow("simple landmark") << "S" << QStringList();
        QTest::newRow("unknown") << "Nope" << QStringList();
    }
    void constructedResolution()
    {
        QFETCH(QString, landmark);
        QFETCH(QStringList, expected);
        CAnalysisData registry(nullptr);
        analysistest::loadFixture(registry);
        QCOMPARE(names(registry.getLandmarNameFromConstructed(kCeph, landmark)), expected);
    }

    void simpleLandmarksOfAnalysis_data()
    {
        // For "Steiner" the analysis's own kind 1 landmarks come first with their repeat: S, N, S.
        // "Xi" resolves to S, N, A, B, of which only A and B are new and get added. Or and Ar
        // follow from guidelines and measurements. So repeats in the own list stay, but later
        // steps add no name already present.
        QTest::addColumn<QString>("analysis");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("own, constructed, guidelines, measurements")
            << "Steiner" << QStringList({"S", "N", "S", "A", "B", "Or", "Ar"});
        QTest::newRow("cyclic definitions end") << "Loops" << QStringList({"B", "A", "Or", "Ar"});
        QTest::newRow("unknown") << "Nope" << QStringList();
    }
    void simpleLandmarksOfAnalysis()
    {
        QFETCH(QString, analysis);
        QFETCH(QStringList, expected);
        CAnalysisData registry(nullptr);
        analysistest::loadFixture(registry);
        QCOMPARE(names(registry.getSimpleLandmarkListByAnalysis(kCeph, analysis)), expected);
        // The analysis is looked up within its modality, so even a known name gives an empty list
        // under another one.
        QVERIFY(registry.getSimpleLandmarkListByAnalysis("Panorama", analysis).isEmpty());
    }
};

// The generated .moc file is included after this line because the Q_OBJECT class is declared in a
// .cpp file; without it the class's meta-object code would be missing at link time.
KALVORA_TEST_GUILESS_MAIN(TestAnalysisDefinitions)
#include "test_analysisdefinitions.moc"
