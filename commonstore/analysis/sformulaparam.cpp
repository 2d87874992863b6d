/*
 * Converts a JSON parameter array into kind and value pairs; elements of the wrong shape are
 * skipped, so the result can be shorter than the input and later parameters move up.
 */
#include "sformulaparam.h"

#include "logsink.h"

#include <QJsonObject>

namespace kalvora {

QVector<SFormulaParam> SFormulaParam::fromJsonArray(const QJsonArray& params, EValueRule rule,
                                                    const QString& wrongFormatLine)
{
    QVector<SFormulaParam> result;
    for (const QJsonValue& element : params) {
        const QJsonObject object = element.toObject();
        // An element that is no object arrives here as an empty one, so this single test catches
        // it too.
        if (object.size() != 1) {
            Logsink::GetInstance().Log("Main", Logsink::Info, wrongFormatLine);
            continue;
        }
        const auto it = object.constBegin();
        SFormulaParam param;
        param.kind = it.key();
        const QJsonValue value = it.value();
        // A value of any other type leaves the text empty but keeps the parameter. With six
        // digits, 1234567 becomes "1.23457e+06".
        if (value.isString())
            param.value = value.toString();
        else if (rule == eTextOrNumber && value.isDouble())
            param.value = QString::number(value.toDouble(), 'g', 6);
        result.append(param);
    }
    return result;
}

} // namespace kalvora
