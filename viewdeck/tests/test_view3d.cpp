// The 3D view in the host widget: layouts with 3D tiles, setMesh and the two
// mesh views, the controller's values, clone and setup, the top-right box,
// refusing a second copy of a 3D photo, replacing by a 3D view, and captures.
#include "../../quickparts/tests/meshfixtures.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewcontroller3d.h"
#include "layout/clayout.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "widget/cwidget.h"
#include "ctestenvironment.h"

#include <QApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using viewdeck::CLayout;
using viewdeck::CView;
using viewdeck::CView3D;
using viewdeck::CViewController3D;
using viewdeck::CWidget;

namespace {

// The cast is unchecked, so pass only a view that sits in a layout tile; its layoutTile() is taken
// to be a CTile.
CTile* tileOf(CView* view) { return static_cast<CTile*>(view->layoutTile()); }

// Gives null when the tile's controller is of another kind, such as that of the 2D view. The
// callers use the result directly, so hand in 3D views only.
CViewController3D* controllerOf(CView* view) { return qobject_cast<CViewController3D*>(tileOf(view)->controller()); }

// The struct is filled by position: modality first, then file name. The last two fields stay
// empty.
viewdeck::SMeshFileInfo photo(const QString& fileName)
{
    return viewdeck::SMeshFileInfo{QStringLiteral("Photo_3D"), fileName, QString(), QString()};
}

// The 2D view on the left, the 3D view on the right.
struct Host {
    CWidget widget;
    // Declared after the widget and so destroyed before it. The widget gets the bare pointer from
    // data(), while ownership stays with this scoped pointer.
    QScopedPointer<CLayout> layout{new CLayout()};
    // The layout has to be set before createViewsByLayout() can build views from it. At 800 x 400
    // the two halves meet at x = 400, and the pixel positions used in the tests rest on that size.
    // Returns false if the window isn't exposed in time, so callers wrap it in QVERIFY.
    bool show()
    {
        layout->createLayoutModel({viewdeck::STileInfo{QString(), QRectF(0, 0, 0.5, 1)},
                                   viewdeck::STileInfo{QStringLiteral("Photo_3D"), QRectF(0.5, 0, 0.5, 1)}});
        widget.setLayout(layout.data());
        widget.createViewsByLayout();
        widget.resize(800, 400);
        widget.show();
        return QTest::qWaitForWindowExposed(&widget);
    }
    // Null if no view has this modality or the one found is not a CView3D.
    CView3D* view3d() { return qobject_cast<CView3D*>(widget.viewByDedicatedModality(QStringLiteral("Photo_3D"))); }
    // By object name along the item tree: the tiles' scenes are no QObject children.
    QQuickItem* item(const QString& name)
    {
        // Breadth-first search: items are taken from the front and their children added at the
        // back, so with equal names the one nearest the root wins. An emptied list means no match
        // and gives null.
        QList<QQuickItem*> pending{widget.rootObject()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (next->objectName() == name)
                return next;
            pending << next->childItems();
        }
        return nullptr;
    }
};

// Written into the texture file and then looked for in the grabbed frames, so it must differ
// clearly from the backgrounds the tests set.
const QColor kTexture(30, 180, 60);

} // namespace

