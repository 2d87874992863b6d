/*
 * Writes and reads the tab-separated image key, and gives superimposed data sets their line
 * colours and the information box its look. Both readers of the key rely on the field order that
 * makeSimulationImageKey writes. Colours come from the hub's line list, or from the default list
 * when that is missing or empty.
 */
#include "superimpositionstyles.h"

#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "view/cview.h"

#include <QLocale>
#include <QStringList>

namespace kalvora {

namespace {

const QChar kTab(QLatin1Char('\t'));

QList<CSharingSettingData::CLine> defaultSuperimpositionLines()
{
    // Built once, on the first call. The lambda returns a copy, so the list outlives the temporary
    // settings object it was read from.
    static const QList<CSharingSettingData::CLine> lines = [] {
        CSettingData defaults(nullptr);
        defaults.setDefaultSharingSettings();
        return defaults.refSharingSettingData().getSimulation()->getSuperimposition();
    }();
    return lines;
}

QList<CSharingSettingData::CLine> superimpositionLines()
{
    QList<CSharingSettingData::CLine> lines;
    if (const CSettingData* settings = CCommonstore::getInstance().getSettingData())
        lines = settings->refSharingSettingData().getSimulation()->getSuperimposition();
    return lines.isEmpty() ? defaultSuperimpositionLines() : lines;
}

} // namespace

QString makeSimulationImageKey(const SRecordsetVTOSTO& dataSet, const CRecordsetImage& image)
{
    const SRecordsetKey key = dataSet.recordset.getRecordsetKey();
    // The texts go in with one call, so a "%1" inside a file name is not taken for a placeholder.
    // The C locale keeps the date independent of the user's language.
    return QStringLiteral("%1%2%3%4%5%6%7")
        .arg(image.getFileName(), kTab, QLocale::c().toString(key.createdDate, QStringLiteral("yyyyMMdd")), kTab,
             QString::number(key.number), kTab, dataSet.vtosto.getName());
}

QString getImageKeyFileName(const QString& key)
{
    return key.split(kTab).first();
}

QString getImageKeySimulationName(const QString& key)
{
    const QStringList fields = key.split(kTab);
    // A tab inside one of the names would make more than four fields, and the result would be
    // empty.
    return fields.size() == 4 ? fields.at(3) : QString();
}

viewdeck::SOverlayStyleInfo makeSuperimpositionOverlayStyle(int index)
{
    const QList<CSharingSettingData::CLine> lines = superimpositionLines();
    // With three lines, indexes 0 to 2 take their own, while 3 and -1 both take the last. The list
    // must hold at least one line.
    const CSharingSettingData::CLine& line = lines.at(index >= 0 && index < lines.size() ? index : lines.size() - 1);
    const QString stroke = line.getStroke();
    const QString colours[4] = {stroke, stroke, QStringLiteral("#ffff00"), QStringLiteral("#ffff00")};
    return makeStyleFromGraphicProps(line, colours);
}

void setSuperimpositionInfoTextStyle(viewdeck::CView* view, int position)
{
    if (!view)
        return;
    const auto pos = viewdeck::CView::EInformationPos(position);
    QString font;
    if (const CSettingData* settings = CCommonstore::getInstance().getSettingData())
        font = settings->refSharingSettingData().getEnvironment()->getFont();
    else
        font = CSharingSettingData().getEnvironment()->getFont();
    view->setInfoFontFamily(pos, font);
    view->setInfoFontSize(pos, 14);
    view->setInfoHorizontalAlignment(pos, Qt::AlignLeft);
    view->setInfoTextStyle(pos, viewdeck::InfoTextOutline);
    view->setInfoTextStyleColor(pos, QStringLiteral("#000000"));
    view->setInfoBackgroundColor(pos, QStringLiteral("#00000000"));
    view->setInfoBorderWidth(pos, 0);
    view->setInfoTextBold(pos, true);
}

} // namespace kalvora
