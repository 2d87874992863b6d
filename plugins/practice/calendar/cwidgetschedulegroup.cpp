/*
 * Lays out schedules that share a stretch of the calendar inside one group widget and shows a
 * single schedule's details in a pop-up widget. A group needs initialize() first, because that
 * builds the content widget which addItem() makes the parent of its items. layoutItems() then asks
 * the calendar for the rectangle of each schedule, sizes the group to their union and decides
 * whether paging is needed. An item selects itself on mouse release and emits a signal, while
 * onItemClicked() clears the selection of its siblings and settles the arrows. Paging runs through
 * the scroll area's hidden scroll bars, which the arrow slots move and updateArrows() reads.
 */
#include "cwidgetschedulegroup.h"

#include "datetimetext.h"
#include "ecalendartype.h"
#include "hub/ccommonstore.h"
#include "icalendarcontext.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"
#include "labeltext.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

using kalvora::ScheduleData;

// The arrows live in this static library's resources, linked into the plug-in and the tests.
static void initPracticeResources()
{
    // The lambda runs on the first call and never again, so any number of groups may come through
    // here. Q_INIT_RESOURCE must be used outside a namespace, so this function cannot move into
    // the anonymous one below.
    static const bool done = [] {
        Q_INIT_RESOURCE(practice);
        return true;
    }();
    Q_UNUSED(done)
}

namespace {

// Row pitch in the month view. Items there are 21 high, which leaves one pixel between rows.
constexpr int kMonthRow = 22;
// Thickness of an arrow button along the paging axis, and also what setArrowsVisible() adds to the
// group on either side.
constexpr int kArrowSize = 16;

// Fills the widget with one colour in all palette groups, so it looks the same active, inactive or
// disabled. Without autoFillBackground a child widget would not paint its Window brush.
void setWindowColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// Both the policy and its name option must be on. No settings object or no policy counts as off.
bool isAnonymizeNameSetting()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    if (!settings)
        return false;
    const auto* policy = settings->refSharingSettingData().getPrivacyPolicy();
    return policy && policy->isUsePrivacyPolicySetting() && policy->isUseAnonymizeName();
}

// --- group --------------------------------------------------------------------------

CWidgetScheduleGroup::CWidgetScheduleGroup(int mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("CWidgetScheduleGroup"));
}

CWidgetScheduleGroup::~CWidgetScheduleGroup()
{
    // The items are deleted here, ahead of QWidget's own deletion of children; a deleted child
    // leaves its parent's list, so none is deleted twice. The filter comes off first, so it gets
    // no events from an item being destroyed.
    for (CWidgetScheduleItem* item : m_items) {
        if (m_pFilter)
            item->removeEventFilter(m_pFilter);
        delete item;
    }
}

