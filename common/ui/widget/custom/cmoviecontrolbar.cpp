/*
 * Builds a strip of media buttons and a frame slider, and passes what the user does on as signals.
 * The constructor creates and wires all the widgets, and each click then runs a slot that, where
 * playback starts or ends, first swaps the Play and Pause buttons and then emits. No separate
 * playing flag exists: which of those two buttons is hidden is the state, and the calls for
 * pausing and resuming from outside read it back. Slider changes take one path whether they come
 * from the user or from code, so positions set from outside are also reported as searches.
 */
#include "cmoviecontrolbar.h"

#include "logsink.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

namespace {

// Returns the new child widget and hands its grid back through the layout pointer, which must not
// be null. The grid installs itself on the widget, which then owns it.
QWidget* area(QWidget* parent, const char* name, const char* layoutName, QGridLayout** layout)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    *layout = new QGridLayout(widget);
    (*layout)->setObjectName(QString::fromLatin1(layoutName));
    return widget;
}

// The object name matters beyond styling: button() finds the buttons by it.
QPushButton* playButton(QWidget* parent, const char* name, QSize size)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(size);
    button->setText(QString());
    return button;
}

} // namespace

CMovieControlBar::CMovieControlBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CMovieControlBar"));
    setWindowTitle(QStringLiteral("Form"));
    resize(720, 45);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    QGridLayout* buttons = nullptr;
    QWidget* playArea = area(this, "wdgPlayButtons", "gridLayout_2", &buttons);
    m_pBtnPlay = playButton(playArea, "btnPlay", QSize(40, 26));
    m_pBtnPlay->setCheckable(false);
    m_pBtnPlay->setFlat(true);
    m_pBtnPause = playButton(playArea, "btnPause", QSize(40, 26));
    m_pBtnStop = playButton(playArea, "btnStop", QSize(40, 26));
    m_pBtnRewind = playButton(playArea, "btnRewind", QSize(40, 26));
    m_pBtnFastForward = playButton(playArea, "btnFastForward", QSize(40, 26));
    int column = 0;
    // Columns follow the list order, 0 for Play up to 4 for Fast Forward. A grid gives hidden
    // widgets no room, so Pause appears where Play was.
    for (QPushButton* b : {m_pBtnPlay, m_pBtnPause, m_pBtnStop, m_pBtnRewind, m_pBtnFastForward})
        buttons->addWidget(b, 0, column++);
    grid->addWidget(playArea, 0, 0);

    QGridLayout* sliderGrid = nullptr;
    QWidget* sliderArea = area(this, "wdgPlaySlider", "gridLayout_3", &sliderGrid);
    sliderGrid->setSpacing(0);
    sliderGrid->setContentsMargins(0, 0, 0, 0);
    m_pSlider = new QSlider(Qt::Horizontal, sliderArea);
    m_pSlider->setObjectName(QStringLiteral("sldPlaySlider"));
    sliderGrid->addWidget(m_pSlider, 0, 0);
    grid->addWidget(sliderArea, 0, 1);

    QGridLayout* repeatGrid = nullptr;
    QWidget* repeatArea = area(this, "wdgRepeatButton", "gridLayout_4", &repeatGrid);
    m_pBtnRepeatAll = playButton(repeatArea, "btnRepeatAll", QSize(26, 26));
    m_pBtnRepeatAll->setCheckable(true);
    repeatGrid->addWidget(m_pBtnRepeatAll, 0, 0);
    grid->addWidget(repeatArea, 0, 2);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("lineFrameHorizontal_1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    // Row 1, spanning one row and all three columns above it.
    grid->addWidget(line, 1, 0, 1, 3);

    connect(m_pBtnPlay, &QPushButton::clicked, this, &CMovieControlBar::slotPlay);
    connect(m_pBtnPause, &QPushButton::clicked, this, &CMovieControlBar::slotPause);
    connect(m_pBtnStop, &QPushButton::clicked, this, &CMovieControlBar::slotStop);
    connect(m_pBtnRewind, &QPushButton::clicked, this, &CMovieControlBar::slotRewind);
    connect(m_pBtnFastForward, &QPushButton::clicked, this, &CMovieControlBar::slotFastForward);
    // Connected to toggled rather than clicked, so a change of the check state made by code is
    // reported too, with the new state as argument.
    connect(m_pBtnRepeatAll, &QPushButton::toggled, this, &CMovieControlBar::slotSetRepeat);
    connect(m_pSlider, &QSlider::valueChanged, this, &CMovieControlBar::slotSearch);

    // The texts stay empty; the style's media pictures show what each button does.
    const struct { QPushButton* button = nullptr; QStyle::StandardPixmap picture {}; } pictures[] = {
        {m_pBtnPlay, QStyle::SP_MediaPlay},          {m_pBtnPause, QStyle::SP_MediaPause},
        {m_pBtnStop, QStyle::SP_MediaStop},          {m_pBtnRewind, QStyle::SP_MediaSeekBackward},
        {m_pBtnFastForward, QStyle::SP_MediaSeekForward}, {m_pBtnRepeatAll, QStyle::SP_BrowserReload},
    };
    for (const auto& p : pictures)
        p.button->setIcon(style()->standardIcon(p.picture));

    // The bar starts in the stopped look, with Play shown. Nothing in this class shows the other
    // three again; a user of the bar can reach them through button().
    m_pBtnPause->hide();
    m_pBtnFastForward->hide();
    m_pBtnRewind->hide();
    m_pBtnRepeatAll->hide();
}

