/*
 * Shows the doctor list with its check boxes and keeps the `visible` flag of each doctor record in
 * step with them. A click on a row becomes a signal with the doctor's name, and
 * slotCheckedDoctor() finds the record by that name, changes its flag and passes the record on to
 * listeners. The "Schedule" box goes the other way: it sets every row and record at once, and is
 * itself recomputed after a single row changes. Records are shared by pointer with whoever passed
 * them to setDoctors(); only the entry for schedules without a doctor is owned here. Programmatic
 * changes of a check box don't emit clicked(), which keeps the two directions from calling each
 * other.
 */
#include "ccontrolitemdoctorlist.h"

#include "translation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

namespace kalvora {

QColor doctorColor(int index)
{
    static const QRgb palette[10] = {0xDEBDBD, 0xE6D69C, 0xBBD19D, 0x9DD1BA, 0xADD2D9,
                                     0xB2C5D9, 0xBAB4DC, 0xC7AECC, 0xC3B8AD, 0xBBBBBB};
    // Tested before the modulo, because -1 % 10 is -1 in C++ and would read before the table. From
    // 0 up the colours repeat every ten: index 12 gives entry 2, the same as the third doctor.
    if (index < 0)
        return QColor(0xA8A7A7);
    return QColor(palette[index % 10]);
}

// --- colour circle ---------------------------------------------------------------

CWidgetColorCircle::CWidgetColorCircle(const QColor& fill, const QColor& outline, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_outline(outline)
{
}

void CWidgetColorCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_outline));
    painter.setBrush(QBrush(m_fill, Qt::SolidPattern));
    // The center is taken from a QRectF to keep fractions: a 20 x 20 widget gives 10,10, while
    // QRect::center() would give 9,9. The circle is 10 pixels across.
    painter.drawEllipse(QRectF(rect()).center(), 5, 5);
}

// --- one row ---------------------------------------------------------------------

CListWidgetItemDoctor::CListWidgetItemDoctor(const DoctorSchVisible* doctor, const QColor& color, bool noneDoctor,
                                             QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_bNoneDoctor(noneDoctor)
{
    setObjectName(QStringLiteral("CListWidgetItemDoctor"));
    resize(284, 31);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    int left = 0, right = 0;
    // Keeps the style's left and right margins and replaces only top and bottom.
    layout->getContentsMargins(&left, nullptr, &right, nullptr);
    layout->setContentsMargins(left, 3, right, 3);
    m_pCkbDoctor = new QCheckBox(this);
    m_pCkbDoctor->setObjectName(QStringLiteral("ckbDoctor"));
    m_pCkbDoctor->setMaximumWidth(20);
    m_pCkbDoctor->setTristate(false);
    // A null doctor gives an unchecked row with an empty name.
    m_pCkbDoctor->setChecked(doctor && doctor->visible);
    auto* colorBox = new QWidget(this);
    colorBox->setObjectName(QStringLiteral("wdgColor"));
    colorBox->setFixedSize(20, 20);
    auto* circle = new CWidgetColorCircle(color, color, colorBox);
    circle->resize(colorBox->size());
    m_pLblDoctorName = new QLabel(doctor ? doctor->name : QString(), this);
    m_pLblDoctorName->setObjectName(QStringLiteral("lblDoctorName"));
    layout->addWidget(m_pCkbDoctor);
    layout->addWidget(colorBox);
    layout->addWidget(m_pLblDoctorName, 1);
    // clicked() reports only the user's clicks, so setChecked() from the list's code doesn't come
    // back as a row signal.
    connect(m_pCkbDoctor, &QCheckBox::clicked, this, &CListWidgetItemDoctor::slotClickCheck);
}

QString CListWidgetItemDoctor::doctorName() const
{
    return m_pLblDoctorName->text();
}

void CListWidgetItemDoctor::slotClickCheck(bool bChecked)
{
    emit signalCheckedDoctor(m_pLblDoctorName->text(), bChecked, m_bNoneDoctor);
}

void CListWidgetItemDoctor::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A click beside the check box toggles it too. setChecked() emits no clicked(), so the signal
    // is sent here by hand, after the toggle, to carry the new state.
    m_pCkbDoctor->setChecked(!m_pCkbDoctor->isChecked());
    emit signalCheckedDoctor(m_pLblDoctorName->text(), m_pCkbDoctor->isChecked(), m_bNoneDoctor);
}