// Qt Test runs the private slots in order of declaration, with initTestCase() before the others
// and a slot ending in _data as the source of rows for its namesake. The slots share just the file
// paths below; each builds its own host or controller, so no test depends on what another left
// behind.
class TestView3D : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Set once in initTestCase() and only read afterwards. The files vanish with m_dir.
    QString m_base, m_target, m_texture;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // In a URL "#" starts the fragment and "?" the query, so this name would be cut short if
        // the path were pasted into a URL unescaped.
        m_base = m_dir.filePath(QStringLiteral("face #2?.obj"));
        m_target = m_dir.filePath(QStringLiteral("target.obj"));
        m_texture = m_dir.filePath(QStringLiteral("skin.png"));
        QVERIFY(meshfixture::writeSquareObj(m_base, meshfixture::square(-50, -50, 50, 50)));
        // Differs from the base in the last number, 70 instead of 50, so that there is a second
        // shape to morph to.
        QVERIFY(meshfixture::writeSquareObj(m_target, meshfixture::square(-50, -50, 50, 70)));
        QVERIFY(meshfixture::writeTexture(m_texture, kTexture));
    }

    void layoutGivesA2DAndA3DView()
    {
        Host host;
        QVERIFY(host.show());
        QCOMPARE(host.widget.views().size(), 2);
        CView* left = host.widget.viewByDedicatedModality(QString());
        QCOMPARE(left->viewType(), viewdeck::ViewType2D);
        CView3D* right = host.view3d();
        QVERIFY(right);
        QCOMPARE(right->viewType(), viewdeck::ViewType3D);
        // Title and modality are spelled differently, "3D_Photo" and "Photo_3D"; the lookup goes
        // by the modality.
        QCOMPARE(controllerOf(right)->title(), QStringLiteral("3D_Photo"));
        QCOMPARE(controllerOf(right)->meshInfo().strModality, QStringLiteral("Photo_3D"));
        // The lookup is case-sensitive: the lower-case spelling finds no view.
        QVERIFY(!host.widget.viewByDedicatedModality(QStringLiteral("photo_3d")));
        QVERIFY(!right->getAllOverlayVisibleState());
    }

    void setMeshShowsTheFaceAloneOrMorphing()
    {
        Host host;
        QVERIFY(host.show());
        CView3D* view = host.view3d();
        // Watches both setMesh() calls below. Files handed in directly must not make the widget
        // ask its host for a mesh, hence the count of 0 at the end.
        QSignalSpy requests(&host.widget, &CWidget::signalRequestMesh);
        view->setMesh(m_base, m_texture, QString());
        CViewController3D* c = controllerOf(view);
        // With an empty target the controller reports the base mesh as its target.
        QCOMPARE(c->targetMeshFile(), m_base);
        // The info keeps the bare file name, without the folder.
        QCOMPARE(c->meshInfo().strFileName, QStringLiteral("face #2?.obj"));
        QCOMPARE(c->title(), QStringLiteral("3D_Photo"));
        // Names with "#" and "?" stay file names.
        QCOMPARE(c->meshUrl().toLocalFile(), m_base);
        QQuickItem* meshView = host.item(QStringLiteral("meshView"));
        QQuickItem* morphView = host.item(QStringLiteral("morphMeshView"));
        QVERIFY(meshView && morphView);
        // An empty target selects the plain mesh view, a given one the morphing view. Visibility
        // is checked without waiting, so the switch has to happen inside setMesh().
        QVERIFY(meshView->isVisible());
        QVERIFY(!morphView->isVisible());
        // Middle of the right tile: it spans x from 400 to 800 and the full height of 400.
        const QPoint centre(600, 200);
        // Grabs a new frame on each try until the colour appears or 10 seconds pass, as the mesh
        // need not be drawn yet when setMesh() returns.
        QTRY_VERIFY_WITH_TIMEOUT(quicktestNear(host.widget.grabFramebuffer().pixelColor(centre), kTexture), 10000);

        view->setMesh(m_base, m_texture, m_target);
        QVERIFY(!meshView->isVisible());
        QVERIFY(morphView->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(quicktestNear(host.widget.grabFramebuffer().pixelColor(centre), kTexture), 10000);
        QCOMPARE(requests.count(), 0);
    }

    void captureWhitensBothBackgrounds()
    {
        Host host;
        QVERIFY(host.show());
        CView3D* view = host.view3d();
        CView* left = host.widget.viewByDedicatedModality(QString());
        // Blue and black are far from white, so a white pixel in the capture can't be the view's
        // own background.
        left->setBackgroundColor(Qt::blue);
        view->setBackgroundColor(Qt::black);
        view->setMesh(m_base, m_texture, QString());
        // Wait for the mesh first; the single grab that follows is not repeated.
        QTRY_VERIFY_WITH_TIMEOUT(quicktestNear(host.widget.grabFramebuffer().pixelColor(600, 200), kTexture), 10000);
        const QImage captured = host.widget.grabFramebuffer();
        QCOMPARE(captured.pixelColor(200, 200).rgb(), QColor(Qt::white).rgb());
        // Ten pixels in from the bottom right corner, where background shows beside the mesh.
        QCOMPARE(captured.pixelColor(790, 390).rgb(), QColor(Qt::white).rgb());
        QVERIFY(quicktestNear(captured.pixelColor(600, 200), kTexture));
        // White applies to the captured picture alone: the views still report their own colours
        // afterwards.
        QCOMPARE(left->backgroundColor(), QColor(Qt::blue));
        QCOMPARE(view->backgroundColor(), QColor(Qt::black));
    }

    void controllerValues()
    {
        CViewController3D c(photo(QStringLiteral("/a/face.obj")));
        QCOMPARE(c.qmlFile(), QStringLiteral("qrc:/view3d.qml"));
        QSignalSpy morph(&c, &CViewController3D::morphValueChanged);
        c.setMorphValue(0.5f);
        c.setMorphValue(0.5f);
        // Setting the same value again emits nothing, so two calls give one signal.
        QCOMPARE(morph.count(), 1);
        QSignalSpy target(&c, &CViewController3D::targetMeshFileChanged);
        // Must be armed before the call. The inner quotes belong to the text, since qDebug()
        // prints a QString quoted; if the message never comes, the test fails.
        QTest::ignoreMessage(QtDebugMsg, "\"/b/t.obj\"");
        c.setTargetMeshFile(QStringLiteral("/b/t.obj"));
        QCOMPARE(target.count(), 1);
        c.setMeshFile(QStringLiteral("/b/Face 1.obj"));
        QCOMPARE(c.meshInfo().strFileName, QStringLiteral("Face 1.obj"));
        c.setMeshFile(QString());
        // An empty path clears the file name but leaves the modality alone.
        QCOMPARE(c.meshInfo().strFileName, QString());
        QCOMPARE(c.meshInfo().strModality, QStringLiteral("Photo_3D"));
        QSignalSpy running(&c, &CViewController3D::morphingRunningChanged);
        c.startMorphing(true);
        QCOMPARE(running.first().first().toBool(), true);
    }

    // A clone takes over title, files and background, while morph value and freeze go back to 0
    // and false. The camera and object angles are not applied at once: setup() sends them out as
    // signals.
    void cloneAndSetupCarryTheAngles()
    {
        CViewController3D c(photo(QStringLiteral("face.obj")));
        c.setTitle(QStringLiteral("3D_Photo"));
        c.setMeshFile(QStringLiteral("/a/face.obj"));
        c.setTextureFile(QStringLiteral("/a/face.png"));
        c.setMorphValue(0.7f);
        c.setFreeze(true);
        c.setBackgroundColor(Qt::darkCyan);
        c.cameraViewUpdated(30, 70, 25);
        c.cameraPosUpdated(QVector3D(2, 1, 0), QVector3D(0, 0.5f, 0));
        c.objectViewUpdated(10, 120, 5);
        QScopedPointer<CViewController3D> copy(qobject_cast<CViewController3D*>(c.clone(&c)));
        QVERIFY(copy);
        // Without a parent nothing else deletes the copy, so the scoped pointer above owns it.
        QVERIFY(!copy->parent());
        QVERIFY(!copy->camButtonsVisible());
        QCOMPARE(copy->morphValue(), 0.0f);
        QVERIFY(!copy->freeze());
        QCOMPARE(copy->title(), QStringLiteral("3D_Photo"));
        QCOMPARE(copy->meshFile(), QStringLiteral("/a/face.obj"));
        QCOMPARE(copy->textureFile(), QStringLiteral("/a/face.png"));
        QCOMPARE(copy->backgroundColor(), QColor(Qt::darkCyan));
        // The three connections must be made before setup(), which emits during the call. They
        // share one list, so it shows the order as well as the values.
        QStringList order;
        connect(copy.data(), qOverload<float, float, float>(&CViewController3D::updateCameraView), this,
                [&](float phi, float theta, float fov) { order << QStringLiteral("camera %1 %2 %3").arg(phi).arg(theta).arg(fov); });
        connect(copy.data(), qOverload<QVector3D, QVector3D>(&CViewController3D::updateCameraPos), this,
                [&](QVector3D pos, QVector3D centre) { order << QStringLiteral("pos %1 %2").arg(pos.x()).arg(centre.y()); });
        connect(copy.data(), qOverload<float, float, float>(&CViewController3D::updateObjectView), this,
                [&](float x, float y, float z) { order << QStringLiteral("object %1 %2 %3").arg(x).arg(y).arg(z); });
        copy->setup(nullptr);
        // The position entry holds pos.x() and centre.y(), so (2, 1, 0) and (0, 0.5, 0) become
        // "pos 2 0.5". Camera view, camera position and object view must come in this order.
        QCOMPARE(order, QStringList({"camera 30 70 25", "pos 2 0.5", "object 10 120 5"}));
    }

    void overlayOperationsActOnTheTopRightBox()
    {
        Host host;
        QVERIFY(host.show());
        CView3D* view = host.view3d();
        CViewController3D* c = controllerOf(view);
        QVERIFY(!view->getAllOverlayVisibleState());
        view->setAllOverllayVisible(true);
        QVERIFY(view->getAllOverlayVisibleState());
        QVERIFY(c->topRightInfo()->visible());
        // The other three boxes stay hidden even when all overlays are switched on.
        QVERIFY(!c->topLeftInfo()->visible() && !c->bottomLeftInfo()->visible() && !c->bottomRightInfo()->visible());
        view->toggleAllOverllayVisible();
        QVERIFY(!c->topRightInfo()->visible());
        // Freeze and the camera buttons reach the controller.
        view->setFreeze(true);
        QVERIFY(view->freeze() && c->freeze());
        view->setMeshCamButtonsVisible(false);
        QVERIFY(!view->meshCamButtonsVisible());
        view->setMeshCamButtonsEnabled(false);
        QVERIFY(!c->camButtonsEnabled());
        QSignalSpy reset(c, &CViewController3D::reset);
        view->resetView();
        QCOMPARE(reset.count(), 1);
    }

    // Column names and types must match the QFETCH lines of the test. The tile holds
    // "/photos/face.obj", and the comparison ignores folder, extension and case: "/other/Face.OBJ"
    // comes down to the same "face" and is refused, "face2" is not. The rule holds between 3D
    // controllers only, so a 2D one with the same name is accepted.
    void tileRefusesASecondCopyOfItsPhoto_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same photo, other folder and case") << 3 << QStringLiteral("/other/Face.OBJ") << false;
        QTest::newRow("same base name, other extension") << 3 << QStringLiteral("face.3dp") << false;
        QTest::newRow("another photo") << 3 << QStringLiteral("/x/face2.obj") << true;
        QTest::newRow("a 2D controller") << 2 << QStringLiteral("/other/Face.OBJ") << true;
    }

    void tileRefusesASecondCopyOfItsPhoto()
    {
        QFETCH(int, kind);
        QFETCH(QString, offered);
        QFETCH(bool, accepted);
        CTile tile(0, 1, 0, 1);
        tile.setController(new CViewController3D(photo(QStringLiteral("/photos/face.obj"))));
        QScopedPointer<Layout::ViewController> ctrl;
        if (kind == 3)
            ctrl.reset(new CViewController3D(photo(offered)));
        else
            ctrl.reset(new viewdeck::CViewController2D(viewdeck::SImageFileInfo{QString(), offered, offered}));
        // Armed for refusals only, because an expected message that never arrives fails the test.
        if (!accepted)
            QTest::ignoreMessage(QtDebugMsg, "accept view : skip same 3D Photo");
        QCOMPARE(tile.acceptsViewController(ctrl.data()), accepted);
    }

    void replaceSelectedViewByA3DView()
    {
        Host host;
        QVERIFY(host.show());
        CView* left = host.widget.viewByDedicatedModality(QString());
        // replaceSelectedView() works on the selected view, so one has to be selected first.
        tileOf(left)->setSelected(true);
        QCOMPARE(host.widget.selectedView(), left);
        QStringList events;
        // Filled by the mesh request handler and compared in the selection handler. That works
        // because the request comes before the selection change; in the other order the entry
        // would read "?".
        CView3D* requested = nullptr;
        connect(&host.widget, &CWidget::signalViewToBeChanged, this, [&](CView* v) { events << (v == left ? "to be changed: old" : "?"); });
        connect(&host.widget, &CWidget::signalRequestMesh, this, [&](CView3D* v, viewdeck::SMeshFileInfo info) {
            requested = v;
            events << QStringLiteral("request %1").arg(info.strModality);
        });
        connect(&host.widget, &CWidget::signalSelectedViewChanged, this, [&](CView* v) { events << (v == requested ? "selected: new" : "?"); });
        CView* result = host.widget.replaceSelectedView(viewdeck::ViewType3D);
        QCOMPARE(events, QStringList({"to be changed: old", "request Photo_3D", "selected: new"}));
        QCOMPARE(result, requested);
        // When the selected view is already a 3D view, it is returned as it is instead of being
        // replaced.
        QCOMPARE(host.widget.replaceSelectedView(viewdeck::ViewType3D), result);
        // Its morph reports reach the widget with the view.
        QSignalSpy running(&host.widget, &CWidget::signalMorphingRunningChanged);
        controllerOf(result)->startMorphing(true);
        QCOMPARE(running.count(), 1);
        // The widget's signal carries the view as its first argument, so a host can tell which one
        // is morphing.
        QCOMPARE(running.first().first().value<CView3D*>(), requested);
    }

private:
    // Allows 12 steps per channel for what rendering does to the colour. For kTexture that means
    // red 18 to 42, green 168 to 192 and blue 48 to 72, which shuts out white, black and pure
    // blue.
    static bool quicktestNear(const QColor& a, const QColor& b)
    {
        return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
    }
};

// Supplies the program's main(). The moc file is included after it because the Q_OBJECT class is
// defined in this source file and not in a header.
KALVORA_TEST_MAIN(TestView3D)
#include "test_view3d.moc"
