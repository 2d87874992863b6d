#pragma once
// "PATIENT SEARCH": the hits of the tab's patient search in a sortable table
// (chart number, name, date of birth) with the privacy masking applied; tells
// which hit was picked.

#include "cuifxdialogbase.h"

#include <QStandardItemModel>
#include <QVector>

class QDialogButtonBox;
class QLabel;
class QTableView;

struct SPatientSearchItem
{
    QString strChartNo;
    QString strLastName;
    QString strFirstName;
    QString strDateOfBirth; // already in the display format
};

namespace kalvora {

class CPatientSelectDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CPatientSelectDialog(QWidget* parent = nullptr);

    void setPatients(const QVector<SPatientSearchItem>& patients);
    // The position of the picked hit in the list handed in, -1 for none.
    int selectedRow() const { return m_nSelectedRow; }

    QTableView* tableView() const { return m_pTable; }
    QLabel* noResultLabel() const { return m_pLblNoResult; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int hitOfRow(int row) const;

    QTableView* m_pTable = nullptr;
    QLabel* m_pLblNoResult = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    int m_nSelectedRow = -1;
    QStandardItemModel m_model;
};

} // namespace kalvora
