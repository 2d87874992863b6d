// Reading a tag that holds many warping history lists, as a visit's tag is
// read when the visit is chosen: 5,000 to 20,000 lists of one step each.
// The reader's time grows with the file's size (the complexity line).
#include "tag/ctaginfo.h"
#include "ctaginforeader.h"

#include <QBuffer>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace kalvora;

namespace {

QByteArray tagWithLists(int lists)
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<KalvoraTag Name=\"n\" Version=\"1\" Locale=\"C\"><Simulation><VTOSTO>";
    for (int i = 0; i < lists; ++i) {
        document += "<WarpingHistoryList Name=\"VTO" + QByteArray::number(i)
                    + "\" Created=\"2024-02-01T10:00:00\"><WarpingHistory ControlPoint=\"1,2\">"
                      "<Transform Type=\"Translate\" X=\"1\" Y=\"-1\"/></WarpingHistory></WarpingHistoryList>";
    }
    return document + "</VTOSTO></Simulation></KalvoraTag>";
}

void readTagWithLists(benchmark::State& state)
{
    const QByteArray document = tagWithLists(int(state.range(0)));
    for (auto _ : state) {
        CTagInfo tag;
        QBuffer buffer;
        buffer.setData(document);
        buffer.open(QIODevice::ReadOnly);
        CTagReader reader(&tag);
        if (!reader.read(&buffer) || tag.getSimulation()->getWarpingHistoryLists().size() != state.range(0))
            state.SkipWithError("the tag was not read whole");
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * document.size());
}
BENCHMARK(readTagWithLists)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
