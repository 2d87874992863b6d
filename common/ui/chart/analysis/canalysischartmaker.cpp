/*
 * Lays out an analysis chart on the pages of the chart manager, working in millimetres from a
 * movable origin. makeChart() draws header, footer and content in turn; each step first sets the
 * origin, the section and the font members, and the item functions below it read them, so the
 * order of these steps matters. The measurement tables run down a row counter, and a page break
 * draws the graph collected so far, opens a new page with its own footer and starts the counter
 * again near the top. Column widths are worked out once, before the first cell, from the same
 * texts that the cells show.
 */
#include "canalysischartmaker.h"

#include "cchartitemgraph.h"
#include "cchartitemimagebox.h"
#include "cchartitemlabel.h"
#include "cchartitemlinedraw.h"
#include "cchartmanager.h"
#include "cchartpage.h"

#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>

namespace kalvora {

namespace {

// 72 points to the inch divided by 25.4 mm: a size of 4 mm is about 11.3 points.
constexpr double kPointsPerMm = 2.83465;
// The analysis picture on the chart: a blank above it and the narrowest it
// is printed at below the tables.
constexpr double kPictureGapMm = 6;
constexpr double kPictureMinimumWidthMm = 120;

CChartPage* currentPage(CChartManager* manager)
{
    return manager ? manager->getCurrentPage() : nullptr;
}

// The caption word of each label kind that follows a type-0 caption.
QString captionWord(int type)
{
    // The words are translation keys. A kind without a word gives an empty string, and
    // alignCaption() then leaves caption and value where they are.
    switch (type) {
    case 1: return QStringLiteral("ChartNo.");
    case 2: return QStringLiteral("Patient Name");
    case 3: return QStringLiteral("Gender");
    case 4: return QStringLiteral("D.O.B.");
    case 5: return QStringLiteral("Dental Age");
    case 6: return QStringLiteral("Printed Date");
    case 24: return QStringLiteral("Clinic Name");
    case 25: return QStringLiteral("Clinic Telephone");
    case 26: return QStringLiteral("Clinic Address");
    case 28: return QStringLiteral("Recordset Data");
    case 29: return QStringLiteral("Doctor");
    case 42: return QStringLiteral("Create Date");
    case 43: return QStringLiteral("Modified Date");
    case 44: return QStringLiteral("Clinic Fax");
    case 45: return QStringLiteral("Clinic WebPage");
    default: return QString();
    }
}

QString twoDecimals(float value)
{
    return QString::number(double(value), 'f', 2);
}

// fitMeasurementColumns() measures this text and drawMeasurementCells() prints it; a different
// text in one of them would make the column widths wrong.
QString meanText(const SMeasurementValue& first)
{
    return first.noNorm || first.mean == kNoValue ? QStringLiteral("-") : twoDecimals(first.mean);
}

QString sdText(const SMeasurementValue& first)
{
    return first.noNorm || first.sd == kNoValue ? QStringLiteral("-") : twoDecimals(first.sd);
}

// How many standard deviations a result lies from its mean (0 to 3), and on
// which side; 0 for a result without a norm or without a value.
int deviationCount(const SMeasurementValue& record, float* difference)
{
    *difference = 0;
    // The difference is already 0 at this point, so a caller may read it after an early return as
    // well.
    if (record.name.isEmpty() || record.insufficient || record.noNorm)
        return 0;
    *difference = record.value - record.mean;
    // The quotient is cut, not rounded: 85 against mean 80 and deviation 2 is 2.5, which counts as
    // 2, and 92 would be 6, held to 3. A deviation of 0 is replaced by 0.01 to avoid a division by
    // zero.
    const int k = record.sd == 0 ? int(std::abs(*difference / 0.01f)) : int(std::abs(*difference / record.sd));
    return qMin(k, 3);
}

// deviationCount() looks only at noNorm, so an unset mean or deviation can still yield a count;
// this test keeps stars from being shown for it.
bool showsStars(const SMeasurementValue& record)
{
    return !record.noNorm && record.sd != kNoValue && record.mean != kNoValue;
}

// The text a result cell shows.
QString valueText(const SMeasurementValue& record)
{
    if (record.name.isEmpty() || record.insufficient)
        return msg("Insufficient");
    // The stars are part of the text so that the column is measured wide enough for them, although
    // drawValueCell() adds them in a second step.
    float d = 0;
    const int k = deviationCount(record, &d);
    if (k < 1)
        return twoDecimals(record.value);
    return twoDecimals(record.value) + QLatin1Char(' ') + (showsStars(record) ? QString(k, QLatin1Char('*')) : QString());
}

SChartCanvasRecord canvasOf(const SChartItemRecord& label)
{
    SChartCanvasRecord element;
    // Only the part shared with the base record is copied; the canvas's own fields keep their
    // defaults.
    static_cast<SChartItemRecord&>(element) = label;
    return element;
}

} // namespace

CAnalysisChartMaker::CAnalysisChartMaker(CChartManager* manager, const IAnalysisChartSource* source)
    : CChartMaker(manager)
    , m_source(source)
{
    // The settings are read once, here: a chart maker that already exists does not notice a later
    // change of font size or colours. Without settings the members keep their initial values.
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData()) {
        const CSharingSettingData* sharing = settings->getSharingSettingData();
        const auto* analysis = sharing->getAnalysis();
        m_fontSizeText = QString::number(analysis->getAnalysisChartFontSize());
        m_underColor = analysis->getChartUnderTextColor();
        m_meanColor = analysis->getChartMeanTextColor();
        m_overColor = analysis->getChartOverTextColor();
        // An image scale that was never stored reads 0: that is the full size.
        const int imageScale = sharing->getEnvironment()->getImageScale();
        m_scale = imageScale == 0 ? 1.0f : float(imageScale) * 0.01f;
    }
}

