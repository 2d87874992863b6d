/*
 * Copies the known keys of a display-information object into the struct's fields. A key that is
 * absent leaves its field as it was, so a default or an earlier value remains.
 */
#include "smeasurementsgroup.h"

#include "zezedor/creplyjson.h"

#include <QJsonArray>

namespace kalvora {

void SMeasurementDisplayInfo::readDisplayInfo(const QJsonObject& object)
{
    using kpquellarclient::zezedor::CReplyJson;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        const auto is = [&key](const char* name) {
            return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("landmarks")) {
            const QJsonArray items = it.value().toArray();
            // Items are added without clearing the list, so reading twice into one object
            // accumulates them; an item that is no string still takes its place as an empty entry.
            for (const QJsonValue& item : items)
                landmarks.append(item.toString());
        } else if (is("ratio")) {
            ratio = static_cast<float>(CReplyJson::toDouble(it.value()));
        } else if (is("offsetX")) {
            offsetX = static_cast<float>(CReplyJson::toDouble(it.value()));
        } else if (is("offsetY")) {
            offsetY = static_cast<float>(CReplyJson::toDouble(it.value()));
        } else if (is("display")) {
            display = CReplyJson::toInt(it.value());
        }
    }
}

} // namespace kalvora
