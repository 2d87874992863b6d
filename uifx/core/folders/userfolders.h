#pragma once
// The user's own folders, where file dialogs open when there is nothing to
// go by.

#include <QString>

namespace kalvora {

// Where a save or export dialog opens when no folder was used before: the
// user's documents folder, made when it is missing; the home folder when
// there is none and it cannot be made.
QString getUserDocumentsFolder();

// Where a file dialog opens: the folder used last while it still exists,
// else the documents folder as above. Every open, save and export dialog
// starts here, never in the program's own folder.
QString getFileDialogStartFolder(const QString& lastUsed);

} // namespace kalvora
