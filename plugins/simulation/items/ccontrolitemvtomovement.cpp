/*
 * Shows the summed movement of seven control points and five measurements, and lets the user edit
 * one control point at a time. A double click on a row leads to startEdit, and Apply turns the
 * typed totals into a difference that goes out as signalControlPointMoved. The sums in m_sums
 * change through addControlPointMovement and resetControlPointMovements, not through typing. The
 * fields are only a view of them, redrawn by showRow, and m_editing names the row being edited or
 * is empty.
 */
#include "ccontrolitemvtomovement.h"

#include "cwidgetlabel.h"
#include "translation.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// One control point row: text is what the user sees, name is the key used in m_sums and in
// signalControlPointMoved, and the others are object names.
struct SRowForm
{
    const char* widget = nullptr;
    const char* text = nullptr;
    const char* name = nullptr;
    const char* x = nullptr;
    const char* y = nullptr;
    const char* angle = nullptr;
};

// The order matters: the index of an entry is also its index in m_rows and editSlots, and the
// number its edit slot passes to startEdit. A new or moved entry needs all of these changed, and
// kPnsRow too.
const SRowForm kRows[] = {
    {"wdgControlMoveANS", "ANS", "Anterior Nasal Spine", "edtControlANSX", "edtControlANSY", "edtControlANSAngle"},
    {"wdgControlMoveAPoint", "A", "A-Point", "edtControlMoveAX", "edtControlMoveAY", "edtControlMoveAAngle"},
    {"wdgControlMovePNS", "PNS", "Posterior Nasal Spine", "edtControlMovePNSX", "edtControlMovePNSY",
     "edtControlMovePNSAngle"},
    {"wdgControlMoveMx1Crown", "Mx at 1 Crown", "Maxilla 1 crown", "edtControlMoveMx1CrownX",
     "edtControlMoveMx1CrownY", "edtControlMoveMx1CrownAngle"},
    {"wdgControlMoveMd1Crown", "Md at 1 Crown", "Mandible 1 crown", "edtControlMoveMd1CrownX",
     "edtControlMoveMd1CrownY", "edtControlMoveMd1CrownAngle"},
    {"wdgControlMoveBPoint", "Md. Osteotomy", "B-Point", "edtControlMoveMd1OsteotomyX",
     "edtControlMoveMd1OsteotomyY", "edtControlMoveMd1OsteotomyAngle"},
    {"wdgControlMovePogonion", "Genionplasty", "Pogonion", "edtControlMoveGenioX", "edtControlMoveGenioY",
     "edtControlMoveGenioAngle"},
};
// Index of the PNS entry in kRows. This row takes no angle: startEdit leaves the field disabled
// and slotApplyChange sends 0.
constexpr int kPnsRow = 2;

// The label and the lookup key can differ: the row labelled "Md1 to APo" is set through
// setMeasurementValue with "Md1 to A-Pog (mm)".
struct SMeasurementForm
{
    const char* text = nullptr;
    const char* name = nullptr;
    const char* field = nullptr;
};

const SMeasurementForm kMeasurements[] = {
    {"Md Rotation", "Md Rotation", "edtControlMoveMdRotation"},
    {"Md1 to APo", "Md1 to A-Pog (mm)", "edtControlMoveAPO"},
    {"Md1 Inclination", "Md1 Inclination (dg)", "edtControlMoveMdInclination"},
    {"Interinc. Angle", "Interincisal Angle (dg)", "edtControlMoveInterinc"},
    {"Occlusal Plane", "Cant of Occlusal Plane (dg)", "edtControlMoveOcclusal"},
};

const QString kZero = QStringLiteral("0.00");

// Fields start out disabled. startEdit enables those of a control point row; nothing here enables
// the measurement fields, so they are display only.
QLineEdit* field(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedHeight(26);
    edit->setMaxLength(255);
    edit->setAlignment(Qt::AlignCenter);
    edit->setText(kZero);
    edit->setEnabled(false);
    return edit;
}

QLabel* headerLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(24);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

CControlitemVTOMovement::CControlitemVTOMovement(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    // These keys decide which names addControlPointMovement accepts.
    for (const QString& name : controlPointNames())
        m_sums.insert(name, SControlPointMovement());
    buildForm();
}

CControlitemVTOMovement::~CControlitemVTOMovement() = default;

QStringList CControlitemVTOMovement::controlPointNames()
{
    QStringList names;
    for (const SRowForm& form : kRows)
        names << QString::fromLatin1(form.name);
    return names;
}