void CWidgetScheduleGroup::initialize()
{
    // Must come before the first image is loaded below, or the arrow files would not be found.
    initPracticeResources();
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const bool month = m_mode == eCalendarMonth;
    m_pPrevButton = new QPushButton(this);
    m_pNextButton = new QPushButton(this);
    m_pPrevButton->setObjectName(QStringLiteral("btnSchedulePrev"));
    m_pNextButton->setObjectName(QStringLiteral("btnScheduleNext"));
    m_pScrollArea = new QScrollArea(this);
    m_pContent = new QWidget();
    // Move events then arrive without a button held, for the installed filter too.
    m_pContent->setMouseTracking(true);
    // The buttons stretch across the group; along the paging axis the fixed size set below holds
    // them to 16 pixels.
    for (QPushButton* button : {m_pPrevButton, m_pNextButton})
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setFrameStyle(QFrame::Plain | QFrame::NoFrame);
    m_pScrollArea->setLineWidth(0);
    m_pScrollArea->setMidLineWidth(0);
    // The bars are out of sight but keep their range and value, and paging works through them.
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QString prefix = QStringLiteral(":images/arrow/arrow_");
    // The month stacks arrow, items, arrow from top to bottom; the other views run from left to
    // right.
    if (month) {
        m_pLayout = new QVBoxLayout(this);
        m_pPrevButton->setFixedHeight(kArrowSize);
        m_pNextButton->setFixedHeight(kArrowSize);
    } else {
        m_pLayout = new QHBoxLayout(this);
        m_pPrevButton->setFixedWidth(kArrowSize);
        m_pNextButton->setFixedWidth(kArrowSize);
    }
    const QString prev = prefix + (month ? QStringLiteral("up") : QStringLiteral("left"));
    const QString next = prefix + (month ? QStringLiteral("down") : QStringLiteral("right"));
    // The left arrow's image gives the size for the icons of all directions.
    const QSize iconSize = QPixmap(QStringLiteral(":images/arrow/arrow_left_normal.png")).size();
    auto icon = [&](const QString& file) {
        QIcon i;
        i.addFile(file, iconSize);
        return i;
    };
    m_prevNormal = icon(prev + QStringLiteral("_normal.png"));
    m_prevDisabled = icon(prev + QStringLiteral("_disable.png"));
    m_nextNormal = icon(next + QStringLiteral("_normal.png"));
    m_nextDisabled = icon(next + QStringLiteral("_disable.png"));
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addWidget(m_pPrevButton);
    m_pLayout->addWidget(m_pScrollArea);
    m_pLayout->addWidget(m_pNextButton);
    // Lets the canvas behind the group show through between the items.
    QPalette clear = m_pScrollArea->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    m_pScrollArea->setPalette(clear);
    m_pContent->setPalette(clear);
    m_pScrollArea->setWidget(m_pContent); // the scroll area takes it over
    // The enabled look reacts to hover and press, the disabled one does not. They differ in
    // appearance alone: the buttons stay clickable in both.
    m_enabledStyle = QStringLiteral("QPushButton{ background-color: rgba(255, 255, 255, 0); border-width: 0; }         "
                                    "QPushButton:hover{ background-color: #a3bcb4; border: none; }         "
                                    "QPushButton:pressed { background-color: #56977c; border: none; }");
    m_disabledStyle = QStringLiteral("QPushButton{ background-color: rgba(255, 255, 255, 0); border-width: 0; border: none; }");
    m_pPrevButton->setStyleSheet(m_enabledStyle);
    m_pNextButton->setStyleSheet(m_enabledStyle);
    m_pPrevButton->setIcon(m_prevNormal);
    m_pNextButton->setIcon(m_nextNormal);
    connect(m_pPrevButton, &QPushButton::clicked, this, &CWidgetScheduleGroup::slotBtnLeftClicked);
    connect(m_pNextButton, &QPushButton::clicked, this, &CWidgetScheduleGroup::slotBtnRightClicked);
}

void CWidgetScheduleGroup::installFilter(QObject* filter)
{
    // Call this after initialize(): before it there is no content widget, and the filter would
    // reach the group alone. Items get no filter here, but the destructor takes this one off them.
    m_pFilter = filter;
    installEventFilter(filter);
    if (m_pContent)
        m_pContent->installEventFilter(filter);
}

// The item must have its schedule already, since the comparison dereferences it. Start, doctor and
// end must not change while the item is in the group, or the list is no longer sorted and the
// search for later items goes wrong.
void CWidgetScheduleGroup::addItem(CWidgetScheduleItem* item)
{
    // In order of start, doctor and end; after the items equal to it. Found
    // by halves: a group of thousands is filled in order, sorting on every
    // item took minutes.
    const auto before = [](const CWidgetScheduleItem* a, const CWidgetScheduleItem* b) {
        const ScheduleData* p = a->schedule();
        const ScheduleData* q = b->schedule();
        if (p->start != q->start)
            return p->start < q->start;
        if (p->docName != q->docName)
            return p->docName < q->docName;
        return p->end < q->end;
    };
    // upper_bound gives the place after equal items. With (9:00, A) and (9:00, B) held, another
    // (9:00, A) with the same end goes between the two.
    m_items.insert(std::upper_bound(m_items.begin(), m_items.end(), item, before), item);
    // Hands ownership to the content widget. Changing the parent also hides the item until
    // layoutItems() shows it again.
    item->setParent(m_pContent);
}

