#pragma once
// Where a chart label draws its text on its page: the glyphs of its lines,
// placed as the label places them in its box (top, centred or at the bottom).
// Header only; the test links the chart framework.

#include "cchartitemlabel.h"

#include <QRectF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace ktest {

// `wrapped`, when given, tells whether a line of the label's own text wrapped.
inline QRectF chartLabelTextRect(CChartItemLabel* label, bool* wrapped = nullptr)
{
    QRectF extent;
    if (wrapped)
        *wrapped = false;
    for (QTextBlock block = label->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        if (!layout || block.text().trimmed().isEmpty())
            continue;
        if (wrapped && layout->lineCount() > 1)
            *wrapped = true;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.textLength() > 0)
                extent |= line.naturalTextRect().translated(layout->position());
        }
    }
    const QRectF box = label->mapRectFromScene(label->getRect());
    double dy = box.height() - label->QGraphicsTextItem::boundingRect().height();
    if (label->getAlignment() & Qt::AlignVCenter)
        dy /= 2;
    else if (!(label->getAlignment() & Qt::AlignBottom))
        dy = 0;
    return label->mapRectToScene(extent.translated(0, dy));
}

} // namespace ktest
