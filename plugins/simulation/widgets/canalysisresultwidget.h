#pragma once
// The floating panel beside a measurement row: name, mean and deviation, the
// values and their graph. It never takes focus or mouse input.

#include <QWidget>

class QLabel;
class CAnalysisGraphWidget;

class CAnalysisResultWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAnalysisResultWidget(QWidget* parent = nullptr);

    void setResult(const QString& title, float mean, float sd, float value);
    void setBeforeAfter(const QString& title, float mean, float sd, float before, float after);
    // Moves the top-left corner to the point, kept on its screen: left of the
    // screen's right edge and, past the bottom, above the row of height nHeight.
    void moveInsideScreen(QPoint point, int nHeight);

    CAnalysisGraphWidget* graph() const { return m_pGraph; }

private:
    void setMeanText(float mean, float sd);
    QString valueText(float value) const;

    QLabel* m_pLblTitle = nullptr;
    QLabel* m_pLblMean = nullptr;
    QLabel* m_pLblBefore = nullptr;
    QLabel* m_pLblAfter = nullptr;
    CAnalysisGraphWidget* m_pGraph = nullptr;
};
