#pragma once
// Writes a layout model as a ".lay" document: four-space indentation, the
// fractions as "%g" numbers in the C locale, "None" as an empty "Modality".

#include "clayoutinfo.h"

#include <QXmlStreamWriter>

class QIODevice;

namespace kalvora {

class CLayoutInfoWriter
{
public:
    explicit CLayoutInfoWriter(const CLayoutInfo* pLayoutInfo);

    // False when the device reported an error while writing.
    bool write(QIODevice* pDevice);

private:
    void writeItem(const SLayoutViewItem* pItem);

    const CLayoutInfo* m_pLayoutInfo;
    QXmlStreamWriter m_xmlWriter;
};

} // namespace kalvora
