// The analysis tab's control-panel items offscreen, on fixture definitions:
// tracing buttons, guides, the landmark list and the measurement list.
#include "analysisfixture.h"
#include "ccontrolitemlandmarkguide.h"
#include "ccontrolitemlandmarklist.h"
#include "ccontrolitemmeasurementguide.h"
#include "ccontrolitemmeasurementlist.h"
#include "ccontrolitemtracing.h"
#include "cmarkeditemdelegate.h"
#include "ctestenvironment.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QSignalSpy>
#include <QApplication>
#include <QtTest>

using analysistest::CAnalysisFixture;

namespace {

// Texts in row order, so one comparison checks the content, the order and the number of rows.
QStringList shownTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Looks through the whole widget tree by object name and type. A wrong name or a wrong type gives
// null, with the name in the log, so renaming a widget in an item shows up here.
template <class T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Closes the next popup menu, choosing its first action when `choose` is set.
void answerNextMenu(bool choose, bool* shown)
{
    // Has to be called before the menu opens: the timer then fires while the menu is up, even if
    // opening it blocks in a nested event loop. The flag is written about 50 ms later through the
    // pointer, so the caller keeps it alive and lets events run before reading it.
    QTimer::singleShot(50, [choose, shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        *shown = menu && menu->objectName() == QLatin1String("ContextMenu");
        // Without a menu the flag has already been set to false, which is the answer the negative
        // cases wait for.
        if (!menu)
            return;
        // The action is triggered while the menu still exists; trigger() by itself does not close
        // a popup, hence the close() in both cases.
        if (choose && !menu->actions().isEmpty())
            menu->actions().first()->trigger();
        menu->close();
    });
}

} // namespace

// QtTest runs the private slots in the order of their declaration. Those that need definitions
// build their own fixture and items, so no marks or traced names pass from one test to the next.
class TestAnalysisItems : public QObject
{
    Q_OBJECT

private slots:
    void tracingButtons();
    void landmarkGuide();
    void measurementGuideDisplay();
    void measurementGuideTyping();
    void measurementGuideButtons();

    // The landmark list, from its row order to signals, marks, menu and colours.
    void allLandmarks();
    void simpleLandmarks();
    void simulationSets();
    void frontalArrangement();
    void missingAnchor();
    void selectionSignals();
    void markingAndMoving();
    void remarkMenu();
    void delegateColours();

    // The measurement list, whose rows keep their mark in role 257 and not in 258 as the landmark
    // rows do.
    void measurementRows();
    void measurementSelection();
    void measurementCurrentAndLater();
    void measureAgainMenu();
};

// Needs no fixture: the buttons are checked without any definitions in the hub. Start is clicked
// twice to show that a click does not switch the button off; enabling is left to the owner through
// the setters.
void TestAnalysisItems::tracingButtons()
{
    CControlitemTracing item;
    QCOMPARE(item.objectName(), QStringLiteral("CControlitemTracing"));
    auto* nimbrel = child<QPushButton>(&item, "btnControlTracingNimbrel");
    auto* start = child<QPushButton>(&item, "btnControlTracingStart");
    auto* end = child<QPushButton>(&item, "btnControlTracingEnd");
    QVERIFY(nimbrel && start && end);
    QVERIFY(nimbrel->isEnabled() && start->isEnabled() && end->isEnabled());
    QSignalSpy tracing(&item, &CControlitemTracing::signalTracingWithNIMBREL);
    QSignalSpy started(&item, &CControlitemTracing::signalStartTracing);
    QSignalSpy ended(&item, &CControlitemTracing::signalEndTracing);
    nimbrel->click();
    start->click();
    start->click();
    end->click();
    QCOMPARE(tracing.count(), 1);
    QCOMPARE(started.count(), 2);
    QCOMPARE(ended.count(), 1);

    // The three switches are independent: they go off one after the other, and each check also
    // looks at buttons that have to stay on.
    item.setEndTracingEnabled(false);
    QVERIFY(!end->isEnabled() && start->isEnabled() && nimbrel->isEnabled());
    item.setStartTracingEnabled(false);
    QVERIFY(!start->isEnabled() && nimbrel->isEnabled());
    item.setTracingWithNIMBRELEnabled(false);
    QVERIFY(!nimbrel->isEnabled());
    QCOMPARE(item.maximumWidth(), 282);
}

