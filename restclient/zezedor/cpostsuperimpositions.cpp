#include "cpostsuperimpositions.h"

#include "cgetsuperimpositions.h"

namespace kpquellarclient {
namespace zezedor {

CPostSuperimpositions::CPostSuperimpositions(kprestclient::IHttpClient* client)
    : CSuperimpositionWriteBase(client, ePost)
{
}

CApiBase* CPostSuperimpositions::newLookup()
{
    auto* lookup = new CGetSuperimpositions(m_client); // the create base takes it over
    lookup->name = name;
    return lookup;
}

QStringList CPostSuperimpositions::listedIds(CApiBase* lookup) const
{
    const QString stored = static_cast<CGetSuperimpositions*>(lookup)->superimposition.name;
    return stored.isEmpty() ? QStringList() : QStringList {stored};
}

// Sent whole with no attempt id: every attempt of the key is this one's content.
bool CPostSuperimpositions::findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject&)
{
    // The server places a new definition itself: its order is not compared.
    const SSuperimpositionInfo& stored = static_cast<CGetSuperimpositions*>(lookup)->superimposition;
    return !known.contains(stored.name) && stored.name == name && stored.label == label && stored.origin == origin
           && stored.pointA == pointA && stored.pointB == pointB && stored.guidelines == guidelines
           && stored.interestingLandmarks == interestingLandmarks;
}

} // namespace zezedor
} // namespace kpquellarclient
