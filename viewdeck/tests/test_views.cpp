// Tiles, view objects and 2D views without a scene: defaults without a
// controller, information boxes, toasts, the fit rule, clamps, crops,
// calibration and the image table.
#include "controller/cviewcontroller2d.h"
#include "controller/cviewtitle.h"
#include "ctestenvironment.h"
#include "view/ctile.h"
#include "view/cview2d.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using viewdeck::CView;
using viewdeck::CView2D;
using viewdeck::CViewController2D;

namespace {
// A 2D view on a tile of the given size with its controller and title.
struct SView2D
{
    // The view is built with the tile's address, so the tile has to be declared before it. Members
    // are destroyed in reverse order, which also keeps the tile alive until the view is gone. The
    // fixture does not delete the controller itself; it only passes the pointer on to the tile and
    // the title.
    CTile tile{0, 1, 0, 1};
    CViewController2D* controller = new CViewController2D();
    CView2D view{&tile};

    // The default 800 x 600 is the tile size behind the numbers in the fit tests below. Passing 0,
    // 0 gives a tile that has no size yet.
    explicit SView2D(double width = 800, double height = 600)
    {
        tile.setController(controller);
        tile.setWidth(width);
        tile.setHeight(height);
        view.setTitle(new viewdeck::CViewTitle(controller));
    }
    // The name is the key under which the view files a picture, so two records with one name mean
    // the same entry. The path stays empty because these tests hand in the pixels themselves.
    viewdeck::SImageFileInfo record(const QString& name) const { return {QStringLiteral("Lateral"), name, QString()}; }
};

// A new QImage has undefined pixels; the fill gives them a known value.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    return image;
}
} // namespace

