#pragma once
// The documents of the patient charts: the history chart (pages of
// questionnaire blocks) and the treatment chart (one free layout with drawn
// annotations), on the chart-file part of the chart framework. Positions and
// sizes are millimetres from the top left of the page's content area (inside
// a block: from the block's top left); colours are "#rrggbb" texts, empty
// when not set. Records are values and never point at each other.

#include "cpatientchartinfo.h"

#include <QStringList>
#include <QVector>

namespace kalvora {

struct SHistoryLine
{
    int m_nLineStyle = 0;
    float m_fStrokeThickness = 0;
    QString m_strStroke;
    float m_fStrokeOpacity = 0;
    // One point list per "Points" element; points "x,y", taken in pairs.
    QVector<QStringList> m_vecPoints;

    bool operator==(const SHistoryLine& o) const;
};

// A drawn path; its bounding box stays 0, its pen and fill are used.
struct SAnnoPath : SChartBox
{
    QStringList m_listPoints;

    bool operator==(const SAnnoPath& o) const;
};

struct SHistoryCheckBox : SChartBox
{
    QString m_strContent;
    bool m_bChecked = false;
    bool operator==(const SHistoryCheckBox& o) const;
};

struct SHistoryButton : SChartBox
{
    QString m_strContent;
    bool operator==(const SHistoryButton& o) const;
};

struct SHistoryRadioButton : SChartBox
{
    QString m_strContent;
    bool m_bChecked = false;
    QString m_strGroupName;
    bool operator==(const SHistoryRadioButton& o) const;
};

struct SHistoryComboBox : SChartBox
{
    QString m_strContent;
    QString m_strName;
    QStringList m_listItems;
    bool operator==(const SHistoryComboBox& o) const;
};

struct SHistoryTextBox : SChartBox
{
    QString m_strName;
    QString m_strContent;
    bool operator==(const SHistoryTextBox& o) const;
};

struct SHistoryImage : SChartBox
{
    QString m_strSource;
    bool operator==(const SHistoryImage& o) const;
};

struct SHistoryBlock
{
    QVector<SChartLabel> m_vecLabel;
    QVector<SHistoryLine> m_vecLine;
    QVector<SHistoryCheckBox> m_vecCheckBox;
    QVector<SHistoryRadioButton> m_vecRadioButton;
    QVector<SHistoryComboBox> m_vecComboBox;
    QVector<SHistoryButton> m_vecButton;
    QVector<SHistoryTextBox> m_vecTextBox;
    QVector<SHistoryImage> m_vecImage;
    QString m_strName;
    bool m_bVisible = false;
    float m_fLeft = 0;
    float m_fTop = 0;
    bool operator==(const SHistoryBlock& o) const;
};

struct SHistoryPage
{
    QVector<SHistoryBlock> m_vecBlock;
    QVector<SChartLabel> m_vecLabel;
    QVector<SHistoryLine> m_vecLine;
    QVector<SAnnoPath> m_vecFreeDraw;
    QVector<SHistoryTextBox> m_vecTextBox;
    bool operator==(const SHistoryPage& o) const;
};

class CHistoryContent
{
public:
    CHistoryContent();

    // The page being filled; the index is kept in range by pairing addPage with nextPage.
    SHistoryPage* getCurrentPage();
    void addPage();
    void nextPage();

    QString m_strFontFamily;
    QString m_strFontSize;
    QString m_strHorizontalAlignment;
    QString m_strVerticalAlignment;
    QVector<SHistoryPage> m_vecPage;
    qint16 m_nCurrentPage = 0;

    bool operator==(const CHistoryContent& o) const;
};

struct STreatmentTextBox : SChartBox
{
    QString m_strPlaceholderText;
    QString m_strContent;
    bool operator==(const STreatmentTextBox& o) const;
};

struct STreatmentImageBox : SChartBox
{
    QString m_strSource;
    bool operator==(const STreatmentImageBox& o) const;
};

struct SToothBox : SChartBox
{
    QVector<float> m_vecSelectedToothCode;
    QVector<QString> m_vecSelectedOcclusionToothCode;
    bool operator==(const SToothBox& o) const;
};

struct STreatmentCategoryBox : SChartBox
{
    QString m_strPlaceholderText;
    QString m_strCategory1;
    QString m_strCategory2;
    QString m_strCategory3;
    bool operator==(const STreatmentCategoryBox& o) const;
};

struct STreatmentAnnotations
{
    QVector<SAnnoPath> m_vecFreeDraw;
    QVector<SAnnoPath> m_vecLine;
    QVector<SChartBox> m_vecRectangle;
    QVector<SChartBox> m_vecEllipse;
    bool operator==(const STreatmentAnnotations& o) const;
};

class CTreatmentContent
{
public:
    // Section head: default text attributes and the labels.
    QString m_strFontFamily;
    QString m_strFontSize;
    QString m_strHorizontalAlignment;
    QString m_strVerticalAlignment;
    QVector<SChartLabel> m_vecLabel;

    QVector<STreatmentTextBox> m_vecTextBox;
    QVector<STreatmentImageBox> m_vecImageBox;
    QVector<SToothBox> m_vecToothBox;
    QVector<STreatmentCategoryBox> m_vecTreatmentCategory;
    STreatmentAnnotations m_annotations;

    bool operator==(const CTreatmentContent& o) const;
};

class CHistoryInfo : public CPatientChartInfo
{
public:
    ~CHistoryInfo() override;
    CHistoryContent* getContent() { return &m_content; }
    const CHistoryContent* getContent() const { return &m_content; }

private:
    CHistoryContent m_content;
};

class CTreatmentInfo : public CPatientChartInfo
{
public:
    ~CTreatmentInfo() override;
    CTreatmentContent* getContent() { return &m_content; }
    const CTreatmentContent* getContent() const { return &m_content; }

private:
    CTreatmentContent m_content;
};

// Field-by-field equality of the chart-file records, for documents read back.
bool operator==(const SChartBox& a, const SChartBox& b);
bool operator==(const SChartItemRecord& a, const SChartItemRecord& b);
bool sameChartPart(const CPatientChartInfo& a, const CPatientChartInfo& b);

} // namespace kalvora
