/*
 * Lays out the calendar tab, keeps its three views on one date and prints the view that is
 * current. Date changes run through setDate: it stores the date, writes the title, moves the views
 * and emits signalSetDate, so that a receiver can load the period and answer with setSchedules.
 * The stored date and calendar type also drive the stepping buttons and the strip of unsettled
 * appointments. The date is null until the first show event or an explicit setDate. Schedule
 * records are only pointed to here, so their owner must hand over another list before deleting
 * them.
 */
#include "cpracticetabframe.h"
#include "cunsettledstrip.h"

#include "canonymizepatientinfo.h"
#include "ccreatebase.h"
#include "createoutcome.h"
#include "practice/cpracticeshelper.h"
#include "cuifxmessagedialog.h"
#include "cwidgetschedulegroup.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"
#include "labeltext.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kalvora {

namespace {

constexpr int kWarningIcon = 2;

// Holds the one dialog runner shared by the whole process. It is built on first use and stays
// empty until setPrintDialogRunner fills it.
CPracticeTabFrame::PrintDialogRunner& printDialogRunner()
{
    static CPracticeTabFrame::PrintDialogRunner runner;
    return runner;
}

bool runPrintDialog(QPrinter& printer, QWidget* parent)
{
    // A runner that was set replaces the dialog entirely, so the options below do not apply to it.
    // An empty std::function tests false and falls through to QPrintDialog.
    if (printDialogRunner())
        return printDialogRunner()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

// Null when the store has no setting data; showEvent then opens the default view and
// storeCalendarType stores nothing.
CLocalSettingData* localSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData() : nullptr;
}

const CSharingSettingData::CPrivacyPolicy* privacyPolicy()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->refSharingSettingData().getPrivacyPolicy() : nullptr;
}

// With fixedWidth the button is exactly minWidth by 26 pixels, as the two stepping buttons are.
// Otherwise minWidth is only a lower bound, so a longer translated caption can widen the button
// while the height stays 26.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, int minWidth, bool fixedWidth)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    if (fixedWidth)
        button->setFixedSize(minWidth, 26);
    else {
        button->setMinimumSize(minWidth, 26);
        button->setFixedHeight(26);
    }
    return button;
}

// Goes back to the Sunday that starts the week. Qt numbers Monday 1 to Sunday 7, so a Wednesday
// (3) goes back three days, a Saturday (6) goes back six, and a Sunday (7 % 7 = 0) stays where it
// is.
QDate weekStart(const QDate& date)
{
    return date.addDays(-(date.dayOfWeek() % 7)); // Qt's Sunday is 7
}

} // namespace

// Takes effect for all frames, since they share the runner. Passing an empty function brings
// QPrintDialog back.
void CPracticeTabFrame::setPrintDialogRunner(PrintDialogRunner runner)
{
    printDialogRunner() = std::move(runner);
}

