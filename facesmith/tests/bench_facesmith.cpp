// Model creation and OBJ export on a 4000 x 3000 frontal and profile pair
// (scale-down 50 %, minimum 1024), beside decoding and resampling the same two
// photographs with stb alone. Target: under 10 x the decode-and-resample time.

#include "benchratioreporter.h"
#include "facesmith.h"
#include "fkfiducials.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "fktext.h"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <cmath>
#include <sstream>

using namespace Facekit;

namespace {

// At kScale pixels a millimetre this covers about 333 by 250 mm.
const int kWidth = 4000;
const int kHeight = 3000;
const double kScale = 12.0; // pixels a millimetre

std::string g_dir;
Facesmith::SImageInfo g_frontal {};
Facesmith::SImageInfo g_profile {};

// Writes a JPEG to path and returns its record with pixels left null, so the library has to decode
// the file and that time is measured too. The points are landmarks projected from one model shape,
// so the frontal and the profile agree with each other.
Facesmith::SImageInfo makePhoto(bool frontal, const std::string& path)
{
    const std::string folder = FACEKIT_DATA_DIR "/photofit/";
    CMesh mesh;
    mesh.load(folder + "si.tri");
    CStatModel model;
    model.load(folder + "si");
    const Positions shape = model.positions(std::vector<float>(model.modes.size(), 0.3f));

    // A skin-coloured gradient.
    std::vector<unsigned char> rgb(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // t runs from 0 at the top left to almost 1 at the bottom right, taking red from 230
            // down to about 80.
            const double t = (double(x) / kWidth + double(y) / kHeight) / 2;
            unsigned char* p = &rgb[(size_t(y) * kWidth + x) * 3];
            p[0] = static_cast<unsigned char>(230 - 150 * t);
            p[1] = static_cast<unsigned char>(180 - 120 * t);
            p[2] = static_cast<unsigned char>(150 - 100 * t);
        }
    }
    stbi_write_jpg(path.c_str(), kWidth, kHeight, 3, rgb.data(), 90);

    Facesmith::SImageInfo info {};
    const std::wstring w(path.begin(), path.end());
    // Copies no terminator; the zero-initialised array supplies it.
    std::copy(w.begin(), w.end(), info.imagePath);
    const std::vector<int> fitSlots = frontal ? frontalSlots() : profileSlots(true);
    // The profile plots v.z() across, with its origin 70 mm or 840 pixels left of the middle, at
    // column 1160.
    const double cx = frontal ? kWidth / 2.0 : kWidth / 2.0 - 70 * kScale;
    for (int slot : fitSlots) {
        const SSurface* surface = nullptr;
        const SSurfacePoint* point = mesh.findPoint(fiducialName(slot), &surface);
        const Vec3 v = CMesh::pointPosition(*surface, *point, shape);
        info.points[info.pointCount].x = int(std::lround(cx + kScale * (frontal ? v.y() : v.z())));
        // The model's x runs down the picture: 50 mm lands on row 1500 + 600 = 2100.
        info.points[info.pointCount].y = int(std::lround(kHeight / 2.0 + kScale * v.x()));
        ++info.pointCount;
    }
    return info;
}

// An OBJ file with vertices and faces.
bool hasMesh(const std::string& path)
{
    // Reading stops once a vertex and a face are found; a missing file yields no line and so
    // false.
    std::ifstream in(path);
    bool vertex = false;
    bool face = false;
    for (std::string line; std::getline(in, line) && !(vertex && face);) {
        vertex = vertex || line.rfind("v ", 0) == 0;
        face = face || line.rfind("f ", 0) == 0;
    }
    return vertex && face;
}