// Covers both guide boxes and showDescriptionImage(), called directly with raw bytes. The box is
// 240 × 240, and a picture is scaled up or down to fit it with its aspect kept.
void TestAnalysisItems::landmarkGuide()
{
    CAnalysisFixture fixture;
    CControlitemLandmarkGuide guide;
    auto* label = child<QLabel>(&guide, "lblControlLangmarkGuide");
    guide.show();
    QCOMPARE(guide.size(), QSize(240, 240));
    const QString modality = QStringLiteral("Cephalo_Lateral");
    guide.showGuide(modality, QStringLiteral("S"));
    QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
    // The width limits: 240 / 100 = 2.4 is less than 240 / 50 = 4.8, so both sides grow by 2.4.
    QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), QSize(240, 120));   // 100 × 50, aspect kept
    QCOMPARE(label->pixmap(Qt::ReturnByValue).toImage().pixel(10, 10), qRgb(255, 0, 0));

    // One without an image: the box says so instead of showing S's picture;
    // an unknown name changes nothing, a picture shows again.
    guide.showGuide(modality, QStringLiteral("Gn"));
    // Both are checked because the old pixmap has to go when the text comes. The text uses the
    // label (Gnathion), not the name asked for (Gn).
    QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(label->text(), QStringLiteral("No guide picture for Gnathion."));
    guide.showGuide(modality, QStringLiteral("Nowhere"));
    // An unknown name leaves the box alone, so the message is still Gnathion's.
    QCOMPARE(label->text(), QStringLiteral("No guide picture for Gnathion."));
    guide.showGuide(modality, QStringLiteral("S"));
    QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), QSize(240, 120));
    // The reverse change: the message has to be gone once a picture is shown again.
    QVERIFY(label->text().isEmpty());
    guide.showGuide(modality, QStringLiteral("N"));         // bytes that do not decode
    QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(label->text(), QStringLiteral("No guide picture for Nasion."));

    // Pictures from the server past the bound are not decoded: a 29-byte GIF
    // of a 16383 x 16383 screen, a PNG whose header claims 16000 x 16000; a
    // small one is shown, again from what was kept.
    QByteArray gif("GIF89a\xff\x3f\xff\x3f\x00\x00\x00", 13);
    // The explicit lengths, 13 and 16, keep the zero bytes inside the literals; without them the
    // array would end at the first zero. Together they make the 29 bytes.
    gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 16);
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(small.save(&buffer, "PNG"));
    QByteArray claimed = png;
    // Offset 16 is where a PNG's width and height begin: 8 bytes of signature, 4 of chunk length
    // and 4 of chunk type come before. Eight bytes replace eight, so the rest of the file keeps
    // its place.
    claimed.replace(16, 8, QByteArray("\x00\x00\x3e\x80\x00\x00\x3e\x80", 8));
    const struct {
        QByteArray bytes;
        bool shown = false;
    } pictures[] = {{gif, false}, {claimed, false}, {png, true}, {png, true}};
    // The refused pictures come first, while the label has no pixmap after Nasion's failed image,
    // so a pixmap found there could only be theirs. The valid one is given twice to cover the kept
    // copy too.
    for (const auto& picture : pictures) {
        showDescriptionImage(label, picture.bytes);
        QCOMPARE(!label->pixmap(Qt::ReturnByValue).isNull(), picture.shown);
    }
    QCOMPARE(label->pixmap(Qt::ReturnByValue).toImage().pixel(10, 10), qRgb(0, 0, 255));

    CControlitemMeasurementGuide measurement;
    measurement.show();
    auto* picture = child<QLabel>(&measurement, "lblControlMeasurementGuide");
    measurement.showGuide(QStringLiteral("ModelPhoto"), QStringLiteral("PMBAW"));
    QVERIFY(!picture->pixmap(Qt::ReturnByValue).isNull());
    // Here the height limits: 240 / 120 = 2 is less than 240 / 60 = 4, so 60 × 120 becomes 120 ×
    // 240.
    QCOMPARE(picture->pixmap(Qt::ReturnByValue).size(), QSize(120, 240));
    measurement.showGuide(QStringLiteral("ModelPhoto"), QStringLiteral("Something else"));
    QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(picture->text(), QStringLiteral("No guide picture for Other."));
}

// setMeasurement() shows the stored length times the scale over 100, with two decimals, and
// decides whether calibration is offered. It must not count as typing, so the change signal stays
// silent throughout.
void TestAnalysisItems::measurementGuideDisplay()
{
    CAnalysisFixture fixture;
    CControlitemMeasurementGuide guide;
    auto* edit = child<QLineEdit>(&guide, "edtControlValue");
    auto* update = child<QPushButton>(&guide, "btnControlUpdateCalibration");
    QVERIFY(!update->isEnabled());
    QVERIFY(!child<QPushButton>(&guide, "btnControlPrev")->isEnabled());
    QSignalSpy changed(&guide, &CControlitemMeasurementGuide::signalMeasurementValueChanged);

    guide.setMeasurement(QStringLiteral("PMBAW"), 12.345f, true);
    // At scale 100 the value is only rounded; as a float 12.345 lies a little above the half, so
    // it reads 12.35.
    QCOMPARE(edit->text(), QStringLiteral("12.35"));
    QVERIFY(update->isEnabled());
    fixture.setImageScale(50);   // read afresh at each display
    guide.setMeasurement(QStringLiteral("PMBAW"), 12.345f, true);
    // 12.345 × 50 / 100 = 6.1725, shown with two decimals.
    QCOMPARE(edit->text(), QStringLiteral("6.17"));
    // Had the display reported a change, the receiver would get back, as user input, a value it
    // had just set.
    QCOMPARE(changed.count(), 0);

    // Calibration needs a name, a positive value and a drawn measurement. This call and the next
    // two each drop one of these and keep the other two.
    guide.setMeasurement(QString(), 12.0f, true);
    QVERIFY(!update->isEnabled());
    guide.setMeasurement(QStringLiteral("PMBAW"), 0.0f, true);
    QVERIFY(!update->isEnabled());
    guide.setMeasurement(QStringLiteral("PMBAW"), 3.0f, false);
    QVERIFY(!update->isEnabled());
    // Not measured yet: no value rather than 0.00.
    guide.setMeasurement(QStringLiteral("PMBAW"), -1.0f, true);
    // The call before left 1.50 in the field (3.0 at scale 50), so an empty text shows that the
    // old value was removed.
    QVERIFY(edit->text().isEmpty());
    QVERIFY(!update->isEnabled());
    QCOMPARE(changed.count(), 0);
}