// Builds and connects the widgets but sets no date and no calendar type; that waits for showEvent.
// The child widgets belong to Qt's parent tree, which deletes them with the frame.
CPracticeTabFrame::CPracticeTabFrame(CPracticeUICore* core)
    : QWidget(nullptr)
    , m_pCore(core)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPracticeTabFrame"));
    resize(961, 661);
    setWindowTitle(QStringLiteral("Form"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("wdgPracticeCalendarFilter"));
    auto* row = new QHBoxLayout(bar);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    int top = 0;
    // Keeps the style's own top margin while the sides become 18 and the bottom 0. The null
    // arguments skip the values that are not needed.
    row->getContentsMargins(nullptr, &top, nullptr, nullptr);
    row->setContentsMargins(18, top, 18, 0);
    m_pBtnToday = makeButton(bar, "btnCalendarToday", QStringLiteral("Today"), 64, false);
    m_pBtnBefore = makeButton(bar, "btnCalendarBefore", QString(), 36, true);
    m_pBtnNext = makeButton(bar, "btnCalendarNext", QString(), 36, true);
    m_pLblCurrent = new QLabel(bar);
    m_pLblCurrent->setObjectName(QStringLiteral("lblCalendarCurrent"));
    m_pLblCurrent->setFixedHeight(24);
    QFont font = m_pLblCurrent->font();
    font.setPointSize(12);
    font.setWeight(75);
    m_pLblCurrent->setFont(font);
    m_pLblCurrent->setAlignment(Qt::AlignCenter);
    m_pLblCurrent->setText(QStringLiteral("current date"));
    auto* types = new QWidget(bar);
    types->setObjectName(QStringLiteral("wdgCalendarFilterType"));
    auto* typeRow = new QHBoxLayout(types);
    typeRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    typeRow->setSpacing(0);
    typeRow->setContentsMargins(0, 0, 0, 0);
    m_pBtnDay = makeButton(types, "btnCalendarFilterDay", QStringLiteral("Day"), 64, false);
    m_pBtnWeek = makeButton(types, "btnCalendarFilterWeek", QStringLiteral("Week"), 64, false);
    m_pBtnMonth = makeButton(types, "btnCalendarFilterMonth", QStringLiteral("Month"), 64, false);
    // The switch buttons are checkable but share no button group, so setCalendarType and
    // slotDblClickDate have to keep just one of them checked.
    for (QPushButton* button : {m_pBtnDay, m_pBtnWeek, m_pBtnMonth}) {
        button->setCheckable(true);
        typeRow->addWidget(button);
    }
    row->addWidget(m_pBtnToday);
    row->addWidget(m_pBtnBefore);
    row->addWidget(m_pBtnNext);
    row->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(m_pLblCurrent);
    row->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(types);
    grid->addWidget(bar, 0, 0);

    m_pUnsettled = new CUnsettledStrip(QStringLiteral("UnsettledSchedule"), QMargins(18, 4, 18, 4), this);
    grid->addWidget(m_pUnsettled, 1, 0);

    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("wdgPracticeCalendar"));
    grid->addWidget(m_pStack, 2, 0);
    const char* pages[3][2] = {{"wdgCalendarDay", "grlCalendarDay"},
                               {"wdgCalendarWeek", "grlCalendarWeek"},
                               {"wdgCalendarMonth", "grlCalendarMonth"}};
    m_pDay = new CWidgetCalendarDay;
    m_pWeek = new CWidgetCalendarWeek;
    m_pMonth = new CWidgetCalendarMonth;
    // The order day, week, month matters: setCalendarType uses the calendar type itself as the
    // page index, so a moved entry would show the wrong view under its button.
    CWidgetCalendar* views[3] = {m_pDay, m_pWeek, m_pMonth};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget(m_pStack);
        page->setObjectName(QLatin1String(pages[i][0]));
        auto* pageGrid = new QGridLayout(page);
        pageGrid->setObjectName(QLatin1String(pages[i][1]));
        pageGrid->setSpacing(0);
        pageGrid->setContentsMargins(0, 0, 0, 0);
        // The view was created without a parent. Adding it to the page's layout makes the page its
        // parent, which then deletes it.
        pageGrid->addWidget(views[i], 0, 0);
        m_pStack->addWidget(page);
        views[i]->initialize();
    }

    m_pBtnToday->setText(msg("Today"));
    m_pBtnDay->setText(msg("Day"));
    m_pBtnWeek->setText(msg("Week"));
    m_pBtnMonth->setText(msg("Month"));

    connect(m_pBtnToday, &QPushButton::clicked, this, &CPracticeTabFrame::slotSelectDateToday);
    connect(m_pBtnBefore, &QPushButton::clicked, this, &CPracticeTabFrame::slotSelectDateBefore);
    connect(m_pBtnNext, &QPushButton::clicked, this, &CPracticeTabFrame::slotSelectDateNext);
    connect(m_pBtnDay, &QPushButton::clicked, this, &CPracticeTabFrame::slotSelectCalendarDay);
    connect(m_pBtnWeek, &QPushButton::clicked, this, &CPracticeTabFrame::slotSelectCalendarWeek);
    connect(m_pBtnMonth, &QPushButton::clicked, this, &CPracticeTabFrame::slotSelectCalendarMonth);
    // The day view gets no double-click connection, because a double click on a date leads to the
    // day view.
    connectView(m_pDay, false);
    connectView(m_pWeek, true);
    connectView(m_pMonth, true);
}

CPracticeTabFrame::~CPracticeTabFrame() = default;

