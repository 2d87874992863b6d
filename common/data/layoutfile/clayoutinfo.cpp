/*
 * Supplies the parts of the layout model that need more than a getter: range-checked access to a
 * tile, the thumbnail text of a modality, and a ready-made layout with a single tile. Tiles are
 * handed out as copies, so changing one does not change the layout it came from.
 */
#include "clayoutinfo.h"

#include "logsink.h"

#include <QHash>

namespace kalvora {

SLayoutItem CLayoutInfo::getItemAt(int nIndex) const
{
    // Tested in release builds too, because QVector::at() checks its range by a debug assertion
    // alone. With three tiles, 3 and -1 both take this branch.
    if (!(nIndex >= 0 && nIndex < m_vecItems.size())) {
        Logsink::GetInstance().Assert("nIndex >= 0 && nIndex < m_vecItems.size()", nullptr,
                                      "kalvora::CLayoutInfo::getItemAt", "common/data/layoutfile/clayoutinfo",
                                      __LINE__, static_cast<const char*>(nullptr));
        // This item has zero geometry and empty strings, just like a tile read without attributes,
        // so a caller that must tell them apart compares with getItemCount() first.
        return SLayoutItem();
    }
    return m_vecItems.at(nIndex);
}

QString SLayoutItem::getModalityLabel() const
{
    // Built on the first call and kept for later ones. The lookup is case-sensitive: "Photo_PA" is
    // found, "photo_pa" is not and falls back to itself.
    static const QHash<QString, QString> labels = {
        {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Lateral\nCephalo")},
        {QStringLiteral("Cephalo_PA"), QStringLiteral("PA\nCephalo")},
        {QStringLiteral("Cephalo_SMV"), QStringLiteral("SMV\nCephalo")},
        {QStringLiteral("Cephalo_Carpus"), QStringLiteral("Carpus\nCephalo")},
        {QStringLiteral("Photo_3D"), QStringLiteral("3D\nPhoto")},
        {QStringLiteral("Photo_Lateral"), QStringLiteral("Lateral\nPhoto")},
        {QStringLiteral("Photo_PA"), QStringLiteral("PA\nPhoto")},
        {QStringLiteral("Photo_A45"), QStringLiteral("A45\nPhoto")},
        {QStringLiteral("Photo_Smile"), QStringLiteral("Smile\nPhoto")},
        {QStringLiteral("Intraoral_Right"), QStringLiteral("IO\nRight")},
        {QStringLiteral("Intraoral_Front"), QStringLiteral("IO\nFront")},
        {QStringLiteral("Intraoral_Left"), QStringLiteral("IO\nLeft")},
        {QStringLiteral("Intraoral_Upper"), QStringLiteral("IO\nUpper")},
        {QStringLiteral("Intraoral_Lower"), QStringLiteral("IO\nLower")},
        {QStringLiteral("Intraoral_Bite"), QStringLiteral("IO\nBite")},
        {QStringLiteral("ModelPhoto"), QStringLiteral("ModelPhoto")},
        {QStringLiteral("ModelPhoto_Right"), QStringLiteral("ModelPhoto\nRight")},
        {QStringLiteral("ModelPhoto_Front"), QStringLiteral("ModelPhoto\nFront")},
        {QStringLiteral("ModelPhoto_Left"), QStringLiteral("ModelPhoto\nLeft")},
        {QStringLiteral("ModelPhoto_Upper"), QStringLiteral("ModelPhoto\nUpper")},
        {QStringLiteral("ModelPhoto_Lower"), QStringLiteral("ModelPhoto\nLower")},
    };
    return labels.value(modality, modality);
}

CLayoutInfo CLayoutInfo::defaultLayout()
{
    CLayoutInfo layout;
    layout.setName(QStringLiteral("Default"));
    SLayoutItem whole;
    // Geometry is in fractions of the layout area. Left and top keep their default 0, so a size of
    // 1.0 by 1.0 fills it.
    whole.width = 1.0f;
    whole.height = 1.0f;
    layout.appendItem(whole);
    return layout;
}

} // namespace kalvora
