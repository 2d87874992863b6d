/*
 * Declares the group widget, the item widget for one schedule and the pop-up for its details.
 * Group and item take the calendar view as a mode, which fixes the direction of their layout when
 * they are built. The group holds the items and their order, while the schedules and the calendar
 * are plain pointers to objects owned elsewhere. Items report clicks and hovering by signals that
 * carry the item itself.
 */
#pragma once
// Schedules that overlap, side by side (day and week) or one under the other
// (month), with arrows to page through them when they do not fit; each
// schedule is an item in its colour, and the selected one has a pop-up.

#include "scheduledata.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class ICalendarContext;
class CWidgetScheduleItem;

// Owns the items added to it and deletes them in its destructor. Pointers taken from items() are
// therefore valid no longer than the group.
class CWidgetScheduleGroup : public QWidget
{
    Q_OBJECT
public:
    CWidgetScheduleGroup(int mode, QWidget* parent = nullptr);
    ~CWidgetScheduleGroup() override;

    void setCalendar(ICalendarContext* calendar) { m_pCalendar = calendar; }
    // Call once, before addItem() and layoutItems(), which use the widgets it creates.
    virtual void initialize();
    // The calendar's event filter on the group and its content widget; the
    // group takes it off its items when it goes.
    void installFilter(QObject* filter);
    void addItem(CWidgetScheduleItem* item);
    // Takes effect at the next layoutItems(), which passes the flag to the items it places.
    void setAnonymizeName(bool anonymize) { m_anonymizeName = anonymize; }
    void layoutItems(int contentHeight);
    void onItemClicked(CWidgetScheduleItem* item);
    bool clearSelection();
    void setArrowsVisible(bool show);
    bool hasSelectedItem() const;
    void updateArrows();
    int remainingScroll() const;

    // Sorted by start, then doctor, then end.
    const QList<CWidgetScheduleItem*>& items() const { return m_items; }
    bool isPagingNeeded() const { return m_pagingNeeded; }
    float pageStep() const { return m_pageStep; }
    QWidget* content() const { return m_pContent; }
    QScrollArea* scrollArea() const { return m_pScrollArea; }
    QPushButton* prevButton() const { return m_pPrevButton; }
    QPushButton* nextButton() const { return m_pNextButton; }

protected slots:
    void slotBtnLeftClicked();
    void slotBtnRightClicked();

private:
    QScrollBar* pagingBar() const;

    QBoxLayout* m_pLayout = nullptr;
    QPushButton* m_pPrevButton = nullptr;
    QPushButton* m_pNextButton = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pContent = nullptr;
    bool m_anonymizeName = false;
    ICalendarContext* m_pCalendar = nullptr;
    QObject* m_pFilter = nullptr;
    QList<CWidgetScheduleItem*> m_items;
    // Set by layoutItems(); arrows appear only if this holds and an item is selected.
    bool m_pagingNeeded = false;
    // One row in the month, one column width in the other views. It is written when paging is
    // needed and otherwise keeps its earlier value, so check isPagingNeeded() first.
    float m_pageStep = 0;
    QIcon m_prevNormal;
    QIcon m_prevDisabled;
    QIcon m_nextNormal;
    QIcon m_nextDisabled;
    QString m_enabledStyle;
    QString m_disabledStyle;
    int m_mode = 0;
};

// Paints one schedule and tracks whether it is selected or belongs to the patient now open. It
// neither copies nor owns its schedule.
class CWidgetScheduleItem : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetScheduleItem(int mode, QWidget* parent = nullptr);

    void setSchedule(ICalendarContext* calendar, kalvora::ScheduleData* schedule);
    kalvora::ScheduleData* schedule() const { return m_pSchedule; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Stores the flag without touching the texts; the next setItemGeometry() applies it.
    void setAnonymizeName(bool anonymize) { m_anonymizeName = anonymize; }
    bool isCurrentPatient() const { return m_currentPatient; }
    void setItemGeometry(const QRect& rect);
    // The item's rectangle in canvas coordinates.
    QRect canvasRect() const;
    QLabel* titleLabel() const { return m_pLblTitle; }
    QLabel* chairLabel() const { return m_pLblChair; }

signals:
    void signalClickSchedule(CWidgetScheduleItem* item);
    // Sent by a selected item alone; bShow tells whether the pointer is inside it.
    void signalHoverSchedule(bool bShow, CWidgetScheduleItem* item);
    void signalClickEditSchedule(CWidgetScheduleItem* item);
    void signalClickDeleteSchedule(CWidgetScheduleItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_mode = 0;
    // Null until setSchedule(); setItemGeometry() hides the item while it is.
    kalvora::ScheduleData* m_pSchedule = nullptr;
    ICalendarContext* m_pCalendar = nullptr;
    bool m_selected = false;
    bool m_currentPatient = false;
    QBoxLayout* m_pLayout = nullptr;
    QLabel* m_pLblChair = nullptr;
    QLabel* m_pLblTitle = nullptr;
    // Starts from the shared settings and is overwritten by the group at layout.
    bool m_anonymizeName = false;
};

class CWidgetScheduleItemDetail : public QWidget
{
    Q_OBJECT
public:
    explicit CWidgetScheduleItemDetail(QWidget* parent = nullptr);

    // Copies what it shows into the labels and keeps no pointer to the schedule.
    void setSchedule(const kalvora::ScheduleData* schedule, int clockType);
    int requiredHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_pWdgLeftBar = nullptr;
    QLabel* m_pLblTxtStart = nullptr;
    QLabel* m_pLblTxtEnd = nullptr;
    QLabel* m_pLblTxtDoctor = nullptr;
    QLabel* m_pLblPatName = nullptr;
    QLabel* m_pLblTxtPatient = nullptr;
    QLabel* m_pLblTxtChair = nullptr;
    QLabel* m_pLblTxtDesc = nullptr;
};

// Privacy policy on and patient names masked, as the shared settings say.
bool isAnonymizeNameSetting();