void CControlitemVTOMovement::buildForm()
{
    setObjectName(QStringLiteral("CControlitemVTOMovement"));
    setFixedWidth(320);
    resize(320, 488);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(8);
    outer->setContentsMargins(10, 8, 10, 8);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    outer->addLayout(grid);
    grid->addWidget(headerLabel(this, QStringLiteral("X")), 0, 1);
    grid->addWidget(headerLabel(this, QStringLiteral("Y")), 0, 2);
    grid->addWidget(headerLabel(this, kalvora::msg("Angle")), 0, 3);

    auto* validator = new QDoubleValidator(-99.0, 99.0, 2, this);
    validator->setNotation(QDoubleValidator::StandardNotation);
    // The C locale keeps the decimal point a dot, as QString::number writes it and toFloat reads
    // it, whatever the system's locale.
    validator->setLocale(QLocale::c());
    auto* angleValidator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^((\\d|\\d\\d|[012]\\d\\d|3[0-5]\\d)\\.\\d\\d)|360\\.00$")), this);

    // Same order as kRows, since the loop below connects row i to entry i.
    const QList<void (CControlitemVTOMovement::*)()> editSlots = {
        &CControlitemVTOMovement::slotAnsEdit,      &CControlitemVTOMovement::slotAPointEdit,
        &CControlitemVTOMovement::slotPnsEdit,      &CControlitemVTOMovement::slotMx1CrownEdit,
        &CControlitemVTOMovement::slotMd1CrownEdit, &CControlitemVTOMovement::slotBPointEdit,
        &CControlitemVTOMovement::slotPogonionEdit};
    // Grid row 0 holds the headers, so the control points take rows 1 to 7 and the measurements
    // carry on from 8 to 12.
    int gridRow = 1;
    for (int i = 0; i < int(std::size(kRows)); ++i, ++gridRow) {
        const SRowForm& form = kRows[i];
        SRow row;
        row.name = QString::fromLatin1(form.name);
        row.label = new CWidgetLabel(this);
        row.label->setObjectName(QString::fromLatin1(form.widget));
        row.label->setFixedHeight(24);
        auto* box = new QHBoxLayout(row.label);
        box->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(QString::fromLatin1(form.text), row.label);
        text->setContentsMargins(4, 0, 4, 0); // a 4 px margin above and below would cut the text in the 24 px row
        box->addWidget(text);
        row.x = field(this, form.x);
        row.y = field(this, form.y);
        row.angle = field(this, form.angle);
        row.x->setValidator(validator);
        row.y->setValidator(validator);
        row.angle->setValidator(angleValidator);
        // A disabled line edit does not handle mouse events, but a filter sees them first, so a
        // double click can still open the row.
        for (QLineEdit* edit : {row.x, row.y, row.angle})
            edit->installEventFilter(this);
        grid->addWidget(row.label, gridRow, 0);
        grid->addWidget(row.x, gridRow, 1);
        grid->addWidget(row.y, gridRow, 2);
        grid->addWidget(row.angle, gridRow, 3);
        connect(row.label, &CWidgetLabel::doubleClicked, this, editSlots.at(i));
        m_rows.append(row);
    }
    for (const SMeasurementForm& form : kMeasurements) {
        auto* label = new QLabel(QString::fromLatin1(form.text), this);
        label->setFixedHeight(24);
        QLineEdit* edit = field(this, form.field);
        grid->addWidget(label, gridRow, 0);
        grid->addWidget(edit, gridRow, 1, 1, 3);
        m_measurements.insert(QString::fromLatin1(form.name), edit);
        ++gridRow;
    }
    auto* buttons = new QHBoxLayout;
    m_pBtnApply = new QPushButton(kalvora::msg("Apply"), this);
    m_pBtnApply->setObjectName(QStringLiteral("btnControlVTOMoveApply"));
    m_pBtnCancel = new QPushButton(kalvora::msg("Cancel"), this);
    m_pBtnCancel->setObjectName(QStringLiteral("btnControlVTOMoveCancel"));
    for (QPushButton* button : {m_pBtnApply, m_pBtnCancel}) {
        button->setFixedHeight(26);
        button->setEnabled(false);
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
    connect(m_pBtnApply, &QPushButton::clicked, this, &CControlitemVTOMovement::slotApplyChange);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &CControlitemVTOMovement::slotCancelChange);
}

// Gives -1 for an unknown name and for the empty m_editing, which callers take as "no row is being
// edited".
int CControlitemVTOMovement::rowOf(const QString& name) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).name == name)
            return i;
    }
    return -1;
}

// Overwrites whatever is typed in the row with the stored sum. x and y are scaled by
// m_pixelSpacing and the angle is not: a sum of 4 at a spacing of 0.5 shows as 2.00.
void CControlitemVTOMovement::showRow(const SRow& row)
{
    const SControlPointMovement sum = m_sums.value(row.name);
    row.x->setText(twoDecimals(sum.x * m_pixelSpacing));
    row.y->setText(twoDecimals(sum.y * m_pixelSpacing));
    row.angle->setText(twoDecimals(sum.angle));
}

void CControlitemVTOMovement::disableAll()
{
    for (const SRow& row : qAsConst(m_rows)) {
        row.x->setEnabled(false);
        row.y->setEnabled(false);
        row.angle->setEnabled(false);
    }
    m_pBtnApply->setEnabled(false);
    m_pBtnCancel->setEnabled(false);
}

