/*
 * Lets the user pick a range of dates, either by a fixed choice counted from today or by typing
 * both ends. The constructor builds seven checkable buttons and two date fields. A click on a
 * fixed choice marks its button, computes m_startDate and m_endDate, and writes them into the
 * read-only fields; the period choice unlocks the fields instead. OK reads the range back from the
 * fields, so they are the last word on what the caller gets.
 */
#include "cpatientsearchdetaildialog.h"

#include "cpopupdateedit.h"
#include "spatientdisplayinfo.h"
#include "translation.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using kalvora::msg;

CPatientSearchDetailDialog::CPatientSearchDetailDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    // Both members need a valid date before showRange() copies them into the fields below; today
    // also matches the choice marked at the end.
    m_startDate = QDate::currentDate();
    m_endDate = m_startDate;

    setObjectName(QStringLiteral("CPatientSearchDetailDialog"));
    resize(414, 270);
    setFixedWidth(414);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 0);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    auto* centerGrid = new QGridLayout(center);
    centerGrid->setObjectName(QStringLiteral("gridLayout_3"));
    centerGrid->setSpacing(0);
    centerGrid->setContentsMargins(20, 12, 20, 16);
    auto* title = new QLabel(msg("Recordset Created Date"), center);
    title->setObjectName(QStringLiteral("lblPatientSearchTitle"));
    title->setFixedHeight(24);
    centerGrid->addWidget(title, 0, 0);
    auto* choices = new QGridLayout();
    choices->setObjectName(QStringLiteral("grlDialogCenter"));
    choices->setHorizontalSpacing(20);
    choices->setVerticalSpacing(8);
    centerGrid->addLayout(choices, 1, 0);
    grid->addWidget(center, 0, 0);

    struct SChoice
    {
        const char* name = nullptr;
        const char* text = nullptr;
        void (CPatientSearchDetailDialog::*slot)() = nullptr;
    };
    // The order is fixed: the slots find their own button by its position here, 0 for Today up to
    // 6 for Period. A row moved or inserted needs the indexes in the slots changed too.
    const SChoice table[] = {
        {"btnPatientSearchToday", QT_TRANSLATE_NOOP("messages", "Today"), &CPatientSearchDetailDialog::slotSearchToday},
        {"btnPatientSearchYesterday", QT_TRANSLATE_NOOP("messages", "Yesterday"), &CPatientSearchDetailDialog::slotSearchYesterday},
        {"btnPatientSearch3Days", QT_TRANSLATE_NOOP("messages", "3 Days"), &CPatientSearchDetailDialog::slotSearch3Days},
        {"btnPatientSearchLastWeek", QT_TRANSLATE_NOOP("messages", "Last Week"), &CPatientSearchDetailDialog::slotSearchLastWeek},
        {"btnPatientSearchLastMonth", QT_TRANSLATE_NOOP("messages", "Last Month"), &CPatientSearchDetailDialog::slotSearchLastMonth},
        {"btnPatientSearchAllDates", QT_TRANSLATE_NOOP("messages", "All Dates"), &CPatientSearchDetailDialog::slotSearchAllDates},
        {"btnPatientSearchPeriod", QT_TRANSLATE_NOOP("messages", "Period"), &CPatientSearchDetailDialog::slotSearchPeriod},
    };
    int index = 0;
    for (const SChoice& choice : table) {
        auto* button = new QPushButton(msg(choice.text), center);
        button->setObjectName(QLatin1String(choice.name));
        button->setFixedHeight(26);
        button->setCheckable(true);
        // Push buttons in a dialog are auto-default, so without this Enter could press a focused
        // choice instead of OK.
        button->setAutoDefault(false);
        button->setDefault(false);
        // Two buttons to a row: index 3 lands in row 1, column 1, and the seventh, index 6, alone
        // in row 3. The date fields therefore go in row 4, across both columns.
        choices->addWidget(button, index / 2, index % 2);
        connect(button, &QPushButton::clicked, this, choice.slot);
        m_choices.append(button);
        ++index;
    }
    auto* period = new QHBoxLayout();
    period->setObjectName(QStringLiteral("grlPatientSearchPeriod"));
    auto makeField = [center](const char* name) {
        auto* field = new CPopupDateEdit(center);
        field->setObjectName(QLatin1String(name));
        field->setFixedHeight(26);
        // Must come before calendarWidget(), which returns null while the calendar popup is off.
        field->setCalendarPopup(true);
        field->setDisplayFormat(kalvora::getDateFormat());
        field->calendarWidget()->setFixedSize(280, 220);
        return field;
    };
    m_pEdtStart = makeField("edtPatientSearchPeriodStart");
    m_pEdtEnd = makeField("edtPatientSearchPeriodEnd");
    auto* tilde = new QLabel(QStringLiteral("~"), center);
    tilde->setObjectName(QStringLiteral("lblPatientSearchPeriod"));
    tilde->setFixedSize(24, 24);
    tilde->setAlignment(Qt::AlignCenter);
    period->addWidget(m_pEdtStart);
    period->addWidget(tilde);
    period->addWidget(m_pEdtEnd);
    choices->addLayout(period, 4, 0, 1, 2);

    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    m_pButtonBox->setCenterButtons(true);
    grid->addWidget(m_pButtonBox, 1, 0);
    translateButtonBox(m_pButtonBox);
    m_pButtonBox->button(QDialogButtonBox::Ok)->setDefault(true);

    showRange(false);
    setWindowTitle(msg("DETAIL SEARCH"));
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CPatientSearchDetailDialog::slotButtonBox);
    selectChoice(m_choices.at(0));
}

