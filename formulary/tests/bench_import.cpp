// Speed of the analysis import against the imaging server stand-in on
// loopback: a generated file of one analysis with 200 landmarks, 300
// measurements (with standard data) and their guidelines, read, checked and
// stored by the editor's import code, beside a plain client that sends the
// same create requests for definitions of other names. Prints the times and
// the ratios (targets: import at most 1.5 times the plain client, reading and
// checking under 5 % of the import).
//   bench_formulary_import [--scale F]   (F scales the counts, default 1)
#include "analysisexchange.h"
#include "analysisimport.h"
#include "canalysisdata.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>

using namespace kalvora;

namespace {

const QString kCeph = QStringLiteral("Cephalo_Lateral");

// main scales one instance and hands it to both generateFile and plainClient, so the two sides
// create the same number of definitions and their times can be compared.
struct SCounts
{
    int landmarks = 200;
    int measurements = 300;
    int guidelines = 100;
};

// The prefix keeps the two sides apart on the one server: "I" marks the definitions of the
// imported file, "P" those of the plain client. landmarkName("I", 3) gives "IL3",
// landmarkName("P", 3) gives "PL3".
QString landmarkName(const QString& prefix, int i)
{
    return QStringLiteral("%1L%2").arg(prefix).arg(i);
}

// Same scheme as landmarkName with an M between prefix and number, so "IM3" can never equal a
// landmark's name.
QString measurementName(const QString& prefix, int i)
{
    return QStringLiteral("%1M%2").arg(prefix).arg(i);
}

// Writes the definitions through the same writer conversions as the export.
QByteArray generateFile(const SCounts& counts)
{
    namespace ex = formulary::exchange;
    QByteArray bytes;
    // The buffer writes straight into bytes through the pointer, so bytes is declared first and
    // outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    // The indentation this adds is part of the file and so of the size that main prints.
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Analysis"));
    xml.writeAttribute(QStringLiteral("Modality"), kCeph);
    xml.writeAttribute(QStringLiteral("Name"), QStringLiteral("Generated"));
    xml.writeAttribute(QStringLiteral("Label"), QStringLiteral("Generated"));
    xml.writeAttribute(QStringLiteral("UserAdded"), QStringLiteral("true"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2"));
    // Both entries carry the key "landmark", so the parameters are a list of pairs whose order
    // counts, not a map, which would keep just one of them.
    const auto params = [](const QString& a, const QString& b) {
        return ex::paramsText({{QStringLiteral("landmark"), a}, {QStringLiteral("landmark"), b}});
    };
    // Guidelines and measurements name landmarks that are declared at the end of the file, so the
    // names written here refer forward.
    xml.writeStartElement(QStringLiteral("Guidelines"));
    for (int i = 0; i < counts.guidelines; ++i) {
        xml.writeStartElement(QStringLiteral("Guideline"));
        xml.writeAttribute(QStringLiteral("Name"), QStringLiteral("IG%1").arg(i));
        xml.writeAttribute(QStringLiteral("Label"), QStringLiteral("Line %1").arg(i));
        xml.writeAttribute(QStringLiteral("Type"), QStringLiteral("L"));
        xml.writeAttribute(QStringLiteral("UserAdded"), QStringLiteral("true"));
        xml.writeAttribute(QStringLiteral("StartLineExtension"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("EndLineExtension"), QStringLiteral("-1"));
        xml.writeTextElement(QStringLiteral("Description"), QString());
        xml.writeTextElement(QStringLiteral("DescriptionImage"), QString());
        xml.writeStartElement(QStringLiteral("Params"));
        // Guideline i joins two neighbouring landmarks, e.g. guideline 5 takes IL5 and IL6. The
        // modulo keeps both indices inside the landmarks that exist, whatever the counts are.
        xml.writeCDATA(params(landmarkName("I", i % counts.landmarks), landmarkName("I", (i + 1) % counts.landmarks)));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Measurements"));
    // One group holds all measurements, as the single group "All" that plainClient builds does.
    xml.writeStartElement(QStringLiteral("Group"));
    xml.writeAttribute(QStringLiteral("Name"), QStringLiteral("All"));
    for (int i = 0; i < counts.measurements; ++i) {
        xml.writeStartElement(QStringLiteral("Measurement"));
        xml.writeAttribute(QStringLiteral("Name"), measurementName("I", i));
        xml.writeAttribute(QStringLiteral("Label"), QStringLiteral("Measurement %1").arg(i));
        xml.writeAttribute(QStringLiteral("UserAdded"), QStringLiteral("true"));
        xml.writeAttribute(QStringLiteral("AnalysisMeasurement"), QStringLiteral("true"));
        xml.writeTextElement(QStringLiteral("Description"), QString());
        xml.writeTextElement(QStringLiteral("DescriptionImage"), QString());
        xml.writeStartElement(QStringLiteral("Formula"));
        xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("DistanceAB"));
        xml.writeStartElement(QStringLiteral("Params"));
        // There are more measurements than landmarks, so the indices wrap: with 200 landmarks
        // measurement 250 takes IL50 and IL57, and measurement 199 takes IL199 and IL6.
        // plainClient uses the same formula with its own prefix.
        xml.writeCDATA(params(landmarkName("I", i % counts.landmarks), landmarkName("I", (i + 7) % counts.landmarks)));
        xml.writeEndElement();
        xml.writeEndElement();
        // Two standard-data records go with each measurement, 600 at the default counts;
        // plainClient stores the same pair for eMale and eFemale.
        for (const char* gender : {"M", "F"}) {
            xml.writeStartElement(QStringLiteral("StandardData"));
            xml.writeAttribute(QStringLiteral("Name"), measurementName("I", i));
            xml.writeAttribute(QStringLiteral("Race"), QStringLiteral("Asian"));
            xml.writeAttribute(QStringLiteral("DentalAgeType"), QStringLiteral("C"));
            xml.writeAttribute(QStringLiteral("Gender"), QLatin1String(gender));
            xml.writeAttribute(QStringLiteral("UserAdded"), QStringLiteral("false"));
            // Has to stay the same text as the Name attribute of the root element, which is the
            // analysis these records belong to.
            xml.writeAttribute(QStringLiteral("Analysis"), QStringLiteral("Generated"));
            // Ten equal values per list; plainClient must use the same length and numbers or its
            // requests would carry a different amount of data.
            xml.writeTextElement(QStringLiteral("Mean"), ex::valueListText(QVector<float>(10, 80.5f)));
            xml.writeTextElement(QStringLiteral("SD"), ex::valueListText(QVector<float>(10, 2.5f)));
            xml.writeEndElement();
        }
        xml.writeStartElement(QStringLiteral("DispInfo"));
        xml.writeCDATA(QStringLiteral("{}"));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    // Closes Group; the next call closes Measurements.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Landmarks"));
    for (int i = 0; i < counts.landmarks; ++i) {
        xml.writeStartElement(QStringLiteral("Landmark"));
        xml.writeAttribute(QStringLiteral("Name"), landmarkName("I", i));
        xml.writeAttribute(QStringLiteral("Label"), QStringLiteral("Landmark %1").arg(i));
        xml.writeAttribute(QStringLiteral("ShortName"), QString());
        xml.writeAttribute(QStringLiteral("BitMask"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("Type"), QStringLiteral("HL"));
        xml.writeAttribute(QStringLiteral("UserAdded"), QStringLiteral("true"));
        xml.writeTextElement(QStringLiteral("Description"), QString());
        xml.writeTextElement(QStringLiteral("DescriptionImage"), QString());
        xml.writeEndElement();
    }
    // Closes Landmarks; the next call closes the root element Analysis.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// The same creations sent one after another, without reading or checking.
bool plainClient(kprestclient::CHttpClient* client, const SCounts& counts)
{
    // The order follows the references: landmarks first, then the measurements and guidelines that
    // name them, and last the analysis that names those. The first request that does not return 0
    // ends the run with false, and what was created before it stays on the server.
    for (int i = 0; i < counts.landmarks; ++i) {
        CLandmark landmark(client, kCeph, landmarkName("P", i), QStringLiteral("Landmark %1").arg(i), true);
        landmark.setType(CLandmark::eHardTissue);
        if (landmark.postToServer() != 0)
            return false;
    }
    QVector<SMeasurementDisplayInfo> members;
    for (int i = 0; i < counts.measurements; ++i) {
        CMeasurement measurement(client, kCeph, measurementName("P", i), QStringLiteral("Measurement %1").arg(i), true);
        measurement.setFormulaName(QStringLiteral("DistanceAB"));
        measurement.setFormulaParams({{QStringLiteral("landmark"), landmarkName("P", i % counts.landmarks)},
                                      {QStringLiteral("landmark"), landmarkName("P", (i + 7) % counts.landmarks)}});
        // The records are stored in the measurement before postToServer, so that they are there
        // when it is created.
        for (EGender gender : {eMale, eFemale}) {
            CStandardData entry;
            entry.setMeasurementName(measurement.getName());
            entry.setRace(QStringLiteral("Asian"));
            entry.setAnalysisName(QStringLiteral("Plain"));
            entry.setGender(gender);
            // Same ten values as generateFile writes into the file.
            entry.setMeanList(QVector<float>(10, 80.5f));
            entry.setSDList(QVector<float>(10, 2.5f));
            measurement.storeStandardData(entry);
        }
        if (measurement.postToServer() != 0)
            return false;
        SMeasurementDisplayInfo member;
        member.name = measurement.getName();
        // Displayed orders count from 1, so the first measurement (i = 0) gets 1.
        member.displayedOrder = i + 1;
        members.append(member);
    }
    QStringList guidelines;
    for (int i = 0; i < counts.guidelines; ++i) {
        CGuideline guideline(client, kCeph, QStringLiteral("PG%1").arg(i), QStringLiteral("Line %1").arg(i), true);
        guideline.setType(CGuideline::eLine);
        // The counterpart of EndLineExtension "-1" in the generated file.
        guideline.setEnding(-1.0f);
        guideline.setParams({{QStringLiteral("landmark"), landmarkName("P", i % counts.landmarks)},
                             {QStringLiteral("landmark"), landmarkName("P", (i + 1) % counts.landmarks)}});
        if (guideline.postToServer() != 0)
            return false;
        // Collected only after the create succeeded; the analysis below refers to its guidelines
        // by these names.
        guidelines.append(guideline.getName());
    }
    CAnalysis analysis(client, kCeph, QStringLiteral("Plain"), QStringLiteral("Plain"), true, false);
    // The new analysis is emptied first, then given its groups and guideline names, then posted.
    analysis.clearGroupsAndGuidelines();
    analysis.setMeasurementGroups({SMeasurementsGroup {QStringLiteral("All"), members}});
    analysis.setStoredGuidelineNames(guidelines);
    return analysis.postAnalysis() == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Comes before the application object, because Qt reads its environment variables while that
    // is constructed.
    ktest::environment().apply();
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // A "--scale" with no number after it, or with text that is no number, reads as 0 and is
    // raised to 0.01; without the option the scale is 1.
    const double scale = args.contains(QStringLiteral("--scale"))
                             ? std::max(0.01, args.value(args.indexOf(QStringLiteral("--scale")) + 1).toDouble())
                             : 1.0;
    SCounts counts;
    // The product is cut to a whole number, so a scale of 0.5 gives 100 landmarks, 150
    // measurements and 50 guidelines. At least two landmarks remain: with one, both ends of a
    // guideline would be the same landmark, and with none the modulo in the loops would divide by
    // zero.
    counts.landmarks = std::max(2, int(counts.landmarks * scale));
    counts.measurements = std::max(1, int(counts.measurements * scale));
    counts.guidelines = std::max(1, int(counts.guidelines * scale));

    ktest::CImagingServerStandin server;
    if (!server.start(ktest::environment().root() + QStringLiteral("/server"), {QStringLiteral("--no-analyses")})) {
        std::fprintf(stderr, "bench_formulary_import: the stand-in did not start: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    kprestclient::CHttpClient client;
    client.setBaseUrl(server.baseUrl());
    client.setBearerToken(server.requestUserToken());
    CAnalysisData data(&client);
    // Loaded before the clock starts, so this time counts for neither side. The import works with
    // this data object.
    if (data.loadAllAnalysisDataFromServer(false) != 0) {
        std::fprintf(stderr, "bench_formulary_import: the definitions did not load\n");
        return 1;
    }
    // Also made before the clock starts; writing the file is not part of the import.
    const QByteArray bytes = generateFile(counts);

    QElapsedTimer clock;
    clock.start();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    formulary::exchange::SExchangeFile file;
    QString reason;
    if (formulary::exchange::readAnalysisFile(&buffer, &client, &file, &reason) != formulary::exchange::eReadDone) {
        std::fprintf(stderr, "bench_formulary_import: the generated file was refused: %s\n", qPrintable(reason));
        return 1;
    }
    // Taken from the clock that keeps running, so importMs below includes this part and the share
    // printed at the end is a part of the whole.
    const qint64 readMs = clock.elapsed();
    formulary::CAnalysisImport import(&data, &client);
    QString failure;
    // The last flag is the one formulary_exchange_tool fills from its "with standard data"
    // argument. It is true here because the plain client sends standard data too.
    if (!import.store(file, {QStringLiteral("Generated"), false, true}, &failure)) {
        std::fprintf(stderr, "bench_formulary_import: the import failed at %s\n", qPrintable(failure));
        return 1;
    }
    const qint64 importMs = clock.elapsed();

    // The plain client runs second, on the server that already holds the imported definitions; its
    // different names keep its creates from meeting them.
    clock.restart();
    if (!plainClient(&client, counts)) {
        std::fprintf(stderr, "bench_formulary_import: the plain client's requests failed\n");
        return 1;
    }
    const qint64 plainMs = clock.elapsed();

    std::printf("%d landmarks, %d measurements, %d guidelines, %lld bytes\n", counts.landmarks, counts.measurements,
                counts.guidelines, static_cast<long long>(bytes.size()));
    std::printf("import %lld ms (reading and checking %lld ms), plain client %lld ms\n",
                static_cast<long long>(importMs), static_cast<long long>(readMs), static_cast<long long>(plainMs));
    // The lower bound of 1 ms avoids a division by zero. An import of 1800 ms beside a plain
    // client of 1200 ms gives 1.500, which still counts as ok.
    const double ratio = double(importMs) / std::max<qint64>(1, plainMs);
    // 60 ms of reading in an import of 1500 ms is 4.0 %. The limit itself is already a miss, since
    // the comparison below is strict.
    const double share = double(readMs) / std::max<qint64>(1, importMs);
    std::printf("import / plain client: %.3f (target <= 1.50) %s\n", ratio, ratio <= 1.5 ? "ok" : "MISSED");
    std::printf("reading and checking share: %.1f %% (target < 5 %%) %s\n", share * 100, share < 0.05 ? "ok" : "MISSED");
    // A missed target is only printed; the exit code tells whether the measurement could be made.
    return 0;
}
