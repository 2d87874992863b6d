// The simulation renderer drawing a moved tracing into a real 2D view under
// Xvfb, over a foreground cephalogram layer and a warp target layer.
#include "controller/cviewcontroller2d.h"
#include "ctestenvironment.h"
#include "appfolders.h"
#include "cvtostomorpher.h"
#include "cvtostomovement.h"
#include "cvtostorenderer.h"
#include "layout/clayout.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "vtostofixture.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using kalvora::CVtoStoMovement;
using kalvora::CVtoStoOverlay;
using kalvora::CVtoStoRenderer;
using namespace vtostotest;

namespace {

// Order and duplicates are kept, so a caller can count a name and find out whether an overlay was
// added twice.
QStringList namesOf(const QVector<viewdeck::SOverlayInfo>& records)
{
    QStringList names;
    for (const viewdeck::SOverlayInfo& r : records)
        names << r.strName;
    return names;
}

// Stripes and a gradient, so that a warp shows.
QImage texturedLayer()
{
    QImage picture(800, 800, QImage::Format_RGB32);
    QPainter painter(&picture);
    // The gradient runs along x and the stripes along y, so a shift in either direction changes
    // pixels. Over 800 pixels the grey climbs by about one level every three, so a sideways shift
    // of 10 pixels alters the grey by roughly 3.
    QLinearGradient gradient(0, 0, 800, 0);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QPen(Qt::red, 3));
    for (int y = 0; y < 800; y += 12)
        painter.drawLine(0, y, 800, y);
    return picture;
}

// Mean absolute grey difference of two captures inside a rectangle.
double meanDifference(const QImage& a, const QImage& b, const QRect& region)
{
    // Every second pixel in both directions is enough: an 80 x 80 region gives 40 x 40 = 1600
    // samples. The region must lie inside both images, because pixel() needs valid coordinates;
    // the caller intersects it with the capture's rectangle first.
    double sum = 0.0;
    int n = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence "<=".
    // For an empty rectangle they lie before top() and left(), so neither loop runs and the result
    // is 0.0.
    for (int y = region.top(); y <= region.bottom(); y += 2) {
        for (int x = region.left(); x <= region.right(); x += 2) {
            sum += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            ++n;
        }
    }
    return n ? sum / n : 0.0;
}

// A single colour is enough where a test reads overlays or key points and not pixels. The size
// equals that of texturedLayer(), so layeredView() can swap one for the other.
QImage layer()
{
    QImage picture(800, 800, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    return picture;
}

} // namespace

// Each test builds its own movement, and its own widget and view where it needs them. What they
// share is the two tables below and the objects registered in CCommonstore by initTestCase().
class TestVtoStoRenderer : public QObject
{
    Q_OBJECT

    std::unique_ptr<kalvora::CAnalysisData> m_registry;
    kalvora::CSettingData m_settings {nullptr};
    // Every movement gets the addresses of these two tables from prepare(), so they are members
    // and outlive the movements, which are locals of the tests.
    QVector<SVtoStoControlPoint> m_points = controlPoints();
    QVector<SVtoStoSetting> m_ratios = settings();

    // Fills a movement in the order the overlay set needs: image size, spacing and tracing first,
    // then the landmarks taken from that tracing, then the built overlays. Only the finished set
    // is handed to the movement.
    void prepare(CVtoStoMovement& movement)
    {
        CVtoStoOverlay set;
        set.setImageSize(QSize(1000, 1000));
        set.setPixelSpacing(0.1f, 0.1f);
        set.setSimulationOverlays(tracing());
        set.extractProfileLandmarks();
        // The landmarks are checked before buildOverlays(), so a fixture that lacks one stops here
        // and not later as a puzzling missing overlay.
        QVERIFY(set.hasAllLandmarks());
        set.buildOverlays();
        movement.setModality(QStringLiteral("Cephalo_Lateral"));
        movement.setClassName(QStringLiteral("Class I"));
        movement.setControlPoints(&m_points);
        movement.setSettings(&m_ratios);
        movement.setOverlay(set);
    }