// Edit, delete and add are chained signal to signal and pass straight through the frame. The
// selection goes through a slot that emits it again.
void CPracticeTabFrame::connectView(CWidgetCalendar* view, bool doubleClick)
{
    if (doubleClick)
        connect(view, &CWidgetCalendar::signalDblClickDate, this, &CPracticeTabFrame::slotDblClickDate);
    connect(view, &CWidgetCalendar::signalScheduleSelectChange, this, &CPracticeTabFrame::slotScheduleSelectChange);
    connect(view, &CWidgetCalendar::signalClickEditSchedule, this, &CPracticeTabFrame::signalClickEditSchedule);
    connect(view, &CWidgetCalendar::signalClickDeleteSchedule, this, &CPracticeTabFrame::signalClickDeleteSchedule);
    connect(view, &CWidgetCalendar::signalClickAddSchedule, this, &CPracticeTabFrame::signalClickAddSchedule);
}

// Chooses the date and view on the first show only. Later shows find a date and return early, so
// the tab comes back as the user left it.
void CPracticeTabFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_currentDate.isNull())
        return;
    // The date has to be set before setCalendarType, which passes m_currentDate on to setDate and
    // so starts the first load.
    m_currentDate = QDateTime::currentDateTime();
    // Marked active here so that a setActive(true) that follows does not load the same period a
    // second time.
    m_active = true;
    const CLocalSettingData* local = localSettings();
    const QString word = local ? local->getLastSelectedCalendarType() : QString();
    // The week is the default: it covers the stored word "weekly", an unknown word and missing
    // settings alike.
    int type = eCalendarWeek;
    if (word == QLatin1String("daily"))
        type = eCalendarDay;
    else if (word == QLatin1String("monthly"))
        type = eCalendarMonth;
    setCalendarType(type);
}

// Only the change from inactive to active does any work: -1 keeps the chosen view and sets the
// same date again, which reports the period for loading. Other calls just store the flag.
void CPracticeTabFrame::setActive(bool active)
{
    const bool wasActive = m_active;
    m_active = active;
    if (!wasActive && active)
        setCalendarType(-1);
}

// Null while no type has been chosen (-1), so callers have to test the result.
CWidgetCalendar* CPracticeTabFrame::currentCalendar() const
{
    switch (m_calendarType) {
    case eCalendarDay:
        return m_pDay;
    case eCalendarWeek:
        return m_pWeek;
    case eCalendarMonth:
        return m_pMonth;
    default:
        return nullptr;
    }
}

QPushButton* CPracticeTabFrame::viewButton(int type) const
{
    switch (type) {
    case eCalendarDay:
        return m_pBtnDay;
    case eCalendarWeek:
        return m_pBtnWeek;
    case eCalendarMonth:
        return m_pBtnMonth;
    default:
        return nullptr;
    }
}

// Passing -1 keeps the present type and shows it again. With a type outside 0 to 2 the stack stays
// on its page and no button is checked, but the date is still set.
void CPracticeTabFrame::setCalendarType(int type)
{
    if (type != -1)
        m_calendarType = type;
    if (m_calendarType >= 0 && m_calendarType <= 2)
        m_pStack->setCurrentIndex(m_calendarType);
    // A click toggles a checkable button, so clicking the view already shown would uncheck it.
    // Clearing all three and checking one puts that right.
    for (QPushButton* button : {m_pBtnDay, m_pBtnWeek, m_pBtnMonth})
        button->setChecked(false);
    if (QPushButton* button = viewButton(m_calendarType))
        button->setChecked(true);
    setDate(m_currentDate, false);
}

// Moves all three views, shown or not, so a switch finds them on the right date. The select flag
// reaches only the month view; the other two are passed false.
void CPracticeTabFrame::setDate(const QDateTime& date, bool select)
{
    const QString format = getDateFormat();
    QString title;
    switch (m_calendarType) {
    case eCalendarDay:
        title = dateTimeToString(date, format);
        break;
    case eCalendarWeek: {
        // The week title runs from Sunday to Saturday: for a Wednesday it starts three days
        // earlier and ends three days later.
        const QDate first = weekStart(date.date());
        title = dateTimeToString(QDateTime(first, QTime(0, 0)), format) + QStringLiteral(" ~ ")
                + dateTimeToString(QDateTime(first.addDays(6), QTime(0, 0)), format);
        break;
    }
    case eCalendarMonth:
        title = date.toString(QStringLiteral("yyyy-MM"));
        break;
    default:
        break;
    }
    // Stored before the signal goes out, because a receiver that loads at once calls setSchedules,
    // and the strip rebuilt there reads m_currentDate.
    m_currentDate = date;
    kalvora::setPlainLabelText(m_pLblCurrent, title);
    m_pDay->setDate(date, false);
    m_pWeek->setDate(date, false);
    m_pMonth->setDate(date, select);
    QDate first;
    QDate last;
    // The reported range is the month grid's whichever view is shown, and it is read only after
    // the month view has moved to the new date.
    m_pMonth->getDateRange(first, last);
    QDate current = date.date();
    emit signalSetDate(current, first, last);
    showUnsettledSchedules();
}

