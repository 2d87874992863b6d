/*
 * Holds a definition's order twice, in m_info and in the user-role data, and both setters write
 * the two together. operator< reads the role alone, so an order set in one place would let sorting
 * and the stored definition drift apart.
 */
#include "csuperimpositionlistwidgetitem.h"

CSuperimpositionListWidgetItem::CSuperimpositionListWidgetItem(
    const kpquellarclient::zezedor::SSuperimpositionInfo& info, QListWidget* parent)
    : QListWidgetItem(parent)
{
    setSuperimposition(info);
}

CSuperimpositionListWidgetItem::~CSuperimpositionListWidgetItem() = default;

bool CSuperimpositionListWidgetItem::operator<(const QListWidgetItem& other) const
{
    return data(Qt::UserRole).toInt() < other.data(Qt::UserRole).toInt();
}

void CSuperimpositionListWidgetItem::setSuperimposition(const kpquellarclient::zezedor::SSuperimpositionInfo& info)
{
    m_info = info;
    setText(info.label);
    setData(Qt::UserRole, info.order);
}

void CSuperimpositionListWidgetItem::setOrder(int nOrder)
{
    m_info.order = nOrder;
    setData(Qt::UserRole, nOrder);
}
