#pragma once
// The records this workstation has read from the server in this session, by
// the path it read them at. A record seen there is not taken for absent on a
// later "none" of the server: that read could not be read, so no default, new
// file or overwrite follows from it (CApiBase::readState).

#include <QSet>
#include <QString>

namespace kprestclient {

class CSeenRecords
{
public:
    void found(const QString& key) { m_keys.insert(key); }
    // This workstation removed it: a later "none" is the server's word again.
    void removed(const QString& key) { m_keys.remove(key); }
    bool seen(const QString& key) const { return m_keys.contains(key); }
    void clear() { m_keys.clear(); }

private:
    QSet<QString> m_keys;
};

} // namespace kprestclient
