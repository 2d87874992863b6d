// The image-tool shortcuts in a real window, and a 2D view rendered with its
// patient line swapped for the text the export must show.
#include "canonymizepatientinfo.h"
#include "controller/cviewcontroller2d.h"
#include "cshortcut.h"
#include "ctestenvironment.h"
#include "cviewdeckhelperobj.h"
#include "hub/ccommonstore.h"
#include "layout/tile.h"
#include "modaldriver.h"
#include "patient/cpatientdata.h"
#include "printedscene.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "view/cview2d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QQuickItem>
#include <QRadioButton>
#include <QShortcut>
#include <QtTest>

using namespace kalvora;
using viewdeck::CView2D;
using viewdeck::SOverlayInfo;

namespace {

// The name the view stores the patient line under; the row "another name" below uses "PatientInfo"
// to show that an overlay under a different name is not touched.
const QString kOverlay = QStringLiteral("PatientInfoOverlay");

// A complete patient line: the text type, the expected name, one text and one point. The tests of
// the swap use it as it is, while unusableOrHiddenOverlayIsLeftAlone starts from it and replaces
// fields to make it unusable.
SOverlayInfo patientOverlay(const QString& text)
{
    SOverlayInfo info;
    info.type = viewdeck::OverlayTextInfo;
    info.strName = kOverlay;
    info.texts = {text};
    info.points = {QVector2D(10, 10)};
    return info;
}

// A key event as the window system sends it, auto-repeated or not.
void pressKey(QWidget* widget, bool press, int key, const QString& text, bool repeat)
{
    QTest::simulateEvent(widget, press, key, Qt::NoModifier, text, repeat);
}

} // namespace

// Each test builds its view through prepare() where it needs one, and compares the helper's
// captures with other captures of the same view. In captureImageWithPatientInfo the last argument
// selects the patient line: -1 leaves it as it is, 0 puts in the plain export text and 1 the
// anonymised one. The settings and the patient are shared by all tests through the common store.
class TestViewTools : public QObject
{
    Q_OBJECT

    CSettingData m_settings {nullptr};
    // The store is given the addresses of this member and of m_settings, so cleanupTestCase takes
    // them out again before the test object goes away.
    CPatientData m_patients {nullptr};
    // Owns the window of the current test; the pointer from view() is valid only until the next
    // prepare() or cleanup().
    std::unique_ptr<viewdeck::CWidget> m_widget;

