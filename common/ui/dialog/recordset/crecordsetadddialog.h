#pragma once
// "ADD TREATMENT RECORDSET" / "EDIT TREATMENT RECORDSET": type, created date,
// classification, dental age, race and description of one recordset of the
// current patient. Ok writes it to the server; a refusal is shown and the
// dialog stays open with the entered values. An edit sends only the fields
// the user changed, and nothing when none changed.

#include "cuifxdialogbase.h"
#include "data/recordset/crecordset.h"

#include <QDate>
#include <QString>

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
    // What the form shows, as a recordset's fields.
    struct SShown
    {
        QString stage;
        QDate createdDate;
        QString classification;
        int dentalAge = 0;
        QString description;
        bool operator==(const SShown& other) const;
    };
    SShown shown() const;

    void initControls();
    bool checkDateAndType();
    // `outcome`: what became of the create (a CCreateBase::EOutcome).
    int addNewRecordsetToServer(int* outcome);
    int updateRecordsetToServer(const kalvora::CRecordset& loaded);
    void accepting();

    int m_nMode = 0;
    // The recordset this dialog adds, across every press and edit.
    QString m_attemptId;
    kalvora::CRecordset m_recordset;
    // The form as setRecordset filled it.
    SShown m_filled;

    QComboBox* m_pCmbType = nullptr;
    QDateEdit* m_pDteDate = nullptr;
    QComboBox* m_pCmbClass = nullptr;
    QLabel* m_pLblAge = nullptr;
    QComboBox* m_pCmbAge = nullptr;
    QComboBox* m_pCmbRace = nullptr;
    QPlainTextEdit* m_pTxtDescription = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
