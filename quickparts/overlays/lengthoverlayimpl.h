#pragma once
// Painters of measured lengths: a poly-line with a length label per segment
// and a total from three points on, and the single length built on it.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"

namespace Overlays {

class QUICKPARTS_EXPORT LengthOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    LengthOverlayImpl(const QSharedPointer<MultiLengthOverlay>& data, QObject* parent = nullptr);
    // Interactive creation of a new poly-line of that name.
    LengthOverlayImpl(const QString& name, QObject* parent = nullptr);
    ~LengthOverlayImpl() override;

    bool isCreationComplete() override { return m_creationComplete; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D& position, bool doubleClick) override;
    void hoverMove(const QVector2D& position, const QVector2D& delta) override;
    void hoverLeave() override;
    void mouseMove(const QVector2D& position, const QVector2D& delta) override;
    void mouseRelease(const QVector2D& position) override;
    QVector<Label*> labels() override;
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_overlay; }
    void creationStarted() override;
    bool creationFinished() override;

    void setTranslatedTotal(const QString& total);
    // Texts, places and colours of all labels, written back to the data object.
    void updateLabels();

    // The measured value of one segment and its text.
    static float measure(const QVector2D& p1, const QVector2D& p2, float millimetersToPixels, float scaleFactor);
    static QString format(float value, int decimalPlaces, bool visibleUnit);

protected:
    struct LabelEntry
    {
        QSharedPointer<Label> label;
        QVector2D offset; // (along, across) its segment
    };
    LabelEntry newEntry(const QVector2D& offset);
    void connectCommon();

    QSharedPointer<MultiLengthOverlay> m_overlay;
    QSharedPointer<LabelEntry> m_resultLabel;
    QVector<LabelEntry> m_segmentLabels;

private:
    enum PointerState { Idle = 0, HoverPoint = 1, Pressed = 2 };
    enum DragTarget { WholeLine = 0, Point = 1, SegmentLabel = 2, ResultLabel = 3 };
    int pointNear(const QVector2D& p) const;

    // Host units between press and release that make a drag.
    static constexpr float kDragToEnd = 5.0f;
    int m_pointerState = Idle;
    int m_dragTarget = WholeLine;
    int m_targetIndex = 0;
    bool m_creationComplete = false;
};

class QUICKPARTS_EXPORT SingleLengthOverlayImpl : public LengthOverlayImpl
{
    Q_OBJECT
public:
    SingleLengthOverlayImpl(const QSharedPointer<SingleLengthOverlay>& data, QObject* parent = nullptr);
    SingleLengthOverlayImpl(const QString& name, QObject* parent = nullptr);

    bool isCreationComplete() override { return m_overlay->points().size() > 2; }
    QSharedPointer<Overlay> overlay() override { return m_singleOverlay; }

private slots:
    void updateSingleLengthOverlay();
    void updateDecimalPlaces(int);
    void updateScaleFactor(float);
    void updateVisibleUnit(bool);

private:
    void connectSingle();

    QSharedPointer<SingleLengthOverlay> m_singleOverlay;
};

} // namespace Overlays