// The reverse of the display: typed text is divided by the scale before it leaves the item, so 5
// typed at scale 50 goes out as 5 / 0.5 = 10.
void TestAnalysisItems::measurementGuideTyping()
{
    CAnalysisFixture fixture;
    fixture.setImageScale(50);
    CControlitemMeasurementGuide guide;
    auto* edit = child<QLineEdit>(&guide, "edtControlValue");
    auto* update = child<QPushButton>(&guide, "btnControlUpdateCalibration");
    QSignalSpy changed(&guide, &CControlitemMeasurementGuide::signalMeasurementValueChanged);
    QSignalSpy calibrate(&guide, &CControlitemMeasurementGuide::signalMeasurementUpdateCalibration);

    // Not drawn: a valid value is passed on but offers no calibration.
    guide.setMeasurement(QStringLiteral("PMBAW"), 3.0f, false);
    // setText() stands for the user's typing; it raises the line edit's textChanged but not
    // textEdited, so a guide listening only to the latter would miss it.
    edit->setText(QStringLiteral("5"));
    QCOMPARE(changed.count(), 1);
    // takeFirst() also empties the spy, so the later counts start from zero.
    QCOMPARE(changed.takeFirst().at(0).toFloat(), 10.0f);
    QVERIFY(!update->isEnabled());

    // The same text is typed again after a display: showing 3.0 has replaced the 5 by 1.50, so the
    // second setText() is a real change.
    guide.setMeasurement(QStringLiteral("PMBAW"), 3.0f, true);
    edit->setText(QStringLiteral("5"));
    QCOMPARE(changed.takeFirst().at(0).toFloat(), 10.0f);
    QVERIFY(update->isEnabled());
    update->click();
    QCOMPARE(calibrate.count(), 1);
    QCOMPARE(calibrate.first().at(0).toString(), QStringLiteral("PMBAW"));
    // The signal carries the converted length, 10, and not the 5 that stands in the field.
    QCOMPARE(calibrate.first().at(1).toFloat(), 10.0f);

    // Outside 0.001 … 10000 once the scale is out: nothing, button off, value kept.
    for (const char* text : {"0", "abc", "5000.5", "0.0001"}) {
        // Zero and 0.0001 / 0.5 = 0.0002 are too small, "abc" is no number, and 5000.5 / 0.5 =
        // 10001 is too large. The first text finds the button enabled, so it shows the switching
        // off; the others show that it stays off.
        edit->setText(QString::fromLatin1(text));
        QVERIFY2(!update->isEnabled(), text);
    }
    QCOMPARE(changed.count(), 0);
    edit->setText(QStringLiteral("4999.9"));   // 9999.8 after the scale
    QCOMPARE(changed.count(), 1);

    int position = 0;
    // Group separators are refused outright instead of being left as an unfinished entry.
    // validate() takes the text and the position by reference, hence the two variables.
    QString grouped = QStringLiteral("1,000");
    QCOMPARE(edit->validator()->validate(grouped, position), QValidator::Invalid);
}

// Checks the order within one click: the signal goes out first, then the item switches calibration
// off. Receivers move to another measurement in that signal, and their setMeasurement() may switch
// the button on.
void TestAnalysisItems::measurementGuideButtons()
{
    CAnalysisFixture fixture;
    CControlitemMeasurementGuide guide;
    auto* prev = child<QPushButton>(&guide, "btnControlPrev");
    auto* next = child<QPushButton>(&guide, "btnControlNext");
    auto* update = child<QPushButton>(&guide, "btnControlUpdateCalibration");
    guide.setPrevEnabled(true);
    guide.setNextEnabled(true);
    QVERIFY(prev->isEnabled() && next->isEnabled());
    // The receiver enables calibration; the item disables it afterwards.
    QStringList order;
    // Connected directly, so the lambda runs inside click() and sees the button before the item's
    // own step that follows the signal.
    connect(&guide, &CControlitemMeasurementGuide::signalMeasurementNext, &guide, [&] {
        order << QStringLiteral("next");
        guide.setMeasurement(QStringLiteral("PMBAW"), 4.0f, true);
        order << (update->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    });
    QSignalSpy previous(&guide, &CControlitemMeasurementGuide::signalMeasurementPrev);
    next->click();
    // "enabled" comes from inside the handler, while the check after the click finds the button
    // off. Were the button switched off before the signal, the handler's call would leave it on.
    QCOMPARE(order, (QStringList{"next", "enabled"}));
    QVERIFY(!update->isEnabled());
    // Switched on again, else the check after the previous-button click would pass without that
    // click doing anything.
    guide.setMeasurement(QStringLiteral("PMBAW"), 4.0f, true);
    prev->click();
    QCOMPARE(previous.count(), 1);
    QVERIFY(!update->isEnabled());
    guide.setPrevEnabled(false);
    QVERIFY(!prev->isEnabled());
}

// Covers the filling of the list in "all" mode, the data kept in each row, and clicks by a real
// mouse event. Filling also selects a row and signals it, because nothing is traced yet.
void TestAnalysisItems::allLandmarks()
{
    CAnalysisFixture fixture;
    CControlitemLandmarkList list;
    QVERIFY(!list.isSimpleLandmarkMode());
    QVERIFY(!child<QCheckBox>(&list, "chkSuperimposition")->isEnabled());
    QSignalSpy selected(&list, &CControlitemLandmarkList::signalSelectLandmark);
    list.setAllLandmarkList(QStringLiteral("Cephalo_Lateral"));
    // Types 1, 8, 4; Gonion after Corpus Left, Gnathion after Pogonion, outlines
    // "Maxilla" … last; "extra1" is no exact match and keeps its place.
    QCOMPARE(shownTexts(list.getList()),
             (QStringList{"Sella", "Nasion", "Pogonion", "Gnathion", "Corpus Left", "Gonion", "Menton", "Point A",
                          "B", "Soft-tissue profile", "extra1", "Maxilla", "Symphysis", "Cranial Fossa"}));
    // Role 258 is the traced mark, 0 here, and 261 the label. Role 260 is the name under which the
    // other tests trace and look up landmarks; for Sella it reads the same as 257.
    const QListWidgetItem* row = list.getList()->item(0);
    QCOMPARE(row->data(257).toString(), QStringLiteral("S"));
    QCOMPARE(row->data(258).toInt(), 0);
    QCOMPARE(row->data(259).toInt(), 1);
    QCOMPARE(row->data(260).toString(), QStringLiteral("S"));
    QCOMPARE(row->data(261).toString(), QStringLiteral("Sella"));
    QCOMPARE(list.getList()->currentRow(), 0);
    // At least one signal, not exactly one: how often the selection is reported while the rows are
    // filled is left open, and only the last report counts.
    QVERIFY(selected.count() >= 1);
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("S"));
    QCOMPARE(selected.last().at(1).toString(), QStringLiteral("S"));

    // A click on another row selects its landmark once; a click on the row
    // already current selects it again (the view may have another selected).
    list.resize(300, 600);
    list.show();
    // Mouse events go to real positions, so the list must be on screen and its rows laid out
    // before visualItemRect() is of use.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QListWidget* rows = list.getList();
    // The rectangle is in viewport coordinates, so the click is sent to the viewport and not to
    // the list widget around it.
    const auto clickRow = [rows](int row) {
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                          rows->visualItemRect(rows->item(row)).center());
    };
    // Drops the signals of the filling, so that the counts below belong to the clicks.
    selected.clear();
    clickRow(1);
    QCOMPARE(rows->currentRow(), 1);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("N"));
    // Two clicks on one spot within the double-click interval would arrive as a double click;
    // waiting longer keeps the second one a click of its own.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    clickRow(1);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("N"));
    list.hide();

    // Other modalities keep the registry's order and rows of every listed type.
    list.setAllLandmarkList(QStringLiteral("Cephalo_SMV"));
    QStringList registryOrder;
    for (const kalvora::CLandmark* landmark :
         fixture.registry()->getLandmarksByModality(QStringLiteral("Cephalo_SMV"), kalvora::CLandmark::eHardTissue))
        registryOrder << landmark->getLabel();
    // Ten landmarks are defined for this modality; Mid and Deep are constructed ones and are
    // neither in this registry list nor among the rows.
    QCOMPARE(registryOrder.size(), 8);
    QCOMPARE(shownTexts(list.getList()), registryOrder);
}

