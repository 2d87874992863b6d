/*
 * Builds a control-panel item with one wide button above two half-width ones. The constructor
 * creates, places and labels the buttons and ties each click straight to a signal of the item, so
 * the item itself starts no tracing. After that the setters change only whether a button can be
 * clicked.
 */
#include "ccontrolitemtracing.h"

#include "itemframe.h"
#include "labeltext.h"
#include "translation.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// The width may grow with the grid cell. The height is fixed only when the minimum's height equals
// `height`, as it does in each call here.
QPushButton* makeButton(QWidget* parent, const char* name, QSize minimum, int height)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(minimum);
    button->setMaximumSize(QWIDGETSIZE_MAX, height);
    return button;
}

} // namespace

CControlitemTracing::CControlitemTracing(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    auto* buttons = analysisitems::buildItemFrame(this, "CControlitemTracing", 282, 90);
    QWidget* panel = buttons->parentWidget();
    // The widths fill the frame: 282 less two margins of 10 gives 262, and two buttons of 127 with
    // the grid's spacing of 8 give 262 again.
    m_pBtnNimbrel = makeButton(panel, "btnControlTracingNimbrel", QSize(262, 40), 40);
    m_pBtnStart = makeButton(panel, "btnControlTracingStart", QSize(127, 26), 26);
    m_pBtnEnd = makeButton(panel, "btnControlTracingEnd", QSize(127, 26), 26);
    buttons->addWidget(m_pBtnNimbrel, 0, 0, 1, 2);
    buttons->addWidget(m_pBtnStart, 1, 0, 1, 1);
    buttons->addWidget(m_pBtnEnd, 1, 1, 1, 1);

    m_pBtnNimbrel->setText(kalvora::msg("Tracing with NIMBREL"));
    m_pBtnStart->setText(kalvora::msg("Start Tracing"));
    m_pBtnEnd->setText(kalvora::msg("End Tracing"));
    for (QPushButton* button : {m_pBtnNimbrel, m_pBtnStart, m_pBtnEnd})
        kalvora::adjustButtonText(button);
    connect(m_pBtnNimbrel, &QPushButton::clicked, this, &CControlitemTracing::signalTracingWithNIMBREL);
    connect(m_pBtnStart, &QPushButton::clicked, this, &CControlitemTracing::signalStartTracing);
    connect(m_pBtnEnd, &QPushButton::clicked, this, &CControlitemTracing::signalEndTracing);
}

void CControlitemTracing::setStartTracingEnabled(bool enabled) { m_pBtnStart->setEnabled(enabled); }

void CControlitemTracing::setTracingWithNIMBRELEnabled(bool enabled) { m_pBtnNimbrel->setEnabled(enabled); }

void CControlitemTracing::setEndTracingEnabled(bool enabled) { m_pBtnEnd->setEnabled(enabled); }
