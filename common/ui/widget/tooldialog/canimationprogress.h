#pragma once
// A busy indicator: an image sequence played centred over a parent widget,
// above a dimming window that covers the parent.

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

// The program's busy animation: ":/images/animation/ani_1.png" to "ani_16.png",
// its resources registered on first use.
QStringList busyAnimationFrames();

// Shows frame v of its list for every animation value v.
class CAnimationLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CAnimationLabel(QWidget* parent = nullptr);

    void setFrames(const QStringList& frames);
    QStringList frames() const { return m_frames; }
    QVariantAnimation* animation() { return &m_animation; }
    // The index last shown; -1 before any.
    int shownFrame() const { return m_nShown; }

private:
    void showFrame(const QVariant& value);

    QStringList m_frames;
    QVariantAnimation m_animation;
    int m_nShown = -1;
};

// Frameless, application-modal, dark grey at window opacity 0.7.
class CDimWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CDimWidget(QWidget* parent = nullptr);
};

class CAnimationProgress : public QWidget
{
    Q_OBJECT
public:
    CAnimationProgress(const QStringList& frames, QWidget* parent = nullptr);
    ~CAnimationProgress() override;

    void setDimOpacity(double opacity);
    void setDuration(int ms);
    // Nothing without a parent.
    void start();

    CAnimationLabel* label() const { return m_pLabel; }
    CDimWidget* dimWidget() const { return m_pDim.data(); }

private:
    CAnimationLabel* m_pLabel = nullptr;
    QPointer<CDimWidget> m_pDim; // a child of the parent, which may go first
    QPointer<QWidget> m_pParent;
};
