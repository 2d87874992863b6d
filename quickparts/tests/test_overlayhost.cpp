// The overlay host over an image in a harness window (scaled, turned and
// mirrored as the 2D scene does): overlays, creation, selection, pointer
// input driven by synthetic events, hover cursors, labels and the landmark.
#include "cursor/overridecursor.h"
#include "overlays/geometry.h"
#include "overlays/label.h"
#include "overlays/overlayitem.h"
#include "overlays/overlaykinds.h"
#include "overlays/simpletextoverlayimpl.h"
#include "layoutcheck.h"
#include "quickharness.h"
#include "rendering/itemrenderer.h"
#include "testcontrollers.h"
#include "ctestenvironment.h"
#include "hostiletext.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Overlays;

// Makes the enum a QVariant type, so that landmarkDrags() can read it back from recorded signal
// arguments with value<Qt::MouseButton>().
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// The picture and the overlay item share one geometry and one set of bindings to zoom, turn and
// mirror, so a point in overlay coordinates is the same point of the picture under every
// transform. Both span 100..300 of the 400x400 window: at zoom 1, overlay (50,50) is window
// (150,150). The flag changes just the outer item's object name.
QByteArray scene(bool withFrame)
{
    // The MouseArea at the bottom counts in belowPresses the left presses that the items above let
    // through. The mirror's origin.x of 100 is the middle of the 200 wide items, so mirroring
    // keeps them in place. If either transform block is changed, the other has to follow, or test
    // points no longer match what is drawn.
    return QByteArray("import QtQuick 2.9\n"
                      "import QtQuick.Window 2.2\n"
                      "import Quickparts 1.0 as Vo\n"
                      "Window {\n"
                      "  width: 400; height: 400; color: 'black'\n"
                      "  property real zoom: 1\n"
                      "  property real turn: 0\n"
                      "  property bool mirror: false\n"
                      "  property int belowPresses: 0\n"
                      "  Item { objectName: '")
        + (withFrame ? "view2dClientFrame" : "plainFrame")
        + "'; anchors.fill: parent\n"
          "    Item { objectName: 'imageRenderingItem'; anchors.fill: parent\n"
          "      MouseArea { anchors.fill: parent; onPressed: belowPresses++ }\n"
          "      Vo.OverlayBackgroundItem { objectName: 'overlayBackgroundItem'; anchors.fill: parent }\n"
          "      Rectangle { id: picture; objectName: 'picture'; x: 100; y: 100; width: 200; height: 200; color: '#202020'; z: 1\n"
          "        scale: zoom; rotation: turn\n"
          "        transform: Scale { origin.x: 100; origin.y: 100; xScale: mirror ? -1 : 1 } }\n"
          "      Vo.OverlayItem { objectName: 'overlay'; x: 100; y: 100; width: 200; height: 200; z: 5\n"
          "        scale: zoom; rotation: turn\n"
          "        transform: Scale { origin.x: 100; origin.y: 100; xScale: mirror ? -1 : 1 }\n"
          "        Component.onCompleted: itemComponentCompleted() }\n"
          "    }\n"
          "  }\n"
          "}\n";
}

// The name doubles as the text, so a test finds the landmark and its label under the same string.
// Without a label argument the label position is set to (0,0), not left as created.
QSharedPointer<Overlay> landmark(const QString& name, QVector2D anchor, QVector2D label = QVector2D())
{
    auto data = QSharedPointer<LandmarkOverlay>::create();
    data->setName(name);
    data->setText(name);
    data->setAnchor(anchor);
    data->setLabelPosition(label);
    return data;
}

// An analysis value's text at a label position.
QSharedPointer<SimpleTextOverlay> valueText(const QString& name, const QString& text, QVector2D at)
{
    auto data = QSharedPointer<SimpleTextOverlay>::create();
    data->setName(name);
    data->setText(text);
    data->setLabelPosition(at);
    return data;
}

// The same data object drawn in another colour in every state.
void recolour(Overlay& data, const QColor& colour)
{
    // The styles are edited in a local copy; the data object sees the new colour once setStyle()
    // hands the copy back.
    Overlay::Styles styles = data.style();
    for (Overlay::StatusStyle& style : styles)
        style.lineColor = colour;
    data.setStyle(styles);
}

// Counting empties the stack: Qt has no call for its depth, so the cursors are popped until
// overrideCursor() returns null. Look at the current override cursor before calling this, and
// expect a second call to return 0.
int cursorDepth()
{
    int depth = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    return depth;
}

// The red pixels of a landmark mark's cross bar, across its anchor.
int redAcross(const QImage& image, QPoint anchor)
{
    // Thirteen pixels are looked at, from 6 left of the anchor to 6 right of it. The green limit
    // keeps out white and yellow pixels, which have a high red part too, and green text has too
    // little red to count.
    int red = 0;
    for (int x = anchor.x() - 6; x <= anchor.x() + 6; ++x) {
        const QRgb pixel = image.pixel(x, anchor.y());
        red += qRed(pixel) > 150 && qGreen(pixel) < 100 ? 1 : 0;
    }
    return red;
}

} // namespace

// A test function opens its own scene with open(), sends events through the helpers below and
// reads signals, data objects or rendered pixels. Qt Test runs cleanup() after each function and
// each data row, so no scene is carried from one row to the next.
class TestOverlayHost : public QObject
{
    Q_OBJECT
private:
    // Owns the window and with it the scene that m_host points into. The raw pointer is valid
    // until this is reset or replaced, so it may be used just between open() and cleanup().
    std::unique_ptr<quicktest::CHarness> m_harness;
    OverlayItem* m_host = nullptr;

    // Loads a fresh scene and looks up its overlay item. It answers false when the QML does not
    // load or the item is missing; callers wrap it in QVERIFY because the code after it uses
    // m_host without a check.
    bool open(bool withFrame = true)
    {
        m_harness = std::make_unique<quicktest::CHarness>();
        if (!m_harness->load(scene(withFrame)))
            return false;
        m_host = m_harness->find<OverlayItem>(QStringLiteral("overlay"));
        return m_host != nullptr;
    }

    // mapToScene() applies zoom, turn and mirror, and the result is rounded to a whole pixel. At
    // zoom 2 the item grows about its centre, window (200,200): overlay (100,60) lies 40 above the
    // centre, so it lands 80 above it, at (200,120).
    QPoint windowPoint(QVector2D p) const { return m_host->mapToScene(p.toPointF()).toPoint(); }

    // Sends a mouse event at an overlay point; answers whether some item took it.
    bool send(QEvent::Type type, QVector2D p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The window's own coordinates are the scene's, so one point serves as both local and
        // window position. The global position is filled in too, as the context menu signals
        // report it.
        const QPointF local = windowPoint(p);
        QMouseEvent event(type, local, local, m_harness->window()->mapToGlobal(local.toPoint()), button, buttons,
                          modifiers);
        // sendEvent() delivers before it returns, so a test may count signals directly after a
        // press or release without running the event loop.
        QGuiApplication::sendEvent(m_harness->window(), &event);
        return event.isAccepted();
    }
    // The pointer arrives at p first, as a real one does.
    bool press(QVector2D p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Two moves, the first one pixel to the right, so that the pointer really travels to p
        // even if it stood there already. A test about a press without a preceding move has to
        // call send() itself.
        hover(p + QVector2D(1, 0));
        hover(p);
        // A left press is also taken by the MouseArea under the overlays, so a true result for the
        // left button does not by itself show that an overlay was hit; check the selection as
        // well.
        return send(QEvent::MouseButtonPress, p, b, b, m);
    }
    // Qt's form for a drag step: the event's own button is NoButton and the held one is given in
    // the button state.
    void move(QVector2D p, Qt::MouseButtons held) { send(QEvent::MouseMove, p, Qt::NoButton, held); }
    // The button state after the release is empty, so this fits gestures with a single button
    // held.
    void release(QVector2D p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonRelease, p, b, Qt::NoButton); }
    // A move with no button down, which the window hands on as hovering instead of dragging.
    void hover(QVector2D p) { send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }

    QList<QQuickItem*> labelItems() const { return m_harness->items(QStringLiteral("overlayLabel")); }

