#pragma once
// Pieces of the analysis editor's request bodies and paths.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace kpquellarclient {
namespace zezedor {

// The text of a JSON array; anything else gives an empty array.
QJsonArray paramsArray(const QString& text);
// Padded Base64 of the bytes; no bytes give "".
QString imageText(const QByteArray& bytes);
// Puts `key` with the word at `index` of `words`; -1 (or any index outside) leaves it out.
void putWord(QJsonObject& body, const QString& key, const QStringList& words, int index);
void putModality(QJsonObject& body, int modalityIndex);
// prefix + encoded name + "/modality/" + encoded modality name ("" for -1).
QString namedModalityPath(const QString& prefix, const QString& name, int modalityIndex);

} // namespace zezedor
} // namespace kpquellarclient
