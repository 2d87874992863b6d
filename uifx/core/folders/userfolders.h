#pragma once
// The user's own folders, where file dialogs open when there is nothing to
// go by.

#include <QString>

namespace kalvora {

// Where a save or export dialog opens when no folder was used before: the
// user's documents folder, the home folder when there is none.
QString getUserDocumentsFolder();

} // namespace kalvora
