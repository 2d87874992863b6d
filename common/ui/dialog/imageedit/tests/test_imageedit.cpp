// The image edit dialog on a DICOM cephalogram and a photo made at test time,
// shown in a real 2D view under Xvfb, and its result record against the
// imaging server stand-in's demo clinic (patient K0001, recordset of
// 2024-02-01 with a lateral cephalogram, a lateral photo and one simulation).
#include "imageeditfixture.h"
#include "logcapture.h"
#include "simageeditresult.h"
#include "cuifxtoolbarex.h"
#include "ctaginforeader.h"
#include "ctaginfowriter.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using kalvora::CRecordsetImage;
using kalvora::CTagInfo;
using kalvora::SRecordsetKey;

using namespace edittest;

namespace {

// The same name is used to save the picture under imagesPath() and to open it through
// localImage(), so both uses have to stay in step.
const QString kCornerPicture = QStringLiteral("edit_corners.png");

// A grey square with a red block in its top-left and a green block in its
// top-right corner: the two places fix the picture's orientation.
QImage cornerPicture()
{
    // The three flat colours are the ones cornersOf() looks for: 128 grey, pure red and pure
    // green. A changed colour here needs new limits there, or its pixels drop out of the count.
    QImage picture(120, 120, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            picture.setPixelColor(x, y, Qt::red);
            // Mirrors the column: x = 0 gives 119 and x = 29 gives 90, so the green block covers
            // columns 90 to 119 in the same rows as the red one.
            picture.setPixelColor(119 - x, y, Qt::green);
        }
    }
    return picture;
}

// Where the red and the green block lie from the picture's centre, as
// "red <top|bottom>-<left|right>, green ...", read from a frame or picture.
QString cornersOf(const QImage& frame)
{
    // Sums of pixel positions first; dividing them by their counts further down gives the mean
    // place of each block and of the whole picture. Taking means keeps the result independent of
    // the picture's size and place in the frame.
    QPointF red, green, all;
    int reds = 0, greens = 0, count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            // Limits with some slack, since a rendered frame may blend or slightly shift colours.
            // Grey takes 113 to 143 in each channel. A pixel that fits none of the three, such as
            // a blended one at a block's edge, is skipped.
            const bool isRed = c.red() > 200 && c.green() < 60 && c.blue() < 60;
            const bool isGreen = c.green() > 200 && c.red() < 60 && c.blue() < 60;
            const bool isGrey = qAbs(c.red() - 128) < 16 && qAbs(c.green() - 128) < 16 && qAbs(c.blue() - 128) < 16;
            if (!isRed && !isGreen && !isGrey)
                continue;
            // The marks count towards the centre as well as the grey. With the upright 120 x 120
            // picture the centre is (59.5, 59.5), red lies at (14.5, 14.5) and green at (104.5,
            // 14.5). Leaving the marks out would pull the centre away from them.
            all += QPointF(x, y);
            ++count;
            if (isRed) {
                red += QPointF(x, y);
                ++reds;
            } else if (isGreen) {
                green += QPointF(x, y);
                ++greens;
            }
        }
    }
    // Without one of the marks the means below would divide by zero. The text returned equals no
    // result of SOrientation::corners(), so a comparison fails and shows why.
    if (!reds || !greens || !count)
        return QStringLiteral("no marks");
    const QPointF centre = all / count;
    // The wording has to match SOrientation::corners() letter for letter, because the tests
    // compare the two as strings.
    const auto place = [&centre](QPointF p) {
        return QLatin1String(p.y() < centre.y() ? "top-" : "bottom-") + QLatin1String(p.x() < centre.x() ? "left" : "right");
    };
    return QStringLiteral("red ") + place(red / reds) + QStringLiteral(", green ") + place(green / greens);
}

// The picture on screen as a matrix on picture offsets from the centre (y
// down): a turn acts on the screen, a flip on the picture's own axis.
struct SOrientation
{
    // Starts as the identity. An offset (x, y) of the picture lands on screen at (a * x + b * y, c
    // * x + d * y). Turns and flips keep one entry of 1 or -1 in each row, the other being 0.
    int a = 1, b = 0, c = 0, d = 1;