// Only one row is open at a time. Values typed into the previous row but not applied are dropped
// by redrawing it from its sum.
void CControlitemVTOMovement::startEdit(int index)
{
    const int previous = rowOf(m_editing);
    if (previous >= 0)
        showRow(m_rows.at(previous));
    m_editing.clear();
    disableAll();
    const SRow& row = m_rows.at(index);
    m_editing = row.name;
    row.x->setEnabled(true);
    row.y->setEnabled(true);
    row.angle->setEnabled(index != kPnsRow);
    m_pBtnApply->setEnabled(true);
    m_pBtnCancel->setEnabled(true);
}

void CControlitemVTOMovement::slotAnsEdit() { startEdit(0); }
void CControlitemVTOMovement::slotAPointEdit() { startEdit(1); }
void CControlitemVTOMovement::slotPnsEdit() { startEdit(2); }
void CControlitemVTOMovement::slotMx1CrownEdit() { startEdit(3); }
void CControlitemVTOMovement::slotMd1CrownEdit() { startEdit(4); }
void CControlitemVTOMovement::slotBPointEdit() { startEdit(5); }
void CControlitemVTOMovement::slotPogonionEdit() { startEdit(6); }

// The fields hold totals, while the signal carries the change from the stored sum. At a spacing of
// 0.5 with a sum of 4, the field shows 2.00; typing 3.00 gives 3 / 0.5 - 4 = 2. An empty field
// reads as 0, which asks for a move back to zero, here -4.
void CControlitemVTOMovement::slotApplyChange()
{
    const int index = rowOf(m_editing);
    if (index < 0)
        return;
    // A copy, so the name sent does not depend on m_editing while receivers of the signal run.
    const QString name = m_editing;
    const SRow& row = m_rows.at(index);
    const SControlPointMovement sum = m_sums.value(name);
    const float x = row.x->text().trimmed().toFloat();
    const float y = row.y->text().trimmed().toFloat();
    const float angle = row.angle->text().trimmed().toFloat();
    SControlPointMovement movement;
    movement.x = float(x / m_pixelSpacing) - sum.x;
    movement.y = float(y / m_pixelSpacing) - sum.y;
    movement.angle = index == kPnsRow ? 0.0f : angle - sum.angle;
    if (movement.x != 0.0f || movement.y != 0.0f || movement.angle != 0.0f)
        emit signalControlPointMoved(name, movement);
    // Redraws from m_sums, so the new value stays visible only if a receiver has already passed
    // the movement to addControlPointMovement; otherwise the row goes back to the old total.
    showRow(m_rows.at(index));
    m_editing.clear();
    disableAll();
}

void CControlitemVTOMovement::slotCancelChange()
{
    disableAll();
    const int index = rowOf(m_editing);
    // m_editing is cleared after this, since rowOf needs it to find the row to restore.
    if (index >= 0)
        showRow(m_rows.at(index));
    m_editing.clear();
}

// Takes a difference, not a total: two calls with x = 2 add 4 to the sum. Unknown names are
// ignored. If the row is open for editing, its typed text is replaced.
void CControlitemVTOMovement::addControlPointMovement(const QString& name, const SControlPointMovement& movement)
{
    if (!m_sums.contains(name))
        return;
    SControlPointMovement& sum = m_sums[name];
    sum.x += movement.x;
    sum.y += movement.y;
    sum.angle += movement.angle;
    // rowOf finds a row here, because the keys of m_sums and the names in m_rows both come from
    // kRows.
    showRow(m_rows.at(rowOf(name)));
}

// Clears sums and measurements without sending a signal. It does not end an edit: an open row
// stays enabled, with its fields back at zero.
void CControlitemVTOMovement::resetControlPointMovements()
{
    for (auto it = m_sums.begin(); it != m_sums.end(); ++it)
        *it = SControlPointMovement();
    for (const SRow& row : qAsConst(m_rows))
        showRow(row);
    for (QLineEdit* edit : qAsConst(m_measurements))
        edit->setText(kZero);
}

void CControlitemVTOMovement::setMeasurementValue(const QString& name, float value)
{
    // value() gives a null pointer for a name that is not in the map, so unknown measurements are
    // skipped.
    if (QLineEdit* edit = m_measurements.value(name))
        edit->setText(twoDecimals(value));
}

bool CControlitemVTOMovement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            for (int i = 0; i < m_rows.size(); ++i) {
                const SRow& row = m_rows.at(i);
                // x stands for the whole row, as the PNS angle stays disabled even while its row
                // is open. Testing the clicked field instead would restart the edit there and lose
                // the typed values. In an open row the event passes on, so the line edit keeps its
                // own double click behaviour.
                if ((watched == row.x || watched == row.y || watched == row.angle) && !row.x->isEnabled()) {
                    startEdit(i);
                    return true;
                }
            }
        }
    }
    return CUIFXControlPanelitem::eventFilter(watched, event);
}
