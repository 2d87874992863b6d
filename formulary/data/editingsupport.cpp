#include "editingsupport.h"
#include "realtext.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace kalvora {

QString formulaParamsText(const QVector<SFormulaParam>& params)
{
    QJsonArray array;
    for (const auto& param : params) {
        QJsonObject object;
        object.insert(param.kind, param.value);
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QByteArray descriptionImageBytes(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        bytes.clear();
    return bytes;
}

double shortestDecimal(float value)
{
    for (int precision = 1; precision < 9; ++precision) {
        const QString text = QString::number(double(value), 'g', precision);
        if (text.toFloat() == value)
            return text.toDouble();
    }
    return double(value);
}

QString standardValuesText(const QVector<float>& values)
{
    QStringList parts;
    for (float value : values)
        parts.append(shortestRealText(value));
    return parts.join(QLatin1Char('|'));
}

kpquellarclient::zezedor::SStandardDataEntry standardDataEntry(const CStandardData& data, bool userUpdated)
{
    kpquellarclient::zezedor::SStandardDataEntry entry;
    entry.race = data.getRace();
    entry.dentalAgeType = data.getDentalAgeType();
    entry.gender = data.getGender();
    entry.userUpdated = userUpdated;
    entry.mean = standardValuesText(data.getMeanList());
    entry.SD = standardValuesText(data.getSDList());
    entry.analysisName = data.getAnalysisName();
    return entry;
}

} // namespace kalvora