    // Both layers, the foreground selected, its overlay host ready.
    static viewdeck::CView2D* layeredView(viewdeck::CWidget& widget, bool textured = false)
    {
        // The widget is the caller's and must outlive the returned view pointer, which is looked
        // up in it and not created here.
        widget.resize(800, 800);
        widget.show();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // pointer. A failed wait gives nullptr instead, and the tests check it with QVERIFY(view).
        if (!QTest::qWaitForWindowExposed(&widget))
            return nullptr;
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        // The photograph layer exists only in the textured variant, which the morpher tests use.
        // The renderer tests run without it.
        if (textured)
            view->addImage(viewdeck::SImageFileInfo {QString(), CVtoStoRenderer::kOriginalPhotoImage, QString()},
                           texturedLayer(), viewdeck::CView2D::KeepTransform);
        view->addImage(viewdeck::SImageFileInfo {QString(), CVtoStoRenderer::kWarpTargetImage, QString()},
                       textured ? texturedLayer() : layer(), viewdeck::CView2D::KeepTransform);
        // The foreground is added last; firstUpdateAddsThenMoves() checks that it is then the
        // selected image. It stays plain grey even in the textured variant.
        view->addImage(viewdeck::SImageFileInfo {QString(), CVtoStoRenderer::kForegroundImage, QString()}, layer(),
                       viewdeck::CView2D::KeepTransform);
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        // The overlay item of the selected image may not exist yet when addImage() returns, so it
        // is polled for up to 5 seconds while events are processed. Without it the tests could
        // draw before there is anything to draw on.
        if (!QTest::qWaitFor([c] { return c->overlayItem(c->images()->selectedImage()) != nullptr; }, 5000))
            return nullptr;
        return view;
    }

private slots:
    void initTestCase()
    {
        // registry() hands over a raw pointer that m_registry owns from here on. The store is
        // given the plain pointer and the test object keeps the ownership.
        m_registry.reset(registry());
        kalvora::CCommonstore::getInstance().setAnalysisData(m_registry.get());
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    void cleanupTestCase()
    {
        // The store is reached through getInstance() and is not part of this object, so its
        // pointers are cleared before m_registry and m_settings are destroyed.
        kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    }

    void firstUpdateAddsThenMoves()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget);
        QVERIFY(view);
        QCOMPARE(view->getSelectedImage(), CVtoStoRenderer::kForegroundImage);
        CVtoStoMovement movement;
        prepare(movement);
        CVtoStoRenderer renderer(view, &movement);
        // The first flag asks for the warp and the second for the analysis guideline; the later
        // calls in these tests switch them on one at a time.
        renderer.update(false, false);

        const QStringList names = namesOf(view->getOverlays());
        // A count of exactly 1 catches both a missing overlay and one that was added twice. The
        // list mixes outline pieces, hidden polygons, a profile, a tooth figure and landmarks, so
        // each kind of drawing is covered.
        for (const char* expected :
             {"Maxilla.1.posterior", "Maxilla.2.anterior", "Maxilla.3.anterior", "Symphysis.2.anterior",
              "Mandible.1.posterior", "Maxilla.hidden", "Symphysis.hidden", "Upper profile", "tooth.figure.maxilla.1",
              "Upper incisor tip", "Pogonion"})
            QVERIFY2(names.count(expected) == 1, qPrintable(expected + QStringLiteral(" in ") + names.join(',')));
        // Three cut points: the mandible's gap is never hidden.
        QVERIFY(!names.contains(QStringLiteral("Mandible.hidden")));
        QCOMPARE(view->getOverlay(QStringLiteral("Pogonion")).type, viewdeck::OverlayLandmark);
        // Before a movement the hidden polygon has no area.
        const QVector<QVector2D> closed = view->getOverlay(QStringLiteral("Maxilla.hidden")).points;
        // Points 0 and 3 are the two ends that part when the maxilla piece moves. They coincide
        // now and lie 10 pixels apart after the movement below.
        QCOMPARE(closed.size(), 4);
        QCOMPARE(closed.at(0), closed.at(3));

        // A second update after a movement changes key points and adds nothing.
        const int count = view->getOverlays().size();
        // The position is read before the movement, because the overlay of the same name is
        // changed in place by the next update.
        const QVector2D tip = view->getOverlay(QStringLiteral("Upper incisor tip")).points.first();
        movement.applyMovement(QStringLiteral("Upper incisor tip"), 10, 0, 0);
        renderer.update(false, false);
        QCOMPARE(view->getOverlays().size(), count);
        QCOMPARE(view->getOverlay(QStringLiteral("Upper incisor tip")).points.first(), tip + QVector2D(10, 0));
        const QVector<QVector2D> open = view->getOverlay(QStringLiteral("Maxilla.hidden")).points;
        // Point 0 went along with the moved piece and point 3 stayed, so the polygon now spans the
        // gap of 10 pixels.
        QCOMPARE(open.at(0), open.at(3) + QVector2D(10, 0));
        // The view must show the movement's own geometry unchanged: the piece drawn under this
        // name starts at the same point as the first piece in the moved overlay.
        QCOMPARE(view->getOverlay(QStringLiteral("Maxilla.2.anterior")).points.first(),
                 movement.getMovedOverlay().findOutline(QStringLiteral("Maxilla")).firstPartPieces.first().points.first());

