// The host widget with real layouts: the OpenGL probe, its meta-object,
// layouts and views, drops, toasts, captures, and a decoded cephalogram that
// the test loads when the widget asks, as a plug-in would.
#include "controller/cviewcontroller2d.h"
#include "boundedpicture.h"
#include "dicomfixtures.h"
#include "dragdrop/objectmimedata.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "kpdicombounds.h"
#include "kpdicomfile.h"
#include "layout/clayout.h"
#include "layout/layoutmodel.h"
#include "logcapture.h"
#include "overlays/overlayitem.h"
#include "peakresident.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QApplication>
#include <QImageReader>
#include <QProcess>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickWindow>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include <dcmtk/dcmdata/dcfilefo.h>

#include <malloc.h>

using viewdeck::CLayout;
using viewdeck::CView;
using viewdeck::CView2D;
using viewdeck::CWidget;

namespace {

// The caller owns the layout and has to delete it. The rectangles are fractions of the widget as
// x, y, width and height, so the tiles are its left and right halves. Only the right one can be
// given a modality.
CLayout* twoTiles(const QString& right = QString())
{
    auto* layout = new CLayout();
    layout->createLayoutModel({viewdeck::STileInfo{QString(), QRectF(0, 0, 0.5, 1)},
                               viewdeck::STileInfo{right, QRectF(0.5, 0, 0.5, 1)}});
    return layout;
}

// At the default size each half made by twoTiles is 400 x 400. False means that the window did not
// come up in time; callers have to check it, because later steps need a rendered scene.
bool showWidget(CWidget& widget, QSize size = QSize(800, 400))
{
    widget.resize(size);
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// An unchecked cast: the view has to stand on a CTile, and a null view is not caught.
CTile* tileOf(CView* view) { return static_cast<CTile*>(view->layoutTile()); }

// Plays a whole drag in the order a window system would: enter, move, drop. A drop area takes a
// drop only after the drag has entered it, so none of the steps may be left out. The point is in
// window coordinates. The events go out synchronously and do not take over the data, which the
// caller still has to delete.
void sendDrag(QWindow* window, QMimeData* data, QPoint at)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

// Records the order in which properties of an item announce their changes.
class CPropertyOrder : public QObject
{
    Q_OBJECT
public:
    // Every name must be a property with a notify signal of its own. An unknown name gives an
    // invalid property with nothing to connect, and two properties sharing a signal would
    // overwrite each other in the table.
    CPropertyOrder(QObject* item, const QStringList& names)
    {
        const QMetaObject* meta = item->metaObject();
        // The connection is made from meta-methods, because the signals are known only at run time
        // and differ in their arguments. A slot without parameters fits them all.
        const QMetaMethod hit = staticMetaObject.method(staticMetaObject.indexOfSlot("hit()"));
        for (const QString& name : names) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(name.toLatin1().constData()));
            m_bySignal.insert(property.notifySignalIndex(), name);
            connect(item, property.notifySignal(), this, hit);
        }
    }
    // One entry per announcement, so a property that changes twice appears twice.
    QStringList order;

public slots:
    // senderSignalIndex has a meaning only while a signal is calling this slot. It counts as
    // notifySignalIndex does, inherited methods included, so the table can be searched with it
    // directly.
    void hit() { order << m_bySignal.value(senderSignalIndex()); }

private:
    QHash<int, QString> m_bySignal;
};

} // namespace

// QtTest runs the slots in the order of their declaration. openGLProbe has to stay the first,
// since a widget made by an earlier test would use up the one probe of the process.
class TestWidget : public QObject
{
    Q_OBJECT
private:
    // Lent by pointer to the common store in the cephalogram test, which takes it back after
    // loading.
    kalvora::CSettingData m_settings {nullptr};

private slots:
    // Runs first: the probe happens once per process.
    void openGLProbe()
    {
        // The capture has to be in place before the first widget, whose constructor writes the
        // line.
        CLogCapture log({QStringLiteral("Main")});
        CWidget first;
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith(QStringLiteral("[I]"))
                     && log.lines().first().endsWith(QStringLiteral("opengl version 4.5")),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        // The major number of the version in the log line, kept in a static member for the whole
        // process.
        QCOMPARE(CWidget::m_openGLVerMajor, 4);
        // The widget still asks for a 3.2 core context, although the driver reports 4.5: the probe
        // does not raise the request.
        QCOMPARE(first.format().version(), qMakePair(3, 2));
        QCOMPARE(first.format().profile(), QSurfaceFormat::CoreProfile);
        // The widget keeps the sample count for its render target (Mesa gives 4).
        QVERIFY(showWidget(first));
        // The render target is made with the first rendering, so it may not exist yet when the
        // window is exposed.
        QTRY_VERIFY(first.quickWindow()->renderTarget());
        QCOMPARE(first.quickWindow()->renderTarget()->format().samples(), 4);
        QCOMPARE(QOpenGLContext::openGLModuleType(), QOpenGLContext::LibGL);
        CWidget second;
        // The second widget adds no line, which shows that the probe was not repeated.
        QCOMPARE(log.lines().size(), 1);
    }

