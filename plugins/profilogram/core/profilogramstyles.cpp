/*
 * Turns a named line of the shared profilogram settings into an overlay style. The patient and
 * average functions fetch the current list and pass it to makeProfilogramStyle, which puts a
 * default list in place of an empty one, picks the line and converts it.
 */
#include "profilogramstyles.h"

#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"

namespace kalvora {

namespace {

QList<CSharingSettingData::CLine> defaultProfilogramLines()
{
    // Built on first use and then kept, so the temporary CSettingData is set up only once.
    static const QList<CSharingSettingData::CLine> lines = [] {
        CSettingData defaults(nullptr);
        defaults.setDefaultSharingSettings();
        return defaults.refSharingSettingData().getSimulation()->getProfilogram();
    }();
    return lines;
}

QList<CSharingSettingData::CLine> profilogramLines()
{
    QList<CSharingSettingData::CLine> lines;
    if (const CSettingData* settings = CCommonstore::getInstance().getSettingData())
        lines = settings->refSharingSettingData().getSimulation()->getProfilogram();
    return lines;
}

} // namespace

viewdeck::SOverlayStyleInfo makeProfilogramStyle(const QList<CSharingSettingData::CLine>& list, const QString& name)
{
    const QList<CSharingSettingData::CLine> lines = list.isEmpty() ? defaultProfilogramLines() : list;
    // first() needs a non-empty list, so the defaults must hold at least one line. This choice
    // stays if no name matches.
    CSharingSettingData::CLine chosen = lines.first();
    for (const CSharingSettingData::CLine& line : lines) {
        if (line.getName().compare(name, Qt::CaseInsensitive) == 0) {
            chosen = line;
            break;
        }
    }
    const QString stroke = chosen.getStroke();
    const QString colours[4] = {stroke, stroke, QStringLiteral("#ffff00"), QStringLiteral("#ffff00")};
    return makeStyleFromGraphicProps(chosen, colours);
}

viewdeck::SOverlayStyleInfo makeProfilogramAverageStyle()
{
    return makeProfilogramStyle(profilogramLines(), QStringLiteral("Average"));
}

viewdeck::SOverlayStyleInfo makeProfilogramPatientStyle()
{
    return makeProfilogramStyle(profilogramLines(), QStringLiteral("Patient"));
}

} // namespace kalvora