void BM_CreateAndExport(benchmark::State& state)
{
    Facesmith smith;
    // The sizeof includes the literal's closing zero, hence the minus one.
    smith.setDataDirPath(std::wstring(FACEKIT_DATA_DIR, FACEKIT_DATA_DIR + sizeof(FACEKIT_DATA_DIR) - 1).c_str());
    const std::string base = g_dir + "/photo3d";
    const std::wstring model(base.begin(), base.end());
    const std::wstring obj = model + L".obj";
    const std::string objPath = base + ".obj";
    for (auto _ : state) {
        std::error_code error;
        // Without this a mesh left by the previous iteration would satisfy hasMesh even if the
        // export wrote nothing.
        std::filesystem::remove(objPath, error);
        if (smith.createFaceGenFile(g_frontal, g_profile, (model + L".fg").c_str(), 2, 50, 1024) != Facesmith::eSuccess
            || smith.exportToObjFile((model + L".fg").c_str(), obj.c_str()) != Facesmith::eSuccess) {
            state.SkipWithError("creation or export failed");
            return;
        }
        // Reading the mesh back is a check, not part of the measured work.
        state.PauseTiming();
        const bool written = hasMesh(objPath);
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("the export wrote no mesh");
            return;
        }
    }
}

void BM_DecodeAndResample(benchmark::State& state)
{
    for (auto _ : state) {
        for (const Facesmith::SImageInfo* info : {&g_frontal, &g_profile}) {
            const std::wstring wide(info->imagePath);
            const std::string path(wide.begin(), wide.end());
            int w = 0, h = 0, n = 0;
            unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
            if (!pixels || w != kWidth || h != kHeight) {
                // Also reached with a null pointer, which the free accepts.
                stbi_image_free(pixels);
                state.SkipWithError("the photograph did not decode");
                return;
            }
            // Half of each side, the same 50 percent as in BM_CreateAndExport: 2000 by 1500 pixels
            // of four bytes.
            std::vector<unsigned char> out(size_t(w / 2) * size_t(h / 2) * 4);
            stbir_resize_uint8(pixels, w, h, 0, out.data(), w / 2, h / 2, 0, 4);
            stbi_image_free(pixels);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/bench_facesmith-XXXXXX";
    // mkdtemp writes the chosen name into folder, which therefore has to be a writable array.
    if (!mkdtemp(folder))
        return 1;
    g_dir = folder;
    std::ostringstream quiet;
    // Keeps the kit's messages out of the benchmark report.
    Facekit::setTextStream(&quiet);
    // Both photographs are made once, before anything is timed.
    g_frontal = makePhoto(true, g_dir + "/front.jpg");
    g_profile = makePhoto(false, g_dir + "/side.jpg");

    // Three runs each; one in the suite's smoke pass.
    const int iterations = std::getenv("KALVORA_BENCH_SMOKE") ? 1 : 3;
    benchmark::RegisterBenchmark("BM_CreateAndExport", BM_CreateAndExport)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    benchmark::RegisterBenchmark("BM_DecodeAndResample", BM_DecodeAndResample)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    // Five interleaved rounds of each benchmark unless the caller says otherwise.
    std::vector<char*> benchmarkArguments = ktest::roundsArguments(argc, argv);
    // Initialize removes the arguments it understands and lowers this count; an argument left over
    // makes the run end with code 1.
    int benchmarkArgc = int(benchmarkArguments.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArguments.data());
    ktest::CBenchRatioReporter reporter;
    int code = 1;
    if (!benchmark::ReportUnrecognizedArguments(benchmarkArgc, benchmarkArguments.data())) {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // A fixed iteration count becomes part of the benchmark's name, so the ratio lookup needs
        // the suffix, for example /iterations:3.
        const std::string suffix = "/iterations:" + std::to_string(iterations);
        reporter.printRatio("create and export / decode and resample", "BM_CreateAndExport" + suffix,
                            "BM_DecodeAndResample" + suffix, 10.0);
        code = reporter.exitCode();
    }
    // quiet is about to be destroyed, so the kit must let go of it.
    Facekit::setTextStream(nullptr);
    std::error_code error;
    std::filesystem::remove_all(g_dir, error);
    return code;
}
