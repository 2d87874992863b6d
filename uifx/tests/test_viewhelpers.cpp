// The view-side shared helpers on real 2D views: the initial edit of a tag
// file and the information-box text styles.
#include "controller/cviewcontroller2d.h"
#include "controller/cviewtitle.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "initialtag.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "view/ctile.h"
#include "view/cview2d.h"

#include <QGuiApplication>
#include <QtTest>

using kalvora::CTagImageInitial;
using kalvora::CTagTransform;

namespace {
// Key under which the picture is added and later looked up. The edit, the rotation and the applied
// state all refer to the image by this name.
const QString kName = QStringLiteral("ceph.dcm");

// A view with one picture, built anew in each test so that no applied state carries over. Members
// are constructed in declaration order: tile must stay before view, which receives its address and
// is destroyed first.
struct SView2D
{
    CTile tile{0, 1, 0, 1};
    viewdeck::CViewController2D* controller = new viewdeck::CViewController2D();
    viewdeck::CView2D view{&tile};

    SView2D()
    {
        tile.setController(controller);
        tile.setWidth(400);
        tile.setHeight(300);
        view.setTitle(new viewdeck::CViewTitle(controller));
        // The sides differ, so a quarter turn changes the shape. A new QImage has undefined
        // pixels, hence the fill.
        QImage picture(200, 100, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        view.addImage(viewdeck::SImageFileInfo{QStringLiteral("Lateral"), kName, QString()}, picture);
    }
    // Asks the controller each time instead of keeping a pointer, so tests read the image that is
    // selected after an edit.
    Images::Image* image() const { return controller->images()->selectedImage(); }
};

// The type text has to be exactly "Rotate" for the edit to use the angle.
CTagTransform rotate(float angle)
{
    CTagTransform t;
    t.setType(QStringLiteral("Rotate"));
    t.setAngle(angle);
    return t;
}
} // namespace

// Applies initial edits through applyInitialTagToView and reads the result back from the selected
// image, then checks the text styles on the controller's information models. Without a usable crop
// the flips and the angle remain settings of the image; with one they are worked into its pixels.
class TestViewHelpers : public QObject
{
    Q_OBJECT
private slots:
    void appliedOnceUnlessForced()
    {
        SView2D v;
        CTagImageInitial edit;
        edit.setHorizontal(true);
        edit.addTransform(rotate(90));
        kalvora::applyInitialTagToView(&v.view, edit, kName);
        QVERIFY(v.image()->mirroredHorizontally());
        QCOMPARE(v.image()->rotation(), 90.0f);
        QVERIFY(v.view.getInitTagAppliedState(kName));
        // Sets the angle back by hand. Otherwise it would be 90 whether or not the second call did
        // anything.
        v.view.setRotation(0, kName);
        kalvora::applyInitialTagToView(&v.view, edit, kName);
        QCOMPARE(v.image()->rotation(), 0.0f);
        // The last argument overrides the applied state, so the angle goes from 0 back to 90.
        kalvora::applyInitialTagToView(&v.view, edit, kName, true);
        QCOMPARE(v.image()->rotation(), 90.0f);
        // A null view has to be accepted without a crash.
        kalvora::applyInitialTagToView(nullptr, edit, kName);
    }

    // Angles replace one another and are not added: 90 followed by 180 gives 180, not 270.
    void lastRotateWins()
    {
        SView2D v;
        CTagImageInitial edit;
        edit.addTransform(rotate(90));
        CTagTransform other;
        other.setType(QStringLiteral("rotate")); // not the exact text
        other.setAngle(45);
        edit.addTransform(other);
        edit.addTransform(rotate(180));
        kalvora::applyInitialTagToView(&v.view, edit, kName);
        QCOMPARE(v.image()->rotation(), 180.0f);
    }

    void emptyCropStillMarksTheEdit()
    {
        SView2D v;
        CTagImageInitial edit;
        edit.setVertical(true);
        edit.addTransform(rotate(30));
        edit.setX(10);
        edit.setY(10);
        // A width of zero makes the crop empty even though the height is 50. The picture keeps its
        // 200 by 100 pixels, yet the edit still counts as applied.
        edit.setWidth(0);
        edit.setHeight(50);
        kalvora::applyInitialTagToView(&v.view, edit, kName);
        QVERIFY(v.image()->mirroredVertically());
        QCOMPARE(v.image()->rotation(), 30.0f);
        QCOMPARE(v.view.imageSize(kName), QSize(200, 100));
        QVERIFY(v.view.getInitTagAppliedState(kName));
    }

