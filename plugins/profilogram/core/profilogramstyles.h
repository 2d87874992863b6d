#pragma once
// The looks of the profilogram's two outlines from the shared profilogram
// line list: the line of the name (the first one, ignoring case), else the
// list's first line; states 0 and 1 in its colour, 2 and 3 in yellow. Read
// anew at every call. An empty list reads as the installation defaults.

#include "settings/csharingsettingdata.h"
#include "soverlaystyleinfo.h"

#include <QList>
#include <QString>

namespace kalvora {

viewdeck::SOverlayStyleInfo makeProfilogramAverageStyle();
viewdeck::SOverlayStyleInfo makeProfilogramPatientStyle();

// The style of the named line of a given list (the two above use the settings' list).
viewdeck::SOverlayStyleInfo makeProfilogramStyle(const QList<CSharingSettingData::CLine>& lines, const QString& name);

} // namespace kalvora
