#pragma once
// Command-line arguments that name a patient: "-<chart number>" or the deep
// link "Velmora.Execute.Kalvora://…/chartno=<chart number>/…".

#include <QString>

namespace kalvora {

extern const QString DEEP_LINK_SCHEME; // "Velmora.Execute.Kalvora://"

// A deep link becomes "-<chart number>"; any other argument stays as it is.
// A link without a chart number keeps what is left after removing the scheme.
QString toPatientArgument(const QString& argument);

// The chart number of a patient argument: the argument without its first character.
QString chartNoFromPatientArgument(const QString& argument);

} // namespace kalvora
