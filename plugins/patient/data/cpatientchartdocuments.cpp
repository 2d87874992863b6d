/*
 * Decides whether two chart documents hold the same data, and keeps the page position while a
 * history chart is filled. Equality runs from the content classes through pages and blocks down to
 * the single records, with QVector comparing its elements in order. Numbers must match exactly,
 * with no tolerance, and a null QString equals an empty one. sameChartPart covers what both chart
 * kinds share, so comparing whole documents takes that call and the == of their contents.
 */
#include "cpatientchartdocuments.h"

#include "logsink.h"

namespace kalvora {

bool operator==(const SChartBox& a, const SChartBox& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height && a.fill == b.fill &&
           a.fillOpacity == b.fillOpacity && a.lineStyle == b.lineStyle && a.strokeThickness == b.strokeThickness &&
           a.stroke == b.stroke && a.strokeOpacity == b.strokeOpacity;
}

// Casting to the base picks the SChartBox overload; a plain a == b here would call this same
// function without end.
bool operator==(const SChartItemRecord& a, const SChartItemRecord& b)
{
    return static_cast<const SChartBox&>(a) == static_cast<const SChartBox&>(b) && a.content == b.content &&
           a.align == b.align && a.itemType == b.itemType && a.horizontalAlignment == b.horizontalAlignment &&
           a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.fontColor == b.fontColor &&
           a.textBackColor == b.textBackColor;
}

namespace {

// Lets the records derived from SChartBox compare their box part. Their arguments bind to the base
// type here, so == means the box comparison; *this == o inside such a record would call its own
// operator again.
bool sameBox(const SChartBox& a, const SChartBox& b)
{
    return a == b;
}

// Serves the header only; sameChartPart compares the same fields of the footer itself, together
// with the footer's line.
bool sameSection(const SChartSection& a, const SChartSection& b)
{
    return a.fontFamily == b.fontFamily && a.fontSize == b.fontSize && a.horizontalAlignment == b.horizontalAlignment &&
           a.verticalAlignment == b.verticalAlignment && a.labels == b.labels;
}

} // namespace

// Leaves out the page content, so two charts with different items can still be equal here. Header
// and footer are dereferenced without a test and must exist in both documents.
bool sameChartPart(const CPatientChartInfo& a, const CPatientChartInfo& b)
{
    const SPaperSetting pa = a.getPaperSetting();
    const SPaperSetting pb = b.getPaperSetting();
    const SFooterLine& la = a.getFooter()->line;
    const SFooterLine& lb = b.getFooter()->line;
    const SChartFooter* fa = a.getFooter();
    const SChartFooter* fb = b.getFooter();
    return a.getName() == b.getName() && a.getVersion() == b.getVersion() && a.getLocale() == b.getLocale() &&
           pa.paperSize == pb.paperSize && pa.orientation == pb.orientation && pa.marginTop == pb.marginTop &&
           pa.marginLeft == pb.marginLeft && pa.marginBottom == pb.marginBottom && pa.marginRight == pb.marginRight &&
           pa.headerHeight == pb.headerHeight && pa.footerHeight == pb.footerHeight &&
           sameSection(*a.getHeader(), *b.getHeader()) && fa->fontFamily == fb->fontFamily &&
           fa->fontSize == fb->fontSize && fa->horizontalAlignment == fb->horizontalAlignment &&
           fa->verticalAlignment == fb->verticalAlignment && fa->labels == fb->labels &&
           la.lineStyle == lb.lineStyle && la.stroke == lb.stroke && la.strokeOpacity == lb.strokeOpacity &&
           la.strokeThickness == lb.strokeThickness && la.x1 == lb.x1 && la.y1 == lb.y1 && la.x2 == lb.x2 &&
           la.y2 == lb.y2;
}

// A line has no box, so its pen fields and points are all there is to compare. Points are compared
// as text: "1,2" and "1.0,2" differ although they name the same position.
bool SHistoryLine::operator==(const SHistoryLine& o) const
{
    return m_nLineStyle == o.m_nLineStyle && m_fStrokeThickness == o.m_fStrokeThickness &&
           m_strStroke == o.m_strStroke && m_fStrokeOpacity == o.m_fStrokeOpacity && m_vecPoints == o.m_vecPoints;
}

bool SAnnoPath::operator==(const SAnnoPath& o) const
{
    return sameBox(*this, o) && m_listPoints == o.m_listPoints;
}

bool SHistoryCheckBox::operator==(const SHistoryCheckBox& o) const
{
    return sameBox(*this, o) && m_strContent == o.m_strContent && m_bChecked == o.m_bChecked;
}

bool SHistoryButton::operator==(const SHistoryButton& o) const
{
    return sameBox(*this, o) && m_strContent == o.m_strContent;
}

bool SHistoryRadioButton::operator==(const SHistoryRadioButton& o) const
{
    return sameBox(*this, o) && m_strContent == o.m_strContent && m_bChecked == o.m_bChecked &&
           m_strGroupName == o.m_strGroupName;
}

// The choices count in their order, so the same items listed differently make the boxes unequal.
bool SHistoryComboBox::operator==(const SHistoryComboBox& o) const
{
    return sameBox(*this, o) && m_strContent == o.m_strContent && m_strName == o.m_strName &&
           m_listItems == o.m_listItems;
}

bool SHistoryTextBox::operator==(const SHistoryTextBox& o) const
{
    return sameBox(*this, o) && m_strName == o.m_strName && m_strContent == o.m_strContent;
}

bool SHistoryImage::operator==(const SHistoryImage& o) const
{
    return sameBox(*this, o) && m_strSource == o.m_strSource;
}

// A block is no SChartBox and has its own left and top. Items are compared kind by kind; how
// labels and lines were mixed in a file is not recorded and so cannot make a difference.
bool SHistoryBlock::operator==(const SHistoryBlock& o) const
{
    return m_vecLabel == o.m_vecLabel && m_vecLine == o.m_vecLine && m_vecCheckBox == o.m_vecCheckBox &&
           m_vecRadioButton == o.m_vecRadioButton && m_vecComboBox == o.m_vecComboBox &&
           m_vecButton == o.m_vecButton && m_vecTextBox == o.m_vecTextBox && m_vecImage == o.m_vecImage &&
           m_strName == o.m_strName && m_bVisible == o.m_bVisible && m_fLeft == o.m_fLeft && m_fTop == o.m_fTop;
}

bool SHistoryPage::operator==(const SHistoryPage& o) const
{
    return m_vecBlock == o.m_vecBlock && m_vecLabel == o.m_vecLabel && m_vecLine == o.m_vecLine &&
           m_vecFreeDraw == o.m_vecFreeDraw && m_vecTextBox == o.m_vecTextBox;
}

// Starts with one page, so index 0 is valid and items can be added before any page break.
CHistoryContent::CHistoryContent()
{
    addPage();
}

// The pointer leads into m_vecPage and may dangle once addPage lets the vector grow, so fetch it
// again after each page change. With one page and index 1, the fallback returns page 0.
SHistoryPage* CHistoryContent::getCurrentPage()
{
    LOGSINK_ASSERT_MSG(m_nCurrentPage < m_vecPage.size(), "m_nCurrentPage < m_vecPage.size()");
    if (m_nCurrentPage < 0 || m_nCurrentPage >= m_vecPage.size()) {
        // Never reached by the builders; the last page keeps items from being lost.
        if (m_vecPage.isEmpty())
            addPage();
        return &m_vecPage.last();
    }
    return &m_vecPage[m_nCurrentPage];
}

// Leaves the current page as it is; items keep going to the old page until nextPage is called.
void CHistoryContent::addPage()
{
    m_vecPage.append(SHistoryPage());
}

// Moves the index without checking that the page exists, so addPage has to go with it: from one
// page at index 0, the pair leads to two pages at index 1.
void CHistoryContent::nextPage()
{
    ++m_nCurrentPage;
}

// m_nCurrentPage is left out, as it only tells where filling stands: equal pages are equal
// whichever one is current.
bool CHistoryContent::operator==(const CHistoryContent& o) const
{
    return m_strFontFamily == o.m_strFontFamily && m_strFontSize == o.m_strFontSize &&
           m_strHorizontalAlignment == o.m_strHorizontalAlignment &&
           m_strVerticalAlignment == o.m_strVerticalAlignment && m_vecPage == o.m_vecPage;
}

bool STreatmentTextBox::operator==(const STreatmentTextBox& o) const
{
    return sameBox(*this, o) && m_strPlaceholderText == o.m_strPlaceholderText && m_strContent == o.m_strContent;
}

bool STreatmentImageBox::operator==(const STreatmentImageBox& o) const
{
    return sameBox(*this, o) && m_strSource == o.m_strSource;
}

// The order of the selected teeth counts: codes 11, 12 and 12, 11 are unequal.
bool SToothBox::operator==(const SToothBox& o) const
{
    return sameBox(*this, o) && m_vecSelectedToothCode == o.m_vecSelectedToothCode &&
           m_vecSelectedOcclusionToothCode == o.m_vecSelectedOcclusionToothCode;
}

bool STreatmentCategoryBox::operator==(const STreatmentCategoryBox& o) const
{
    return sameBox(*this, o) && m_strPlaceholderText == o.m_strPlaceholderText &&
           m_strCategory1 == o.m_strCategory1 && m_strCategory2 == o.m_strCategory2 &&
           m_strCategory3 == o.m_strCategory3;
}

// Rectangles and ellipses are plain boxes and use the SChartBox operator; free drawings and lines
// also compare their points.
bool STreatmentAnnotations::operator==(const STreatmentAnnotations& o) const
{
    return m_vecFreeDraw == o.m_vecFreeDraw && m_vecLine == o.m_vecLine && m_vecRectangle == o.m_vecRectangle &&
           m_vecEllipse == o.m_vecEllipse;
}

bool CTreatmentContent::operator==(const CTreatmentContent& o) const
{
    return m_strFontFamily == o.m_strFontFamily && m_strFontSize == o.m_strFontSize &&
           m_strHorizontalAlignment == o.m_strHorizontalAlignment &&
           m_strVerticalAlignment == o.m_strVerticalAlignment && m_vecLabel == o.m_vecLabel &&
           m_vecTextBox == o.m_vecTextBox && m_vecImageBox == o.m_vecImageBox && m_vecToothBox == o.m_vecToothBox &&
           m_vecTreatmentCategory == o.m_vecTreatmentCategory && m_annotations == o.m_annotations;
}

// Defined here and not in the header, so compilers that tie a class's virtual table to its first
// out-of-line virtual function place it in this file alone.
CHistoryInfo::~CHistoryInfo() = default;
CTreatmentInfo::~CTreatmentInfo() = default;

} // namespace kalvora
