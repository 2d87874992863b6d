/*
 * Decides which controllers a tile takes in. An offered 3D controller is compared by file name
 * with the one the tile shows now, and a 2D controller is judged by its image's modality. Both
 * checks leave the tile unchanged.
 */
#include "view/ctile.h"

#include "controller/cviewcontroller2d.h"
#include "controller/cviewcontroller3d.h"

#include <QDebug>
#include <QFileInfo>

CTile::CTile(float topNorm, float bottomNorm, float leftNorm, float rightNorm, QObject* parent)
    : Layout::Tile(topNorm, bottomNorm, leftNorm, rightNorm, parent)
{
}

void CTile::setAcceptableModality(const QString& modality)
{
    // Setting the same modality again emits nothing, so listeners hear real changes only.
    if (modality == m_acceptableModality)
        return;
    m_acceptableModality = modality;
    emit acceptableModalityChanged(modality);
}

namespace {

// The file name without folders, up to its first dot.
QString photoBaseName(const QString& fileName)
{
    // Without a dot indexOf gives -1, and left(-1) returns the whole name. "scans/jaw.upper.stl"
    // becomes "jaw", so files that differ only after the first dot count as the same photo.
    const QString name = QFileInfo(fileName).fileName();
    return name.left(name.indexOf(QLatin1Char('.')));
}

} // namespace

bool CTile::acceptsViewController(Layout::ViewController* ctrl) const
{
    auto* offered = qobject_cast<viewdeck::CViewController3D*>(ctrl);
    if (!offered)
        return true;
    auto* current = qobject_cast<viewdeck::CViewController3D*>(controller());
    if (current
        && photoBaseName(current->meshInfo().strFileName).compare(photoBaseName(offered->meshInfo().strFileName), Qt::CaseInsensitive) == 0) {
        qDebug() << "accept view : skip same 3D Photo";
        return false;
    }
    return true;
}

bool CTile::refusesDrop(Layout::ViewController* ctrl) const
{
    auto* offered = qobject_cast<viewdeck::CViewController2D*>(ctrl);
    if (!offered)
        return false;
    const QString modality = offered->imageFileInfo().strModality;
    return modality == QLatin1String("Model3D_Upper") || modality == QLatin1String("Model3D_Lower");
}
