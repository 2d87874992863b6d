#pragma once
// One layout in a layout list: file name, listed text, default, favourite and
// current marks, and its normal and focused thumbnails, all in item data roles.

#include <QListWidgetItem>

class CLayoutListWidgetItem : public QListWidgetItem
{
public:
    enum ERole {
        FileNameRole = Qt::UserRole,
        DefaultRole = Qt::UserRole + 1,
        FavoriteRole = Qt::UserRole + 2,
        NormalThumbnailRole = Qt::UserRole + 3,
        FocusedThumbnailRole = Qt::UserRole + 4,
        CurrentRole = Qt::UserRole + 5
    };

    CLayoutListWidgetItem(const QString& fileName, const QString& text, QListWidget* list = nullptr);

    QString getFileName() const;
    bool isDefault() const;
    bool isFavorite() const;
    bool isCurrent() const;
    void setDefault(bool value);
    void setFavorite(bool value);
    void setCurrent(bool value);

    // Loads the normal thumbnail, then the focused one; false when either is
    // missing (a normal one that loaded stays).
    bool setThumbnails(const QString& normalPath, const QString& focusedPath);
    // "<folder>/<name without .lay>_normal.png" and "…_focused.png" of a
    // viewer or a consultation layout.
    bool loadViewerThumbnails(const QString& layoutFileName);
    bool loadConsultThumbnails(const QString& layoutFileName);

    // The thumbnail paths of a layout file in a folder.
    static QStringList thumbnailPaths(const QString& layoutPath);

private:
    bool mark(int role) const;
};
