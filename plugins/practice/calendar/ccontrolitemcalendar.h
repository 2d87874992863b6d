#pragma once
// A small month calendar of the practice tab's side panel: the month before
// (mode 0) or after (mode 1) the date the calendar views show.
// Any other mode leaves it where it is. It only informs.

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLabel;

namespace kalvora {

class CControlitemCalendar : public QWidget
{
    Q_OBJECT
public:
    enum EMode { eMonthBefore = 0, eMonthAfter = 1 };

    explicit CControlitemCalendar(int mode, QWidget* parent = nullptr);

    void setDate(const QDate& date);
    QCalendarWidget* calendarWidget() const { return m_pCalendar; }

private slots:
    void on_cdwControl_clicked(QDate date);
    void on_cdwControl_currentPageChanged(int year, int month);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_calendarMode = 0;
    QCalendarWidget* m_pCalendar = nullptr;
    QLabel* m_pLblMonth = nullptr;
    QLabel* m_pLblYear = nullptr;
};

} // namespace kalvora