// Places the group on the canvas and the items in it, and can be called again whenever rectangles
// change. contentHeight matters to day and week alone: a group starting at or below it is hidden.
void CWidgetScheduleGroup::layoutItems(int contentHeight)
{
    if (!m_pCalendar)
        return;
    // Runs parallel to m_items, with hidden items included, so that one index serves both lists
    // further down.
    QVector<QRect> rects;
    QRect united;
    for (CWidgetScheduleItem* item : m_items) {
        const QRect r = m_pCalendar->scheduleRect(*item->schedule());
        rects.append(r);
        if (r.width() == 0) {
            item->hide();
            continue;
        }
        item->show();
        united = united.isNull() ? r : united.united(r);
    }
    const bool month = m_mode == eCalendarMonth;
    // No visible item leaves the union empty with width 0. Returning here also covers a group
    // without items, so the division by n below never sees zero.
    if ((!month && united.top() >= contentHeight) || united.width() < 1) {
        hide();
        return;
    }
    show();
    // The arrows go before the group gets its bare size. If they stayed visible,
    // setArrowsVisible(true) at the end would find nothing to change and the group would lack the
    // room for them.
    m_pPrevButton->hide();
    m_pNextButton->hide();
    move(united.left(), united.top() - 1);
    resize(united.width(), united.height() + 2);
    // Items without a rectangle count as well, so they keep an empty slot in the order.
    const int n = m_items.size();
    if (month) {
        // With a union 60 high, two items need 44 and fit. Four need 88, so the content becomes 88
        // high and pages by 22.
        if (united.height() < n * kMonthRow) {
            m_pagingNeeded = true;
            m_pageStep = kMonthRow;
            m_pContent->setFixedHeight(n * kMonthRow);
        } else {
            m_pagingNeeded = false;
            m_pContent->setFixedHeight(united.height());
        }
        m_pContent->setFixedWidth(united.width());
        for (int i = 0; i < n; ++i) {
            if (rects.at(i).width() <= 0)
                continue;
            // The flag goes in before setItemGeometry(), which builds the texts from it.
            m_items.at(i)->setAnonymizeName(m_anonymizeName);
            m_items.at(i)->setItemGeometry(
                QRect(0, kMonthRow * i + (rects.at(i).top() - united.top()), rects.at(i).width(), 21));
        }
    } else {
        // The width is shared evenly. Five items on 100 pixels would get 20 each, below the
        // minimum of 22, so the integer division 100 / 22 gives 4 visible columns of 25 and the
        // content grows to 125.
        double c = double(united.width()) / n;
        if (c < 22) {
            m_pagingNeeded = true;
            c = double(united.width()) / (united.width() / 22);
            m_pageStep = float(c);
            m_pContent->setFixedWidth(int(n * c));
        } else {
            m_pagingNeeded = false;
            m_pContent->setFixedWidth(united.width());
        }
        m_pContent->setFixedHeight(united.height() + 2);
        for (int i = 0; i < n; ++i) {
            const QRect& r = rects.at(i);
            if (r.width() <= 0)
                continue;
            m_items.at(i)->setAnonymizeName(m_anonymizeName);
            // The position is cut from the full product i * c, so rounding does not add up: for c
            // = 33.3 the items start at 0, 33 and 66, each 32 wide with a gap after it.
            m_items.at(i)->setItemGeometry(QRect(int(i * c), r.top() - united.top() + 1, int(c - 1), r.height() - 1));
        }
    }
    // A new layout keeps the arrows when a selected item is still in a group that pages.
    setArrowsVisible(hasSelectedItem() && m_pagingNeeded);
}

// Does not select the clicked item: mouseReleaseEvent() has done so before its signal. An item
// from elsewhere, or null, clears the whole selection here and so hides the arrows.
void CWidgetScheduleGroup::onItemClicked(CWidgetScheduleItem* clicked)
{
    for (CWidgetScheduleItem* item : m_items) {
        // Raises the group, not the item, above overlapping sibling widgets on the canvas.
        if (item == clicked)
            raise();
        else
            item->setSelected(false);
    }
    setArrowsVisible(hasSelectedItem() && m_pagingNeeded);
}

