#include "userfolders.h"

#include <QDir>
#include <QStandardPaths>

namespace kalvora {

QString getUserDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace kalvora