    // Needs prepare() to have run, since it takes the first view of the widget.
    CView2D* view() const { return qobject_cast<CView2D*>(m_widget->views().first()); }
    // The view with a grey picture and, unless empty, the patient line.
    void prepare(const SOverlayInfo& overlay)
    {
        m_widget.reset(new viewdeck::CWidget);
        m_widget->resize(400, 300);
        m_widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
        QImage picture(300, 200, QImage::Format_ARGB32);
        picture.fill(Qt::darkGray);
        // The picture is 300 x 200, a ratio that makes the width the limit when it is fitted to a
        // portrait box.
        view()->addImage(viewdeck::SImageFileInfo{QString(), QStringLiteral("a"), QString()}, picture,
                         CView2D::KeepTransform);
        auto* c = qobject_cast<viewdeck::CViewController2D*>(view()->layoutTile()->controller());
        // The overlay item for the selected image need not exist as soon as the image is added, so
        // the event loop runs until it does; the patient line is added only after that.
        QTRY_VERIFY(c->overlayItem(c->images()->selectedImage()));
        // An overlay is left out only if both name and texts are empty. The row "no text" still
        // has a name, so it does reach the view.
        if (!overlay.strName.isEmpty() || !overlay.texts.isEmpty())
            view()->addPreviewOverlay(overlay);
    }
    QStringList overlayTexts() const { return view()->getOverlay(kOverlay).texts.toList(); }

private slots:
    // The patient needs a chart number and a name so that the anonymised text can differ from the
    // plain one. The closing check guards that: with equal texts, modes 0 and 1 would give the
    // same picture and the comparisons in the tests would prove nothing.
    void initTestCase()
    {
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("K0042"));
        patient.setFirstName(QStringLiteral("Mira"));
        patient.setLastName(QStringLiteral("Solberg"));
        m_patients.setPatientInfo(patient);
        CCommonstore::getInstance().setSettingData(&m_settings);
        CCommonstore::getInstance().setPatientData(&m_patients);
        QVERIFY(getPatientInfoText(true, true) != getPatientInfoText(false, true));
    }
    // Runs after each test function and after each data row, so no view carries over to the next.
    void cleanup() { m_widget.reset(); }
    void cleanupTestCase()
    {
        CCommonstore::getInstance().setSettingData(nullptr);
        CCommonstore::getInstance().setPatientData(nullptr);
    }

    void shortcutsOfTheWindow()
    {
        QWidget window;
        auto* child = new QWidget(&window);
        child->setFocusPolicy(Qt::StrongFocus);
        CShortcut shortcut(child);
        QCOMPARE(shortcut.parent(), child);
        QList<QKeySequence> keys;
        // Children are found in the order they were created, so the list compared below fixes the
        // order of the shortcuts as well as their keys.
        for (QShortcut* s : child->findChildren<QShortcut*>()) {
            keys << s->key();
            QCOMPARE(s->context(), Qt::WindowShortcut);
            QVERIFY(!s->autoRepeat());
        }
        // Enter is the key of the number pad and Return the main one, so both are needed, alone
        // and with Ctrl.
        QCOMPARE(keys, (QList<QKeySequence>{QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Space),
                                            QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return),
                                            QKeySequence(Qt::CTRL | Qt::Key_Enter),
                                            QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::Key_Z),
                                            QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
                                            QKeySequence(Qt::Key_Delete)}));

        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A shortcut with window context fires only while its window is active, so the keys must
        // wait for the activation.
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QSignalSpy fired(&shortcut, &CShortcut::signalShotcutActivated);
        // Held down: one press and its auto-repeats emit once.
        pressKey(child, true, Qt::Key_Space, QStringLiteral(" "), false);
        // With the first press this makes four press events for one held key, and the count below
        // must still be 1.
        for (int i = 0; i < 3; ++i)
            pressKey(child, true, Qt::Key_Space, QStringLiteral(" "), true);
        pressKey(child, false, Qt::Key_Space, QStringLiteral(" "), false);
        QCOMPARE(fired.count(), 1);
        QCOMPARE(fired.first().first().value<QKeySequence>(), QKeySequence(Qt::Key_Space));
        // Sent to the window and not to the child that owns the shortcuts: the window context
        // makes it fire all the same, taking the count from 1 to 2.
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fired.count(), 2);
        QCOMPARE(fired.last().first().value<QKeySequence>(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QTest::keyClick(&window, Qt::Key_Delete);
        QCOMPARE(fired.last().first().value<QKeySequence>(), QKeySequence(Qt::Key_Delete));
    }

    // The capture shows the export's text; afterwards the on-screen text is back.
    void patientLineSwappedForTheCapture()
    {
        // The text for the screen is asked for with false as second argument, the text for a
        // capture with true.
        const QString onScreen = getPatientInfoText(false, false);
        prepare(patientOverlay(onScreen));
        CViewdeckHelperObj helper;
        const QImage asIs = helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 1.0f, -1);
        QVERIFY(!asIs.isNull());

        // References: the view captured with each text put in by hand.
        QMap<int, QImage> reference;
        // The old overlay is deleted before the new one is added, so just one line stands under
        // the name. Mode 1 maps to getPatientInfoText(true, true), mode 0 to
        // getPatientInfoText(false, true).
        for (int mode : {0, 1}) {
            view()->deleteOverlaysInType(viewdeck::OverlayTextInfo, kOverlay);
            view()->addPreviewOverlay(patientOverlay(getPatientInfoText(mode == 1, true)));
            reference[mode] = view()->capturePaperImage(CView2D::CaptureWithOverlays, 1.0f);
        }
        // Back to the screen text, so that the helper has to do the swap itself and the text it
        // must restore is known.
        view()->deleteOverlaysInType(viewdeck::OverlayTextInfo, kOverlay);
        view()->addPreviewOverlay(patientOverlay(onScreen));
        // If both references looked alike, the loop below would pass even for a helper that
        // ignored the mode.
        QVERIFY(reference[1] != reference[0]);

        for (int mode : {0, 1}) {
            const QImage captured = helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 1.0f, mode);
            QCOMPARE(captured, reference[mode]);
            // Checked after each mode: the second capture starts from the restored text, and the
            // overlay must not stay hidden either.
            QCOMPARE(overlayTexts(), QStringList{onScreen});
            QVERIFY(view()->getOverlayVisible(kOverlay));
        }
        // As it is: the view's own capture now (the glyphs drawn since may have
        // moved the text's glyphs in the renderer's cache, so not the first picture).
        QCOMPARE(helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 1.0f, -1),
                 view()->capturePaperImage(CView2D::CaptureWithOverlays, 1.0f));
        // Without a view the result is a null image.
        QVERIFY(helper.captureImageWithPatientInfo(nullptr, CView2D::CaptureWithOverlays, 1.0f, 1).isNull());
    }

    // Prints and exports are laid out at one size whatever the window: in the
    // capture of the tile a window of 1280 x 800 gives and in that of 1920 x
    // 1080 the picture is as wide and the patient line as high, the text as
    // large as the view draws it times the capture's scale.
    void capturesKeepTheirSize()
    {
        // Both maps are keyed by the tile width and sorted by it, so first() is the tile of 1000
        // and last() that of 1640.
        QMap<int, QSize> pictures;
        QMap<int, double> texts;
        for (const QSize tile : {QSize(1000, 650), QSize(1640, 930)}) {
            prepare(patientOverlay(getPatientInfoText(false, false)));
            m_widget->resize(tile);
            // The resize reaches the tile through the layout, later than the call; a capture
            // before that would still measure the old size.
            QTRY_COMPARE(int(view()->layoutTile()->width()), tile.width());
            double pixels = 0;
            // Called with the root of the scene being captured. It walks the item tree with a list
            // as stack and keeps the greatest height of a visible label, measured in scene
            // coordinates so that scaling by parent items counts. The lambda writes to pixels by
            // reference, so pixels is declared before the watch and outlives it.
            const ktest::CPrintedSceneWatch watch([&pixels](QQuickItem* root, float) {
                QList<QQuickItem*> open {root};
                while (!open.isEmpty()) {
                    QQuickItem* item = open.takeLast();
                    open << item->childItems();
                    if (item->objectName() == QLatin1String("labelText") && item->isVisible())
                        pixels = qMax(pixels, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).height());
                }
            });
            CViewdeckHelperObj helper;
            const QImage captured = helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 2.0f, -1);
            QVERIFY(!captured.isNull());
            pictures.insert(tile.width(), captured.size());
            texts.insert(tile.width(), pixels);
        }
        // The height starts at 0 and stays there if no label was met; two zeros would otherwise
        // pass as equal heights.
        QVERIFY(texts.first() > 0);
        QCOMPARE(pictures.first().width(), pictures.last().width());
        QVERIFY2(qAbs(texts.first() - texts.last()) < 0.5,
                 qPrintable(QStringLiteral("the text %1 px high at 1280 x 800, %2 px at 1920 x 1080")
                                .arg(texts.first())
                                .arg(texts.last())));
        // Laid out for a portrait page: the chart PDF's box of 660 x 960, twice.
        QCOMPARE(pictures.first().width(), 2 * 660);
    }

    // Each row but the last spoils one property of a usable overlay; the last keeps them all and
    // hides the overlay. The type travels as an int and is cast back to the enum in the test.
    void unusableOrHiddenOverlayIsLeftAlone_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("withPoint");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("another type") << int(viewdeck::OverlaySimpleText) << kOverlay << QStringList{"Name"} << true << false;
        QTest::newRow("another name") << int(viewdeck::OverlayTextInfo) << "PatientInfo" << QStringList{"Name"} << true << false;
        QTest::newRow("no text") << int(viewdeck::OverlayTextInfo) << kOverlay << QStringList{} << true << false;
        // The second text is not empty, which shows that the first one decides.
        QTest::newRow("empty first text") << int(viewdeck::OverlayTextInfo) << kOverlay << QStringList{"", "x"} << true << false;
        QTest::newRow("no point") << int(viewdeck::OverlayTextInfo) << kOverlay << QStringList{"Name"} << false << false;
        QTest::newRow("hidden") << int(viewdeck::OverlayTextInfo) << kOverlay << QStringList{"Name"} << true << true;
    }

    void unusableOrHiddenOverlayIsLeftAlone()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        QFETCH(bool, withPoint);
        QFETCH(bool, hidden);
        SOverlayInfo overlay = patientOverlay(QString());
        overlay.type = viewdeck::EOverlayType(type);
        overlay.strName = name;
        overlay.texts = texts.toVector();
        if (!withPoint)
            overlay.points.clear();
        prepare(overlay);
        if (hidden) {
            // Hidden only after prepare() has added it, as the visibility is set by name on the
            // overlay in the view.
            view()->setOverlayVisible(name, false);
            QVERIFY(!view()->getOverlayVisible(name));
        }
        const SOverlayInfo before = view()->getOverlay(name);
        const bool visible = view()->getOverlayVisible(name);
        CViewdeckHelperObj helper;
        // The untouched view is the reference: modes 0 and 1 must give the same pixels, so neither
        // text may have been put in.
        const QImage asIs = helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 1.0f, -1);
        for (int mode : {0, 1}) {
            QCOMPARE(helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 1.0f, mode), asIs);
            QCOMPARE(view()->getOverlay(name).texts, before.texts);
            QCOMPARE(view()->getOverlayVisible(name), visible);
        }
    }

    void anonymiseQuestion()
    {
        prepare(patientOverlay(getPatientInfoText(false, false)));
        auto* policy = m_settings.getSharingSettingData()->getPrivacyPolicy();
        CViewdeckHelperObj helper;
        // The expected pictures, taken with an explicit mode; captureImage below has to arrive at
        // one of them by itself.
        const QImage masked = helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 1.0f, 1);
        const QImage plain = helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 1.0f, 0);
        const QImage asIs = helper.captureImageWithPatientInfo(view(), CView2D::CaptureWithOverlays, 1.0f, -1);

        // Asked only when the export is anonymised by the privacy policy.
        policy->setUsePrivacyPolicySetting(false);
        QVERIFY(!isAnonymizeExport());
        // No driver waits for a dialog here, and the picture must equal the one with the line left
        // as it is.
        QCOMPARE(helper.captureImage(view(), CView2D::CaptureWithOverlays, 1.0f), asIs);

        policy->setUsePrivacyPolicySetting(true);
        policy->setUseAnonymizeExport(true);
        QVERIFY(isAnonymizeExport());
        struct SAnswer { bool accept = false; bool anonymise = false; };
        // Accepted with and without anonymising, then cancelled with anonymising chosen: the null
        // image in the last case shows that Cancel outweighs the radio button.
        for (SAnswer answer : {SAnswer{true, true}, SAnswer{true, false}, SAnswer{false, true}}) {
            CModalDriver driver;
            // Set up before the capture, because the modal question holds captureImage until it is
            // answered. Any other widget is turned down with false.
            driver.expect([answer](QWidget* w) {
                auto* question = qobject_cast<CAnonymizePatientInfo*>(w);
                if (!question)
                    return false;
                question->findChild<QRadioButton*>(answer.anonymise ? QStringLiteral("rdoAnonymizeUse")
                                                                    : QStringLiteral("rdoAnonymizeNotUse"))
                    ->setChecked(true);
                auto* box = question->findChild<QDialogButtonBox*>();
                box->button(answer.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
                return true;
            });
            const QImage captured = helper.captureImage(view(), CView2D::CaptureWithOverlays, 1.0f);
            // Shows that the question did come up and was answered.
            QVERIFY(!driver.pending());
            if (!answer.accept)
                QVERIFY(captured.isNull());
            else
                QCOMPARE(captured, answer.anonymise ? masked : plain);
        }
        // The caller may ask itself, whatever the policy.
        policy->setUsePrivacyPolicySetting(false);
        CModalDriver driver;
        driver.expect([](QWidget* w) {
            auto* question = qobject_cast<CAnonymizePatientInfo*>(w);
            if (question)
                question->reject();
            return question != nullptr;
        });
        // The last argument asks for the question although the policy is off; rejecting it again
        // gives a null image.
        QVERIFY(helper.captureImage(view(), CView2D::CaptureWithOverlays, 1.0f, true).isNull());
        QVERIFY(!driver.pending());
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it.
KALVORA_TEST_MAIN(TestViewTools)
#include "test_viewtools.moc"
