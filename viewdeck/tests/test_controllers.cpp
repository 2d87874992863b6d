// The view controllers without a scene: defaults, the information and toast
// models, grid colour, reference-line tools, clones, mouse reports, the
// translated empty-view text, the title, and the 2D controller's state.
#include "controller/cviewcontroller.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewtitle.h"
#include "ctestenvironment.h"
#include "messagescatalogue.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>


using viewdeck::CViewController;
using viewdeck::CViewController2D;
using viewdeck::SMouseEventData;

namespace {
// The index is not checked here, so callers compare the spy's count first; a missing report would
// otherwise be read past the end of the spy.
SMouseEventData mouseOf(const QSignalSpy& spy, int i = 0) { return spy.at(i).first().value<SMouseEventData>(); }
} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data first fills the rows for
// the slot of the same name. A test builds its own controller on the stack, so no setting carries
// over from one test to the next and the slots can be reordered freely.
class TestControllers : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        CViewController c(QStringLiteral("qrc:/view.qml"), QStringLiteral("Lateral"));
        QCOMPARE(c.qmlFile(), QStringLiteral("qrc:/view.qml"));
        QCOMPARE(c.title(), QStringLiteral("Lateral"));
        QVERIFY(!c.parent());
        QVERIFY(!c.panningEnabled() && !c.zoomingEnabled() && !c.captureEnabled() && !c.pointerEnabled());
        QCOMPARE(c.pointerDrawMode(), 0);
        QCOMPARE(c.pointerBrushSize(), 3);
        QCOMPARE(c.pointerBrushColor(), QStringLiteral("red"));
        QVERIFY(!c.gridLineEnabled());
        QCOMPARE(c.gridLineThickness(), 1);
        QCOMPARE(c.gridLineOpacity(), 1.0f);
        QCOMPARE(c.gridLineColor(), QStringLiteral("#ffffffff"));
        QCOMPARE(c.defaultGridSize(), 50);
        QVERIFY(!c.refLineEnabled() && !c.refLineVisible());
        QVERIFY(!c.refLineAddHorizontalEnabled() && !c.refLineAddVerticalEnabled() && !c.refLineRemoveEnabled());
        QVERIFY(c.refLineCenterLineVisible());
        QCOMPARE(c.borderThickness(), 2.0f);
        QVERIFY(c.shortcutZoomEnabled() && c.shortcutPanEnabled() && c.shortcutRotateEnabled());
        QCOMPARE(c.backgroundColor(), QColor(QStringLiteral("#a5a8aa")));
        QCOMPARE(c.translateStringNone(), QString());
        // Being a child of the controller, the paint model is deleted together with it and must
        // not be deleted by a caller.
        QCOMPARE(c.paintModel()->parent(), &c);
    }

    void informationModels()
    {
        CViewController c(QStringLiteral("qrc:/view.qml"), QString());
        // The position in this table is the index given to informationModel, so both arrays must
        // keep the same order: entry 1 is the top right model and is aligned right, entry 4 is the
        // top centre one and is centred.
        const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight,   Qt::AlignLeft,   Qt::AlignRight,
                                            Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter};
        InformationModel* byProperty[] = {c.topLeftInfo(),   c.topRightInfo(),     c.bottomLeftInfo(), c.bottomRightInfo(),
                                          c.topCenterInfo(), c.bottomCenterInfo(), c.topInfoList()};
        // The comparison is by pointer. The index and the named getter have to lead to the same
        // object, because a setting made through one must be seen through the other.
        for (int i = 0; i < 7; ++i) {
            InformationModel* m = c.informationModel(i);
            QCOMPARE(m, byProperty[i]);
            QCOMPARE(m->parent(), &c);
            QVERIFY(!m->visible());
            QCOMPARE(m->fontFamily(), QStringLiteral("Monospace"));
            QCOMPARE(m->fontSize(), 14.0);
            QCOMPARE(m->color(), QStringLiteral("#ffff00"));
            QCOMPARE(m->text(), QString());
            QCOMPARE(m->textStyle(), 1);
            QCOMPARE(m->textStyleColor(), QStringLiteral("black"));
            QCOMPARE(m->horizontalAlignment(), alignments[i]);
        }
        // Valid indexes run from 0 to 6. One step outside on either side gives null instead of a
        // model, so code that takes an index from elsewhere has to check the result.
        QVERIFY(!c.informationModel(7));
        QVERIFY(!c.informationModel(-1));

        ToastPopupModel* toast = c.toastPopup();
        QVERIFY(!toast->visible());
        QCOMPARE(toast->fontFamily(), QStringLiteral("Monospace"));
        QCOMPARE(toast->fontSize(), 14.0);
        QCOMPARE(toast->horizontalAlignment(), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(toast->color(), QStringLiteral("#ffffff"));
        QCOMPARE(toast->textStyle(), 1);
        QCOMPARE(toast->toastPos(), 0);
        QCOMPARE(toast->toastTimeout(), 2000);
    }

    void toastModel()
    {
        // This model stands alone, without a controller, so the values checked here come from its
        // own constructor.
        ToastPopupModel toast;
        QSignalSpy timeout(&toast, &ToastPopupModel::toastTimeoutChanged);
        // A new model already holds 2000, so setting it again is no change and must stay silent.
        toast.setToastTimeout(2000);
        QCOMPARE(timeout.count(), 0);
        toast.setToastPos(3);
        QCOMPARE(toast.toastPos(), 3);
        QCOMPARE(toast.backgroundColor(), QStringLiteral("#77000000"));
    }

    // Opacity and colour are stored apart and joined when the colour is read. A change of opacity
    // therefore also changes the colour that a scene sees, and both signals have to fire.
    void gridColourWithOpacity()
    {
        CViewController c(QStringLiteral("qrc:/view.qml"), QString());
        QSignalSpy opacity(&c, &CViewController::gridLineOpacityChanged);
        QSignalSpy colour(&c, &CViewController::gridLineColorChanged);
        c.setGridLineOpacity(0.5f);
        // The alpha byte is 0.5 * 255 = 127.5, rounded up to 128, which is 80 in hex and is put in
        // front of the white ffffff.
        QCOMPARE(c.gridLineColor(), QStringLiteral("#80ffffff"));
        QCOMPARE(opacity.count(), 1);
        QCOMPARE(colour.count(), 1);
        QCOMPARE(colour.first().first().toString(), QStringLiteral("#80ffffff"));
        c.setGridLineColor(QStringLiteral("#FF0000"));
        // The signal passes on the text exactly as it was set, in upper case and without alpha,
        // while the getter on the next line gives the joined, lower case form with the opacity
        // still at 80. A listener that needs the opacity has to read the getter.
        QCOMPARE(colour.last().first().toString(), QStringLiteral("#FF0000"));
        QCOMPARE(c.gridLineColor(), QStringLiteral("#80ff0000"));
    }

    // The three tools write to one shared list, because the order of their signals matters as well
    // as their number.
    void referenceLineToolsExcludeEachOther()
    {
        CViewController c(QStringLiteral("qrc:/view.qml"), QString());
        QStringList events;
        // The second half of this signal's name starts with a small letter. The name is also
        // looked up as text at the end of this test, so changing its spelling breaks callers that
        // use it by name without a compile error.
        connect(&c, &CViewController::refLineaddHorizontalEnabledChanged, this, [&](bool v) { events << QStringLiteral("h %1").arg(v); });
        connect(&c, &CViewController::refLineAddVerticalEnabledChanged, this, [&](bool v) { events << QStringLiteral("v %1").arg(v); });
        connect(&c, &CViewController::refLineRemoveEnabledChanged, this, [&](bool v) { events << QStringLiteral("r %1").arg(v); });
        c.setRefLineAddHorizontalEnabled(true);
        c.setRefLineAddVerticalEnabled(true);
        // The tool being left reports off before the new one reports on, so a listener never sees
        // two tools active: h goes to 0 before v goes to 1.
        QCOMPARE(events, QStringList({"h 1", "h 0", "v 1"}));
        events.clear();
        c.setRefLineRemoveEnabled(true);
        QCOMPARE(events, QStringList({"v 0", "r 1"}));
        events.clear();
        c.setRefLineRemoveEnabled(false);
        QCOMPARE(events, QStringList({"r 0"}));
        // Turning off a tool that is already off adds no event, so the count stays at the single
        // "r 0".
        c.setRefLineRemoveEnabled(false);
        QCOMPARE(events.count(), 1);
        // invokeMethod returns false when no method with this exact name and argument type is
        // registered, which makes it a check of the name that scenes use.
        QVERIFY(QMetaObject::invokeMethod(&c, "refLineaddHorizontalEnabledChanged", Q_ARG(bool, true)));
    }

    // A clone takes over the scene file, the title and the background colour. Tool and drawing
    // settings start again at their defaults: brush size 9 goes back to 3 and opacity 0.2 to 1.0.
    void cloneKeepsBackgroundAndTitle()
    {
        CViewController c(QStringLiteral("qrc:/view.qml"), QStringLiteral("Frontal"));
        c.setBackgroundColor(Qt::darkBlue);
        c.setPanningEnabled(true);
        c.setGridLineOpacity(0.2f);
        c.setPointerBrushSize(9);
        QObject parent;
        // The clone comes back without a parent even though one is passed in, so the caller owns
        // it. The scoped pointer deletes it here.
        QScopedPointer<Layout::ViewController> copy(c.clone(&parent));
        auto* twin = qobject_cast<CViewController*>(copy.data());
        QVERIFY(twin);
        QVERIFY(!twin->parent());
        QCOMPARE(twin->qmlFile(), c.qmlFile());
        QCOMPARE(twin->title(), QStringLiteral("Frontal"));
        QCOMPARE(twin->backgroundColor(), QColor(Qt::darkBlue));
        QVERIFY(!twin->panningEnabled());
        QCOMPARE(twin->gridLineOpacity(), 1.0f);
        QCOMPARE(twin->pointerBrushSize(), 3);
    }

    // Five calls are made, four for the view and one for the title. The two areas have separate
    // signals, so a double click on the title must not raise the count of the view.
    void mouseReports()
    {
        CViewController c(QStringLiteral("qrc:/view.qml"), QString());
        QSignalSpy view(&c, &CViewController::mouseEventOnView);
        QSignalSpy title(&c, &CViewController::mouseEventOnTitle);
        // For the wheel, x and y carry the two rotation values instead of a position, and the
        // button is 0.
        c.wheelRotated(0, 120);
        c.leftMouseBtnClicked(5, 6, Qt::ShiftModifier);
        // The modifiers are left out here and in the double clicks below, so these calls rely on
        // the default argument.
        c.rightMouseBtnClicked(7, 8);
        c.leftMouseBtnDoubleClicked(9, 10);
        c.titleLeftMouseBtnDoubleClicked(11, 12);
        QCOMPARE(view.count(), 4);
        const SMouseEventData wheel = mouseOf(view, 0);
        QCOMPARE(wheel.eventType, 31);
        QCOMPARE(wheel.button, 0);
        QCOMPARE(wheel.x, 0.0f);
        QCOMPARE(wheel.y, 120.0f);
        QCOMPARE(wheel.modifiers, 0);
        QCOMPARE(mouseOf(view, 1).eventType, 2);
        QCOMPARE(mouseOf(view, 1).button, 1);
        QCOMPARE(mouseOf(view, 1).modifiers, int(Qt::ShiftModifier));
        QCOMPARE(mouseOf(view, 2).eventType, 2);
        QCOMPARE(mouseOf(view, 2).button, 2);
        QCOMPARE(mouseOf(view, 3).eventType, 4);
        QCOMPARE(mouseOf(view, 3).button, 1);
        QCOMPARE(title.count(), 1);
        QCOMPARE(mouseOf(title).eventType, 4);
        QCOMPARE(mouseOf(title).x, 11.0f);
        // QML reaches the short forms too.
        QVERIFY(QMetaObject::invokeMethod(&c, "rightMouseBtnClicked", Q_ARG(float, 1), Q_ARG(float, 2)));
        // The call by name with two arguments arrives as the fifth report, on the same signal as
        // the direct calls.
        QCOMPARE(view.count(), 5);
    }

    void pointerResetAndReferenceReset()
    {
        CViewController c(QStringLiteral("qrc:/view.qml"), QString());
        QSignalSpy cleared(c.paintModel(), &Painting::PaintModel::modelCleared);
        QSignalSpy reset(&c, &CViewController::signalRefLineResetAll);
        // Nothing has been drawn yet, and the clear is still announced once. Listeners may
        // therefore be told to clear an empty model.
        c.resetPointer();
        c.toggleRefLineResetAll();
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(reset.count(), 1);
    }

    // One controller is asked before and after the Korean catalogue is in place. The text must be
    // looked up at the time of the call: a string kept from the constructor or from the first call
    // would still read "No Image".
    void noImageIsTranslated()
    {
        CViewController c(QStringLiteral("qrc:/view.qml"), QString());
        QCOMPARE(c.translateStringNoImage(), QStringLiteral("No Image"));
        const ktest::CMessagesCatalogue korean("ko_KR", {{"No Image", QStringLiteral("이미지 없음")}});
        QVERIFY2(korean.errorText().isEmpty(), qPrintable(korean.errorText()));
        QCOMPARE(c.translateStringNoImage(), QStringLiteral("이미지 없음"));
    }

    void title_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The name is matched as a whole and without regard to case. "Photo_3Dx" merely begins
        // with it and is passed through unchanged, as is any other title.
        QTest::newRow("as written") << "Photo_3D" << "3D_Photo";
        QTest::newRow("lower case") << "photo_3d" << "3D_Photo";
        QTest::newRow("mixed case") << "PHOTO_3d" << "3D_Photo";
        QTest::newRow("longer") << "Photo_3Dx" << "Photo_3Dx";
        QTest::newRow("other") << "Lateral" << "Lateral";
    }
    void title()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        CViewController c(QStringLiteral("qrc:/view.qml"), QString());
        // The title object works on the controller it is given: text set here is read back from
        // both, already in its replaced form. The controller announces one change per call, not
        // one for the raw text and another for the shown one.
        viewdeck::CViewTitle title(&c);
        QSignalSpy changed(&c, &CViewController::titleChanged);
        title.setText(text);
        QCOMPARE(c.title(), shown);
        QCOMPARE(title.text(), shown);
        QCOMPARE(changed.count(), 1);
    }

    void defaults2D()
    {
        // The fields are filled by position: the first becomes the title of the controller and the
        // third is the file path, so reordering the struct would swap them silently.
        viewdeck::SImageFileInfo info{QStringLiteral("Lateral"), QStringLiteral("a.dcm"), QStringLiteral("/x/a.dcm")};
        CViewController2D c(info);
        QCOMPARE(c.qmlFile(), QStringLiteral("qrc:/view2d.qml"));
        QCOMPARE(c.title(), QStringLiteral("Lateral"));
        QCOMPARE(c.imageFileInfo().strFilePath, QStringLiteral("/x/a.dcm"));
        QCOMPARE(c.images()->parent(), &c);
        QVERIFY(c.autoFit());
        QCOMPARE(c.manipulatorSize(), 300);
        QCOMPARE(c.magnifierRadius(), 150.0f);
        QCOMPARE(c.magnifierZoomRatio(), 1.1f);
        QCOMPARE(c.gridSizeInMillimeters(), -1.0f);
        QVERIFY(c.shortcutBrightnessEnabled() && c.shortcutContrastEnabled());
        // This default differs from the base controller, where the rotate shortcut starts enabled;
        // pan and zoom stay on as in the base.
        QVERIFY(!c.shortcutRotateEnabled());
        QVERIFY(c.shortcutPanEnabled() && c.shortcutZoomEnabled());
        QCOMPARE(c.decimalPlaces(), 1);
        QCOMPARE(c.scaleFactor(), 1.0f);
        QVERIFY(c.visibleUnit());
        QVERIFY(c.getAllOverlayVisibleState());
        QVERIFY(!c.manipulatorEnabled() && !c.magnifierEnabled() && !c.magnifierViewerEnabled() && !c.rubberbandEnabled());
        QVERIFY(!c.mappedImage() && !c.mappingFromImage() && !c.mappingToImage());
        QVERIFY(c.mappingPoints().toList().isEmpty());
        // Going through QObject makes the run-time meta-object decide the cast instead of the
        // static type.
        QVERIFY(qobject_cast<CViewController2D*>(static_cast<QObject*>(&c)));
        QCOMPARE(CViewController2D().title(), QString());
    }

    void calibration()
    {
        CViewController2D c;
        // Both pictures have the same size and format, so only their identity can tell their
        // calibrations apart.
        Images::Image* image = c.images()->addImage(QImage(4, 4, QImage::Format_ARGB32));
        Images::Image* other = c.images()->addImage(QImage(4, 4, QImage::Format_ARGB32));
        QCOMPARE(c.millimetersToPixels(nullptr), -1.0f);
        // The answer -1 stands for "not calibrated", for null as well as for an unknown picture.
        // It is asked twice because a lookup must not store a value that changes the next answer.
        QCOMPARE(c.millimetersToPixels(image), -1.0f);
        QCOMPARE(c.millimetersToPixels(image), -1.0f);
        QSignalSpy changed(&c, &CViewController2D::millimetersToPixelsChanged);
        c.setMillimetersToPixels(image, 0.1f);
        c.setMillimetersToPixels(image, 0.1f);
        c.setMillimetersToPixels(nullptr, 0.3f);
        // Of the three calls only the first counts: the second repeats the stored value and the
        // third has no picture to store it for.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(c.millimetersToPixels(image), 0.1f);
        QCOMPARE(c.millimetersToPixels(other), -1.0f);

        // A removed picture takes its calibration and its mapping roles with it.
        c.setMappedImage(image);
        c.images()->remove(image);
        QVERIFY(!c.mappedImage());
        // A new picture may be given the address of the removed one once that memory is free. An
        // entry left under the old pointer would then show up here as 0.1 instead of -1.
        Images::Image* later = c.images()->addImage(QImage(4, 4, QImage::Format_ARGB32));
        QCOMPARE(c.millimetersToPixels(later), -1.0f);
    }

    void signalsOfTheSetters()
    {
        CViewController2D c;
        QSignalSpy size(&c, &CViewController2D::manipulatorSizeChanged);
        // Read as a bool, the argument of this signal is false for size 0 and true for 200, so a
        // listener learns from it whether there is a size to show.
        c.setManipulatorSize(0);
        c.setManipulatorSize(200);
        QCOMPARE(size.count(), 2);
        QCOMPARE(size.at(0).first().toBool(), false);
        QCOMPARE(size.at(1).first().toBool(), true);

        QSignalSpy grid(&c, &CViewController2D::gridSizeInMillimetersChanged);
        c.setGridSizeInMillimeters(5.0f);
        // Sizes are compared with a tolerance: a step of 0.00001 counts as the same value and is
        // silent, while 0.001 further down is a real change.
        c.setGridSizeInMillimeters(5.00001f);
        QCOMPARE(grid.count(), 1);
        c.setGridSizeInMillimeters(5.001f);
        QCOMPARE(grid.count(), 2);
    }

    void rubberbandRegions_data()
    {
        QTest::addColumn<QRectF>("region");
        QTest::addColumn<QRect>("reported");
        // Sides are cut to whole numbers before they are tested, and both must be above 100. A
        // width of 100.9 becomes 100 and is refused, although the height of 300 would do.
        QTest::newRow("width 100 after truncation") << QRectF(0, 0, 100.9, 300) << QRect();
        QTest::newRow("height 100") << QRectF(0, 0, 300, 100) << QRect();
        // The fractions are dropped, not rounded: 10.7 becomes 10 and 150.5 becomes 150. The
        // height of 101 is the smallest that passes.
        QTest::newRow("reported") << QRectF(10.7, 20.2, 150.5, 101) << QRect(10, 20, 150, 101);
        // A region dragged backwards is not turned round to a positive size, so -150 fails the
        // limit.
        QTest::newRow("negative size") << QRectF(300, 300, -150, -150) << QRect();
    }
    void rubberbandRegions()
    {
        QFETCH(QRectF, region);
        QFETCH(QRect, reported);
        CViewController2D c;
        QSignalSpy selected(&c, &CViewController2D::rubberbandRegionSelected);
        c.setRubberbandRegion(region.x(), region.y(), region.width(), region.height());
        // A null rectangle in the row means that no signal is expected.
        if (reported.isNull()) {
            QCOMPARE(selected.count(), 0);
        } else {
            QCOMPARE(selected.count(), 1);
            QCOMPARE(selected.first().first().toRect(), reported);
        }
    }

    void brightnessAndContrastClamp()
    {
        CViewController2D c;
        Images::Image* image = c.images()->addImage(QImage(4, 4, QImage::Format_ARGB32));
        image->setBrightness(0.4);
        QSignalSpy brightness(&c, &CViewController2D::imageBrightnessChanged);
        // 0.4 + 0.5 would be 0.9, so the value stops at the upper limit of 0.5.
        c.updateBrightness(image, 0.5f);
        QCOMPARE(image->brightness(), 0.5);
        c.updateBrightness(image, 0.5f);
        // The second call leaves the brightness at the limit and is still reported, unlike the
        // setters above that stay silent without a change.
        QCOMPARE(brightness.count(), 2);
        QCOMPARE(brightness.last().first().toFloat(), 0.5f);
        image->setContrast(0.6);
        QSignalSpy contrast(&c, &CViewController2D::imageContrastChanged);
        // The step is added to the present value: 0.6 - 0.5 would be 0.1, and the lower limit for
        // contrast lifts it to 0.5.
        c.updateContrast(image, -0.5f);
        QCOMPARE(image->contrast(), 0.5);
        QCOMPARE(contrast.count(), 1);
        // Without a picture nothing is changed and nothing is reported.
        c.updateContrast(nullptr, 1);
        QCOMPARE(contrast.count(), 1);
    }

    void mappingPoints()
    {
        CViewController2D c;
        QSignalSpy changed(&c, &CViewController2D::mappingPointsChanged);
        // The list starts out empty, so setting an empty one is no change.
        c.setMappingPoints(QVariantList());
        QCOMPARE(changed.count(), 0);
        const QVariantList points{QVariant::fromValue(QVector2D(1, 2))};
        c.setMappingPoints(points);
        QCOMPARE(changed.count(), 1);
        c.setMappingPoints(points);
        QCOMPARE(changed.count(), 1);
        QSignalSpy finished(&c, &CViewController2D::pointsMappingFinished);
        // The mapped points are the answer to the mapping points, and handing them in ends the
        // mapping. The same list as before is used here and still gives the finished signal.
        c.setMappedPoints(points);
        QCOMPARE(finished.count(), 1);
    }

    void reports()
    {
        CViewController2D c;
        QSignalSpy moved(&c, &CViewController2D::selectedImageMoved);
        QSignalSpy zoomed(&c, &CViewController2D::selectedImageZoomed);
        QSignalSpy rotated(&c, &CViewController2D::selectedImageRotated);
        QSignalSpy region(&c, &CViewController2D::imageMappedRegionSelected);
        QSignalSpy viewer(&c, &CViewController2D::magnifierViewerMoved);
        // These setters pass their numbers straight on as signals, with pairs packed into a vector
        // and four numbers into a rectangle.
        c.setPanningDist(3, -4);
        c.setZoomingDelta(0.25f);
        c.setRotateDelta(-7);
        c.setImageMappedRegion(1.9f, 2.5f, 30.99f, -4.5f);
        c.setMagnifierViewerMoved(5.5f, 6.5f, 300, 300);
        QCOMPARE(moved.first().first().value<QVector2D>(), QVector2D(3, -4));
        QCOMPARE(zoomed.first().first().toFloat(), 0.25f);
        QCOMPARE(rotated.first().first().toFloat(), -7.0f);
        // Fractions are cut towards zero, so -4.5 becomes -4 and not -5. The negative height is
        // passed on too, for this region has no minimum size like the rubberband.
        QCOMPARE(region.first().first().toRect(), QRect(1, 2, 30, -4));
        QCOMPARE(viewer.first().first().toRect(), QRect(5, 6, 300, 300));
    }
};

// No window is opened, but the tests still run under a QGuiApplication. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and has no header of its
// own.
KALVORA_TEST_MAIN_IMPL(TestControllers, QGuiApplication)
#include "test_controllers.moc"
