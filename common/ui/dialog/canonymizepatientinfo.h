#pragma once
// Asks whether patient information is anonymised in the output about to be
// made. Callers go on only when exec() returns accepted, then read the choice.

#include "cuifxdialogbase.h"

#include <memory>

class QAbstractButton;
class Ui_CAnonymizePatientInfo;

class CAnonymizePatientInfo : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CAnonymizePatientInfo(QWidget* parent = nullptr);
    ~CAnonymizePatientInfo() override;

    // True until the dialog is accepted with "Not Use".
    bool isAnonymized() const { return m_bAnonymized; }

    void slotClickedButtonBox(QAbstractButton* button);

private:
    bool m_bAnonymized = true;
    std::unique_ptr<Ui_CAnonymizePatientInfo> m_ui;
};