        // The analysis guideline comes as a spline of its own.
        renderer.update(false, true);
        QCOMPARE(view->getOverlay(QStringLiteral("Facial line")).type, viewdeck::OverlaySpline);
    }

    void warpPointsOnlyWithWarp()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget);
        QVERIFY(view);
        // The target layer is shifted so that its coordinates differ from those of the foreground.
        // With both layers at the same place, key points that were never mapped would pass the
        // comparison.
        view->setPos(QVector2D(30, 20), CVtoStoRenderer::kWarpTargetImage);
        CVtoStoMovement movement;
        prepare(movement);
        movement.applyMovement(QStringLiteral("Upper incisor tip"), 10, 0, 0);
        CVtoStoRenderer renderer(view, &movement);
        renderer.update(false, false);
        // Without the warp flag the target keeps no key points, although a movement has already
        // been applied.
        QVERIFY(view->warpKeypoints(CVtoStoRenderer::kWarpTargetImage).isEmpty());
        renderer.update(true, false);
        const QVector<QVector2D> moved = movement.getMovedOverlay().getSoftTissueOutline(QStringLiteral("Upper profile")).points;
        const QVector<QVector2D> expected =
            view->mapPointsToImage(moved, CVtoStoRenderer::kForegroundImage, CVtoStoRenderer::kWarpTargetImage);
        QCOMPARE(view->warpKeypoints(CVtoStoRenderer::kWarpTargetImage), expected);
        // A worked check of the mapping that does not rely on mapPointsToImage() alone: with the
        // layer at (30, 20), a foreground point (460, 250) is (430, 230) on the target.
        QCOMPARE(expected.first(), moved.first() - QVector2D(30, 20));
        const QVector<QVector2D> initial =
            movement.getInitialOverlay().getSoftTissueOutline(QStringLiteral("Upper profile")).points;
        // The original key points come from the initial overlay and go through the same mapping,
        // so each pair tells where a profile point was and where it is to go.
        QCOMPARE(view->warpOriginalKeypoints(CVtoStoRenderer::kWarpTargetImage),
                 view->mapPointsToImage(initial, CVtoStoRenderer::kForegroundImage, CVtoStoRenderer::kWarpTargetImage));
    }

    void collectModeLeavesTheView()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget);
        QVERIFY(view);
        CVtoStoMovement movement;
        prepare(movement);
        CVtoStoRenderer renderer(view, &movement);
        // With the flag set, drawing calls add to collected() and leave the view's overlays alone.
        renderer.setCollectFlag(1);
        viewdeck::SOverlayInfo record = spline(QStringLiteral("collected"), {{1, 1}, {5, 5}});
        renderer.drawSpline(record);
        QVERIFY(view->getOverlays().isEmpty());
        QCOMPARE(renderer.collected().size(), 1);
        // The collected copy has half the alpha in every status. The expected value is computed
        // from the caller's record after the call, so that record must have kept its full alpha.
        for (int state = 0; state < viewdeck::SOverlayStyleInfo::StatusCount; ++state)
            QCOMPARE(renderer.collected().first().style.lineStyles.at(state).alpha,
                     record.style.lineStyles.at(state).alpha * 0.5f);
        // Polygons take the same way, and the new record is added to the earlier one and does not
        // replace it.
        renderer.drawPolygon(record);
        QCOMPARE(renderer.collected().size(), 2);
    }

    void noSelectedImageDrawsNothing()
    {
        viewdeck::CWidget widget;
        widget.resize(400, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* view = qobject_cast<viewdeck::CView2D*>(widget.views().first());
        // No image has been added to this view, so there is no selected image that update() could
        // draw on.
        CVtoStoMovement movement;
        prepare(movement);
        CVtoStoRenderer renderer(view, &movement);
        // The flag is set beforehand so that the check after update() shows that a call which
        // draws nothing also leaves the flag as it was.
        renderer.setCollectFlag(1);
        renderer.update(true, true);
        QCOMPARE(renderer.collectFlag(), 1);
        QVERIFY(view->getOverlays().isEmpty());
        QVERIFY(renderer.collected().isEmpty());
        CVtoStoRenderer nothing(nullptr, &movement);
        // There is nothing to compare here; the call has to return normally with a null view.
        nothing.update(true, true);
    }

    // ---- the simulation's own renderer steps ----

    void originalImageAndWarpingTarget()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget);
        QVERIFY(view);
        CVtoStoMovement movement;
        prepare(movement);
        movement.applyMovement(QStringLiteral("Upper incisor tip"), 10, -4, 0);
        CVtoStoRenderer renderer(view, &movement);
        // This view has no photograph layer, since layeredView() adds it only when textured, so
        // the result is read from collected().
        renderer.updateOnOriginalImage();
        // Collected for the photograph: the view's own layers keep nothing of it.
        const QStringList onPhoto = namesOf(renderer.collected());
        QVERIFY2(onPhoto.contains(QStringLiteral("Upper profile")), qPrintable(onPhoto.join(',')));
        // The photograph gets the soft tissue profile but not the landmark points.
        QVERIFY(!onPhoto.contains(QStringLiteral("Upper incisor tip")));
        QVERIFY(!namesOf(view->getOverlays()).contains(QStringLiteral("Upper profile")));

        renderer.updateOnWarpingTarget();
        const QStringList shown = namesOf(view->getOverlays());
        // The warping target step draws into the view itself, and there the landmarks appear as
        // well as the profile.
        QVERIFY(shown.contains(QStringLiteral("Upper profile")) && shown.contains(QStringLiteral("Upper incisor tip")));

        // A renderer without a view reports and draws nothing.
        CVtoStoRenderer blind(nullptr, &movement);
        blind.updateOnOriginalImage();
        QVERIFY(blind.collected().isEmpty());
    }

    void morphFrames_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("total");
        // The first row is the starting state and adds no frames; each further row adds ten. Six
        // rows give (6 - 1) * 10 = 50.
        QTest::newRow("initial row only") << 1 << 0;
        QTest::newRow("one movement") << 2 << 10;
        QTest::newRow("two movements") << 3 << 20;
        QTest::newRow("five movements") << 6 << 50;
    }
    void morphFrames()
    {
        QFETCH(int, rows);
        QFETCH(int, total);
        CVtoStoMovement movement;
        prepare(movement);
        // Default items will do, because the total depends on the number of rows only. The null
        // view is fine for the same reason: no frame is shown.
        QVector<SWarpingHistoryItem> history(rows);
        kalvora::CVtoStoMorpher morpher(nullptr, movement.getInitialOverlay(), movement, history);
        QCOMPARE(morpher.totalFrames(), total);
    }

    // Stepping, searching, repeat and the saved state of a 20-frame morph.
    void morphPlayback()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget, true);
        QVERIFY(view);
        CVtoStoMovement movement;
        prepare(movement);
        kalvora::CVtoStoMorpher morpher(view, movement.getInitialOverlay(), movement, history());
        QSignalSpy moved(&morpher, &kalvora::CVtoStoMorpher::signalOffsetMoved);
        QSignalSpy stopped(&morpher, &kalvora::CVtoStoMorpher::signalStopPlaying);
        QCOMPARE(morpher.totalFrames(), 20);
        morpher.slotSearch(15);
        QCOMPARE(morpher.currentFrame(), 15);
        // Frame 15 is halfway through the second movement, 15 = 10 + 5, so the target layer has
        // opacity 5 / 10. Frame 19 below gives 9 / 10.
        QCOMPARE(view->opacity(CVtoStoRenderer::kWarpTargetImage), 0.5f);
        morpher.slotFastForward();
        QCOMPARE(morpher.currentFrame(), 19);
        QCOMPARE(view->opacity(CVtoStoRenderer::kWarpTargetImage), 0.9f);
        // Valid frames are 0 to 19. A search for 20 or -1 is ignored and leaves the current frame
        // alone.
        morpher.slotSearch(20);
        morpher.slotSearch(-1);
        QCOMPARE(morpher.currentFrame(), 19);
        morpher.slotSearch(3);
        morpher.slotRewind();
        QCOMPARE(morpher.currentFrame(), 0);
        // The four signals are for frames 15, 19, 3 and 0; the two ignored searches sent none.
        QCOMPARE(moved.count(), 4);
        QCOMPARE(moved.last().first().toInt(), 0);

        // Play from 17 without repeat: 18 and 19 shown, then stopped at 0 without a frame.
        morpher.slotSearch(17);
        // The search for 17 sent a signal of its own, which must not be counted with those of the
        // playback.
        moved.clear();
        morpher.slotPlay();
        QVERIFY(morpher.isPlaying());
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
        QVERIFY(!morpher.isPlaying());
        QCOMPARE(morpher.currentFrame(), 0);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.last().first().toInt(), 19);

        // With repeat playback goes on through frame 0.
        morpher.slotSetRepeat(true);
        morpher.slotSearch(18);
        moved.clear();
        morpher.slotPlay();
        QTRY_VERIFY_WITH_TIMEOUT(moved.count() >= 3, 10000);
        // Playback starts at 18, so the frames reported are 19, 0 and 1, and index 1 is the step
        // across the end.
        QCOMPARE(moved.at(1).first().toInt(), 0);
        QVERIFY(morpher.isPlaying());
        morpher.savePlaybackState();
        // No events are processed between here and the comparison with the restored frame, so a
        // timer cannot move playback on in between.
        const int saved = morpher.currentFrame();
        morpher.slotStop();
        QVERIFY(!morpher.isPlaying());
        morpher.restorePlaybackState();
        QCOMPARE(morpher.currentFrame(), saved);
        QVERIFY(morpher.isPlaying());
        // Repeat is still on and playback would not end by itself, so it is paused before the test
        // leaves.
        morpher.slotPause();
    }

    // The photograph fades from row to row: frame 10 shows the first movement
    // on the photograph layer, so it differs from frame 0 around the moved
    // profile and not far from it (by tolerance: llvmpipe draws, not us).
    void morphWarpsTheProfileRegion()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget, true);
        QVERIFY(view);
        // The foreground is plain grey and would hide or dull what lies below, so it is made fully
        // transparent and the striped layers show in the captures.
        view->setOpacity(0.0f, CVtoStoRenderer::kForegroundImage);
        CVtoStoMovement movement;
        prepare(movement);
        kalvora::CVtoStoMorpher morpher(view, movement.getInitialOverlay(), movement, history());
        morpher.slotSearch(0);
        const QImage first = view->captureImage(viewdeck::CView2D::CaptureImageOnly, 1.0f);
        morpher.slotSearch(10);
        const QImage later = view->captureImage(viewdeck::CView2D::CaptureImageOnly, 1.0f);
        QCOMPARE(first.size(), later.size());
        const QRect profile(400, 200, 80, 80);  // around "Pronasale" (460, 250)
        const QRect far(20, 600, 150, 150);
        // Intersecting with the capture keeps every pixel read in range if the capture turns out
        // smaller than the regions. An empty intersection would give 0.0 and fail the check for
        // more than 2.0 near the profile.
        const double inside = meanDifference(first, later, profile.intersected(first.rect()));
        const double outside = meanDifference(first, later, far.intersected(first.rect()));
        QVERIFY2(inside > 2.0 && outside < 1.0, qPrintable(QStringLiteral("%1 %2").arg(inside).arg(outside)));
    }

    // Frames as "<Images>/sim/sim_NNN.bmp", ending at frame 0; names that are
    // not a plain file-name part are refused and remove nothing.
    void writingFrames()
    {
        viewdeck::CWidget widget;
        viewdeck::CView2D* view = layeredView(widget, true);
        QVERIFY(view);
        CVtoStoMovement movement;
        prepare(movement);
        kalvora::CVtoStoMorpher morpher(view, movement.getInitialOverlay(), movement, history());
        const QString images = kalvora::getImagesFolder();
        QVERIFY(QDir().mkpath(images));
        // The sentinel lies beside the frame folders. It would be lost if a bad name made the
        // writer clear the images folder or one above it.
        QFile sentinel(images + QStringLiteral("/keep.jpg"));
        QVERIFY(sentinel.open(QIODevice::WriteOnly));
        sentinel.close();
        // The target folder already exists and holds a subfolder. The listing further down
        // includes folders and must have exactly 20 entries, so the earlier content has to be gone
        // by then.
        QVERIFY(QDir().mkpath(images + QStringLiteral("/sim/old")));

        // In steps: the call returns at once, the signal tells the end, and
        // one writing runs at a time.
        QSignalSpy written(&morpher, &kalvora::CVtoStoMorpher::signalFramesWritten);
        const auto endOfWriting = [&written] {
            // Generous: only a guard against a writing that never ends.
            return (written.count() > 0 || written.wait(120000)) ? written.takeFirst().at(0).toBool() : false;
        };
        QVERIFY(morpher.writeFrames(QStringLiteral("sim")));
        QVERIFY(morpher.isWriting());
        QVERIFY(!morpher.writeFrames(QStringLiteral("other")));
        QVERIFY(endOfWriting());
        QCOMPARE(morpher.currentFrame(), 0);
        QVERIFY(!morpher.isWriting());
        QVERIFY(!QDir(images + QStringLiteral("/other")).exists());
        const QStringList frames = QDir(images + QStringLiteral("/sim")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // entryList() sorts by name, and the three-digit numbers make that the frame order, so
        // first() and last() are frames 0 and 19.
        QCOMPARE(frames.size(), 20);
        QCOMPARE(frames.first(), QStringLiteral("sim_000.bmp"));
        QCOMPARE(frames.last(), QStringLiteral("sim_019.bmp"));
        QVERIFY(!QImage(images + QStringLiteral("/sim/sim_007.bmp")).isNull());

        for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                   QStringLiteral("..\\x"), QStringLiteral("../Images")}) {
            // A refusal must come before any folder is cleared, so the sentinel is checked after
            // each name and not just once at the end.
            QVERIFY2(!morpher.writeFrames(bad), qPrintable(bad));
            QVERIFY(QFile::exists(sentinel.fileName()));
        }
        // Pending events are delivered first; a refused writing that had been started after all
        // could show up here as a signal.
        QCoreApplication::processEvents();
        QCOMPARE(written.count(), 0);
        QVERIFY(QFile::exists(images + QStringLiteral("/sim/sim_000.bmp")));

        // A "%" stays in the file names and is doubled for a frame pattern.
        QVERIFY(morpher.writeFrames(QStringLiteral("a%1")));
        QVERIFY(endOfWriting());
        // The name holds a QString place marker on purpose. If it were used as part of an arg()
        // pattern, the "%1" would be replaced and this file would not exist.
        QVERIFY(QFile::exists(images + QStringLiteral("/a%1/a%1_019.bmp")));
        QCOMPARE(kalvora::CVtoStoMorpher::escapedPatternName(QStringLiteral("a%1%")), QStringLiteral("a%%1%%"));

        // Cancelled between two frames, as the export's Stop does: false,
        // frames so far kept.
        const QString first = images + QStringLiteral("/cut/cut_000.bmp");
        // An interval of 0 fires on each pass of the event loop, so the timer looks for the first
        // frame between the steps of the writing. It gets to run only once endOfWriting() waits.
        QTimer stop;
        connect(&stop, &QTimer::timeout, &morpher, [&] {
            if (!QFile::exists(first))
                return;
            // The timer is stopped before the cancel, so the writing is cancelled only once.
            stop.stop();
            morpher.cancelWriting();
        });
        QVERIFY(morpher.writeFrames(QStringLiteral("cut")));
        stop.start(0);
        QVERIFY(!endOfWriting());
        // endOfWriting() returns false on a timeout too; this check makes sure that the writing
        // really ended.
        QVERIFY(!morpher.isWriting());
        QCOMPARE(morpher.currentFrame(), 0);
        QVERIFY(QFile::exists(images + QStringLiteral("/cut/cut_000.bmp")));
        QVERIFY(!QFile::exists(images + QStringLiteral("/cut/cut_019.bmp")));
    }

private:
    // Primitive, then the incisor forward and the chin forward.
    static QVector<SWarpingHistoryItem> history()
    {
        // Row 0 is the state before any movement. The two rows after it give the 20 frames that
        // the playback and writing tests count on, and the incisor row alone is what frame 10
        // shows.
        SWarpingHistoryItem primitive;
        primitive.name = QStringLiteral("Primitive");
        SWarpingHistoryItem incisor;
        incisor.name = QStringLiteral("Upper incisor tip");
        incisor.kind = 1;
        incisor.x = 60.0f;
        SWarpingHistoryItem chin;
        chin.name = QStringLiteral("Pogonion");
        chin.kind = 1;
        chin.x = 30.0f;
        return {primitive, incisor, chin};
    }
};

// The class uses Q_OBJECT and is defined in a .cpp file, so the moc output has to be included
// after it.
KALVORA_TEST_MAIN(TestVtoStoRenderer)
#include "test_vtostorenderer.moc"