// Each slot builds its own tile and view, so the slots share no state and their order does not
// matter.
class TestViews : public QObject
{
    Q_OBJECT
private slots:
    void tileModality()
    {
        CTile tile(0, 1, 0, 1);
        QSignalSpy changed(&tile, &CTile::acceptableModalityChanged);
        // A new tile's modality is already empty, so this assignment is no change and must stay
        // silent.
        tile.setAcceptableModality(QString());
        QCOMPARE(changed.count(), 0);
        tile.setAcceptableModality(QStringLiteral("Photo_3D"));
        // The repeated value must not signal again: two calls, one signal.
        tile.setAcceptableModality(QStringLiteral("Photo_3D"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("Photo_3D"));
        CViewController2D controller;
        // The controller was made without a record and is still accepted by a tile that asks for
        // "Photo_3D".
        QVERIFY(tile.acceptsViewController(&controller));
        // The tile's QML reaches the override through the meta-object.
        bool accepted = false;
        // invokeMethod finds the method by the text of its argument types. Q_ARG therefore has to
        // name the base type from the declaration, although the object is a 2D controller. If no
        // method matched, the call would return false.
        QVERIFY(QMetaObject::invokeMethod(&tile, "acceptsViewController", Q_RETURN_ARG(bool, accepted),
                                          Q_ARG(Layout::ViewController*, &controller)));
        QVERIFY(accepted);
    }

    void baseWithoutController()
    {
        // The tile gets no controller, so the values checked here are the view's own fallbacks.
        CTile tile(0, 1, 0, 1);
        CView view(&tile);
        QCOMPARE(view.viewType(), viewdeck::ViewType2D);
        QVERIFY(!view.backgroundColor().isValid());
        QCOMPARE(view.borderThickness(), 2.0f);
        QVERIFY(!view.gridLineEnabled() && !view.refLineEnabled() && !view.refLineVisible());
        QCOMPARE(view.getInfoText(CView::InfoTopLeft), QString());
        QVERIFY(!view.getInfoTextVisible(CView::InfoTopLeft));
        QCOMPARE(view.uiState(), viewdeck::UINormal);
        QVERIFY(view.getAllOverlayVisibleState());
        view.setBackgroundColor(Qt::red); // nothing to forward to
        view.showToastPopup(viewdeck::SToastPopupInfo());
        CView2D view2d(&tile);
        // Without a controller the picture is not kept, and the list of names stays empty.
        view2d.addImage(viewdeck::SImageFileInfo(), picture(4, 4));
        QVERIFY(view2d.getImages().isEmpty());
        QCOMPARE(view2d.calValue(), -1.0f);
    }

    void informationBoxes()
    {
        SView2D v;
        CView& view = v.view;
        // Positions run from 0 to 6, as the loop at the end of this test shows, so 7 is the first
        // invalid one. Writing to it must be ignored, and reading it gives an empty string.
        view.setInfoText(CView::EInformationPos(7), QStringLiteral("x"));
        QCOMPARE(view.getInfoText(CView::EInformationPos(7)), QString());
        view.setInfoText(CView::InfoBottomRight, QStringLiteral("Age"));
        QCOMPARE(v.controller->bottomRightInfo()->text(), QStringLiteral("Age"));
        view.setInfoTextStyle(CView::InfoBottomRight, viewdeck::InfoTextSunken);
        QCOMPARE(v.controller->bottomRightInfo()->textStyle(), 3);
        view.setInfoFontSize(CView::InfoTopList, 18);
        QCOMPARE(v.controller->topInfoList()->fontSize(), 18.0);

        // The colours are written #AARRGGBB. With text in the box the background becomes black at
        // alpha 0x77, that is 119 of 255, a little under half opaque.
        view.setInfoText(CView::InfoTopLeft, QStringLiteral("Age"));
        view.setInfoEmptyBackground(CView::InfoTopLeft, true);
        QCOMPARE(v.controller->topLeftInfo()->backgroundColor(), QStringLiteral("#77000000"));
        // With the text gone the same call makes background and border fully transparent, so an
        // empty box leaves no mark on the picture. The call is repeated because the colours are
        // checked only as it leaves them.
        view.setInfoText(CView::InfoTopLeft, QString());
        view.setInfoEmptyBackground(CView::InfoTopLeft, true);
        QCOMPARE(v.controller->topLeftInfo()->backgroundColor(), QStringLiteral("#00000000"));
        QCOMPARE(v.controller->topLeftInfo()->borderColor(), QStringLiteral("#00000000"));
        // Switching the option off gives opaque black, even though the box is still empty.
        view.setInfoEmptyBackground(CView::InfoTopLeft, false);
        QCOMPARE(v.controller->topLeftInfo()->backgroundColor(), QStringLiteral("#ff000000"));

        view.setAllOverllayVisible(true);
        for (int i = 0; i < 7; ++i)
            QVERIFY(v.controller->informationModel(i)->visible());
    }

    void uiStateAndGeometry()
    {
        SView2D v(0, 0);
        QCOMPARE(v.view.uiState(), viewdeck::UINormal);
        v.tile.setSelected(true);
        QCOMPARE(v.view.uiState(), viewdeck::UISelected);
        // Selection is taken back before hovering, so that the hover state is tested by itself.
        v.tile.setSelected(false);
        v.tile.setHovered(true);
        QCOMPARE(v.view.uiState(), viewdeck::UIHover);
        // The tile is still hovered here, so this also shows that disabled outranks hover.
        v.controller->setEnabled(false);
        QCOMPARE(v.view.uiState(), viewdeck::UIDisabled);
        // A zero-sized tile keeps its edges.
        v.view.setPosition(QPointF(10, 10));
        // Edges are fractions of the layout, and a position can only be turned into one by way of
        // a size. With a size of zero there is nothing to divide by, and the edges stay at 0.
        QCOMPARE(v.tile.leftNorm(), 0.0f);
        QCOMPARE(v.tile.topNorm(), 0.0f);
        v.view.setSize(QSizeF(400, 200));
        v.view.setPosition(QPointF(100, 50));
        // The position over the size gives the edge: 100 / 400 and 50 / 200 are both 0.25.
        QCOMPARE(v.tile.leftNorm(), 0.25f);
        QCOMPARE(v.tile.topNorm(), 0.25f);
        QCOMPARE(v.view.position(), QPointF(100, 50));
        // Moving the view shifts the left and top edges only; the right edge stays at 1.
        QCOMPARE(v.tile.rightNorm(), 1.0f);
    }

    void toastRecord_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("bold");
        // The two rows stand on either side of the limit: QFont::Medium is 57 on this scale, and
        // only a heavier weight counts as bold.
        QTest::newRow("57") << 57 << false;
        QTest::newRow("58") << 58 << true;
    }
    void toastRecord()
    {
        QFETCH(int, weight);
        QFETCH(bool, bold);
        SView2D v;
        viewdeck::SToastPopupInfo info;
        info.strText = QStringLiteral("Saved");
        info.position = viewdeck::ToastTop;
        info.timeout = 900;
        info.font.setWeight(weight);
        info.font.setPixelSize(20);
        ToastPopupModel* toast = v.controller->toastPopup();
        QStringList visibility;
        // Collects the changes in order as "1" for shown and "0" for hidden, so that a short hide
        // between two toasts cannot go unnoticed.
        connect(toast, &InformationModel::visibleChanged, this, [&](bool on) { visibility << QString::number(on); });
        v.view.showToastPopup(info);
        // The second toast comes while the first still shows. It has to hide the popup and show it
        // again, which gives the sequence 1, 0, 1; a plain second show would be no change.
        v.view.showToastPopup(info);
        QCOMPARE(visibility, QStringList({"1", "0", "1"}));
        QCOMPARE(toast->textBold(), bold);
        QCOMPARE(toast->toastPos(), 1);
        QCOMPARE(toast->toastTimeout(), 900);
        QCOMPARE(toast->fontSize(), 20.0);
        QCOMPARE(toast->text(), QStringLiteral("Saved"));
        // The record's border width was not set above, so this is its default.
        QCOMPARE(toast->borderWidth(), 1);
    }

