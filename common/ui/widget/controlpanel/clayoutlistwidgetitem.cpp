/*
 * Keeps all it knows about one layout in the item's own data roles, so the class has no fields
 * that could differ from them. The viewer and the consultation loader differ only in the folder
 * they put before the file name. Both derive two picture paths from the layout path and hand them
 * to one setter, which decodes and stores them.
 */
#include "clayoutlistwidgetitem.h"
#include "imagefile/imagefileloading.h"

#include "clayoutfilemanager.h"
#include "programfolders.h"

#include <QFileInfo>
#include <QPixmap>

CLayoutListWidgetItem::CLayoutListWidgetItem(const QString& fileName, const QString& text, QListWidget* list)
    : QListWidgetItem(list)
{
    setData(FileNameRole, fileName);
    setData(Qt::DisplayRole, text);
}

QString CLayoutListWidgetItem::getFileName() const { return data(FileNameRole).toString(); }
bool CLayoutListWidgetItem::isDefault() const { return mark(DefaultRole); }
bool CLayoutListWidgetItem::isFavorite() const { return mark(FavoriteRole); }
bool CLayoutListWidgetItem::isCurrent() const { return mark(CurrentRole); }
void CLayoutListWidgetItem::setDefault(bool value) { setData(DefaultRole, value); }
void CLayoutListWidgetItem::setFavorite(bool value) { setData(FavoriteRole, value); }
void CLayoutListWidgetItem::setCurrent(bool value) { setData(CurrentRole, value); }

// A role that was never set holds an invalid variant and reads as false, so a new item carries no
// mark until a setter runs.
bool CLayoutListWidgetItem::mark(int role) const
{
    const QVariant value = data(role);
    if (value.type() == QVariant::Bool)
        return value.toBool();
    return value.canConvert<bool>() && value.toBool();
}

QStringList CLayoutListWidgetItem::thumbnailPaths(const QString& layoutPath)
{
    const QFileInfo info(layoutPath);
    QString base = info.fileName();
    // Just a trailing ".lay" in any letter case is cut: "a.b.LAY" gives "a.b_normal.png", while a
    // name without it is kept whole.
    if (base.endsWith(QLatin1String(".lay"), Qt::CaseInsensitive))
        base.chop(4);
    const QString stem = info.absolutePath() + QLatin1Char('/') + base;
    return {stem + QStringLiteral("_normal.png"), stem + QStringLiteral("_focused.png")};
}

bool CLayoutListWidgetItem::setThumbnails(const QString& normalPath, const QString& focusedPath)
{
    // A downloaded layout's pictures: decoded behind the wall.
    const QPixmap normal = QPixmap::fromImage(kalvora::readPictureFile(normalPath));
    if (normal.isNull())
        return false;
    // Stored before the focused picture is tried, so on a false return the item may pair a new
    // normal picture with the focused one it had before.
    setData(NormalThumbnailRole, normal);
    const QPixmap focused = QPixmap::fromImage(kalvora::readPictureFile(focusedPath));
    if (focused.isNull())
        return false;
    setData(FocusedThumbnailRole, focused);
    return true;
}

bool CLayoutListWidgetItem::loadViewerThumbnails(const QString& layoutFileName)
{
    const QStringList paths = thumbnailPaths(kalvora::CLayoutFileManager::layoutPath(layoutFileName));
    return setThumbnails(paths.at(0), paths.at(1));
}

bool CLayoutListWidgetItem::loadConsultThumbnails(const QString& layoutFileName)
{
    const QStringList paths = thumbnailPaths(kalvora::getConsultLayoutFolder() + QLatin1Char('/') + layoutFileName);
    return setThumbnails(paths.at(0), paths.at(1));
}
