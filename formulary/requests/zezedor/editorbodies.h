#pragma once
// Pieces of the analysis editor's request bodies and paths.

#include "ccreatebase.h"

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
// The owner of a definition's create: its modality and name, which the
// server holds one record of. A later create of them settles an unsettled
// one first; found stored with an earlier press's fields, its caller applies
// its own as a change.
CCreateOwner definitionOwner(const QString& name, int modalityIndex);
// prefix + encoded name + "/modality/" + encoded modality name ("" for -1).
QString namedModalityPath(const QString& prefix, const QString& name, int modalityIndex);

} // namespace zezedor
} // namespace kpquellarclient
