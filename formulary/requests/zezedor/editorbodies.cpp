/*
 * Helpers that turn the requests' input fields into JSON values, URL paths and owner keys.
 */
#include "editorbodies.h"

#include "capibase.h"
#include "zezedor/canalysiscodes.h"

#include <QJsonDocument>

namespace kpquellarclient {
namespace zezedor {

// Empty text, malformed JSON or a top-level object such as {"a":1} all give an empty array.
QJsonArray paramsArray(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}

QString imageText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// With three words, index 2 writes the last one, while -1 and 3 leave body untouched.
void putWord(QJsonObject& body, const QString& key, const QStringList& words, int index)
{
    if (index >= 0 && index < words.size())
        body.insert(key, words.at(index));
}

void putModality(QJsonObject& body, int modalityIndex)
{
    putWord(body, QStringLiteral("modality"), CAnalysisCodes::modalities(), modalityIndex);
}

CCreateOwner definitionOwner(const QString& name, int modalityIndex)
{
    return CCreateOwner::of({CAnalysisCodes::modalityName(modalityIndex), name});
}

// Name and modality are encoded separately, so the slashes around "/modality/" stay as separators.
QString namedModalityPath(const QString& prefix, const QString& name, int modalityIndex)
{
    return prefix + CApiBase::encodeValue(name) + QStringLiteral("/modality/")
           + CApiBase::encodeValue(CAnalysisCodes::modalityName(modalityIndex));
}

} // namespace zezedor
} // namespace kpquellarclient
