#include "tag/annotationid.h"

#include "tag/ctaginfo.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace kalvora {

bool isAnnotationElement(const SXmlElement& element)
{
    return element.parentName == CTagInfo::ELE_ANNOTATIONS && element.name != CTagInfo::ELE_PATIENTINFO;
}

QString annotationContentId(const SXmlElement& element)
{
    // Its canonical form without its own Id: the content, as every workstation writes it.
    QString content = element.canonical;
    const int open = content.indexOf(QLatin1Char('['));
    const int close = content.indexOf(QLatin1Char(']'), open);
    if (open >= 0 && close >= 0) {
        QStringList attributes = content.mid(open + 1, close - open - 1).split(QLatin1Char('\x1f'));
        const QString idMark = CTagInfo::ATTR_ID + QLatin1Char('=');
        attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                                        [&idMark](const QString& one) { return one.startsWith(idMark); }),
                         attributes.end());
        content = content.left(open + 1) + attributes.join(QLatin1Char('\x1f')) + content.mid(close);
    }
    // A name-based UUID: any fixed namespace does, as long as it never changes.
    static const QUuid space(QStringLiteral("{3f0c7b52-8a4e-4d1e-9c55-6b2f0e9d7a31}"));
    return QUuid::createUuidV5(space, content).toString(QUuid::WithoutBraces);
}

} // namespace kalvora
