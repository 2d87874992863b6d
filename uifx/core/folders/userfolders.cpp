#include "userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kalvora {

QString getUserDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A fresh profile has no documents folder yet; the home folder itself is
    // where the documents location falls back to.
    if (documents.isEmpty() || QDir(documents) == QDir::home() || !QDir().mkpath(documents))
        return QDir::homePath();
    return documents;
}

QString getFileDialogStartFolder(const QString& lastUsed)
{
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
        return QFileInfo(lastUsed).absoluteFilePath();
    return getUserDocumentsFolder();
}

} // namespace kalvora
