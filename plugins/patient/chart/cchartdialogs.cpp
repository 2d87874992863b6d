/*
 * Builds two dialogs on a common frame and keeps their results in public members. CChartToothCode
 * writes each click into its map at once, so the map may differ from the input even after Cancel;
 * CChartLabelBox copies the editor's text only on OK. Both decide between accept and reject by the
 * role of the clicked button. CChartToothCode is complete only after setToothCodes, which adds the
 * tooth widget and connects the buttons.
 */
#include "cchartdialogs.h"

#include "ctoothcodewidget.h"
#include "labeltext.h"
#include "translation.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kLabelTextLimit = 200;

// The frame both dialogs share: centre widget over the button box.
QGridLayout* buildFrame(QDialog* dialog, QDialogButtonBox** buttonBox, int buttonRow)
{
    // The caller fills the returned inner layout and gets the button box through the pointer. Rows
    // between the centre, row 0, and buttonRow stay empty and take no height, as the spacing is 0.
    auto* grid = new QGridLayout(dialog);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 0);
    auto* center = new QWidget(dialog);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    grid->addWidget(center, 0, 0);
    auto* grid3 = new QGridLayout(center);
    grid3->setObjectName(QStringLiteral("gridLayout_3"));
    grid3->setSpacing(0);
    grid3->setContentsMargins(0, 0, 0, 0);
    // Made without a parent; addLayout below hands it to grid3.
    auto* inner = new QGridLayout;
    inner->setObjectName(QStringLiteral("gridCenter_1"));
    grid3->addLayout(inner, 0, 0);
    *buttonBox = new QDialogButtonBox(dialog);
    (*buttonBox)->setObjectName(QStringLiteral("buttonBox"));
    (*buttonBox)->setFixedHeight(46);
    (*buttonBox)->setOrientation(Qt::Horizontal);
    (*buttonBox)->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    (*buttonBox)->setCenterButtons(true);
    grid->addWidget(*buttonBox, buttonRow, 0);
    return inner;
}

} // namespace

CChartToothCode::CChartToothCode(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setupUi();
}

void CChartToothCode::setupUi()
{
    setObjectName(QStringLiteral("CChartToothCode"));
    resize(714, 400);
    setMinimumSize(714, 400);
    setMaximumSize(717, 16777215);
    setWindowTitle(QStringLiteral("Dialog"));
    QGridLayout* inner = buildFrame(this, &m_pButtonBox, 2);
    inner->setHorizontalSpacing(20);
    inner->setVerticalSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("wdgToothCode"));
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    inner->addWidget(area, 0, 0, 1, 2);
    m_pToothCodeLayout = new QGridLayout(area);
    m_pToothCodeLayout->setObjectName(QStringLiteral("grlToothCode"));
    m_pToothCodeLayout->setSpacing(0);
    m_pToothCodeLayout->setContentsMargins(0, 0, 0, 0);
}

// Map and widget start from the same codes and are then kept alike by signalToothCodeChecked. A
// second call would put another widget into the layout and connect the buttons twice.
void CChartToothCode::setToothCodes(const QMap<int, bool>& codes)
{
    m_mapSelectedCode = codes;
    m_pToothCodeWidget = new CToothCodeWidget(this);
    m_pToothCodeWidget->setToothCodes(codes);
    // Replaces the size range from setupUi by the present size, 714 by 400 unless the dialog was
    // resized before.
    setFixedSize(size());
    setWindowTitle(kalvora::msg("Dental Chart"));
    translateButtonBox(m_pButtonBox);
    m_pToothCodeLayout->addWidget(m_pToothCodeWidget);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CChartToothCode::slotClickedButtonBox);
    connect(m_pToothCodeWidget, &CToothCodeWidget::signalToothCodeChecked, this,
            &CChartToothCode::slotToothCodeChecked);
}

// An unchecked code stays in the map as false: checking and unchecking 11 leaves 11 with false.
// Readers must test the value, not whether the key exists.
void CChartToothCode::slotToothCodeChecked(int code, bool checked)
{
    m_mapSelectedCode[code] = checked;
}

void CChartToothCode::slotClickedButtonBox(QAbstractButton* button)
{
    if (m_pButtonBox->buttonRole(button) == QDialogButtonBox::AcceptRole)
        accept();
    else
        reject();
}

// Any mode other than eAdd gives the title "Edit"; the mode changes nothing else here.
CChartLabelBox::CChartLabelBox(int mode, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_nMode(mode)
{
    setupUi();
    setWindowTitle(kalvora::msg(m_nMode == eAdd ? "Add" : "Edit"));
    m_pTitle->setText(kalvora::msg("Label Text"));
    translateButtonBox(m_pButtonBox);
    connect(m_pEditor, &QPlainTextEdit::textChanged, this, &CChartLabelBox::slotTextChanged);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CChartLabelBox::slotClickedButtonBox);
}

void CChartLabelBox::setupUi()
{
    setObjectName(QStringLiteral("CChartLabelBox"));
    resize(414, 180);
    setMinimumSize(414, 0);
    setMaximumSize(414, 16777215);
    QGridLayout* inner = buildFrame(this, &m_pButtonBox, 1);
    inner->setSpacing(0);
    inner->setContentsMargins(20, 12, 20, 16);
    m_pTitle = new QLabel(QStringLiteral("Label Text"), this);
    m_pTitle->setObjectName(QStringLiteral("lblChartLabelTitle"));
    m_pTitle->setFixedHeight(24);
    inner->addWidget(m_pTitle, 0, 0);
    m_pEditor = new QPlainTextEdit(this);
    m_pEditor->setObjectName(QStringLiteral("txtChartAddLabel"));
    m_pEditor->setFixedHeight(76);
    inner->addWidget(m_pEditor, 1, 0);
}

void CChartLabelBox::setLabelText(const QString& text)
{
    // Holds the text as handed in. What the user types, and what the length limit does to it,
    // reaches this member only through OK.
    m_strLabelText = text;
    m_pEditor->setPlainText(text);
    // OK follows the text also when setting it changed nothing.
    slotTextChanged();
}

void CChartLabelBox::slotTextChanged()
{
    // Limiting the length may change the text and so call this slot again; the connection is
    // therefore cut for the duration. As it is always made again at the end, a direct call from
    // setLabelText also leaves exactly one.
    disconnect(m_pEditor, &QPlainTextEdit::textChanged, this, &CChartLabelBox::slotTextChanged);
    // Only an empty text blocks OK; a single space is enough to enable it.
    if (QPushButton* ok = m_pButtonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!m_pEditor->toPlainText().isEmpty());
    kalvora::limitPlainTextLength(m_pEditor, kLabelTextLimit, kLabelTextLimit);
    connect(m_pEditor, &QPlainTextEdit::textChanged, this, &CChartLabelBox::slotTextChanged);
}

void CChartLabelBox::slotClickedButtonBox(QAbstractButton* button)
{
    if (m_pButtonBox->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        // Has to be stored before accept, since the caller reads it once exec returns.
        m_strLabelText = m_pEditor->toPlainText();
        accept();
    } else {
        reject();
    }
}