// Stops at the first selected item, relying on onItemClicked() to leave no second one. Returns
// whether there was one, and leaves the arrows as they are.
bool CWidgetScheduleGroup::clearSelection()
{
    for (CWidgetScheduleItem* item : m_items) {
        if (item->isSelected()) {
            item->setSelected(false);
            return true;
        }
    }
    return false;
}

bool CWidgetScheduleGroup::hasSelectedItem() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const CWidgetScheduleItem* i) { return i->isSelected(); });
}

void CWidgetScheduleGroup::setArrowsVisible(bool show)
{
    // isVisibleTo() answers for the button even while the group itself is hidden. The early return
    // keeps the group from growing or shrinking twice for the same state.
    if (!m_pPrevButton || show == m_pPrevButton->isVisibleTo(this))
        return;
    // Grows or shrinks the group at both ends, so the items stay where they are on the canvas. A
    // group at x 100, 80 wide, goes to x 84 and 112 wide, and the scroll area still covers 100 to
    // 180.
    QRect g = geometry();
    const int d = show ? kArrowSize : -kArrowSize;
    if (m_mode == eCalendarMonth)
        g.adjust(0, -d, 0, d);
    else
        g.adjust(-d, 0, d, 0);
    m_pPrevButton->setVisible(show);
    m_pNextButton->setVisible(show);
    setGeometry(g);
}

QScrollBar* CWidgetScheduleGroup::pagingBar() const
{
    return m_mode == eCalendarMonth ? m_pScrollArea->verticalScrollBar() : m_pScrollArea->horizontalScrollBar();
}

// Pixels still hidden beyond the visible end. Content of 125 in a viewport of 100 gives 25 at the
// start and 0 when scrolled fully.
int CWidgetScheduleGroup::remainingScroll() const
{
    const bool month = m_mode == eCalendarMonth;
    const int content = month ? m_pContent->height() : m_pContent->width();
    const int visible = month ? m_pScrollArea->viewport()->height() : m_pScrollArea->viewport()->width();
    return content - pagingBar()->value() - visible;
}

void CWidgetScheduleGroup::updateArrows()
{
    // A few pixels count as having arrived: a value of 5 greys the back arrow, a rest of 4 the
    // forward one. This hides leftovers from steps cut to whole pixels.
    const bool prev = pagingBar()->value() > 5;
    m_pPrevButton->setIcon(prev ? m_prevNormal : m_prevDisabled);
    m_pPrevButton->setStyleSheet(prev ? m_enabledStyle : m_disabledStyle);
    const bool next = remainingScroll() > 4;
    m_pNextButton->setIcon(next ? m_nextNormal : m_nextDisabled);
    m_pNextButton->setStyleSheet(next ? m_enabledStyle : m_disabledStyle);
}

void CWidgetScheduleGroup::slotBtnLeftClicked()
{
    QScrollBar* bar = pagingBar();
    int step = int(m_pageStep);
    // A rest under 5 is joined to this step. From 28 with a step of 25, 3 would remain, so the bar
    // goes to 0. A value smaller than the step ends at 0 in the same way.
    if (bar->value() - step < 5)
        step = bar->value();
    bar->setValue(bar->value() - step);
    updateArrows();
}

void CWidgetScheduleGroup::slotBtnRightClicked()
{
    QScrollBar* bar = pagingBar();
    int step = int(m_pageStep);
    // The same at the far end: with a maximum of 50, a value of 23 and a step of 25, 2 would
    // remain, so the step becomes 27. At the maximum the step is 0.
    if (bar->maximum() - bar->value() - step < 5)
        step = bar->maximum() - bar->value();
    bar->setValue(bar->value() + step);
    updateArrows();
}

// --- item ---------------------------------------------------------------------------

