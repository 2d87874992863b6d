#pragma once
// The selected measurement's description image and value, "Prev" and "Next"
// to walk the measurements, and "Update Calibration", which recalibrates the
// image from the value. Values are shown times the image scale setting × 0.01.

#include "cuifxcontrolpanelitem.h"
#include "uifxtypes.h"

class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;

class CControlitemMeasurementGuide : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemMeasurementGuide(QWidget* parent = nullptr);

    void showGuide(const QString& modality, const QString& measurementName);
    void setGuidePixmap(const QPixmap& pixmap);
    void setPrevEnabled(bool enabled);
    void setNextEnabled(bool enabled);
    // Shows the value without reporting it back (nothing for a negative one,
    // not measured yet); calibration is offered for a named, positive and
    // drawn measurement.
    void setMeasurement(const QString& name, float value, bool drawn);

signals:
    void signalMeasurementPrev();
    void signalMeasurementNext();
    void signalMeasurementUpdateCalibration(QString strMeasurement, VFLOAT fMeasurement);
    void signalMeasurementValueChanged(VFLOAT fValue);

private slots:
    void slotValueChanged(const QString& text);
    void slotMeasurementPrevNext();
    void slotUpdateCalibration();

private:
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pBtnPrev = nullptr;
    QLineEdit* m_pEdtValue = nullptr;
    QPushButton* m_pBtnNext = nullptr;
    QPushButton* m_pBtnUpdateCalibration = nullptr;

    float m_fValue = 0.0f;
    QString m_strMeasurement;
    bool m_bDrawn = false;
};