    // The crop transform keeps the rotation's sign with both flips and negates it with one.
    void cropSignRule_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QSize>("size");
        QTest::newRow("one flip") << true << false << QSize(60, 40);
        QTest::newRow("both flips") << true << true << QSize(60, 40);
    }
    void cropSignRule()
    {
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        QFETCH(QSize, size);
        SView2D v;
        // A marker that shows where the cut-out came from.
        QImage picture(200, 100, QImage::Format_ARGB32);
        picture.fill(Qt::gray);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                picture.setPixelColor(x, y, Qt::red);
        // Added under the fixture's name, so kName refers to this picture from here on.
        v.view.addImage(viewdeck::SImageFileInfo{QStringLiteral("Lateral"), kName, QString()}, picture);
        CTagImageInitial edit;
        edit.setHorizontal(horizontal);
        edit.setVertical(vertical);
        edit.addTransform(rotate(90));
        edit.setX(0);
        edit.setY(0);
        edit.setWidth(size.width());
        edit.setHeight(size.height());
        kalvora::applyInitialTagToView(&v.view, edit, kName);
        QCOMPARE(v.view.imageSize(kName), size);
        QVERIFY(v.view.getInitTagAppliedState(kName));
        // The picture is turned by +90 (both flips) or -90 (one flip) and mirrored before the cut:
        // compare with the same transform done here.
        const float sx = horizontal ? -1 : 1;
        const float sy = vertical ? -1 : 1;
        // One flip gives -1 * 1 = -1 and so 270, the same as -90. Two flips give 1 and keep 90.
        const float angle = (sx * sy < 0) ? 270.0f : 90.0f;
        // QTransform applies the scale to the points before the rotation, so the picture is
        // mirrored first and then turned. Fast transformation does not blend pixels, which allows
        // an exact comparison.
        const QImage turned = picture.transformed(QTransform().rotate(angle).scale(sx, sy), Qt::FastTransformation);
        // The crop is measured in the frame of the unturned picture, centred on the turned one.
        // Turning 200 by 100 gives 100 by 200, so dx is -50 and dy is 50. QImage::copy fills the
        // part outside the picture with transparent pixels.
        const int dx = (turned.width() - picture.width()) / 2;
        const int dy = (turned.height() - picture.height()) / 2;
        const QImage expected = turned.copy(QRect(QPoint(dx, dy), size));
        QCOMPARE(v.image()->image().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        // The turn is now in the pixels, so an angle left on the image would turn it twice.
        QCOMPARE(v.image()->rotation(), 0.0f);
    }

    void textStyles()
    {
        kalvora::CSettingData settings(nullptr);
        settings.getSharingSettingData()->getEnvironment()->setFont(QStringLiteral("DejaVu Serif"));
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
        SView2D v;
        // Set before the style is applied: the information style must leave the border colour
        // alone, and the first row below expects it back.
        v.controller->topRightInfo()->setBorderColor(QStringLiteral("#123456"));
        kalvora::makeInfoTextStyle(&v.view, viewdeck::CView::InfoTopRight);
        kalvora::makeOverlayTextStyle(&v.view, viewdeck::CView::InfoBottomLeft);
        // The store holds a pointer to a local object. It is cleared before the checks, because a
        // failing QCOMPARE leaves the function at once and would leave that pointer dangling.
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);

        // Holds the properties that differ between the two styles; the loop compares the shared
        // ones with constants.
        struct SExpected
        {
            InformationModel* model = nullptr;
            const char* color = nullptr;
            int style = 0;
            const char* background = nullptr;
            const char* border = nullptr;
            int borderWidth = 0;
            bool bold = false;
        };
        // Colours with eight digits start with the alpha value: #00000000 is fully transparent,
        // and #77000000 is black at 119 of 255, a little under half opaque.
        const SExpected rows[] = {
            {v.controller->topRightInfo(), "#ffff00", 1, "#00000000", "#123456", 0, true},
            {v.controller->bottomLeftInfo(), "#ffffff", 0, "#77000000", "#000000", 1, false},
        };
        for (const SExpected& row : rows) {
            QCOMPARE(row.model->fontFamily(), QStringLiteral("DejaVu Serif"));
            QCOMPARE(row.model->color(), QString::fromLatin1(row.color));
            QCOMPARE(row.model->fontSize(), 14.0);
            QCOMPARE(int(row.model->horizontalAlignment()), 1);
            QCOMPARE(row.model->textStyle(), row.style);
            QCOMPARE(row.model->textStyleColor(), QStringLiteral("#000000"));
            QCOMPARE(row.model->backgroundColor(), QString::fromLatin1(row.background));
            QCOMPARE(row.model->borderColor(), QString::fromLatin1(row.border));
            QCOMPARE(row.model->borderWidth(), row.borderWidth);
            QCOMPARE(row.model->textBold(), row.bold);
        }
    }
};

KALVORA_TEST_MAIN_IMPL(TestViewHelpers, QGuiApplication)
#include "test_viewhelpers.moc"