    // A turn multiplies the matrix from the left, a flip from the right, so a flip after a turn
    // still mirrors the picture's own axis. After "cw" red is top-right and green bottom-right; a
    // following "x" puts red bottom-right and green top-right, which is a vertical swap on screen.
    void apply(const QString& step)
    {
        const SOrientation o = *this;
        // With y pointing down, clockwise sends (x, y) to (-y, x): the top-left corner (-1, -1)
        // goes to (1, -1), the top right. Hence the new first row is the old second one negated,
        // and the new second row is the old first one.
        if (step == QLatin1String("cw"))
            *this = {-o.c, -o.d, o.a, o.b};
        else if (step == QLatin1String("ccw"))
            *this = {o.c, o.d, -o.a, -o.b};
        else if (step == QLatin1String("x"))
            *this = {-o.a, o.b, -o.c, o.d};
        else if (step == QLatin1String("y"))
            *this = {o.a, -o.b, o.c, -o.d};
    }
    QString corners() const
    {
        // Each sum is exactly 1 or -1 because each row has a single non-zero entry, so the
        // comparison with 0 has no tie to settle.
        const auto place = [this](int x, int y) {
            return QLatin1String(c * x + d * y < 0 ? "top-" : "bottom-") + QLatin1String(a * x + b * y < 0 ? "left" : "right");
        };
        // The offsets are the corners where cornerPicture() paints the blocks: (-1, -1) is
        // top-left for red, (1, -1) top-right for green.
        return QStringLiteral("red ") + place(-1, -1) + QStringLiteral(", green ") + place(1, -1);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// rows to the one named like it. The dialog tests work on images made by localImage(). The apply
// tests store to one test server shared by the whole run, so what one of them writes or deletes is
// what the following ones find; reordering them can change results.
class TestImageEdit : public QObject
{
    Q_OBJECT

    SServer m_stand;
    // Borrowed from m_stand, which owns it; it is null until initTestCase() has run and must not
    // be deleted here.
    kalvora::CRecordsetData* m_data = nullptr;
    QString m_requestLog;
    // A reference into m_stand, so it has to be declared after it: members are initialised in
    // declaration order. applyReportsFailedSteps() uses it to put the shared store's client back.
    kprestclient::CHttpClient& m_client = m_stand.client;

private slots:
    // A failed check here makes Qt Test skip all the test functions, so they can rely on m_data
    // being set.
    void initTestCase()
    {
        QVERIFY2(m_stand.start(), qPrintable(m_stand.server.errorText()));
        m_data = m_stand.data.get();
        m_requestLog = m_stand.requestLog;
    }

    void cleanupTestCase() { m_stand.stop(); }

    // The rows pin down the rule: delta is added to base when both flips are equal and subtracted
    // when just one is set, then the sum is brought into the range from 0 up to but not including
    // 360.
    void normalizeAngle_data()
    {
        QTest::addColumn<float>("delta");
        QTest::addColumn<bool>("flipH");
        QTest::addColumn<bool>("flipV");
        QTest::addColumn<float>("base");
        QTest::addColumn<float>("expected");
        QTest::newRow("neither flipped adds") << 90.0f << false << false << 0.0f << 90.0f;
        QTest::newRow("both flipped adds") << 90.0f << true << true << 10.0f << 100.0f;
        QTest::newRow("horizontal subtracts") << 90.0f << true << false << 0.0f << 270.0f;
        // Subtracting a negative delta: 350 - (-90) = 440, which wraps to 80. This row covers the
        // sign rule and the wrap together.
        QTest::newRow("vertical subtracts") << -90.0f << false << true << 350.0f << 80.0f;
        QTest::newRow("wraps past 360") << 90.0f << false << false << 300.0f << 30.0f;
        QTest::newRow("negative becomes positive") << -90.0f << false << false << 0.0f << 270.0f;
        // 360 must come out as 0, so that one orientation has one value only.
        QTest::newRow("360 is 0") << 0.0f << false << false << 360.0f << 0.0f;
    }
    void normalizeAngle()
    {
        QFETCH(float, delta);
        QFETCH(bool, flipH);
        QFETCH(bool, flipV);
        QFETCH(float, base);
        QFETCH(float, expected);
        const float angle = kalvora::normalizeAngle(delta, flipH, flipV, base);
        QCOMPARE(angle, expected);
        // The upper bound is exclusive. Checking the range apart from the value also catches a row
        // whose expected angle was itself written outside it.
        QVERIFY(angle >= 0.0f && angle < 360.0f);
    }

    // Checks what the constructor takes from a stored tag info and how the turn buttons then
    // change the view's angle. The items are triggered through onToolBarItem(), so the window need
    // not be exposed first.
    void storedEditsAndRotation()
    {
        // No crop (width 0), flipped horizontally, rotated 179.6 degrees.
        CRecordsetImage image = localImage(QStringLiteral("Photo_Lateral"), kLocalPhoto, calibratedTag(0.1),
                                           tagInfoWith(true, 179.6f, QRectF(10, 10, 0, 50)));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        viewdeck::CView2D* view = viewOf(dialog);
        // The stored 179.6 is cut to whole degrees, not rounded: rounding would give 180. All
        // angles further down build on this 179.
        QCOMPARE(view->rotation(kLocalPhoto), 179.0f);
        // A crop of width 0 counts as none even though the stored height is 50, which is why the
        // crop button stays available.
        QVERIFY(!dialog.isCropped());
        QVERIFY(dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eCrop));
        QCOMPARE(view->calValue(), 0.1f);
        // A photo calibrates by length or equipment; it has no DICOM header to reset to.
        QVERIFY(dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eUserCalibration));
        QVERIFY(dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eImagingEq));
        QVERIFY(!dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eResetCalibration));

        // The view mirrors before it turns: 90CW adds to the truncated
        // rotation whatever the flips, and wraps.
        dialog.onToolBarItem(CImageEditToolBar::eRotate90CW, false);
        // 179 + 90 = 269. The turn adds although exactly one flip is set, unlike normalizeAngle(),
        // which subtracts in that case.
        QCOMPARE(view->rotation(kLocalPhoto), 269.0f);
        dialog.onToolBarItem(CImageEditToolBar::eRotate90CCW, false);
        QCOMPARE(view->rotation(kLocalPhoto), 179.0f);
        dialog.onToolBarItem(CImageEditToolBar::eFlipX, false);
        dialog.onToolBarItem(CImageEditToolBar::eRotate90CW, false);
        // The flip just before took the stored horizontal mirror off, so this turn runs with no
        // flip and gives the same 269 as with one.
        QCOMPARE(view->rotation(kLocalPhoto), 269.0f);
        dialog.onToolBarItem(CImageEditToolBar::eFlipX, false);
        dialog.onToolBarItem(CImageEditToolBar::eFlipY, false);
        dialog.onToolBarItem(CImageEditToolBar::eRotate90CW, false);
        // Now both flips are on: 269 + 90 = 359. The three clockwise turns thus cover one flip,
        // none and both.
        QCOMPARE(view->rotation(kLocalPhoto), 359.0f);
        dialog.reject();
    }

    // The steps are keys read twice: by the button map in the test and by SOrientation::apply(). A
    // new word has to be added in both places. Rows with one flip before a turn matter most, as
    // there a turn taken in picture space would go the wrong way on screen.
    void turnsAndFlipsOnScreen_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("turn cw") << QStringList {"cw"};
        QTest::newRow("flip x, turn cw") << QStringList {"x", "cw"};
        QTest::newRow("flip y, turn cw") << QStringList {"y", "cw"};
        QTest::newRow("both flips, turn cw") << QStringList {"x", "y", "cw"};
        QTest::newRow("flip x, turn ccw") << QStringList {"x", "ccw"};
        QTest::newRow("flip x, turn cw twice") << QStringList {"x", "cw", "cw"};
        QTest::newRow("turn cw, flip x, turn cw") << QStringList {"cw", "x", "cw"};
        // Three turns left equal one to the right, so this row must end like "flip y, turn cw":
        // red top-left and green bottom-left.
        QTest::newRow("flip y, turn ccw three times") << QStringList {"y", "ccw", "ccw", "ccw"};
    }

    // The buttons as the user presses them: after each one the marked corners
    // lie where a turn on screen (clockwise for 90CW) and a mirror of the
    // picture along its own axis put them; OK stores the edit, and the stored
    // tag, written and read back, shows the same picture in a new dialog and
    // in the thumbnail.
    void turnsAndFlipsOnScreen()
    {
        QFETCH(QStringList, steps);
        // The picture has to be on disk before localImage() and the dialog open it by name.
        QVERIFY(cornerPicture().save(imagesPath(kCornerPicture)));
        CRecordsetImage image = localImage(QStringLiteral("Photo_Lateral"), kCornerPicture, calibratedTag(0.1),
                                           tagInfoWith(false, 0.0f));
        CRecordsetImage partner;
        // Kept outside the block below because the thumbnail and the reopened dialog are compared
        // with the same final orientation.
        SOrientation expected;
        {
            // The block ends the first dialog before the image's results are read and a second
            // dialog opens the same picture.
            SImageEditResult result {};
            CImageEditDialog dialog(&image, &kKey, &partner, &result);
            // The frames are grabbed and the buttons clicked with real mouse events, so the window
            // has to be on screen first.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(cornersShown(dialog), expected.corners());
            for (const QString& step : qAsConst(steps)) {
                static const QMap<QString, int> buttons {{"cw", CImageEditToolBar::eRotate90CW},
                                                         {"ccw", CImageEditToolBar::eRotate90CCW},
                                                         {"x", CImageEditToolBar::eFlipX},
                                                         {"y", CImageEditToolBar::eFlipY}};
                QAbstractButton* button = toolButton(dialog, buttons.value(step));
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
                // The model follows each click, so a failure points at the first step that went
                // wrong and not merely at a wrong final picture.
                expected.apply(step);
                QCOMPARE(cornersShown(dialog), expected.corners());
            }
            QAbstractButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
            // 1 is QDialog::Accepted; a refused OK would leave the result at 0.
            QCOMPARE(dialog.result(), 1);
        }
        QCOMPARE(cornersOf(image.getThumbnailImage()), expected.corners());
        // OK leaves the backup file in place, since it is SImageEditResult::apply() or restore()
        // that ends it. A file left here would be kept as the first backup by the next row, which
        // opens the same image.
        QFile::remove(backupPath(image));

        // The tag as a file, and the image opened again with what it reads.
        const QString tagFile = QStringLiteral("corner_rs20240201_1.kavrtag");
        // Going through a file, not handing over the object in memory, shows that the orientation
        // survives writing and reading.
        QVERIFY(CRecordsetImage::saveKVATag(image.getKVATag(kKey, false), tagFile));
        const QSharedPointer<CTagInfo> stored = CRecordsetImage::loadKVATag(tagFile);
        QVERIFY(stored);
        // A fresh image with the read tag, so nothing the first dialog left in the old image
        // object can help the comparison.
        CRecordsetImage again = localImage(QStringLiteral("Photo_Lateral"), kCornerPicture, calibratedTag(0.1), stored);
        SImageEditResult result {};
        CImageEditDialog dialog(&again, &kKey, &partner, &result);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(cornersShown(dialog), expected.corners());
        dialog.reject();
    }

    // One run through the dialog with a flip, a turn and a crop, in that order, because a crop
    // locks the other two. The refused attempts in the middle must leave no trace in what OK
    // stores.
    void okWritesEditPropertiesAndThumbnail()
    {
        QSharedPointer<CTagInfo> tagInfo = tagInfoWith(false, 0.0f);
        // A calibrated cephalogram: without calibration OK would be refused, as
        // okNeedsCalibrationOnCephalograms() shows.
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, calibratedTag(0.1), tagInfo);
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.onToolBarItem(CImageEditToolBar::eFlipX, false);
        dialog.onToolBarItem(CImageEditToolBar::eRotate90CW, false);
        dialog.toolBar()->checkButton(CImageEditToolBar::eCrop);
        QCOMPARE(dialog.toolMode(), int(CImageEditDialog::eToolCrop));
        QVERIFY(controllerOf(dialog)->rubberbandEnabled());
        // Setting the region stands for the user's drag; from then on the dialog counts as cropped
        // and the crop button is off.
        controllerOf(dialog)->setRubberbandRegion(20, 30, 150, 120);
        QVERIFY(dialog.isCropped());
        QVERIFY(!dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eCrop));

        // While cropped, the geometry items are refused.
        CModalDriver driver;
        // Four items are tried below and each raises one message, so four answers are lined up
        // beforehand; texts collects the messages in the order they appear.
        QStringList texts;
        for (int i = 0; i < 4; ++i)
            answerNext(driver, true, &texts);
        dialog.toolBar()->checkButton(CImageEditToolBar::ePanningRotate);
        QVERIFY(!dialog.toolBar()->isButtonChecked(CImageEditToolBar::ePanningRotate));
        dialog.onToolBarItem(CImageEditToolBar::eRotate90CW, false);
        dialog.onToolBarItem(CImageEditToolBar::eFlipX, false);
        dialog.onToolBarItem(CImageEditToolBar::eFlipY, false);
        // Exactly four shows that each item was refused once, none silently and none twice.
        QCOMPARE(texts.size(), 4);
        for (const QString& text : qAsConst(texts))
            QCOMPARE(text, QStringLiteral("A cropped image cannot be edited. Initialize the image then retry."));
        // Zoom on a cephalogram stays allowed.
        dialog.toolBar()->checkButton(CImageEditToolBar::eZoom);
        QVERIFY(dialog.toolBar()->isButtonChecked(CImageEditToolBar::eZoom));

        dialog.accept();
        QCOMPARE(dialog.result(), 1);
        // Read back from the image, not from the view, since the tag info is what gets stored
        // later.
        const kalvora::CTagImageInitial initial = image.getKVATag(kKey, false)->getImageInitial();
        QCOMPARE(initial.getHorizontal(), true);
        QCOMPARE(initial.getVertical(), false);
        // One Rotate of 90 degrees and one flip: had a refused turn or flip slipped through, the
        // angle would be 180 or the flips would differ.
        QCOMPARE(initial.getTransforms().size(), 1);
        QCOMPARE(initial.getTransforms().first().getType(), QStringLiteral("Rotate"));
        QCOMPARE(initial.getTransforms().first().getAngle(), 90.0f);
        // The region comes back with the very numbers given to setRubberbandRegion(), with no
        // scaling to the size of the view.
        QCOMPARE(initial.getX(), 20.0f);
        QCOMPARE(initial.getY(), 30.0f);
        QCOMPARE(initial.getWidth(), 150.0f);
        QCOMPARE(initial.getHeight(), 120.0f);
        // A crop drawn by hand stores angle 0, whereas a region found by registration stores 360;
        // see registrationWaitsForTheRegion().
        QCOMPARE(initial.getCropAngle(), 0.0f);
        const QImage thumbnail = image.getThumbnailImage();
        QVERIFY(!thumbnail.isNull());
        // The thumbnail fits into 180 x 180, and the next check wants one side to fill it, so a
        // thumbnail that is too small fails as well.
        QVERIFY(thumbnail.width() <= 180 && thumbnail.height() <= 180);
        QVERIFY(thumbnail.width() == 180 || thumbnail.height() == 180);
        QFile::remove(backupPath(image));
    }

    // OK stores the initial edit the user made and keeps the rest as read: a
    // new tag gains no zero turn, no patient box and no simulation part; a
    // stored one left alone is written again byte for byte.
    void okStoresOnlyTheEdit_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: a new tag
        QTest::addColumn<int>("button");        // -1: none pressed
        QTest::addColumn<QByteArray>("initial");
        // Even without a crop the element is written with zeros, so each expected text for a new
        // tag ends with it.
        const QByteArray noCrop = "\t\t\t<Crop X=\"0\" Y=\"0\" Width=\"0\" Height=\"0\" CropAngle=\"0\"/>\n";
        QTest::newRow("new, nothing done")
            << QByteArray() << -1 << "\t\t\t<Flip Horizontal=\"false\" Vertical=\"false\"/>\n" + noCrop;
        QTest::newRow("new, flipped") << QByteArray() << int(CImageEditToolBar::eFlipX)
                                      << "\t\t\t<Flip Horizontal=\"true\" Vertical=\"false\"/>\n" + noCrop;
        QTest::newRow("new, turned")
            << QByteArray() << int(CImageEditToolBar::eRotate90CW)
            << "\t\t\t<Transform Type=\"Rotate\" X=\"0\" Y=\"0\" Angle=\"90\" XScale=\"0\" YScale=\"0\"/>\n"
               "\t\t\t<Flip Horizontal=\"false\" Vertical=\"false\"/>\n" + noCrop;
        // The numbers are written in uneven ways on purpose, such as 90.000, 0.0 and 10.25. Plain
        // formatting would write them differently, so an equal result proves that the text was
        // kept as read.
        const QByteArray read = "\t\t\t<Transform Type=\"Rotate\" X=\"0.0\" Y=\"0\" Angle=\"90.000\" XScale=\"1\" YScale=\"1\"/>\n"
                                "\t\t\t<Flip Horizontal=\"true\" Vertical=\"false\"/>\n"
                                "\t\t\t<Crop X=\"10.25\" Y=\"20.0\" Width=\"0\" Height=\"50.00\" CropAngle=\"0\"/>\n";
        QTest::newRow("stored, nothing done") << read << -1 << read;
        QByteArray turned = read;
        // Only the changed attribute gets a new text: 90 + 90 = 180, written without decimals,
        // while X="0.0" and the crop keep theirs. The turn adds here too, although the tag is
        // flipped horizontally.
        turned.replace("Angle=\"90.000\"", "Angle=\"180\"");
        QTest::newRow("stored, turned") << read << int(CImageEditToolBar::eRotate90CW) << turned;
    }
    void okStoresOnlyTheEdit()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, button);
        QFETCH(QByteArray, initial);
        // Builds the whole tag text around one Initial part. It makes both the input and the
        // expected output, so anything the dialog changed outside Initial shows up as a
        // difference, down to the missing line break at the end.
        const auto document = [](const QByteArray& initialEdit) {
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KalvoraTag Name=\"\" Version=\"1\" Locale=\"en_US\">\n"
                   "\t<ImageEdit>\n\t\t<Initial>\n" + initialEdit + "\t\t</Initial>\n\t</ImageEdit>\n"
                   "\t<Windowing>\n\t\t<Brightness>0</Brightness>\n\t\t<Contrast>1</Contrast>\n\t</Windowing>\n"
                   "\t<ImageFiltering>\n\t\t<Sharpen>false</Sharpen>\n\t\t<MaxSharpen>false</MaxSharpen>\n"
                   "\t\t<Inverse>false</Inverse>\n\t\t<FilmEffect>false</FilmEffect>\n\t</ImageFiltering>\n"
                   "\t<Transformations/>\n\t<Annotations/>\n\t<ModelAnalysis/>\n</KalvoraTag>";
        };
        // As the tag file manager makes a new tag, or reads a stored one.
        QSharedPointer<CTagInfo> tagInfo(new CTagInfo);
        // These three values are the ones document() puts in the XML declaration and the root
        // element.
        tagInfo->setXmlVersion(QStringLiteral("1.0"));
        tagInfo->setVersion(QStringLiteral("1"));
        tagInfo->setLocale(QStringLiteral("en_US"));
        if (!stored.isEmpty()) {
            // The data is set before opening because QBuffer ignores setData() while it is open.
            QBuffer file;
            file.setData(document(stored));
            file.open(QIODevice::ReadOnly);
            QVERIFY(kalvora::CTagReader(tagInfo.data()).read(&file));
        }
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, calibratedTag(0.1), tagInfo);
        CRecordsetImage partner;
        {
            SImageEditResult result {};
            CImageEditDialog dialog(&image, &kKey, &partner, &result);
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // -1 means that no button is pressed; the dialog is then only opened and confirmed.
            if (button >= 0) {
                QAbstractButton* pressed = toolButton(dialog, button);
                QVERIFY(pressed);
                QTest::mouseClick(pressed, Qt::LeftButton);
            }
            QAbstractButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
            QCOMPARE(dialog.result(), 1);
        }
        QFile::remove(backupPath(image));
        QBuffer written;
        written.open(QIODevice::WriteOnly);
        QVERIFY(kalvora::CTagWriter(image.getKVATag(kKey, false).data()).write(&written));
        // Compared as strings and not as byte arrays, so that a mismatch is printed as readable
        // text.
        QCOMPARE(QString::fromUtf8(written.data()), QString::fromUtf8(document(initial)));
    }

    // A stored crop of non-zero width counts from the moment the dialog is built, with no region
    // drawn. A photo then refuses zoom as well, which a cropped cephalogram still allows.
    void croppedPhotoRefusesZoom()
    {
        CRecordsetImage image = localImage(QStringLiteral("Photo_PA"), kLocalPhoto, calibratedTag(0.1),
                                           tagInfoWith(false, 0.0f, QRectF(10, 10, 200, 150)));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        QVERIFY(dialog.isCropped());
        QVERIFY(!dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eCrop));
        CModalDriver driver;
        QStringList texts;
        answerNext(driver, true, &texts);
        dialog.toolBar()->checkButton(CImageEditToolBar::eZoom);
        // The refusal must also release the button, or the tool bar would show a tool that is not
        // active.
        QVERIFY(!dialog.toolBar()->isButtonChecked(CImageEditToolBar::eZoom));
        QCOMPARE(texts, QStringList(QStringLiteral("A cropped image cannot be edited. Initialize the image then retry.")));
        dialog.reject();
    }

    void okNeedsCalibrationOnCephalograms()
    {
        // A bridge on which nothing was set stands for an image that was never calibrated.
        QSharedPointer<CTagbridge> uncalibrated(new CTagbridge);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_PA"), kLocalCeph, uncalibrated, tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CModalDriver driver;
        QStringList texts;
        // The answer has to be ready before accept(), which raises the message.
        answerNext(driver, true, &texts);
        dialog.accept();
        QCOMPARE(texts, QStringList(QStringLiteral("Please set the calibration value.")));
        // After the message the dialog stays open, so the user can calibrate and try again.
        QVERIFY(dialog.isVisible());
        // The view shows a fallback spacing for an uncalibrated image, so its value alone does not
        // tell that a calibration exists.
        QCOMPARE(view(dialog)->calValue(), kalvora::kUncalibratedPixelSpacing);
        dialog.reject();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }

    // Crop and Reset All both ask before they drop overlays. The test walks through a refusal of
    // each, then an agreement, and ends with Cancel undoing even what was agreed.
    void overlaysRemovedOnlyWhenAgreed()
    {
        QSharedPointer<CTagInfo> tagInfo = tagInfoWith(false, 0);
        // One landmark is enough to count as an overlay; with none, the question would have no
        // reason to appear.
        addLandmark(tagInfo);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, calibratedTag(0.1), tagInfo);
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        CModalDriver driver;
        QStringList texts;
        answerNext(driver, false, &texts);
        dialog.toolBar()->checkButton(CImageEditToolBar::eCrop);
        QCOMPARE(texts, QStringList(QStringLiteral("All overlays will be removed. Do you want to continue?")));
        // Refusing leaves everything as before: button released, rubber band off, landmark kept
        // and the flag unset.
        QVERIFY(!dialog.toolBar()->isButtonChecked(CImageEditToolBar::eCrop));
        QVERIFY(!controllerOf(dialog)->rubberbandEnabled());
        QCOMPARE(image.getKVATag(kKey, false)->getLandmarksList().size(), 1);
        QVERIFY(!result.bOverlaysRemoved);

        answerNext(driver, false, &texts);
        dialog.onToolBarItem(CImageEditToolBar::eResetAll, false);
        QCOMPARE(image.getKVATag(kKey, false)->getLandmarksList().size(), 1);
        QVERIFY(!result.bOverlaysRemoved);

        answerNext(driver, true, &texts);
        dialog.onToolBarItem(CImageEditToolBar::eResetAll, false);
        // One question for the crop and one for each of the two resets.
        QCOMPARE(texts.size(), 3);
        QVERIFY(image.getKVATag(kKey, false)->getLandmarksList().isEmpty());
        // The flag tells a later apply() that overlays are gone; for a cephalogram that also ends
        // its tracing and simulations.
        QVERIFY(result.bOverlaysRemoved);
        // Cancel puts the overlays back.
        dialog.reject();
        QCOMPARE(image.getKVATag(kKey, false)->getLandmarksList().size(), 1);
        QVERIFY(!QFile::exists(backupPath(image)));
    }

    // A partner with a file turns the dialog into registration: both pictures lie in one view, and
    // OK does not close at once but waits for the scene to report a region.
    void registrationWaitsForTheRegion()
    {
        CRecordsetImage image = localImage(QStringLiteral("Photo_Lateral"), kLocalPhoto, calibratedTag(0.1),
                                           tagInfoWith(false, 0));
        CRecordsetImage partner = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, calibratedTag(0.1),
                                             tagInfoWith(false, 0));
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(result.bRegistration);
        // Waits for the value, since it may settle only after events have run. The slider counts
        // in percent, the view from 0 to 1, so 50 matches 0.5.
        QTRY_COMPARE(dialog.toolBar()->getOpacitySlider()->value(), 50);
        QCOMPARE(viewOf(dialog)->opacity(kLocalPhoto), 0.5f);
        QVERIFY(dialog.toolBar()->isButtonChecked(CImageEditToolBar::ePanningRotate));
        QCOMPARE(viewOf(dialog)->getImages().size(), 2);

        // Ok asks the scene where the cephalogram lies in the photo; that region crops and accepts.
        QSignalSpy region(dialog.viewWidget(), &viewdeck::CWidget::signalImageMappingRegionSelected);
        // The spy above has to exist before this call, or a quick answer from the scene would be
        // missed.
        dialog.accept();
        QTRY_COMPARE(region.count(), 1);
        QVERIFY(controllerOf(dialog)->mappedImage());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), 1);
        QVERIFY(dialog.isCropped());
        // The second argument of the signal is the region; the stored crop is compared with it and
        // not with fixed numbers, which would depend on the layout.
        const QRect chosen = region.first().at(1).toRect();
        const kalvora::CTagImageInitial initial = image.getKVATag(kKey, false)->getImageInitial();
        QCOMPARE(initial.getX(), float(chosen.x()));
        QCOMPARE(initial.getWidth(), float(chosen.width()));
        QCOMPARE(initial.getHeight(), float(chosen.height()));
        // An empty region would count as no crop, because width 0 stands for none.
        QVERIFY(chosen.width() > 0 && chosen.height() > 0);
        QCOMPARE(initial.getCropAngle(), 360.0f);
        QFile::remove(backupPath(image));
    }

    // In the program's skin the opacity caption and value read on the tool
    // bar, and so do the pictures of its enabled tools (3 : 1, as for graphics).
    void opacityOnTheToolBar()
    {
        const QString skin = naturalSkin();
        // Without the skin the checks below would measure the default look and say nothing about
        // the program's.
        QVERIFY(!skin.isEmpty());
        qApp->setStyleSheet(skin);
        // The style sheet belongs to the whole application. The guard takes it off even when a
        // check fails and returns early, so later tests keep the plain look.
        const auto unskin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        CRecordsetImage image = localImage(QStringLiteral("Photo_Lateral"), kLocalPhoto, calibratedTag(0.1),
                                           tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char* name : {"lblImageEditOpacity", "lblImageEditOpacityValue"}) {
            auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(label && label->isVisible(), name);
            const double ratio = shownTextContrast(&dialog, label);
            // 4.5 : 1 is the WCAG minimum for text of normal size.
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 : 1").arg(QLatin1String(name)).arg(ratio)));
        }
        int tools = 0;
        for (QToolButton* tool : dialog.findChild<QWidget*>(QStringLiteral("wdgDialogToolbar"))->findChildren<QToolButton*>()) {
            // Hidden, disabled and checked tools are left out, as are those without an icon; what
            // remains are the pictures in their normal enabled state.
            if (!tool->isVisible() || !tool->isEnabled() || tool->icon().isNull() || tool->isChecked())
                continue;
            const double ratio = shownTextContrast(&dialog, tool);
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1: %2 : 1").arg(tool->toolTip()).arg(ratio)));
            ++tools;
        }
        // Guards the loop itself: if the tool bar were found but its tools all skipped, the loop
        // would pass without having measured anything.
        QVERIFY(tools >= 5);
        dialog.reject();
    }

    // Follows one session by keyboard: choosing a tool shows its help, Escape ends the tool and
    // hides the help, Space toggles the overlays, and only an Escape without a tool cancels.
    void escapeSpaceAndHelp()
    {
        CRecordsetImage image = localImage(QStringLiteral("Photo_Lateral"), kLocalPhoto, calibratedTag(0.1),
                                           tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        viewdeck::CView2D* view = viewOf(dialog);

        dialog.toolBar()->checkButton(CImageEditToolBar::ePanningRotate);
        QVERIFY(view->getInfoTextVisible(viewdeck::CView::InfoTopList));
        // The help travels as JSON text, an object whose infoList holds one string for each part
        // shown in the scene.
        const QJsonObject help = QJsonDocument::fromJson(view->getInfoText(viewdeck::CView::InfoTopList).toUtf8()).object();
        const QJsonArray parts = help.value(QStringLiteral("infoList")).toArray();
        QCOMPARE(parts.size(), 3);
        // The first part starts with a line break, so its first line is blank;
        // helpClearOfTheTopBoxes() allows for such lines.
        QCOMPARE(parts.at(0).toString(), QStringLiteral("\nZoom In/Out: Ctrl + Mouse Wheel Scroll Up/Down\n"
                                                        "Brightness/Contrast: Mouse Right Click + Drag"));
        // The four characters are the arrows left, right, up and down, given by code so that they
        // do not depend on the encoding of the source.
        QCOMPARE(parts.at(1).toString(),
                 QStringLiteral("Panning: Shift + Mouse Right Click + Drag\n              Drag Controller\n"
                                "              Select Controller + keyboard ") + QChar(0x2190) + QChar(0x2192)
                     + QChar(0x2191) + QChar(0x2193) + QStringLiteral("\nInformation Show/Hide: 'Space' Key"));
        // No space after a key's colon, that is the compact form of JSON and not the indented one.
        QVERIFY(!view->getInfoText(viewdeck::CView::InfoTopList).contains(QLatin1String("\": ")));
        // The three parts lie beside or below one another, never over one another.
        auto overlapping = [&dialog] {
            // Returns an empty string when all is well and otherwise names the colliding parts.
            // QTRY_COMPARE calls it again and again, so a layout that is still settling gets time
            // to finish.
            const QList<QPair<QString, QRectF>> parts = shownItems(dialog, QStringLiteral("informationListText"));
            QStringList found;
            if (parts.size() != 3)
                found << QStringLiteral("%1 parts shown").arg(parts.size());
            for (int i = 0; i < parts.size(); ++i) {
                // Starting at i + 1 takes each pair once: three parts make three comparisons.
                for (int j = i + 1; j < parts.size(); ++j) {
                    if (parts.at(i).second.intersects(parts.at(j).second))
                        found << parts.at(i).first.simplified().left(20) + QStringLiteral(" / ")
                                + parts.at(j).first.simplified().left(20);
                }
            }
            return found.join(QStringLiteral(", "));
        };
        QTRY_COMPARE(overlapping(), QString());

        // Escape with a tool ends the tool only; the second one cancels.
        dialog.activateWindow();
        // Key handling can depend on the window being active, and activation arrives later than
        // the call, hence the wait.
        QTRY_VERIFY(dialog.isActiveWindow());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.toolBar()->isButtonChecked(CImageEditToolBar::ePanningRotate));
        QVERIFY(!view->getInfoTextVisible(viewdeck::CView::InfoTopList));
        QVERIFY(dialog.isVisible());
        dialog.toolBar()->checkButton(CImageEditToolBar::eZoom);
        QCOMPARE(dialog.toolMode(), int(CImageEditDialog::eToolZoom));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Escape has to act on each tool alike; this is the second tool, after Panning & Rotate.
        QCOMPARE(dialog.toolMode(), int(CImageEditDialog::eToolNone));
        QVERIFY(dialog.isVisible());

        // Taken first, because Space is checked as a switch: whatever the state was, it must be
        // the opposite afterwards.
        const bool visible = view->getAllOverlayVisibleState();
        QTest::keyClick(&dialog, Qt::Key_Space);
        QCOMPARE(view->getAllOverlayVisibleState(), !visible);

        // With no tool active any more, this Escape closes the dialog with result 0, and the
        // backup file goes with it.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QVERIFY(!QFile::exists(backupPath(image)));
    }

    // Four sizes with two texts each make eight rows. An empty line means that the text the dialog
    // itself shows is kept.
    void helpClearOfTheTopBoxes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("line");
        // The fixture's visit, and a longer line as a visit of the demo clinic's K0002 has.
        // At 1024 px the parts go on two rows and the middle one reaches under the line.
        const QString longer = QStringLiteral("Progress : 2025-09-16 (Class II Division 1/16)");
        for (const QSize& size : {QSize(1024, 768), QSize(1280, 800), QSize(1300, 850), QSize(1920, 1080)}) {
            QTest::addRow("%dx%d", size.width(), size.height()) << size << QString();
            QTest::addRow("%dx%d, longer line", size.width(), size.height()) << size << longer;
        }
    }

    // In the program's skin at each window size, the help of Panning & Rotate
    // keeps its drawn lines clear of the recordset line at the top right (its
    // leading blank lines may lie beside it).
    void helpClearOfTheTopBoxes()
    {
        QFETCH(QSize, size);
        QFETCH(QString, line);
        qApp->setStyleSheet(naturalSkin());
        const auto unskin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        CRecordsetImage image = localImage(QStringLiteral("Photo_Lateral"), kLocalPhoto, calibratedTag(0.1),
                                           tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        // The dialog is already shown at this point; showNormal() takes off a maximised state, in
        // which the new size would not hold.
        dialog.showNormal();
        dialog.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The window system applies a resize with a delay, and the layout under test depends on
        // the final size.
        QTRY_COMPARE(dialog.size(), size);
        // With an empty corner text there would be nothing to collide with, and the test would
        // pass for no reason.
        QVERIFY(!viewOf(dialog)->getInfoText(viewdeck::CView::InfoTopRight).trimmed().isEmpty());
        if (!line.isEmpty())
            viewOf(dialog)->setInfoText(viewdeck::CView::InfoTopRight, line);
        dialog.toolBar()->checkButton(CImageEditToolBar::ePanningRotate);

        // Collects all collisions of the current frame as text, empty when there are none, so that
        // QTRY_COMPARE can repeat it and a failure names the parts involved.
        const auto findings = [&dialog] {
            dialog.viewWidget()->grabFramebuffer(); // a frame polishes the items as shown
            QStringList found;
            const QList<QPair<QString, QRectF>> corner = shownItems(dialog, QStringLiteral("informationText"));
            const QList<QPair<QString, QRectF>> parts = shownItems(dialog, QStringLiteral("informationListText"));
            if (parts.size() != 3)
                found << QStringLiteral("%1 parts shown").arg(parts.size());
            // The items themselves are needed besides their rectangles, because the blank lines
            // can only be worked out from their text properties.
            const QList<QQuickItem*> texts = shownQuickItems(dialog, QStringLiteral("informationListText"));
            // Laid out: the parts beside or below one another.
            for (int i = 0; i < parts.size(); ++i) {
                for (int j = i + 1; j < parts.size(); ++j) {
                    if (parts.at(i).second.intersects(parts.at(j).second))
                        found << QStringLiteral("parts on one another");
                }
            }
            for (QQuickItem* text : qAsConst(texts)) {
                // The drawn lines: below the leading blank ones.
                const QStringList lines = text->property("text").toString().split(QLatin1Char('\n'));
                int blank = 0;
                // Counts only leading blank lines. A text of nothing but blank lines stops at its
                // length, and lines.value() then yields an empty string in place of an index
                // error.
                while (blank < lines.size() && lines.at(blank).trimmed().isEmpty())
                    ++blank;
                // lineCount also counts wrapped lines, so height divided by it gives the height of
                // one line. A text not yet laid out may have none, and the check avoids dividing
                // by zero.
                const int count = text->property("lineCount").toInt();
                const double lineHeight = count > 0 ? text->property("contentHeight").toReal() / count : 0;
                // Cuts the blank lines off the top: with one blank line and a content height of 60
                // over three lines, the drawn part starts at 20. It is mapped to the scene, where
                // the corner boxes are measured too.
                const QRectF drawn = text->mapRectToScene(
                    QRectF(0, blank * lineHeight, text->property("contentWidth").toReal(), text->height() - blank * lineHeight));
                for (const auto& [boxText, box] : corner) {
                    // A box without text draws nothing, so overlapping it does no harm.
                    if (!boxText.trimmed().isEmpty() && drawn.intersects(box))
                        found << lines.value(blank).simplified().left(20) + QStringLiteral(" / ") + boxText.left(30);
                }
            }
            return found.join(QStringLiteral(", "));
        };
        QTRY_COMPARE(findings(), QString());
        dialog.reject();
    }

    // Run as its openers run it, the dialog is the active modal window: it
    // is shown at construction, and only a window modal when it first shows
    // blocks the windows behind it.
    void execIsModal()
    {
        CRecordsetImage image = localImage(QStringLiteral("Photo_Lateral"), kLocalPhoto, calibratedTag(0.1),
                                           tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        // A visible window behind the dialog gives the modality something to block.
        QWidget opener;
        opener.show();
        CImageEditDialog dialog(&image, &kKey, &partner, &result, &opener);
        QWidget* active = nullptr;
        // Set before exec(), which does not return until the dialog closes. The timer fires in the
        // dialog's own event loop, notes the active modal window and then rejects, which lets
        // exec() return.
        QTimer::singleShot(0, &dialog, [&] {
            active = QApplication::activeModalWidget();
            dialog.reject();
        });
        dialog.exec();
        // Checked only after exec() has returned, outside the lambda, where a failed check can end
        // the test function.
        QCOMPARE(active, static_cast<QWidget*>(&dialog));
    }

    // When no backup can be written, nothing could be put back on Cancel, so the dialog must
    // refuse to edit at all: it reports the reason, closes with 0 and leaves the image as it was.
    void impossibleBackupRejectsAtOnce()
    {
        CLogCapture log({QStringLiteral("CommonModule")});
        CRecordsetImage image(QStringLiteral("Photo_Lateral"), QDateTime::currentDateTime(), kLocalPhoto, true,
                              QDateTime(), QString());
        image.setX9Tag(calibratedTag(0.1)); // no tag info for an invalid key
        CRecordsetImage partner;
        SImageEditResult result {};
        CModalDriver driver;
        QStringList texts;
        // The answer is lined up before the dialog is built, since its message may come up as
        // early as the constructor.
        answerNext(driver, true, &texts);
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(texts, QStringList(QStringLiteral("Unable to get image information.")));
        QVERIFY(log.contains(QStringLiteral("ImageEdit - Image info backup failed")));
        QVERIFY(image.isTraced());
        QVERIFY(!QFile::exists(backupPath(image)));
    }

    // ---- the result record ----

    void backupOnceAndRestoreExactly()
    {
        // Drives SImageEditResult without the dialog. It covers three rules in turn: the first
        // backup wins, restoring is exact, and an image that started uncalibrated ends so.
        QSharedPointer<CTagInfo> tagInfo = tagInfoWith(true, 90.0f);
        QSharedPointer<CTagbridge> tag = calibratedTag(0.15);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, tag, tagInfo);
        image.setTraced(true);
        SImageEditResult first {};
        QVERIFY(first.backup(image, kKey));
        QVERIFY(QFile::exists(backupPath(image)));
        // backup() also notes the starting spacing and state in the record; restoring the
        // calibration and rescaling the measurements build on them.
        QCOMPARE(first.dPixelSpacingX, 0.15);
        QCOMPARE(first.eCalibrationState, int(ECalibrationState::UserCalibration));

        // A second open before the first was applied keeps the first backup.
        tagInfo->setImageInitial(tagInfoWith(false, 180.0f)->getImageInitial());
        SImageEditResult second {};
        // The backup file with 90 degrees is still there, so this call keeps it and does not save
        // the 180 just set. Otherwise restoring would bring back an edit that was never applied.
        QVERIFY(second.backup(image, kKey));
        second.restore(image, kKey);
        QCOMPARE(image.getKVATag(kKey, false)->getImageInitial().getTransforms().first().getAngle(), 90.0f);
        QVERIFY(!QFile::exists(backupPath(image)));

        // A calibration change and the traced flag are put back exactly.
        SImageEditResult run {};
        QVERIFY(run.backup(image, kKey));
        // Two different values, so that both directions are seen to return to 0.15 and not just
        // the first.
        tag->setPixelSpacing(qMakePair(0.2, 0.3));
        tag->setCalibarationSate(ECalibrationState::DICOMTag);
        image.setTraced(false);
        // Set by hand here because no dialog runs; it tells the record that the calibration was
        // touched during this run.
        run.bCalibrationChanged = true;
        run.restore(image, kKey);
        QCOMPARE(tag->getPixelSpacing(), qMakePair(0.15, 0.15));
        QCOMPARE(tag->getCalibrationState(), ECalibrationState::UserCalibration);
        QVERIFY(tag->isCalibrated());
        QVERIFY(image.isTraced());
        // A second restore of the same run keeps the restored tag info.
        run.restore(image, kKey);
        // The file was used up by the first restore, so the second finds none; it must not take
        // that as a reason to empty the tag info.
        QVERIFY(image.getKVATag(kKey, false));
        QVERIFY(!QFile::exists(backupPath(image)));

        // An uncalibrated start comes back uncalibrated.
        QSharedPointer<CTagbridge> none(new CTagbridge);
        image.setX9Tag(none);
        SImageEditResult plain {};
        QVERIFY(plain.backup(image, kKey));
        none->setPixelSpacing(qMakePair(0.2, 0.2));
        plain.bCalibrationChanged = true;
        plain.restore(image, kKey);
        // Writing a spacing back would not do: the tag has to report itself as not calibrated and
        // its state as None.
        QVERIFY(!none->isCalibrated());
        QCOMPARE(none->getCalibrationState(), ECalibrationState::None);
    }

    // The factor is the new spacing divided by the old. A start of 0 means uncalibrated and counts
    // as 0.26458332, so the first two rows must give the same factor.
    void rescaleAfterCalibrationChange_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        QTest::addColumn<float>("factor");
        // About 0.7559: a measurement of 10 becomes 7.559 and one of 42.5 becomes 32.126.
        QTest::newRow("uncalibrated to 0.2") << 0.0 << 0.2 << 0.2f / 0.26458332f;
        QTest::newRow("0.26458332 to 0.2") << double(0.26458332f) << 0.2 << 0.2f / 0.26458332f;
        // A difference of 0.0000001 is treated as no change, and the values must stay exactly as
        // they were, without a multiplication by nearly 1.
        QTest::newRow("below the tolerance") << 0.2 << 0.2000001 << 1.0f;
    }
    void rescaleAfterCalibrationChange()
    {
        QFETCH(double, before);
        QFETCH(double, after);
        QFETCH(float, factor);
        QSharedPointer<CTagInfo> tagInfo(new CTagInfo);
        for (float value : {10.0f, 42.5f}) {
            kalvora::CTagMeasurement measurement;
            measurement.setValue(value);
            tagInfo->addMeasurement(measurement);
        }
        // The image already carries the new spacing while the record holds the old one, the same
        // state as after a calibration in the dialog.
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, calibratedTag(after), tagInfo);
        SImageEditResult result {};
        result.dPixelSpacingX = before;
        result.rescaleMeasurements(image);
        QCOMPARE(tagInfo->getMeasurements().at(0).getValue(), 10.0f * factor);
        QCOMPARE(tagInfo->getMeasurements().at(1).getValue(), 42.5f * factor);
        // Checks the factor in the row itself, so that the test does not merely repeat a wrong
        // expectation.
        if (factor != 1.0f)
            QVERIFY(qAbs(factor - 0.7559055f) < 1e-6f);
    }

    // Runs apply() on a cephalogram of the test server with everything changed at once, then reads
    // the order of the requests from the server's log. The later checks ask the server again, to
    // see what it really holds.
    void applyStoresInOrderAndClearsSimulations()
    {
        CRecordsetImage ceph = m_data->getRecordsetImageByFileName(kKey, QStringLiteral("20240201_0001.dcm"));
        QVERIFY(!ceph.getImage(false).isNull());
        QSharedPointer<CTagInfo> tagInfo = ceph.getKVATag(kKey, false);
        QVERIFY(tagInfo);
        kalvora::CTagMeasurement measurement;
        // Chosen to make the arithmetic easy: 26.458332 * 0.2 / 0.26458332 is 20.
        measurement.setValue(26.458332f);
        tagInfo->addMeasurement(measurement);
        // Traced on the server, so that clearing the tracing changes the record.
        ceph.setTraced(true);
        QCOMPARE(m_data->updateRecordsetImageOnServer(kKey, ceph, false), 0);
        if (!ceph.getX9Tag(false))
            QVERIFY(ceph.createX9Tag());
        // There must be a simulation to begin with, or its deletion below would prove nothing.
        QCOMPARE(m_data->getRecordsetVTOSTODataList(kKey).size(), 1);

        SImageEditResult result {};
        // Has to come before the changes that follow, as it records the state they start from.
        QVERIFY(result.backup(ceph, kKey));
        // Replaces the starting spacing noted by backup(), so the rescaling factor is known
        // whatever calibration the demo clinic's image has.
        result.dPixelSpacingX = double(kalvora::kUncalibratedPixelSpacing);
        ceph.getX9Tag(false)->setPixelSpacing(qMakePair(0.2, 0.2));
        result.bCalibrationChanged = true;
        result.bOverlaysRemoved = true;
        // And the picture flipped, so that it has a new thumbnail.
        kalvora::CTagImageInitial initial = tagInfo->getImageInitial();
        // Toggled and not set to a fixed value, so that the tag info differs from the stored one
        // in any case.
        initial.setHorizontal(!initial.getHorizontal());
        tagInfo->setImageInitial(initial);
        ceph.setThumbnailImage(testPicture().scaled(180, 180, Qt::KeepAspectRatio));
        // Empties the log, so that only the requests of apply() are looked at and not the
        // preparation above.
        QFile::remove(m_requestLog);
        // Asked from the program, as the ending of the calibration tag's file is not fixed here.
        const QString x9Suffix = QFileInfo(CRecordsetImage::getX9TagFileName(ceph.getFileName())).suffix();

        QStringList failed;
        QVERIFY2(result.apply(ceph, kKey, &failed), qPrintable(failed.join(QLatin1Char(','))));
        QVERIFY(!QFile::exists(backupPath(ceph)));
        // Set by apply() itself: removed overlays on a cephalogram take the traced flag with them.
        QVERIFY(result.bTracingRemoved);
        QVERIFY(!ceph.isTraced());
        QCOMPARE(ceph.getKVATag(kKey, false)->getMeasurements().first().getValue(), 26.458332f * (0.2f / 0.26458332f));

        const QStringList requests = readRequestLog(m_requestLog);
        // Gives the place of the first request with this start, or -1. The parameters after the
        // path are part of the line, so a file name can be matched too.
        auto indexOf = [&requests](const QString& start) {
            for (int i = 0; i < requests.size(); ++i)
                if (requests.at(i).startsWith(start))
                    return i;
            return -1;
        };
        // Simulation deletion, thumbnail, calibration tag, tag info, image record, in that order.
        const QString all = requests.join(QLatin1Char('\n'));
        const int simulation = indexOf(QStringLiteral("DELETE /api/v1/zezedor/vtostodata/"));
        const int thumbnail = indexOf(QStringLiteral("POST /api/v1/fs/filesbychartno attachedFileName=20240201t_0001_rs20240201_1.jpg"));
        // The demo clinic holds the image's calibration tag already: it is replaced, else uploaded.
        int x9Tag = indexOf(QStringLiteral("POST /api/v1/fs/filesforupdate attachedFileName=20240201_0001.") + x9Suffix);
        if (x9Tag < 0)
            x9Tag = indexOf(QStringLiteral("POST /api/v1/fs/filesbychartno attachedFileName=20240201_0001.") + x9Suffix);
        const int tagFile = indexOf(QStringLiteral("POST /api/v1/fs/filesbychartno attachedFileName=20240201_0001_rs20240201_1.kavrtag"));
        const int record = indexOf(QStringLiteral("PUT /api/v1/zezedor/recordsetimages"));
        // The chain also proves that each request was sent: the first index is at least 0 and each
        // following one is larger, so a missing request with its -1 breaks the chain.
        QVERIFY2(simulation >= 0 && simulation < thumbnail, qPrintable(all));
        QVERIFY2(thumbnail < x9Tag, qPrintable(all));
        QVERIFY2(x9Tag < tagFile, qPrintable(all));
        QVERIFY2(tagFile < record, qPrintable(all));
        // Loaded anew, because the list held in memory could be empty without the server having
        // deleted anything.
        m_data->loadRecordsetVTOSTODataListFromServer(kKey);
        QVERIFY(m_data->getRecordsetVTOSTODataList(kKey).isEmpty());

        // The server now holds the new calibration and the cleared traced flag.
        kalvora::CRecordsetData reader(&m_client);
        reader.setChartNo(kChart);
        reader.loadRecordsetImagesFromServer(kKey);
        QVERIFY(!reader.getRecordsetImageByFileName(kKey, QStringLiteral("20240201_0001.dcm")).isTraced());
    }

    // The counterpart for a photo: the same removed overlays neither clear the traced flag nor
    // delete simulations, since those belong to the cephalogram.
    void applyLeavesPhotosAlone()
    {
        CRecordsetImage photo = m_data->getRecordsetImageByFileName(kKey, QStringLiteral("20240201_0002.jpg"));
        QVERIFY(photo.getKVATag(kKey, false));
        if (!photo.getX9Tag(false))
            QVERIFY(photo.createX9Tag());
        photo.setTraced(true);
        SImageEditResult result {};
        QVERIFY(result.backup(photo, kKey));
        result.bOverlaysRemoved = true;
        QFile::remove(m_requestLog);
        QVERIFY(result.apply(photo, kKey));
        QVERIFY(photo.isTraced());
        QVERIFY(!result.bTracingRemoved);
        QVERIFY(indexOfPrefix(readRequestLog(m_requestLog), QStringLiteral("DELETE /api/v1/zezedor/vtostodata/")) < 0);
    }

    // OK stores what the run changed and nothing else: the calibration in
    // the imaging-family tag alone, a turned picture's tag info and
    // thumbnail; the image record only when one of its fields changed. The
    // tabs hear of every change, with the new tags and thumbnail.
    void applyStoresOnlyWhatChanged_data()
    {
        // The three flags say what the run changes, and stored lists what must be sent for it, in
        // order. From the rows, TAG is the calibration, THM the thumbnail and OTG the tag info.
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<bool>("traced");
        QTest::addColumn<QStringList>("stored"); // file kinds sent, or "PUT <path>", in order
        const QString record = QStringLiteral("PUT /api/v1/zezedor/recordsetimages");
        QTest::newRow("nothing") << false << false << false << QStringList();
        QTest::newRow("calibration") << true << false << false << QStringList {QStringLiteral("TAG")};
        QTest::newRow("turned") << false << true << false << QStringList {QStringLiteral("THM"), QStringLiteral("OTG")};
        QTest::newRow("traced flag") << false << false << true << QStringList {record};
        // Both changes together send the union of the two rows above, in the order used for the
        // cephalogram: thumbnail, calibration, tag info. No record follows, as none of its fields
        // changed.
        QTest::newRow("calibration and turned")
            << true << true << false << QStringList {QStringLiteral("THM"), QStringLiteral("TAG"), QStringLiteral("OTG")};
    }
    void applyStoresOnlyWhatChanged()
    {
        QFETCH(bool, calibrated);
        QFETCH(bool, turned);
        QFETCH(bool, traced);
        QFETCH(QStringList, stored);
        const QString name = QStringLiteral("20240201_0002.jpg");
        CRecordsetImage photo = m_data->getRecordsetImageByFileName(kKey, name);
        const QSharedPointer<CTagInfo> tagInfo = photo.getKVATag(kKey, false);
        QVERIFY(tagInfo);
        QVERIFY(photo.getX9Tag(false));
        SImageEditResult result {};
        // Taken before any change, so that apply() can tell what differs from the start.
        QVERIFY(result.backup(photo, kKey));
        if (calibrated) {
            // Two rows calibrate the same photo on the same server. Picking the value that is not
            // held yet, 0.3 or else 0.25, makes it a real change each time.
            const double spacing = photo.getX9Tag(false)->getPixelSpacing().first == 0.3 ? 0.25 : 0.3;
            photo.getX9Tag(false)->setPixelSpacing(qMakePair(spacing, spacing));
            photo.getX9Tag(false)->setCalibarationSate(ECalibrationState::UserCalibration);
            result.bCalibrationChanged = true;
        }
        QImage thumbnail;
        if (turned) {
            // As the dialog stores a turn: the tag info's Rotate and a new thumbnail.
            kalvora::CTagImageInitial initial = tagInfo->getImageInitial();
            kalvora::CTagTransform rotate;
            rotate.setType(QStringLiteral("Rotate"));
            // Adds to the last stored turn, as rows before this one may have left one: the first
            // turn gives 90 and the next 180.
            rotate.setAngle(initial.getTransforms().isEmpty() ? 90.0f : initial.getTransforms().last().getAngle() + 90.0f);
            initial.addTransform(rotate);
            tagInfo->setImageInitial(initial);
            thumbnail = testPicture().transformed(QTransform().rotate(90)).scaled(180, 180, Qt::KeepAspectRatio);
            photo.setThumbnailImage(thumbnail);
        }
        // Switched and not set, so the record changes whatever flag the photo came with.
        if (traced)
            photo.setTraced(!photo.isTraced());
        // Spy and cleared log start here, after the preparation, so both see apply() alone.
        QSignalSpy updated(m_data, &kalvora::CRecordsetData::signalRecordsetImageUpdated);
        m_stand.clearRequests();

        QStringList failed;
        QVERIFY2(result.apply(photo, kKey, &failed), qPrintable(failed.join(QLatin1Char(','))));
        QStringList sent;
        for (const QJsonObject& entry : m_stand.requests()) {
            // Requests that only read are passed over; the test is about what gets stored.
            if (!ktest::isStoringRequest(entry))
                continue;
            // Uploads carry a file type and are listed by it. Other requests have none and are
            // listed by method and path, the form used for the record in the data rows.
            const QString kind = entry.value(QStringLiteral("fields")).toObject().value(QStringLiteral("fileType")).toString();
            sent << (kind.isEmpty() ? entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                                          + entry.value(QStringLiteral("path")).toString()
                                    : kind);
        }
        QCOMPARE(sent, stored);
        // One signal for the whole run, however many files were stored, and none when nothing
        // changed.
        QCOMPARE(updated.count(), stored.isEmpty() ? 0 : 1);
        // Fetched again from m_data, to see that the shared data took over the new flag, thumbnail
        // and calibration and did not keep the old ones.
        CRecordsetImage held = m_data->getRecordsetImageByFileName(kKey, name);
        QCOMPARE(held.isTraced(), photo.isTraced());
        if (turned)
            QCOMPARE(held.cachedThumbnailImage(), thumbnail);
        if (calibrated)
            QCOMPARE(held.getX9Tag(false)->getPixelSpacing(), photo.getX9Tag(false)->getPixelSpacing());
        QVERIFY(!QFile::exists(backupPath(photo)));
    }

    // Each step that fails must be named in the list while the others are still tried: the tag
    // info comes first, and the image record is reported as well.
    void applyReportsFailedSteps()
    {
        CRecordsetImage photo = m_data->getRecordsetImageByFileName(kKey, QStringLiteral("20240201_0002.jpg"));
        QVERIFY(photo.getKVATag(kKey, false));
        if (!photo.getX9Tag(false))
            QVERIFY(photo.createX9Tag());
        SImageEditResult result {};
        QVERIFY(result.backup(photo, kKey));
        // Without a change there would be nothing to store and so no step that could fail.
        photo.getKVATag(kKey, false)->setName(QStringLiteral("changed while the server is away"));
        kprestclient::CHttpClient away;
        // A local port on which no server is expected to answer, so each request fails.
        away.setBaseUrl(QStringLiteral("http://127.0.0.1:9"));
        kalvora::CCommonstore::getInstance().setHttpClient(&away);
        kalvora::CRecordsetData awayData(&away);
        // Both the client and the data object of the shared store are swapped, so that no step can
        // reach the test server by the other one.
        kalvora::CCommonstore::getInstance().setRecordsetData(&awayData);
        QStringList failed;
        const bool ok = result.apply(photo, kKey, &failed);
        // Put back before the checks, because a failed check leaves the function at once and the
        // store would keep pointing at two local objects that no longer exist.
        kalvora::CCommonstore::getInstance().setRecordsetData(m_data);
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        QVERIFY(!ok);
        QVERIFY2(failed.contains(QStringLiteral("tag info")), qPrintable(failed.join(QLatin1Char(','))));
        QVERIFY(failed.contains(QStringLiteral("image record")));
        // The backup goes even when steps failed; a file left behind would be taken as the first
        // backup at the next opening.
        QVERIFY(!QFile::exists(backupPath(photo)));
    }

    // Looks up partners by modality within one recordset. Kinds without a counterpart give an
    // image with an empty file name, which is the sign for "none".
    void partnersAndKinds()
    {
        QCOMPARE(kalvora::partnerCephOfPhoto(QStringLiteral("Photo_Lateral"), kKey).getFileName(),
                 QStringLiteral("20240201_0001.dcm"));
        QCOMPARE(kalvora::pairedPhoto(QStringLiteral("Cephalo_Lateral"), kKey).getFileName(),
                 QStringLiteral("20240201_0002.jpg"));
        QVERIFY(kalvora::partnerCephOfPhoto(QStringLiteral("Photo_A45"), kKey).getFileName().isEmpty());
        QVERIFY(kalvora::partnerPhotoOfCeph(QStringLiteral("Panorama"), kKey).getFileName().isEmpty());

        // A PA photo finds the first PA cephalogram of its recordset.
        const SRecordsetKey progress(QDate(2024, 8, 20), 1);
        m_data->loadRecordsetImagesFromServer(progress);
        // The usual recordset has only a lateral cephalogram, so a PA one is added to another
        // recordset. The lookup reads the loaded list, hence the loading before and after.
        CRecordsetImage pa(QStringLiteral("Cephalo_PA"), QDateTime::currentDateTime(),
                           QStringLiteral("20240201_0001.dcm"), false, QDateTime(), QString());
        QCOMPARE(m_data->addRecordsetImageToServer(progress, pa), 0);
        m_data->loadRecordsetImagesFromServer(progress);
        QCOMPARE(kalvora::partnerCephOfPhoto(QStringLiteral("Photo_PA"), progress).getFileName(),
                 QStringLiteral("20240201_0001.dcm"));
        QCOMPARE(kalvora::pairedCephalogram(QStringLiteral("Photo_PA"), progress).getModality(),
                 QStringLiteral("Cephalo_PA"));

        // Goes past both ends of the range, so 10 and 17 must be refused and 11 to 16 accepted; -1
        // covers a kind below zero.
        for (int kind = -1; kind <= 40; ++kind)
            QCOMPARE(kalvora::needsCalibration(kind), kind >= 11 && kind <= 16);
    }

private:
    // Short form for tests that use the view only once; in others a local variable of the same
    // name hides it.
    static viewdeck::CView2D* view(CImageEditDialog& dialog) { return viewOf(dialog); }
    // The dialog's tool bar holds several bars, so each is asked for the id until one knows it.
    // The result is null when none does or when the widget is no button, and callers have to check
    // it before clicking.
    static QAbstractButton* toolButton(CImageEditDialog& dialog, int id)
    {
        for (CUIFXToolBarEx* bar : dialog.toolBar()->findChildren<CUIFXToolBarEx*>()) {
            if (QAction* action = bar->findAction(id))
                return qobject_cast<QAbstractButton*>(bar->widgetForAction(action));
        }
        return nullptr;
    }
    // Grabbing renders a new frame, so the answer shows the state after the last click and not an
    // older picture.
    static QString cornersShown(CImageEditDialog& dialog) { return cornersOf(dialog.viewWidget()->grabFramebuffer()); }
    static int indexOfPrefix(const QStringList& lines, const QString& prefix)
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(prefix))
                return i;
        return -1;
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its meta-object
// code has to be included after it; without that include the program would not link.
KALVORA_TEST_MAIN(TestImageEdit)
#include "test_imageedit.moc"