double CAnalysisChartMaker::pointSize(const QString& fontSize) const
{
    // An empty size means the current default of the block, which drawLabelBlock() and
    // applyContentDefaults() set.
    if (fontSize.isEmpty())
        return m_fontSize;
    double size = digitsOnly(fontSize);
    if (fontSize.endsWith(QLatin1String("mm"), Qt::CaseInsensitive))
        size *= kPointsPerMm;
    return size;
}

QPointF CAnalysisChartMaker::mapPoint(double x, double y) const
{
    // The origin is already in pixels, so it is added after the conversion. placeBoxItem() does
    // the same for boxes, which keeps lines and labels in one coordinate system.
    return m_pChartManager->mmToPixels(QRectF(x, y, 0, 0)).topLeft() + QPointF(m_originX, m_originY);
}

void CAnalysisChartMaker::makeChart(CAnalysisChartInfo* info)
{
    if (!m_pChartManager)
        return;
    m_pChartManager->createPage();
    m_pChartManager->setCurrentPage(0);
    CChartPage* page = currentPage(m_pChartManager);
    // The page exists before this test, so a chart without info still has one blank page.
    if (!page || !info)
        return;
    const SChartPaperSetting paper = info->getPaperSetting();
    const QRectF pageRect = page->pageRect();
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        m_fontFamily = settings->getSharingSettingData()->getEnvironment()->getFont();

    const QRectF header = m_pChartManager->mmToPixels(QRectF(paper.marginLeft, paper.marginTop, 0, 0));
    m_originX = header.left() + pageRect.left();
    m_originY = header.top() + pageRect.top();
    // Has to be set before the labels are drawn, since addLabel() stamps the section on each item
    // and decides by it whether the item can be selected.
    m_itemState = CChartItem::eSectionHeader;
    const SChartHeader* head = info->getHeader();
    drawLabelBlock(head->labels, head->fontFamily, head->fontSize, head->horizontalAlignment, head->verticalAlignment);

    // Header, footer and content share the same origin and font members. The content's origin is
    // set after the footer is drawn, because the footer would otherwise leave its own origin
    // behind for the tables.
    drawFooter(info);
    setContentOrigin(info, paper.headerHeight);
    drawPageContent(info);
    // The page count is known only now: the footers of the earlier pages count the later ones too.
    if (m_pChartManager->pageCount() > 1)
        m_pChartManager->updateLabels();
}

void CAnalysisChartMaker::drawFooter(CAnalysisChartInfo* info)
{
    CChartPage* page = currentPage(m_pChartManager);
    if (!page)
        return;
    const SChartPaperSetting paper = info->getPaperSetting();
    const QRectF pageRect = page->pageRect();
    // The y value carries the bottom margin, a distance measured up from the page's lower edge. On
    // a page 297 mm high with a margin of 10 and a footer of 15, the footer starts at 297 - 10 -
    // 15 = 272 mm.
    const QRectF footer =
        m_pChartManager->mmToPixels(QRectF(paper.marginLeft, paper.marginBottom, 0, paper.footerHeight));
    m_originX = footer.left() + pageRect.left();
    m_originY = pageRect.top() + pageRect.height() - footer.top() - footer.height();
    m_itemState = CChartItem::eSectionFooter;
    const SChartFooter* foot = info->getFooter();
    drawLabelBlock(foot->labels, foot->fontFamily, foot->fontSize, foot->horizontalAlignment, foot->verticalAlignment);
    // A thickness of 0 means that the template has no footer line.
    if (foot->line.strokeThickness != 0)
        addLine(foot->line);
}

void CAnalysisChartMaker::setContentOrigin(CAnalysisChartInfo* info, double headerHeight)
{
    CChartPage* page = currentPage(m_pChartManager);
    if (!page)
        return;
    const SChartPaperSetting paper = info->getPaperSetting();
    const QRectF pageRect = page->pageRect();
    // The zero width is unused; the height carries the header. With a top margin of 10 and a
    // header of 25 the rows count from 35 mm below the page's top edge.
    const QRectF content = m_pChartManager->mmToPixels(QRectF(paper.marginLeft, paper.marginTop, 0, headerHeight));
    m_originX = content.left() + pageRect.left();
    m_originY = content.top() + pageRect.top() + content.height();
    m_itemState = CChartItem::eSectionContent;
}

void CAnalysisChartMaker::applyContentDefaults(CAnalysisChartInfo* info)
{
    const SChartPageContent* content = info->getPageContent();
    if (!content->fontFamily.isEmpty())
        m_fontFamily = content->fontFamily;
    // The size from the settings comes first and a size in the template replaces it. Both go
    // through digitsOnly(), so the unit in the text is not taken into account here.
    m_fontSize = digitsOnly(m_fontSizeText);
    if (!content->fontSize.isEmpty())
        m_fontSize = digitsOnly(content->fontSize);
    m_hAlign = Qt::AlignLeft;
    m_vAlign = Qt::AlignVCenter;
}

void CAnalysisChartMaker::drawPageContent(CAnalysisChartInfo* info)
{
    applyContentDefaults(info);
    // The charts of this modality have their own layout; the return keeps the measurement tables
    // from being drawn over it.
    if (source()->modality() == QLatin1String("ModelPhoto")) {
        drawModelAnalyses(info);
        return;
    }
    drawMeasurementTables(info);
}

