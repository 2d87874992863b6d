#include "ccontrolitemtracing.h"

#include "labeltext.h"
#include "translation.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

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
    setObjectName(QStringLiteral("CControlitemTracing"));
    setWindowTitle(QStringLiteral("Form"));
    resize(282, 90);
    setMinimumSize(282, 0);
    setMaximumSize(282, QWIDGETSIZE_MAX);
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("wdgControlPanelitem"));
    gridLayout->addWidget(panel, 0, 0, 1, 1);
    auto* buttons = new QGridLayout(panel);
    buttons->setObjectName(QStringLiteral("gridLayout_2"));
    buttons->setSpacing(8);
    buttons->setContentsMargins(10, 8, 10, 8);
    m_pBtnNimbrel = makeButton(panel, "btnControlTracingNimbrel", QSize(262, 40), 40);
    m_pBtnStart = makeButton(panel, "btnControlTracingStart", QSize(127, 26), 26);
    m_pBtnEnd = makeButton(panel, "btnControlTracingEnd", QSize(127, 26), 26);
    buttons->addWidget(m_pBtnNimbrel, 0, 0, 1, 2);
    buttons->addWidget(m_pBtnStart, 1, 0, 1, 1);
    buttons->addWidget(m_pBtnEnd, 1, 1, 1, 1);

    m_pBtnNimbrel->setText(kalvora::translate("messages", "Tracing with NIMBREL"));
    m_pBtnStart->setText(kalvora::translate("messages", "Start Tracing"));
    m_pBtnEnd->setText(kalvora::translate("messages", "End Tracing"));
    for (QPushButton* button : {m_pBtnNimbrel, m_pBtnStart, m_pBtnEnd})
        kalvora::adjustButtonText(button);
    connect(m_pBtnNimbrel, &QPushButton::clicked, this, &CControlitemTracing::signalTracingWithNIMBREL);
    connect(m_pBtnStart, &QPushButton::clicked, this, &CControlitemTracing::signalStartTracing);
    connect(m_pBtnEnd, &QPushButton::clicked, this, &CControlitemTracing::signalEndTracing);
}

void CControlitemTracing::setStartTracingEnabled(bool enabled) { m_pBtnStart->setEnabled(enabled); }

void CControlitemTracing::setTracingWithNIMBRELEnabled(bool enabled) { m_pBtnNimbrel->setEnabled(enabled); }

void CControlitemTracing::setEndTracingEnabled(bool enabled) { m_pBtnEnd->setEnabled(enabled); }
