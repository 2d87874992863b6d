#pragma once
// Reads a sharing or a local setting document into the settings holder.
// Unknown elements are skipped, absent ones leave their settings unchanged.

#include "settings/csharingsettingdata.h"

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
    using CGraphicProps = CSharingSettingData::CGraphicProps;

    void readSharingSetting();
    void readLocalSetting();
    void readGeneral();
    void readFavoriteCalDevice();
    void readEnvironment();
    void readEmail();
    void readDefaultLayout();
    void readPatientChart();
    void readAnalysisChart();
    void readFavoriteLayout();
    void readView();
    void readWindowing();
    void readImportedImagesFromServer();
    void readImageModalityBox();
    void readDisplayPatientInfo();
    void readTools();
    void readGrid();
    void readMeasurement();
    void readMeasurementAngle();
    void readMeasurementLength();
    void readAnnotation();
    void readPointer();
    void readMemo();
    void readPresetWording();
    void readPreset(QList<CSharingSettingData::CPreset>& list);
    void readAnalysis();
    void readTracing();
    void readLandmark();
    void readGuideline();
    void readTooth();
    void readSoftTissue();
    void readOutline();
    void readChart();
    void readUnder();
    void readMean();
    void readOver();
    // One chart band (under, mean, over): its text colour.
    void readChartBand(const QString& element, void (CSharingSettingData::CAnalysis::*setColor)(const QString&));
    void readAnalysisReport();
    void readSimulation();
    void readVTOSTO();
    void readHidden();
    void readSuperimposition();
    void readProfilogram();
    void readLine(QList<CSharingSettingData::CLine>& list);
    void readService();
    void readNIMBREL();
    void readPrivacyPolicy();
    void readDisplayOnScreen();
    void readAnonymize();
    void readServer();
    void readSelectedPath();

    void expectElement(const QString& name);
    QString readText();
    int readInteger();
    float readDecimal();
    bool readBoolean();
    QList<QString> readList(const QString& child);
    // A drawing style's children; only the listed ones apply.
    void readGraphicProps(CGraphicProps* props, unsigned children);
    bool readGraphicChild(CGraphicProps* props, unsigned children);

    CSettingData* m_pSettingData = nullptr;
    QXmlStreamReader m_xmlReader;
};

} // namespace kalvora