// Keeps exactly one choice marked. A click has already toggled the checkable button, so clicking
// the marked one again would leave it unmarked without this. setChecked() does not emit clicked,
// so no slot runs again.
void CPatientSearchDetailDialog::selectChoice(QPushButton* button)
{
    for (QPushButton* choice : qAsConst(m_choices))
        choice->setChecked(choice == button);
}

// Copies the members into the fields, so a slot must set both dates before calling it.
void CPatientSearchDetailDialog::showRange(bool editable)
{
    m_pEdtStart->setDate(m_startDate);
    m_pEdtEnd->setDate(m_endDate);
    // A read-only field opens no calendar.
    m_pEdtStart->setReadOnly(!editable);
    m_pEdtEnd->setReadOnly(!editable);
}

void CPatientSearchDetailDialog::slotSearchToday()
{
    selectChoice(m_choices.at(0));
    m_startDate = m_endDate = QDate::currentDate();
    showRange(false);
}

void CPatientSearchDetailDialog::slotSearchYesterday()
{
    selectChoice(m_choices.at(1));
    m_startDate = m_endDate = QDate::currentDate().addDays(-1);
    showRange(false);
}

void CPatientSearchDetailDialog::slotSearch3Days()
{
    selectChoice(m_choices.at(2));
    m_endDate = QDate::currentDate();
    m_startDate = m_endDate.addDays(-3);
    showRange(false);
}

void CPatientSearchDetailDialog::slotSearchLastWeek()
{
    selectChoice(m_choices.at(3));
    m_endDate = QDate::currentDate();
    m_startDate = m_endDate.addDays(-7);
    showRange(false);
}

void CPatientSearchDetailDialog::slotSearchLastMonth()
{
    selectChoice(m_choices.at(4));
    m_endDate = QDate::currentDate();
    // The day is clamped to the shorter month: 31 March gives 28 February, or 29 in a leap year.
    m_startDate = oneMonthBefore(m_endDate);
    showRange(false);
}

void CPatientSearchDetailDialog::slotSearchAllDates()
{
    selectChoice(m_choices.at(5));
    // A real early date stands for "no lower limit", so the fields and readPeriod() need no
    // special case.
    m_startDate = QDate(1900, 1, 1);
    m_endDate = QDate::currentDate();
    showRange(false);
}

void CPatientSearchDetailDialog::slotSearchPeriod()
{
    selectChoice(m_choices.at(6));
    // The dates are not recomputed, so editing starts from the range of the previous choice.
    showRange(true);
}

// Runs for the fixed choices as well, whose dates showRange() put in the fields. Ends entered
// backwards are swapped: 20 May to 5 May becomes 5 May to 20 May, so the start is never after the
// end.
void CPatientSearchDetailDialog::readPeriod()
{
    m_startDate = m_pEdtStart->date();
    m_endDate = m_pEdtEnd->date();
    if (m_startDate > m_endDate)
        std::swap(m_startDate, m_endDate);
}

void CPatientSearchDetailDialog::slotButtonBox(QAbstractButton* pButton)
{
    if (pButton != m_pButtonBox->button(QDialogButtonBox::Ok)) {
        reject();
        return;
    }
    // Has to precede accept(), since dates typed by the user are only in the fields until then.
    readPeriod();
    accept();
}
