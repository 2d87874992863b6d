// The preview of a created 3D photo under Xvfb with Mesa: its form, the one
// 3D tile, a small OBJ shown through showMesh, and Save and Cancel.
#include "c3dphotopreviewdialog.h"
#include "controller/cviewcontroller3d.h"
#include "ctestenvironment.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "view/cview3d.h"
#include "widget/cwidget.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A textured square of two triangles.
bool writeSquare(const QString& obj, const QString& texture)
{
    QFile file(obj);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Corners are numbered 1 to 4 around a square 100 units wide, centred on the origin. Each face
    // entry pairs a position with the texture corner of the same number, so the picture covers the
    // square once; both triangles share the diagonal from 1 to 3.
    file.write("v -50 -50 0\nv 50 -50 0\nv 50 50 0\nv -50 50 0\n"
               "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
               "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(200, 160, 130));
    return picture.save(texture, "PNG");
}

} // namespace

class TestPhoto3DPreview : public QObject
{
    Q_OBJECT

private slots:
    void formAndOneTile()
    {
        C3DPhotoPreviewDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("C3DPhotoPreviewDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preview"));
        QCOMPARE(dialog.size(), QSize(1000, 680));
        QCOMPARE(dialog.minimumSize(), QSize(1000, 680));
        QVERIFY(dialog.isModal() && !dialog.isSizeGripEnabled());
        auto* preview = dialog.findChild<QWidget*>(QStringLiteral("wdg3DPreview"));
        QVERIFY(preview && preview->findChild<QGridLayout*>(QStringLiteral("grl3DPreview")));
        QCOMPARE(dialog.buttonBox()->objectName(), QStringLiteral("buttonBox"));
        QCOMPARE(dialog.buttonBox()->standardButtons(), QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(dialog.buttonBox()->maximumHeight(), 46);
        QCOMPARE(dialog.viewWidget()->views().size(), 1);
        QVERIFY(dialog.view3D());
        // The lookup by modality name must lead to the same single view, since callers may reach
        // the tile either way.
        QCOMPARE(dialog.viewWidget()->viewByDedicatedModality(QStringLiteral("Photo_3D")), dialog.view3D());
    }

    void showMeshOnTheView()
    {
        // Declared before the dialog, so it is destroyed after it: the mesh and texture files stay
        // on disk for as long as the dialog lives.
        QTemporaryDir dir;
        const QString obj = dir.filePath(QStringLiteral("photo3d.obj"));
        const QString texture = dir.filePath(QStringLiteral("photo3d1.png"));
        QVERIFY(writeSquare(obj, texture));
        C3DPhotoPreviewDialog dialog;
        dialog.show();
        // The mesh is handed over only once the window is on screen, so the view is tested in a
        // window that can really be drawn.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.showMesh(obj, texture);
        viewdeck::CView3D* view = dialog.view3D();
        QVERIFY(view && view->layoutTile());
        // The cast gives null for a controller of another class, so the check below covers both a
        // missing controller and a wrong one.
        auto* controller = qobject_cast<viewdeck::CViewController3D*>(view->layoutTile()->controller());
        QVERIFY(controller);
        QCOMPARE(controller->meshFile(), obj);
        QCOMPARE(controller->textureFile(), texture);
        QCOMPARE(controller->targetMeshFile(), obj); // no morph: the mesh is its own target
        QVERIFY(!controller->shortcutPanEnabled() && !controller->shortcutZoomEnabled());
        // Runs the event loop for a while, so that paint events queued by the new mesh are handled
        // before the dialog is checked again.
        QTest::qWait(200);
        QVERIFY(dialog.isVisible());
    }

    void saveAcceptsCancelRejects_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        // The buttons and results travel as plain ints, the type of the columns; the test casts
        // the button back to its enum.
        QTest::newRow("Save") << int(QDialogButtonBox::Save) << int(QDialog::Accepted);
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
    }
    void saveAcceptsCancelRejects()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        C3DPhotoPreviewDialog dialog;
        // The dialog has to be visible first, otherwise the closing check that it is hidden would
        // hold without any click.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // click() runs the connected slots before it returns, so the result can be read at once
        // without waiting.
        dialog.buttonBox()->button(QDialogButtonBox::StandardButton(button))->click();
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }
};

KALVORA_TEST_MAIN(TestPhoto3DPreview)
#include "test_photo3dpreview.moc"
