// The video view in the host widget with a real clip made by ffmpeg: the end
// report, repeat-one, the repeat switches, rewind, presses on the control
// bar, the controller's constructors and clone, and replacing by a video view.
#include "controller/cviewcontrollervideo.h"
#include "controller/cviewtitle.h"
#include "layout/clayout.h"
#include "view/ctile.h"
#include "view/cviewvideo.h"
#include "widget/cwidget.h"
#include "ctestenvironment.h"

#include <QApplication>
#include <QProcess>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using viewdeck::CView;
using viewdeck::CViewControllerVideo;
using viewdeck::CViewVideo;
using viewdeck::CWidget;

namespace {

// The cast is unchecked: it relies on the view standing on a CTile, and the callers use the result
// without a null test.
CTile* tileOf(CView* view) { return static_cast<CTile*>(view->layoutTile()); }

// Gives window coordinates for simulated clicks. It holds only for the layout at the time of the
// call, so callers wait until the bar has its width.
QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// The tests share only the clip from initTestCase; each builds its own widget or controller.
class TestViewVideo : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Set once in initTestCase; the file lies in the temporary directory and goes with it.
    QString m_clip;

    // The default layout's one view, replaced by a video view; the events in order.
    CViewVideo* replaceByVideo(CWidget& widget, QStringList* events = nullptr)
    {
        widget.resize(480, 360);
        widget.show();
        // The tests read the scene and click into it, so the window has to be on screen first. A
        // null return makes the callers' QVERIFY fail.
        if (!QTest::qWaitForWindowExposed(&widget))
            return nullptr;
        CView* old = widget.views().first();
        // replaceSelectedView acts on the selection, so the one tile is selected explicitly.
        tileOf(old)->setSelected(true);
        CViewVideo* requested = nullptr;
        // The lambdas hold references to locals of this function, while the widget lives on in the
        // caller. The connections are therefore collected and cut before returning; a later signal
        // would otherwise write to dead variables.
        QList<QMetaObject::Connection> connections;
        QStringList log;
        connections << connect(&widget, &CWidget::signalViewToBeChanged, this, [&](CView* v) { log << (v == old ? "to be changed: old" : "?"); });
        connections << connect(&widget, &CWidget::signalRequestVideo, this, [&](CViewVideo* v, viewdeck::SImageFileInfo) {
            requested = v;
            log << QStringLiteral("request video");
        });
        // This comparison works only if the video request came earlier and filled in the new view;
        // in another order the log shows "?".
        connections << connect(&widget, &CWidget::signalSelectedViewChanged, this, [&](CView* v) { log << (v == requested ? "selected: new" : "?"); });
        // An announced message that does not come fails the test, so this also checks that one
        // video controller is made by the default constructor.
        QTest::ignoreMessage(QtDebugMsg, "CViewControllerVideo()");
        CView* result = widget.replaceSelectedView(viewdeck::ViewTypeVideo);
        for (const auto& c : connections)
            disconnect(c);
        if (events)
            *events = log;
        // The returned view has to be the one announced in the request; otherwise the caller gets
        // null.
        return result == requested ? requested : nullptr;
    }

