// The model (cast) analyses of the analysis chart maker: per arch the tooth
// width tables and the arch length, then the Bolton ratios and the Howes,
// Seldon and Carey space analyses. All positions are millimetres relative to
// the content origin; the row is the running vertical position.

#include "canalysischartmaker.h"

#include "cchartitemlabel.h"
#include "cchartmanager.h"
#include "cchartpage.h"
#include "cmodelanalyzing.h"

#include "translation.h"

#include <QCheckBox>
#include <QGraphicsProxyWidget>

#include <cmath>

namespace kalvora {

namespace {

// The drawing code steps formula lines by a literal 9, equal to kLabelHeight below, so numerator
// and denominator meet at the rule without overlapping; change them together.
const QString kBlack = QStringLiteral("#000000");
constexpr int kSolid = 1;
constexpr double kRuleWidth = 0.3;
constexpr double kLabelHeight = 9;

// Each name serves twice: untranslated as the last part of the key that fetches a tooth's
// measurement, and as the text translated for the row label. Rewording an entry also changes which
// measurement is looked up.
const char* const kTeethInRowOrder[] = {"Central Incisor", "Lateral Incisor", "Canine",
                                        "1st Premolar",    "2nd Premolar",    "1st Molar"};

// The colour is spelled out for the disabled state too, because the boxes on these pages are
// created disabled and the style would otherwise grey them.
const char* const kCheckBoxStyle =
    "QCheckBox, QCheckBox:hover, QCheckBox:focus, QCheckBox:pressed, QCheckBox:checked, QCheckBox:unchecked,"
    " QCheckBox:disabled { color: #000000; background: transparent; font-size: 12px; padding-right: 5px;"
    " margin-right: 3px; }"
    " QCheckBox:checked, QCheckBox:checked:hover, QCheckBox:checked:focus { font-weight: bold; }";

QString twoDecimals(float value)
{
    return QString::number(double(value), 'f', 2);
}

// Clamped below at 0 and rounded to two decimals, halves away from zero.
float roundModel(float scaled)
{
    // The clamp turns a negative input into 0, which the analyses treat as absent through their
    // tests for values above 0. 7.126 becomes 712.6, rounds to 713 and returns 7.13. NaN also ends
    // as 0, because std::max keeps its first argument when the comparison is false.
    return std::round(std::max(0.0f, scaled) * 100.0f) / 100.0f;
}

QString insufficient()
{
    return msg("Insufficient");
}

// Hands out a copy, so the drawing methods can overwrite content, top or font size for a row
// without touching the page's record. A null page gives a default record.
SChartCanvasRecord lookUp(const SChartPageContent* page, const QString& name)
{
    SChartCanvasRecord element;
    if (page)
        page->findCanvas(name, element);
    return element;
}

// The analysis values when the chart has none: every value and width missing.
const CModelAnalyzing& emptyModel()
{
    // Callers hold a reference to the result, so it has to outlive the call.
    static const CModelAnalyzing model;
    return model;
}

} // namespace

float CAnalysisChartMaker::prepareModelValue(float raw) const
{
    // Scaling comes before rounding, so that the decimals kept are those of the scaled size: 7.126
    // at a scale of 1.1 is 7.8386 and gives 7.84. Ratios and differences further down use such
    // rounded figures and so agree with the numbers printed beside them.
    return roundModel(raw * m_scale);
}

// Places a check box on the manager's current page, at a content position that mapPoint converts.
// Returns null without a manager or current page, before a box is allocated. The scene owns the
// proxy, so callers must not delete it.
QGraphicsProxyWidget* CAnalysisChartMaker::addCheckBox(double x, double y, const QString& text, bool checked,
                                                      int pointSize, bool enabled)
{
    CChartPage* page = m_pChartManager ? m_pChartManager->getCurrentPage() : nullptr;
    if (!page)
        return nullptr;
    auto* box = new QCheckBox(text); // the proxy takes it over
    box->setAttribute(Qt::WA_NoSystemBackground);
    box->setChecked(checked);
    box->setEnabled(enabled);
    QFont font = box->font();
    font.setPointSize(pointSize);
    box->setFont(font);
    box->setStyleSheet(QString::fromLatin1(kCheckBoxStyle));
    QGraphicsProxyWidget* proxy = page->addWidget(box);
    proxy->setPos(mapPoint(x, y));
    return proxy;
}

// Takes the element records for both pages from one page content. A single row counter is passed
// by pointer, and the drawing methods leave it where the next block starts, so their order is the
// order on paper.
void CAnalysisChartMaker::drawModelAnalyses(CAnalysisChartInfo* info)
{
    if (source()->analysisName().isEmpty())
        return;
    const SChartPageContent* page = info->getPageContent();
    int row = 0;
    SChartCanvasRecord group;
    const bool groupFound = page->findCanvas(QStringLiteral("MeasurementGroup"), group);
    for (const QString& arch : {QStringLiteral("Maxillar"), QStringLiteral("Mandible")}) {
        if (groupFound)
            drawGroupTitle(group, m_pChartManager->translateText(arch), &row);
        // Both tooth tables start at this height, so row is set back after the left one. The arch
        // length table then starts where the right table ends.
        const int top = row;
        drawToothTableLeft(page, arch, &row);
        row = top;
        drawToothTableRight(page, arch, &row);
        drawArchLengthTable(page, arch, &row);
        const double x = group.left + group.width * 0.5;
        drawLine(x, top, x, row, kRuleWidth, kBlack, kSolid, 1.0);
        row += 5;
    }
    // Has to come before the analyses below, which restart at row 0 and would otherwise land on
    // top of the arch tables.
    addContinuationPage(info);
    row = 0;
    drawBoltonAnalysis(page, &row);
    drawHowesAnalysis(page, &row);
    drawSeldonsAnalysis(page, &row);
    drawCareysAnalysis(page, &row);
}

void CAnalysisChartMaker::drawToothTableLeft(const SChartPageContent* page, const QString& arch, int* row)
{
    drawToothTable(page, arch, QLatin1Char('L'), row);
}

void CAnalysisChartMaker::drawToothTableRight(const SChartPageContent* page, const QString& arch, int* row)
{
    drawToothTable(page, arch, QLatin1Char('R'), row);
}

// Draws one side of one arch. The side letter completes the element names, so L reads
// MeasurementL, MeasurementMeanL and so on.
void CAnalysisChartMaker::drawToothTable(const SChartPageContent* page, const QString& arch, QChar side, int* row)
{
    const SChartCanvasRecord title = lookUp(page, QStringLiteral("Measurement") + side);
    SChartCanvasRecord names = lookUp(page, QStringLiteral("MeasurementContents") + side);
    SChartCanvasRecord mean = lookUp(page, QStringLiteral("MeasurementMean") + side);
    SChartCanvasRecord sd = lookUp(page, QStringLiteral("MeasurementSD") + side);
    SChartCanvasRecord result = lookUp(page, QStringLiteral("MeasurementResult") + side);
    const QString bold = QStringLiteral("Bold");

    // Element heights are added as floating point and the sum is cut to a whole number: row 10
    // plus a height of 6.5 continues at 16.
    drawColumnHeader(title, m_pChartManager->translateText(title.content), *row, QString(), bold);
    *row = int(*row + title.height);
    // The records still hold their header texts here. The tooth loop reuses them as row cells and
    // overwrites content, so the headers have to be drawn first.
    for (const SChartCanvasRecord* column : {&names, &mean, &sd, &result})
        drawColumnHeader(*column, m_pChartManager->translateText(column->content), *row, QString(), bold);
    *row = int(*row + result.height);
    drawLine(names.left, *row, result.left + result.width, *row, kRuleWidth, kBlack, kSolid, 1.0);
    *row += 1;

    for (const char* tooth : kTeethInRowOrder) {
        const QString toothName = QString::fromLatin1(tooth);
        // The key joins untranslated parts with blanks: the arch, the title's content and the
        // tooth. The title's content therefore has to match the measurement names and must not be
        // replaced by its translation.
        const QString measurement = arch + QLatin1Char(' ') + title.content + QLatin1Char(' ') + toothName;
        QList<SMeasurementValue> values;
        source()->getMeasurementValues(measurement, values);
        const SMeasurementValue& first = values.at(0);
        names.content = m_pChartManager->translateText(toothName);
        // Mean and deviation fall back to a dash independently, so a record with only one of them
        // still shows it. Both are printed as stored, without the model scale that the measured
        // width gets below.
        mean.content = first.noNorm || first.mean == kNoValue ? QStringLiteral("-") : twoDecimals(first.mean);
        sd.content = first.noNorm || first.sd == kNoValue ? QStringLiteral("-") : twoDecimals(first.sd);
        // At the scale of the arch lengths beside it, which sum these widths.
        result.content =
            first.insufficient || first.name.isEmpty() ? insufficient() : twoDecimals(prepareModelValue(first.value));
        for (SChartCanvasRecord* cell : {&names, &mean, &sd, &result}) {
            cell->top = float(*row);
            addLabel(*cell);
        }
        *row = int(*row + names.height);
    }
    *row += 2;
}

// Compares available with required space in two columns, one for the span between the second
// premolars and one for the span between the first molars.
void CAnalysisChartMaker::drawArchLengthTable(const SChartPageContent* page, const QString& arch, int* row)
{
    SChartCanvasRecord caption = lookUp(page, QStringLiteral("MeasurementContentsS"));
    SChartCanvasRecord premolar = lookUp(page, QStringLiteral("Measurement2ndPre"));
    SChartCanvasRecord molar = lookUp(page, QStringLiteral("Measurement1stMol"));
    const QString bold = QStringLiteral("Bold");

    for (const SChartCanvasRecord* column : {&caption, &premolar, &molar})
        drawColumnHeader(*column, m_pChartManager->translateText(column->content), *row, QString(), bold);
    *row = int(*row + caption.height);
    drawLine(caption.left, *row, molar.left + molar.width, *row, kRuleWidth, kBlack, kSolid, 1.0);
    *row += 2;

    const CModelAnalyzing& model = source()->modelAnalysis() ? *source()->modelAnalysis() : emptyModel();
    const float as2 = prepareModelValue(model.value(arch + QStringLiteral(" Available Space")));
    const float as1 = prepareModelValue(model.value(arch + QStringLiteral(" Available Space 1st Molar")));
    const float rs2 = prepareModelValue(model.sumPremolarToPremolar(arch));
    const float rs1 = prepareModelValue(model.sumMolarToMolar(arch));
    // Not clamped, unlike the four values it is taken from: 65.20 available against 68.50 required
    // gives -3.30. The sign later picks the colour, and exactly 0 stays black.
    const float discrepancies[2] = {as2 - rs2, as1 - rs1};
    const QString mm = QStringLiteral(" mm");

    caption.fontSize = modelLabelSize();
    const QString captions[3] = {QStringLiteral("Available Space"), QStringLiteral("Required Space"),
                                 QStringLiteral("Arch Length Discrepancy")};
    for (int line = 0; line < 3; ++line) {
        caption.content = m_pChartManager->translateText(captions[line]);
        caption.top = float(*row);
        addLabel(caption);
        // Index 0 is the premolar span and 1 the molar span, as in discrepancies; the tests on c
        // below depend on this order.
        SChartCanvasRecord* cells[2] = {&premolar, &molar};
        for (int c = 0; c < 2; ++c) {
            SChartCanvasRecord& cell = *cells[c];
            cell.top = float(*row);
            if (line == 0) {
                const float space = c == 0 ? as2 : as1;
                cell.content = space > 0 ? twoDecimals(space) + mm : insufficient();
                addLabel(cell);
            } else if (line == 1) {
                cell.content = twoDecimals(c == 0 ? rs2 : rs1) + mm;
                addLabel(cell);
            } else {
                const float discrepancy = discrepancies[c];
                cell.content = twoDecimals(discrepancy) + mm;
                CChartItemLabel* label = addLabel(cell);
                const QString colour = discrepancy > 0 ? m_overColor : discrepancy < 0 ? m_underColor : kBlack;
                const int size = cell.fontSize.isEmpty() ? m_fontSize : digitsOnly(cell.fontSize);
                // Colour and content go into one arg call, which replaces both markers in a single
                // pass, so a percent sign in either is not taken for a marker.
                label->setHtml(QStringLiteral("<font face=\"%1\" style=\"font-size:%2pt\" color=\"%3\">%4</font>")
                                   .arg(m_fontFamily)
                                   .arg(size)
                                   .arg(colour, cell.content.toHtmlEscaped()));
                // The html takes the block format with it; the cell keeps its alignment.
                label->setAlignment(label->getAlignment());
                label->fitHeightToText();
            }
        }
        *row = int(*row + molar.height);
    }
}

void CAnalysisChartMaker::drawBoltonAnalysis(const SChartPageContent* page, int* row)
{
    const SChartCanvasRecord group = lookUp(page, QStringLiteral("BoltonAnalysisGroup"));
    drawGroupTitle(group, group.content, row);
    drawOverallRatio(page, row);
    drawAnteriorRatio(page, row);
    *row += 5;
}

void CAnalysisChartMaker::drawOverallRatio(const SChartPageContent* page, int* row)
{
    drawRatioBlock(page, true, row);
}

void CAnalysisChartMaker::drawAnteriorRatio(const SChartPageContent* page, int* row)
{
    drawRatioBlock(page, false, row);
}

// Draws one Bolton ratio, mandibular over maxillary tooth width in percent: twelve teeth from
// molar to molar when overall is set, otherwise the six front teeth from canine to canine.
void CAnalysisChartMaker::drawRatioBlock(const SChartPageContent* page, bool overall, int* row)
{
    const SChartCanvasRecord header =
        lookUp(page, overall ? QStringLiteral("OverallRatio") : QStringLiteral("AnteriorRatio"));
    drawColumnHeader(header, header.content, *row, QString(), QStringLiteral("Bold"));
    *row = int(*row + header.height - 2);

    const CModelAnalyzing& model = source()->modelAnalysis() ? *source()->modelAnalysis() : emptyModel();
    const QString maxilla = QStringLiteral("Maxillar");
    const QString mandible = QStringLiteral("Mandible");
    const float mx = prepareModelValue(overall ? model.sumMolarToMolar(maxilla) : model.sumCanineToCanine(maxilla));
    const float mn = prepareModelValue(overall ? model.sumMolarToMolar(mandible) : model.sumCanineToCanine(mandible));
    // Norm and factor are the same Bolton mean, once in percent and once as a fraction. Change
    // them together, or the side chosen and the amount no longer agree.
    const float norm = overall ? 91.3f : 77.2f;
    const float factor = overall ? 0.913f : 0.772f;
    const bool valid = mn > 0 && mx > 0;
    const float ratio = valid ? mn / mx * 100.0f : 0.0f;
    const bool mandibleSide = ratio > norm;
    // The surplus is measured on the side that is too wide for the other. Overall, 92 over 100 is
    // 92 %, above 91.3, so the lower arch has 92 - 91.3 = 0.70 mm too much; 90 over 100 is below,
    // so the upper has 100 - 90 / 0.913 = 1.42 mm too much.
    const float discrepancy = mandibleSide ? mn - mx * factor : mx - mn / factor;
    const bool excess = discrepancy > 0;

    const QString size = modelLabelSize();
    const QString centre = QStringLiteral("Center");
    const int y = *row;
    int x = int(header.left);
    // x runs from left to right through the formula. The fraction takes y and y + 9, while the
    // signs and the result sit at y + 4, about halfway between its two lines.
    addTextLabel(0, x, y, 40, kLabelHeight,
                 overall ? QStringLiteral("Sum of Mandibular 12") : QStringLiteral("Sum of Mandibular 6"), centre, size,
                 QString());
    addTextLabel(0, x, y + 9, 40, kLabelHeight,
                 overall ? QStringLiteral("Sum of Maxillary 12") : QStringLiteral("Sum of Maxillary 6"), centre, size,
                 QString());
    drawLine(x, y + 9, x + 40, y + 9, kRuleWidth, kBlack, kSolid, 1.0);
    x += 45;
    addTextLabel(0, x, y + 4, 3, kLabelHeight, QStringLiteral("="), centre, size, QString());
    x += 6;
    addTextLabel(0, x, y, 25, kLabelHeight, QStringLiteral("%1 mm").arg(twoDecimals(mn)), centre, size, QString());
    addTextLabel(0, x, y + 9, 25, kLabelHeight, QStringLiteral("%1 mm").arg(twoDecimals(mx)), centre, size, QString());
    drawLine(x, y + 9, x + 25, y + 9, kRuleWidth, kBlack, kSolid, 1.0);
    x += 30;
    addTextLabel(0, x, y + 4, 14, kLabelHeight, QStringLiteral("X 100"), centre, size, QString());
    x += 15;
    addTextLabel(0, x, y + 4, 3, kLabelHeight, QStringLiteral("="), centre, size, QString());
    x += 6;
    addTextLabel(0, x, y + 4, 20, kLabelHeight, valid ? QStringLiteral("%1 %").arg(twoDecimals(ratio)) : insufficient(),
                 centre, size, QString());

    *row += 20;
    const int left = int(header.left);
    const int line = *row;
    // Without valid, a missing sum would leave ratio at 0, which is not above the norm, and Mx
    // would be ticked. The boxes are disabled because they only show a result.
    addCheckBox(left, line, QStringLiteral("Mx"), valid && !mandibleSide, 10, false);
    addCheckBox(left + 20, line, QStringLiteral("Mn"), valid && mandibleSide, 10, false);
    // Without both sums there is no discrepancy: its box stays empty.
    CChartItemLabel* amount = addTextLabel(0, left + 35, line - 3, 13, kLabelHeight,
                                           valid ? twoDecimals(discrepancy) : QString(), QStringLiteral("Right"), size,
                                           QString());
    amount->setBorderOpacity(1.0);
    amount->setBorderColor(QColor(Qt::lightGray));
    amount->setBorderWidth(0.3);
    // The box stays light; the number itself reads like the text around it.
    amount->setTextColor(QColor(Qt::black));
    addTextLabel(0, left + 50, line - 3, 10, kLabelHeight, QStringLiteral(" mm"), QStringLiteral("Left"), size,
                 QString());
    addCheckBox(left + 60, line, QStringLiteral("Excess"), valid && excess, 10, false);
    addCheckBox(left + 80, line, QStringLiteral("Deficient"), valid && !excess, 10, false);
    // Clears the check box line before the anterior header; after the anterior block the caller
    // adds its own gap.
    if (overall)
        *row += 7;
}

// Draws three read-only boxes 60 mm apart, texts[i] going with checks[i]. present overrides the
// checks, so callers may compute them even from the 0 they use when input is missing.
void CAnalysisChartMaker::drawVerdicts(int x0, int y, const char* const texts[3], const bool checks[3], bool present)
{
    for (int i = 0; i < 3; ++i)
        addCheckBox(x0 + 60 * i, y, QString::fromLatin1(texts[i]), present && checks[i], 10, false);
}

void CAnalysisChartMaker::drawHowesAnalysis(const SChartPageContent* page, int* row)
{
    const SChartCanvasRecord element = lookUp(page, QStringLiteral("HowesAnalysisGroup"));
    drawGroupTitle(element, element.content, row);
    const CModelAnalyzing& model = source()->modelAnalysis() ? *source()->modelAnalysis() : emptyModel();
    const float p = prepareModelValue(model.value(QStringLiteral("PMBAW")));
    const float t = prepareModelValue(model.sumMolarToMolar(QStringLiteral("Maxillar")));
    const bool present = p > 0 && t > 0;
    // For example, 40 over 96 gives 41.67, which is borderline.
    const float r = present ? p / t * 100.0f : 0.0f;

    const QString size = modelLabelSize();
    const QString centre = QStringLiteral("Center");
    const int x0 = int(element.left);
    const int y = *row;
    addTextLabel(0, x0, y, 60, kLabelHeight, QStringLiteral("PMBAW"), centre, size, QString());
    addTextLabel(0, x0, y + 9, 60, kLabelHeight, QStringLiteral("Upper total teeth width(m1-m1)"), centre, size,
                 QString());
    drawLine(x0, y + 9, x0 + 60, y + 9, kRuleWidth, kBlack, kSolid, 1.0);
    addTextLabel(0, x0 + 65, y + 4, 3, kLabelHeight, QStringLiteral("="), centre, size, QString());
    addTextLabel(0, x0 + 71, y, 25, kLabelHeight, QStringLiteral("%1 mm").arg(twoDecimals(p)), centre, size, QString());
    addTextLabel(0, x0 + 71, y + 9, 25, kLabelHeight, QStringLiteral("%1 mm").arg(twoDecimals(t)), centre, size,
                 QString());
    drawLine(x0 + 71, y + 9, x0 + 96, y + 9, kRuleWidth, kBlack, kSolid, 1.0);
    addTextLabel(0, x0 + 101, y + 4, 14, kLabelHeight, QStringLiteral("X 100"), centre, size, QString());
    addTextLabel(0, x0 + 116, y + 4, 3, kLabelHeight, QStringLiteral("="), centre, size, QString());
    addTextLabel(0, x0 + 122, y + 4, 20, kLabelHeight,
                 present ? QStringLiteral("%1 %").arg(twoDecimals(r)) : insufficient(), centre, size, QString());

    *row += 20;
    static const char* const texts[3] = {"Higher - 44% non extraction", "37 ~ 44% borderline",
                                         "Lower - 37% extraction"};
    // Both limits belong to the middle range, so the three tests never overlap. They use the
    // unrounded ratio: 44.004 prints as 44.00 % yet ticks the first box. A missing value leaves r
    // at 0, which meets the third test and is held back only by present.
    const bool checks[3] = {r > 44.0f, r >= 37.0f && r <= 44.0f, r < 37.0f};
    drawVerdicts(x0, *row, texts, checks, present);
    *row += 15;
}

void CAnalysisChartMaker::drawSeldonsAnalysis(const SChartPageContent* page, int* row)
{
    const SChartCanvasRecord element = lookUp(page, QStringLiteral("SeldonsAnalysis"));
    drawGroupTitle(element, element.content, row);
    const CModelAnalyzing& model = source()->modelAnalysis() ? *source()->modelAnalysis() : emptyModel();
    const float l = prepareModelValue(model.sumMolarToMolar(QStringLiteral("Mandible")));
    const float w = prepareModelValue(model.value(QStringLiteral("Lower Intermolar Width")));
    const bool present = l > 0 && w > 0;
    // Negative when the intermolar width exceeds half the tooth width. 90 / 2 - 44 = 1.00 is still
    // borderline.
    const float d = present ? l * 0.5f - w : 0.0f;

    const QString size = modelLabelSize();
    const QString centre = QStringLiteral("Center");
    const int x0 = int(element.left);
    const int y = *row;
    addTextLabel(0, x0, y, 80, kLabelHeight,
                 QStringLiteral("Lower total teeth width(m1-m1)  %1 mm").arg(twoDecimals(l)), centre, size, QString());
    addTextLabel(0, x0, y + 9, 80, kLabelHeight, QStringLiteral("2"), centre, size, QString());
    drawLine(x0, y + 9, x0 + 75, y + 9, kRuleWidth, kBlack, kSolid, 1.0);
    addTextLabel(0, x0 + 82, y + 4, 3, kLabelHeight, QStringLiteral("-"), centre, size, QString());
    addTextLabel(0, x0 + 86, y + 4, 65, kLabelHeight,
                 QStringLiteral("Lower Intermolar Width  %1 mm").arg(twoDecimals(w)), centre, size, QString());
    addTextLabel(0, x0 + 153, y + 4, 3, kLabelHeight, QStringLiteral("="), centre, size, QString());
    addTextLabel(0, x0 + 157, y + 4, 20, kLabelHeight,
                 present ? QStringLiteral("%1 mm").arg(twoDecimals(d)) : insufficient(), centre, size, QString());

    *row += 20;
    static const char* const texts[3] = {"-8 ~ -3 non extraction", "-1 ~ +1 borderline", "+3 ~ +8 extraction"};
    // The ranges leave gaps, between -3 and -1, between 1 and 3 and beyond 8 either way, so a
    // difference of 2 ticks no box. Without input d is 0 and would read as borderline if present
    // did not hold it back.
    const bool checks[3] = {d >= -8.0f && d <= -3.0f, d >= -1.0f && d <= 1.0f, d >= 3.0f && d <= 8.0f};
    drawVerdicts(x0, *row, texts, checks, present);
    *row += 15;
}

void CAnalysisChartMaker::drawCareysAnalysis(const SChartPageContent* page, int* row)
{
    const SChartCanvasRecord element = lookUp(page, QStringLiteral("CareysAnalysis"));
    drawGroupTitle(element, element.content, row);
    const CModelAnalyzing& model = source()->modelAnalysis() ? *source()->modelAnalysis() : emptyModel();
    const QString mandible = QStringLiteral("Mandible");
    const float a = prepareModelValue(model.value(QStringLiteral("Mandible Available Space")));
    const float b = prepareModelValue(model.value(QStringLiteral("Mandible Available Space 1st Molar")));
    // Left unrounded because it is only one term of the two sums below; rounding it here and the
    // sum again could shift the second decimal.
    const float incisors = model.sumIncisors(mandible) * m_scale;
    // The tooth material: both terms scaled, added, then clamped and rounded.
    const float c = roundModel(2.0f * model.sumRightCanineToPremolar(mandible) * m_scale + incisors);
    const float d = roundModel(2.0f * model.sumRightCanineToMolar(mandible) * m_scale + incisors);
    // The right side counts twice in the tooth material, standing for both sides. With right
    // canine to premolar at 21.5 and incisors at 23, both scaled, the material is 2 * 21.5 + 23 =
    // 66; an available 63 gives -3.00, a borderline case.
    const float differences[2] = {a - c, b - d};
    // One positive value of the two is enough here, while the Howes and Seldon blocks need both.
    // With neither, the difference of 0 would tick the first box.
    const bool present[2] = {a > 0 || c > 0, b > 0 || d > 0};
    const QString lines[2] = {
        QStringLiteral("Available Space(p2-p2) %1  mm  -  total tooth mate(p2-p2) %2 mm").arg(twoDecimals(a), twoDecimals(c)),
        QStringLiteral("Available Space(m1-m1) %1 mm  -  total tooth mate(m1-m1) %2 mm").arg(twoDecimals(b), twoDecimals(d))};

    const QString size = modelLabelSize();
    const QString left = QStringLiteral("Left");
    const int x0 = int(element.left);
    static const char* const texts[3] = {"Higher -2.5mm non extraction", "-2.5 ~ -5.0 borderline",
                                         "Lower -5.0mm extraction"};
    // Each span takes a text line with its check boxes 9 below; the step after the second span is
    // larger, to close the section.
    for (int i = 0; i < 2; ++i) {
        const float difference = differences[i];
        addTextLabel(0, x0, *row, 145, kLabelHeight, lines[i], left, size, QString());
        addTextLabel(0, x0 + 147, *row, 30, kLabelHeight,
                     present[i] ? QStringLiteral("=   %1  mm").arg(twoDecimals(difference))
                                : QStringLiteral("=   %1").arg(insufficient()),
                     left, size, QString());
        *row += 9;
        // Exactly -2.5 and exactly -5.0 both count as borderline.
        const bool checks[3] = {difference > -2.5f, difference >= -5.0f && difference <= -2.5f, difference < -5.0f};
        drawVerdicts(x0, *row, texts, checks, present[i]);
        *row += i == 0 ? 9 : 15;
    }
}

} // namespace kalvora