    void fitRule_data()
    {
        // The tile is 800 x 600 and the picture 1000 x 500. Upright, the smaller of 800 / 1000 and
        // 600 / 500 wins, 0.8. At 90 degrees the sides change places, and the smaller of 800 / 500
        // and 600 / 1000 is 0.6. At 45 degrees the upright rule holds.
        QTest::addColumn<float>("rotation");
        QTest::addColumn<float>("scale");
        QTest::newRow("0") << 0.0f << 0.8f;
        QTest::newRow("90") << 90.0f << 0.6f;
        QTest::newRow("45") << 45.0f << 0.8f;
    }
    void fitRule()
    {
        QFETCH(float, rotation);
        QFETCH(float, scale);
        SView2D v;
        v.view.addImage(v.record(QStringLiteral("a.dcm")), picture(1000, 500));
        v.view.setRotation(rotation);
        v.view.transformImageToFit();
        // The position centres the unscaled picture, whatever the scale and rotation: (800 - 1000)
        // / 2 = -100 and (600 - 500) / 2 = 50.
        QCOMPARE(v.view.pos(), QVector2D(-100, 50));
        QVERIFY(qFuzzyCompare(v.view.scale(), scale));
        QCOMPARE(v.view.getOriginalAnalysisImageSize(), QSize(1000, 500));
        QCOMPARE(v.view.getScaledAnalysisImageSize(), QSize(int(1000 * scale), int(500 * scale)));
        QVERIFY(v.controller->autoFit());
        // The offset is the free margin around the scaled picture: (0, 100) at scale 0.8 and (100,
        // 150) at 0.6.
        QCOMPARE(v.view.imageOffset(), QPointF((800 - 1000 * scale) * 0.5, (600 - 500 * scale) * 0.5));
    }

    void emptyPictureIsNotFitted()
    {
        SView2D v;
        v.view.addImage(v.record(QStringLiteral("broken.dcm")), QImage());
        // A null picture has no width or height to divide by, so the scale stays at 1.
        QCOMPARE(v.view.scale(QStringLiteral("broken.dcm")), 1.0f);
        QCOMPARE(v.view.getOriginalAnalysisImageSize(), QSize(0, 0));
    }

    void keepTransformSkipsTheFit()
    {
        SView2D v;
        v.view.addImage(v.record(QStringLiteral("a.dcm")), picture(1000, 500));
        v.view.fillModeChanged(false); // the layout connects the controller's autoFitChanged here
        QCOMPARE(v.view.fillMode(), CView2D::KeepTransform);
        v.view.setPos(QVector2D(5, 5));
        v.view.transformImageToFit();
        QCOMPARE(v.view.pos(), QVector2D(5, 5));
        // In this mode the offset reads as zero; a fit of this picture would give (0, 100).
        QCOMPARE(v.view.imageOffset(), QPointF(0, 0));
        // Adding a picture without naming a mode puts the view back to fitting. The new picture is
        // centred: (800 - 400) / 2 = 200 and (600 - 300) / 2 = 150.
        v.view.addImage(v.record(QStringLiteral("b.dcm")), picture(400, 300));
        QCOMPARE(v.view.fillMode(), CView2D::FitToTile);
        QCOMPARE(v.view.pos(QStringLiteral("b.dcm")), QVector2D(200, 150));
    }

