#pragma once
// "ADD TREATMENT RECORDSET" / "EDIT TREATMENT RECORDSET": type, created date,
// classification, dental age, race and description of one recordset of the
// current patient. Ok writes it to the server; a refusal is shown and the
// dialog stays open with the entered values.

#include "cuifxdialogbase.h"
#include "data/recordset/crecordset.h"

class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

class CRecordsetAddDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    // Mode 0 adds a recordset; any other value edits the one given by setRecordset.
    CRecordsetAddDialog(int mode, QWidget* parent = nullptr);
    ~CRecordsetAddDialog() override;

    void setRecordset(const kalvora::CRecordset& recordset);
    kalvora::CRecordset getRecordset() const { return m_recordset; }

public slots:
    void slotAccepted();
    void slotDescriptionChanged();

private:
    void initControls();
    bool checkDateAndType();
    int addNewRecordsetToServer();
    int updateRecordsetToServer(const kalvora::SRecordsetKey& oldKey);
    void accepting();

    int m_nMode = 0;
    kalvora::CRecordset m_recordset;

    QComboBox* m_pCmbType = nullptr;
    QDateEdit* m_pDteDate = nullptr;
    QComboBox* m_pCmbClass = nullptr;
    QLabel* m_pLblAge = nullptr;
    QComboBox* m_pCmbAge = nullptr;
    QComboBox* m_pCmbRace = nullptr;
    QPlainTextEdit* m_pTxtDescription = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
