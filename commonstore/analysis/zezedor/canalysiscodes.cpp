/*
 * Supplies the fixed name lists in which a name's position serves as its number. Each list is
 * built on the first call and then shared by reference. Order is part of the contract: KO at
 * position 2 corresponds to 1 << 2 = 4 in CLandmark, and EImageType counts on Photo_3D being 4, so
 * inserting a name shifts every one after it.
 */
#include "canalysiscodes.h"

namespace kpquellarclient {
namespace zezedor {

namespace {
QStringList split(const char* text)
{
    return QString::fromLatin1(text).split(QStringLiteral(", "));
}
} // namespace

const QStringList& CAnalysisCodes::modalities()
{
    // The literals are joined as they stand, so each but the last has to end in a comma and a
    // space, or two names merge into one entry.
    static const QStringList list = split(
        "Photo_Lateral, Photo_PA, Photo_A45, Photo_Smile, Photo_3D, Intraoral_Right, "
        "Intraoral_Front, Intraoral_Left, Intraoral_Upper, Intraoral_Lower, Intraoral_Bite, "
        "Cephalo_Lateral, Cephalo_PA, Cephalo_SMV, Panorama, TMJ, Cephalo_Carpus, "
        "Model3D_Upper, Model3D_Lower, ModelPhoto, ModelPhoto_Right, ModelPhoto_Front, "
        "ModelPhoto_Left, ModelPhoto_Upper, ModelPhoto_Lower, Extra1, Extra2, Extra3, Extra4, "
        "Extra5, Extra6, Extra7, Extra8, Extra9, Extra10, Extra11, Extra12, Extra13, Extra14, "
        "Extra15, Captured");
    return list;
}

const QStringList& CAnalysisCodes::landmarkTypes()
{
    static const QStringList list = split("HL, SL, KO, SO, CL");
    return list;
}

const QStringList& CAnalysisCodes::guidelineTypes()
{
    static const QStringList list = split("L, A");
    return list;
}

const QStringList& CAnalysisCodes::genders()
{
    // Same order as EGender: M is 0, F is 1, O is 2.
    static const QStringList list = split("M, F, O");
    return list;
}

const QStringList& CAnalysisCodes::simulationNames()
{
    static const QStringList list = split("All, VTOSTO, Profilogram");
    return list;
}

} // namespace zezedor
} // namespace kpquellarclient