CWidgetScheduleItem::CWidgetScheduleItem(int mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_anonymizeName(isAnonymizeNameSetting())
{
    setObjectName(QStringLiteral("CWidgetScheduleItem"));
    setMouseTracking(true);
    m_pLblTitle = new QLabel(this);
    m_pLblTitle->setObjectName(QStringLiteral("lblScheduleTitle"));
    m_pLblChair = new QLabel(this);
    m_pLblChair->setObjectName(QStringLiteral("lblScheduleChair"));
    setWindowColor(m_pLblTitle, Qt::red);
    setWindowColor(m_pLblChair, Qt::green);
    if (m_mode == eCalendarMonth) {
        m_pLayout = new QHBoxLayout(this);
        // In the month the title takes no more than its text needs, which leaves the rest of the
        // row to the chair.
        m_pLblTitle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        m_pLblTitle->setFixedHeight(18);
        m_pLblChair->setMinimumHeight(18);
    } else {
        m_pLayout = new QVBoxLayout(this);
        m_pLblTitle->setWordWrap(true);
        m_pLblTitle->setMinimumHeight(20);
    }
    m_pLblChair->setMaximumHeight(18);
    m_pLayout->addWidget(m_pLblTitle);
    m_pLayout->addWidget(m_pLblChair);
    // Takes up the spare height, so both texts stay at the top of a tall item.
    if (m_mode != eCalendarMonth)
        m_pLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pLayout->setContentsMargins(5, 1, 5, 1);
    m_pLayout->setSpacing(3);
    QFont title = m_pLblTitle->font();
    title.setPointSize(11);
    title.setWeight(75);
    m_pLblTitle->setFont(title);
    QFont chair = m_pLblChair->font();
    chair.setPointSize(11);
    chair.setWeight(50);
    m_pLblChair->setFont(chair);
    for (QLabel* label : {m_pLblTitle, m_pLblChair}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The mouse goes through the labels to the item, which then gets presses, releases and
        // moves over its text in its own coordinates.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// Keeps the pointer without owning the schedule, so the schedule must live as long as the item
// uses it. The patient's chart number is compared during this call alone; after a change of
// patient it has to be called again.
void CWidgetScheduleItem::setSchedule(ICalendarContext* calendar, ScheduleData* schedule)
{
    m_pCalendar = calendar;
    m_pSchedule = schedule;
    QString chartNo;
    if (kalvora::CPatientData* data = kalvora::CCommonstore::getInstance().getPatientData())
        chartNo = data->getPatientInfo().getChartNo();
    if (schedule)
        setWindowColor(this, schedule->color);
    const bool current = schedule && schedule->chartNo == chartNo;
    if (current != m_currentPatient) {
        m_currentPatient = current;
        update();
    }
}

void CWidgetScheduleItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

// Fills the labels from the schedule on each call and then fits them to the rectangle. The texts
// must be rebuilt every time, because the month view overwrites the title with its shortened form.
void CWidgetScheduleItem::setItemGeometry(const QRect& rect)
{
    if (rect.width() == 0 || !m_pSchedule) {
        hide();
        return;
    }
    show();
    // A private entry shows neither name nor description, and its emptied second label is hidden
    // further down.
    if (m_pSchedule->type == 1) {
        m_pLblTitle->setText(kalvora::msg("Private Schedule"));
        m_pLblChair->clear();
    } else if (m_pSchedule->isClinicSchedule()) {
        // A clinic's own hours name themselves and their doctor.
        const QString what = m_pSchedule->description.trimmed();
        kalvora::setPlainLabelText(m_pLblTitle, what.isEmpty() ? kalvora::msg("Clinic Schedule") : what);
        kalvora::setPlainLabelText(m_pLblChair, m_pSchedule->docName);
    } else {
        const QString name = kalvora::formatPatientName(m_pSchedule->patFirstName, m_pSchedule->patLastName);
        kalvora::setPlainLabelText(m_pLblTitle, kalvora::maskText(name, m_anonymizeName, false));
        kalvora::setPlainLabelText(m_pLblChair, m_pSchedule->chairName);
    }
    // The name first: the second text only where the name leaves room for
    // it on a line of its own (beside the name in the month).
    const QMargins margins = m_pLayout->contentsMargins();
    const int width = rect.width() - margins.left() - margins.right();
    const QString second = m_pLblChair->text();
    const QFontMetrics secondMetrics(m_pLblChair->font());
    if (m_mode == eCalendarMonth) {
        // A name longer than the day cell ends in an ellipsis inside it; the
        // hover's details give it whole.
        kalvora::setPlainLabelText(m_pLblTitle,
            QFontMetrics(m_pLblTitle->font()).elidedText(m_pLblTitle->text(), Qt::ElideRight, qMax(0, width)));
        // Measured after shortening. At a width of 100, a name of 60, the spacing of 3 and a chair
        // of 30 make 93 and fit; a chair of 40 makes 103 and is left out.
        const int needed = QFontMetrics(m_pLblTitle->font()).horizontalAdvance(m_pLblTitle->text()) + m_pLayout->spacing()
            + secondMetrics.horizontalAdvance(second);
        m_pLblChair->setVisible(!second.isEmpty() && needed <= width);
    } else {
        // The wrapped title, the spacing and one line of the second font must fit in the height.
        // In an item 44 high, 42 remain inside the margins, so 20 + 3 + 17 = 40 fits.
        const int room = rect.height() - margins.top() - margins.bottom();
        const int title = qMax(m_pLblTitle->minimumHeight(), m_pLblTitle->heightForWidth(width));
        m_pLblChair->setVisible(!second.isEmpty() && secondMetrics.horizontalAdvance(second) <= width
                                && title + m_pLayout->spacing() + secondMetrics.height() <= room);
    }
    setGeometry(rect);
}

QRect CWidgetScheduleItem::canvasRect() const
{
    QRect rect = geometry();
    // Adds up the positions of the parents, the group's included, since the shift comes before the
    // check. An item at 25 in content scrolled to -25, in a scroll area at 16 of a group at 84,
    // lies at 100.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        rect.translate(w->pos());
        if (qobject_cast<CWidgetScheduleGroup*>(w))
            break;
    }
    return rect;
}

// The empty body matters: QWidget's version would ignore the press and pass it to the parent.
// Accepted here, the press makes this item receive the release too.
void CWidgetScheduleItem::mousePressEvent(QMouseEvent*)
{
}

void CWidgetScheduleItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the item cancels the click.
    if (!rect().contains(event->pos()))
        return;
    // Selected before the signal, so that a listener which asks the group for a selected item
    // finds this one.
    setSelected(true);
    emit signalClickSchedule(this);
    if (event->button() != Qt::RightButton)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* edit = menu.addAction(kalvora::msg("Edit Schedule"));
    QAction* remove = menu.addAction(kalvora::msg("Delete Schedule"));
    // exec() waits until the menu closes and returns null when it is dismissed, in which case
    // neither signal goes out.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == edit)
        emit signalClickEditSchedule(this);
    else if (chosen == remove)
        emit signalClickDeleteSchedule(this);
}

void CWidgetScheduleItem::mouseMoveEvent(QMouseEvent* event)
{
    // An unselected item reports no hover. The value is false when the pointer is dragged out with
    // a button held, as the item still gets the moves then.
    if (m_selected)
        emit signalHoverSchedule(rect().contains(event->pos()), this);
}

void CWidgetScheduleItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Inset by 2, so that the selection's pen of 3 pixels is not cut off at the widget's edge.
    // Selection wins over the mark of the current patient.
    const QRect frame(2, 2, width() - 4, height() - 4);
    if (m_selected) {
        painter.setPen(QPen(QColor(0, 0, 0), 3));
        painter.drawRect(frame);
    } else if (m_currentPatient) {
        painter.setPen(QPen(QBrush(QColor(0x06, 0x73, 0x50)), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(frame);
    }
}

// --- detail pop-up ------------------------------------------------------------------

CWidgetScheduleItemDetail::CWidgetScheduleItemDetail(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CWidgetScheduleItemDetail"));
    setWindowColor(this, QColor(0xEB, 0xEB, 0xEB));
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(4);
    // The grid has the colour bar in column 0, a gap in column 1, captions in column 2 and values
    // in column 3; bar and gap span 11 rows.
    grid->setContentsMargins(2, 2, grid->contentsMargins().right(), 2);
    m_pWdgLeftBar = new QWidget(this);
    m_pWdgLeftBar->setObjectName(QStringLiteral("wdgLeftBar"));
    m_pWdgLeftBar->setMaximumWidth(10);
    grid->addWidget(m_pWdgLeftBar, 0, 0, 11, 1);
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1, 11, 1);
    auto line = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setFixedHeight(1);
        return l;
    };
    // The caption is translated once, when the pop-up is built.
    auto caption = [this](const char* name, const char* text) {
        auto* l = new QLabel(kalvora::msg(text), this);
        l->setObjectName(QLatin1String(name));
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        return l;
    };
    auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    grid->addWidget(line("lblSpacer2"), 1, 2, 1, 2);
    QLabel* start = caption("lblStart", "Start");
    start->setMinimumWidth(40);
    start->setMaximumWidth(50);
    grid->addWidget(start, 2, 2);
    grid->addWidget(m_pLblTxtStart = value("lblTxtStart"), 2, 3);
    grid->addWidget(caption("lblEnd", "End"), 3, 2);
    grid->addWidget(m_pLblTxtEnd = value("lblTxtEnd"), 3, 3);
    grid->addWidget(caption("lblDoctor", "Doctor"), 4, 2);
    grid->addWidget(m_pLblTxtDoctor = value("lblTxtDoctor"), 4, 3);
    grid->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed), 5, 2);
    grid->addWidget(m_pLblPatName = caption("lblPatName", "Patient"), 6, 2);
    grid->addWidget(m_pLblTxtPatient = value("lblTxtPatient"), 6, 3);
    grid->addWidget(caption("lblChair", "Chair"), 7, 2);
    grid->addWidget(m_pLblTxtChair = value("lblTxtChair"), 7, 3);
    grid->addWidget(line("lblSpacer1"), 8, 2, 1, 2);
    QLabel* desc = caption("lblDesc", "Description");
    desc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(desc, 9, 2, Qt::AlignLeft | Qt::AlignTop);
    m_pLblTxtDesc = value("lblTxtDesc");
    m_pLblTxtDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLblTxtDesc->setWordWrap(true);
    grid->addWidget(m_pLblTxtDesc, 9, 3);
}

