/*
 * Builds a small month calendar without selection or navigation bar, under its own month and year
 * labels, and keeps it one month away from a given date. The constructor sets up the widgets once.
 * After that setDate() moves the page, marks today and rewrites both labels from the date the
 * calendar reports back, so page and labels agree. resizeEvent() fits the cells of the calendar's
 * inner table to the space at hand.
 */
#include "ccontrolitemcalendar.h"

#include "datetimetext.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTextCharFormat>

namespace kalvora {

CControlitemCalendar::CControlitemCalendar(int mode, QWidget* parent)
    : QWidget(parent)
    , m_calendarMode(mode)
{
    setObjectName(QStringLiteral("CControlitemCalendar"));
    // The calendar does not exist yet here. Qt holds back the resize event of a hidden widget
    // until it is shown, so resizeEvent() does not run on a null m_pCalendar.
    resize(282, 256);
    auto* outer = new QGridLayout(this);
    outer->setSpacing(8);
    outer->setContentsMargins(10, 8, 10, 8);
    auto* item = new QWidget(this);
    item->setObjectName(QStringLiteral("wdgControlPanelItem"));
    item->setMinimumSize(258, 240);
    item->setPalette(QPalette(Qt::white));
    item->setAutoFillBackground(true);
    outer->addWidget(item, 0, 0);
    auto* grid = new QGridLayout(item);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout();
    title->setObjectName(QStringLiteral("horizontalLayout"));
    title->setContentsMargins(10, 8, 10, 8);
    m_pLblMonth = new QLabel(QStringLiteral("Month"), item);
    m_pLblMonth->setObjectName(QStringLiteral("lblMonth"));
    m_pLblYear = new QLabel(QStringLiteral("Year"), item);
    m_pLblYear->setObjectName(QStringLiteral("lblYear"));
    for (QLabel* label : {m_pLblMonth, m_pLblYear}) {
        QFont font = label->font();
        font.setPointSize(10);
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        title->addWidget(label, 1);
    }
    grid->addLayout(title, 0, 0);
    auto* line = new QFrame(item);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0);
    m_pCalendar = new QCalendarWidget(item);
    m_pCalendar->setObjectName(QStringLiteral("cdwControl"));
    m_pCalendar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont small = m_pCalendar->font();
    small.setPointSize(9);
    m_pCalendar->setFont(small);
    m_pCalendar->setSelectionMode(QCalendarWidget::NoSelection);
    m_pCalendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Weeks start on Sunday, as in the day, week and month views.
    m_pCalendar->setFirstDayOfWeek(Qt::Sunday);
    m_pCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_pCalendar->setNavigationBarVisible(false);
    m_pCalendar->setDateEditEnabled(false);
    grid->addWidget(m_pCalendar, 2, 0);
    // Connects the on_cdwControl_ slots through the object name "cdwControl", so this must come
    // after the name is set, and renaming the child cuts the connection.
    QMetaObject::connectSlotsByName(this);
}

// addMonths() falls back to the last day of a shorter month: 31 March in mode 0 gives 28 or 29
// February, never a day in March. In other modes the date stays and only the page, marks and
// labels are renewed.
void CControlitemCalendar::setDate(const QDate& date)
{
    // With no selection mode the widget keeps its date only through setSelectedDate.
    if (m_calendarMode == eMonthBefore)
        m_pCalendar->setSelectedDate(date.addMonths(-1));
    else if (m_calendarMode == eMonthAfter)
        m_pCalendar->setSelectedDate(date.addMonths(1));
    const QDate shown = m_pCalendar->selectedDate();
    m_pCalendar->setCurrentPage(shown.year(), shown.month());
    // The widget draws its selected date as chosen; the months before and
    // after only keep theirs to know their page, so theirs is not drawn.
    // Today is marked in each of them.
    if (auto* table = m_pCalendar->findChild<QTableView*>(); table && table->selectionModel())
        table->selectionModel()->clearSelection();
    QTextCharFormat todayFormat;
    todayFormat.setFontWeight(QFont::Bold);
    todayFormat.setFontUnderline(true);
    // A null date clears the formats of all dates. Without this, a day marked by an earlier call
    // would stay bold and underlined after midnight.
    m_pCalendar->setDateTextFormat(QDate(), QTextCharFormat());
    m_pCalendar->setDateTextFormat(kalvora::currentDate(), todayFormat);
    m_pLblMonth->setText(shown.toString(QStringLiteral("MMMM")));
    m_pLblYear->setText(shown.toString(QStringLiteral("yyyy")));
}

void CControlitemCalendar::on_cdwControl_clicked(QDate)
{
}

void CControlitemCalendar::on_cdwControl_currentPageChanged(int, int)
{
}

void CControlitemCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    auto* table = m_pCalendar->findChild<QTableView*>();
    if (!table)
        return;
    // width() / 7 is an integer division made before the conversion: 282 gives 40, less 6.5 is
    // 33.5, cut to 33. A height of 256 gives rows of (256 - 48) / 8 = 26.
    const int columnWidth = int(double(width() / 7) - 6.5);
    const int rowHeight = (height() - 48) / 8;
    // In Fixed mode the sections take the default sizes set below instead of stretching or fitting
    // their contents.
    for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()})
        header->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setDefaultSectionSize(columnWidth);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
}

} // namespace kalvora