private slots:
    // QSignalSpy stores arguments by meta type, so types it cannot know by itself are registered
    // before a test creates a spy. The button type is registered under the spelling used in signal
    // signatures, by which it is looked up.
    void initTestCase()
    {
        qRegisterMetaType<Overlays::Overlay*>();
        qRegisterMetaType<Qt::MouseButton>("Qt::MouseButton");
    }
    void cleanup()
    {
        // The scene goes first, then leftover override cursors are popped. The cursor stack
        // belongs to the application, not the window, so one left behind would be counted by the
        // next test that calls cursorDepth().
        m_harness.reset();
        cursorDepth();
    }

    // Names are not unique in a host. The list holds one object twice and another of the same
    // name, to show that entries are not merged and that the calls by name act on the first match.
    void setOverlaysAndNames()
    {
        QVERIFY(open());
        QSignalSpy changed(m_host, &OverlayItem::overlaysChanged);
        // Setting an empty list on a host that is already empty still emits the signal, so the
        // counts below start from 1.
        m_host->setOverlays({});
        QCOMPARE(changed.count(), 1);
        const QSharedPointer<Overlay> a = landmark(QStringLiteral("A"), {20, 20});
        const QSharedPointer<Overlay> twin = landmark(QStringLiteral("A"), {80, 80});
        m_host->setOverlays({a, a, twin});
        QCOMPARE(changed.count(), 2);
        QCOMPARE(m_host->getOverlays().size(), 3);
        // One label per entry, the repeated object included: {a, a, twin} gives three rows.
        QCOMPARE(m_host->labels()->rowCount(), 3);

        // The first entry named A is the object a, so twin, with the same name, stays visible.
        // Asking by name then reports a's state, and a name that is not there reads as not
        // visible.
        m_host->setVisible(QStringLiteral("A"), false);
        QVERIFY(!a->visible());
        QVERIFY(twin->visible());
        QVERIFY(!m_host->getVisible(QStringLiteral("A")));
        QVERIFY(!m_host->getVisible(QStringLiteral("none")));
        m_host->setEnabled(QStringLiteral("A"), false);
        QVERIFY(!a->enabled());
        QVERIFY(twin->enabled());
        // One entry is taken out, not each one of that name: three become two.
        m_host->removeOverlay(QStringLiteral("A"));
        QCOMPARE(m_host->getOverlays().size(), 2);
        // This works by kind instead of name, which is why it reaches twin, left visible by the
        // call by name above.
        m_host->setLandmarkVisible(false);
        QVERIFY(!twin->visible());
    }

    // Selection and removal through the host's calls, with the list and the signals checked to
    // stay as they were where no creation is running.
    void selectionAndDelete()
    {
        QVERIFY(open());
        const QSharedPointer<Overlay> a = landmark(QStringLiteral("A"), {20, 20});
        const QSharedPointer<Overlay> b = landmark(QStringLiteral("B"), {150, 150});
        m_host->setOverlays({a, b});
        m_host->setSelected(QStringLiteral("A"), true);
        QCOMPARE(m_host->selectedOverlay(), a.data());
        m_host->setSelected(QStringLiteral("B"), false); // clears whichever was selected
        QVERIFY(!m_host->selectedOverlay());

        QSignalSpy created(m_host, &OverlayItem::overlayCreated);
        m_host->setSelected(QStringLiteral("A"), true);
        // With no creation under way, finishing one is a no-op: the selected overlay stays
        // selected and nothing is reported as created.
        m_host->finishOverlayCreation();
        QCOMPARE(m_host->selectedOverlay(), a.data());
        QCOMPARE(created.count(), 0);
        // The host has no patient info overlay here, and placing one that does not exist must not
        // add it: the count stays 2.
        m_host->resetPatientInfoPos(QVector2D(5, 5));
        QCOMPARE(m_host->getOverlays().size(), 2);

        // Key events go to the item with active focus, so without this the Delete key would not
        // reach the host. The comparison afterwards is by pointer: b itself has to be the one
        // left.
        m_host->forceActiveFocus();
        QTest::keyClick(m_harness->window(), Qt::Key_Delete);
        QCOMPARE(m_host->getOverlays(), QVector<QSharedPointer<Overlay>>{b});
    }

    // A landmark being created is the selected overlay but is not in getOverlays() until the press
    // that places it. The test walks the three ways out of that state: ended early, placed, and
    // cancelled.
    void creationProtocol()
    {
        QVERIFY(open());
        QSignalSpy created(m_host, &OverlayItem::overlayCreated);
        QSignalSpy canceled(m_host, &OverlayItem::overlayCreatingCanceled);
        QSignalSpy moving(m_host, &OverlayItem::creatingLandmarkMoving);

        // Ended before the first press: gone, silently.
        m_host->addLandmark(QStringLiteral("S"));
        // The new landmark is held apart from the list until it is placed, so the list reads empty
        // although a creation is running.
        QVERIFY(m_host->getOverlays().isEmpty());
        m_host->finishOverlayCreation();
        QCOMPARE(created.count() + canceled.count(), 0);
        QVERIFY(!m_host->selectedOverlay());

        m_host->addLandmark(QStringLiteral("S"));
        // No mark is drawn before the pointer has reached the picture: the pixel still has the
        // picture's own colour, #202020.
        QCOMPARE(m_harness->frame().pixel(windowPoint({50, 50})), qRgb(0x20, 0x20, 0x20));
        hover({40, 40});
        hover({45, 45});
        // At least one signal for the two moves, not an exact count, while the landmark stays out
        // of the list until the press.
        QVERIFY(moving.count() >= 1);
        QVERIFY(m_host->getOverlays().isEmpty());
        QVERIFY(press({50, 50}));
        release({50, 50});
        QCOMPARE(created.count(), 1);
        QCOMPARE(m_host->getOverlays().size(), 1);
        // The signal carries a plain pointer to the overlay. It may be used here because the
        // host's list, just checked to hold one entry, keeps the object alive.
        auto* placed = qobject_cast<LandmarkOverlay*>(created.first().first().value<Overlay*>());
        QVERIFY(placed);
        QCOMPARE(placed->anchor(), QVector2D(50, 50));
        QCOMPARE(placed->name(), QStringLiteral("S"));

        // A right press during creation cancels; Shift with it does nothing.
        m_host->addLandmark(QStringLiteral("N"));
        // The MouseArea below takes the left button alone by default, so a right press that the
        // overlay host ignores comes back as not accepted. The creation goes on, as the landmark
        // is still the selected overlay.
        QVERIFY(!press({60, 60}, Qt::RightButton, Qt::ShiftModifier));
        QVERIFY(m_host->selectedOverlay());
        QVERIFY(press({60, 60}, Qt::RightButton));
        release({60, 60}, Qt::RightButton);
        // Cancelling reports once, and drops the new landmark without touching the one placed
        // before: the list stays at one entry and no further creation is reported.
        QCOMPARE(canceled.count(), 1);
        QCOMPARE(m_host->getOverlays().size(), 1);
        QCOMPARE(created.count(), 1);
    }

    // The memo tool's placing press puts the memo where pressed, with or
    // without the pointer moving over the picture first (a touch or pen tap).
    void memoPlacedAtThePress_data()
    {
        // Where the pointer goes before the press. The last row ends on the pressed point itself,
        // the middle one leaves the pointer elsewhere, and the first sends no move at all.
        QTest::addColumn<QVector<QVector2D>>("hovers");
        QTest::newRow("a tap, no move before") << QVector<QVector2D>();
        QTest::newRow("moved elsewhere before") << QVector<QVector2D> {{20, 30}};
        QTest::newRow("moved onto the point before") << QVector<QVector2D> {{70, 60}, {80, 90}};
    }
    void memoPlacedAtThePress()
    {
        QFETCH(QVector<QVector2D>, hovers);
        QVERIFY(open());
        m_host->addMemo();
        // The memo being created is reachable as the selected overlay. Its pointer is kept through
        // the press, so the check at the end also needs the placed memo to be this same object.
        auto* memo = qobject_cast<MemoOverlay*>(m_host->selectedOverlay());
        QVERIFY(memo);
        for (const QVector2D& p : hovers)
            hover(p);
        // Pressed where the pointer is, with no move of its own first.
        QVERIFY(send(QEvent::MouseButtonPress, {80, 90}, Qt::LeftButton, Qt::LeftButton));
        release({80, 90});
        QCOMPARE(memo->anchor(), QVector2D(80, 90));
    }

    // With no tool on, a finished length or angle is selected by a press on
    // its line and dragged by a press on its end: also beside another
    // overlay's value text and beside a landmark.
    void finishedMeasureSelectedAndDragged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("neighbour");
        // Two kinds times three neighbours give six rows, named like "length, value text".
        for (const char* kind : {"length", "angle"})
            for (const char* neighbour : {"none", "value text", "landmark"})
                QTest::addRow("%s, %s", kind, neighbour) << QString::fromLatin1(kind) << QString::fromLatin1(neighbour);
    }
    void finishedMeasureSelectedAndDragged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, neighbour);
        QVERIFY(open());
        QSharedPointer<Overlay> measure;
        // This is point 1 of both kinds, and (70,60) lies on both shapes' first stretch, so the
        // pressing and dragging below needs no case for the kind.
        const QVector2D end(40, 60);
        if (kind == QLatin1String("length")) {
            auto length = QSharedPointer<SingleLengthOverlay>::create();
            length->setPoint1(end);
            length->setPoint2({160, 60});
            length->setLabelPosition({100, 90});
            measure = length;
        } else {
            auto angle = QSharedPointer<AngleOverlay>::create();
            angle->setPoint1(end);
            angle->setPointCenter({100, 60});
            angle->setPoint2({100, 150});
            angle->setLabelPosition({130, 90});
            measure = angle;
        }
        measure->setName(QStringLiteral("M"));
        // The measure is first in the list. The value text at (70,66) is put 6 below the spot that
        // will be pressed, so it competes for the press; the landmark at (150,30) stands apart
        // from the line.
        QVector<QSharedPointer<Overlay>> overlays {measure};
        if (neighbour == QLatin1String("value text"))
            overlays << valueText(QStringLiteral("SNA"), QStringLiteral("82.02"), {70, 66});
        else if (neighbour == QLatin1String("landmark"))
            overlays << landmark(QStringLiteral("N"), {150, 30}, {150, 10});
        m_host->setOverlays(overlays);
        // One frame, so that the labels are laid out before the pointer is aimed at anything near
        // them.
        m_harness->frame();
        QVERIFY(!m_host->selectedOverlay());
        // A press on the line selects it.
        hover({70, 58});
        QVERIFY(press({70, 60}));
        release({70, 60});
        QCOMPARE(m_host->selectedOverlay(), measure.data());
        // Deselected, a press-drag on its end moves that end.
        press({170, 190});
        // (170,190) is clear of both shapes and of the neighbours, so this click takes the
        // selection away and the drag below starts from an unselected overlay.
        release({170, 190});
        QVERIFY(!m_host->selectedOverlay());
        hover({38, 58});
        hover(end);
        QVERIFY(press(end));
        for (int i = 1; i <= 4; ++i)
            move(end + QVector2D(0, 5 * i), Qt::LeftButton);
        // The drag goes down in steps of 5, so the last move and the release are both at (40,80).
        // The press both selects the overlay and takes hold of its end.
        release(end + QVector2D(0, 20));
        QCOMPARE(m_host->selectedOverlay(), measure.data());
        // The kinds are read through their own classes. Point 1 has to have followed the pointer
        // exactly, from (40,60) to (40,80).
        const QVector2D moved = kind == QLatin1String("length") ? qobject_cast<SingleLengthOverlay*>(measure.data())->point1()
                                                                : qobject_cast<AngleOverlay*>(measure.data())->point1();
        QCOMPARE(moved, end + QVector2D(0, 20));
    }

    // Checks which overlay a press goes to and what happens where it goes to none. The steps build
    // on each other: each starts from the selection the one before it left.
    void pressesAndMenus()
    {
        QVERIFY(open());
        // A and B are 4 apart on one row. Pressed at x = 103, A is 3 away and B 1, so B wins; at x
        // = 102 both are 2 away, which is the tie.
        const QSharedPointer<Overlay> a = landmark(QStringLiteral("A"), {100, 100}, {100, 120});
        const QSharedPointer<Overlay> b = landmark(QStringLiteral("B"), {104, 100}, {104, 120});
        const QSharedPointer<Overlay> c = landmark(QStringLiteral("C"), {30, 30}, {30, 50});
        m_host->setOverlays({a, b, c});
        QSignalSpy under(m_host, &OverlayItem::overlaysUnderCursor);
        QObject* window = m_harness->window();

        // Two overlapping, neither selected: the nearer is pressed; pressed
        // as near to both, neither is and both are offered.
        QVERIFY(press({103, 100}));
        release({103, 100});
        QCOMPARE(m_host->selectedOverlay(), b.data());
        QCOMPARE(under.count(), 0);
        press({170, 20});
        release({170, 20});
        QVERIFY(!m_host->selectedOverlay());
        QVERIFY(press({102, 100}));
        // The press in the tie is taken although it selects nothing; the names of both candidates
        // are reported once the click is complete.
        QVERIFY(!m_host->selectedOverlay());
        release({102, 100});
        QCOMPARE(under.count(), 1);
        QStringList names = under.first().first().toStringList();
        // Sorted because the order in which the candidates are listed is not part of what is
        // tested.
        names.sort();
        QCOMPARE(names, QStringList({"A", "B"}));

        // Select C; a press on an empty spot deselects and passes on.
        QVERIFY(press({30, 30}));
        release({30, 30});
        QCOMPARE(m_host->selectedOverlay(), c.data());
        // Read before the click and compared as a difference, since earlier clicks on empty spots
        // have raised the counter too.
        const int below = window->property("belowPresses").toInt();
        press({170, 20});
        release({170, 20});
        QVERIFY(!m_host->selectedOverlay());
        QCOMPARE(window->property("belowPresses").toInt(), below + 1);

        // A right click on the selected overlay asks for its menu; a moved one does not.
        QVERIFY(press({30, 30}));
        release({30, 30});
        // Created after C was selected, so the spy holds nothing but what the right clicks cause.
        QSignalSpy menu(m_host, &OverlayItem::requestOverlayContextMenu);
        QVERIFY(press({30, 30}, Qt::RightButton));
        release({30, 30}, Qt::RightButton);
        QCOMPARE(menu.count(), 1);
        // The arguments are the overlay and the pointer's place on the screen, not in the window,
        // which is what a popup needs.
        QCOMPARE(menu.first().at(0).value<Overlay*>(), c.data());
        QCOMPARE(menu.first().at(1).value<QVector2D>(),
                 QVector2D(m_harness->window()->mapToGlobal(windowPoint({30, 30}))));
        QVERIFY(press({30, 30}, Qt::RightButton));
        // One pixel of travel is enough to make the right click a drag, so the menu count stays at
        // 1.
        move({31, 30}, Qt::RightButton);
        release({31, 30}, Qt::RightButton);
        QCOMPARE(menu.count(), 1);

        // Disabled and hidden overlays are never hit.
        c->setEnabled(false);
        // Both ways of changing state are used: C is disabled on its data object, A is hidden
        // through the host by name.
        m_host->setVisible(QStringLiteral("A"), false);
        // One pixel from C's anchor, and C was the selected overlay: being disabled, it is passed
        // over and the click clears the selection.
        press({30, 31});
        release({30, 31});
        QVERIFY(!m_host->selectedOverlay());
        QVERIFY(press({100, 100}));
        release({100, 100});
        // The press was exactly on A's anchor, but A is hidden, so B, 4 to the right, gets it.
        QCOMPARE(m_host->selectedOverlay(), b.data());
    }

    // A click and a drag end in different signals: without a move landmarkDraggedNotChangePos is
    // emitted, after moves landmarkDraggingFinished.
    void landmarkDrags()
    {
        QVERIFY(open());
        const QSharedPointer<Overlay> a = landmark(QStringLiteral("A"), {100, 100}, {100, 130});
        m_host->setOverlays({a});
        QSignalSpy dragged(m_host, &OverlayItem::landmarkDragged);
        QSignalSpy finished(m_host, &OverlayItem::landmarkDraggingFinished);
        QSignalSpy still(m_host, &OverlayItem::landmarkDraggedNotChangePos);
        QVERIFY(press({100, 100}));
        release({100, 100});
        // This click also leaves the landmark selected, which the right drag below relies on.
        QCOMPARE(still.count(), 1);
        QCOMPARE(finished.count(), 0);

        // A right drag of the selected landmark reports button 2 in every step.
        QVERIFY(press({100, 100}, Qt::RightButton));
        move({105, 100}, Qt::RightButton);
        move({110, 100}, Qt::RightButton);
        release({110, 100}, Qt::RightButton);
        // One signal for each of the two moves; the release adds none here but gives the finished
        // signal.
        QCOMPARE(dragged.count(), 2);
        for (const QList<QVariant>& step : qAsConst(dragged))
            QCOMPARE(step.first().value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().value<Qt::MouseButton>(), Qt::RightButton);
        // The landmark followed the right button just as it would the left: from 100 to 110, where
        // it was let go.
        QCOMPARE(qobject_cast<LandmarkOverlay*>(a.data())->anchor(), QVector2D(110, 100));
    }

    void hoverCursors()
    {
        QVERIFY(open());
        // Two landmarks far apart, so that the pointer can go straight from one to the other
        // without a stop on an empty spot.
        m_host->setOverlays({landmark(QStringLiteral("A"), {30, 30}, {30, 50}), landmark(QStringLiteral("B"), {150, 150}, {150, 170})});
        hover({100, 5});
        hover({30, 30});
        hover({150, 150});
        // Cursors made from pixmaps are compared by the pixmap's cache key, which is equal when
        // both share the same image. This has to come before cursorDepth(), which pops the cursor
        // being looked at.
        QCOMPARE(QGuiApplication::overrideCursor()->pixmap().cacheKey(),
                 m_host->findChild<OverrideCursor*>()->cursor(OverrideCursor::MoveAxisCursor).pixmap().cacheKey());
        // Going from A directly to B must replace the override cursor or pop it first. A second
        // push on top would make this 2, and one cursor would remain after the pointer left.
        QCOMPARE(cursorDepth(), 1);

        // The stack was emptied by the count above, so the 0 below means that with the eraser on
        // the same hovers put no override cursor there.
        m_host->setEraserOverlayEnabled(true);
        hover({100, 5});
        hover({30, 30});
        hover({150, 150});
        QCOMPARE(cursorDepth(), 0);
    }

    void backgroundNeedsTheFrame_data()
    {
        QTest::addColumn<bool>("withFrame");
        QTest::newRow("frame") << true;
        QTest::newRow("no frame") << false;
    }
    // The landmark sits on the picture's corner and the press is at (-5,-5), about 7 pixels away
    // and outside the overlay item. The background item fills the window and can pass the press
    // on, which it does just when the outer item has the frame's name.
    void backgroundNeedsTheFrame()
    {
        QFETCH(bool, withFrame);
        QVERIFY(open(withFrame));
        const QSharedPointer<Overlay> a = landmark(QStringLiteral("A"), {0, 0}, {0, 20});
        m_host->setOverlays({a});
        // Outside the overlay item: only the background item sees it.
        press({-5, -5});
        release({-5, -5});
        // One comparison serves both rows: with the frame the landmark has to be selected, without
        // it the press must leave it unselected.
        QCOMPARE(m_host->selectedOverlay() == a.data(), withFrame);
    }

    void landmarkLabelBelowAnchor_data()
    {
        QTest::addColumn<qreal>("zoom");
        QTest::newRow("zoom 1") << 1.0;
        QTest::newRow("zoom 2") << 2.0;
    }
    // The label's distance and the mark's size are in screen pixels, so the same numbers have to
    // hold at both zooms.
    void landmarkLabelBelowAnchor()
    {
        QFETCH(qreal, zoom);
        QVERIFY(open());
        m_harness->window()->setProperty("zoom", zoom);
        m_host->addLandmark(QStringLiteral("WMW"));
        qobject_cast<LandmarkOverlay*>(m_host->selectedOverlay())->setText(QStringLiteral("WMW"));
        m_harness->frame();
        // No label item exists before the landmark is placed, even though its text is already set.
        QVERIFY(labelItems().isEmpty());
        QVERIFY(press({100, 60}));
        release({100, 60});
        const QImage image = m_harness->frame();
        // The pixel the checks below are measured from. It depends on the zoom: window (200,160)
        // at zoom 1 and (200,120) at zoom 2.
        const QPoint anchor = windowPoint({100, 60});
        // The label's red glyphs centre 15 screen pixels below the anchor.
        double sum = 0;
        // The search starts 8 below the anchor, clear of the cross, whose arms reach about 6. The
        // mean row of the red pixels found is taken as the height at which the text stands.
        int count = 0;
        for (int y = anchor.y() + 8; y < anchor.y() + 30; ++y)
            for (int x = anchor.x() - 30; x < anchor.x() + 30; ++x)
                if (qRed(image.pixel(x, y)) > 150) {
                    sum += y;
                    ++count;
                }
        // Makes sure there is text to measure; with no red pixel the mean below would divide by
        // zero.
        QVERIFY(count > 10);
        QVERIFY2(qAbs(sum / count - (anchor.y() + 15)) < 3, qPrintable(QString::number(sum / count - anchor.y())));
        // The cross keeps its 12-pixel screen size.
        int cross = 0;
        // Looks 10 to either side, beyond the cross's ends, so that a cross growing with the zoom
        // is noticed: at 24 pixels it would fill all 21 looked at instead of the 11 to 13 allowed.
        for (int x = anchor.x() - 10; x <= anchor.x() + 10; ++x)
            cross += qRed(image.pixel(x, anchor.y())) > 150 ? 1 : 0;
        QVERIFY2(cross >= 11 && cross <= 13, qPrintable(QString::number(cross)));
    }

    // Also when the picture is mirrored with its labels shown.
    void labelsUprightUnderTurnedMirroredImage_data()
    {
        QTest::addColumn<bool>("mirrorAfterShown");
        QTest::newRow("mirrored before shown") << false;
        QTest::newRow("mirrored after shown") << true;
    }
    // The label has to undo the picture's turn, zoom and mirroring together. One row changes the
    // mirroring after a frame was drawn, so the undoing must be renewed then and not just worked
    // out when the label is made.
    void labelsUprightUnderTurnedMirroredImage()
    {
        QFETCH(bool, mirrorAfterShown);
        QVERIFY(open());
        QQuickWindow* window = m_harness->window();
        window->setProperty("turn", 30);
        window->setProperty("zoom", 2);
        if (!mirrorAfterShown)
            window->setProperty("mirror", true);
        m_host->setOverlays({landmark(QStringLiteral("A"), {50, 50}, {60, 80})});
        m_harness->frame();
        if (mirrorAfterShown) {
            window->setProperty("mirror", true);
            // A second frame after the change, so that the label item has been updated before its
            // corners are mapped.
            m_harness->frame();
        }
        const QList<QQuickItem*> boxes = labelItems();
        QCOMPARE(boxes.size(), 1);
        QQuickItem* box = boxes.first();
        // Upright and at screen size: a box edge maps to a horizontal screen edge of the text's width.
        const QPointF a = box->mapToScene(QPointF(0, 0));
        // The ends of the box's top edge. At the same scene height the edge is level, so the 30
        // degree turn has been taken back.
        const QPointF b = box->mapToScene(QPointF(box->width(), 0));
        QVERIFY2(qAbs(a.y() - b.y()) < 0.5, qPrintable(QStringLiteral("%1 %2").arg(a.y()).arg(b.y())));
        // A level edge could still be a mirrored one, so the text's own corners are mapped too:
        // its far corner has to be to the right of and below its origin, and as far right as its
        // own width, which rules out the zoom of 2.
        QQuickItem* text = m_harness->items(QStringLiteral("labelText")).first();
        const QPointF t0 = text->mapToScene(QPointF(0, 0));
        const QPointF t1 = text->mapToScene(QPointF(text->width(), text->height()));
        QVERIFY2(t1.x() > t0.x() && t1.y() > t0.y(), "text shown mirrored");
        QVERIFY(qAbs(qAbs(t1.x() - t0.x()) - text->width()) < 0.5);
        // screenRect follows the label.
        Label* label = m_host->labels()->labels().first();
        // No frame is drawn between the move and the check, so the rectangle has to follow the
        // position at once. The position is the centre of the rectangle, in overlay coordinates.
        label->setPosition(QVector2D(70, 90));
        QCOMPARE(label->screenRect().center(), QPointF(70, 90));
    }

    void secondLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("named") << "Text" << "Name" << true;
        QTest::newRow("patient info") << "Text" << "PatientInfoOverlay" << false;
        QTest::newRow("empty text") << "" << "Name" << false;
    }
    // The name line is shown when the label has both a text and a name that is not the patient
    // info's. Turning names on is not enough by itself, as the last two rows show.
    void secondLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(bool, shown);
        QVERIFY(open());
        // A bare label, without an overlay behind it, is added to the host's model to test the
        // delegate by itself.
        Label label;
        label.setText(text);
        label.setName(name);
        label.setNameEnable(true);
        label.setPosition(QVector2D(50, 50));
        m_host->labels()->add(&label);
        m_harness->frame();
        QQuickItem* second = m_harness->items(QStringLiteral("labelName")).first();
        QCOMPARE(second->isVisible(), shown);
        // The name goes 3 px into the value's bottom padding; the box holds both lines.
        const QQuickItem* first = m_harness->items(QStringLiteral("labelText")).first();
        // The parent of the text item is the box holding both lines; its size is compared with the
        // sizes of the two.
        const QQuickItem* lines = first->parentItem();
        if (shown)
            QCOMPARE(second->y(), first->height() - 3);
        QCOMPARE(lines->height(), shown ? first->height() - 3 + second->height() : first->height());
        QCOMPARE(lines->width(), shown ? qMax(first->width(), second->width()) : first->width());
        // The model holds a pointer to a label on this function's stack, so it has to be taken out
        // before the function returns.
        m_host->labels()->remove(&label);
    }

    void plainTextOnly()
    {
        QVERIFY(open());
        m_host->setOverlays({landmark(QStringLiteral("<b>x</b><img src=\"http://127.0.0.1:9/a.png\">"), {50, 50}, {50, 80})});
        m_harness->frame();
        auto* text = m_harness->items(QStringLiteral("labelText")).first();
        QCOMPARE(text->property("textFormat").toInt(), 0); // Text.PlainText
        // The string arrives as given, neither stripped nor escaped, so it is the text format
        // alone that keeps the markup from being interpreted.
        QCOMPARE(text->property("text").toString(), QStringLiteral("<b>x</b><img src=\"http://127.0.0.1:9/a.png\">"));
    }

    // A memo's text from a stored tag shows as it was typed: the hostile
    // names are plain text on the view, nothing of their markup read or drawn.
    void hostileMemoTexts()
    {
        // The names are built from this folder's path, and it has to stay in scope through the
        // whole loop.
        QTemporaryDir folder;
        QVERIFY(open());
        for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
            auto memo = QSharedPointer<MemoOverlay>::create();
            memo->setText(row.name);
            memo->setAnchor({50, 50});
            memo->setLabelPosition({60, 80});
            // Replaces the memo of the row before, so one visible edit box is expected in every
            // round.
            m_host->setOverlays({memo});
            m_harness->frame();
            // A memo's label is its edit box (a TextEdit).
            QList<QQuickItem*> edits;
            // A std::function, because a lambda has no name of its own to call itself by. It goes
            // through the whole item tree and matches on part of the class name, since the class
            // of an item declared in QML can carry a generated suffix.
            std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (QByteArray(item->metaObject()->className()).contains("TextEdit") && item->isVisible())
                    edits << item;
                for (QQuickItem* child : item->childItems())
                    walk(child);
            };
            walk(m_harness->window()->contentItem());
            QVERIFY2(edits.size() == 1, row.tag);
            QCOMPARE(edits.first()->property("textFormat").toInt(), 0); // TextEdit.PlainText
            QVERIFY2(edits.first()->property("text").toString() == row.name, row.tag);
        }
    }

    // A double click needs both limits kept: the second press within 500 ms and less than 20
    // pixels away. One row stays inside both, and the others break one limit each; the "500 ms"
    // row waits 520 to be clearly past it.
    void doubleClick_data()
    {
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("apart");
        QTest::addColumn<bool>("ends");
        QTest::newRow("400 ms, 19 px") << 400 << 19 << true;
        QTest::newRow("500 ms") << 520 << 0 << false;
        QTest::newRow("20 px") << 100 << 20 << false;
    }
    void doubleClick()
    {
        QFETCH(int, pause);
        QFETCH(int, apart);
        QFETCH(bool, ends);
        QVERIFY(open());
        QSignalSpy created(m_host, &OverlayItem::overlayCreated);
        m_host->addMultiLength(QStringLiteral("M"), QStringLiteral("Total"));
        // The three points are 50 and 60 pixels apart, so these clicks, although sent in quick
        // succession, do not end the line as double clicks.
        for (const QVector2D& p : {QVector2D(10, 10), QVector2D(40, 50), QVector2D(40, 110)}) {
            press(p);
            release(p);
        }
        // A real wait, as the time between the third click and the next one is what is being
        // tested.
        QTest::qWait(pause);
        press(QVector2D(40 + float(apart), 110));
        release(QVector2D(40 + float(apart), 110));
        // Where the click is no double click it is just a further point, and the creation is still
        // open.
        QCOMPARE(created.count(), ends ? 1 : 0);
    }

    // Each creation tool keeps the points where it was pressed (and, for the
    // dragged ones, released), with hover moves between them that carry the
    // rubber segment; also when the pointer's last move before a press was
    // elsewhere or never reached the host.
    void creationKeepsThePressedPoints_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("arrivesFirst");
        // Five tools with two ways of arriving make ten rows.
        for (const char* tool : {"multi length", "length", "angle", "line", "rectangle"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(tool) + QStringLiteral(", pointer there first"))) << tool << true;
            QTest::newRow(qPrintable(QString::fromLatin1(tool) + QStringLiteral(", pointer elsewhere"))) << tool << false;
        }
    }
    // Runs each tool through its whole gesture and compares the finished overlay's points with the
    // pressed ones. The events are sent with send() instead of press(), because press() would move
    // the pointer to the spot first and hide a point taken from the last move.
    void creationKeepsThePressedPoints()
    {
        QFETCH(QString, tool);
        QFETCH(bool, arrivesFirst);
        QVERIFY(open());
        QSignalSpy created(m_host, &OverlayItem::overlayCreated);
        // Lines and rectangles are dragged from a to c, a length takes a and b, and the other two
        // tools take all three points.
        const QVector2D a(30, 40), b(120, 60), c(150, 160);
        const bool dragged = tool == QLatin1String("line") || tool == QLatin1String("rectangle");
        if (tool == QLatin1String("multi length"))
            m_host->addMultiLength(QStringLiteral("M"), QStringLiteral("Total"));
        else if (tool == QLatin1String("length"))
            m_host->addLength(QStringLiteral("L"));
        else if (tool == QLatin1String("angle"))
            m_host->addAngle();
        else if (tool == QLatin1String("line"))
            m_host->addLine();
        else
            m_host->addRectangle();
        // Towards the next point, stopping short of it.
        const auto wander = [this](QVector2D from, QVector2D to, Qt::MouseButtons held) {
            // Goes four fifths of the way and keeps 6 below the straight line. From a to b the
            // last move is at (102,62), so a press that used the last known pointer place would
            // store that instead of (120,60).
            for (int i = 1; i <= 4; ++i)
                send(QEvent::MouseMove, from + (to - from) * float(i) / 5.0f + QVector2D(0, 6), Qt::NoButton, held);
        };
        // In the rows where the pointer does not arrive first, the press is the first event at the
        // point and has to carry its position by itself.
        const auto click = [&](QVector2D p) {
            if (arrivesFirst)
                hover(p);
            send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
            release(p);
        };
        if (dragged) {
            if (arrivesFirst)
                hover(a);
            send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
            wander(a, c, Qt::LeftButton);
            if (arrivesFirst)
                move(c, Qt::LeftButton);
            // Without the move to c the last drag step was at (126,142), so the end point has to
            // come from the release.
            release(c);
        } else {
            click(a);
            wander(a, b, Qt::NoButton);
            click(b);
            if (tool != QLatin1String("length")) {
                wander(b, c, Qt::NoButton);
                click(c);
            }
            // The same spot again straight away, so it counts as a double click. It ends the line
            // without adding a fourth point, as the expected list shows.
            if (tool == QLatin1String("multi length"))
                click(c); // the double click that ends it
        }
        QCOMPARE(created.count(), 1);
        auto* overlay = created.at(0).at(0).value<Overlay*>();
        // Filled by whichever class matches. If none does the list stays empty and the comparison
        // at the end fails, so a tool that makes the wrong kind of overlay is caught.
        QVector<QVector2D> points;
        if (auto* multi = qobject_cast<MultiLengthOverlay*>(overlay))
            points = multi->points();
        else if (auto* length = qobject_cast<SingleLengthOverlay*>(overlay))
            points = {length->point1(), length->point2()};
        else if (auto* angle = qobject_cast<AngleOverlay*>(overlay))
            points = {angle->point1(), angle->pointCenter(), angle->point2()};
        else if (auto* line = qobject_cast<EditableLineOverlay*>(overlay))
            points = {line->point1(), line->point2()};
        else if (auto* box = qobject_cast<RectangleOverlay*>(overlay))
            points = {box->leftTop(), box->rightBottom()};
        const QVector<QVector2D> expected = dragged ? QVector<QVector2D> {a, c}
                                            : tool == QLatin1String("length") ? QVector<QVector2D> {a, b}
                                                                              : QVector<QVector2D> {a, b, c};
        QCOMPARE(points, expected);
    }

    // A length drawn by pressing, moving and letting go ends where the
    // button was let go, as one drawn by two clicks does.
    void lengthDrawnByDragging_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::newRow("length") << false;
        QTest::newRow("multi length") << true;
    }
    // Both length tools accept one press-drag-release in place of two clicks. The release away
    // from the pressed point has to close the length, and for the multi length it also ends the
    // whole overlay, without a double click.
    void lengthDrawnByDragging()
    {
        QFETCH(bool, multi);
        QVERIFY(open());
        QSignalSpy created(m_host, &OverlayItem::overlayCreated);
        if (multi)
            m_host->addMultiLength(QStringLiteral("M"), QStringLiteral("Total"));
        else
            m_host->addLength(QStringLiteral("L"));
        const QVector2D a(30, 40), c(150, 160);
        press(a);
        // The fifth step is at c itself, so the last move and the release agree on the end point.
        for (int i = 1; i <= 5; ++i)
            move(a + (c - a) * float(i) / 5.0f, Qt::LeftButton);
        release(c);
        QCOMPARE(created.count(), 1);
        auto* overlay = created.at(0).at(0).value<Overlay*>();
        QVector<QVector2D> points;
        if (auto* several = qobject_cast<MultiLengthOverlay*>(overlay))
            points = several->points();
        else if (auto* length = qobject_cast<SingleLengthOverlay*>(overlay))
            points = {length->point1(), length->point2()};
        // The inner parentheses are needed: the preprocessor would otherwise take the comma
        // between the braces as the start of another macro argument.
        QCOMPARE(points, (QVector<QVector2D> {a, c}));
        // A click on the spot after it starts nothing more.
        press(c);
        release(c);
        QCOMPARE(created.count(), 1);
    }

    // A value text put right on a landmark: its plate lies under the mark,
    // whose red cross stays in sight around the text's green glyphs.
    void plateLeavesTheMarkVisible()
    {
        QVERIFY(open());
        // Placed exactly on the landmark's anchor, while the landmark's own label is sent 60
        // further down so that it stays out of the pixels being counted.
        const auto value = valueText(QStringLiteral("SNA"), QStringLiteral("82.00"), {60, 60});
        // Green glyphs, so that the red pixels counted later can come from the mark but not from
        // the text.
        recolour(*value, QColor(0, 255, 0));
        m_host->setOverlays({landmark(QStringLiteral("N"), {60, 60}, {60, 120}), value});
        // Two frames: the first gives the labels their sizes and lets them be arranged, the second
        // shows the arrangement. Several tests below do the same.
        m_harness->frame();
        const QImage image = m_harness->frame();
        // Both labels have a plate item. The lookup is by object name and does not ask whether the
        // plate is visible.
        QCOMPARE(m_harness->items(QStringLiteral("labelPlate")).size(), 2);
        const QPoint anchor = windowPoint({60, 60});
        const int red = redAcross(image, anchor);
        // At least 6 of the 13 pixels across the anchor: glyphs may cover part of the bar, but a
        // plate on top would hide it.
        QVERIFY2(red >= 6, qPrintable(QString::number(red)));
    }

    // The labels of a drawn length and angle stand on a plate as the value
    // texts do: cyan on a light picture reads at 4.5:1.
    void measuredLabelsReadable()
    {
        QVERIFY(open());
        // value(0) gives null on an empty list, which the next check turns into a plain test
        // failure.
        QQuickItem* picture = m_harness->items(QStringLiteral("picture")).value(0);
        QVERIFY(picture);
        // A light ground in place of the dark one, against which bare cyan text would have little
        // contrast.
        picture->setProperty("color", QColor(0xb0, 0xb8, 0xb0));
        auto length = QSharedPointer<SingleLengthOverlay>::create();
        length->setName(QStringLiteral("L"));
        length->setPoint1({20, 40});
        length->setPoint2({120, 40});
        length->setLabelPosition({70, 70});
        recolour(*length, QColor(0, 255, 255));
        auto angle = QSharedPointer<AngleOverlay>::create();
        angle->setName(QStringLiteral("A"));
        angle->setPoint1({40, 190});
        angle->setPointCenter({40, 130});
        angle->setPoint2({120, 150});
        angle->setLabelPosition({140, 170});
        recolour(*angle, QColor(0, 255, 255));
        m_host->setOverlays({length, angle});
        m_harness->frame();
        const QImage image = m_harness->frame();
        // Two texts have to be found first; with none, the list of findings would be empty as well
        // and the test would pass without having measured anything.
        const QVector<ktest::SOverlayValueText> texts = ktest::overlayValueTextsAt(m_harness->window()->contentItem());
        QCOMPARE(texts.size(), 2);
        // The device pixel ratio relates item coordinates to the grabbed image's pixels, which
        // differ on a high density screen.
        const QStringList found = ktest::overlayLabelFindings(texts, image, m_harness->window()->devicePixelRatio(),
                                                              QStringLiteral("host"));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Two value texts whose glyphs stand 3 pixels apart: their plates would
    // touch and read as one box, so they are laid apart.
    void platesKeepAGap()
    {
        QVERIFY(open());
        const auto snb = valueText(QStringLiteral("SNB"), QStringLiteral("80.00"), {60, 60});
        const auto lssl = valueText(QStringLiteral("Ls-SL"), QStringLiteral("1.28mm"), {60, 120});
        // First shown 60 apart, where they do not meet, to learn the height of a label in the font
        // in use.
        m_host->setOverlays({snb, lssl});
        m_harness->frame();
        const double h = m_host->labels()->labels().first()->screenRect().height();
        QVERIFY(h > 14);
        // The centres are put h - 11 apart. With glyphs h - 14 high that leaves the 3 pixels
        // between them, and it is why h has to be over 14. The boxes themselves, h high, would
        // overlap by 11.
        lssl->setLabelPosition({60, float(60 + h - 11)});
        m_harness->frame();
        m_harness->frame();
        const QStringList found = ktest::overlayLabelFindings(m_harness->window()->contentItem(), QStringLiteral("host"));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // Both texts are still there, so the empty list of findings does not come from a text that
        // was dropped or hidden.
        QCOMPARE(ktest::overlayValueTexts(m_harness->window()->contentItem()).size(), 2);
    }

    // A value text put on a landmark or across a line goes beside them: no
    // mark lies under its glyphs, no line crosses its plate, and the scene
    // shows nothing drawn over its glyphs.
    void valueKeepsClearOfMarksAndLines_data()
    {
        QTest::addColumn<bool>("withMark");
        QTest::addColumn<bool>("withLine");
        QTest::newRow("landmark") << true << false;
        QTest::newRow("line") << false << true;
        QTest::newRow("landmark on a line") << true << true;
    }
    // The value is asked to stand at the very point where the mark and the line are, so it has to
    // be moved in every row. The rows differ in what it must avoid: a small square, a line across
    // the picture, or both together.
    void valueKeepsClearOfMarksAndLines()
    {
        QFETCH(bool, withMark);
        QFETCH(bool, withLine);
        QVERIFY(open());
        const QVector2D at(100, 100);
        QVector<QSharedPointer<Overlay>> overlays;
        if (withMark)
            overlays << landmark(QStringLiteral("N"), at, {100, 170});
        if (withLine) {
            auto line = QSharedPointer<SimpleLineOverlay>::create();
            line->setName(QStringLiteral("SN"));
            // The line is level and runs through the value's point, so being clear of it comes
            // down to the plate lying wholly above or wholly below its height.
            line->setPoint1({10, 100});
            line->setPoint2({190, 100});
            overlays << line;
        }
        overlays << valueText(QStringLiteral("SNA"), QStringLiteral("82.02"), at);
        m_host->setOverlays(overlays);
        m_harness->frame();
        m_harness->frame();
        QQuickItem* root = m_harness->window()->contentItem();
        const QVector<ktest::SOverlayValueText> texts = ktest::overlayValueTextsAt(root);
        // The checks below read first(), which needs the list to have an entry.
        QCOMPARE(texts.size(), 1);
        // Mapped to the scene, since the rectangles of the found texts are in scene coordinates.
        // The 12 pixel square round this point is the size of the landmark's cross.
        const QPointF mark = m_host->mapToScene(at.toPointF());
        if (withMark)
            QVERIFY2(!texts.first().glyphs.intersects(QRectF(mark - QPointF(6, 6), QSizeF(12, 12))),
                     qPrintable(QStringLiteral("glyphs at %1,%2").arg(texts.first().glyphs.x()).arg(texts.first().glyphs.y())));
        if (withLine)
            QVERIFY2(texts.first().plate.top() > mark.y() || texts.first().plate.bottom() < mark.y(),
                     qPrintable(QStringLiteral("plate from %1 to %2").arg(texts.first().plate.top()).arg(texts.first().plate.bottom())));
        // Looks at the scene as a whole, which also covers overlaps that the two checks above do
        // not look at, such as something drawn over the glyphs.
        const QStringList crossed =
            ktest::overlayCrossingFindings(root, QStringLiteral("host"));
        QVERIFY2(crossed.isEmpty(), qPrintable(crossed.join(QLatin1Char('\n'))));
    }

    // A measured length's plate laid right over a landmark: the mark is drawn
    // above the plate and stays in sight.
    void markAbovePlate()
    {
        // The length's line is at y = 40, away from the mark; just its label is put on the anchor.
        // Unlike a value text put there, it is expected to stay, so the drawing order decides what
        // is seen.
        QVERIFY(open());
        auto length = QSharedPointer<SingleLengthOverlay>::create();
        length->setName(QStringLiteral("L"));
        length->setPoint1({20, 40});
        length->setPoint2({180, 40});
        length->setLabelPosition({100, 100});
        m_host->setOverlays({length, landmark(QStringLiteral("N"), {100, 100}, {100, 170})});
        m_harness->frame();
        const QImage image = m_harness->frame();
        int plates = 0;
        // Hidden plates are left out here: the landmark's label has a plate item as well, but the
        // length's is the one that shows.
        for (QQuickItem* plate : m_harness->items(QStringLiteral("labelPlate")))
            plates += plate->isVisible() ? 1 : 0;
        QCOMPARE(plates, 1);
        const QPoint anchor = windowPoint({100, 100});
        const int red = redAcross(image, anchor);
        QVERIFY2(red >= 6, qPrintable(QString::number(red)));
    }

    // Value texts crowded round one spot with a landmark and a line there
    // take the same places on the picture however large the tile shows it,
    // up to a tile of the largest screen's size.
    void sameLayoutAtEveryTileSize()
    {
        QVERIFY(open());
        auto line = QSharedPointer<SimpleLineOverlay>::create();
        line->setName(QStringLiteral("SN"));
        line->setPoint1({40, 120});
        line->setPoint2({160, 80});
        // The line from (40,120) to (160,80) passes through (100,100), the middle of the crowd, so
        // the texts have to keep clear of it, of the landmark and of each other at once.
        m_host->setOverlays({landmark(QStringLiteral("A"), {108, 100}, {108, 160}), line,
                             valueText(QStringLiteral("SNA"), QStringLiteral("82.02"), {100, 100}),
                             valueText(QStringLiteral("SNB"), QStringLiteral("80.00"), {104, 103}),
                             valueText(QStringLiteral("U1-NA"), QStringLiteral("21.98"), {100, 106}),
                             valueText(QStringLiteral("U1-NA mm"), QStringLiteral("3.98mm"), {96, 98}),
                             valueText(QStringLiteral("U1-L1"), QStringLiteral("130.98"), {102, 110})});
        // The places at the first zoom, keyed by text; the later zooms are compared with these.
        QMap<QString, QVector2D> first;
        for (const qreal zoom : {2.5, 3.5, 5.0, 7.0}) {
            m_harness->window()->setProperty("zoom", zoom);
            m_harness->frame();
            m_harness->frame();
            const QStringList found = ktest::overlayLabelFindings(m_harness->window()->contentItem(), QStringLiteral("host"));
            QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("zoom %1: ").arg(zoom) + found.join(QLatin1Char('\n'))));
            QMap<QString, QVector2D> now;
            // The landmark has a label too. Labels of value texts are recognised by their parent
            // object, and the others are skipped.
            for (Label* label : m_host->labels()->labels()) {
                if (qobject_cast<SimpleTextOverlayImpl*>(label->parent()))
                    now.insert(label->text(), label->position());
            }
            // The texts serve as keys and are all different, so five entries mean that no value
            // text has lost its label.
            QCOMPARE(now.size(), 5);
            if (first.isEmpty())
                first = now;
            for (auto it = now.cbegin(); it != now.cend(); ++it) {
                const QVector2D was = first.value(it.key());
                // The tolerance is in picture units: at zoom 7, 0.05 is about a third of a screen
                // pixel.
                QVERIFY2((it.value() - was).length() < 0.05f,
                         qPrintable(QStringLiteral("zoom %1: \"%2\" at %3,%4, at the first zoom at %5,%6")
                                        .arg(zoom).arg(it.key())
                                        .arg(it.value().x()).arg(it.value().y()).arg(was.x()).arg(was.y())));
            }
        }
    }

    // A label taken away while a dialog waits (the rubber segment's label of
    // a length, as the calibration question opens): no plate of it stays.
    void noPlateOfARemovedLabel()
    {
        QVERIFY(open());
        // Both counts start at -1, so the test fails if the signal is not emitted and the handler
        // does not run.
        int plates = -1;
        int labels = -1;
        // The handler runs inside the release or press that completes the length. Its nested event
        // loop stands for a modal dialog: events go on being handled while the host's own call has
        // not returned yet.
        connect(m_host, &OverlayItem::overlayCreated, this, [&] {
            QEventLoop dialog;
            QTimer::singleShot(100, &dialog, &QEventLoop::quit);
            dialog.exec();
            // Grabbing renders the scene as it is at that moment, so the plates are counted as a
            // user would see them behind the dialog.
            m_harness->window()->grabWindow();
            plates = 0;
            for (QQuickItem* plate : m_harness->items(QStringLiteral("labelPlate")))
                plates += plate->isVisible() ? 1 : 0;
            // Counts the labels that should have a plate: backed ones with a text. After the loop
            // just the finished length's own is expected.
            labels = 0;
            for (Label* label : m_host->labels()->labels())
                labels += label->backed() && !label->text().isEmpty() ? 1 : 0;
        });
        m_host->addLength(QStringLiteral("L"));
        press({30, 40});
        release({30, 40});
        for (int i = 1; i <= 4; ++i)
            hover(QVector2D(30 + 30 * i, 40 + 20 * i));
        // The last hover was already at (150,120), so a rubber segment with its label is there
        // when this press ends the length.
        press({150, 120});
        release({150, 120});
        QCOMPARE(labels, 1);
        QCOMPARE(plates, labels);
    }

    // The arms go right and down from (100,100), y growing downwards, so the angle is the lower
    // right quarter. An arc drawn the wrong way round would show in one of the other three.
    void angleArcInside()
    {
        QVERIFY(open());
        auto angle = QSharedPointer<AngleOverlay>::create();
        angle->setPoint1(QVector2D(180, 100));
        angle->setPointCenter(QVector2D(100, 100));
        angle->setPoint2(QVector2D(100, 180));
        angle->setLabelPosition(QVector2D(60, 60));
        m_host->setOverlays({angle});
        const QImage image = m_harness->frame();
        const auto lit = [&image, this](QVector2D p) { return qRed(image.pixel(windowPoint(p))) > 150; };
        // A point 50 from the centre on the diagonal is 50 x 0.7071 = 35.36 away along each axis,
        // so the four probes are all at the arc's radius, one in the middle of each quarter.
        const float r = 50 * 0.7071f;
        QVERIFY(lit(QVector2D(100 + r, 100 + r)));  // inside, between the arms
        QVERIFY(!lit(QVector2D(100 - r, 100 - r))); // opposite
        QVERIFY(!lit(QVector2D(100 + r, 100 - r)));
        QVERIFY(!lit(QVector2D(100 - r, 100 + r)));
    }

    void splineDrawnAsHitTested()
    {
        QVERIFY(open());
        auto spline = QSharedPointer<SplineOverlay>::create();
        // The curve is widened to 3 so that a probe rounded to a whole pixel still falls on it.
        spline->setKeypoints({{20, 150}, {100, 40}, {180, 150}});
        Overlay::Styles styles = spline->style();
        styles[1].lineWidth = 3.0f;
        spline->setStyle(styles);
        m_host->setOverlays({spline});
        const QImage image = m_harness->frame();
        const QVector<QVector2D> k = spline->keypoints();
        for (float u : {0.25f, 0.5f, 0.75f}) {
            // Samples the stretch from the first key point to the second with the shared curve
            // function. The first point is given twice because it has no neighbour before it; the
            // drawing has to treat its end the same way to match.
            const QVector2D on = catmullRomPoint(k[0], k[0], k[1], k[2], u);
            QVERIFY2(qRed(image.pixel(windowPoint(on))) > 150, qPrintable(QString::number(u)));
        }
        // The chord is no part of the curve.
        QVERIFY(qRed(image.pixel(windowPoint((k[0] + k[1]) / 2))) < 100);
    }

    // What a right press offers depends on what it hits: on the curve between key points a point
    // can be added, on a key point it can be deleted. The spline has to be of the skeleton type
    // and selected first.
    void skeletonMenuFromRightPress()
    {
        QVERIFY(open());
        auto spline = QSharedPointer<SplineOverlay>::create();
        spline->setName(QStringLiteral("S"));
        spline->setKeypoints({{20, 100}, {100, 100}, {180, 100}});
        m_host->setOverlays({spline});
        m_host->setSplineSkeletonType(QStringLiteral("S"), true);
        m_host->setSelected(QStringLiteral("S"), true);
        QSignalSpy menu(m_host, &OverlayItem::requestShowContextMenu);
        // Three below the level curve and midway between two key points, so it is near the curve
        // but not near a point.
        QVERIFY(press({60, 103}, Qt::RightButton));
        release({60, 103}, Qt::RightButton);
        QVERIFY(press({100, 100}, Qt::RightButton));
        release({100, 100}, Qt::RightButton);
        QCOMPARE(menu.count(), 2);
        // Argument 1 is the name of the action and argument 2 the place on the screen for the
        // menu.
        QCOMPARE(menu[0].at(1).toString(), QStringLiteral("addSplinePoint"));
        QCOMPARE(menu[0].at(2).toPoint(), m_harness->window()->mapToGlobal(windowPoint({60, 103})));
        QCOMPARE(menu[1].at(1).toString(), QStringLiteral("deleteSplinePoint"));
        // Acts on the point of the latest right press, the middle one, so the order of the two
        // presses above matters. With false it removes the point, leaving two of three.
        m_host->editCurrentSkeletonPoint(QStringLiteral("S"), false);
        QCOMPARE(spline->keypoints().size(), 2);
    }

    void dispersion()
    {
        QVERIFY(open());
        const QSharedPointer<Overlay> a = landmark(QStringLiteral("AAAA"), {40, 40}, {50, 60});
        const QSharedPointer<Overlay> b = landmark(QStringLiteral("BBBB"), {45, 45}, {52, 65});
        m_host->setOverlays({a, b});
        // The labels have no measured size to work with until a frame has been drawn.
        m_harness->frame();
        const QVector<Label*> labels = m_host->labels()->labels();
        const QRectF first = labels[0]->screenRect();
        const QRectF second = labels[1]->screenRect();
        // The centres are 5 apart in height, so labels 20 high, for example, overlap by 15. The
        // check after it makes sure there is an overlap to remove.
        const float overlap = float(first.bottom() - second.top());
        QVERIFY(overlap > 1);
        m_host->adjustOverlayLabelPosition({a, b});
        QCOMPARE(labels[0]->position(), QVector2D(50, 60));
        // The second label goes down by exactly the overlap and keeps its x; with 20 high labels,
        // from 65 to 80. The boxes then touch edge to edge, which does not count as overlapping.
        QCOMPARE(labels[1]->position(), QVector2D(52, 65 + overlap));
        QVERIFY(!isRectOverlapped(labels[0]->screenRect(), labels[1]->screenRect()));
    }

    // A value text given a new text, place and look on its data object keeps
    // its label and its delegate; the label is put at the new place and the
    // texts are laid apart again there.
    void valueTextChangedInPlace()
    {
        QVERIFY(open());
        const auto sna = valueText(QStringLiteral("SNA"), QStringLiteral("82.0"), {60, 40});
        const auto snb = valueText(QStringLiteral("SNB"), QStringLiteral("80.0"), {60, 140});
        m_host->setOverlays({sna, snb});
        m_harness->frame();
        // Kept to compare by pointer later: the same items and the same labels have to be in use
        // after the change, not new ones with equal contents.
        const QList<QQuickItem*> items = labelItems();
        QCOMPARE(items.size(), 2);
        // The labels are in the order of the overlays: 0 belongs to SNA and 1 to SNB.
        const QVector<Label*> labels = m_host->labels()->labels();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels[0]->text(), QStringLiteral("82.0"));
        QCOMPARE(labels[1]->position(), QVector2D(60, 140));
        Overlay::Styles marked = sna->style();
        for (Overlay::StatusStyle& style : marked)
            style.lineColor = QColor(0, 0, 255);

        // SNA goes onto SNB, which comes earlier in reading order by name.
        sna->setText(QStringLiteral("88.25+"));
        // Exactly where SNB stands, so the two cannot both stay and a new arrangement is forced.
        sna->setLabelPosition({60, 140});
        sna->setStyle(marked);
        m_harness->frame();
        m_harness->frame();
        QCOMPARE(labelItems(), items);
        QCOMPARE(m_host->labels()->labels(), labels);
        QCOMPARE(labels[0]->text(), QStringLiteral("88.25+"));
        QCOMPARE(labels[0]->color(), QColor(0, 0, 255));
        QCOMPARE(labels[0]->position(), QVector2D(60, 140));
        // The longer text has to give a wider box, which shows that the label was measured again
        // after the text changed.
        QVERIFY(labels[0]->screenRect().width() > labels[1]->screenRect().width());
        QVERIFY(labels[1]->position() != QVector2D(60, 140));
        QVERIFY(!isRectOverlapped(labels[0]->screenRect(), labels[1]->screenRect()));
        // Giving way moves the label that is drawn. The position stored in SNB's data is left as
        // it was, so it can go back there when the spot is free.
        QCOMPARE(snb->labelPosition(), QVector2D(60, 140));
    }

    // A value text changed in place is laid apart with the others before the
    // frame that shows it: a drag step draws one frame, not a second one for
    // the layout.
    void valueTextLaidOutBeforeItsFrame()
    {
        QVERIFY(open());
        const auto sna = valueText(QStringLiteral("SNA"), QStringLiteral("82.0"), {60, 40});
        const auto snb = valueText(QStringLiteral("SNB"), QStringLiteral("80.0"), {60, 140});
        m_host->setOverlays({sna, snb});
        m_harness->frame();
        // Lets frames still due from the setup finish, so that they are not counted below.
        QTest::qWait(100);
        const QVector<Label*> labels = m_host->labels()->labels();
        QCOMPARE(labels.size(), 2);
        int frames = 0;
        QVector2D shownAtFirstFrame;
        // Notes where SNB's label stands when the first frame has been shown. With this object as
        // context the handler runs in its thread, even if the window renders in another.
        const QMetaObject::Connection counting =
            connect(m_harness->window(), &QQuickWindow::frameSwapped, this, [&] {
                if (++frames == 1)
                    shownAtFirstFrame = labels[1]->position();
            });
        sna->setText(QStringLiteral("88.25+"));
        sna->setLabelPosition({60, 140});
        QTRY_VERIFY(frames > 0);
        // Waits on after the first frame, so that a late second one would be counted.
        QTest::qWait(300);
        // The handler refers to local variables by reference, so it is taken off before they go
        // out of scope.
        disconnect(counting);
        // Already moved aside at the first frame and not moved again later: the two labels were
        // not seen on top of each other even for one frame.
        QVERIFY(shownAtFirstFrame != QVector2D(60, 140));
        QCOMPARE(labels[1]->position(), shownAtFirstFrame);
        QCOMPARE(frames, 1);
    }

    // A value text or a length's label put off the 200x200 picture is drawn
    // on it; the stored label position stays as it was.
    void labelsKeptOnPicture_data()
    {
        // Which kind of label and where it is asked to stand. The corner point (199,1) is itself
        // on the picture, but a label centred there would reach past two edges.
        QTest::addColumn<bool>("length");
        QTest::addColumn<QVector2D>("at");
        QTest::newRow("value below") << false << QVector2D(100, 215);
        QTest::newRow("value left") << false << QVector2D(-20, 100);
        QTest::newRow("value at the corner") << false << QVector2D(199, 1);
        QTest::newRow("length label below") << true << QVector2D(35, 230);
    }
    void labelsKeptOnPicture()
    {
        QFETCH(bool, length);
        QFETCH(QVector2D, at);
        QVERIFY(open());
        QSharedPointer<Overlay> data;
        if (length) {
            auto single = QSharedPointer<SingleLengthOverlay>::create();
            // A long name, so that the label of the length row is wide compared with the picture.
            single->setName(QStringLiteral("Maxillar Left Canine"));
            single->setPoint1({10, 180});
            single->setPoint2({60, 180});
            single->setLabelPosition(at);
            data = single;
        } else {
            auto text = QSharedPointer<SimpleTextOverlay>::create();
            text->setName(QStringLiteral("SNA"));
            text->setText(QStringLiteral("82.02"));
            text->setLabelPosition(at);
            data = text;
        }
        m_host->setOverlays({data});
        m_harness->frame();
        m_harness->frame();
        const QVector<Label*> labels = m_host->labels()->labels();
        QCOMPARE(labels.size(), 1);
        // In overlay coordinates, so the picture is simply 0,0 to 200,200, with no zoom or offset
        // to allow for.
        const QRectF box = labels.first()->screenRect();
        QVERIFY(box.width() > 0);
        QVERIFY2(QRectF(0, 0, 200, 200).contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        if (length)
            QVERIFY((data.staticCast<SingleLengthOverlay>()->labelPosition() - at).length() < 0.01f);
        else
            QCOMPARE(data.staticCast<SimpleTextOverlay>()->labelPosition(), at);
    }

    void memoPresetMenu()
    {
        // This test has a scene of its own with the menu alone, so open() is not used and m_host
        // must not be touched here.
        m_harness = std::make_unique<quicktest::CHarness>();
        QVERIFY(m_harness->load("import QtQuick 2.9\nimport QtQuick.Window 2.2\nimport Quickparts 1.0 as Vo\n"
                                "Window { width: 200; height: 200\n"
                                "  property string chosen\n"
                                "  Vo.MemoPresetDialog { objectName: 'presets'; defaultEntries: ['Class I', 'Class II']\n"
                                "    onMemoTextChosen: chosen = text } }\n"));
        QObject* menu = m_harness->find<QObject>(QStringLiteral("presets"));
        QVERIFY(menu);
        // Retried until it holds, as the entries may be created after the load has returned.
        QTRY_COMPARE(menu->property("count").toInt(), 2);
        QQuickItem* item = nullptr;
        // The menu's type is not known to this file, so its itemAt() is called by name. Index 1 is
        // the second entry.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, 1));
        QVERIFY(item);
        QCOMPARE(item->property("text").toString(), QStringLiteral("Class II"));
        // Emits the entry's signal as choosing it would; the scene's handler then writes the text
        // into the window's property.
        QMetaObject::invokeMethod(item, "triggered");
        QCOMPARE(m_harness->window()->property("chosen").toString(), QStringLiteral("Class II"));
    }

    // One data object is shown by two hosts at once, the one in the window and the one in the
    // off-screen copy. Adding it to the second must neither disturb how it was cut nor lose part
    // of the curve there.
    void capturedIncisedSplineShowsCurve()
    {
        // The capture copy shares the data object that was cut on screen.
        auto data = QSharedPointer<IncisedSplineOverlay>::create();
        data->setName(QStringLiteral("jaw"));
        data->setKeypoints({{20, 100}, {100, 100}, {180, 100}});
        Overlay::Styles style = data->style();
        for (Overlay::StatusStyle& st : style) {
            st.lineColor = Qt::red;
            st.lineWidth = 3.0f;
        }
        data->setStyle(style);
        QVERIFY(open());
        m_host->setOverlays({data});
        // The cut is a vertical stroke at x = 60 across the level curve, made after the host has
        // the overlay, as a cut on the screen would be. It parts the first key point from the
        // other two.
        data->setCutpoints({{60, 90}, {60, 110}});
        // Remembered to show at the end that the copy left the grouping of the key points alone.
        const QVector<QVector<int>> groups = data->keypointsInGrp();

        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("capture.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick 2.9\nimport Quickparts 1.0 as Vo\n"
                   "Vo.View { Rectangle { anchors.fill: parent; color: 'black' }\n"
                   "  Vo.OverlayItem { objectName: 'overlay'; width: 200; height: 200 } }\n");
        // Closed before it is loaded, so that the text is on the disk and not still in the buffer.
        file.close();
        // Declared before the renderer that is given a pointer to it, so it is destroyed after the
        // renderer; the temporary folder above outlives both.
        quicktest::CSolidController controller(Qt::black, nullptr, QUrl::fromLocalFile(file.fileName()).toString());
        ItemRenderer renderer;
        renderer.init(controller.qmlFile(), &controller);
        QVERIFY(renderer.rootItem());
        auto* copy = renderer.rootItem()->findChild<OverlayItem*>(QStringLiteral("overlay"));
        QVERIFY(copy);
        copy->setOverlays({data});
        // The copy fills a 200x200 image at ratio 1, so overlay coordinates are pixel coordinates
        // and the probes need no mapping.
        const QImage image = renderer.render(QSize(200, 200), 1.0);
        // One probe on either side of the cut at x = 60, then one 40 below the curve to show that
        // the red is the line and not a filled ground.
        QVERIFY(qRed(image.pixel(140, 100)) > 150);
        QVERIFY(qRed(image.pixel(40, 100)) > 150);
        QVERIFY(qRed(image.pixel(140, 140)) < 100);
        QCOMPARE(data->keypointsInGrp(), groups);
    }
};

// The generated file included after this is needed because a class with Q_OBJECT is declared in a
// source file instead of a header.
KALVORA_TEST_MAIN(TestOverlayHost)
#include "test_overlayhost.moc"
