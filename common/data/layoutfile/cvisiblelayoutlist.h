#pragma once
// The visible layout list "KalvoraVisibleLayoutList.xml": which built-in
// ("Default") and which custom layouts the layout lists offer.

#include <QStringList>
#include <QXmlStreamReader>

class QIODevice;

namespace kalvora {

class CVisibleLayoutListReader
{
public:
    bool read(QIODevice* pDevice);
    QStringList getDefaultLayouts() const { return m_defaultLayouts; }
    QStringList getCustomLayouts() const { return m_customLayouts; }
    QString errorString() const { return m_xmlReader.errorString(); }

private:
    bool readVisibleLayoutList();
    void readLayoutType(QStringList* pList);

    QXmlStreamReader m_xmlReader;
    QStringList m_defaultLayouts;
    QStringList m_customLayouts;
};

class CVisibleLayoutListWriter
{
public:
    CVisibleLayoutListWriter(const QStringList& defaultLayouts, const QStringList& customLayouts);

    // False when the device reported an error while writing.
    bool write(QIODevice* pDevice);
    // Replaces the file at `path` only once it is written whole.
    bool writeFile(const QString& path);

private:
    void writeItem(const QString& strLayout);

    QStringList m_defaultLayouts;
    QStringList m_customLayouts;
    QXmlStreamWriter m_xmlWriter;
};

} // namespace kalvora
