#include "canimationprogress.h"

#include <QGridLayout>
#include <QPalette>
#include <QPixmap>

static void initBusyAnimationResources() { Q_INIT_RESOURCE(busyanimation); }

QStringList busyAnimationFrames()
{
    static const QStringList frames = [] {
        initBusyAnimationResources();
        QStringList list;
        for (int i = 1; i <= 16; ++i)
            list << QStringLiteral(":/images/animation/ani_%1.png").arg(i);
        return list;
    }();
    return frames;
}

CAnimationLabel::CAnimationLabel(QWidget* parent)
    : QLabel(parent)
{
    m_animation.setDuration(2000);
    m_animation.setLoopCount(1000);
    m_animation.setStartValue(0);
    m_animation.setEndValue(0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &CAnimationLabel::showFrame);
}

void CAnimationLabel::setFrames(const QStringList& frames)
{
    m_frames = frames;
    m_animation.setEndValue(frames.size());
}

void CAnimationLabel::showFrame(const QVariant& value)
{
    const int index = value.toInt();
    if (index < 0 || index >= m_frames.size())
        return;
    m_nShown = index;
    setPixmap(QPixmap(m_frames.at(index)));
}

CDimWidget::CDimWidget(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowOpacity(0.7);
}

CAnimationProgress::CAnimationProgress(const QStringList& frames, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_pParent(parent)
{
    setObjectName(QStringLiteral("CAnimationProgress"));
    resize(35, 26); // the form's size until a first frame sets it
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("layAnimation"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pLabel = new CAnimationLabel(this);
    layout->addWidget(m_pLabel);
    m_pDim = new CDimWidget(parent);
    if (!frames.isEmpty()) {
        const QPixmap first(frames.first());
        if (!first.isNull())
            setFixedSize(first.size());
    }
    m_pLabel->setFrames(frames);
}

CAnimationProgress::~CAnimationProgress()
{
    delete m_pDim;
    delete m_pLabel;
}

void CAnimationProgress::setDimOpacity(double opacity)
{
    if (m_pDim)
        m_pDim->setWindowOpacity(opacity);
}

void CAnimationProgress::setDuration(int ms)
{
    m_pLabel->animation()->setDuration(ms);
}

void CAnimationProgress::start()
{
    if (!m_pParent || !m_pDim)
        return;
    const QPoint topLeft = m_pParent->mapToGlobal(QPoint(0, 0));
    m_pDim->setGeometry(QRect(topLeft, m_pParent->size()));
    QPalette palette = m_pDim->palette();
    palette.setColor(QPalette::All, QPalette::Window, Qt::darkGray);
    m_pDim->setPalette(palette);
    m_pDim->setAutoFillBackground(true);
    // The cover first; showing does not bring a window to the front, so the
    // animation is raised above the cover it plays on.
    m_pDim->show();
    move(topLeft + QPoint((m_pParent->width() - width()) / 2, (m_pParent->height() - height()) / 2));
    show();
    raise();
    m_pLabel->animation()->start(QAbstractAnimation::KeepWhenStopped);
}
