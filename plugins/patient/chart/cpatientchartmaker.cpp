/*
 * Turns a stored chart document into graphics items on the chart manager's pages, and reads those
 * pages back into a new document. makeChart creates the pages and fills header, footer and body in
 * that order; takeChartInfo walks the pages the other way. Both directions work relative to an
 * origin in m_dOriginX and m_dOriginY and to default font and alignment values, so these must be
 * set before an item is made or read. Body items carry a place string naming their stored record,
 * and taking notes which old place each new record came from. Header and footer are copied from
 * the manager's document instead of being read from the items.
 */
#include "cpatientchartmaker.h"

#include "cchartitemimagebox.h"
#include "cchartitemlabel.h"
#include "cchartitemlinedraw.h"
#include "cchartitemtextbox.h"
#include "cchartitemtoothcode.h"
#include "cchartmanager.h"
#include "cchartpage.h"
#include "patientchartitems.h"
#include "treatmentcategory.h"

#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>

namespace kalvora {

namespace {

// Pixels become millimetres as px * 25.4 / dpi: at 96 dpi, 48 px give 12.7 mm. The other direction
// is left to the manager's mmToPixels.
constexpr float kMmPerInch = 25.4f;
// Labels of this type are given the current date in place of their stored text when a chart is
// taken.
constexpr int kModifiedDateLabel = 43;
// This type is exempt in makeLabel from the default font family and from being fitted to one line.
constexpr int kClinicLogoLabel = 27;

// An empty result means the type has no standard caption, and placeCaption then leaves both labels
// as they are. The words are handed to translate as its source text, so a changed spelling can
// lose its translation.
QString captionOf(int type)
{
    switch (type) {
    case 1: return QStringLiteral("ChartNo.");
    case 2: return QStringLiteral("Patient Name");
    case 3: return QStringLiteral("Gender");
    case 4: return QStringLiteral("D.O.B.");
    case 6: return QStringLiteral("Printed Date");
    case 24: return QStringLiteral("Clinic Name");
    case 25: return QStringLiteral("Clinic Telephone");
    case 26: return QStringLiteral("Clinic Address");
    case 29: return QStringLiteral("Doctor");
    case 42: return QStringLiteral("Create Date");
    case 43: return QStringLiteral("Modified Date");
    case 44: return QStringLiteral("Clinic Fax");
    case 45: return QStringLiteral("Clinic WebPage");
    default: return QString();
    }
}

QString today()
{
    return dateToString(currentDate(), getDateFormat());
}

// Empty when there are no settings; makeLabel then sets no font family on its labels unless the
// document names one.
QString environmentFont()
{
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        return settings->getSharingSettingData()->getEnvironment()->getFont();
    return QString();
}

// True when the whole text has one character format.
bool singleCharFormat(const QTextDocument* document, QTextCharFormat* format)
{
    // Stays true until a fragment is met, so after the loop it also tells that the document holds
    // no text.
    bool first = true;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat current = it.fragment().charFormat();
            if (first) {
                *format = current;
                // The first fragment's format is the reference for the rest. If a later one
                // differs the result is false and format still holds this first one, so the caller
                // must not use it then.
                first = false;
            } else if (current != *format) {
                return false;
            }
        }
    }
    // An empty text has no fragments, so the format is that of a cursor at its start. QTextCursor
    // wants a non-const document, hence the cast; the text is not changed.
    if (first)
        *format = QTextCursor(const_cast<QTextDocument*>(document)).charFormat();
    return true;
}

// The place of the index-th element of its kind under at, as noted for a taken item.
QString placeIn(const QString& at, const char* element, int index)
{
    // The caller supplies the trailing slash in at: "p0/b2/" with "Label" and 1 gives
    // "p0/b2/Label/1".
    return at + QStringLiteral("%1/%2").arg(QLatin1String(element)).arg(index);
}

} // namespace

CPatientChartMaker::CPatientChartMaker(CChartManager* manager)
    : CChartMaker(manager)
{
}

// Also false without a manager, so makeChart and takeChartInfo test the manager themselves before
// they trust the answer.
bool CPatientChartMaker::isHistory() const
{
    return m_pChartManager && m_pChartManager->chartType() == eHistoryChart;
}

