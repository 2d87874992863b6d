/*
 * Builds a bar of four buttons with a thin line below it and turns their clicks into signals. The
 * constructor puts the buttons into one button group, so a single slot receives the clicks and
 * picks the signal by comparing the clicked button with the stored pointers.
 */
#include "ceditortopbar.h"

#include "translation.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CEditorTopbar::CEditorTopbar(kalvora::CAnalysisData* analysisData, QWidget* parent)
    : QWidget(parent)
    , m_pAnalysisData(analysisData)
{
    setObjectName(QStringLiteral("CEditorTopbar"));
    // The heights fit together: 8 + 26 + 8 of margins and button fill the bar's 42 pixels, and the
    // 1 pixel line below makes 43.
    resize(488, 43);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("wdgEditorAnalysisTopbar"));
    bar->setFixedHeight(42);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    const auto makeButton = [&](const char* name) {
        auto* button = new QPushButton(bar);
        button->setObjectName(QLatin1String(name));
        button->setMinimumWidth(100);
        button->setFixedHeight(26);
        row->addWidget(button);
        return button;
    };
    m_pAdd = makeButton("btnEditorAnalysisAdd");
    m_pCopyAdd = makeButton("btnEditorAnalysisCopyAdd");
    m_pDelete = makeButton("btnEditorAnalysisDelete");
    m_pModify = makeButton("btnEditorAnalysisModify");
    row->addStretch();
    column->addWidget(bar);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("lineFrameHorizontal_1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    column->addWidget(line);

    m_pAdd->setText(kalvora::msg("Add"));
    // QPushButton takes a single ampersand as a shortcut marker, so the text carries two to show
    // one.
    m_pCopyAdd->setText(kalvora::msg("Copy && Add"));
    m_pDelete->setText(kalvora::msg("Delete"));
    m_pModify->setText(kalvora::msg("Modify"));

    m_pGroup = new QButtonGroup(this);
    for (QPushButton* button : {m_pAdd, m_pCopyAdd, m_pDelete, m_pModify})
        m_pGroup->addButton(button);
    // QOverload selects the form of the signal that passes the button itself, which the slot needs
    // for its comparison.
    connect(m_pGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CEditorTopbar::slotTopbarClicked);
}

CEditorTopbar::~CEditorTopbar() = default;

void CEditorTopbar::slotTopbarClicked(QAbstractButton* button)
{
    if (button == m_pAdd)
        emit signalTopbarAdd();
    else if (button == m_pCopyAdd)
        emit signalTopbarCopyAdd();
    else if (button == m_pDelete)
        emit signalTopbarDelete();
    else if (button == m_pModify)
        emit signalTopbarModify();
}
