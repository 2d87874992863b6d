/*
 * Finds and removes named records in a tag's lists: one exact, case-sensitive search serves
 * warping history lists and layouts alike.
 */
#include "tag/ctaginfo.h"

namespace kalvora {

const QString CTagInfo::KEY_XMLVERSION = QStringLiteral("xmlversion");

namespace {

// Linear search giving the first match, or -1 when none has the name; of two records with equal
// names the later stays out of reach until the first is removed.
template <typename T>
int indexOfName(const QVector<T>& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).getName() == name)
            return i;
    }
    return -1;
}

} // namespace

CTagWarpingHistoryList CTagSimulation::getWarpingHistoryList(const QString& name) const
{
    const int index = indexOfName(m_warpingHistoryLists, name);
    return index < 0 ? CTagWarpingHistoryList() : m_warpingHistoryLists.at(index);
}

void CTagSimulation::removeWarpingHistoryList(const QString& name)
{
    const int index = indexOfName(m_warpingHistoryLists, name);
    if (index >= 0)
        m_warpingHistoryLists.remove(index);
}

void CTagInfo::removeLayoutTransform(const QString& name)
{
    const int index = indexOfName(m_layoutTransforms, name);
    if (index >= 0)
        m_layoutTransforms.remove(index);
}

// Returns a copy, so edits to it don't reach the tag; an unknown name gives a default-constructed
// layout.
CTagLayout CTagInfo::getItemByName(const QString& name) const
{
    const int index = indexOfName(m_layoutTransforms, name);
    return index < 0 ? CTagLayout() : m_layoutTransforms.at(index);
}

} // namespace kalvora
