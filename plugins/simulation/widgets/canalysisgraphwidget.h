#pragma once
// A one-line graph: the before and after values on a scale around the mean,
// with the mean plus or minus one standard deviation as a diamond. A value
// that is not there has no marker.

#include <QWidget>

#include <optional>

class CAnalysisGraphWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAnalysisGraphWidget(QWidget* parent = nullptr);

    void setValues(float mean, float sd, std::optional<float> before, std::optional<float> after, bool meanKnown);
    // The scale's tick step for a standard deviation and the before value.
    static int tickStep(float sd, float before);

    float mean() const { return m_mean; }
    float standardDeviation() const { return m_sd; }
    std::optional<float> before() const { return m_before; }
    std::optional<float> after() const { return m_after; }
    bool meanKnown() const { return m_meanKnown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_sd = 0.0f;
    float m_mean = 0.0f;
    std::optional<float> m_before;
    std::optional<float> m_after;
    bool m_meanKnown = true;
};
