#pragma once
// Asks for the name of a new simulation data set, or the new name of one.

#include "cuifxdialogbase.h"

#include "data/recordset/crecordset.h"

class QLineEdit;

class CVTODataNameDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 50;
    static constexpr int kMaxDataCount = 5;

    CVTODataNameDialog(const kalvora::CRecordset& recordset, bool bRename, QWidget* parent = nullptr);

    void setName(const QString& name);
    QString getName() const;
    QLineEdit* nameEdit() const { return m_pEdtName; }

public slots:
    void slotAccept();

private:
    kalvora::CRecordset m_recordset;
    bool m_bRename = false;
    QString m_currentName;
    QLineEdit* m_pEdtName = nullptr;
};
