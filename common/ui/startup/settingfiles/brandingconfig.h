#pragma once
// The two ini files beside the setting files: the tracing configuration
// "DoviDadaConfig.ini" and the branding texts "KalvoraOemConfig.ini". Both are
// only read.

#include <QString>

namespace kalvora {

class CSettingData;

struct SOemInfo
{
    QString strProductFullName;
    QString strProductCodeName;
    QString strPublisher;
    QString strPublisherDomain;
    QString strVersion;
    QString strLegalNotice;
    QString strProductId;
};

extern const char* const kDoviDadaConfigFileName; // "DoviDadaConfig.ini"
extern const char* const kOemConfigFileName;      // "KalvoraOemConfig.ini"

// Section "NIMBREL" into the hub's local settings; an absent key reads as "r".
void loadDoviDadaConfig();
void loadDoviDadaConfigTo(const QString& path, CSettingData* pSettingData);

// Section "Product" into the process-wide branding texts.
void loadOemConfig();
SOemInfo readOemConfig(const QString& path);
void getOemInfo(SOemInfo& info);

// The branding version, three dot-separated numbers once loaded.
QString getProductVersion();

// "%1.%2.%3" of the text's first three numbers, a missing one being 0.
QString normalizedVersionText(const QString& text);

} // namespace kalvora
