#pragma once
// One input of a formula: its kind ("landmark", "measurement", "constant",
// "calculation") and its value as text.

#include "commonstore_global.h"

#include <QJsonArray>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace kalvora {

struct COMMONSTORE_EXPORT SFormulaParam
{
    QString kind;
    QString value;

    bool operator==(const SFormulaParam& other) const { return kind == other.kind && value == other.value; }
    bool operator!=(const SFormulaParam& other) const { return !(*this == other); }

    // How a parameter's JSON value becomes its text.
    enum EValueRule {
        eTextOnly,      // a string; anything else gives an empty text
        eTextOrNumber   // a string unchanged, a number as "%g" with 6 digits
    };

    // Converts a definition's "params" array: every element that is an object
    // with exactly one key gives one parameter (kind = key); any other element
    // is dropped after `wrongFormatLine` is logged under "Main" at info level.
    static QVector<SFormulaParam> fromJsonArray(const QJsonArray& params, EValueRule rule,
                                                const QString& wrongFormatLine);
};

} // namespace kalvora

Q_DECLARE_METATYPE(kalvora::SFormulaParam)