    // By object name along the item tree: the tiles' scenes are no QObject children.
    QQuickItem* item(CWidget& widget, const char* name)
    {
        // Breadth first: items are taken from the front and their children appended at the end, so
        // the match nearest the root wins. The result is null if no item has the name.
        QList<QQuickItem*> pending{widget.rootObject()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (next->objectName() == QLatin1String(name))
                return next;
            pending << next->childItems();
        }
        return nullptr;
    }
    // Neither the item nor its property is checked, so this may be called only when a video view
    // is in the scene.
    QObject* player(CWidget& widget) { return item(widget, "videoRenderingItem")->property("player").value<QObject*>(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // One second of the test pattern, H.264 in MP4, as clinics record; "#" in the name.
        m_clip = m_dir.filePath(QStringLiteral("visit #1.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=1:size=160x120:rate=10",
                                                "-c:v", "libx264", "-pix_fmt", "yuv420p", m_clip});
        // Fails if ffmpeg cannot be started or takes longer than a minute; the exit code then
        // catches a missing encoder or filter.
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
    }

    void replaceSelectedViewByAVideoView()
    {
        CWidget widget;
        QStringList events;
        CViewVideo* view = replaceByVideo(widget, &events);
        QVERIFY(view);
        // The old view is announced while it can still be used, then the new one asks for its
        // video, and only then is it reported as selected.
        QCOMPARE(events, QStringList({"to be changed: old", "request video", "selected: new"}));
        QCOMPARE(view->viewType(), viewdeck::ViewTypeVideo);
        // Asking for the type already shown returns the same view and makes no new controller.
        QCOMPARE(widget.replaceSelectedView(viewdeck::ViewTypeVideo), view);
    }

    // The top centre box stays below the tile's title tab.
    void topCentreBoxBelowTheTitle()
    {
        CWidget widget;
        CViewVideo* view = replaceByVideo(widget);
        QVERIFY(view);
        QVERIFY(view->title());
        view->title()->setText(QStringLiteral("Initial : 2024-02-01"));
        view->setInfoText(CView::InfoTopCenter, QStringLiteral("Superimposed on S-N"));
        view->setInfoVisible(CView::InfoTopCenter, true);
        QQuickItem* title = item(widget, "viewTitle");
        QQuickItem* box = item(widget, "topCenterInfo");
        QVERIFY(title && box);
        // The scene is laid out with a delay. A rectangle without height intersects nothing, so
        // the check below would pass without meaning if it ran too early.
        QTRY_VERIFY(title->isVisible() && title->height() > 0 && box->height() > 0);
        // The two items may have different parents, so both rectangles are brought into scene
        // coordinates before they are compared.
        const QRectF titleRect = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        const QRectF boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        QVERIFY2(!boxRect.intersects(titleRect), qPrintable(QStringLiteral("box top %1, title bottom %2")
                                                                .arg(boxRect.top()).arg(titleRect.bottom())));
    }

    void endOfVideoCarriesThePlayersSource()
    {
        CWidget widget;
        CViewVideo* view = replaceByVideo(widget);
        QVERIFY(view);
        // Made before the video is set, so that an early end cannot be missed.
        QSignalSpy finished(&widget, &CWidget::signalVideoPlayingFinished);
        view->setVideo(m_clip, QStringLiteral("Consultation"));
        auto* c = qobject_cast<CViewControllerVideo*>(tileOf(view)->controller());
        QCOMPARE(c->title(), QStringLiteral("Consultation"));
        // The "#" in the file name must survive. Read as plain URL text it would begin the
        // fragment, and the path would end at "visit ".
        QCOMPARE(c->videoUrl().toLocalFile(), m_clip);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(finished.first().at(0).value<CViewVideo*>(), view);
        // The signal carries the URL as text and not the local path.
        QCOMPARE(finished.first().at(1).toString(), QUrl::fromLocalFile(m_clip).toString());
    }

    void repeatOneNeverEnds()
    {
        CWidget widget;
        CViewVideo* view = replaceByVideo(widget);
        QVERIFY(view);
        auto* c = qobject_cast<CViewControllerVideo*>(tileOf(view)->controller());
        // Set before the video, so that looping is already on for the first pass.
        c->setRepeatOneEnabled(true);
        QSignalSpy finished(&widget, &CWidget::signalVideoPlayingFinished);
        view->setVideo(m_clip, QString());
        QObject* media = player(widget);
        // State 1 is playing. Without this wait a clip that did not start would pass as one that
        // does not end.
        QTRY_COMPARE_WITH_TIMEOUT(media->property("playbackState").toInt(), 1, 10000);
        // Three seconds cover about three passes of the one-second clip.
        QTest::qWait(3000);
        QCOMPARE(finished.count(), 0);
    }

    void repeatSwitchesExcludeEachOther()
    {
        CWidget widget;
        CViewVideo* view = replaceByVideo(widget);
        QVERIFY(view);
        auto* c = qobject_cast<CViewControllerVideo*>(tileOf(view)->controller());
        QSignalSpy one(&widget, &CWidget::signalVideoRepeatOneEnabledChanged);
        QSignalSpy all(&widget, &CWidget::signalVideoRepeatAllEnabledChanged);
        QWindow* window = widget.quickWindow();
        // The bar is laid out once the tile has its size.
        QTRY_VERIFY(item(widget, "videoSlider")->width() > 100);
        const QPoint repeatOne = centreOf(item(widget, "videoRepeatOneButton"));
        const QPoint repeatAll = centreOf(item(widget, "videoRepeatAllButton"));
        // Repeat-all goes on first, so that the click on repeat-one has something to switch off.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, repeatAll);
        QTRY_VERIFY(c->repeatAllEnabled());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, repeatOne);
        QTRY_VERIFY(c->repeatOneEnabled());
        QVERIFY(!c->repeatAllEnabled());
        QCOMPARE(one.count(), 1);
        // Repeat-all signals twice, once for the click and once when repeat-one turns it off; the
        // last report therefore carries false.
        QCOMPARE(all.count(), 2);
        QCOMPARE(all.last().at(1).toBool(), false);
        // Repeat-one makes the player loop.
        QCOMPARE(player(widget)->property("loops").toInt(), -1);
    }