// --- the list item ---------------------------------------------------------------

CControlitemDoctorList::CControlitemDoctorList(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setObjectName(QStringLiteral("CControlitemDoctorList"));
    resize(240, 300);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("wdgControlPanelItem"));
    outer->addWidget(panel, 0, 0);
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(8);
    grid->setContentsMargins(10, 8, 10, 8);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_pChkSchedule = new QCheckBox(msg("Schedule"), panel);
    m_pChkSchedule->setObjectName(QStringLiteral("chkControlDoctorSchedule"));
    m_pChkSchedule->setFixedHeight(26);
    m_pChkSchedule->setChecked(true);
    m_pBtnAddClinic = new QPushButton(msg("Add Clinic Schedule"), panel);
    m_pBtnAddClinic->setObjectName(QStringLiteral("btnAddClinicSchedule"));
    m_pBtnAddClinic->setFixedHeight(26);
    m_pBtnAddClinic->setEnabled(true);
    row->addWidget(m_pChkSchedule);
    row->addWidget(m_pBtnAddClinic);
    grid->addLayout(row, 0, 0);
    m_pList = new QListWidget(panel);
    m_pList->setObjectName(QStringLiteral("lswControlDoctorList"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->addWidget(m_pList, 1, 0);
    connect(m_pChkSchedule, &QCheckBox::clicked, this, &CControlitemDoctorList::slotCheckedDoctorAll);
    connect(m_pBtnAddClinic, &QPushButton::clicked, this, &CControlitemDoctorList::slotAddClinicSchedule);
    // Must come before rebuildRows(), which builds the first row from this record.
    setUpNoneDoctor();
    rebuildRows();
}

CControlitemDoctorList::~CControlitemDoctorList()
{
    // The doctors in m_doctors are left alone, as they belong to the caller.
    delete m_pNoneDoctor;
}

void CControlitemDoctorList::setUpNoneDoctor()
{
    // Created once and then reused, so pointers handed out by noneDoctor() or visibilityEntries()
    // stay valid when the doctors are replaced.
    if (!m_pNoneDoctor)
        m_pNoneDoctor = new DoctorSchVisible;
    m_pNoneDoctor->name = msg("None");
    m_pNoneDoctor->visible = true;
}

void CControlitemDoctorList::setDoctors(const QVector<DoctorSchVisible*>& doctors)
{
    setUpNoneDoctor();
    // Copies the pointers, not the records: they must stay alive while they are in the list, and
    // none may be null, since the check handlers read them untested.
    m_doctors = doctors;
    rebuildRows();
}

void CControlitemDoctorList::rebuildRows()
{
    // Deletes the old rows, so a pointer from row() must not be kept across a rebuild.
    m_pList->clear();
    auto addRow = [this](const DoctorSchVisible* doctor, const QColor& color, bool none) {
        auto* item = new QListWidgetItem(m_pList);
        auto* widget = new CListWidgetItemDoctor(doctor, color, none);
        // A new item has no size hint (-1 x -1): a width of -1 would leave the row at the text's height.
        item->setSizeHint(QSize(widget->sizeHint().width(), 30));
        // The list takes ownership of the widget, which is why it was created without a parent.
        m_pList->setItemWidget(item, widget);
        connect(widget, &CListWidgetItemDoctor::signalCheckedDoctor, this, &CControlitemDoctorList::slotCheckedDoctor);
    };
    addRow(m_pNoneDoctor, doctorColor(-1), true);
    // The doctor at k stands in row k + 1, after the "None" row, but takes colour k.
    for (int k = 0; k < m_doctors.size(); ++k)
        addRow(m_doctors.at(k), doctorColor(k), false);
}

CListWidgetItemDoctor* CControlitemDoctorList::row(int index) const
{
    QListWidgetItem* item = m_pList->item(index);
    // Null for an index outside the list, because item() returns null there.
    return item ? qobject_cast<CListWidgetItemDoctor*>(m_pList->itemWidget(item)) : nullptr;
}

QVector<DoctorSchVisible*> CControlitemDoctorList::visibilityEntries() const
{
    QVector<DoctorSchVisible*> entries = m_doctors;
    entries.append(m_pNoneDoctor);
    return entries;
}

void CControlitemDoctorList::slotCheckedDoctor(QString strDoctor, bool bChecked, bool bNoneDoctor)
{
    // The flag decides, not the name: the row's label still reads "None" after the record's name
    // was cleared.
    if (bNoneDoctor) {
        m_pNoneDoctor->name.clear(); // from now on it matches schedules without a doctor
        m_pNoneDoctor->visible = bChecked;
        emit signalCheckedDoctor(m_pNoneDoctor);
    } else {
        // No break after a match: doctors with the same name all change, with one signal for each.
        // An unknown name changes nothing and sends nothing.
        for (DoctorSchVisible* doctor : qAsConst(m_doctors)) {
            if (doctor->name == strDoctor) {
                doctor->visible = bChecked;
                emit signalCheckedDoctor(doctor);
            }
        }
    }
    updateAllShown();
}

void CControlitemDoctorList::updateAllShown()
{
    // One hidden record is enough to clear the "Schedule" box and disable the clinic button. With
    // no doctors, the "None" entry decides alone.
    bool all = m_pNoneDoctor->visible;
    for (const DoctorSchVisible* doctor : qAsConst(m_doctors))
        all = all && doctor->visible;
    {
        const QSignalBlocker blocker(m_pChkSchedule);
        m_pChkSchedule->setChecked(all);
    }
    m_pBtnAddClinic->setEnabled(all);
}

void CControlitemDoctorList::slotCheckedDoctorAll(bool bChecked)
{
    m_pBtnAddClinic->setEnabled(bChecked);
    {
        // Also when called for a settings change, not by a click.
        const QSignalBlocker blocker(m_pChkSchedule);
        m_pChkSchedule->setChecked(bChecked);
    }
    // All rows are set before the first signal goes out, so a listener finds the boxes already in
    // their new state. The records follow one by one, each changed just before its own signal.
    for (int i = 0; i < m_pList->count(); ++i) {
        if (CListWidgetItemDoctor* r = row(i)) {
            const QSignalBlocker blocker(r->checkBox());
            r->checkBox()->setChecked(bChecked);
        }
    }
    for (DoctorSchVisible* doctor : qAsConst(m_doctors)) {
        doctor->visible = bChecked;
        emit signalCheckedDoctor(doctor);
    }
    m_pNoneDoctor->name.clear();
    m_pNoneDoctor->visible = bChecked;
    emit signalCheckedDoctor(m_pNoneDoctor);
}

void CControlitemDoctorList::slotAddClinicSchedule(bool)
{
    emit signalAddClinicSchedule();
}

void CControlitemDoctorList::showDoctor(const QString& name)
{
    const QString none = msg("None");
    {
        const QSignalBlocker blocker(m_pList);
        for (int i = 0; i < m_pList->count(); ++i) {
            CListWidgetItemDoctor* r = row(i);
            if (!r)
                continue;
            // Callers pass an empty name for schedules without a doctor, so the label "None" is
            // turned into an empty name before comparing.
            const QString rowName = r->doctorName() == none ? QString() : r->doctorName();
            if (rowName == name) {
                if (!r->checkBox()->isChecked()) {
                    const QSignalBlocker rowBlocker(r->checkBox());
                    r->checkBox()->setChecked(true);
                }
                break;
            }
        }
    }
    // The loop above changed only the check box; this call sets the record, informs listeners and
    // updates the "Schedule" box. It runs even when the row was already checked, so listeners get
    // the signal again.
    slotCheckedDoctor(name, true, name.isEmpty());
}

} // namespace kalvora
