#pragma once
// Asks under which name an imported analysis is stored and whether the
// file's standard values are taken over; a taken name asks to overwrite.

#include "cuifxdialogbase.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kalvora {
class CAnalysisData;
}

class CImportAnalysisDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CImportAnalysisDialog(const QString& proposedName, QWidget* parent = nullptr);
    ~CImportAnalysisDialog() override;

    void setAnalysisData(kalvora::CAnalysisData* data) { m_pAnalysisData = data; }
    QString getTypedName() const;
    bool isOverwrite() const { return m_bOverwrite; }
    bool isWithStandardData() const;

    QLineEdit* lineEdit() const { return m_pEdit; }
    QCheckBox* standardDataBox() const { return m_pStandardData; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

public slots:
    void slotAccept();

private:
    kalvora::CAnalysisData* m_pAnalysisData = nullptr;
    bool m_bOverwrite = false;
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QCheckBox* m_pStandardData = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
