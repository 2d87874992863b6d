#pragma once
// The shipped photo landmark list's default landmarks of one photo modality.

#include "photolandmarks.h"

#include <QDomDocument>
#include <QString>
#include <QVector>

inline QVector<kalvora::SPhotoLandmark> listDefaults(const QString& modality)
{
    QDomDocument doc;
    if (!kalvora::readPhotoLandmarkListFile(&doc))
        return {};
    for (const QDomElement& group : kalvora::photoLandmarkGroups(doc)) {
        if (kalvora::isGroupOfModality(group, modality))
            return kalvora::defaultPhotoLandmarks(group);
    }
    return {};
}
