// Overlays from a tag file of 200 landmark items (150 hard-tissue points and
// 50 soft-tissue points making ten complete outlines) and a handful of
// annotations, beside reading that file with the tag file reader; then the
// tracing group made back from the overlays. Prints both ratios to the read.
#include "analysistestdata.h"
#include "benchratioreporter.h"
#include "ctaginforeader.h"
#include "ctaginfowriter.h"
#include "hub/ccommonstore.h"
#include "tagitems.h"
#include "tagoverlays.h"

#include "analysis/canalysisdata.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <memory>

using namespace kalvora;

namespace {

const QString kModality = QStringLiteral("Cephalo_Lateral");
constexpr int kHardTissue = 150;
constexpr int kOutlines = 10;
// Ten outlines of five points give the 50 soft-tissue names S00 to S49, and each belongs to
// exactly one outline.
constexpr int kOutlinePoints = 5;

// Zero padding to a fixed width makes the text order of the names equal to their number order:
// H000 to H149 here, S00 to S49 below.
QString hardName(int i) { return QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0')); }
QString softName(int i) { return QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')); }

// Fills a registry with landmark definitions alone. An outline is itself a landmark entry of type
// "SO" whose params name its points in drawing order, and these lists are what the conversion
// matches the tag file's points against.
CAnalysisData* generatedRegistry()
{
    QJsonArray landmarks;
    for (int i = 0; i < kHardTissue; ++i)
        landmarks.append(QJsonObject{{"name", hardName(i)}, {"label", hardName(i)}, {"shortName", hardName(i)},
                                     {"type", "HL"}});
    for (int o = 0; o < kOutlines; ++o) {
        QJsonArray params;
        for (int p = 0; p < kOutlinePoints; ++p) {
            // Numbers the points through all outlines: outline 2, point 3 is 2 * 5 + 3 = 13, so
            // S13.
            const int i = o * kOutlinePoints + p;
            landmarks.append(QJsonObject{{"name", softName(i)}, {"label", softName(i)}, {"shortName", softName(i)},
                                         {"type", "SL"}});
            params.append(QJsonObject{{"landmark", softName(i)}});
        }
        const QString outline = QStringLiteral("Outline%1").arg(o);
        landmarks.append(QJsonObject{{"name", outline}, {"label", outline}, {"type", "SO"}, {"params", params}});
    }
    const QJsonObject reply{{"errorCode", 0},
                            {"modalities", QJsonArray{QJsonObject{{"modality", kModality}, {"landmarks", landmarks}}}}};
    auto* registry = new CAnalysisData(nullptr);
    registry->takeLandmarksReply(reply);
    return registry;
}

// Fills a CTagInfo in memory and serialises it with the tag file writer, so the read benchmark
// parses real writer output and no file on disk is needed.
QByteArray generatedTagFile()
{
    CTagInfo info;
    CTagAnnotations* annotations = info.getAnnotations();
    for (int i = 0; i < 3; ++i) {
        CTagLength length;
        length.setLineStyle(1);
        length.setStrokeThickness(2);
        // Vertical lengths at x = 0, 10 and 20 running from y = 10 to y = 90; each label sits
        // halfway down, at y = 50.
        length.setPoints({QStringLiteral("%1,10").arg(i * 10), QStringLiteral("%1,90").arg(i * 10)});
        CTagText label;
        label.setLeft(i * 10);
        label.setTop(50);
        label.setFontSize(QStringLiteral("12pt"));
        length.addText(label);
        annotations->addLength(length);
    }
    CTagAngle angle;
    angle.setPoints({QStringLiteral("0,0"), QStringLiteral("30,40"), QStringLiteral("60,0")});
    annotations->addAngle(angle);
    CTagMemo memo;
    memo.setPoints({QStringLiteral("300,400")});
    CTagText memoText;
    memoText.setText(QStringLiteral("Check the airway"));
    memo.addText(memoText);
    annotations->addMemo(memo);
    CTagRectangle rectangle;
    rectangle.setWidth(30);
    rectangle.setHeight(40);
    annotations->addRectangle(rectangle);
    CTagText patient;
    patient.setText(QStringLiteral("Doe, John"));
    annotations->setPatientInfo(patient);

    CTagLandmarkList group;
    // Captures the group by reference, so the calls below fill it before it is handed to the tag
    // info.
    auto add = [&group](const QString& name, const char* type, int i) {
        CTagLandmark landmark;
        landmark.setName(name);
        landmark.setType(QString::fromLatin1(type));
        // Item 2 lands at (114.5, 206.25). The fractions .5 and .25 are exact in a float, and hard
        // and soft points of the same number share a position.
        landmark.setX(100.5f + i * 7);
        landmark.setY(200.25f + i * 3);
        group.addLandmark(landmark);
    };
    for (int i = 0; i < kHardTissue; ++i)
        add(hardName(i), "HL", i);
    // Written from S49 down to S00, so the conversion has to take the point order of an outline
    // from its definition and not from the file.
    for (int i = kOutlines * kOutlinePoints - 1; i >= 0; --i)   // not in definition order
        add(softName(i), "SL", i);
    info.addLandmarks(group);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!CTagWriter(&info).write(&buffer))
        std::fprintf(stderr, "tag file not written\n");
    return buffer.data();
}

// Benchmark functions receive nothing but their state, so the file bytes reach them through this
// global. main fills it before any benchmark runs.
QByteArray g_tagFile;

// Parses the bytes into a fresh tag info on each call. The buffer works directly on the global
// array, and read-only mode keeps it unchanged between iterations.
QSharedPointer<CTagInfo> readTagFile()
{
    auto info = QSharedPointer<CTagInfo>::create();
    QBuffer buffer(&g_tagFile);
    buffer.open(QIODevice::ReadOnly);
    CTagReader(info.data()).read(&buffer);
    return info;
}

// Covers creating, filling and freeing the tag info; this time is the base of both printed ratios.
void BM_ReadTagFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readTagFile());
}
BENCHMARK(BM_ReadTagFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OverlaysFromTagInfo(benchmark::State& state)
{
    // Read once ahead of the loop, so the timing holds the conversion and not the parsing.
    const QSharedPointer<CTagInfo> info = readTagFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(overlaysFromTagInfo(info, kModality));
    // Converted once more after the timed loop, just to report how many overlays came out.
    const OverlayList overlays = overlaysFromTagInfo(info, kModality);
    state.counters["overlays"] = overlays.size();
}
BENCHMARK(BM_OverlaysFromTagInfo)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TracingGroupFromOverlays(benchmark::State& state)
{
    // The overlays are made from the tag info before timing starts; the loop measures the way back
    // to a tracing group.
    const OverlayList overlays = overlaysFromTagInfo(readTagFile(), kModality);
    for (auto _ : state)
        benchmark::DoNotOptimize(tracingGroupFromOverlays(overlays, kModality, false));
    state.counters["items"] = tracingGroupFromOverlays(overlays, kModality, false).getLandmarks().size();
}
BENCHMARK(BM_TracingGroupFromOverlays)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::unique_ptr<CAnalysisData> registry(generatedRegistry());
    analyzingtest::installHub(registry.get(), 100, 1);
    // Needs no registry, but has to come before the benchmarks, which would otherwise parse an
    // empty array.
    g_tagFile = generatedTagFile();
    // Five interleaved rounds of each benchmark unless the caller says otherwise.
    std::vector<char*> benchmarkArguments = ktest::roundsArguments(argc, argv);
    // A separate count, because Initialize takes out the flags it recognises and lowers the count
    // it is given through the pointer.
    int benchmarkArgc = int(benchmarkArguments.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArguments.data());
    if (benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArguments.data()))
        return 1;
    ktest::CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times are looked up by the full benchmark name; UseRealTime on the registrations is what
    // adds the "/real_time" ending.
    reporter.printRatio("overlays from tag info/tag file read", "BM_OverlaysFromTagInfo/real_time",
                        "BM_ReadTagFile/real_time", 1.0);
    reporter.printRatio("tracing group from overlays/tag file read", "BM_TracingGroupFromOverlays/real_time",
                        "BM_ReadTagFile/real_time", 1.0);
    // The entry can be missing, for instance when a filter on the command line left this benchmark
    // out; then no target line is printed.
    const auto conversion = reporter.times.find("BM_OverlaysFromTagInfo/real_time");
    // Times are in microseconds, as set at registration: 320 prints as 0.320 ms, and the limit of
    // 5 ms is 5000.
    if (conversion != reporter.times.end())
        std::printf("overlays from tag info: %.3f ms (target < 5 ms) %s\n", conversion->second / 1000.0,
                    conversion->second < 5000.0 ? "ok" : "MISSED");
    benchmark::Shutdown();
    // Cleared while the registry is still alive, since the unique_ptr frees it when main returns.
    CCommonstore::getInstance().setAnalysisData(nullptr);
    CCommonstore::getInstance().setSettingData(nullptr);
    return 0;
}
