#pragma once
// Reads a sharing or a local setting document into the settings holder.
// Unknown elements are skipped, absent ones leave their settings unchanged.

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
    bool read(QIODevice* pDevice);
    // Only the analysis editor's folder of a local document.
    bool readAnalysisEditExpImpPath(QIODevice* pDevice);

    QString errorString() const { return m_xmlReader.errorString(); }

private:
    CSettingData* m_pSettingData = nullptr;
    QXmlStreamReader m_xmlReader;
};

} // namespace kalvora