// In "simple" mode the rows come from one analysis. Without an analysis name the list is empty, no
// row is current and nothing is signalled.
void TestAnalysisItems::simpleLandmarks()
{
    CAnalysisFixture fixture;
    CControlitemLandmarkList list;
    QSignalSpy selected(&list, &CControlitemLandmarkList::signalSelectLandmark);
    list.setSimpleLandmarkList(QStringLiteral("Cephalo_Lateral"), QString());
    QCOMPARE(list.getList()->count(), 0);
    QCOMPARE(list.getList()->currentRow(), -1);
    QCOMPARE(selected.count(), 0);

    list.setSimpleLandmarkList(QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"));
    // Steiner's four landmarks and four outlines that the analysis does not name itself. "extra1"
    // has the same definition type as Maxilla but is not added, so the type alone does not decide.
    QCOMPARE(shownTexts(list.getList()),
             (QStringList{"Sella", "Nasion", "Point A", "B", "Soft-tissue profile", "Maxilla", "Symphysis",
                          "Cranial Fossa"}));

    QSignalSpy simple(&list, &CControlitemLandmarkList::signalSimpleLandmark);
    QSignalSpy all(&list, &CControlitemLandmarkList::signalLandmarkAll);
    QSignalSpy checked(&list, &CControlitemLandmarkList::signalCheckedSimpleLandmarkSimulation);
    // A click by the user is signalled; compare setLandmarkMode() below, which changes the mode
    // silently.
    child<QRadioButton>(&list, "rdoControlLandmarkSimple")->click();
    QCOMPARE(simple.count(), 1);
    QVERIFY(list.isSimpleLandmarkMode());
    // click() does nothing on a disabled check box, so the boxes are enabled before the click
    // whose signal is counted.
    list.setExtraLandmarkChecksEnabled(true);
    child<QCheckBox>(&list, "chkProfilogram")->click();
    QCOMPARE(checked.count(), 1);
    child<QRadioButton>(&list, "rdoControlLandmarkAll")->click();
    QCOMPARE(all.count(), 1);
    // Going back to "all" disables the box but keeps its tick, so the choice is not lost with the
    // mode.
    QVERIFY(!child<QCheckBox>(&list, "chkProfilogram")->isEnabled());
    QVERIFY(child<QCheckBox>(&list, "chkProfilogram")->isChecked());
    // false means simple mode. The count is still 1 afterwards, so a mode set by code does not
    // come back as a user's choice.
    list.setLandmarkMode(false);
    QVERIFY(list.isSimpleLandmarkMode());
    QCOMPARE(simple.count(), 1);
}

// The ticked boxes are read when the list is filled, so each change of a box is followed by
// another fill. A set's landmarks join those of the analysis; a duplicate is recognised by the
// shown label against the set's name.
void TestAnalysisItems::simulationSets()
{
    CAnalysisFixture fixture;
    CControlitemLandmarkList list;
    list.setExtraLandmarkChecksEnabled(true);
    child<QCheckBox>(&list, "chkVtostoLandmark")->setChecked(true);
    list.setSimpleLandmarkList(QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"));
    // "B" is shown as its name, so listed once; "A" is shown as "Point A", so
    // listed twice; "Soft1" (type 2) never; "Maxilla" once.
    QCOMPARE(shownTexts(list.getList()),
             (QStringList{"Sella", "Nasion", "Gonion", "Point A", "Point A", "B", "Soft-tissue profile", "Maxilla",
                          "Symphysis", "Cranial Fossa"}));
    // VTOSTO is switched off first, so anything added now comes from Profilogram.
    child<QCheckBox>(&list, "chkVtostoLandmark")->setChecked(false);
    child<QCheckBox>(&list, "chkProfilogram")->setChecked(true);
    list.setSimpleLandmarkList(QStringLiteral("Cephalo_Lateral"), QStringLiteral("Steiner"));
    // Menton is in neither Steiner nor VTOSTO, so its row can come from the Profilogram set alone.
    QVERIFY(shownTexts(list.getList()).contains(QStringLiteral("Menton")));
    QCOMPARE(kalvora::simulationName(1), QStringLiteral("VTOSTO"));
    QCOMPARE(kalvora::simulationName(2), QStringLiteral("Profilogram"));
    // An index without a set gives an empty name.
    QCOMPARE(kalvora::simulationName(-1), QString());
}

// All six landmarks are of one type, so the type order plays no part: the definitions start with
// Crista Galli and end with AG, and the expected order is the list's own arrangement for this
// modality.
void TestAnalysisItems::frontalArrangement()
{
    CAnalysisFixture fixture;
    CControlitemLandmarkList list;
    list.setAllLandmarkList(QStringLiteral("Cephalo_PA"));
    QCOMPARE(shownTexts(list.getList()),
             (QStringList{"Zygion", "AG Perpendicular to MSR", "GA Perpendicular to MSR", "Left Orbit",
                          "Right Orbit", "Crista Galli Bone"}));
}

// The anatomical order places some landmarks after another one, and here that anchor is left out
// of the definitions. The moved landmark must still be listed, once.
void TestAnalysisItems::missingAnchor()
{
    CAnalysisFixture fixture;
    // Without "Corpus Left" Gonion goes first among its type.
    kalvora::CAnalysisData registry(nullptr);
    // Takes the place of the fixture's registry in the hub; the list reads whichever registry is
    // there when it is filled.
    kalvora::CCommonstore::getInstance().setAnalysisData(&registry);
    registry.takeLandmarksReply(analysistest::object(R"({"modalities": [
      {"modality": "Cephalo_Lateral", "landmarks": [
        {"name": "Go", "label": "Gonion", "type": "HL"}, {"name": "X", "label": "Xi", "type": "HL"},
        {"name": "Y", "label": "Ypsilon", "type": "HL"}]}]})"));
    CControlitemLandmarkList list;
    list.setAllLandmarkList(QStringLiteral("Cephalo_Lateral"));
    const QStringList texts = shownTexts(list.getList());
    QCOMPARE(texts, (QStringList{"Gonion", "Xi", "Ypsilon"}));
    // Puts the fixture's registry back before the local one goes out of scope.
    kalvora::CCommonstore::getInstance().setAnalysisData(fixture.registry());
}

// The row's type selects the signal: skeleton outlines, soft-tissue outlines and plain landmarks
// each have their own. The second half separates calls that signal a landmark by name from those
// that move the current row.
void TestAnalysisItems::selectionSignals()
{
    CAnalysisFixture fixture;
    CControlitemLandmarkList list;
    list.setAllLandmarkList(QStringLiteral("Cephalo_Lateral"));
    // The spies are attached after the filling, so the first automatic selection is not counted.
    QSignalSpy plain(&list, &CControlitemLandmarkList::signalSelectLandmark);
    QSignalSpy skeleton(&list, &CControlitemLandmarkList::signalSelectSkeletonOutlineLandmark);
    QSignalSpy soft(&list, &CControlitemLandmarkList::signalSelectSoftTissueOutlineLandmark);
    const QStringList texts = shownTexts(list.getList());
    // Rows are found by their label, so a change in the arrangement does not break these calls.
    list.slotSelectLandmark(texts.indexOf(QStringLiteral("Maxilla")));
    list.slotSelectLandmark(texts.indexOf(QStringLiteral("Soft-tissue profile")));
    list.slotSelectLandmark(texts.indexOf(QStringLiteral("Menton")));
    // One below and one past the valid rows: both are ignored, which the counts of 1 below
    // confirm.
    list.slotSelectLandmark(-1);
    list.slotSelectLandmark(texts.size());
    QCOMPARE(skeleton.count(), 1);
    QCOMPARE(skeleton.first().at(0).toString(), QStringLiteral("Mx"));
    QCOMPARE(soft.first().at(0).toString(), QStringLiteral("Profile"));
    QCOMPARE(plain.count(), 1);
    QCOMPARE(plain.first().at(0).toString(), QStringLiteral("Me"));
    QCOMPARE(list.getList()->currentRow(), 0);   // signals only, no row change

    // Signals the landmark of that name without the row being set first; setCurrentLandmark()
    // below is the call that moves the row.
    list.selectLandmark(QStringLiteral("Go"));
    QCOMPARE(plain.last().at(0).toString(), QStringLiteral("Go"));
    list.setCurrentLandmark(QStringLiteral("Gn"));
    QCOMPARE(list.getList()->currentItem()->data(260).toString(), QStringLiteral("Gn"));
    list.setCurrentLandmark(QStringLiteral("Nowhere"));
    // An unknown name leaves no row current; the previous one, Gn, does not stay selected.
    QCOMPARE(list.getList()->currentRow(), -1);
    list.setCurrentLandmark(QStringLiteral("N"));
    plain.clear();
    // From Nasion in row 1 the previous row is Sella's. The spy was cleared after the row was set,
    // so the signal belongs to this call.
    list.selectPreviousLandmark();
    QCOMPARE(plain.last().at(0).toString(), QStringLiteral("S"));
}

// Two states work together: the set of traced names, which lives on when the list is filled again,
// and the mark in each row, which filling takes from that set. Moving on also consults the set, so
// a name added later is skipped.
void TestAnalysisItems::markingAndMoving()
{
    CAnalysisFixture fixture;
    CControlitemLandmarkList list;
    // Set while the list is still empty, so the names have to be remembered until the rows exist.
    list.setTracedLandmarks({QStringLiteral("S"), QStringLiteral("Pog")});
    list.addTracedLandmark(QStringLiteral("N"));
    QSignalSpy plain(&list, &CControlitemLandmarkList::signalSelectLandmark);
    list.setAllLandmarkList(QStringLiteral("Cephalo_Lateral"));
    QVERIFY(list.isLandmarkMarked(QStringLiteral("S")));
    QVERIFY(!list.isLandmarkMarked(QStringLiteral("Nowhere")));
    // The first untraced row: Sella, Nasion and Pogonion are traced.
    QCOMPARE(list.getList()->currentItem()->text(), QStringLiteral("Gnathion"));
    // The list is filled again after the removal; Pogonion, in row 2, is then the first row
    // without a mark.
    list.removeTracedLandmark(QStringLiteral("Pog"));
    list.setAllLandmarkList(QStringLiteral("Cephalo_Lateral"));
    QCOMPARE(list.getList()->currentItem()->text(), QStringLiteral("Pogonion"));
    QCOMPARE(plain.last().at(0).toString(), QStringLiteral("Pog"));

    // Marks Pogonion and moves to the next name not traced.
    list.addTracedLandmark(QStringLiteral("Gn"));
    // Goes from row 2 to row 4. Gnathion in row 3 is passed over because its name has just joined
    // the traced set, although the list was not filled again.
    list.markCurrentAndMoveNext();
    QVERIFY(list.isLandmarkMarked(QStringLiteral("Pog")));
    QCOMPARE(list.getList()->currentItem()->text(), QStringLiteral("Corpus Left"));

    // Only traced names follow: marks and stays.
    const int last = list.getList()->count() - 1;
    // With 14 rows this is row 12, and the only row after it is made a traced one in the next
    // line.
    list.getList()->setCurrentRow(last - 1);
    list.addTracedLandmark(list.getList()->item(last)->data(260).toString());
    list.markCurrentAndMoveNext();
    QCOMPARE(list.getList()->currentRow(), last - 1);
    list.getList()->setCurrentRow(last);
    // On the last row there is nothing to move to, but the mark must still be set, as role 258
    // shows.
    list.markCurrentAndMoveNext();
    QCOMPARE(list.getList()->currentRow(), last);
    QCOMPARE(list.getList()->item(last)->data(258).toInt(), 1);

    // The return value is the name of the landmark that lost its mark, the same text the row keeps
    // in role 260.
    QCOMPARE(list.unmarkCurrentLandmark(), list.getList()->item(last)->data(260).toString());
    QCOMPARE(list.getList()->item(last)->data(258).toInt(), 0);
    // Marks by name; the current row is another one and plays no part.
    list.markLandmark(QStringLiteral("Me"));
    QVERIFY(list.isLandmarkMarked(QStringLiteral("Me")));

    // Every row traced: the first row is chosen.
    for (int i = 0; i < list.getList()->count(); ++i)
        list.getList()->item(i)->setData(258, 1);
    // Starts away from row 0, otherwise ending there would prove nothing.
    list.getList()->setCurrentRow(5);
    plain.clear();
    list.selectFirstUnmarkedLandmark();
    QCOMPARE(list.getList()->currentRow(), 0);
    QCOMPARE(plain.last().at(0).toString(), QStringLiteral("S"));

    list.getList()->setCurrentRow(3);
    // Resetting removes the marks and also goes back to the first row, so row 3 is chosen
    // beforehand to make the move visible.
    list.resetLandmarkMarks();
    QVERIFY(!list.isLandmarkMarked(QStringLiteral("S")));
    QCOMPARE(list.getList()->currentRow(), 0);
    list.clearTracedLandmarks();
    QVERIFY(list.getTracedLandmarks().isEmpty());
    // Removing a name that is not in the set returns false, which tells the caller that nothing
    // changed.
    QVERIFY(!list.removeTracedLandmark(QStringLiteral("S")));
}

// The menu belongs to traced rows: it must stay away for an untraced row and near the foot of the
// list, and open for Nasion. Choosing its action makes the row current, takes the mark off and
// signals the name.
void TestAnalysisItems::remarkMenu()
{
    CAnalysisFixture fixture;
    CControlitemLandmarkList list;
    // Given before the filling, so row 1 carries its mark from the start.
    list.setTracedLandmarks({QStringLiteral("N")});
    list.setAllLandmarkList(QStringLiteral("Cephalo_Lateral"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy remark(&list, &CControlitemLandmarkList::signalRemarkLandmark);
    QListWidget* widget = list.getList();
    const QPoint untraced = widget->visualItemRect(widget->item(0)).center();
    const QPoint traced = widget->visualItemRect(widget->item(1)).center();
    const QPoint below(5, widget->viewport()->height() - 2);

    bool shown = false;
    for (const QPoint& point : {untraced, below}) {
        // The helper is armed before the slot opens the menu. The wait of 100 ms outlasts its 50
        // ms timer, so the flag is written before it is checked and before the next round arms it
        // again.
        answerNextMenu(false, &shown);
        list.slotShowLandmarkContextMenu(point);
        QTest::qWait(100);
        QVERIFY(!shown);
    }
    answerNextMenu(true, &shown);
    list.slotShowLandmarkContextMenu(traced);
    // Waits with events running, so it does not matter whether the slot returns before or after
    // the menu has been answered.
    QTRY_COMPARE(remark.count(), 1);
    QVERIFY(shown);
    QCOMPARE(remark.first().at(0).toString(), QStringLiteral("N"));
    QCOMPARE(widget->currentRow(), 1);
    QVERIFY(!list.isLandmarkMarked(QStringLiteral("N")));
}

// Paints single rows into an image and reads the pixels back, so it needs neither a shown widget
// nor the hub.
void TestAnalysisItems::delegateColours()
{
    QListWidget widget;
    // Created with the list as its parent, which adds it as row 0 and owns it.
    auto* row = new QListWidgetItem(QStringLiteral("Row"), &widget);
    CLandmarkItemDelegate delegate;
    struct SCase
    {
        int mark = 0;
        QStyle::State state {};
        QColor background;   // invalid: nothing filled
        QColor text;
    };
    // The fourth case sets both states and expects the selection's colours, so selection wins over
    // the mouse. A mark changes the text of an unselected row and fills no background.
    const SCase cases[] = {
        {0, QStyle::State_None, QColor(), QColor("#000000")},
        {1, QStyle::State_None, QColor(), QColor("#6b9974")},
        {1, QStyle::State_Selected, QColor("#bee8d3"), QColor("#003320")},
        {0, QStyle::State_Selected | QStyle::State_MouseOver, QColor("#bee8d3"), QColor("#003320")},
        {0, QStyle::State_MouseOver, QColor("#a8e0b7"), QColor("#004d31")},
    };
    for (const SCase& c : cases) {
        row->setData(258, c.mark);
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = c.state;
        option.font = QFont(QStringLiteral("DejaVu Sans"), 14);
        painter.setFont(option.font);
        delegate.paint(&painter, option, widget.model()->index(0, 0));
        // Painting has to be finished before the pixels are read.
        painter.end();
        const QColor background = c.background.isValid() ? c.background : QColor(Qt::white);
        // A pixel near the lower right corner, away from the short text. Where nothing is filled,
        // the white put in beforehand must still be there.
        QCOMPARE(QColor(image.pixel(58, 18)), background);
        // The darkest pixel is the text's colour.
        QColor darkest = background;
        // Smoothed glyph edges mix the text's colour with the background and come out lighter, so
        // the full colour is the darkest one. The search starts from the background, which is
        // lighter than the text in all five cases.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < qGray(darkest.rgb()))
                    darkest = QColor(image.pixel(x, y));
        QCOMPARE(darkest, c.text);
    }
    CMeasurementItemDelegate measured;   // the same colours from role 257
    // Role 258 is set to 0 on purpose: if this delegate read the landmark list's role, the row
    // would count as unmarked and nothing green would appear.
    row->setData(258, 0);
    row->setData(257, 1);
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    measured.paint(&painter, option, widget.model()->index(0, 0));
    painter.end();
    bool green = false;
    // One pixel of the exact colour is enough, and both loops stop at the first one found.
    for (int y = 0; y < image.height() && !green; ++y)
        for (int x = 0; x < image.width() && !green; ++x)
            green = QColor(image.pixel(x, y)) == QColor("#6b9974");
    QVERIFY(green);
}

// A modality's measurements are listed only if the list has a place for them, in its own order.
// Role 257 holds the mark; the second and third arguments of the info signal tell whether the
// current row is the first and the last.
void TestAnalysisItems::measurementRows()
{
    CAnalysisFixture fixture;
    CControlitemMeasurementList list;
    QSignalSpy info(&list, &CControlitemMeasurementList::signalMeasurementInfo);
    // The lateral set does define a measurement, SNA, yet it gets no row, and with no rows there
    // is no info signal.
    list.setMeasurementList(QStringLiteral("Cephalo_Lateral"));
    QCOMPARE(list.getList()->count(), 0);
    QCOMPARE(info.count(), 0);

    QSignalSpy selected(&list, &CControlitemMeasurementList::signalSelectMeasurement);
    list.setMeasurementList(QStringLiteral("ModelPhoto"));
    // Table order; the name as the definitions spell it.
    QCOMPARE(shownTexts(list.getList()),
             (QStringList{"maxillar left central incisor", "Mandible Available Space", "PMBAW"}));
    // Not a mark as in the landmark list: here 258 is a number that goes with the measurement, 11
    // and 0 for these rows. Selecting PMBAW also sends 0 as the signal's second argument.
    QCOMPARE(list.getList()->item(1)->data(258).toInt(), 11);
    QCOMPARE(list.getList()->item(2)->data(258).toInt(), 0);
    QCOMPARE(list.getCurrentMeasurement(), QStringLiteral("maxillar left central incisor"));
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("maxillar left central incisor"));
    QCOMPARE(info.last().at(1).toBool(), true);
    QCOMPARE(info.last().at(2).toBool(), false);

    // Every row measured: row 0 current, reported through the row change only.
    list.setMeasuredMeasurements({QStringLiteral("PMBAW"), QStringLiteral("maxillar left central incisor"),
                                  QStringLiteral("Mandible Available Space")});
    // Emptying the widget leaves no current row, so making row 0 current is a real change and
    // gives exactly one signal. The earlier signals are dropped after it.
    list.getList()->clear();
    selected.clear();
    list.setMeasurementList(QStringLiteral("ModelPhoto"));
    QCOMPARE(list.getList()->currentRow(), 0);
    QCOMPARE(selected.count(), 1);
    // The mark comes from the measured names given before the list was filled.
    QCOMPARE(list.getList()->item(0)->data(257).toInt(), 1);
}

// The two directions differ at the ends: next on the last row does nothing, while previous on the
// first row selects that row again. Marking and selecting by name work apart from the current row.
void TestAnalysisItems::measurementSelection()
{
    CAnalysisFixture fixture;
    CControlitemMeasurementList list;
    list.setMeasurementList(QStringLiteral("ModelPhoto"));
    QSignalSpy selected(&list, &CControlitemMeasurementList::signalSelectMeasurement);
    QSignalSpy info(&list, &CControlitemMeasurementList::signalMeasurementInfo);
    // Changing the row signals by itself: one selection and one info, which the next checks read.
    list.getList()->setCurrentRow(2);
    QCOMPARE(selected.last().at(1).toInt(), 0);
    list.slotSelectNextMeasurement();   // last row: nothing
    QCOMPARE(selected.count(), 1);
    QCOMPARE(info.last().at(2).toBool(), true);
    list.getList()->setCurrentRow(0);
    selected.clear();
    list.slotSelectPrevMeasurement();   // row 0 again
    // Exactly one signal although the row does not change, so it cannot come from a row change.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("maxillar left central incisor"));

    list.markMeasurement(QStringLiteral("PMBAW"));
    QCOMPARE(list.getList()->item(2)->data(257).toInt(), 1);
    // Unmarking works on the current row, so PMBAW's row has to be chosen first.
    list.getList()->setCurrentRow(2);
    QCOMPARE(list.unmarkCurrentMeasurement(), QStringLiteral("PMBAW"));
    QCOMPARE(list.getList()->item(2)->data(257).toInt(), 0);
    selected.clear();
    list.selectMeasurement(QStringLiteral("Mandible Available Space"));
    QCOMPARE(selected.count(), 1);
    // Selecting by name signals the measurement but leaves the row where it was, on PMBAW.
    QCOMPARE(list.getList()->currentRow(), 2);

    list.markMeasurement(QStringLiteral("PMBAW"));
    // Like the landmark list's reset: marks off and back to row 0, which the info signal then
    // reports as the first row.
    list.resetMeasurementMarks();
    QCOMPARE(list.getList()->item(2)->data(257).toInt(), 0);
    QCOMPARE(list.getList()->currentRow(), 0);
    QCOMPARE(info.last().at(1).toBool(), true);

    list.addMeasuredMeasurement(QStringLiteral("PMBAW"));
    QVERIFY(list.removeMeasuredMeasurement(QStringLiteral("PMBAW")));
    // The second removal finds nothing and returns false.
    QVERIFY(!list.removeMeasuredMeasurement(QStringLiteral("PMBAW")));
    QSignalSpy deleteAll(&list, &CControlitemMeasurementList::signalDeleteAllMeasurement);
    child<QPushButton>(&list, "btnControlMeasurementDeleteAll")->click();
    QCOMPARE(deleteAll.count(), 1);
}

// Covers a list of one row, setting the current row without a selection signal, and the "later"
// calls, which signal from the event loop and not from within the call.
void TestAnalysisItems::measurementCurrentAndLater()
{
    CAnalysisFixture fixture;
    // One row: first and last at once.
    fixture.registry()->takeMeasurementsReply(analysistest::object(
        R"({"modalities": [{"modality": "ModelPhoto_One", "measurements": [{"name": "PMBAW"}]}]})"));
    // ModelPhoto can still be listed further down, so the reply above added its modality and did
    // not replace the earlier ones.
    CControlitemMeasurementList single;
    QSignalSpy singleInfo(&single, &CControlitemMeasurementList::signalMeasurementInfo);
    single.setMeasurementList(QStringLiteral("ModelPhoto_One"));
    QVERIFY(singleInfo.count() >= 1);
    QCOMPARE(singleInfo.last().at(1).toBool(), true);
    QCOMPARE(singleInfo.last().at(2).toBool(), true);

    CControlitemMeasurementList list;
    list.setMeasurementList(QStringLiteral("ModelPhoto"));
    QSignalSpy selected(&list, &CControlitemMeasurementList::signalSelectMeasurement);
    QSignalSpy info(&list, &CControlitemMeasurementList::signalMeasurementInfo);
    // Moves the row and sends the info signal, so buttons can follow, but sends no selection: the
    // caller already knows what is current.
    list.setCurrentMeasurement(QStringLiteral("PMBAW"));
    QCOMPARE(list.getList()->currentRow(), 2);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.first().at(2).toBool(), true);
    list.setCurrentMeasurement(QStringLiteral("Nowhere"));
    // An unknown name leaves no current row, and neither signal is sent for it.
    QCOMPARE(list.getList()->currentRow(), -1);
    QCOMPARE(info.count(), 1);
    QCOMPARE(selected.count(), 0);

    list.getList()->setCurrentRow(0);
    selected.clear();
    list.selectNextMeasurementLater();
    // Still nothing right after the call; the selection comes only once events run in the wait
    // below.
    QCOMPARE(selected.count(), 0);
    QTRY_COMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(0).toString(), QStringLiteral("Mandible Available Space"));
    list.getList()->setCurrentRow(1);
    // Cleared after the row change, since setCurrentRow() sends a selection of its own that would
    // satisfy the wait too early.
    selected.clear();
    list.selectPrevMeasurementLater();
    QTRY_COMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(0).toString(), QStringLiteral("maxillar left central incisor"));
}

