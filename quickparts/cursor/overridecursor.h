#pragma once
// QML access to the application's override-cursor stack with a fixed set of
// nineteen cursors. Every push must be matched by a restore.

#include "quickparts_global.h"

#include <QCursor>
#include <QQuickItem>
#include <QVector>

class QUICKPARTS_EXPORT OverrideCursor : public QQuickItem
{
    Q_OBJECT
public:
    enum CursorShape {
        ArrowCursor = 0,
        PanningCursor,
        RotatingCursor,
        PanToolCursor,
        ZoomToolCursor,
        AngleToolCursor,
        LengthToolCursor,
        FreedrawToolCursor,
        MemoToolCursor,
        MoveAxisCursor,
        PointerCursor,
        EraserCursor,
        CaptureCursor,
        DisableCursor,
        DisableDefaultCursor,
        FigureCursor,
        AddLineCursor,
        MoveLineHoriCursor,
        MoveLineVertiCussor
    };
    Q_ENUM(CursorShape)

    explicit OverrideCursor(QQuickItem* parent = nullptr);

    Q_INVOKABLE void setOverrideCursor(CursorShape shape);
    // Pushes unless the current override cursor already is this one.
    Q_INVOKABLE void setOverrideCursorCheckCurrent(CursorShape shape);
    Q_INVOKABLE void changeOverrideCursor(CursorShape shape);
    Q_INVOKABLE void restoreOverrideCursor();
    // Pops only when the current override cursor is this one.
    Q_INVOKABLE bool restoreOverrideCursor(CursorShape shape);

    // The cursor of a shape; the arrow for a shape outside the table.
    QCursor cursor(CursorShape shape) const;

private:
    bool known(int shape) const { return shape >= 0 && shape < m_cursors.size(); }

    QVector<QCursor> m_cursors;
};
