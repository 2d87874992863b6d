#pragma once
// The patients the last search or recent list found: chart number, name and
// date of birth, with the privacy policy applied; "No search results" while
// the table is empty. Rows keep the order of the entries. Below them, the
// patients whose add may have been stored, each with "Check again".

#include "cuifxcontrolpanelitem.h"
#include "spatientlistentry.h"

#include <QHeaderView>

class CUnsettledStrip;
class QLabel;
class QTimer;
class QTableWidget;

// Draws the birth-date section as its picture only.
class CustomHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit CustomHeaderView(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // A header text of several words may take two lines: its section is as
    // wide as its widest word, which leaves the name more room.
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

class CControlitemPatientList : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemPatientList(QWidget* parent = nullptr);
    ~CControlitemPatientList() override;

    void fillPatientList(const PatientList& entries);
    // fillPatientList, then the automatic first-row selection or signalPatientNone.
    void setPatientList(const PatientList& entries);
    void refreshPatientNames(const PatientList& entries);
    // After a search: how many patients matched and how many the list shows;
    // a new list hides it again.
    // The count of a search; searched tells what was searched for, when the list is not a name search.
    void setMatchCount(int matched, const QString& searched = QString());
    // Highlights the row of that chart number, or none when it is not listed,
    // without announcing a choice: the list follows a patient it did not choose.
    void showCurrentPatient(const QString& chartNo);
    // Shows again the patients whose add may have been stored.
    void showUnsettled();

    QTableWidget* getTable() const { return m_pTable; }
    QLabel* getEmptyLabel() const { return m_pLblEmpty; }
    QLabel* getCountLabel() const { return m_pLblCount; }

signals:
    // The index of the chosen entry in the list the rows were filled from.
    void signalPatientSelected(int nIndex);
    void signalPatientNone();

public slots:
    void slotPatientChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void slotSelectDefaultPatient();

private:
    void writeNameAndBirthDate(int row, const SPatientListEntry& entry, bool maskName, bool maskBirthDate);
    // The entry a row shows, -1 when none.
    int entryOfRow(int row) const;
    // Rows whose name is wider than its column take two lines for it.
    void fitRowHeights();

    QTableWidget* m_pTable = nullptr;
    QLabel* m_pLblEmpty = nullptr;
    QLabel* m_pLblCount = nullptr;
    CUnsettledStrip* m_pUnsettled = nullptr;
    // Counts the fills: a choice told later belongs to the rows it was made on.
    int m_filled = 0;
    // The automatic first-row selection after a list was set; a list set
    // meanwhile starts it anew, so one choice follows the last list.
    QTimer* m_pDefaultSelection = nullptr;
};