// The counterpart of the landmark list's menu: nothing opens on row 0, which is not measured, and
// PMBAW in row 2 offers its action. Choosing it makes the row current, clears the mark and signals
// the name once.
void TestAnalysisItems::measureAgainMenu()
{
    CAnalysisFixture fixture;
    CControlitemMeasurementList list;
    list.setMeasuredMeasurements({QStringLiteral("PMBAW")});
    list.setMeasurementList(QStringLiteral("ModelPhoto"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy again(&list, &CControlitemMeasurementList::signalMeasurementAgain);
    QListWidget* widget = list.getList();
    bool shown = false;
    answerNextMenu(false, &shown);
    list.slotShowMeasurementContextMenu(widget->visualItemRect(widget->item(0)).center());
    // Longer than the helper's 50 ms, so its answer is in before the flag is read and the helper
    // is armed again.
    QTest::qWait(100);
    QVERIFY(!shown);
    answerNextMenu(true, &shown);
    list.slotShowMeasurementContextMenu(widget->visualItemRect(widget->item(2)).center());
    QTRY_COMPARE(again.count(), 1);
    QCOMPARE(again.first().at(0).toString(), QStringLiteral("PMBAW"));
    QCOMPARE(widget->currentRow(), 2);
    QCOMPARE(widget->item(2)->data(257).toInt(), 0);
}

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file, and the generated code needs the full class before it.
KALVORA_TEST_MAIN(TestAnalysisItems)
#include "test_analysisitems.moc"
