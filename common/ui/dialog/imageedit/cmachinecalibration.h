#pragma once
// "MACHINE CALIBRATION": stores the calibration it was given on the server
// under a name the user enters, refusing a name that exists in any letter case.

#include "cuifxdialogbase.h"

#include <memory>

class QAbstractButton;

namespace Ui {
class CMachineCalibration;
}

class CMachineCalibration : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CMachineCalibration(double x, double y, QWidget* parent = nullptr);
    ~CMachineCalibration() override;

    // "%1|%2" of both values in Qt's general format with 6 significant digits.
    static QString valueText(double x, double y);

private slots:
    void slotClickedButtonBox(QAbstractButton* pButton);

private:
    std::unique_ptr<Ui::CMachineCalibration> m_pUi;
    double m_dCalibrationX = 0.0;
    double m_dCalibrationY = 0.0;
};
