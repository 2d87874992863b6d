/*
 * Holds the current box attributes and emits signalBoxAttrChanged only when a call brings
 * different ones, storing them first.
 */
#include "clcmanager.h"

namespace kalvora {

CLCManager::CLCManager(QObject* parent)
    : QObject(parent)
{
}

void CLCManager::setBoxAttributes(const SChartBoxAttribute& attributes)
{
    if (attributes == m_boxAttributes)
        return;
    m_boxAttributes = attributes;
    emit signalBoxAttrChanged(attributes);
}

} // namespace kalvora