void CWidgetScheduleItemDetail::setSchedule(const ScheduleData* s, int clockType)
{
    // Null leaves the former schedule's texts in place.
    if (!s)
        return;
    setWindowColor(m_pWdgLeftBar, s->color);
    // Clock type 0 joins date and time, with "A", the AM/PM mark of Qt's time patterns, ahead of
    // the hour; other types use a single date and time pattern.
    auto text = [clockType](const QDateTime& t) {
        if (clockType != 0)
            return kalvora::dateTimeToString(t, kalvora::getDateTimeFormat(false));
        return kalvora::dateToString(t.date(), kalvora::getDateFormat())
               + kalvora::timeToString(t.time(), QStringLiteral(" A ") + kalvora::getTimeFormat(false));
    };
    m_pLblTxtStart->setText(text(s->start));
    m_pLblTxtEnd->setText(text(s->end));
    kalvora::setPlainLabelText(m_pLblTxtDoctor, s->docName);
    m_pLblPatName->setText(kalvora::msg("Patient"));
    const QString name = kalvora::formatPatientName(s->patFirstName, s->patLastName);
    // The setting is read afresh here, whereas an item masks by the flag it was given.
    kalvora::setPlainLabelText(m_pLblTxtPatient, kalvora::maskText(name, isAnonymizeNameSetting(), false));
    kalvora::setPlainLabelText(m_pLblTxtChair, s->chairName);
    kalvora::setPlainLabelText(m_pLblTxtDesc, s->description);
}

// Measures the description label's present text, so setSchedule() must come first. The text wraps
// at the primary screen's width, or at 1920 without a screen; one that measures 51 high gives 191.
int CWidgetScheduleItemDetail::requiredHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QFontMetrics metrics(m_pLblTxtDesc->font());
    const QRect bounds = metrics.boundingRect(area, int(m_pLblTxtDesc->alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs,
                                              m_pLblTxtDesc->text());
    return bounds.height() + 140;
}

void CWidgetScheduleItemDetail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    // drawRect() draws its far edge at start plus size, so starting at 1 with width - 2 ends on
    // the last pixel column.
    painter.drawRect(1, 1, width() - 2, height() - 2);
}
