#pragma once
// A label of a chart page that fills itself by its label type from the
// current patient, the practice, the attending doctors and its page, masking
// patient data when the chart is anonymised. The practice record and the
// doctor names are fetched once per chart manager and shared by all labels.

#include "cchartitemtextbox.h"

#include <QPointer>
#include <QTextCharFormat>
#include <QStringList>

class CChartItemImageBox;

class CChartItemLabel : public CChartItemTextBox
{
    Q_OBJECT
public:
    enum ELabelType {
        eChartNo = 1,
        ePatientName = 2,
        eGender = 3,
        eDateOfBirth = 4,
        eDentalAge = 5,
        ePrintedDate = 6,
        eAnalysis = 19,
        eClinicName = 24,
        eClinicPhone = 25,
        eClinicAddress = 26,
        eClinicLogo = 27,
        eRecordsetData = 28,
        eDoctor = 29,
        ePageNumber = 30,
        ePageCount = 32,
        eToothListFirst = 33,
        eToothListLast = 40,
        eCreateDate = 42,
        eModifiedDate = 43,
        eClinicFax = 44,
        eClinicWebPage = 45
    };

    explicit CChartItemLabel(QGraphicsItem* parent = nullptr);

    QString getTypeName() const override { return QString(); }

    void setText(const QString& text);
    QString rawText() const { return m_rawText; }
    // The plain text, whole where the box shows it cut short; for a
    // tooth-code label the codes as they were set.
    QString labelText() const;
    bool isToothCodeLabel() const { return isToothList(); }
    void setLabelText(const QString& text) { setText(text); }
    void setLabelType(int type);
    int labelType() const { return m_labelType; }
    void refresh() { setLabelType(m_labelType); }
    // One line in the box: smaller, down to kSmallestFitPoints, then cut
    // short with an ellipsis. A tooth list only gets smaller; a patient's
    // name goes on two lines before it is cut.
    void fitTextToBox();
    // A one-line text wider than its box keeps to its box from now on.
    void fitOneLine();
    // A label that keeps its text on one line in its box, smaller when needed,
    // also after its content is filled again.
    void setFitToBox(bool on) { m_fitToBox = on; }
    static constexpr double kSmallestFitPoints = 7.0;
    static QStringList fetchAttendingDoctors(const QString& chartNo);
    // The image box of a practice logo, made once and refilled after that.
    CChartItemImageBox* logoBox() const;

    // The next label fetches the practice and the doctors again; every chart
    // manager construction asks for it.
    static void requestReload();

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    static void loadCaches();
    bool isToothList() const { return m_labelType >= eToothListFirst && m_labelType <= eToothListLast; }
    QString contentText(QString* logoFontFamily);
    bool fitOnTwoLines(const QString& text, const QTextCharFormat& format, double points, const QRectF& box);

    QString m_rawText;
    // The whole text while the box shows it cut short as m_shortText.
    QString m_wholeText;
    QString m_shortText;
    int m_labelType = 0;
    bool m_fitToBox = false;
    CChartItemImageBox* m_logoBox = nullptr;
};