    void metaObject()
    {
        const QMetaObject& meta = CWidget::staticMetaObject;
        // Plug-ins connect by signature text, so these strings are an interface: the types stand
        // without their namespace, and renaming a signal or changing an argument breaks a
        // connection only at run time. The order is compared too.
        const QStringList expected = {
            "signalRequestImage(CView2D*,SImageFileInfo)", "signalRequestMesh(CView3D*,SMeshFileInfo)",
            "signalRequestVideo(CViewVideo*,SImageFileInfo)", "signalOverlayCreated(CView2D*,SOverlayInfo)",
            "signalOverlayCreatingCanceled(CView*)", "signalRequestOverlayContextMenu(CView2D*,SOverlayInfo,QVector2D)",
            "signalMouseEventOnView(CView*,SMouseEventData)", "signalMouseEventOnTitle(CView*,SMouseEventData)",
            "signalSplineKeypointAdded(CView*,QVector2D,QString)", "signalSplineKeypointMoved(CView*,QVector2D,QString)",
            "signalSplineKeypointSelected(CView*,QString,QString,bool)", "signalSplineKeypointDragged(CView*,QString)",
            "signalSelectedViewChanged(CView*)", "signalSelectedOverlayChanged(CView*,SOverlayInfo)",
            "signalHoveredOverlayChanged(CView*,SOverlayInfo,QVector2D)",
            "signalLandmarkDragged(CView2D*,Qt::MouseButton,QVector2D,QString,QSizeF)",
            "signalLandmarkDraggingFinished(CView2D*,Qt::MouseButton,QVector2D,QString,QSizeF)",
            "signalLandmarkDraggedNotChangePos(CView2D*,Qt::MouseButton,QVector2D,QString)",
            "signalViewToBeChanged(CView*)", "signalRubberbandRegionSelected(CView2D*,QRect)",
            "signalImageMappingRegionSelected(CView2D*,QRect)", "signalSelectedImageMoved(CView2D*,QVector2D)",
            "signalSelectedImageZoomed(CView2D*,float)", "signalSelectedImageRotated(CView2D*,float)",
            "signalVideoRepeatOneEnabledChanged(CViewVideo*,bool)", "signalVideoRepeatAllEnabledChanged(CViewVideo*,bool)",
            "signalVideoPlayingFinished(CViewVideo*,QString)", "signalImageBrightnessChanged(CView2D*,float)",
            "signalImageContrastChanged(CView2D*,float)", "signalMorphingRunningChanged(CView3D*,bool)",
            "signalOverlaysUnderCursor(CView2D*,QStringList)", "signalLandmarksUnderCursor(CView2D*,QStringList,QPoint)",
            "signalRequestShowContextMenu(CView2D*,QString,QString,QPoint)",
            "signalCreatingLandmarkMoving(CView2D*,QVector2D,QString)",
            "signalMorph3DExportProgressUpdate(CView3D*,int)", "signalMorph3DExportFinished(CView3D*)",
            "signalMagnifierViewerMoved(CView2D*,QRect)", "signalDropRefused(CView*)",
            "slotRequestImageFromLayout(CView2D*,SImageFileInfo)",
            "slotRequestMeshFromLayout(CView3D*,SMeshFileInfo)"};
        QStringList methods;
        int signalCount = 0;
        // Starts at the offset, so that the methods inherited from the base classes are left out.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            methods << QString::fromLatin1(meta.method(i).methodSignature());
            // The comparison counts as 1 for a signal and 0 for a slot; of the 40 methods the last
            // two are slots.
            signalCount += meta.method(i).methodType() == QMetaMethod::Signal;
        }
        QCOMPARE(methods, expected);
        QCOMPARE(signalCount, 38);
        // Count and offset are equal when the class adds nothing of its own, so this states that
        // the widget declares no properties, and the next line that it declares no enumerations.
        QCOMPARE(meta.propertyCount(), meta.propertyOffset());
        QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    }

    void newWidgetShowsOneTile()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        QCOMPARE(widget.views().size(), 1);
        QCOMPARE(widget.selectedView(), widget.views().first());
        // The scene sets the tile's width when it is laid out, which may be after the window is
        // exposed.
        QTRY_COMPARE(tileOf(widget.views().first())->width(), 800.0);
        QCOMPARE(widget.views().first()->viewType(), viewdeck::ViewType2D);
    }

    void threeTiles()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        QScopedPointer<CLayout> layout(new CLayout());
        layout->createLayoutModel({viewdeck::STileInfo{QString(), QRectF(0, 0, 0.5, 1)},
                                   viewdeck::STileInfo{QStringLiteral("Cephalo_Lateral"), QRectF(0.5, 0, 0.5, 0.5)},
                                   viewdeck::STileInfo{QStringLiteral("Photo_3D"), QRectF(0.5, 0.5, 0.5, 0.5)}});
        widget.setLayout(layout.data());
        // setLayout only shows the layout; the views come from this call, one for each of the
        // three records.
        widget.createViewsByLayout();
        QCOMPARE(widget.views().size(), 3);
        CView* selected = widget.selectedView();
        QVERIFY(selected);
        QVERIFY(tileOf(selected)->selected());
        // Edges from the records.
        CTile* second = tileOf(widget.viewByDedicatedModality(QStringLiteral("Cephalo_Lateral")));
        // A record gives x, y, width and height, a tile keeps edges: x = 0.5 is the left edge, and
        // y + height = 0 + 0.5 is the bottom edge.
        QCOMPARE(second->leftNorm(), 0.5f);
        QCOMPARE(second->bottomNorm(), 0.5f);
        // The lookup distinguishes upper and lower case.
        QVERIFY(!widget.viewByDedicatedModality(QStringLiteral("cephalo_lateral")));
        // "Photo_3D" tiles show 3D views, titled by their modality.
        CView* photo = widget.viewByDedicatedModality(QStringLiteral("Photo_3D"));
        QCOMPARE(photo->viewType(), viewdeck::ViewType3D);
        // The title is "3D_Photo" while the modality is "Photo_3D"; the two must not be mixed up
        // in lookups.
        QCOMPARE(qobject_cast<viewdeck::CViewController*>(tileOf(photo)->controller())->title(), QStringLiteral("3D_Photo"));
        // Half of 800 and half of 400, once the scene has passed the sizes on.
        QTRY_COMPARE(second->width(), 400.0);
        QCOMPARE(second->height(), 200.0);

        // Maximizing gives the tile the whole area and folds the others to an empty rectangle.
        // They are not removed, so restoreLayout can put the old edges back.
        layout->maximizeView(photo);
        CTile* third = tileOf(photo);
        QCOMPARE(QRectF(QPointF(third->leftNorm(), third->topNorm()), QPointF(third->rightNorm(), third->bottomNorm())),
                 QRectF(0, 0, 1, 1));
        QCOMPARE(QRectF(QPointF(second->leftNorm(), second->topNorm()), QPointF(second->rightNorm(), second->bottomNorm())),
                 QRectF(0, 0, 0, 0));
        layout->restoreLayout();
        QCOMPARE(QRectF(QPointF(third->leftNorm(), third->topNorm()), QPointF(third->rightNorm(), third->bottomNorm())),
                 QRectF(0.5, 0.5, 0.5, 0.5));
        widget.setLayout(nullptr); // ignored: the widget always has a layout
        QCOMPARE(widget.layout(), layout.data());
        // The layout was declared after the widget and is destroyed before it. The widget
        // therefore returns to a layout of its own first.
        widget.initDefaultLayout();
    }

    // The layout a widget makes for itself is its own: it goes when another
    // layout is shown, when the widget makes a new one and with the widget.
    void defaultLayoutIsTheWidgetsOwn()
    {
        // Declared outside the block, so that they can still be read after the widget is gone.
        QPointer<CLayout> made;
        QPointer<CLayout> again;
        {
            CWidget widget;
            QVERIFY(showWidget(widget));
            made = widget.layout();
            QVERIFY(made);
            // This layout belongs to the test and not to the widget. If the widget deleted it as
            // it does its own, the scoped pointer would delete it a second time.
            QScopedPointer<CLayout> shown(twoTiles());
            widget.setLayout(shown.data());
            // The wait allows for a deletion that happens only in the event loop.
            QTRY_VERIFY(!made);
            QCOMPARE(widget.layout(), shown.data());
            widget.initDefaultLayout();
            again = widget.layout();
            // The new default layout is another object than the test's, which the widget merely
            // lets go.
            QVERIFY(again && again != shown.data());
            QCOMPARE(widget.views().size(), 1);
            // A second default layout takes the first one's place.
            widget.initDefaultLayout();
            QTRY_VERIFY(!again);
            again = widget.layout();
        }
        // Checked without waiting: the widget's destructor has to delete its layout itself, as no
        // event loop runs between the end of the block and this line.
        QVERIFY(!again);
    }

    void dropReplacesTheSelectedView()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        QScopedPointer<CLayout> layout(twoTiles());
        widget.setLayout(layout.data());
        widget.createViewsByLayout();
        CView* old = widget.selectedView();
        QVERIFY(old);
        // Becomes null when the old view is deleted. The raw pointer beside it serves only for
        // comparing once the drop has happened.
        QPointer<CView> oldGuard = old;
        QStringList events;
        CView* requested = nullptr;
        connect(&widget, &CWidget::signalViewToBeChanged, this, [&](CView* v) { events << (v == old ? "to be changed: old" : "to be changed: ?"); });
        connect(&widget, &CWidget::signalRequestImage, this, [&](CView2D* v, viewdeck::SImageFileInfo info) {
            requested = v;
            events << QStringLiteral("request %1").arg(info.strFileName);
        });
        // The new view is known from the request, so this also shows that the request comes before
        // the selection is reported.
        connect(&widget, &CWidget::signalSelectedViewChanged, this, [&](CView* v) { events << (v == requested ? "selected: new" : "selected: ?"); });
        // By signature text, as plug-ins connect.
        QSignalSpy byText(&widget, SIGNAL(signalRequestImage(CView2D*,SImageFileInfo)));
        // If the signature text did not match, the spy would stay empty and the count below would
        // fail.
        QSignalSpy toBeChanged(&widget, SIGNAL(signalViewToBeChanged(CView*)));

        // What is dragged is a controller with its record. The file behind the path need not
        // exist, because no one in this test loads it.
        auto* data = new DragDrop::ObjectMimeData;
        data->setObject(new viewdeck::CViewController2D(
            viewdeck::SImageFileInfo{QStringLiteral("Cephalo_Lateral"), QStringLiteral("b.dcm"), QStringLiteral("/x/b.dcm")}));
        // Either tile may be the selected one. The point is the centre of its tile, at x = 200 or
        // x = 600 in the 800 x 400 widget.
        const QPoint at = tileOf(old)->leftNorm() < 0.5f ? QPoint(200, 200) : QPoint(600, 200);
        sendDrag(widget.quickWindow(), data, at);
        // Waits for the number of events first; their order is compared afterwards.
        QTRY_COMPARE(events.size(), 3);
        QCOMPARE(events, QStringList({"to be changed: old", "request b.dcm", "selected: new"}));
        // The replaced view is really deleted, so a plug-in must not keep pointers to it.
        QVERIFY(oldGuard.isNull());
        QCOMPARE(widget.selectedView(), requested);
        QCOMPARE(byText.count(), 1);
        QCOMPARE(toBeChanged.count(), 1);
        delete data;

        // The new view reports rotations too.
        QSignalSpy rotated(&widget, &CWidget::signalSelectedImageRotated);
        // The widget has to be connected to the new view's controller as it was to the old one; a
        // replacement that missed this would leave later reports without a receiver.
        qobject_cast<viewdeck::CViewController2D*>(requested->layoutTile()->controller())->setRotateDelta(3);
        QCOMPARE(rotated.count(), 1);
        QCOMPARE(rotated.first().first().value<CView2D*>(), requested);

        // Deselection keeps the selected view; replacing a 2D view by 2D changes nothing.
        QSignalSpy selectedChanged(&widget, &CWidget::signalSelectedViewChanged);
        // Clicking a tile off leaves the widget with a selected view, so selectedView can go on
        // being used.
        tileOf(requested)->setSelected(false);
        QCOMPARE(widget.selectedView(), requested);
        // The type is already shown, so the same view comes back and no selection is reported.
        QCOMPARE(widget.replaceSelectedView(viewdeck::ViewType2D), requested);
        QCOMPARE(selectedChanged.count(), 0);
        widget.initDefaultLayout();
    }

    void mapPointsAnswersAtOnce()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        auto* view = qobject_cast<CView2D*>(widget.views().first());
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        // KeepTransform leaves the pictures unscaled, so that the positions set below are the only
        // difference between them.
        view->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("a"), QString()}, picture, CView2D::KeepTransform);
        view->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("b"), QString()}, picture, CView2D::KeepTransform);
        view->setPos(QVector2D(0, 0), QStringLiteral("a"));
        view->setPos(QVector2D(30, 20), QStringLiteral("b"));
        // The mapping is answered by the scene, which first has to take over the new positions.
        QTest::qWait(50);
        const QVector<QVector2D> mapped = view->mapPointsToImage({QVector2D(40, 25), QVector2D(0, 0)}, QStringLiteral("a"),
                                                                 QStringLiteral("b"));
        // Subtracting the offset between the pictures gives the result: (40, 25) - (30, 20) = (10,
        // 5). Points outside the target are not cut off, so (0, 0) becomes (-30, -20).
        QCOMPARE(mapped, QVector<QVector2D>({QVector2D(10, 5), QVector2D(-30, -20)}));
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        // The request is cleared after the answer, so the controller holds no picture from it.
        QVERIFY(!c->mappingFromImage() && !c->mappingToImage());
        // disconnect returns false when there was nothing to cut, which shows that the call
        // removed its temporary connection.
        QVERIFY(!QObject::disconnect(c, &viewdeck::CViewController2D::pointsMappingFinished, nullptr, nullptr));
    }

    // A plug-in's landmark, placed by a click, comes back through the widget.
    void overlaysThroughTheWidget()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        auto* view = qobject_cast<CView2D*>(widget.views().first());
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        view->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("a"), QString()}, picture, CView2D::KeepTransform);
        view->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("b"), QString()}, picture, CView2D::KeepTransform);
        // The landmark is created on the selected picture, so the choice decides where the click
        // counts.
        view->setSelectedImage(QStringLiteral("a"));
        view->setPos(QVector2D(0, 0), QStringLiteral("a"));
        // Moves the second picture clear of the first, which covers 0 to 100, so the click can hit
        // only one of them.
        view->setPos(QVector2D(200, 0), QStringLiteral("b"));
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        // The overlay item is made by the scene and may come later than the picture; the steps
        // below need it.
        QTRY_VERIFY(c->overlayItem(c->images()->selectedImage()));
        // An empty name takes the mapped picture away.
        view->setMappedImage(QString());
        QVERIFY(!c->mappedImage());
        view->setMagnifierRadius(120.0f);
        QCOMPARE(view->magnifierRadius(), 120.0f);
        QSignalSpy created(&widget, &CWidget::signalOverlayCreated);
        view->addLandmark(QStringLiteral("S"), QStringLiteral("S"), viewdeck::LandmarkShapeCross);
        // The scene begins after the view's 2-pixel border. A click at (42, 32) in the widget is
        // therefore (40, 30) in the picture, which lies at (0, 0) and is not scaled.
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(2 + 40, 2 + 30));
        QTRY_COMPARE(created.count(), 1);
        QCOMPARE(created.first().at(0).value<CView2D*>(), view);
        QCOMPARE(created.first().at(1).value<viewdeck::SOverlayInfo>().points.first(), QVector2D(40, 30));

        // Deliberately carries the landmark's name, to show that the type tells two overlays on
        // one picture apart.
        viewdeck::SOverlayInfo spline;
        spline.type = viewdeck::OverlaySpline;
        spline.strName = QStringLiteral("S");
        spline.points = {QVector2D(10, 10), QVector2D(20, 20)};
        view->addOverlay(spline, QStringLiteral("a"));
        // A lookup by name alone finds the landmark, which was there first. An unknown name gives
        // an empty record instead of an error.
        QCOMPARE(view->getOverlay(QStringLiteral("S")).type, viewdeck::OverlayLandmark);
        QVERIFY(view->getOverlay(QStringLiteral("none")).strName.isEmpty());
        // Moves the landmark from x = 40 to 45. The spline of the same name keeps its first point
        // at (10, 10), so only the landmark may be touched.
        view->translateLandmark(QStringLiteral("S"), QVector2D(5, 0));
        QCOMPARE(view->getOverlays().first().points.first(), QVector2D(45, 30));
        QCOMPARE(view->getOverlays().last().points.first(), QVector2D(10, 10));

        view->addOverlay(spline, QStringLiteral("b"));
        // Reaches the overlays of both pictures and not just those of the selected one.
        view->setAllOverllayVisible(false);
        QVERIFY(!view->getAllOverlayVisibleState());
        QVERIFY(!c->overlayItem(c->images()->images().at(0))->getVisible(QStringLiteral("S")));
        QVERIFY(!c->overlayItem(c->images()->images().at(1))->getVisible(QStringLiteral("S")));
        // The toggle goes by the stored state, which is false here, and so shows everything again.
        view->toggleAllOverllayVisible();
        QVERIFY(view->getAllOverlayVisibleState());
        QVERIFY(c->overlayItem(c->images()->images().at(1))->getVisible(QStringLiteral("S")));
        // Writes the stored state only. The overlay stays visible, unlike with
        // setAllOverllayVisible, so the two calls cannot be exchanged.
        view->setAllOverlayVisibleState(false);
        QVERIFY(c->overlayItem(c->images()->images().at(1))->getVisible(QStringLiteral("S")));

        // A view without a tile has no controller to ask. Its getters must return defaults: -1 for
        // the radius, a null picture for the capture, empty lists and records, and true for the
        // common visible state.
        CView2D bare(nullptr);
        QVERIFY(!bare.rubberbandEnabled());
        QCOMPARE(bare.magnifierRadius(), -1.0f);
        QVERIFY(bare.captureImage(CView2D::CaptureWithOverlays, 1.0f).isNull());
        QVERIFY(bare.getOverlays().isEmpty());
        QVERIFY(bare.getAllOverlayVisibleState());
        QVERIFY(!bare.getOverlayVisible(QStringLiteral("S")));
        QVERIFY(bare.getSelectedOverlay().strName.isEmpty());
    }

    void captureWithAndWithoutOverlays()
    {
        CWidget widget;
        QVERIFY(showWidget(widget, QSize(400, 300)));
        auto* view = qobject_cast<CView2D*>(widget.views().first());
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        view->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("a"), QString()}, picture, CView2D::KeepTransform);
        view->setPos(QVector2D(0, 0), QStringLiteral("a"));
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        // The line is added to the overlay item, which the scene makes only after the picture is
        // shown.
        QTRY_VERIFY(c->overlayItem(c->images()->selectedImage()));
        viewdeck::SOverlayInfo line;
        line.type = viewdeck::OverlayLine;
        line.points = {QVector2D(0, 50), QVector2D(100, 50)};
        // Each of the line's styles gets the same colour and width, so the result does not depend
        // on which one the line is drawn with. Six pixels are wide enough to hit its full colour
        // in the middle.
        for (viewdeck::SOverlayLineStyle& style : line.style.lineStyles) {
            style.strColor = QStringLiteral("#ff0000");
            style.width = 6;
        }
        view->addOverlay(line, QStringLiteral("a"));
        const QColor background = view->backgroundColor();
        // Taken from the tile in whole pixels, for the comparison with the captured size.
        const QSize tile(int(view->layoutTile()->width()), int(view->layoutTile()->height()));
        // Only the print is white: the view shown never changes colour for it.
        QSignalSpy recoloured(c, &viewdeck::CViewController::backgroundColorChanged);

        // The factor 2 scales the whole tile, picture and border included, and so doubles both
        // sides.
        const QImage bare = view->captureImage(CView2D::CaptureImageOnly, 2.0f);
        QCOMPARE(bare.size(), tile * 2);
        QCOMPARE(view->backgroundColor(), background);
        QVERIFY(c->cloneOption());
        // The corner lies far outside the picture, which ends at (2 + 100) * 2 = 204 pixels, so
        // only the background can show here.
        QCOMPARE(bare.pixelColor(bare.width() - 20, bare.height() - 20), QColor(Qt::white));
        // The middle of the line, (50, 50) in the picture, with the 2-pixel border added and
        // everything doubled: (104, 104).
        const QPoint onLine((2 + 50) * 2, (2 + 50) * 2);
        // The same point is grey without overlays and red with them, so the mode alone makes the
        // difference.
        QCOMPARE(bare.pixelColor(onLine), QColor(Qt::gray));

        const QImage full = view->captureImage(CView2D::CaptureWithOverlays, 2.0f);
        QCOMPARE(full.pixelColor(onLine).red(), 255);
        // Qt::gray has a green value of 160. The limit of 40 allows for some blending, but not for
        // the bare picture showing through.
        QVERIFY(full.pixelColor(onLine).green() < 40);
        // Counted over both captures, so not even a short change to white and back would pass.
        QCOMPARE(recoloured.count(), 0);
        // Editing the source later leaves the picture taken as it was.
        view->deleteOverlays(viewdeck::OverlayLine, QStringLiteral("a"));
        QCOMPARE(full.pixelColor(onLine).red(), 255);
    }

    // A cropped and turned picture captures turned as on screen.
    void captureKeepsTheCropRotation()
    {
        CWidget widget;
        QVERIFY(showWidget(widget, QSize(400, 300)));
        auto* view = qobject_cast<CView2D*>(widget.views().first());
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        // The mark covers 60 to 69 in both directions, away from the centre, so that a turn moves
        // it to another place.
        for (int y = 60; y < 70; ++y)
            for (int x = 60; x < 70; ++x)
                picture.setPixelColor(x, y, Qt::red);
        view->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("a"), QString()}, picture, CView2D::KeepTransform);
        view->setPos(QVector2D(0, 0), QStringLiteral("a"));
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        // Only the crop angle is set. It is kept apart from the ordinary rotation, and so a
        // capture could lose it.
        c->images()->selectedImage()->setCropRotation(90);
        QTRY_VERIFY(c->overlayItem(c->images()->selectedImage()));

        // Turned a quarter clockwise about its centre, the mark moves to the bottom left.
        const QPoint turned(2 + 35, 2 + 65);
        const QPoint unturned(2 + 65, 2 + 65);
        // The screen is checked first; it is the reference that the capture has to match.
        const QImage screen = widget.grabFramebuffer();
        QCOMPARE(screen.pixelColor(turned), QColor(Qt::red));
        const QImage captured = view->captureImage(CView2D::CaptureImageOnly, 1.0f);
        QCOMPARE(captured.pixelColor(turned), QColor(Qt::red));
        // The mark must have left its old place, which rules out a capture that shows it both
        // turned and unturned. A clockwise quarter turn about (50, 50) takes (x, y) to (100 - y,
        // x), so (65, 65) goes to (35, 65).
        QCOMPARE(captured.pixelColor(unturned), QColor(Qt::gray));
    }

    void magnifierViewerReportsItsRectangle()
    {
        CWidget widget;
        QVERIFY(showWidget(widget, QSize(400, 300)));
        auto* view = qobject_cast<CView2D*>(widget.views().first());
        QSignalSpy moved(&widget, &CWidget::signalMagnifierViewerMoved);
        // The radius is set before the viewer is switched on, so that the first report already has
        // the final size.
        view->setMagnifierRadius(100);
        view->setMagnifierViewerEnabled(true);
        QTRY_COMPARE(moved.count(), 1);
        QCOMPARE(moved.first().at(0).value<CView2D*>(), view);
        // In the top left corner of the tile's frame, below the title, off
        // the middle of the picture.
        const QRect expected(10, 30, 100, 100);
        // The tile less its 2-pixel border.
        const QSize frame(int(view->layoutTile()->width()) - 4, int(view->layoutTile()->height()) - 4);
        // Switching it on reports the rectangle by itself, without a movement of the mouse.
        QCOMPARE(moved.first().at(1).toRect(), expected);

        // Dragged by the mouse: the drag reports, stopping at the frame's edge.
        const QPoint grip = expected.center() + QPoint(2, 2);
        // Sends mouse events straight to the window inside the widget. A move has no button of its
        // own, but the held one must be in the button set, or the scene would not take it as a
        // drag.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(widget.quickWindow(), &event);
        };
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        // A short move begins the drag, and the next one goes far past the right edge, where the
        // viewer has to stop.
        send(QEvent::MouseMove, grip + QPoint(10, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, grip + QPoint(1000, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grip + QPoint(1000, 0), Qt::LeftButton, Qt::NoButton);
        // One report came from switching on, so at least one more has to come from the drag.
        QVERIFY(moved.count() >= 2);
        // The tile is 400 wide and the frame inside its border 396, so the viewer stops at 396 -
        // 100 = 296. The height does not change, because the drag was purely horizontal.
        QCOMPARE(moved.last().at(1).toRect(), QRect(frame.width() - 100, expected.y(), 100, 100));
    }

    void layoutDeletedWhileShown()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        auto* layout = twoTiles();
        widget.setLayout(layout);
        widget.createViewsByLayout();
        QCOMPARE(widget.views().size(), 2);
        // The owner of a layout may delete it at any time. The widget must notice this and give up
        // its pointers to the layout, its views and the selection; the getters below would
        // otherwise return dead objects.
        delete layout;
        QVERIFY(!widget.layout());
        QVERIFY(widget.views().isEmpty());
        QVERIFY(!widget.selectedView());
        // With no view selected there is nothing to replace, and the answer is null.
        QVERIFY(!widget.replaceSelectedView(viewdeck::ViewType2D));
        // The scene still renders: the background of the host, no tiles.
        QCOMPARE(widget.grabFramebuffer().pixelColor(400, 200).rgb(), QColor(77, 77, 77).rgb());
        // The widget stays usable after losing its layout and can start again with one of its own.
        widget.initDefaultLayout();
        QCOMPARE(widget.views().size(), 1);
    }

    void layoutOwnsWhatItMade()
    {
        auto* layout = twoTiles();
        // Works without a widget, so only the layout can own the objects made here.
        layout->createViewsByLayout();
        // Guarded pointers are taken before the deletion; each becomes null when its object dies.
        // The check follows directly, so a deletion left to the event loop would not be enough.
        QPointer<QObject> model = layout->layoutModel();
        QPointer<QObject> tile = layout->layoutModel()->tiles().first();
        QPointer<QObject> controller = layout->layoutModel()->tiles().first()->controller();
        QPointer<QObject> view = layout->views().first();
        delete layout;
        QVERIFY(model.isNull() && tile.isNull() && controller.isNull() && view.isNull());
    }

    // Driven as a plug-in would: by object name, properties and invocations.
    void referenceLinesOverTheTiles()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        auto* view = qobject_cast<CView2D*>(widget.views().first());
        QImage picture(100, 100, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        view->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("a"), QString()}, picture, CView2D::KeepTransform);
        view->setSelectedImage(QStringLiteral("a"));
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view->layoutTile()->controller());
        QTRY_VERIFY(c->overlayItem(c->images()->selectedImage()));

        // The item is a QObject child of the host scene, so findChild reaches it, and a plug-in
        // depends on this name.
        QQuickItem* lines = widget.rootObject()->findChild<QQuickItem*>(QStringLiteral("refLinesItem"));
        QVERIFY(lines);
        // Hidden and disabled at first, so the layer takes no clicks from the tiles until someone
        // switches it on.
        QVERIFY(!lines->isVisible() && !lines->isEnabled());
        QVERIFY(lines->property("gridLinesModel").value<QObject*>());
        QCOMPARE(lines->property("fov").toFloat(), 120.0f);
        // Covers the whole widget and not one tile.
        QCOMPARE(lines->size(), QSizeF(800, 400));

        // Both switches are set by name, along with the mode in which the click below adds a line.
        lines->setProperty("visible", true);
        lines->setProperty("enabled", true);
        lines->setProperty("interactionMode", 1);
        // The spy takes the signal as text, because the test knows the item only as a QQuickItem.
        QSignalSpy counts(lines, SIGNAL(lineCountChanged(int)));
        QSignalSpy created(&widget, &CWidget::signalOverlayCreated);
        // Starts the placing of a landmark that waits for a click. If the press passed through the
        // lines, the landmark would be created and give it away.
        view->addLandmark(QStringLiteral("S"), QStringLiteral("S"), viewdeck::LandmarkShapeCross);
        QTest::mouseMove(&widget, QPoint(40, 100));
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(40, 100));
        QTRY_COMPARE(counts.count(), 1);
        QCOMPARE(counts.first().first().toInt(), 1);
        // Gives a landmark that was created by mistake the time to be reported before zero is
        // checked.
        QTest::qWait(50);
        QCOMPARE(created.count(), 0);  // the press went to the lines, not to the view

        // Clearing is reported too, with a count of 0.
        QVERIFY(QMetaObject::invokeMethod(lines, "clearGridLines"));
        QCOMPARE(counts.last().first().toInt(), 0);
        lines->setProperty("enabled", false);
        lines->setProperty("visible", false);
        // The landmark has been waiting all the time. With the lines switched off, the click
        // reaches the view and places it.
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
        QTRY_COMPARE(created.count(), 1);
    }

    void widgetToast()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        // The widget has a popup of its own, apart from the toast models of the views, and it is
        // driven only through the properties read below.
        QQuickItem* toast = widget.rootObject()->findChild<QQuickItem*>(QStringLiteral("toastPopup"));
        QVERIFY(toast);
        viewdeck::SToastPopupInfo info;
        info.strText = QStringLiteral("Saved");
        info.position = viewdeck::ToastTop;
        info.timeout = 400;
        // 58 is the first weight that counts as bold.
        info.font.setWeight(58);
        info.borderWidth = 3;
        QStringList visibility;
        connect(toast, &QQuickItem::visibleChanged, this, [&] { visibility << QString::number(toast->isVisible()); });
        // A null view selects the widget's own popup.
        widget.showToastPopup(info, nullptr);
        QCOMPARE(toast->property("textProp").toString(), QStringLiteral("Saved"));
        QCOMPARE(toast->property("positionProp").toInt(), 1);
        QCOMPARE(toast->property("timeoutProp").toInt(), 400);
        QCOMPARE(toast->property("textBoldProp").toBool(), true);
        QCOMPARE(toast->property("borderWidthPop").toInt(), 3);
        // The top position puts the popup at the upper edge of the widget.
        QCOMPARE(toast->y(), 0.0);
        QVERIFY(toast->isVisible());
        // The second toast comes 250 ms into the first one's 400. At 500 ms the first would have
        // ended already, so the popup can still be visible only if the timer was started anew; the
        // second runs to about 650 ms.
        QTest::qWait(250);
        widget.showToastPopup(QStringLiteral("Again"), nullptr, viewdeck::ToastBottom, 400);
        // The popup is hidden and shown again for the new text, although it was still up.
        QCOMPARE(visibility, QStringList({"1", "0", "1"}));
        QTest::qWait(250);
        QVERIFY(toast->isVisible()); // the second toast got its full time
        QTRY_VERIFY_WITH_TIMEOUT(!toast->isVisible(), 1000);

        // Every property written, in the documented order, between hiding and showing.
        const QStringList names = {"visible", "positionProp", "textProp", "timeoutProp", "textFamilyProp",
                                   "textPixelSizeProp", "textBoldProp", "textColorProp", "horizontalAlignProp",
                                   "textStyleProp", "textStyleColorProp", "bgColor", "borderColor", "borderWidthPop"};
        // The popup has timed out by now. It is shown by hand, so that the hiding at the start of
        // the next call is a change that gets announced.
        toast->setVisible(true);
        CPropertyOrder order(toast, names);
        // A property announces itself only when its value changes. The values here therefore have
        // to differ from what the second toast left behind; a value that stayed the same would be
        // missing from the recorded order.
        viewdeck::SToastPopupInfo other;
        other.strText = QStringLiteral("Third");
        other.position = viewdeck::ToastCenter;
        other.timeout = 700;
        other.font.setFamily(QStringLiteral("DejaVu Sans"));
        other.font.setPixelSize(19);
        other.font.setWeight(60);
        other.strTextColor = QStringLiteral("#00ff00");
        other.horizontalAlignment = Qt::AlignRight;
        other.textStyle = viewdeck::InfoTextRaised;
        other.strTextStyleColor = QStringLiteral("#0000ff");
        other.strBackgroundColor = QStringLiteral("#11223344");
        other.strBorderColor = QStringLiteral("#ff00ff");
        other.borderWidth = 5;
        widget.showToastPopup(other, nullptr);
        // "visible" comes first when the popup hides and once more at the end when it shows, so 14
        // names give 15 entries. The popup is thus never on screen with half of the new values.
        QCOMPARE(order.order, QStringList(names) << QStringLiteral("visible"));
        // The colour keeps its alpha part, 0x11, in the first two digits.
        QCOMPARE(toast->property("bgColor").toString(), QStringLiteral("#11223344"));
        // On a view, the view's own toast model.
        widget.showToastPopup(QStringLiteral("On the view"), widget.views().first(), viewdeck::ToastCenter, 500);
        // With a view given, the toast goes to the model of that view's controller and not to the
        // widget's popup.
        auto* c = qobject_cast<viewdeck::CViewController*>(widget.views().first()->layoutTile()->controller());
        QCOMPARE(c->toastPopup()->text(), QStringLiteral("On the view"));
        QVERIFY(c->toastPopup()->visible());
    }

    void captureTurnsBackgroundsWhite()
    {
        CWidget widget;
        QVERIFY(showWidget(widget));
        QScopedPointer<CLayout> layout(twoTiles());
        widget.setLayout(layout.data());
        widget.createViewsByLayout();
        CView* left = widget.views().at(0);
        CView* right = widget.views().at(1);
        left->setBackgroundColor(Qt::blue);
        right->setBackgroundColor(Qt::darkGreen);
        // Lets the scene draw the two colours first, so that the white in the capture is really a
        // change.
        QTest::qWait(100);
        const QImage image = widget.grabFramebuffer();
        QCOMPARE(image.size(), QSize(800, 400));
        // Left edge in pixels plus half of the tile's 400: x = 200 for one tile and 600 for the
        // other, whichever order the list has.
        const QPoint leftCentre = QPoint(int(tileOf(left)->leftNorm() * 800) + 200, 300);
        const QPoint rightCentre = QPoint(int(tileOf(right)->leftNorm() * 800) + 200, 300);
        // Both tiles are empty, so these points show the bare background, which is white in the
        // capture although the views were given other colours.
        QCOMPARE(image.pixelColor(leftCentre), QColor(Qt::white));
        QCOMPARE(image.pixelColor(rightCentre), QColor(Qt::white));
        // The views' own colours are back as soon as the call returns.
        QCOMPARE(left->backgroundColor(), QColor(Qt::blue));
        QCOMPARE(right->backgroundColor(), QColor(Qt::darkGreen));
        const QImage after = widget.grabFramebuffer();
        Q_UNUSED(after);
        // The layout's scoped pointer ends before the widget, so the widget lets go of it first.
        widget.initDefaultLayout();
    }

    // What the view path holds of an image, measured: decoded as the program
    // decodes it and shown in a view, a frame drawn. Per pixel for each kind
    // (8- and 16-bit grey, colour, multi-frame; 8- and 16-bit photos), no more
    // than the bound counts for it (the DICOM bound's figures, the picture
    // bound's kPictureProgramBytes); printed as "view path:".
    void viewPathMemory_data()
    {
        // The kind is also the suffix of the file and chooses the bound. The maker list begins
        // with the script, and its arguments follow.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("maker");
        const QString dicom = ktest::CTestEnvironment::testDataDir() + QStringLiteral("/dicom/make_plain.py");
        const QString png = ktest::CTestEnvironment::testDataDir() + QStringLiteral("/pictures/make_png.py");
        // The arguments for the DICOM script in its order: width, height, bits, samples for each
        // pixel and number of frames.
        const auto plain = [&](const char* bits, const char* samples, const char* frames) {
            return QStringList{dicom, QStringLiteral("2048"), QStringLiteral("2048"), QLatin1String(bits),
                               QLatin1String(samples), QLatin1String(frames)};
        };
        QTest::newRow("8-bit grey") << "dcm" << plain("8", "1", "1");
        QTest::newRow("16-bit grey") << "dcm" << plain("16", "1", "1");
        QTest::newRow("colour") << "dcm" << plain("8", "3", "1");
        QTest::newRow("16-bit grey, 4 frames") << "dcm" << plain("16", "1", "4");
        QTest::newRow("8-bit photo") << "png" << QStringList{png, QStringLiteral("2048"), QStringLiteral("2048"), QStringLiteral("8")};
        QTest::newRow("16-bit photo") << "png" << QStringList{png, QStringLiteral("2048"), QStringLiteral("2048"), QStringLiteral("16")};
    }
    void viewPathMemory()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, maker);
        // Rows of one kind write to the same path, so the script has to run anew for every row
        // before the file is read.
        const QString path = ktest::environment().root() + QStringLiteral("/viewpath.") + kind;
        QProcess script;
        // The maker's output first, then its sizes.
        script.start(QStringLiteral("python3"), QStringList{maker.first(), path} + maker.mid(1));
        QVERIFY(script.waitForFinished(60000) && script.exitCode() == 0);
        // The frames are not in this number, so in the four-frame row the printed figures are for
        // a pixel of one frame and include what all four cost.
        const quint64 pixels = 2048ull * 2048ull;
        quint64 counted = 0;
        if (kind == QLatin1String("dcm")) {
            KpDICOMFile dicom;
            QCOMPARE(dicom.loadFile(QFile::encodeName(path).constData()), 0);
            // Worked out from the dataset, so that it follows bits, samples and frames. The file
            // object used for this is gone again before the measuring starts.
            counted = KpDICOMBounds::decodedPathBytes(dicom.fileFormat()->getDataset());
        } else {
            // Asks the reader for the format only and does not decode the pixels here.
            QImageReader reader(path);
            const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
            // A pixel counts at least 4 bytes even if the file's format has fewer: 24 bits give
            // max(3, 4) = 4, and 64 bits give 8. The program's own share for each pixel comes on
            // top.
            counted = pixels * (quint64(std::max(depth / 8, 4)) + kalvora::kPictureProgramBytes);
        }

        CWidget widget;
        QVERIFY(showWidget(widget, QSize(800, 600)));
        auto* view = qobject_cast<CView2D*>(widget.views().first());
        // Lets the empty widget draw, so that its own memory belongs to the starting figure and
        // not to the picture.
        QTest::qWait(50);
        // What earlier rows freed goes back to the system first, so that it is not
        // taken again unseen.
        malloc_trim(0);
        // The peak only grows between resets. It has to be brought down to the present use first,
        // or the peaks of earlier rows would hide what this one needs.
        QVERIFY(ktest::resetPeakResident());
        const qint64 start = ktest::peakResident();
        // Kept alive until the end, as the caller's picture would be while the view shows it.
        QImage decoded = kalvora::loadImageFile(path);
        QVERIFY(!decoded.isNull());
        view->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("a"), path}, decoded);
        // Draws a frame, so that what the scene and the rendering hold is measured as well.
        const QImage frame = widget.grabFramebuffer();
        QVERIFY(!frame.isNull());
        // The peak cannot fall below the start after the reset, so the difference is not negative
        // and may be cast.
        const quint64 held = quint64(ktest::peakResident() - start);
        qInfo().noquote() << QStringLiteral("view path: %1: %2 bytes a pixel held, %3 counted")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(double(held) / pixels, 0, 'f', 1)
                                 .arg(double(counted) / pixels, 0, 'f', 1);
        // An upper bound: holding less passes, one byte more fails. The message gives both numbers
        // in bytes.
        QVERIFY2(held <= counted, qPrintable(QStringLiteral("%1 > %2").arg(held).arg(counted)));
    }

    void cephalogramThroughTheWidget()
    {
        QVERIFY(!dicomtest::fixtureDir().isEmpty());
        auto* viewSettings = m_settings.getSharingSettingData()->getView();
        // Fixed values, so that the grey levels do not depend on defaults. A window of 3000 around
        // 2048 runs from about 548 to 3548.
        viewSettings->setWindowingType(1);
        viewSettings->setWindowingCenter(2048);
        viewSettings->setWindowingWidth(3000);
        // The loader has no settings argument; it takes them from this common store. They have to
        // be set before the drop, which leads to the loading.
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);

        CWidget widget;
        // Each half is 512 x 512 at this size, the side length by which the scale is checked
        // below.
        QVERIFY(showWidget(widget, QSize(1024, 512)));
        QScopedPointer<CLayout> layout(twoTiles());
        widget.setLayout(layout.data());
        widget.createViewsByLayout();
        // Kept outside the handler, because the pixel seen on screen is compared with this picture
        // later.
        QImage decoded;
        // The plug-in's part: load what the widget asks for into the new view.
        connect(&widget, &CWidget::signalRequestImage, this, [&](CView2D* view, viewdeck::SImageFileInfo info) {
            decoded = kalvora::loadImageFile(info.strFilePath);
            view->addImage(info, decoded);
        });
        CView* target = widget.views().at(0);
        // The tile is remembered and not the view, since the drop replaces the view while the tile
        // stays.
        CTile* tile = tileOf(target);
        auto* data = new DragDrop::ObjectMimeData;
        data->setObject(new viewdeck::CViewController2D(viewdeck::SImageFileInfo{
            QStringLiteral("Cephalo_Lateral"), QStringLiteral("mono12_512.dcm"), dicomtest::fixture(QStringLiteral("mono12_512.dcm"))}));
        // A quarter of the widget is half of a tile, so the point is x = 256 or 768, depending on
        // the side.
        const QPoint tileCentre(int((tile->leftNorm() + 0.25f) * 1024), 256);
        sendDrag(widget.quickWindow(), data, tileCentre);
        // The drag was delivered synchronously, so the data is no longer needed.
        delete data;
        QTRY_VERIFY(!decoded.isNull());
        // Takes the pointer back once the file is loaded, so that the store does not outlive the
        // settings it points to.
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        // The dropped view is found again by its tile; the pointer taken before the drop belongs
        // to the replaced one.
        const QList<CView*> views = widget.views();
        CView2D* shown = nullptr;
        for (CView* v : views) {
            if (tileOf(v) == tile)
                shown = qobject_cast<CView2D*>(v);
        }
        QVERIFY(shown);
        // Fitted to the tile's size: the picture's centre lies at the tile's centre, in
        // the scene's client frame, which begins after the 2-pixel view border.
        QVERIFY(qFuzzyCompare(shown->scale(), float(tile->height()) / 512.0f));
        // Gives the scene time to draw the new picture.
        QTest::qWait(100);
        const QImage frame = widget.grabFramebuffer();
        // The middle of the tile, moved by the 2-pixel border: in the left tile that is (258,
        // 258), where the picture's own centre (256, 256) should appear.
        const QColor seen = frame.pixelColor(int(tile->leftNorm() * 1024 + tile->width() / 2) + 2, int(tile->height() / 2) + 2);
        const QColor expected = decoded.pixelColor(256, 256);
        // Scaling and drawing may round, so a difference of 2 levels is allowed. Comparing red is
        // enough for a grey picture.
        QVERIFY2(qAbs(seen.red() - expected.red()) <= 2,
                 qPrintable(QStringLiteral("%1 != %2").arg(seen.red()).arg(expected.red())));

        QSignalSpy zoomed(&widget, &CWidget::signalSelectedImageZoomed);
        // 120 is one notch of a common mouse wheel; with Ctrl held it zooms the selected picture.
        QWheelEvent wheel(tileCentre, widget.mapToGlobal(tileCentre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget.quickWindow(), &wheel);
        QTRY_COMPARE(zoomed.count(), 1);
        QCOMPARE(zoomed.first().first().value<CView2D*>(), shown);

        QSignalSpy moved(&widget, &CWidget::signalSelectedImageMoved);
        // The same way of sending as for the magnifier, but with Shift held, which together with
        // the right button moves the picture.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::ShiftModifier);
            QCoreApplication::sendEvent(widget.quickWindow(), &event);
        };
        send(QEvent::MouseButtonPress, tileCentre, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseMove, tileCentre + QPoint(20, 10), Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, tileCentre + QPoint(20, 10), Qt::RightButton, Qt::NoButton);
        // One move event gives one report; neither press nor release adds another.
        QTRY_COMPARE(moved.count(), 1);
        // The way is given in view pixels as the mouse went, although the picture was zoomed just
        // before.
        QCOMPARE(moved.first().at(1).value<QVector2D>(), QVector2D(20, 10));
        // After zooming and moving by hand the view no longer fits the picture by itself, which
        // would undo the user's placement.
        QCOMPARE(shown->fillMode(), CView2D::KeepTransform);
        // As above, the widget has to let go of the test's layout before the scoped pointer
        // deletes it.
        widget.initDefaultLayout();
    }
};

// The host is a real widget, so a full QApplication is needed here.
KALVORA_TEST_MAIN_IMPL(TestWidget, QApplication)
#include "test_widget.moc"
