#pragma once
#include "soverlaystyleinfo.h"
#include "viewdeckenums.h"

#include <QMetaType>
#include <QString>
#include <QVector2D>
#include <QVector>

namespace viewdeck {

// One overlay across the library boundary. Type -1 reports "no overlay".
struct SOverlayInfo
{
    EOverlayType type = OverlaySingleLength;
    QString strName;
    // An annotation's own identity, kept across saves and workstations;
    // empty for a mark that has none (landmarks, outlines by their names).
    QString strId;
    QVector<QVector2D> points;
    QVector<QString> texts;
    QVector<QVector2D> labelPositions;
    SOverlayStyleInfo style;
    int flag = 0;
};

} // namespace viewdeck

Q_DECLARE_METATYPE(viewdeck::SOverlayInfo)