void CAnalysisChartMaker::addContinuationPage(CAnalysisChartInfo* info)
{
    m_pChartManager->createPage();
    // The new page has to be current before anything is drawn, since footer and items all go to
    // the current page.
    m_pChartManager->setCurrentPage(m_pChartManager->pageCount() - 1);
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        m_fontFamily = settings->getSharingSettingData()->getEnvironment()->getFont();
    // Drawing the footer overwrites origin, section, font and alignment. The calls after it put
    // the content's values back, so they cannot move ahead of it.
    drawFooter(info);
    // No header is drawn on a continuation page; 10 mm below the top margin take the place of the
    // header's height.
    setContentOrigin(info, 10);
    applyContentDefaults(info);
    m_itemState = CChartItem::eSectionContent;
}

void CAnalysisChartMaker::drawLabelBlock(const QVector<SChartItemRecord>& labels, const QString& fontFamily,
                                         const QString& fontSize, const QString& hAlign, const QString& vAlign)
{
    // An empty family keeps the one in force, whereas size and alignment are replaced by whatever
    // the block brings.
    if (!fontFamily.isEmpty())
        m_fontFamily = fontFamily;
    m_fontSize = digitsOnly(fontSize);
    m_hAlign = alignmentFromText(hAlign);
    m_vAlign = verticalAlignmentFromText(vAlign);

    // The name is the key for the lookup and the label is what gets printed. If the analysis is
    // not found, the name itself is printed.
    QString analysisText = source()->analysisName();
    if (!source()->modality().isEmpty() && !analysisText.isEmpty()) {
        if (CAnalysisData* data = CCommonstore::getInstance().getAnalysisData()) {
            if (CAnalysis* analysis = data->getAnalysisByModalityAndName(source()->modality(), analysisText))
                analysisText = analysis->getLabel();
        }
    }
    QStringList bracketed;
    // Titles A and B become "[A] [B]".
    for (const QString& title : source()->resultTitles())
        bracketed << QLatin1Char('[') + title + QLatin1Char(']');

    // The last label of type 0 is the caption of the values after it, so the order of the labels
    // in the template matters. A value ahead of the first caption has none and is not aligned.
    CChartItemLabel* caption = nullptr;
    for (const SChartItemRecord& record : labels) {
        SChartCanvasRecord element = canvasOf(record);
        const int type = int(element.itemType);
        if (type == CChartItemLabel::eAnalysis)
            element.content = analysisText;
        else if (type == CChartItemLabel::eRecordsetData)
            element.content = bracketed.join(QLatin1Char(' '));
        CChartItemLabel* label = addLabel(element);
        if (type == 0)
            caption = label;
        else
            alignCaption(type, caption, label);
    }
}

void CAnalysisChartMaker::alignCaption(int type, CChartItemLabel* caption, CChartItemLabel* value)
{
    const QString word = captionWord(type);
    if (!caption || !value || word.isEmpty())
        return;
    // The caption is measured with the translated word, so a longer translation pushes the value
    // further to the right.
    const QString text = translate("messages", word.toUtf8().constData(), word) + QStringLiteral(" : ");
    QFont font(caption->getFontFamily());
    font.setPointSizeF(caption->getFontPointSize() > 0 ? caption->getFontPointSize() : 11);
    const QFontMetricsF captionMetrics(font);
    const double w = captionMetrics.horizontalAdvance(text);
    const double h = captionMetrics.height();
    const QRectF captionBox = caption->getRect();
    QRectF valueBox = value->getRect();
    // In a right-to-left caption the colon is put in front of the word, and the box is cut to the
    // width of the laid-out text so that the value can start right behind it.
    if (caption->toPlainText().isRightToLeft()) {
        caption->setText(QStringLiteral(" : ") + translate("messages", word.toUtf8().constData(), word));
        const double layoutWidth = caption->document()->size().width();
        // Setting the left edge leaves the right edge in place: the value becomes narrower and
        // does not run into its neighbour.
        valueBox.setLeft(captionBox.left() + layoutWidth);
        QRectF newCaption = captionBox;
        newCaption.setWidth(layoutWidth + 2);
        caption->setRect(newCaption);
    } else {
        // Past the caption as it is drawn too, with a blank before the value.
        const double drawn = caption->document()->idealWidth() + captionMetrics.horizontalAdvance(QLatin1Char(' '));
        valueBox.setLeft(captionBox.left() + qMax(w, drawn));
    }
    value->setRect(valueBox);
    // Narrower now: a long name keeps to its line.
    value->fitOneLine();
    font.setPointSizeF(value->getFontPointSize() > 0 ? value->getFontPointSize() : font.pointSizeF());
    const double valueLine = QFontMetricsF(font).height();
    QRectF newCaption = caption->getRect();
    // Brings the middle of both lines to the same height when the font sizes differ. With a
    // caption line of 14 pixels and a value line of 20 the caption starts 3 pixels lower than the
    // value.
    newCaption.setTop(valueBox.top() + double(int((valueLine - h) / 2)));
    caption->setRect(newCaption);
}