// Clears the strip and fills it again, so it may run twice for one date change, from setSchedules
// and at the end of setDate, without doubling rows.
void CPracticeTabFrame::showUnsettledSchedules()
{
    m_pUnsettled->clear();
    // The shown period: the day, the week, or the month's grid.
    QDate first = m_currentDate.date();
    QDate last = first;
    if (m_calendarType == eCalendarWeek) {
        first = weekStart(first);
        last = first.addDays(6);
    } else if (m_calendarType == eCalendarMonth) {
        m_pMonth->getDateRange(first, last);
    }
    const QVector<kpquellarclient::zezedor::SSchedule> unsettled = CPracticesHelper::unsettledSchedules(first, last);
    // The start text is cut by position: characters 0 to 9 give the date and 11 to 15 the time,
    // skipping the separator at 10. The callback holds its own copy of the record, because the
    // list is gone by the time the row is used.
    for (const kpquellarclient::zezedor::SSchedule& sent : unsettled)
        m_pUnsettled->addRow(msg("The appointment of patient %1 on %2 at %3 may have been stored \u2014 being checked.")
                                 .arg(sent.chartNo, sent.startTimestamp.left(10), sent.startTimestamp.mid(11, 5)),
                             [this, sent] { checkUnsettledSchedule(sent); });
}

void CPracticeTabFrame::checkUnsettledSchedule(const kpquellarclient::zezedor::SSchedule& sent)
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client)
        return;
    // Starts as not sent, so a check that ends without setting an outcome is reported that way.
    int outcome = kpquellarclient::CCreateBase::eNotSent;
    const int result = CPracticesHelper::checkUnsettledSchedule(client, sent, &outcome);
    tellCreateOutcome(outcome, result,
                      msg("The appointment of patient %1 on %2 at %3")
                          .arg(sent.chartNo, sent.startTimestamp.left(10), sent.startTimestamp.mid(11, 5)),
                      this);
    // The period is read again: a found appointment is listed, the strip shows what is left.
    setDate(m_currentDate, false);
}

// With no current view, start and end keep the values the caller passed in, and the result is
// still true.
bool CPracticeTabFrame::getNewScheduleTime(QDateTime& start, QDateTime& end)
{
    if (CWidgetCalendar* view = currentCalendar())
        view->getNewScheduleTime(start, end);
    return true;
}

void CPracticeTabFrame::setPracticeHours(const kpquellarclient::zezedor::SPracticeHours& hours)
{
    m_pDay->setPracticeHours(hours);
    m_pWeek->setPracticeHours(hours);
    m_pMonth->setPracticeHours(hours);
}

// Passes pointers without taking ownership: the records must stay alive until a later call
// replaces them. An empty list makes the views let go of them.
void CPracticeTabFrame::setSchedules(const QVector<ScheduleData*>& schedules)
{
    const auto type = static_cast<ECalendarType>(m_calendarType);
    for (CWidgetCalendar* view : {static_cast<CWidgetCalendar*>(m_pDay), static_cast<CWidgetCalendar*>(m_pWeek),
                                  static_cast<CWidgetCalendar*>(m_pMonth)}) {
        // A view that is not current builds nothing from the list; items it built
        // while it was current would still point to the records the list replaces.
        if (view->calendarType() != type && !view->groups().isEmpty())
            view->setSchedules(view->calendarType(), {});
        // The frame's type goes along, not the view's own, which lets a view tell whether it is
        // the current one.
        view->setSchedules(type, schedules);
    }
    showUnsettledSchedules();
}

void CPracticeTabFrame::refresh()
{
    if (CWidgetCalendar* view = currentCalendar())
        view->refresh();
}

void CPracticeTabFrame::slotSelectDateToday()
{
    setDate(QDateTime::currentDateTime(), true);
}

// Steps back by one shown period. Qt moves a month step to the last valid day where needed: the
// 31st of March goes to the 28th or 29th of February, and stepping forward from there does not
// return to the 31st.
void CPracticeTabFrame::slotSelectDateBefore()
{
    QDateTime date = m_currentDate;
    if (m_calendarType == eCalendarDay)
        date = date.addDays(-1);
    else if (m_calendarType == eCalendarWeek)
        date = date.addDays(-7);
    else if (m_calendarType == eCalendarMonth)
        date = date.addMonths(-1);
    setDate(date, false);
}