    void clamps()
    {
        SView2D v;
        v.view.addImage(v.record(QStringLiteral("a.dcm")), picture(10, 10));
        v.view.setBrightness(0.7f);
        QCOMPARE(v.view.brightness(), 0.5f);
        v.view.setContrast(0.2f);
        QCOMPARE(v.view.contrast(), 0.5f);
        v.view.setOpacity(-1);
        QCOMPARE(v.view.opacity(), 0.0f);
        // The angle is cut off at 0 and 360 and not wrapped: 400 becomes 360 and not 40, and -90
        // becomes 0 and not 270.
        v.view.setRotation(400);
        QCOMPARE(v.controller->images()->selectedImage()->rotation(), 360.0f);
        v.view.setRotation(-90);
        QCOMPARE(v.controller->images()->selectedImage()->rotation(), 0.0f);
        v.view.setMaxSharpening(true);
        QVERIFY(v.view.maxSharpening());
        // Switching sharpening off also takes back the maximum that was set before.
        v.view.setSharpening(false);
        QVERIFY(!v.view.maxSharpening() && !v.view.sharpening());
    }

    void rotationWithCrop_data()
    {
        QTest::addColumn<float>("rotation");
        QTest::addColumn<float>("crop");
        QTest::addColumn<float>("expected");
        // The sum with the crop angle is wrapped, unlike the set angle: 350 + 20 = 370 becomes 10,
        // and 0 - 90 becomes 270.
        QTest::newRow("350 + 20") << 350.0f << 20.0f << 10.0f;
        QTest::newRow("0 - 90") << 0.0f << -90.0f << 270.0f;
    }
    void rotationWithCrop()
    {
        QFETCH(float, rotation);
        QFETCH(float, crop);
        QFETCH(float, expected);
        SView2D v;
        v.view.addImage(v.record(QStringLiteral("a.dcm")), picture(10, 10));
        v.view.setRotation(rotation);
        v.controller->images()->selectedImage()->setCropRotation(crop);
        QCOMPARE(v.view.rotation(QString(), true), expected);
        QCOMPARE(v.view.rotation(QString(), false), rotation);
    }

    void cropHalvesLargeRectangles()
    {
        SView2D v;
        QImage source(200, 100, QImage::Format_ARGB32);
        source.fill(Qt::blue);
        source.setPixelColor(120, 60, Qt::red);
        v.view.addImage(v.record(QStringLiteral("a.dcm")), source);
        // Scaled by 40 the picture is 8000 x 4000; the rectangle halves twice.
        v.view.cropImageAndTransformToFit(0, 40, 40, QRect(400, 200, 12000, 9000), 0, QStringLiteral("a.dcm"));
        // The cut-out keeps the halved rectangle's size; what lies beyond the picture is empty.
        QCOMPARE(v.view.imageSize(QStringLiteral("a.dcm")), QSize(3000, 2250));
        const QImage cut = v.controller->images()->selectedImage()->image();
        // The picture shrinks with the rectangle, from 8000 x 4000 to 2000 x 1000. Point (10, 10)
        // of the cut-out still lies on it, while (2500, 2000) lies beyond its edge and must be
        // transparent. At full scale that second point would have been inside.
        QCOMPARE(cut.pixelColor(10, 10), QColor(Qt::blue));
        QCOMPARE(cut.pixelColor(2500, 2000).alpha(), 0);
        // The cut-out takes the place of its source under the same name, so there is still one
        // name and one row.
        QCOMPARE(v.view.getImages(), QList<QString>({QStringLiteral("a.dcm")}));
        QVERIFY(v.view.getInitTagAppliedState(QStringLiteral("a.dcm")) == false);
        QCOMPARE(v.controller->images()->rowCount(), 1);
    }