// Tests single bits, so vertical flags in the same value do no harm: AlignRight | AlignVCenter
// gives "Right". A value with none of the three bits counts as "Left".
QString CPatientChartMaker::alignmentToText(int alignment)
{
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("Center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("Right");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("Justify");
    return QStringLiteral("Left");
}

// The record is in millimetres relative to the current origin, while the origin is already in
// scene pixels, so the conversion has to come before the shift.
QRectF CPatientChartMaker::toScene(const SChartBox& record) const
{
    return m_pChartManager->mmToPixels(QRectF(record.left, record.top, record.width, record.height))
        .translated(m_dOriginX, m_dOriginY);
}

QPointF CPatientChartMaker::pointFromText(const QString& text, bool* ok) const
{
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    *ok = parts.size() == 2;
    if (!*ok)
        return {};
    // mmToPixels is given a rectangle, so the point travels as the corner of one without size.
    const QRectF px = m_pChartManager->mmToPixels(QRectF(parts.first().toDouble(), parts.last().toDouble(), 0, 0));
    return px.topLeft() + QPointF(m_dOriginX, m_dOriginY);
}

// The reverse of pointFromText, with six significant digits. With the origin at x 100 and 96 dpi,
// a scene x of 196 is written as 25.4. QString::number does not use the locale, so no decimal
// comma can mix with the separator.
QString CPatientChartMaker::pointText(const QPointF& scenePoint) const
{
    const double x = (scenePoint.x() - m_dOriginX) * kMmPerInch / m_pChartManager->dpiX();
    const double y = (scenePoint.y() - m_dOriginY) * kMmPerInch / m_pChartManager->dpiY();
    return QStringLiteral("%1,%2").arg(QString::number(x, 'g', 6), QString::number(y, 'g', 6));
}

// Both parameters are the same object seen through two base classes, which is why callers pass it
// twice. m_nSection must already name the part being built: outside the body section the item is
// made unselectable.
void CPatientChartMaker::addItem(QGraphicsItem* item, CChartItemBox* chartItem)
{
    if (CChartPage* page = m_pChartManager->getCurrentPage())
        page->addItem(item);
    chartItem->setSection(m_nSection);
    if (m_nSection != CChartItem::eSectionBody)
        chartItem->setSelectable(false);
}

void CPatientChartMaker::applyBoxProperty(const SChartBox& record, CChartItemBox* item)
{
    item->setRect(toScene(record));
    applyPenBrush(record, item);
}

// An empty colour leaves the item's own colour and opacity in place, so an opacity stored without
// a colour has no effect. Line style and width are set regardless.
void CPatientChartMaker::applyPenBrush(const SChartBox& record, CChartItemBox* item)
{
    if (!record.fill.isEmpty()) {
        item->setFillColor(QColor(record.fill));
        item->setFillOpacity(record.fillOpacity);
    }
    item->setBorderStyle(record.lineStyle);
    item->setBorderWidth(record.strokeThickness);
    if (!record.stroke.isEmpty()) {
        item->setBorderColor(QColor(record.stroke));
        item->setBorderOpacity(record.strokeOpacity);
    }
}

// An empty family keeps the one in force, so a header's family carries on into the footer and body
// when theirs are empty. Size and both alignments are replaced even if their texts are empty.
void CPatientChartMaker::applyDefaults(const QString& family, const QString& size, const QString& hAlign,
                                       const QString& vAlign)
{
    if (!family.isEmpty())
        m_fontFamily = family;
    m_nFontSize = digitsOnly(size);
    m_nHorizontalAlignment = alignmentFromText(hAlign);
    m_nVerticalAlignment = verticalAlignmentFromText(vAlign);
}

// Sets the origin of a page's body area. Making and taking both use it, so a position read back is
// measured from the same rule it was placed by.
void CPatientChartMaker::setContentOrigin(int pageIndex)
{
    CChartPage* page = m_pChartManager->getCurrentPage();
    const QRectF pr = page ? page->pageRect() : QRectF();
    // The paper comes from the manager's document, not from the info handed to makeChart. The
    // manager must therefore already hold that document, or the body would follow other margins
    // than the header.
    const SPaperSetting paper = m_pChartManager->chartInfo() ? m_pChartManager->chartInfo()->getPaperSetting()
                                                             : SPaperSetting();
    // The first page leaves room for the header, later pages a fixed 15 mm. With a top margin of
    // 10 and a header of 30, the body starts 40 mm down on page 0 and 25 mm down on the others.
    const float below = pageIndex == 0 ? paper.headerHeight : 15.0f;
    const QRectF px = m_pChartManager->mmToPixels(QRectF(paper.marginLeft, paper.marginTop, 0, below));
    m_dOriginX = pr.left() + px.left();
    m_dOriginY = pr.top() + px.top() + px.height();
}

// Adds the document's pages after those already present and fills them one by one. newChart
// affects how captions are placed and reaches the header, the footer and history pages, but not
// the treatment body.
void CPatientChartMaker::makeChart(CPatientChartInfo* info, bool newChart)
{
    if (!m_pChartManager || !info)
        return;
    const bool history = isHistory();
    auto* historyInfo = dynamic_cast<CHistoryInfo*>(info);
    auto* treatmentInfo = dynamic_cast<CTreatmentInfo*>(info);
    // The document's class must fit the manager's chart type. This test comes before pages are
    // created, so a mismatch changes nothing, and the dereferences further down depend on it.
    if ((history && !historyInfo) || (!history && !treatmentInfo))
        return;
    const SPaperSetting paper = info->getPaperSetting();
    const int pages = history ? historyInfo->getContent()->m_vecPage.size() : 1;
    // With 2 pages present and 3 in the document, first is 2 and the loop below fills pages 2 to
    // 4.
    const int first = m_pChartManager->pageCount();
    for (int i = 0; i < pages; ++i)
        m_pChartManager->createPage();
    for (int i = 0; i < pages; ++i) {
        m_pChartManager->setCurrentPage(first + i);
        CChartPage* page = m_pChartManager->getCurrentPage();
        if (!page)
            return;
        const QRectF pr = page->pageRect();
        // Reset for every page, because applyDefaults keeps the old family when a document names
        // none; otherwise the body font of one page would run on into the header of the next.
        m_fontFamily = environmentFont();
        const QRectF margins = m_pChartManager->mmToPixels(QRectF(paper.marginLeft, paper.marginTop, 0, 0));
        m_dOriginX = pr.left() + margins.left();
        m_dOriginY = pr.top() + margins.top();
        // makeLabel reads the section from this member, so it has to be set before the labels are
        // made.
        m_nSection = CChartItem::eSectionHeader;
        makeSection(*info->getHeader(), newChart);

        // One rectangle carries two vertical lengths through the conversion: the bottom margin as
        // its top and the footer height as its height. On a page 297 mm high with a margin of 10
        // and a footer of 20, the footer starts at 267 mm.
        const QRectF footer = m_pChartManager->mmToPixels(QRectF(0, paper.marginBottom, 0, paper.footerHeight));
        m_dOriginY = pr.top() + pr.height() - footer.top() - footer.height();
        m_nSection = CChartItem::eSectionFooter;
        const SChartFooter* foot = info->getFooter();
        // The footer is repacked as a section so that makeSection can build its labels as it does
        // the header's. Its line is not part of a section and is made separately.
        SChartSection band;
        band.fontFamily = foot->fontFamily;
        band.fontSize = foot->fontSize;
        band.horizontalAlignment = foot->horizontalAlignment;
        band.verticalAlignment = foot->verticalAlignment;
        band.labels = foot->labels;
        makeSection(band, newChart);
        // A thickness of 0 means the footer has no line. The line is made now, while the origin is
        // still the footer's.
        if (info->getFooter()->line.strokeThickness != 0)
            makeFooterLine(info->getFooter()->line);

        // Header and footer have each moved the origin, so it must be set again before the body is
        // built.
        setContentOrigin(i);
        if (history) {
            makeHistoryPage(*historyInfo->getContent(), i, newChart);
        } else {
            m_nSection = CChartItem::eSectionBody;
            makeTreatmentPage(*treatmentInfo->getContent());
        }
    }
    // Filling has moved the current page along; the first of the new pages is the one left
    // current.
    m_pChartManager->setCurrentPage(first);
}

// Labels come as captions (type 0) followed by fields. A caption stays in force until the next
// type 0 label, so two fields in a row share it, and a field before the first caption is left
// where its record puts it.
void CPatientChartMaker::makeSection(const SChartSection& section, bool newChart)
{
    applyDefaults(section.fontFamily, section.fontSize, section.horizontalAlignment, section.verticalAlignment);
    CChartItemLabel* caption = nullptr;
    for (const SChartLabel& record : section.labels) {
        CChartItemLabel* label = makeLabel(record);
        const int type = int(record.itemType);
        if (type == 0)
            caption = label;
        else
            placeCaption(caption, label, type, newChart);
    }
}

// Builds one label from its record, with the section's defaults filling in what the record leaves
// empty. Origin, section and defaults must be set beforehand. The font family and the vertical
// alignment come from the defaults alone, since they are not read from the record here.
CChartItemLabel* CPatientChartMaker::makeLabel(const SChartLabel& record)
{
    auto* label = new CChartItemLabel;
    if (CChartPage* page = m_pChartManager->getCurrentPage())
        page->addItem(label);
    label->setSelectable(true);
    label->setMovable(true);
    label->setText(record.content);
    applyBoxProperty(record, label);
    label->setSection(m_nSection);
    const int type = int(record.itemType);
    label->setLabelType(type);
    // The text was first set before the label knew its type; for the tooth list types it is set
    // once more now that the type is in place.
    if (type >= CChartItemLabel::eToothListFirst && type <= CChartItemLabel::eToothListLast)
        label->setText(record.content);
    // Takes back the setSelectable(true) above for labels of the header, the footer and the fixed
    // content of history pages.
    if (m_nSection != CChartItem::eSectionBody)
        label->setSelectable(false);
    if (!m_fontFamily.isEmpty() && type != kClinicLogoLabel)
        label->setFontFamily(m_fontFamily);
    const int horizontal = record.horizontalAlignment.isEmpty() ? m_nHorizontalAlignment
                                                                : alignmentFromText(record.horizontalAlignment);
    // Horizontal and vertical alignment are separate bits of one Qt value, so they are joined with
    // a bitwise or.
    label->setAlignment(horizontal | m_nVerticalAlignment);
    const int size = record.fontSize.isEmpty() ? m_nFontSize : digitsOnly(record.fontSize);
    // Without a positive size in the record or the defaults, the label keeps the size it was
    // created with.
    if (size > 0)
        label->setFontPointSize(size);
    // The styles are words joined by a bar, so "Bold|Italic" sets both. "Deleted" stands for
    // strike-out, and a word not listed here is passed over.
    for (const QString& style : record.fontStyle.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (style == QLatin1String("Bold"))
            label->setBold(true);
        else if (style == QLatin1String("Italic"))
            label->setItalic(true);
        else if (style == QLatin1String("Underline"))
            label->setUnderline(true);
        else if (style == QLatin1String("Deleted"))
            label->setTextStrikeOut(true);
    }
    // An empty colour means the label's own is kept. labelRecord relies on this when it leaves out
    // black text and white backgrounds.
    if (!record.fontColor.isEmpty())
        label->setTextColor(QColor(record.fontColor));
    if (!record.textBackColor.isEmpty())
        label->setTextBackgroundColor(QColor(record.textBackColor));
    // A field of the patient or the practice keeps to its line, whatever its length.
    if (type > 0 && type != kClinicLogoLabel && !label->isToothCodeLabel())
        label->fitOneLine();
    return label;
}

// Puts a field directly behind its caption: measures the caption, moves the field's left edge
// there, fits the field to its line and then centres the caption against it. Both labels need
// their font and rectangle first, so it runs after makeLabel.
void CPatientChartMaker::placeCaption(CChartItemLabel* caption, CChartItemLabel* field, int type, bool newChart)
{
    if (!caption || !field)
        return;
    QString text = caption->toPlainText();
    if (newChart) {
        // For a type without a standard word the method ends here, before either label has been
        // moved.
        const QString word = captionOf(type);
        if (word.isEmpty())
            return;
        // The translated word serves to measure the caption; the right-to-left branch below is the
        // one that also writes it into the label.
        text = translate("messages", word.toUtf8().constData(), word);
    }
    QFont font(caption->getFontFamily());
    // QFont rejects point sizes of 0 or less with a warning, so an unset size leaves the font's
    // default.
    if (caption->getFontPointSize() > 0)
        font.setPointSizeF(caption->getFontPointSize());
    const QFontMetricsF metrics(font);
    // A new chart's word has no colon yet, so one is measured along with it. A stored caption is
    // measured by its own text plus one space.
    double width = metrics.horizontalAdvance(text + (newChart ? QStringLiteral(" : ") : QStringLiteral(" ")));
    // A new chart places the field after the standard caption word, but
    // never over the caption's own text when that is the longer one.
    if (newChart)
        width = qMax(width, metrics.horizontalAdvance(caption->toPlainText() + QStringLiteral(" ")));
    const double captionLine = metrics.height();
    QRectF fieldRect = field->getRect();
    const QRectF captionRect = caption->getRect();
    if (text.isRightToLeft()) {
        // A stored caption may already end in " :". It is removed so that the colon put in front
        // on the next step does not appear twice: "Name :" becomes " : Name".
        if (!newChart)
            text.remove(QStringLiteral(" :"));
        caption->setText(QStringLiteral(" : ") + text);
        // Must be read after setText, because the width is that of the laid-out new text.
        const double textWidth = caption->document()->size().width();
        fieldRect.setLeft(captionRect.left() + textWidth);
        QRectF narrowed = captionRect;
        // The caption shrinks to its text with 2 px to spare, so that it does not lie over much of
        // the field beside it.
        narrowed.setWidth(textWidth + 2);
        caption->setRect(narrowed);
    } else {
        // setLeft moves the left edge and leaves the right one, so the field gets narrower. A
        // caption at 40 that is 30 wide turns a field from 50 to 200 into one from 70 to 200.
        fieldRect.setLeft(captionRect.left() + width);
    }
    field->setRect(fieldRect);
    // Narrower now: a long name keeps to its line.
    field->fitOneLine();
    // Measured after fitOneLine, so a font size changed by the fitting would be taken into
    // account.
    QFont fieldFont(field->getFontFamily());
    if (field->getFontPointSize() > 0)
        fieldFont.setPointSizeF(field->getFontPointSize());
    const double fieldLine = QFontMetricsF(fieldFont).height();
    // Centres the two lines of text on each other: a caption line of 12 beside a field line of 18
    // moves the caption down by 3.
    caption->setRect(caption->getRect().translated(0, (fieldLine - captionLine) / 2));
}

// The ends are in millimetres from the footer's corner, so this has to run before setContentOrigin
// moves the origin to the body.
void CPatientChartMaker::makeFooterLine(const SFooterLine& record)
{
    auto* line = new CChartItemLineDraw;
    addItem(line, line);
    const QPointF from = m_pChartManager->mmToPixels(QRectF(record.x1, record.y1, 0, 0)).topLeft() +
                         QPointF(m_dOriginX, m_dOriginY);
    const QPointF to = m_pChartManager->mmToPixels(QRectF(record.x2, record.y2, 0, 0)).topLeft() +
                       QPointF(m_dOriginX, m_dOriginY);
    line->setLine(from.x(), from.y(), to.x(), to.y());
    line->setBorderStyle(record.lineStyle);
    if (!record.stroke.isEmpty())
        line->setBorderColor(QColor(record.stroke));
    line->setBorderOpacity(record.strokeOpacity);
    line->setBorderWidth(record.strokeThickness);
}

// Empty for a null item and for one without a noted place, such as the header and footer labels.
QString CPatientChartMaker::placeOf(const QGraphicsItem* item)
{
    return item ? item->data(kPlaceRole).toString() : QString();
}

// The place is kept with the item itself and names the record it was made from: "p0/Label/3" is
// the fourth label of the first history page.
void CPatientChartMaker::setPlace(QGraphicsItem* item, const QString& place)
{
    if (item)
        item->setData(kPlaceRole, place);
}

// Makes one line item for each pair of points: a list of four gives two separate segments, not a
// connected stroke. The segments share one place, by which takeHistoryPage later joins them into a
// single record again.
void CPatientChartMaker::makeHistoryLine(const SHistoryLine& record, QGraphicsItem* group, const QString& place)
{
    for (const QStringList& list : record.m_vecPoints) {
        QVector<QPointF> points;
        for (const QString& text : list) {
            bool ok = false;
            const QPointF point = pointFromText(text, &ok);
            if (ok)
                points << point;
        }
        // Pairs are formed from the readable points. With an odd number the last has no partner
        // and makes no segment: five points give two.
        for (int i = 0; i + 1 < points.size(); i += 2) {
            auto* line = new CChartItemLineDraw;
            addItem(line, line);
            setPlace(line, place);
            line->setLine(points.at(i).x(), points.at(i).y(), points.at(i + 1).x(), points.at(i + 1).y());
            line->setBorderStyle(record.m_nLineStyle);
            if (!record.m_strStroke.isEmpty())
                line->setBorderColor(QColor(record.m_strStroke));
            line->setBorderOpacity(record.m_fStrokeOpacity);
            line->setBorderWidth(record.m_fStrokeThickness);
            // For the page's own lines group is null, the cast gives null too, and the line stays
            // directly on the page. Adding to a group keeps the scene position, so the line is set
            // up completely beforehand.
            if (auto* block = dynamic_cast<QGraphicsItemGroup*>(group))
                block->addToGroup(line);
        }
    }
}

// Builds the body of one history page. The order of the loops matters, because items made later
// lie over earlier ones of equal z value: labels at the bottom, then lines, blocks, text boxes and
// freehand strokes.
void CPatientChartMaker::makeHistoryPage(const CHistoryContent& content, int pageIndex, bool newChart)
{
    const SHistoryPage& page = content.m_vecPage.at(pageIndex);
    const QString prefix = QStringLiteral("p%1/").arg(pageIndex);
    // The page's texts take the content's defaults, not those of the footer made before.
    applyDefaults(content.m_strFontFamily, content.m_strFontSize, content.m_strHorizontalAlignment,
                  content.m_strVerticalAlignment);
    // Labels and lines made under this section cannot be selected. The text boxes further down set
    // the body section themselves.
    m_nSection = CChartItem::eSectionContent;
    CChartItemLabel* caption = nullptr;
    for (int i = 0; i < page.m_vecLabel.size(); ++i) {
        const SChartLabel& record = page.m_vecLabel.at(i);
        CChartItemLabel* label = makeLabel(record);
        setPlace(label, prefix + QStringLiteral("Label/%1").arg(i));
        const int type = int(record.itemType);
        // In a stored chart the captions were placed when it was first made, so they are moved for
        // a new chart only; makeSection, in contrast, does it on both occasions.
        if (type == 0)
            caption = label;
        else if (newChart)
            placeCaption(caption, label, type, newChart);
    }
    for (int i = 0; i < page.m_vecLine.size(); ++i)
        makeHistoryLine(page.m_vecLine.at(i), nullptr, prefix + QStringLiteral("Lines/%1").arg(i));
    for (int i = 0; i < page.m_vecBlock.size(); ++i)
        makeHistoryBlock(page.m_vecBlock.at(i), prefix + QStringLiteral("Block/%1").arg(i));
    for (int i = 0; i < page.m_vecTextBox.size(); ++i) {
        const SHistoryTextBox& record = page.m_vecTextBox.at(i);
        auto* box = new CChartItemTextBox;
        setPlace(box, prefix + QStringLiteral("TextBox/%1").arg(i));
        // Added to the page directly instead of through addItem, which would mark the box with the
        // content section and make it unselectable.
        if (CChartPage* current = m_pChartManager->getCurrentPage())
            current->addItem(box);
        box->setSection(CChartItem::eSectionBody);
        box->setSelectable(true);
        box->setMovable(false);
        box->setHtml(record.m_strContent);
        applyBoxProperty(record, box);
        // Replaces the border that applyBoxProperty has just taken from the record with a solid
        // black one of width 1. The order matters: called the other way round, the record's border
        // would win.
        box->setBorderColor(QColor(QStringLiteral("#000000")));
        box->setBorderStyle(Qt::SolidLine);
        box->setBorderOpacity(1);
        box->setBorderWidth(1);
        // Set after the HTML, so that it acts on the text just loaded. Without a default family
        // the HTML keeps its own fonts.
        if (!m_fontFamily.isEmpty())
            box->setFontFamily(m_fontFamily);
    }
    for (int i = 0; i < page.m_vecFreeDraw.size(); ++i) {
        const SAnnoPath& record = page.m_vecFreeDraw.at(i);
        QPainterPath path;
        bool started = false;
        for (const QString& text : record.m_listPoints) {
            bool ok = false;
            const QPointF point = pointFromText(text, &ok);
            if (!ok)
                continue;
            // The flag and not the loop index decides, so that the stroke starts with the first
            // readable point even if earlier texts were skipped.
            if (started)
                path.lineTo(point);
            else
                path.moveTo(point);
            started = true;
        }
        auto* stroke = new CChartItemFreeDraw;
        addItem(stroke, stroke);
        setPlace(stroke, prefix + QStringLiteral("FreeDraw/%1").arg(i));
        stroke->setPathFromScene(path);
        applyPenBrush(record, stroke);
    }
}

// Builds a block as a group whose items are stored relative to the block's corner. For the
// duration the shared origin is moved to that corner, and the old origin and section are put back
// at the end. Images are made first, so they lie beneath the block's other items.
void CPatientChartMaker::makeHistoryBlock(const SHistoryBlock& block, const QString& blockPlace)
{
    // "p<page>/Block/<n>": the block's items are "p<page>/b<n>/<Element>/<i>".
    const QString prefix = QStringLiteral("%1/b%2/").arg(blockPlace.section(QLatin1Char('/'), 0, 0),
                                                         blockPlace.section(QLatin1Char('/'), 2, 2));
    auto* group = new CChartItemGroup;
    setPlace(group, blockPlace);
    if (CChartPage* page = m_pChartManager->getCurrentPage())
        page->addItem(group);
    group->m_strBlockName = block.m_strName;
    group->setItemVisible(block.m_bVisible);
    const QPointF offset = m_pChartManager->mmToPixels(QRectF(block.m_fLeft, block.m_fTop, 0, 0)).topLeft();
    // The offset is kept on the group in pixels, because takeHistoryPage needs it to work out the
    // block's position and that of its items.
    group->setBlockOrigin(offset);
    // Saved for the end of the method. If the body starts at y 150 and the block has an offset of
    // 40, its items are measured from 190, and what follows the block from 150 again.
    const double originX = m_dOriginX;
    const double originY = m_dOriginY;
    const int section = m_nSection;
    m_dOriginX += offset.x();
    m_dOriginY += offset.y();
    // Used as the last step for an item, since addToGroup keeps the place it has in the scene at
    // that moment.
    auto adopt = [group](QGraphicsItem* item) { group->addToGroup(item); };
    auto placed = [&prefix](const char* element, int index) {
        return prefix + QStringLiteral("%1/%2").arg(QLatin1String(element)).arg(index);
    };
    for (int i = 0; i < block.m_vecImage.size(); ++i) {
        const SHistoryImage& record = block.m_vecImage.at(i);
        auto* image = new CChartItemImageBox;
        addItem(image, image);
        setPlace(image, placed("Image", i));
        applyBoxProperty(record, image);
        image->setImagePath(record.m_strSource);
        adopt(image);
    }
    for (int i = 0; i < block.m_vecLabel.size(); ++i) {
        CChartItemLabel* label = makeLabel(block.m_vecLabel.at(i));
        setPlace(label, placed("Label", i));
        adopt(label);
    }
    for (int i = 0; i < block.m_vecLine.size(); ++i)
        makeHistoryLine(block.m_vecLine.at(i), group, placed("Lines", i));
    // Creates the carrier on the page and tags it. The caller then creates the real widget inside
    // it and passes the proxy to finish.
    auto proxyFor = [&](const char* element, int index) {
        auto* proxy = new CChartItemWidgetProxy;
        addItem(proxy, proxy);
        setPlace(proxy, placed(element, index));
        return proxy;
    };
    // The closing step for a form widget: rectangle, position and font, then into the group. It
    // follows the creation of the inner widget, which the font is meant for.
    auto finish = [&](CChartItemWidgetProxy* proxy, const SChartBox& record) {
        applyBoxProperty(record, proxy);
        proxy->setPos(proxy->getRect().topLeft());
        proxy->setWidgetFont(m_fontFamily, m_nFontSize);
        adopt(proxy);
    };
    for (int i = 0; i < block.m_vecCheckBox.size(); ++i) {
        const SHistoryCheckBox& record = block.m_vecCheckBox.at(i);
        CChartItemWidgetProxy* proxy = proxyFor("CheckBox", i);
        proxy->createCheckBox(record.m_strContent)->setChecked(record.m_bChecked);
        finish(proxy, record);
    }
    for (int i = 0; i < block.m_vecButton.size(); ++i) {
        const SHistoryButton& record = block.m_vecButton.at(i);
        CChartItemWidgetProxy* proxy = proxyFor("Button", i);
        proxy->createPushButton(record.m_strContent);
        finish(proxy, record);
    }
    for (int i = 0; i < block.m_vecRadioButton.size(); ++i) {
        const SHistoryRadioButton& record = block.m_vecRadioButton.at(i);
        CChartItemWidgetProxy* proxy = proxyFor("RadioButton", i);
        proxy->m_strName = record.m_strGroupName;
        QRadioButton* radio = proxy->createRadioButton(record.m_strContent);
        // Qt would otherwise let radio buttons with a common parent switch each other off and
        // refuse to clear a checked one. The group name is kept on the proxy instead.
        radio->setAutoExclusive(false);
        radio->setChecked(record.m_bChecked);
        finish(proxy, record);
    }
    for (int i = 0; i < block.m_vecComboBox.size(); ++i) {
        const SHistoryComboBox& record = block.m_vecComboBox.at(i);
        CChartItemWidgetProxy* proxy = proxyFor("ComboBox", i);
        proxy->m_strName = record.m_strName;
        CProxyComboBox* combo = proxy->createComboBox();
        {
            // Filling a combo box changes its current entry and emits signals, which must not pass
            // for an edit by the user. The inner braces end the blocking before finish runs.
            const QSignalBlocker blocker(combo);
            for (const QString& item : record.m_listItems)
                combo->addItem(QIcon(), item, QVariant());
            // Has to follow the entries: a combo box that is not editable can select only a text
            // it already contains.
            combo->setCurrentText(record.m_strContent);
        }
        finish(proxy, record);
    }
    for (int i = 0; i < block.m_vecTextBox.size(); ++i) {
        const SHistoryTextBox& record = block.m_vecTextBox.at(i);
        CChartItemWidgetProxy* proxy = proxyFor("TextBox", i);
        proxy->m_strName = record.m_strName;
        QLineEdit* edit = proxy->createLineEdit();
        // Keeps the stored text from being reported as a change. The blocker lives to the end of
        // the loop pass, so it covers finish as well.
        const QSignalBlocker blocker(edit);
        edit->setText(record.m_strContent);
        finish(proxy, record);
    }
    // Without this the next block and the page's text boxes and strokes would be measured from
    // this block's corner.
    m_dOriginX = originX;
    m_dOriginY = originY;
    m_nSection = section;
}

// Builds the single page of a treatment chart, from images at the bottom to the annotations on
// top. Places carry no page part here: the first label is "Label/0".
void CPatientChartMaker::makeTreatmentPage(const CTreatmentContent& content)
{
    applyDefaults(content.m_strFontFamily, content.m_strFontSize, content.m_strHorizontalAlignment,
                  content.m_strVerticalAlignment);
    m_nSection = CChartItem::eSectionBody;
    auto placed = [](QGraphicsItem* item, const char* element, int index) {
        setPlace(item, QStringLiteral("%1/%2").arg(QLatin1String(element)).arg(index));
    };
    for (int i = 0; i < content.m_vecImageBox.size(); ++i) {
        const STreatmentImageBox& record = content.m_vecImageBox.at(i);
        auto* image = new CChartItemImageBox;
        addItem(image, image);
        placed(image, "ImageBox", i);
        applyBoxProperty(record, image);
        image->setImagePath(record.m_strSource);
    }
    for (int i = 0; i < content.m_vecLabel.size(); ++i)
        placed(makeLabel(content.m_vecLabel.at(i)), "Label", i);
    for (int i = 0; i < content.m_vecTextBox.size(); ++i) {
        const STreatmentTextBox& record = content.m_vecTextBox.at(i);
        auto* box = new CChartItemTextBox;
        addItem(box, box);
        placed(box, "TextBox", i);
        box->setHtml(record.m_strContent);
        applyBoxProperty(record, box);
    }
    for (int i = 0; i < content.m_vecToothBox.size(); ++i) {
        const SToothBox& record = content.m_vecToothBox.at(i);
        auto* teeth = new CChartItemToothCode;
        addItem(teeth, teeth);
        placed(teeth, "ToothBox", i);
        for (float code : record.m_vecSelectedToothCode)
            teeth->setCodeChecked(int(code), true);
        // An occlusion entry packs two numbers into one code, the second times 100: "36_2" becomes
        // 36 + 200 = 236. takeTreatmentPage splits it by the same rule, so the two must change
        // together.
        for (const QString& text : record.m_vecSelectedOcclusionToothCode) {
            const QStringList parts = text.split(QLatin1Char('_'));
            if (parts.size() == 2)
                teeth->setCodeChecked(parts.at(0).toInt() + 100 * parts.at(1).toInt(), true);
        }
        applyBoxProperty(record, teeth);
    }
    for (int i = 0; i < content.m_vecTreatmentCategory.size(); ++i) {
        const STreatmentCategoryBox& record = content.m_vecTreatmentCategory.at(i);
        auto* category = new CChartItemTreatmentCategory;
        addItem(category, category);
        placed(category, "TreatmentCategory", i);
        category->setCategories(record.m_strCategory1, record.m_strCategory2, record.m_strCategory3);
        applyBoxProperty(record, category);
    }
    // Returns the path and also collects its readable points. The collected points double as the
    // sign that the path has begun, so the caller must pass an empty vector.
    auto pathOf = [this](const QStringList& texts, QVector<QPointF>* points) {
        QPainterPath path;
        for (const QString& text : texts) {
            bool ok = false;
            const QPointF point = pointFromText(text, &ok);
            if (!ok)
                continue;
            if (points->isEmpty())
                path.moveTo(point);
            else
                path.lineTo(point);
            points->append(point);
        }
        return path;
    };
    const STreatmentAnnotations& annotations = content.m_annotations;
    for (int i = 0; i < annotations.m_vecFreeDraw.size(); ++i) {
        const SAnnoPath& record = annotations.m_vecFreeDraw.at(i);
        QVector<QPointF> points;
        const QPainterPath path = pathOf(record.m_listPoints, &points);
        auto* stroke = new CChartItemFreeDraw;
        addItem(stroke, stroke);
        placed(stroke, "Annotations/FreeDraw", i);
        stroke->setPathFromScene(path);
        applyPenBrush(record, stroke);
    }
    for (int i = 0; i < annotations.m_vecLine.size(); ++i) {
        const SAnnoPath& record = annotations.m_vecLine.at(i);
        QVector<QPointF> points;
        // Called for the points alone; the path it returns is not needed for a straight line.
        pathOf(record.m_listPoints, &points);
        // A straight line needs exactly two readable points. A record without them is passed over,
        // and the places of later lines still match their records, since they use i and not a
        // count of items made.
        if (points.size() != 2)
            continue;
        auto* line = new CChartItemLineDraw;
        addItem(line, line);
        placed(line, "Annotations/Lines", i);
        line->setLine(points.at(0).x(), points.at(0).y(), points.at(1).x(), points.at(1).y());
        applyPenBrush(record, line);
    }
    for (int i = 0; i < annotations.m_vecRectangle.size(); ++i) {
        const SChartBox& record = annotations.m_vecRectangle.at(i);
        auto* rectangle = new CChartItemRectDraw;
        addItem(rectangle, rectangle);
        placed(rectangle, "Annotations/Rectangle", i);
        // The geometry is handed over as a scene rectangle, and the pen is applied separately, so
        // applyBoxProperty and its setRect are not used for drawn shapes.
        rectangle->setRectangle(toScene(record));
        applyPenBrush(record, rectangle);
    }
    for (int i = 0; i < annotations.m_vecEllipse.size(); ++i) {
        const SChartBox& record = annotations.m_vecEllipse.at(i);
        auto* ellipse = new CChartItemEllipseDraw;
        addItem(ellipse, ellipse);
        placed(ellipse, "Annotations/Ellipse", i);
        ellipse->setEllipse(toScene(record));
        applyPenBrush(record, ellipse);
    }
}

// --- the document from the pages ---------------------------------------------------------

void CPatientChartMaker::boxRecord(const CChartItemBox* item, SChartBox* record) const
{
    // The reverse of toScene: takes the origin off in pixels, then scales. With the origin at x 80
    // and 96 dpi, a left edge of 176 gives 25.4 mm and a width of 192 gives 50.8 mm.
    const QRectF r = item->getRect().translated(-m_dOriginX, -m_dOriginY);
    record->left = float(r.left() * kMmPerInch / m_pChartManager->dpiX());
    record->top = float(r.top() * kMmPerInch / m_pChartManager->dpiY());
    record->width = float(r.width() * kMmPerInch / m_pChartManager->dpiX());
    record->height = float(r.height() * kMmPerInch / m_pChartManager->dpiY());
    penRecord(item, record);
}

// QColor::name() yields "#rrggbb" without alpha, which is why the opacities have fields of their
// own. Both colours are written for each item, so the branches for empty colours in applyPenBrush
// do not apply to such a record.
void CPatientChartMaker::penRecord(const CChartItemBox* item, SChartBox* record) const
{
    record->fill = item->getFillColor().name();
    record->fillOpacity = float(item->getFillOpacity());
    record->stroke = item->getBorderColor().name();
    record->strokeOpacity = float(item->getBorderOpacity());
    record->strokeThickness = float(item->getBorderWidth());
    record->lineStyle = item->getBorderStyle();
}

// Records a label by how it differs from the defaults in force; fields left empty are filled from
// the same defaults by makeLabel. applyDefaults must therefore have run for this content first.
SChartLabel CPatientChartMaker::labelRecord(CChartItemLabel* label) const
{
    SChartLabel record;
    boxRecord(label, &record);
    record.itemType = float(label->labelType());
    // A modified-date label is recorded with today's date even when the label on the page has not
    // been stamped.
    record.content = label->labelType() == kModifiedDateLabel ? today() : label->labelText();
    const QString align = alignmentToText(label->getAlignment());
    // Compares the texts and not the flags, so that vertical bits in the label's value do not make
    // equal alignments look different.
    if (align != alignmentToText(m_nHorizontalAlignment))
        record.horizontalAlignment = align;
    QTextCharFormat format;
    // The record can hold one size, style and colour for the whole label. If the text mixes
    // formats these fields stay empty, and box, type, text and alignment are what is kept.
    if (singleCharFormat(label->document(), &format)) {
        const double size = format.fontPointSize();
        // m_nFontSize is a whole number, so the comparison is made in whole numbers: with a
        // default of 10, a label of 12 is written as "12pt" and one of 10 leaves the field empty.
        if (size > 0 && int(size) != m_nFontSize)
            record.fontSize = QStringLiteral("%1pt").arg(size);
        QStringList styles;
        // Weights heavier than bold count as bold too, since the record has no finer step.
        if (format.fontWeight() >= QFont::Bold)
            styles << QStringLiteral("Bold");
        if (format.fontItalic())
            styles << QStringLiteral("Italic");
        if (format.fontUnderline())
            styles << QStringLiteral("Underline");
        if (format.fontStrikeOut())
            styles << QStringLiteral("Deleted");
        // The bar is the separator at which makeLabel splits the styles again.
        record.fontStyle = styles.join(QLatin1Char('|'));
        // Only a brush set on the text counts, and black is taken as the default and left out.
        if (format.hasProperty(QTextFormat::ForegroundBrush)) {
            const QString colour = format.foreground().color().name();
            if (colour.compare(QLatin1String("#000000"), Qt::CaseInsensitive) != 0)
                record.fontColor = colour;
        }
        // The property test is needed: without a background set, background() returns an empty
        // brush whose colour is black, and that would be stored as a black background.
        if (format.hasProperty(QTextFormat::BackgroundBrush)) {
            const QString colour = format.background().color().name();
            if (colour.compare(QLatin1String("#FFFFFF"), Qt::CaseInsensitive) != 0)
                record.textBackColor = colour;
        }
    }
    return record;
}

// Changes the labels on the pages, header and footer included, but not the manager's document.
// Without a manager the loop does not start.
void CPatientChartMaker::stampModifiedDates()
{
    for (int i = 0; m_pChartManager && i < m_pChartManager->pageCount(); ++i) {
        for (QGraphicsItem* graphics : m_pChartManager->page(i)->items()) {
            auto* label = dynamic_cast<CChartItemLabel*>(chartItemFromGraphicsItem(graphics));
            if (label && label->labelType() == kModifiedDateLabel)
                label->setText(today());
        }
    }
}

// Files an item under its place in the new document and remembers the old place beside it. If an
// earlier label was deleted, "p0/Label/2" may map to "p0/Label/3". The old place is empty for an
// item that was not made from a record.
void CPatientChartMaker::noteTaken(const QString& place, QGraphicsItem* item)
{
    // A list, because several segments of one stored line end up in the same record. They share
    // their old place, so it is taken from the first.
    QList<QGraphicsItem*>& items = m_takenItems[place];
    if (items.isEmpty())
        m_takenPlaces.insert(place, placeOf(item));
    items << item;
}

// Returns a newly allocated document that is not kept here, so the caller owns it; null without a
// manager or a current page. stampModifiedDate decides whether the date labels on the pages are
// updated as well.
CPatientChartInfo* CPatientChartMaker::takeChartInfo(bool stampModifiedDate)
{
    // Cleared before the early return, so the notes describe the latest call alone, even when it
    // yields nothing.
    m_takenPlaces.clear();
    m_takenItems.clear();
    if (!m_pChartManager || !m_pChartManager->getCurrentPage())
        return nullptr;
    // The loops below change the manager's current page; it is put back before returning, so
    // taking a chart does not move the user to another page.
    const int current = m_pChartManager->currentPageIndex();
    const CPatientChartInfo* source = m_pChartManager->chartInfo();
    const bool history = isHistory();
    CPatientChartInfo* result = history ? static_cast<CPatientChartInfo*>(new CHistoryInfo)
                                        : static_cast<CPatientChartInfo*>(new CTreatmentInfo);
    // Name, locale, version, paper, header and footer are carried over as stored. Without a source
    // document they keep the values a new object starts with.
    if (source) {
        result->setName(source->getName());
        result->setLocale(source->getLocale());
        result->setVersion(source->getVersion());
        result->setPaperSetting(source->getPaperSetting());
        *result->getHeader() = *source->getHeader();
        *result->getFooter() = *source->getFooter();
        // The copied header and footer still hold the old date text, so their modified-date labels
        // are renewed here, whatever stampModifiedDate says.
        for (QVector<SChartLabel>* labels : {&result->getHeader()->labels, &result->getFooter()->labels}) {
            for (SChartLabel& label : *labels) {
                if (int(label.itemType) == kModifiedDateLabel)
                    label.content = today();
            }
        }
    }
    if (history) {
        CHistoryContent* content = static_cast<CHistoryInfo*>(result)->getContent();
        // The cast gives null for a missing source as well as for one of the other kind; the
        // content then keeps its initial defaults.
        if (auto* template_ = dynamic_cast<const CHistoryInfo*>(source)) {
            const CHistoryContent* from = template_->getContent();
            content->m_strFontFamily = from->m_strFontFamily;
            content->m_strFontSize = from->m_strFontSize;
            content->m_strHorizontalAlignment = from->m_strHorizontalAlignment;
            content->m_strVerticalAlignment = from->m_strVerticalAlignment;
        }
        // Must come before the pages are read, because labelRecord leaves out what equals these
        // defaults. With other values in force it would omit or add the wrong fields.
        applyDefaults(content->m_strFontFamily, content->m_strFontSize, content->m_strHorizontalAlignment,
                      content->m_strVerticalAlignment);
        for (int i = 0; i < m_pChartManager->pageCount(); ++i) {
            m_pChartManager->setCurrentPage(i);
            // Page 0 goes into the page the new content already has, so further pages are added
            // from the second one on. nextPage makes the added page the one that takeHistoryPage
            // writes to.
            if (i > 0) {
                content->addPage();
                content->nextPage();
            }
            // The header height counts on page 0 alone, so the origin has to be set again for each
            // page.
            setContentOrigin(i);
            m_nSection = CChartItem::eSectionBody;
            takeHistoryPage(content, m_pChartManager->getCurrentPage(), i, stampModifiedDate);
        }
    } else {
        CTreatmentContent* content = static_cast<CTreatmentInfo*>(result)->getContent();
        if (auto* template_ = dynamic_cast<const CTreatmentInfo*>(source)) {
            const CTreatmentContent* from = template_->getContent();
            content->m_strFontFamily = from->m_strFontFamily;
            content->m_strFontSize = from->m_strFontSize;
            content->m_strHorizontalAlignment = from->m_strHorizontalAlignment;
            content->m_strVerticalAlignment = from->m_strVerticalAlignment;
        }
        applyDefaults(content->m_strFontFamily, content->m_strFontSize, content->m_strHorizontalAlignment,
                      content->m_strVerticalAlignment);
        // A treatment chart has one page, so the first is read whichever page is current.
        m_pChartManager->setCurrentPage(0);
        setContentOrigin(0);
        m_nSection = CChartItem::eSectionBody;
        takeTreatmentPage(content, m_pChartManager->getCurrentPage(), stampModifiedDate);
    }
    m_pChartManager->setCurrentPage(current);
    return result;
}

// A form widget of a block (button, radio button, check box, list or line
// edit) as the block's record of its kind.
void CPatientChartMaker::takeBlockWidget(CChartItemWidgetProxy* proxy, QGraphicsItem* graphics, const QString& at,
                                         SHistoryBlock* block)
{
    // The widget type on the proxy selects the record, and the widgets are used without a null
    // test, so type and inner widget must agree. Each record is appended before it is noted,
    // because the note uses its index, size() - 1. Positions come out relative to the block, whose
    // origin the caller has set.
    switch (proxy->m_nWidgetType) {
    case CChartItemWidgetProxy::ePushButton: {
        SHistoryButton record;
        boxRecord(proxy, &record);
        record.m_strContent = qobject_cast<QPushButton*>(proxy->widget())->text();
        block->m_vecButton.append(record);
        noteTaken(placeIn(at, "Button", block->m_vecButton.size() - 1), graphics);
        break;
    }
    case CChartItemWidgetProxy::eRadioButton: {
        SHistoryRadioButton record;
        boxRecord(proxy, &record);
        auto* radio = qobject_cast<QRadioButton*>(proxy->widget());
        record.m_strContent = radio->text();
        record.m_strGroupName = proxy->m_strName;
        record.m_bChecked = radio->isChecked();
        block->m_vecRadioButton.append(record);
        noteTaken(placeIn(at, "RadioButton", block->m_vecRadioButton.size() - 1), graphics);
        break;
    }
    case CChartItemWidgetProxy::eCheckBox: {
        SHistoryCheckBox record;
        boxRecord(proxy, &record);
        auto* check = qobject_cast<QCheckBox*>(proxy->widget());
        record.m_strContent = check->text();
        record.m_bChecked = check->isChecked();
        block->m_vecCheckBox.append(record);
        noteTaken(placeIn(at, "CheckBox", block->m_vecCheckBox.size() - 1), graphics);
        break;
    }
    case CChartItemWidgetProxy::eComboBox: {
        SHistoryComboBox record;
        boxRecord(proxy, &record);
        auto* combo = qobject_cast<QComboBox*>(proxy->widget());
        record.m_strName = proxy->m_strName;
        // The entries are kept as plain texts, which is all makeHistoryBlock gives them when it
        // fills the list with empty icons and data.
        for (int i = 0; i < combo->count(); ++i)
            record.m_listItems << combo->itemText(i);
        record.m_strContent = combo->currentText();
        block->m_vecComboBox.append(record);
        noteTaken(placeIn(at, "ComboBox", block->m_vecComboBox.size() - 1), graphics);
        break;
    }
    case CChartItemWidgetProxy::eLineEdit: {
        SHistoryTextBox record;
        boxRecord(proxy, &record);
        record.m_strName = proxy->m_strName;
        record.m_strContent = qobject_cast<QLineEdit*>(proxy->widget())->text();
        block->m_vecTextBox.append(record);
        noteTaken(placeIn(at, "TextBox", block->m_vecTextBox.size() - 1), graphics);
        break;
    }
    // A proxy of another widget type leaves no record in the block.
    default:
        break;
    }
}

// Sorts a page's items by their type into the records of the content's current page, so the caller
// must have advanced the content to the matching page. Position in the document follows the
// stacking order on the page.
void CPatientChartMaker::takeHistoryPage(CHistoryContent* content, CChartPage* page, int pageIndex,
                                         bool stampModifiedDate)
{
    SHistoryPage* target = content->getCurrentPage();
    const QString prefix = QStringLiteral("p%1/").arg(pageIndex);
    // The segments made from one stored line go back into it.
    auto takeLine = [&](QVector<SHistoryLine>* lines, QHash<QString, int>* byPlace, const QString& at,
                        CChartItemLineDraw* line) {
        // The pen is read for each segment, but a segment that joins an existing record adds its
        // points alone; the first segment's pen then stands for the whole line.
        SHistoryLine record;
        record.m_nLineStyle = line->getBorderStyle();
        record.m_strStroke = line->getBorderColor().name();
        record.m_fStrokeOpacity = float(line->getBorderOpacity());
        record.m_fStrokeThickness = float(line->getBorderWidth());
        const QPainterPath path = line->scenePath();
        QStringList points;
        for (int i = 0; i < path.elementCount(); ++i)
            points << pointText(path.elementAt(i));
        const QString stored = placeOf(line);
        // A stored list of four points was made into two segments. They return as one record with
        // two lists of two points, from which makeHistoryLine makes the same two segments.
        if (!stored.isEmpty() && byPlace->contains(stored)) {
            const int index = byPlace->value(stored);
            (*lines)[index].m_vecPoints.append(points);
            noteTaken(placeIn(at, "Lines", index), line);
            return;
        }
        record.m_vecPoints.append(points);
        lines->append(record);
        // Newly drawn lines have no place. Were they entered under the empty one, they would all
        // be merged into a single record.
        if (!stored.isEmpty())
            byPlace->insert(stored, lines->size() - 1);
        noteTaken(placeIn(at, "Lines", lines->size() - 1), line);
    };
    // The map holds indexes into one particular vector, so the page has its own and each block
    // below gets another.
    QHash<QString, int> pageLines;
    // Bottom first: the order the items were made in, and of their stacking.
    for (QGraphicsItem* graphics : page->items(Qt::AscendingOrder)) {
        CChartItem* item = chartItemFromGraphicsItem(graphics);
        if (!item)
            continue;
        auto* label = dynamic_cast<CChartItemLabel*>(item);
        // Runs before the filter below, so that date labels outside the content, as in the header
        // and footer, are updated too.
        if (stampModifiedDate && label && label->labelType() == kModifiedDateLabel)
            label->setText(today());
        // A block's items are its group's children (QGraphicsItem::group() does
        // not know our group type); the block writes them.
        if (!item->isContentItem() || graphics->parentItem())
            continue;
        auto* box = dynamic_cast<CChartItemBox*>(item);
        const int type = graphics->type();
        if (label && type == CChartItem::eTypeLabel) {
            target->m_vecLabel.append(labelRecord(label));
            noteTaken(placeIn(prefix, "Label", target->m_vecLabel.size() - 1), graphics);
        } else if (type == CChartItem::eTypeTextBox) {
            auto* text = static_cast<CChartItemTextBox*>(item);
            SHistoryTextBox record;
            boxRecord(text, &record);
            record.m_strContent = text->html();
            target->m_vecTextBox.append(record);
            noteTaken(placeIn(prefix, "TextBox", target->m_vecTextBox.size() - 1), graphics);
        } else if (type == CChartItemGroup::eTypeGroup) {
            auto* group = static_cast<CChartItemGroup*>(item);
            // The block is appended only after its children have been read, so its coming index is
            // the present size. It is noted now and prefixes the children's places, such as
            // "p0/b2/Label/0".
            const int index = target->m_vecBlock.size();
            noteTaken(placeIn(prefix, "Block", index), graphics);
            const QString at = prefix + QStringLiteral("b%1/").arg(index);
            QHash<QString, int> blockLines;
            SHistoryBlock block;
            block.m_strName = group->m_strBlockName;
            block.m_bVisible = group->isItemVisible();
            const QPointF origin = group->blockOrigin();
            // blockOrigin is already relative to the body's origin, so it is scaled to millimetres
            // without subtracting anything.
            block.m_fLeft = float(origin.x() * kMmPerInch / m_pChartManager->dpiX());
            block.m_fTop = float(origin.y() * kMmPerInch / m_pChartManager->dpiY());
            const double x = m_dOriginX;
            const double y = m_dOriginY;
            // The counterpart of the shift in makeHistoryBlock: the children are recorded relative
            // to the block's corner.
            m_dOriginX += origin.x();
            m_dOriginY += origin.y();
            // Qt returns the children in stacking order, so each kind is recorded from bottom to
            // top.
            for (QGraphicsItem* childGraphics : group->childItems()) {
                CChartItem* child = chartItemFromGraphicsItem(childGraphics);
                if (!child)
                    continue;
                const int childType = childGraphics->type();
                if (childType == CChartItem::eTypeLabel) {
                    block.m_vecLabel.append(labelRecord(static_cast<CChartItemLabel*>(child)));
                    noteTaken(placeIn(at, "Label", block.m_vecLabel.size() - 1), childGraphics);
                } else if (childType == CChartItem::eTypeImageBox) {
                    SHistoryImage record;
                    boxRecord(static_cast<CChartItemImageBox*>(child), &record);
                    record.m_strSource = static_cast<CChartItemImageBox*>(child)->getImagePath();
                    block.m_vecImage.append(record);
                    noteTaken(placeIn(at, "Image", block.m_vecImage.size() - 1), childGraphics);
                } else if (childType == CChartItem::eTypeLineDraw) {
                    takeLine(&block.m_vecLine, &blockLines, at, static_cast<CChartItemLineDraw*>(child));
                } else if (childType == CChartItemWidgetProxy::eTypeWidgetProxy) {
                    takeBlockWidget(static_cast<CChartItemWidgetProxy*>(child), childGraphics, at, &block);
                }
            }
            // Put back before the loop goes on, or the items after this block would be recorded
            // relative to it.
            m_dOriginX = x;
            m_dOriginY = y;
            target->m_vecBlock.append(block);
        } else if (type == CChartItem::eTypeLineDraw) {
            // Drawn lines (and the page's own) keep their two ends as one point list.
            takeLine(&target->m_vecLine, &pageLines, prefix, static_cast<CChartItemLineDraw*>(item));
        } else if (box && (type == CChartItem::eTypeFreeDraw || type == CChartItemRectDraw::eTypeRectangle ||
                           type == CChartItemEllipseDraw::eTypeEllipse)) {
            // Every drawing is kept: ellipses and rectangles as their outline.
            auto* drawing = static_cast<CChartItemFreeDraw*>(item);
            SAnnoPath record;
            penRecord(drawing, &record);
            const QPainterPath path = drawing->scenePath();
            // toFillPolygon turns curves into straight pieces, so a shape becomes a row of points.
            // When the chart is made again it comes back as a freehand stroke and no longer as a
            // rectangle or ellipse.
            const QPolygonF outline = type == CChartItem::eTypeFreeDraw ? QPolygonF() : path.toFillPolygon();
            if (type == CChartItem::eTypeFreeDraw) {
                for (int i = 0; i < path.elementCount(); ++i)
                    record.m_listPoints << pointText(path.elementAt(i));
            } else {
                for (const QPointF& point : outline)
                    record.m_listPoints << pointText(point);
            }
            target->m_vecFreeDraw.append(record);
            noteTaken(placeIn(prefix, "FreeDraw", target->m_vecFreeDraw.size() - 1), graphics);
        }
    }
}

// Reads the treatment page in one pass, sorting items by type. Annotations are gathered apart from
// the other records and handed to the content at the end.
void CPatientChartMaker::takeTreatmentPage(CTreatmentContent* content, CChartPage* page, bool stampModifiedDate)
{
    STreatmentAnnotations annotations;
    // The item of the record just appended as the count-th of its element.
    auto note = [this](const char* element, int count, QGraphicsItem* graphics) {
        noteTaken(QStringLiteral("%1/%2").arg(QLatin1String(element)).arg(count - 1), graphics);
    };
    // Bottom first: the order the items were made in, and of their stacking.
    for (QGraphicsItem* graphics : page->items(Qt::AscendingOrder)) {
        CChartItem* item = chartItemFromGraphicsItem(graphics);
        if (!item)
            continue;
        auto* label = dynamic_cast<CChartItemLabel*>(item);
        // As on history pages, this precedes the content filter so that date labels outside the
        // body are reached, and labelRecord then sees the new text.
        if (stampModifiedDate && label && label->labelType() == kModifiedDateLabel)
            label->setText(today());
        if (!item->isContentItem())
            continue;
        const int type = graphics->type();
        if (type == CChartItem::eTypeLabel && label) {
            content->m_vecLabel.append(labelRecord(label));
            note("Label", content->m_vecLabel.size(), graphics);
        } else if (type == CChartItem::eTypeTextBox) {
            auto* text = static_cast<CChartItemTextBox*>(item);
            STreatmentTextBox record;
            boxRecord(text, &record);
            record.m_strContent = text->html();
            content->m_vecTextBox.append(record);
            note("TextBox", content->m_vecTextBox.size(), graphics);
        } else if (type == CChartItem::eTypeImageBox) {
            auto* image = static_cast<CChartItemImageBox*>(item);
            STreatmentImageBox record;
            boxRecord(image, &record);
            record.m_strSource = image->getImagePath();
            content->m_vecImageBox.append(record);
            note("ImageBox", content->m_vecImageBox.size(), graphics);
        } else if (type == CChartItemToothCode::eTypeToothCode) {
            auto* teeth = static_cast<CChartItemToothCode*>(item);
            SToothBox record;
            boxRecord(teeth, &record);
            // Codes above 99 carry a second number in the hundreds: 236 is split into 236 % 100 =
            // 36 and 236 / 100 = 2 and written as "36_2". Smaller codes go to the plain list.
            for (int code : teeth->selectedCodes()) {
                if (code > 99)
                    record.m_vecSelectedOcclusionToothCode << QStringLiteral("%1_%2").arg(code % 100).arg(code / 100);
                else
                    record.m_vecSelectedToothCode << float(code);
            }
            content->m_vecToothBox.append(record);
            note("ToothBox", content->m_vecToothBox.size(), graphics);
        } else if (type == CChartItemTreatmentCategory::eTypeTreatmentCategory) {
            auto* category = static_cast<CChartItemTreatmentCategory*>(item);
            STreatmentCategoryBox record;
            boxRecord(category, &record);
            record.m_strCategory1 = category->getCategory1();
            record.m_strCategory2 = category->getCategory2();
            record.m_strCategory3 = category->getCategory3();
            content->m_vecTreatmentCategory.append(record);
            note("TreatmentCategory", content->m_vecTreatmentCategory.size(), graphics);
        } else if (type == CChartItem::eTypeFreeDraw || type == CChartItem::eTypeLineDraw) {
            // Freehand strokes and straight lines differ in the target list, not in how they are
            // read: pen plus the points of the scene path. makeTreatmentPage accepts a line again
            // only if it has two points.
            auto* drawing = static_cast<CChartItemFreeDraw*>(item);
            SAnnoPath record;
            penRecord(drawing, &record);
            const QPainterPath path = drawing->scenePath();
            for (int i = 0; i < path.elementCount(); ++i)
                record.m_listPoints << pointText(path.elementAt(i));
            const bool free = type == CChartItem::eTypeFreeDraw;
            // A reference, so that the append reaches the chosen annotation list and not a copy.
            QVector<SAnnoPath>& paths = free ? annotations.m_vecFreeDraw : annotations.m_vecLine;
            paths.append(record);
            note(free ? "Annotations/FreeDraw" : "Annotations/Lines", paths.size(), graphics);
        } else if (type == CChartItemRectDraw::eTypeRectangle || type == CChartItemEllipseDraw::eTypeEllipse) {
            // Shapes are kept here as a box with its pen, not as an outline as on history pages,
            // so makeTreatmentPage can restore them as real rectangles and ellipses.
            SChartBox record;
            boxRecord(static_cast<CChartItemBox*>(static_cast<CChartItemFreeDraw*>(item)), &record);
            const bool rectangle = type == CChartItemRectDraw::eTypeRectangle;
            QVector<SChartBox>& boxes = rectangle ? annotations.m_vecRectangle : annotations.m_vecEllipse;
            boxes.append(record);
            note(rectangle ? "Annotations/Rectangle" : "Annotations/Ellipse", boxes.size(), graphics);
        }
    }
    // Assigned once after the loop; until then the content does not show the annotations found.
    content->m_annotations = annotations;
}

} // namespace kalvora