CChartItemLabel* CAnalysisChartMaker::addLabel(const SChartCanvasRecord& element)
{
    CChartPage* page = currentPage(m_pChartManager);
    auto* label = new CChartItemLabel; // the page takes it over
    if (page)
        page->addItem(label);
    label->setMovable(true);
    label->setSelectable(true);
    label->setText(element.content);
    // The rectangle has to be known before the text is fitted at the end, since the fitting works
    // on the box's size.
    placeBoxItem(element, label);
    label->setSection(m_itemState);
    const int type = int(element.itemType);
    label->setLabelType(type);
    // Items outside the body section are part of the fixed layout, so the selection allowed above
    // is taken back for them.
    if (m_itemState != CChartItem::eSectionBody)
        label->setSelectable(false);
    // A clinic logo label keeps its own font family.
    if (!m_fontFamily.isEmpty() && type != CChartItemLabel::eClinicLogo)
        label->setFontFamily(m_fontFamily);
    label->setAlignment(element.horizontalAlignment.isEmpty() ? m_hAlign
                                                              : (m_vAlign | alignmentFromText(element.horizontalAlignment)));
    const double size = pointSize(element.fontSize);
    // A size of 0, as from a text without digits, leaves the label's own size in place.
    if (size > 0)
        label->setFontPointSize(size);
    // The style is searched for words, so "BoldItalic" switches on both. A style is only ever
    // switched on here, not off.
    if (element.fontStyle.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
        label->setBold(true);
    if (element.fontStyle.contains(QLatin1String("Italic"), Qt::CaseInsensitive))
        label->setItalic(true);
    if (element.fontStyle.contains(QLatin1String("Underline"), Qt::CaseInsensitive))
        label->setUnderline(true);
    // Family, size and style all change the extent of the text, so the fitting has to come after
    // them.
    label->fitHeightToText();
    label->fitOneLine();
    return label;
}

CChartItemLabel* CAnalysisChartMaker::addTextLabel(int itemType, double x, double y, double width, double height,
                                                   const QString& content, const QString& hAlign,
                                                   const QString& fontSize, const QString& fontStyle)
{
    // Position and size are in millimetres from the current origin. Empty texts leave the record's
    // defaults, so that addLabel() falls back to the size and alignment of the block.
    SChartCanvasRecord element;
    element.left = float(x);
    element.top = float(y);
    element.width = float(width);
    element.height = float(height);
    element.itemType = float(itemType);
    element.lineStyle = 0;
    element.strokeThickness = 0;
    if (!content.isEmpty())
        element.content = content;
    if (!hAlign.isEmpty())
        element.horizontalAlignment = hAlign;
    if (!fontSize.isEmpty())
        element.fontSize = fontSize;
    if (!fontStyle.isEmpty())
        element.fontStyle = fontStyle;
    return addLabel(element);
}

void CAnalysisChartMaker::drawGroupTitle(const SChartCanvasRecord& element, const QString& title, int* row)
{
    // Keeps 5 mm from the table above, except at the very top. From row 40 a title 6 mm high
    // stands at 45, its line at 51, and the row comes back as 53.
    if (*row != 0)
        *row += 5;
    SChartCanvasRecord copy = element;
    copy.top = float(*row);
    copy.content = title;
    addLabel(copy);
    *row += int(copy.height);
    drawLine(copy.left, *row, copy.left + copy.width, *row, 1.0, QStringLiteral("#000000"), Qt::SolidLine, 1.0);
    *row += 2;
}

CChartItemLabel* CAnalysisChartMaker::drawColumnHeader(const SChartCanvasRecord& element, const QString& text, int row,
                                                       const QString& colour, const QString& fontStyle)
{
    SChartCanvasRecord copy = element;
    copy.top = float(row);
    copy.content = text;
    copy.fontStyle = fontStyle;
    CChartItemLabel* label = addLabel(copy);
    if (!colour.isEmpty()) {
        // The html needs a number of points, so a size without digits falls back to the block's
        // default here instead of leaving it to the label.
        const int size = digitsOnly(copy.fontSize) > 0 ? digitsOnly(copy.fontSize) : m_fontSize;
        // The title is escaped because a result may be named with characters such as < or &.
        // Colour and title are filled in by one call, so a percent sign followed by a digit in the
        // title is not taken for another place to fill.
        label->setHtml(QStringLiteral("<b><i><font face=\"%1\" style=\"font-size:%2pt\" color=\"%3\">%4</font></i></b>")
                           .arg(m_fontFamily)
                           .arg(size)
                           .arg(colour, text.toHtmlEscaped()));
        // The html takes the block format with it; the cell keeps its alignment.
        label->setAlignment(label->getAlignment());
        // The html replaces the text that addLabel() had fitted, so the height has to be worked
        // out again.
        label->fitHeightToText();
    }
    return label;
}

CChartItemLineDraw* CAnalysisChartMaker::addLine(const SChartFooterLine& line)
{
    CChartPage* page = currentPage(m_pChartManager);
    auto* item = new CChartItemLineDraw; // the page takes it over
    if (page)
        page->addItem(item);
    // Both ends are mapped with the origin in force now; the same line record drawn after a page
    // change lands on the new page at its own origin.
    const QPointF from = mapPoint(line.x1, line.y1);
    const QPointF to = mapPoint(line.x2, line.y2);
    item->setLine(from.x(), from.y(), to.x(), to.y());
    item->setSection(m_itemState);
    // Only lines of the body section can be selected or moved; those of header, footer and content
    // stay fixed.
    item->setSelectable(m_itemState == CChartItem::eSectionBody);
    item->setMovable(m_itemState == CChartItem::eSectionBody);
    item->setBorderStyle(line.lineStyle);
    if (!line.stroke.isEmpty())
        item->setBorderColor(QColor(line.stroke));
    item->setBorderOpacity(line.strokeOpacity);
    item->setBorderWidth(line.strokeThickness);
    // Width resets the opacity; the template's opacity is the last word.
    item->setBorderOpacity(line.strokeOpacity);
    return item;
}

CChartItemLineDraw* CAnalysisChartMaker::drawLine(double x1, double y1, double x2, double y2, double width,
                                                  const QString& colour, int lineStyle, double opacity)
{
    // Coordinates and width go through the footer's line record, so drawn lines and template lines
    // get their position and look from the same code.
    SChartFooterLine line;
    line.x1 = float(x1);
    line.y1 = float(y1);
    line.x2 = float(x2);
    line.y2 = float(y2);
    line.strokeThickness = float(width);
    line.stroke = colour;
    line.lineStyle = lineStyle;
    line.strokeOpacity = float(opacity);
    return addLine(line);
}

CChartItemImageBox* CAnalysisChartMaker::addImageBox(CAnalysisChartInfo* info, int row)
{
    CChartPage* page = currentPage(m_pChartManager);
    if (!page)
        return nullptr;
    auto* box = new CChartItemImageBox; // the page takes it over
    page->addItem(box);
    box->setMovable(false);
    box->setSelectable(false);
    box->setSection(m_itemState);
    // The picture is loaded before any size is computed, since its proportions decide how large
    // the box can be.
    box->setImagePath(source()->recordsetImageFileName());
    // The picture goes below the tables across the content's width, as large
    // as the page's room allows: its value texts were drawn for the window,
    // and only a picture that size prints them at a readable size. Where the
    // room left on the page would make it narrower than that, it gets a page
    // of its own.
    const double pixelsPerMm = m_pChartManager->mmToPixels(QRectF(0, 0, 1, 0)).width();
    if (pixelsPerMm <= 0)
        return box;
    const SChartPaperSetting paper = info->getPaperSetting();
    // Gives the free area below a row in millimetres from the content's origin. Page and origin
    // are read at each call, so after a page change the same function measures the new page.
    const auto room = [&](int top) {
        const QRectF pageRect = currentPage(m_pChartManager)->pageRect();
        const double width = pageRect.width() / pixelsPerMm - paper.marginLeft - paper.marginRight;
        // The free height ends above the bottom margin and the footer; the gap is taken off once
        // more in the next step.
        const double bottom = (pageRect.bottom() - m_originY) / pixelsPerMm - paper.marginBottom - paper.footerHeight;
        return QRectF(0, top, width, qMax(0.0, bottom - top - kPictureGapMm));
    };
    const auto fitted = [&box](const QRectF& area) {
        // Without a picture the box takes the whole area, as there are no proportions to keep.
        const QSizeF picture = box->pixmap().isNull() ? area.size() : QSizeF(box->pixmap().size());
        return picture.scaled(area.size(), Qt::KeepAspectRatio);
    };
    QRectF area = room(row + int(kPictureGapMm));
    // With 190 mm of width, a picture twice as wide as high fits at 160 by 80 mm into 80 mm of
    // height and stays. With 50 mm of height it would be 100 mm wide, less than 120, and moves to
    // a new page.
    if (fitted(area).width() < kPictureMinimumWidthMm) {
        // The box must leave the old page before the new one takes it. Its picture is loaded
        // already and moves along with it.
        page->removeItem(box);
        addContinuationPage(info);
        currentPage(m_pChartManager)->addItem(box);
        box->setSection(m_itemState);
        // The old area is measured against the old page, so it has to be replaced; 5 mm is the row
        // at which tables also begin on a continuation page.
        area = room(5);
    }
    const QSizeF size = fitted(area);
    SChartCanvasRecord element;
    // Centred across the area: 160 mm of picture in 190 mm of width leaves 15 mm on each side.
    element.left = float(area.left() + (area.width() - size.width()) / 2);
    element.top = float(area.top());
    element.width = float(size.width());
    element.height = float(size.height());
    placeBoxItem(element, box);
    return box;
}

// Each entry of rows is one measurement with its compared results. The caller makes the element as
// high as all the rows together, since the item covers them as a single graph.
CChartItemGraph* CAnalysisChartMaker::addGraphItem(const SChartCanvasRecord& element,
                                                   const QList<SMeasurementValueList>& rows)
{
    CChartPage* page = currentPage(m_pChartManager);
    auto* graph = new CChartItemGraph(rows); // the page takes it over
    if (page)
        page->addItem(graph);
    graph->setSelectable(false);
    graph->setMovable(false);
    graph->setSection(m_itemState);
    placeBoxItem(element, graph);
    return graph;
}

void CAnalysisChartMaker::placeBoxItem(const SChartCanvasRecord& element, ::CChartItemBox* item)
{
    if (!item)
        return;
    // Labels, graphs and pictures all get their pixels here, so a change to the mapping moves them
    // together. Lines go through mapPoint() and need the same change.
    const QRectF rect = m_pChartManager->mmToPixels(QRectF(element.left, element.top, element.width, element.height))
                            .translated(m_originX, m_originY);
    item->setRect(rect);
    // An empty colour means that the template says nothing about it; the item then keeps its own
    // colour and opacity.
    if (!element.fill.isEmpty()) {
        item->setFillColor(QColor(element.fill));
        item->setFillOpacity(element.fillOpacity);
    }
    item->setBorderStyle(element.lineStyle);
    item->setBorderWidth(element.strokeThickness);
    if (!element.stroke.isEmpty()) {
        item->setBorderColor(QColor(element.stroke));
        item->setBorderOpacity(element.strokeOpacity);
    }
}

// The canvases of the measurement table, each with whether the page has it.
struct CAnalysisChartMaker::SMeasurementColumns
{
    // These are copies of the template's canvases, so fitting the columns and moving the graph
    // down the page leave the chart info untouched. There is room for three results, which is why
    // the loops over titles stop at 3.
    SChartCanvasRecord group, measurement, mean, sd, value[3], graph, image;
    bool groupFound = false;
    bool measurementFound = false;
    bool meanFound = false;
    bool sdFound = false;
    bool valueFound[3] = {false, false, false};
    bool graphFound = false;
    bool imageFound = false;
};

void CAnalysisChartMaker::findMeasurementColumns(const SChartPageContent& content, SMeasurementColumns* columns) const
{
    columns->groupFound = content.findCanvas(QStringLiteral("MeasurementGroup"), columns->group);
    columns->measurementFound = content.findCanvas(QStringLiteral("Measurement"), columns->measurement);
    columns->meanFound = content.findCanvas(QStringLiteral("MeasurementMean"), columns->mean);
    columns->sdFound = content.findCanvas(QStringLiteral("MeasurementSD"), columns->sd);
    // The template numbers the result canvases from 1, the array from 0.
    for (int i = 0; i < 3; ++i)
        columns->valueFound[i] = content.findCanvas(QStringLiteral("MeasurementValue%1").arg(i + 1), columns->value[i]);
    columns->graphFound = content.findCanvas(QStringLiteral("MeasurementGraph"), columns->graph);
    columns->imageFound = content.findCanvas(QStringLiteral("RecordsetImage"), columns->image);
}

// Places the mean, SD and result columns between the mean's left edge and the graph.
void CAnalysisChartMaker::fitMeasurementColumns(const CAnalysis& analysis, const QStringList& titles,
                                                SMeasurementColumns* columns) const
{
    SChartCanvasRecord& mean = columns->mean;
    SChartCanvasRecord& sd = columns->sd;
    SChartCanvasRecord* value = columns->value;
    SChartCanvasRecord& graph = columns->graph;
    const bool graphFound = columns->graphFound;
    const IAnalysisChartSource* owner = source();
    // At least one share is kept for results, so the layout also works while there are no titles.
    const int n = qMax(1, titles.size());

    const double left = mean.left;
    // The result columns end flush right; the graph keeps a blank from the last one.
    constexpr double kGraphGapMm = 1.5;
    const double right = graphFound ? graph.left - kGraphGapMm : columns->group.left + columns->group.width;
    // The two half shares make up one, hence n + 1. From 70 to 130 mm with two results a share is
    // 20: mean and SD get 10 each, the results 20 each, which adds up to 60.
    const double c = (right - left) / (n + 1);
    // Half a share for mean and SD, a share for each result; a column whose
    // widest text needs more gets it, first from the others' spare room,
    // then from the graph, so that no number wraps into two lines.
    double widths[5] = {c / 2, c / 2, c, c, c};
    {
        double needs[5] = {0, 0, 0, 0, 0};
        const QString headerStyle = QStringLiteral("BoldItalic");
        needs[0] = textWidthMm(m_pChartManager->translateText(QStringLiteral("Mean")), mean.fontSize, headerStyle);
        needs[1] = textWidthMm(m_pChartManager->translateText(QStringLiteral("SD")), sd.fontSize, headerStyle);
        for (int i = 0; i < 3 && i < titles.size(); ++i)
            needs[2 + i] = textWidthMm(titles.at(i), value[i].fontSize, headerStyle);
        // All groups are measured, not just the first, so every table of the chart has the same
        // columns.
        for (const SMeasurementsGroup& measurementGroup : analysis.getMeasurementGroups()) {
            for (const SMeasurementDisplayInfo& entry : measurementGroup.measurements) {
                SMeasurementValueList values;
                // The list has to come back with at least one entry, and with one for each of the
                // first three titles, because at() does not allow an index past the end.
                owner->getMeasurementValues(entry.name, values);
                needs[0] = qMax(needs[0], textWidthMm(meanText(values.at(0)), mean.fontSize, mean.fontStyle));
                needs[1] = qMax(needs[1], textWidthMm(sdText(values.at(0)), sd.fontSize, sd.fontStyle));
                for (int i = 0; i < 3 && i < titles.size(); ++i)
                    needs[2 + i] =
                        qMax(needs[2 + i], textWidthMm(valueText(values.at(i)), value[i].fontSize, value[i].fontStyle));
            }
        }
        const int used = 2 + qMin(3, titles.size());
        double total = 0;
        double spare = 0;
        // Columns that are too narrow grow to their need, while the spare room of the others is
        // added up for the next step.
        for (int k = 0; k < used; ++k) {
            spare += qMax(0.0, widths[k] - needs[k]);
            widths[k] = qMax(widths[k], needs[k]);
            total += widths[k];
        }
        const double over = total - (right - left);
        // Each column gives in proportion to its own spare room, so none falls below its need.
        // Widths 10, 10, 20, 20 with needs 12, 8, 15, 18 grow to 62 with 9 spare; the 2 too many
        // come off as 0.44, 1.11 and 0.44 from the last three, and the sum is 60 again.
        if (over > 0 && spare > 0) {
            const double taken = qMin(over, spare);
            for (int k = 0; k < used; ++k) {
                if (widths[k] > needs[k])
                    widths[k] -= (widths[k] - needs[k]) * taken / spare;
            }
            total -= taken;
        }
        // What the columns could not save among themselves comes from the graph: its left edge
        // moves right and its right edge stays. If the columns reach 4 mm further, the graph is 4
        // mm narrower, down to a width of 0.
        if (graphFound && left + total + kGraphGapMm > graph.left) {
            const double graphRight = graph.left + graph.width;
            graph.left = float(left + total + kGraphGapMm);
            graph.width = float(qMax(0.0, graphRight - graph.left));
        }
    }
    // The columns follow one another without a gap. Cells and headers both read these positions,
    // so they stay in line.
    mean.left = float(left);
    mean.width = float(widths[0]);
    sd.left = float(left + widths[0]);
    sd.width = float(widths[1]);
    value[0].left = float(sd.left + widths[1]);
    value[0].width = float(widths[2]);
    value[1].left = float(value[0].left + widths[2]);
    value[1].width = float(widths[3]);
    value[2].left = float(value[1].left + widths[3]);
    value[2].width = float(widths[4]);
}

// The column headers of a table at row; returns the row below them.
int CAnalysisChartMaker::drawMeasurementHeaders(const SMeasurementColumns& columns, const QStringList& titles, int row)
{
    const SChartCanvasRecord& measurement = columns.measurement;
    const SChartCanvasRecord& mean = columns.mean;
    const SChartCanvasRecord& sd = columns.sd;
    const SChartCanvasRecord* value = columns.value;
    // Stays negative if no header is drawn; the row is then returned unchanged and no blank line
    // appears.
    double lastHeight = -1;
    const QString style = QStringLiteral("BoldItalic");
    if (columns.measurementFound) {
        drawColumnHeader(measurement, m_pChartManager->translateText(QStringLiteral("Measure Name")), row,
                         QString(), style);
        lastHeight = measurement.height;
    }
    if (columns.meanFound) {
        drawColumnHeader(mean, m_pChartManager->translateText(QStringLiteral("Mean")), row, QString(), style);
        lastHeight = mean.height;
    }
    if (columns.sdFound) {
        drawColumnHeader(sd, m_pChartManager->translateText(QStringLiteral("SD")), row, QString(), style);
        lastHeight = sd.height;
    }
    // The colour goes by the position of the result, not by its values: the first title gets the
    // colour for low values, the second that for the mean, the third that for high ones.
    const QString colours[3] = {m_underColor, m_meanColor, m_overColor};
    for (int i = 0; i < 3 && i < titles.size(); ++i) {
        drawColumnHeader(value[i], titles.at(i), row, colours[i], style);
        lastHeight = value[i].height;
    }
    return lastHeight < 0 ? row : row + int(lastHeight);
}

// One measurement's name, mean, SD and result cells at y.
void CAnalysisChartMaker::drawMeasurementCells(const SMeasurementColumns& columns, const QString& name,
                                               const SMeasurementValueList& values, int titleCount, int y)
{
    const SChartCanvasRecord& measurement = columns.measurement;
    const SChartCanvasRecord& mean = columns.mean;
    const SChartCanvasRecord& sd = columns.sd;
    const SChartCanvasRecord* value = columns.value;
    if (columns.measurementFound) {
        SChartCanvasRecord cell = measurement;
        cell.top = float(y);
        cell.content = name;
        addLabel(cell);
    }
    // The norm is taken from the first result and stands for all the compared ones.
    const SMeasurementValue& first = values.at(0);
    if (columns.meanFound) {
        SChartCanvasRecord cell = mean;
        cell.top = float(y);
        cell.content = meanText(first);
        addLabel(cell);
    }
    if (columns.sdFound) {
        SChartCanvasRecord cell = sd;
        cell.top = float(y);
        cell.content = sdText(first);
        addLabel(cell);
    }
    for (int i = 0; i < 3; ++i) {
        // A result cell needs both a canvas in the template and a title; the title count also
        // keeps the index within the values.
        if (columns.valueFound[i] && titleCount > i) {
            SChartCanvasRecord cell = value[i];
            cell.top = float(y);
            drawValueCell(cell, values.at(i));
        }
    }
}

void CAnalysisChartMaker::drawMeasurementTables(CAnalysisChartInfo* info)
{
    const IAnalysisChartSource* owner = source();
    // A chart without an analysis has no measurement tables.
    if (owner->analysisName().isEmpty())
        return;
    CAnalysis* analysis = nullptr;
    if (CAnalysisData* data = CCommonstore::getInstance().getAnalysisData())
        analysis = data->getAnalysisByModalityAndName(owner->modality(), owner->analysisName());
    if (!analysis) {
        Logsink::GetInstance().Log("Analysis", Logsink::Warning,
                                   QStringLiteral("Can not get analysis.(%1/%2)").arg(owner->modality(), owner->analysisName()));
        return;
    }
    SMeasurementColumns columns;
    findMeasurementColumns(*info->getPageContent(), &columns);
    const QStringList titles = owner->resultTitles();
    // Has to run before the first header or cell, and after applyContentDefaults() has set the
    // font that the texts are measured in.
    fitMeasurementColumns(*analysis, titles, &columns);
    const SChartCanvasRecord& group = columns.group;
    const SChartCanvasRecord& measurement = columns.measurement;
    SChartCanvasRecord& graph = columns.graph;

    int row = 0;
    // Headers are due at the start and again after a page break. Only the layout with headers on
    // top clears the flag, so there they come once a page, while otherwise each group gets its
    // own.
    bool headerPending = true;
    // The rows drawn since the last graph. One graph item covers them together, at the end of the
    // group or just before a page break.
    QList<SMeasurementValueList> pendingRows;
    const bool onTop = group.showHeaderOnTop;

    for (const SMeasurementsGroup& measurementGroup : analysis->getMeasurementGroups()) {
        bool firstRow = true;
        pendingRows.clear();
        for (const SMeasurementDisplayInfo& entry : measurementGroup.measurements) {
            SMeasurementValueList values;
            owner->getMeasurementValues(entry.name, values);

            // The first row of a group also reserves room for its title and headers, so that these
            // do not stand alone at the foot of a page. A title of 6 mm and headers of 5 ask for 6
            // + 2 + 5 and another 5 for the row itself, 18 in all.
            int extra = 0;
            if (firstRow) {
                if (columns.groupFound)
                    extra = int(group.height + 2);
                if (!titles.isEmpty())
                    extra = int(extra + columns.value[0].height);
            }
            if (breakPageIfNeeded(info, graph, pendingRows, columns.graphFound, &row, extra + 5)) {
                headerPending = true;
                pendingRows.clear();
            }

            int y = row;
            // Without this canvas the chart has neither titles nor column headers, just the cells.
            if (columns.groupFound) {
                const bool groupStart = firstRow;
                bool headersDrawn = false;
                if (groupStart && !onTop) {
                    firstRow = false;
                    drawGroupTitle(group, measurementGroup.name, &row);
                    y = row;
                }
                if (headerPending && (groupStart || onTop)) {
                    if (onTop)
                        row += 5;
                    y = drawMeasurementHeaders(columns, titles, row);
                    headersDrawn = true;
                    if (onTop)
                        headerPending = false;
                }
                if (groupStart && onTop) {
                    firstRow = false;
                    // drawGroupTitle() adds 5 mm in front of a title, which is taken off
                    // beforehand here. Headers at row 5 with a height of 6 end at 11; the row
                    // becomes 6, and the title lands at 11, right below them.
                    row = y - 5;
                    drawGroupTitle(group, measurementGroup.name, &row);
                    y = row;
                }
                // The graph has to begin beside the first row of cells, below any title or headers
                // drawn just now.
                if (groupStart || headersDrawn)
                    graph.top = float(y);
            }

            drawMeasurementCells(columns, entry.name, values, titles.size(), y);
            if (columns.graphFound)
                pendingRows.append(values);
            // Rows advance by whole millimetres, the fraction of the height being cut off. The
            // graph multiplies its own height by the number of rows, so the two stay side by side
            // only if both heights agree.
            row = y + int(measurement.height);
        }
        if (!pendingRows.isEmpty()) {
            // The height of the graph canvas is that of a single row and is needed again for the
            // next group, so the total goes into a copy.
            SChartCanvasRecord copy = graph;
            copy.height = graph.height * pendingRows.size();
            addGraphItem(copy, pendingRows);
            graph.top = float(row);
            pendingRows.clear();
        }
    }
    if (columns.imageFound)
        addImageBox(info, row);
}

double CAnalysisChartMaker::textWidthMm(const QString& text, const QString& fontSize, const QString& fontStyle) const
{
    QFont font(m_fontFamily);
    // Uses the same size rule as addLabel(), including millimetres and the block's default;
    // otherwise the measured width would not match the printed text.
    font.setPointSizeF(pointSize(fontSize));
    font.setBold(fontStyle.contains(QLatin1String("Bold"), Qt::CaseInsensitive));
    font.setItalic(fontStyle.contains(QLatin1String("Italic"), Qt::CaseInsensitive));
    const double pixelsPerMm = m_pChartManager->mmToPixels(QRectF(0, 0, 1, 0)).width();
    // Without a usable scale no text claims any width, and the columns keep their plain shares.
    if (pixelsPerMm <= 0)
        return 0;
    // A little room for the rounding of glyph positions on other devices.
    return QFontMetricsF(font).horizontalAdvance(text) / pixelsPerMm + 1.0;
}

CChartItemLabel* CAnalysisChartMaker::drawValueCell(const SChartCanvasRecord& element, const SMeasurementValue& record)
{
    SChartCanvasRecord copy = element;
    float d = 0;
    const int k = deviationCount(record, &d);
    copy.content = record.name.isEmpty() || record.insufficient ? valueText(record) : twoDecimals(record.value);
    // The plain number goes in first to give the label its place, font and alignment; only a
    // result that is off its mean is then replaced by html.
    CChartItemLabel* label = addLabel(copy);
    if (k >= 1) {
        // The sign of the difference picks the colour, which applies to the stars alone. A result
        // of 85 against mean 80 and deviation 2 reads "85.00 **" with the stars in the colour for
        // high values.
        const QString colour = d > 0 ? m_overColor : m_underColor;
        const bool stars = showsStars(record);
        const int size = digitsOnly(copy.fontSize) > 0 ? digitsOnly(copy.fontSize) : m_fontSize;
        label->setHtml(QStringLiteral("<font  face=\"%1\" style=\"font-size:%2pt\">%3 <font color=\"%4\">%5</font></font>")
                           .arg(m_fontFamily)
                           .arg(size)
                           .arg(twoDecimals(record.value), colour, stars ? QString(k, QLatin1Char('*')) : QString()));
        // The html takes the block format with it; the cell keeps its alignment.
        label->setAlignment(label->getAlignment());
        label->fitHeightToText();
    }
    return label;
}

bool CAnalysisChartMaker::breakPageIfNeeded(CAnalysisChartInfo* info, SChartCanvasRecord& graph,
                                            QList<SMeasurementValueList>& pendingRows, bool graphFound, int* row,
                                            int needed)
{
    CChartPage* page = currentPage(m_pChartManager);
    if (!page)
        return false;
    const SChartPaperSetting paper = info->getPaperSetting();
    const QRectF mapped = m_pChartManager->mmToPixels(QRectF(0, paper.marginBottom, *row + needed, paper.footerHeight));
    const QRectF pageRect = page->pageRect();
    // The lowest point that content may reach: the page's lower edge less bottom margin and
    // footer. With 297, 10 and 15 mm that is 272. From an origin at 35, row 225 with 10 needed
    // reaches 270 and stays, while row 230 reaches 275 and breaks. An exact fit stays.
    const double limit = pageRect.top() + pageRect.height() - mapped.top() - mapped.height();
    // The rectangle only carries the lengths: the row is mapped as its width.
    const double position = mapped.width() + m_originY;
    if (position <= limit)
        return false;
    // The graph of the rows already drawn belongs to the old page, so it is added while that page
    // and its origin are still in force. The list is not cleared here; the caller does that when
    // the result is true, or the rows would appear again in the next graph.
    if (graphFound && !pendingRows.isEmpty()) {
        SChartCanvasRecord copy = graph;
        copy.height = graph.height * pendingRows.size();
        addGraphItem(copy, pendingRows);
    }
    addContinuationPage(info);
    *row = 5;
    // Row and graph begin together at 5 mm on the new page. If headers follow there, the caller
    // moves the graph below them.
    graph.top = 5;
    return true;
}

} // namespace kalvora