    void rewindAndPressesOnTheBar()
    {
        CWidget widget;
        CViewVideo* view = replaceByVideo(widget);
        QVERIFY(view);
        view->setVideo(m_clip, QString());
        QObject* media = player(widget);
        // Seeking needs a loaded clip, which a known duration shows.
        QTRY_VERIFY_WITH_TIMEOUT(media->property("duration").toInt() > 0, 10000);
        // Paused, so that the position changes only through the seek and the rewind.
        QVERIFY(QMetaObject::invokeMethod(media, "pause"));
        const int duration = media->property("duration").toInt();
        // 3 percent of the clip, about 30 ms of 1000. The wait after it proves that the position
        // left 0; otherwise the check of the rewind would hold from the start.
        QVERIFY(QMetaObject::invokeMethod(media, "seek", Q_ARG(int, duration * 3 / 100)));
        QTRY_VERIFY(media->property("position").toInt() > 0);
        QSignalSpy clicks(&widget, &CWidget::signalMouseEventOnView);
        QWindow* window = widget.quickWindow();
        QTRY_VERIFY(item(widget, "videoSlider")->width() > 100);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(item(widget, "videoRewindButton")));
        QTRY_COMPARE(media->property("position").toInt(), 0);
        // The press went to the bar: no click on the controller. Above the bar it is one.
        QCOMPARE(clicks.count(), 0);
        // Half the width and well above the bar in the 480 x 360 widget.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(240, 100));
        QTRY_COMPARE(clicks.count(), 1);
    }

    // A 2D view beside a playing video: both backgrounds white in the capture, then back.
    void captureWithAVideoView()
    {
        CWidget widget;
        QScopedPointer<viewdeck::CLayout> layout(new viewdeck::CLayout());
        layout->createLayoutModel({viewdeck::STileInfo{QString(), QRectF(0, 0, 0.5, 1)},
                                   viewdeck::STileInfo{QString(), QRectF(0.5, 0, 0.5, 1)}});
        widget.setLayout(layout.data());
        // Setting the layout does not make the views; this second step does.
        widget.createViewsByLayout();
        widget.resize(800, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The tile at the right edge, whichever the view list names first.
        const bool firstIsRight = tileOf(widget.views().at(0))->leftNorm() > 0;
        CView* right = widget.views().at(firstIsRight ? 0 : 1);
        QSignalSpy requested(&widget, &CWidget::signalRequestVideo);
        // Giving the tile a controller of another kind replaces its view within this call, so the
        // request is there at once. The old pointer to the right view must not be used from here
        // on.
        tileOf(right)->setController(new CViewControllerVideo(
            viewdeck::SImageFileInfo{QStringLiteral("Video"), QStringLiteral("visit #1.mp4"), m_clip}));
        QCOMPARE(requested.count(), 1);
        auto* video = requested.first().first().value<CViewVideo*>();
        video->setVideo(m_clip, QStringLiteral("Video"));
        // The list is read again because the replacement has changed it.
        CView* left = widget.views().at(0) == video ? widget.views().at(1) : widget.views().at(0);
        QCOMPARE(tileOf(left)->leftNorm(), 0.0f);
        left->setBackgroundColor(Qt::blue);
        video->setBackgroundColor(Qt::darkRed);
        QTRY_VERIFY_WITH_TIMEOUT(player(widget)->property("playbackState").toInt() == 1, 10000);
        const QImage captured = widget.grabFramebuffer();
        QCOMPARE(captured.size(), QSize(800, 400));
        // Lies in the lower left of the left tile, which has no picture, so only the background
        // can show there.
        const QPoint corner(20, 370);
        QCOMPARE(captured.pixelColor(corner).rgb(), QColor(Qt::white).rgb());
        // The white was for the capture only; both views have their own colours back.
        QCOMPARE(left->backgroundColor(), QColor(Qt::blue));
        QCOMPARE(video->backgroundColor(), QColor(Qt::darkRed));
    }

    void controllerConstructorsAndClone()
    {
        CViewControllerVideo fromRecord(viewdeck::SImageFileInfo{QStringLiteral("Video"), QStringLiteral("a.mp4"), QStringLiteral("/v/a.mp4")});
        QCOMPARE(fromRecord.title(), QStringLiteral("Video"));
        QCOMPARE(fromRecord.imageFileInfo().strFileName, QStringLiteral("a.mp4"));
        QCOMPARE(fromRecord.qmlFile(), QStringLiteral("qrc:/viewvideo.qml"));
        QTest::ignoreMessage(QtDebugMsg, "CViewControllerVideo()");
        CViewControllerVideo plain;
        QCOMPARE(plain.title(), QString());
        fromRecord.setVideoFile(QStringLiteral("/v/a.mp4"));
        fromRecord.setRepeatOneEnabled(true);
        QScopedPointer<Layout::ViewController> copy(fromRecord.clone(nullptr));
        // The clone is a plain view controller and no video controller. It keeps the QML file but
        // offers none of the video's functions.
        QVERIFY(!qobject_cast<CViewControllerVideo*>(copy.data()));
        QVERIFY(qobject_cast<viewdeck::CViewController*>(copy.data()));
        QCOMPARE(copy->qmlFile(), QStringLiteral("qrc:/viewvideo.qml"));
        QSignalSpy finished(&fromRecord, &CViewControllerVideo::videoPlayingFinished);
        // Called by name, as QML would; the text must come through unchanged.
        QVERIFY(QMetaObject::invokeMethod(&fromRecord, "playingFinished", Q_ARG(QString, QStringLiteral("file:///v/a.mp4"))));
        QCOMPARE(finished.first().first().toString(), QStringLiteral("file:///v/a.mp4"));
    }
};

KALVORA_TEST_MAIN(TestViewVideo)
#include "test_viewvideo.moc"
