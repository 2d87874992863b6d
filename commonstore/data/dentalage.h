#pragma once
// Kinds of dental age: the age at a recordset's created date, or the Hellman
// stage. The shared dental-age setting uses the same values.

#include <QtGlobal>

namespace kalvora {

enum EDentalAgeType : qint32 { eChronologicAge = 0, eHellmanAge = 1 };
typedef EDentalAgeType EDentalAge;

} // namespace kalvora