    void cropWithATransform()
    {
        SView2D v;
        QImage source(40, 20, QImage::Format_ARGB32);
        source.fill(Qt::blue);
        source.setPixelColor(30, 5, Qt::red);
        v.view.addImage(v.record(QStringLiteral("a.dcm")), source);
        // The rectangle counts from the top left corner of the transformed picture, although the
        // mirroring by itself would give negative x. The red pixel moves from x = 30 to 39 - 30 =
        // 9 in the 40 pixel wide picture.
        v.view.cropImage(QTransform().scale(-1, 1), QRect(0, 0, 20, 10), QStringLiteral("a.dcm"));
        QCOMPARE(v.view.imageSize(QStringLiteral("a.dcm")), QSize(20, 10));
        // Mirrored, the red pixel lies at (9, 5).
        QCOMPARE(v.controller->images()->selectedImage()->image().pixelColor(9, 5), QColor(Qt::red));
    }

    void calibrationAndLabels()
    {
        SView2D v;
        v.view.addImage(v.record(QStringLiteral("a.dcm")), picture(10, 10));
        // -1 means no calibration, both for a picture that has none and for a name the view does
        // not know.
        QCOMPARE(v.view.calValue(QStringLiteral("a.dcm")), -1.0f);
        QCOMPARE(v.view.calValue(QStringLiteral("unknown")), -1.0f);
        v.view.setCalValue(0.1f, QStringLiteral("a.dcm"));
        // The spy is made after the value is set, so that it counts only what updateLabel does.
        QSignalSpy changed(v.controller, &CViewController2D::millimetersToPixelsChanged);
        v.view.updateLabel(QStringLiteral("a.dcm"));
        // updateLabel moves the value slightly, to 0.1001, and then puts it back. That gives two
        // change signals and leaves the calibration as it was.
        QCOMPARE(changed.count(), 2);
        QVERIFY(qFuzzyCompare(changed.at(0).first().toFloat(), 0.1001f));
        QCOMPARE(v.view.calValue(QStringLiteral("a.dcm")), 0.1f);
    }

    void imageTable()
    {
        SView2D v;
        v.view.addImage(v.record(QStringLiteral("a.dcm")), picture(10, 10));
        // The same name is added twice. The list of names holds it once, the controller's model
        // keeps both rows, and a lookup by name finds the newer 20 x 20 picture.
        v.view.addImage(v.record(QStringLiteral("a.dcm")), picture(20, 20));
        QCOMPARE(v.view.getImages(), QList<QString>({QStringLiteral("a.dcm")}));
        QCOMPARE(v.controller->images()->rowCount(), 2);
        QCOMPARE(v.view.imageSize(QStringLiteral("a.dcm")), QSize(20, 20));
        QCOMPARE(v.view.getSelectedImage(), QStringLiteral("a.dcm"));
        QCOMPARE(v.view.getImageFileInfo(QString()).strModality, QStringLiteral("Lateral"));
        QCOMPARE(v.controller->title(), QStringLiteral("Lateral"));
        // Setting the state for a name that was not added must not create an entry.
        v.view.setInitTagAppliedState(QStringLiteral("never"), true);
        QVERIFY(!v.view.getInitTagAppliedState(QStringLiteral("never")));
        v.view.setSelectedImage(QString());
        v.view.removeImage(v.record(QStringLiteral("a.dcm")));
        QVERIFY(v.view.getImages().isEmpty());
        // Removal takes one row; the other row with that name stays in the model, although the
        // view no longer lists the name.
        QCOMPARE(v.controller->images()->rowCount(), 1);
        v.view.setWarpKeypoints({QVector2D(1, 2)});
        QCOMPARE(v.view.warpKeypoints(), QVector<QVector2D>({QVector2D(1, 2)}));
    }

    void mappingWithUnknownKeys()
    {
        SView2D v;
        v.view.addImage(v.record(QStringLiteral("a.dcm")), picture(10, 10));
        // The target is unknown in the first call and the source in the second. Both must answer
        // with an empty list at once.
        QVERIFY(v.view.mapPointsToImage({QVector2D(1, 1)}, QStringLiteral("a.dcm"), QStringLiteral("x")).isEmpty());
        QVERIFY(v.view.mapPointsToImage({QVector2D(1, 1)}, QStringLiteral("x"), QStringLiteral("a.dcm")).isEmpty());
        // No connection is left behind: a later answer reaches nobody.
        QVERIFY(!QObject::disconnect(v.controller, &CViewController2D::pointsMappingFinished, nullptr, nullptr));
    }
};

// These classes need no widgets, so a QGuiApplication is enough.
KALVORA_TEST_MAIN_IMPL(TestViews, QGuiApplication)
#include "test_views.moc"
