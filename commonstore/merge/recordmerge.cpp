/*
 * Decides by text comparison alone which side's value one merged field keeps.
 */
#include "merge/recordmerge.h"

namespace kalvora {

SFieldChoice chooseField(const QString& was, const QString& own, const QString& other, EMergeWinner whereBoth)
{
    SFieldChoice choice;
    if (own == was || own == other)
        return choice;
    // Identical edits have already returned, so a changed `other` here really conflicts.
    choice.both = other != was;
    choice.takeMine = !choice.both || whereBoth == EMergeWinner::eMine;
    return choice;
}

} // namespace kalvora
