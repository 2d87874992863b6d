#pragma once
// A definition's description image: the encoded bytes in the shared build,
// a decoded image in the analysis editor's build.

#include <QByteArray>
#ifdef KALVORA_FORMULARY_EDITOR
#include <QImage>

#include "boundedpicture.h"
#endif

namespace kalvora {

#ifdef KALVORA_FORMULARY_EDITOR
using DescriptionImage = QImage;
// Bounded as every picture from the server: a refused one stays empty.
inline QImage descriptionImageFromBytes(const QByteArray& bytes)
{
    return bytes.isEmpty() ? QImage() : decodeBoundedPicture(bytes, QStringLiteral("a description image"), "Formulary");
}
#else
using DescriptionImage = QByteArray;
inline QByteArray descriptionImageFromBytes(const QByteArray& bytes)
{
    return bytes;
}
#endif

} // namespace kalvora