// Searches the whole child tree, as the buttons sit one level down inside the area widgets. An
// unknown name gives null.
QPushButton* CMovieControlBar::button(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void CMovieControlBar::setRange(int nRange)
{
    if (!(nRange > 0))
        Logsink::GetInstance().Assert("nRange > 0", nullptr, Q_FUNC_INFO, __FILE__, __LINE__,
                                      static_cast<const char*>(nullptr));
    // With 50 frames the slider runs from 0 to 49. If the current value no longer fits, Qt moves
    // it into the range, and that change goes out as signalSearch.
    m_pSlider->setRange(0, nRange - 1);
}

// Keeps exactly one of the two buttons hidden, which pausePlaying() and resumePlaying() rely on.
// Paused and stopped look the same here.
void CMovieControlBar::showPlaying(bool playing)
{
    m_pBtnPlay->setVisible(!playing);
    m_pBtnPause->setVisible(playing);
}

void CMovieControlBar::pausePlaying()
{
    // isHidden() tells the button's own state even while the bar itself is not on screen, where
    // isVisible() would be false for both buttons.
    if (m_pBtnPause->isHidden())
        return;
    showPlaying(false);
    emit signalPause();
}

// Since paused and stopped are not told apart, this also starts playing after a stop.
void CMovieControlBar::resumePlaying()
{
    if (m_pBtnPlay->isHidden())
        return;
    showPlaying(true);
    emit signalPlay();
}

void CMovieControlBar::slotPlay()
{
    showPlaying(true);
    emit signalPlay();
}

void CMovieControlBar::slotPause()
{
    showPlaying(false);
    emit signalPause();
}

void CMovieControlBar::slotStop()
{
    showPlaying(false);
    emit signalStop();
}

void CMovieControlBar::slotRewind()
{
    emit signalRewind();
}

void CMovieControlBar::slotFastForward()
{
    emit signalFastForward();
}

void CMovieControlBar::slotSearch(int nFrame)
{
    emit signalSearch(nFrame);
}

void CMovieControlBar::slotSetRepeat(bool bRepeat)
{
    emit signalSetRepeat(bRepeat);
}

void CMovieControlBar::slotOffsetMoved(int nFrame)
{
    // Sets the value within the range, and a real change comes back through slotSearch(): with a
    // range of 0 to 49, a frame of 80 becomes 49 and emits signalSearch(49). Setting the present
    // value again emits nothing.
    m_pSlider->setValue(nFrame);
}

// Resets the buttons without a signal, unlike slotStop(), for a caller that already knows playing
// has ended.
void CMovieControlBar::slotStopPlaying()
{
    showPlaying(false);
}