void CPracticeTabFrame::slotSelectDateNext()
{
    QDateTime date = m_currentDate;
    if (m_calendarType == eCalendarDay)
        date = date.addDays(1);
    else if (m_calendarType == eCalendarWeek)
        date = date.addDays(7);
    else if (m_calendarType == eCalendarMonth)
        date = date.addMonths(1);
    setDate(date, false);
}

// The words have to match those compared in showEvent, or the next first show opens the week
// instead.
void CPracticeTabFrame::storeCalendarType(const QString& word)
{
    if (CLocalSettingData* local = localSettings())
        local->setLastSelectedCalendarType(word);
}

void CPracticeTabFrame::slotSelectCalendarDay()
{
    storeCalendarType(QStringLiteral("daily"));
    setCalendarType(eCalendarDay);
}

void CPracticeTabFrame::slotSelectCalendarWeek()
{
    storeCalendarType(QStringLiteral("weekly"));
    setCalendarType(eCalendarWeek);
}

void CPracticeTabFrame::slotSelectCalendarMonth()
{
    storeCalendarType(QStringLiteral("monthly"));
    setCalendarType(eCalendarMonth);
}

void CPracticeTabFrame::slotDblClickDate(QDate& date)
{
    storeCalendarType(QStringLiteral("daily"));
    const QDate day = date; // the view's own date may change below
    // The switch is done here and not through setCalendarType, which would first set the old date
    // and so report a period that is left at once.
    m_calendarType = eCalendarDay;
    m_pStack->setCurrentIndex(eCalendarDay);
    for (QPushButton* button : {m_pBtnDay, m_pBtnWeek, m_pBtnMonth})
        button->setChecked(button == m_pBtnDay);
    setDate(QDateTime(day, QTime(0, 0)), false);
}

void CPracticeTabFrame::slotScheduleSelectChange(CWidgetScheduleItem* item)
{
    emit signalScheduleSelectChange(item);
}

// Paints the whole frame, title row included. Returns false when no view is current, when the
// privacy question is declined or when painting cannot begin; a cancelled print dialog returns
// true.
bool CPracticeTabFrame::print()
{
    CWidgetCalendar* view = currentCalendar();
    if (!view)
        return false;
    // Read before the privacy question can change it. Declining the question returns before any
    // change, so nothing has to be put back there.
    const bool savedAnonymize = view->isAnonymizeName();
    const auto* policy = privacyPolicy();
    if (policy && policy->isUsePrivacyPolicySetting() && policy->isUseAnonymizePrint()) {
        CAnonymizePatientInfo question(this);
        if (question.exec() != QDialog::Accepted)
            return false;
        view->setAnonymizeName(question.isAnonymized());
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(1200);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(12, 16, 12, 20), QPageLayout::Millimeter);
    printer.setPageOrientation(QPageLayout::Portrait);
    bool painted = true;
    if (runPrintDialog(printer, QApplication::activeWindow())) {
        const QSize saved = size();
        QPainter painter;
        if (!painter.begin(&printer)) {
            painted = false;
        } else {
            const QRectF page = printer.pageRect(QPrinter::DevicePixel);
            // Fits a square of 800 by 800 units into the printable area by its shorter side. A
            // page of 8000 by 12000 device pixels gives min(10, 15) = 10, so the frame fills the
            // width and 8000 pixels of the height.
            const qreal scale = qMin(page.width() / 800.0, page.height() / 800.0);
            painter.scale(scale, scale);
            // The refresh brings the name setting into the view before it is painted. The scroll
            // bars are hidden and the frame resized to match the 800 by 800 square of the scale.
            view->refresh();
            view->setScrollBarVisible(false);
            resize(800, 800);
            render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            painter.end();
            resize(saved);
            view->setScrollBarVisible(true);
        }
    }
    // Reached after a cancelled dialog and a failed start too, so names hidden for paper do not
    // stay hidden on screen. The refresh makes the view take up the restored setting.
    view->setAnonymizeName(savedAnonymize);
    view->refresh();
    if (!painted) {
        // A printer that takes no painting has printed nothing: say so.
        showMessageBox(msg("WARNING"), msg("Failed to print."), kWarningIcon, this);
        return false;
    }
    return true;
}

} // namespace kalvora
