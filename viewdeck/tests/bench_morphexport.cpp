// The simulation tab's morph export: 4000 ms at 24 frames per second at
// 1920 x 1080 into JPEG files. Prints the wall time, the fixed pauses (1.6 s
// of warm-up and 100 ms per frame) and the time per frame beyond them:
// render, read-back and JPEG save. Run under Xvfb with Mesa:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/testbin/bench_morphexport
#include "../../quickparts/tests/meshfixtures.h"
#include "layout/clayout.h"
#include "view/cview3d.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>

// Writes two meshes and a texture to a temporary folder, shows them in a single 3D view and runs
// one export in a local event loop. The exit code checks the file count and the last percent, not
// the speed.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("face.obj"));
    const QString target = dir.filePath(QStringLiteral("target.obj"));
    const QString texture = dir.filePath(QStringLiteral("skin.png"));
    // A face-sized mesh: a grid of 100 x 100 vertices.
    const auto grid = [](const QString& path, float bulge) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Declared after the file, so it is destroyed first and flushes its text while the file is
        // still open.
        QTextStream out(&file);
        const int n = 100;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Centres the grid: x and y run from -50 to 49. The two meshes differ only in
                // height, so the middle vertex moves from 10 to 25 in the morph.
                const float x = i - n / 2.0f, y = j - n / 2.0f;
                out << "v " << x << ' ' << y << ' ' << bulge * std::cos(x / 30) * std::cos(y / 30) << '\n';
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                out << "vt " << float(i) / n << ' ' << float(j) / n << '\n';
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                // OBJ indices start at 1. The first cell has a = 1, b = 2, c = 101 and d = 102,
                // giving the triangles 1 2 102 and 1 102 101.
                const int a = j * n + i + 1, b = a + 1, c = a + n, d = c + 1;
                out << "f " << a << '/' << a << ' ' << b << '/' << b << ' ' << d << '/' << d << '\n';
                out << "f " << a << '/' << a << ' ' << d << '/' << d << ' ' << c << '/' << c << '\n';
            }
        return true;
    };
    if (!grid(base, 10) || !grid(target, 25) || !meshfixture::writeTexture(texture, QColor(200, 150, 120)))
        return 1;

    viewdeck::CLayout layout;
    layout.createLayoutModel({viewdeck::STileInfo{QStringLiteral("Photo_3D"), QRectF(0, 0, 1, 1)}});
    layout.createViewsByLayout();
    auto* view = qobject_cast<viewdeck::CView3D*>(layout.views().first());
    view->setMesh(base, texture, target);
    QEventLoop loop;
    int last = 0;
    // Keeps the latest value, so the -1 of a failed export also fails the exit check.
    QObject::connect(&layout, &viewdeck::CLayout::signalMorph3DExportProgressUpdate, [&](viewdeck::CView3D*, int p) { last = p; });
    QObject::connect(&layout, &viewdeck::CLayout::signalMorph3DExportFinished, &loop, &QEventLoop::quit);
    // Ends the wait after ten minutes if no finished report comes.
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    // A folder of its own, so that the mesh and texture files are not counted as frames.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QElapsedTimer timer;
    timer.start();
    view->startMorphExport(dir.filePath(QStringLiteral("out")), QStringLiteral("capture"), QStringLiteral("jpg"), QSize(1920, 1080), 4000, 24);
    loop.exec();
    const double total = timer.elapsed();
    const int frames = QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files).size();
    // For 97 files this is 1600 + 9700 = 11300 ms.
    const double pauses = 1600.0 + 100.0 * frames;
    std::printf("frames %d, last progress %d, total %.0f ms, fixed pauses %.0f ms, per frame beyond them %.1f ms\n", frames,
                last, total, pauses, frames ? (total - pauses) / frames : 0.0);
    // 4 s at 24 frames make 96 steps, and the starting frame makes 97 files.
    return frames == 97 && last == 100 ? 0 : 1;
}
