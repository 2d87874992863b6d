/*
 * Holds one superimposition definition as separate public fields and turns them into the body of
 * the write. setSuperimposition and superimposition convert from and to the struct, and writeBody
 * goes through the latter, so the struct's toJson alone decides the keys.
 */
#include "csuperimpositionwritebase.h"

namespace kpquellarclient {
namespace zezedor {

CSuperimpositionWriteBase::CSuperimpositionWriteBase(kprestclient::IHttpClient* client, EMethod method)
    : CZezedorWriteBase(client, method)
{
}

// A field added to the struct must be copied here and in superimposition(), or it never reaches
// the body.
void CSuperimpositionWriteBase::setSuperimposition(const SSuperimpositionInfo& info)
{
    name = info.name;
    label = info.label;
    order = info.order;
    origin = info.origin;
    pointA = info.pointA;
    pointB = info.pointB;
    userAdded = info.userAdded;
    guidelines = info.guidelines;
    interestingLandmarks = info.interestingLandmarks;
}

SSuperimpositionInfo CSuperimpositionWriteBase::superimposition() const
{
    SSuperimpositionInfo info;
    info.name = name;
    info.label = label;
    info.order = order;
    info.origin = origin;
    info.pointA = pointA;
    info.pointB = pointB;
    info.userAdded = userAdded;
    info.guidelines = guidelines;
    info.interestingLandmarks = interestingLandmarks;
    return info;
}

QString CSuperimpositionWriteBase::urlPath() const
{
    return QStringLiteral("/api/v1/zezedor/superimpositions");
}

bool CSuperimpositionWriteBase::writeBody(QJsonObject& body) const
{
    // Assignment replaces the whole object and puts "name" at the top level, where the base's
    // findOwn and nameOwner look for it.
    body = superimposition().toJson();
    return true;
}

} // namespace zezedor
} // namespace kpquellarclient
