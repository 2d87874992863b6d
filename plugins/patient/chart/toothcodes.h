#pragma once
// Tooth codes of the dental chart: FDI tooth numbers (11-48, 51-85) and the
// occlusion parts of the permanent teeth as tooth + 100 x part (1 top,
// 2 right, 3 bottom, 4 left, 5 centre), written "tooth_part". A code map
// holds code -> marked; only true counts.

#include <QMap>
#include <QPainterPath>
#include <QString>
#include <QStringList>

namespace kalvora {

// A path from an outline text of absolute M, L, C and Z commands.
QPainterPath pathFromSvgText(const QString& text);
// Marks the code of each text ("16" or "16_5").
void toothCodesFromTexts(const QStringList& texts, QMap<int, bool>& map);
// The marked codes of one quadrant in chart order: 0 upper right, 1 upper
// left, 2 lower left, 3 lower right, 4-7 the primary teeth alike.
QStringList quadrantToothCodeTexts(const QMap<int, bool>& map, int quadrant, bool withOcclusion);

// The outline texts of one tooth, roots first and the crown last.
QStringList toothOutlineTexts(int tooth);
// The five outline texts of the occlusion diagram in its local frame, part 1 first.
QStringList occlusionOutlineTexts();
// The 52 tooth numbers in table order.
QList<int> chartTeeth();

} // namespace kalvora
