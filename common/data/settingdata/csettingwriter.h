#pragma once
// Writes the settings holder as the sharing or the local setting document.

#include <QString>
#include <QXmlStreamWriter>

class QIODevice;

namespace kalvora {

class CSettingData;

class CSettingWriter
{
public:
    explicit CSettingWriter(CSettingData* pSettingData);
    ~CSettingWriter();
    CSettingWriter(const CSettingWriter&) = delete;
    CSettingWriter& operator=(const CSettingWriter&) = delete;

    // True when the whole document reached the device.
    bool writeSharingSetting(QIODevice* pDevice);
    bool writeLocalSetting(QIODevice* pDevice);

    static QString boolToString(bool value);

private:
    CSettingData* m_pSettingData = nullptr;
    QXmlStreamWriter m_xmlWriter;
};

} // namespace kalvora
