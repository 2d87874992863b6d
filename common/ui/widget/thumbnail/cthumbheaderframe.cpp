/*
 * Builds the header row of a pane and translates clicks on its buttons into signals for the owner.
 * The expand and title buttons sit in a layout, while the three buttons at the right are placed by
 * hand and put back in position on each resize. Clicks pass through small slots that drop the
 * checked flag, apply the selectable rule or add a screen position. The header does not expand or
 * select anything itself; the owner reacts to the signals and sets the state back through the
 * setters.
 */
#include "cthumbheaderframe.h"

#include "cdpushbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

namespace {

// A style sheet rule that depends on a dynamic property is not evaluated again when the property
// changes; unpolishing and polishing forces that.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

CThumbHeaderFrame::CThumbHeaderFrame(const QString& title, QWidget* parent)
    : QFrame(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("CThumbHeaderFrame"));
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("hblHeader"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    m_pBtnExpand = new QPushButton(this);
    m_pBtnExpand->setObjectName(QStringLiteral("btnThumbnailExpand"));
    m_pBtnExpand->setFixedSize(30, 30);
    m_pBtnExpand->setCheckable(true);
    m_pBtnExpand->setFlat(false);
    m_pBtnExpand->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_pBtnExpand);

    auto* label = new QWidget(this);
    label->setObjectName(QStringLiteral("wdgLabel"));
    auto* labelGrid = new QGridLayout(label);
    labelGrid->setObjectName(QStringLiteral("grlLabel"));
    labelGrid->setSpacing(0);
    labelGrid->setContentsMargins(0, 0, 0, 0);
    m_pBtnTitle = new CDPushButton(label);
    m_pBtnTitle->setObjectName(QStringLiteral("btnThumbnailGroupTitle"));
    m_pBtnTitle->setFixedHeight(30);
    m_pBtnTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pBtnTitle->setCheckable(true);
    m_pBtnTitle->setCursor(Qt::PointingHandCursor);
    m_pBtnTitle->setProperty("selectableGroup", true);
    labelGrid->addWidget(m_pBtnTitle, 0, 0);
    row->addWidget(label);

    // Placed by position, not by the layout.
    m_pBtnMenu = new QPushButton(this);
    m_pBtnMenu->setObjectName(QStringLiteral("btnThumbHeaderMenu"));
    m_pBtnMenu->resize(40, 30);
    m_pBtnHelp = new QPushButton(this);
    m_pBtnHelp->setObjectName(QStringLiteral("btnHelp"));
    m_pBtnHelp->resize(26, 26);
    m_pBtnSmartRecordset = new QPushButton(this);
    m_pBtnSmartRecordset->setObjectName(QStringLiteral("btnSmartRecordset"));
    m_pBtnSmartRecordset->resize(120, 26);
    // Hidden at first; the owner shows the ones it needs through the accessors.
    for (QPushButton* button : {m_pBtnMenu, m_pBtnHelp, m_pBtnSmartRecordset}) {
        button->setCursor(Qt::PointingHandCursor);
        button->hide();
    }
    // Gives the buttons a first position; resizeEvent places them again with its own help offset.
    placeRightButtons(26);

    connect(m_pBtnExpand, &QPushButton::clicked, this, &CThumbHeaderFrame::slotIconClicked);
    connect(m_pBtnTitle, &QPushButton::clicked, this, &CThumbHeaderFrame::slotLabelClicked);
    connect(m_pBtnTitle, &CDPushButton::doubleClicked, this, &CThumbHeaderFrame::slotLabelDoubleClicked);
    connect(m_pBtnSmartRecordset, &QPushButton::clicked, this, &CThumbHeaderFrame::signalSmartRecordsetClicked);
    connect(m_pBtnMenu, &QPushButton::clicked, this, &CThumbHeaderFrame::slotMenuClicked);
    connect(m_pBtnHelp, &QPushButton::clicked, this, &CThumbHeaderFrame::slotSmartRecordsetHelpClicked);
    updateTitleButton();
}

// Works from the right edge. In a 300 px header with an offset of 31, the menu button starts at
// 260, the help button at 269 and a 120 px smart recordset button at 139, ending just left of the
// menu button. Needs all three buttons to exist.
void CThumbHeaderFrame::placeRightButtons(int helpOffset)
{
    const int right = width();
    m_pBtnMenu->move(right - m_pBtnMenu->width(), 0);
    m_pBtnHelp->move(right - helpOffset, 2);
    // As wide as its text needs, its right edge where the 120 px button's was.
    m_pBtnSmartRecordset->resize(qMax(120, m_pBtnSmartRecordset->sizeHint().width()), 26);
    m_pBtnSmartRecordset->move(right - 41 - m_pBtnSmartRecordset->width(), 2);
}

void CThumbHeaderFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeRightButtons(31);
}

void CThumbHeaderFrame::setExpandButtonVisible(bool visible)
{
    m_pBtnExpand->setVisible(visible);
}

void CThumbHeaderFrame::setExpanded(bool expanded)
{
    m_pBtnExpand->setChecked(!expanded);
}

bool CThumbHeaderFrame::isTitleChecked() const
{
    return m_pBtnTitle->isChecked();
}

void CThumbHeaderFrame::setTitleChecked(bool checked)
{
    m_pBtnTitle->setChecked(checked);
}

// Switches the cursors, the title's property and the reaction to clicks together. Turning it off
// also makes the title uncheckable, so a click no longer toggles it.
void CThumbHeaderFrame::setSelectable(bool selectable)
{
    m_selectable = selectable;
    setCursor(selectable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_pBtnTitle->setCursor(selectable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!selectable)
        m_pBtnTitle->setCheckable(false);
    m_pBtnTitle->setProperty("selectableGroup", selectable);
    // Must follow setProperty, or the old look would stay.
    repolish(m_pBtnTitle);
}

void CThumbHeaderFrame::updateTitleButton()
{
    QString text = m_title;
    // The title may hold line breaks, but the button shows one line: "Upper\n jaw" becomes "Upper
    // jaw". m_title itself keeps the break.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_pBtnTitle->setFullText(text.simplified());
}

// The button is checkable, so the click has already flipped its checked state by now. The owner
// sets the state that matches the pane through setExpanded.
void CThumbHeaderFrame::slotIconClicked(bool)
{
    emit signalIconClicked();
}

void CThumbHeaderFrame::slotMenuClicked(bool)
{
    // The point is given on the screen: level with the button's lower edge and one button width
    // left of its left edge, so for the 40 x 30 px button at (-40, 30) from its corner.
    emit signalMenuClicked(m_pBtnMenu->mapToGlobal(QPoint(-m_pBtnMenu->width(), m_pBtnMenu->height())));
}

// Clicks still arrive from a title that is not selectable; they stop here.
void CThumbHeaderFrame::slotLabelClicked(bool)
{
    if (m_selectable)
        emit signalLabelClicked();
}

// Passed on whether or not the header is selectable, unlike single clicks.
void CThumbHeaderFrame::slotLabelDoubleClicked()
{
    emit signalLabelDoubleClicked();
}

void CThumbHeaderFrame::slotSmartRecordsetHelpClicked(bool)
{
    emit signalSmartRecordsetHelpClicked(m_pBtnHelp->mapToGlobal(QPoint(-m_pBtnHelp->width(), m_pBtnHelp->height())));
}
