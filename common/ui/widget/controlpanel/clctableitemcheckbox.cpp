/*
 * Centres a check box between two stretches and passes on each click with the index given at
 * construction.
 */
#include "clctableitemcheckbox.h"

#include <QCheckBox>
#include <QHBoxLayout>

CLCTableItemCheckbox::CLCTableItemCheckbox(int index, bool bChecked, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
    , m_checkBox(new QCheckBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_checkBox);
    layout->addStretch();
    m_checkBox->setChecked(bChecked);
    // The clicked signal comes from the user or click(), not from setChecked(), so setting the
    // state in code reports nothing.
    connect(m_checkBox, &QCheckBox::clicked, this, &CLCTableItemCheckbox::slotStateChange);
}

void CLCTableItemCheckbox::slotStateChange(bool bChecked)
{
    emit signalCheckStateChange(m_index, bChecked);
}
