#pragma once
// The current patient's history and treatment charts, newest first; or, when
// they could not be read, the words that say so in the table's place.

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QWidget>

class QModelIndex;
class QLabel;
class QPushButton;
class QTableWidget;

struct SPatientChartInfo
{
    QDateTime createdDateTime;
    QDateTime updatedDateTime;
    int chartType = 0; // 0 treatment chart, else history chart
    QString chartFileName;
};
Q_DECLARE_METATYPE(SPatientChartInfo)

class CPatientChartListFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CPatientChartListFrame(QWidget* parent = nullptr);

    void reloadChartList();
    // No rows, the button off (no patient).
    void clearChartList();
    // The newest treatment chart of the table; an empty record when there is none.
    SPatientChartInfo findNewestChart() const;

public slots:
    void slotDoubleClicked(const QModelIndex& index);
    void slotOpenPatientChart();

private:
    void addChartRow(const SPatientChartInfo& info);
    void addKeptCharts(const QString& chartNo);
    // The words above what the table holds (shown only when it holds a
    // kept chart), the button off; or the table alone again.
    void showUnreadable(bool unreadable);
    void openChartDialog(const QString& fileName, int chartType);

    QTableWidget* m_pTable = nullptr;
    QPushButton* m_pBtnOpen = nullptr;
    QLabel* m_pLblUnreadable = nullptr;
};
