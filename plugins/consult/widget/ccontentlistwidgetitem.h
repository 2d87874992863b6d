#pragma once
// One consultation content in a content list: its name, its thumbnail, the
// record in role 257 and, when asked for, its favourite mark in role 258.

#include "sconsultcontent.h"

#include <QListWidgetItem>

class CContentListWidgetItem : public QListWidgetItem
{
public:
    static constexpr int kContentRole = Qt::UserRole + 1;
    static constexpr int kFavoriteRole = Qt::UserRole + 2;
    static constexpr int kThumbnailRole = Qt::UserRole + 3;

    CContentListWidgetItem(const consultds::SConsultContent& content, QListWidget* parent, bool bShowFavorite);

    consultds::SConsultContent content() const;
    // Role 258 as a bool; false when it is not set.
    bool isFavoriteMarked() const { return data(kFavoriteRole).toBool(); }

    static consultds::SConsultContent contentOf(const QListWidgetItem* item);
};
