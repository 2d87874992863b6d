#pragma once
// "DETAIL SEARCH": a range of recordset creation dates chosen by one of seven
// choices; the caller reads m_startDate and m_endDate after an accepted run.

#include "cuifxdialogbase.h"

#include <QDate>

class CPopupDateEdit;
class QAbstractButton;
class QDialogButtonBox;
class QPushButton;

class CPatientSearchDetailDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CPatientSearchDetailDialog(QWidget* parent = nullptr);

    // The same day of the month before, or that month's last day when it is shorter.
    static QDate oneMonthBefore(const QDate& day) { return day.addMonths(-1); }

    QDate m_startDate;
    QDate m_endDate;

    CPopupDateEdit* startField() const { return m_pEdtStart; }
    CPopupDateEdit* endField() const { return m_pEdtEnd; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

public slots:
    void slotSearchToday();
    void slotSearchYesterday();
    void slotSearch3Days();
    void slotSearchLastWeek();
    void slotSearchLastMonth();
    void slotSearchAllDates();
    void slotSearchPeriod();
    void slotButtonBox(QAbstractButton* pButton);

private:
    void selectChoice(QPushButton* button);
    void showRange(bool editable);
    void readPeriod();

    QList<QPushButton*> m_choices;
    CPopupDateEdit* m_pEdtStart = nullptr;
    CPopupDateEdit* m_pEdtEnd = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
