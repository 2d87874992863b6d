// The movie control bar on its own: buttons shown per state, the signals of
// clicks and slider moves, outside pause and resume, and the slider range.
#include "cmoviecontrolbar.h"
#include "ctestenvironment.h"
#include "logcapture.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

// Drives the bar without ever showing it, which is why the checks use isHidden() rather than
// isVisible().
class TestMovieControlBar : public QObject
{
    Q_OBJECT

private slots:
    // Walks one bar through stopped, playing, paused, playing and stopped. The spies live through
    // the whole walk, so the expected counts add up and depend on the order of the steps.
    void formAndStates()
    {
        CMovieControlBar bar;
        QCOMPARE(bar.size(), QSize(720, 45));
        QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        for (const char* hidden : {"btnPause", "btnFastForward", "btnRewind", "btnRepeatAll"})
            QVERIFY2(bar.button(hidden)->isHidden(), hidden);
        QVERIFY(!bar.button("btnPlay")->isHidden() && bar.button("btnPlay")->isFlat());
        QCOMPARE(bar.button("btnPlay")->size(), QSize(40, 26));

        QSignalSpy play(&bar, &CMovieControlBar::signalPlay);
        QSignalSpy pause(&bar, &CMovieControlBar::signalPause);
        QSignalSpy stop(&bar, &CMovieControlBar::signalStop);
        bar.pausePlaying(); // stopped: nothing
        QCOMPARE(pause.count(), 0);
        bar.button("btnPlay")->click();
        QCOMPARE(play.count(), 1);
        QVERIFY(bar.button("btnPlay")->isHidden() && !bar.button("btnPause")->isHidden());
        bar.resumePlaying(); // playing: nothing
        QCOMPARE(play.count(), 1);
        bar.pausePlaying();
        QCOMPARE(pause.count(), 1);
        QVERIFY(!bar.button("btnPlay")->isHidden());
        bar.resumePlaying();
        // One from the click on Play and one from this resume.
        QCOMPARE(play.count(), 2);
        bar.slotStopPlaying();
        QVERIFY(!bar.button("btnPlay")->isHidden() && bar.button("btnPause")->isHidden());
        // The single signal is the earlier pause, so slotStopPlaying() added neither a stop nor a
        // pause.
        QCOMPARE(stop.count() + pause.count(), 1);
        // Stop emits even though the bar is already in its stopped look.
        bar.button("btnStop")->click();
        QCOMPARE(stop.count(), 1);

        struct SCase
        {
            const char* button = nullptr;
            const char* signal = nullptr;
        };
        // The string form of the signals lets one table hold different ones. click() works on
        // these buttons although they are hidden, as it needs them enabled, not visible.
        for (const SCase& c : {SCase {"btnRewind", SIGNAL(signalRewind())},
                               SCase {"btnFastForward", SIGNAL(signalFastForward())}}) {
            QSignalSpy spy(&bar, c.signal);
            bar.button(c.button)->click();
            QCOMPARE(spy.count(), 1);
        }
        QSignalSpy repeat(&bar, &CMovieControlBar::signalSetRepeat);
        // The button starts unchecked, so one toggle reports true.
        bar.button("btnRepeatAll")->toggle();
        QCOMPARE(repeat.count(), 1);
        QCOMPARE(repeat.at(0).at(0).toBool(), true);
    }

    void sliderMirrorsAndSearches()
    {
        CMovieControlBar bar;
        CLogCapture log({QStringLiteral("common")});
        // One frame is the smallest accepted count: the slider is fixed at 0 and nothing is
        // logged.
        bar.setRange(1);
        QCOMPARE(bar.slider()->minimum(), 0);
        QCOMPARE(bar.slider()->maximum(), 0);
        QVERIFY(log.lines().isEmpty());
        bar.setRange(0);
        QVERIFY(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("nRange > 0")));
        bar.setRange(50);
        QSignalSpy search(&bar, &CMovieControlBar::signalSearch);
        bar.slider()->setValue(7); // as a move by hand
        QCOMPARE(search.count(), 1);
        QCOMPARE(search.at(0).at(0).toInt(), 7);
        // The slider already stands at 7, so there is no change and no second search.
        bar.slotOffsetMoved(7);
        QCOMPARE(search.count(), 1);
        // 80 lies past the last frame, 49, so the slider stops there and the search carries 49,
        // not 80.
        bar.slotOffsetMoved(80);
        QCOMPARE(bar.slider()->value(), 49);
        QCOMPARE(search.count(), 2);
        QCOMPARE(search.at(1).at(0).toInt(), 49);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
KALVORA_TEST_MAIN(TestMovieControlBar)
#include "test_moviecontrolbar.moc"
