#pragma once
// Painter of a memo: an anchor the user points at, an editable text box a
// leader away from it, moved together or apart and typed into again after a
// double click.

#include "overlays/overlayimpl.h"
#include "overlays/overlaykinds.h"

#include <QPolygonF>

namespace Overlays {

class QUICKPARTS_EXPORT MemoOverlayImpl : public OverlayImpl
{
    Q_OBJECT
public:
    enum MemoState { Placing = 0, Typing = 1, Editing = 2, Done = 3 };

    explicit MemoOverlayImpl(const QSharedPointer<MemoOverlay>& data, QObject* parent = nullptr);
    explicit MemoOverlayImpl(QObject* parent = nullptr);

    bool isCreationComplete() override { return m_state == Done; }
    int hitTest(const QVector2D& position) override;
    void mousePress(const QVector2D& position, bool doubleClick) override;
    void hoverMove(const QVector2D& position, const QVector2D& delta) override;
    void hoverLeave() override;
    void mouseMove(const QVector2D& position, const QVector2D& delta) override;
    void mouseRelease(const QVector2D& position) override { hoverMove(position, QVector2D()); }
    QVector<Label*> labels() override;
    void paint(Shapes::ShapesRenderer* renderer) override;
    QSharedPointer<Overlay> overlay() override { return m_data; }
    void creationStarted() override { m_state = Placing; }
    bool creationFinished() override;

    // Typed into again after a double click.
    bool isEditingAgain() const { return m_state == Editing; }
    void setText(const QString& text);
    int memoState() const { return m_state; }
    Label* label() const { return m_label; }
    // The label's box turned as QML draws it.
    QPolygonF box() const;

signals:
    void signalRequestRepaint();

private:
    enum Part { PartNone = 0, PartBox = 1, PartAnchor = 2 };
    enum Mode { Idle = 0, Hovering = 1, Pressed = 2 };
    int partAt(const QVector2D& p) const;
    void onReadOnlyChanged(bool readOnly);
    void restyle(Overlay::Status status);
    void moveBox(const QVector2D& delta);

    QSharedPointer<MemoOverlay> m_data;
    Label* m_label = nullptr;
    int m_mode = Idle;
    int m_part = PartNone;
    int m_state = Placing;
};

} // namespace Overlays
