#pragma once
// Reads a ".lay" layout file into a layout model. Tiles are appended to what
// the model already holds; the caller opens the device and stores the file name.

#include "clayoutinfo.h"

#include <QXmlStreamReader>

class QIODevice;

namespace kalvora {

class CLayoutInfoReader
{
public:
    explicit CLayoutInfoReader(CLayoutInfo* pLayoutInfo);

    // True when the document was read without error; a root other than
    // "Layout", malformed XML and an empty or truncated file give false.
    bool read(QIODevice* pDevice);
    QString errorString() const { return m_xmlReader.errorString(); }

private:
    void readLayout();
    void readView();
    void readModality(SLayoutViewItem* pItem);

    CLayoutInfo* m_pLayoutInfo;
    QXmlStreamReader m_xmlReader;
};

} // namespace kalvora
