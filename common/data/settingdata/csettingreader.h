#pragma once
// Reads a sharing or a local setting document into the settings holder.
// Unknown elements are skipped, absent ones leave their settings unchanged.

#include <QBuffer>
#include <QXmlStreamReader>

class QIODevice;

namespace kalvora {

class CSettingData;

class CSettingReader
{
public:
    explicit CSettingReader(CSettingData* pSettingData);
    ~CSettingReader();
    CSettingReader(const CSettingReader&) = delete;
    CSettingReader& operator=(const CSettingReader&) = delete;

    // The root decides which part is filled; true when the stream has no error.
    // A document nested deeper than the outside-XML bound is not read.
    bool read(QIODevice* pDevice);
    // Only the analysis editor's folder of a local document.
    bool readAnalysisEditExpImpPath(QIODevice* pDevice);

    QString errorString() const { return m_xmlReader.errorString(); }

private:
    // Takes the device's document, checked for nesting, as the stream's device
    // and moves to its root; false when there is none to read.
    bool openDocument(QIODevice* pDevice);

    CSettingData* m_pSettingData = nullptr;
    QBuffer m_document;
    QXmlStreamReader m_xmlReader;
};

} // namespace kalvora
