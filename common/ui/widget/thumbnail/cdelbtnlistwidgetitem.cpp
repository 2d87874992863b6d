/*
 * Lays out a label and a small button in one grid row and passes a click on the button on as
 * ClickedDelBtn. The signal carries whatever setListWidgetItem stored last, and null if it was
 * never called, so the owner sets the item before clicks can arrive.
 */
#include "cdelbtnlistwidgetitem.h"

#include "translation.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CDelBtnListWidgetItem::CDelBtnListWidgetItem(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CDelBtnListWidgetItem"));
    resize(440, 27);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 4, 0);
    m_pLblText = new QLabel;
    m_pLblText->setObjectName(QStringLiteral("lblText"));
    m_pBtnDel = new QPushButton(kalvora::msg("Del"));
    m_pBtnDel->setObjectName(QStringLiteral("btnDel"));
    m_pBtnDel->setMinimumSize(12, 12);
    m_pBtnDel->setMaximumSize(30, 20);
    grid->addWidget(m_pLblText, 0, 0);
    grid->addWidget(m_pBtnDel, 0, 1);
    connect(m_pBtnDel, &QPushButton::clicked, this, &CDelBtnListWidgetItem::slotClickedDelBtn);
}

void CDelBtnListWidgetItem::slotClickedDelBtn() { emit ClickedDelBtn(m_pItem); }
