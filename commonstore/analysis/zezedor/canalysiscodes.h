#pragma once
// The fixed code lists of analysis definitions: modalities, landmark and
// guideline kinds, genders and simulation names. A text maps to its index by
// exact comparison (-1 when absent); -1 maps back to an empty text.

#include "commonstore_global.h"

#include <QString>
#include <QStringList>

namespace kpquellarclient {
namespace zezedor {

enum ESimulationName : qint32 { eAll = 0, eVTOSTO = 1, eProfilogram = 2 };

class COMMONSTORE_EXPORT CAnalysisCodes
{
public:
    static const QStringList& modalities();
    static const QStringList& landmarkTypes();
    static const QStringList& guidelineTypes();
    static const QStringList& genders();
    static const QStringList& simulationNames();

    static int modalityIndex(const QString& name) { return modalities().indexOf(name); }
    static QString modalityName(int index) { return textAt(modalities(), index); }
    static int landmarkTypeIndex(const QString& code) { return landmarkTypes().indexOf(code); }
    static int guidelineTypeIndex(const QString& code) { return guidelineTypes().indexOf(code); }
    static int genderIndex(const QString& code) { return genders().indexOf(code); }
    static QString simulationName(int index) { return textAt(simulationNames(), index); }

    static QString textAt(const QStringList& list, int index)
    {
        return index >= 0 && index < list.size() ? list.at(index) : QString();
    }
};

// The landmark type code at an index of "HL, SL, KO, SO, CL" (-1: empty) and back.
inline QString landmarkTypeNameAt(int index) { return CAnalysisCodes::textAt(CAnalysisCodes::landmarkTypes(), index); }
inline int landmarkTypeIndexOf(const QString& code) { return CAnalysisCodes::landmarkTypeIndex(code); }

} // namespace zezedor
} // namespace kpquellarclient
