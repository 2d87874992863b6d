#pragma once
// "USER CALIBRATION": the measured size of the length the user drew and the
// real size the user enters; "Save to Machine Calibration" asks the edit
// dialog to store a calibration made from both.

#include "cuifxdialogbase.h"

#include <memory>

class QAbstractButton;

namespace Ui {
class CCalibrationUserDialog;
}

class CCalibrationUserDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CCalibrationUserDialog(float fMeasured, QWidget* parent = nullptr);
    ~CCalibrationUserDialog() override;

    // A new length: the measured edit shows it with two decimals, the real edit is cleared.
    void setMeasuredSize(float fMeasured);
    float measuredSize() const { return m_fMeasured; }
    // Which spacing the measured size was measured with, shown under it.
    void setSpacingNote(const QString& note);
    float realSize() const { return m_fReal; }

signals:
    void signalCalculateCalibration(float fReal, float fMeasured);

private slots:
    void slotClickedButtonBox(QAbstractButton* pButton);
    void slotSaveMachineCalibration(bool);

private:
    void updateButtons();
    // The measured size as the user leaves it in the edit.
    float enteredMeasuredSize() const;

    float m_fMeasured = 0.0f;
    float m_fReal = 0.0f;
    std::unique_ptr<Ui::CCalibrationUserDialog> m_pUi;
};
