/*
 * Builds an analysis registry and settings from literal JSON replies and lends both to the
 * process-wide hub, where the control items look them up. The constructor patches description
 * images into the parsed definitions first, then hands them to the registry through its take…Reply
 * calls, so no server is involved. The hub keeps plain pointers while the fixture owns the
 * objects, so a test declares the fixture before the items that read the hub. Many expected row
 * orders, texts and picture sizes in the tests follow directly from the definitions here.
 */
#pragma once
// Analysis definitions for the control-item tests, put into the data hub with
// shared settings: a lateral set whose labels differ from their names (for the
// anatomical order), a set for the superimposition tests whose labels are
// their names, and the model-photo measurements.

#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace analysistest {

// A text that does not parse gives an empty object and no error, so a typing slip in a definition
// shows up as missing rows in a test.
inline QJsonObject object(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// A PNG of one colour, base64, as the server sends description images.
inline QString pngBase64(QRgb colour, int width, int height)
{
    // RGB32 has no transparency and PNG is lossless, so a decoded pixel can be compared exactly
    // with the colour passed in.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    // The buffer has to be open for writing before save(); it writes into the buffer's own byte
    // array, read back below.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(buffer.data().toBase64());
}

// One instance at a time: the hub has a single slot for each pointer, and the destructor empties
// both whoever set them.
class CAnalysisFixture
{
public:
    CAnalysisFixture()
        : m_registry(std::make_unique<kalvora::CAnalysisData>(nullptr))
        , m_settings(std::make_unique<kalvora::CSettingData>(nullptr))
    {
        // Go stands before Pog and CoL here, so the list's anatomical rearrangement is visible. B
        // is the one lateral landmark whose label equals its name, which the duplicate check of
        // the simulation sets relies on. In Cephalo_SMV, Deep is built on Mid, itself a
        // constructed landmark.
        QJsonObject landmarks = object(R"({"modalities": [
          {"modality": "Cephalo_Lateral", "landmarks": [
            {"name": "S", "label": "Sella", "shortName": "S", "type": "HL"},
            {"name": "N", "label": "Nasion", "shortName": "N", "type": "HL"},
            {"name": "Gn", "label": "Gnathion", "shortName": "Gn", "type": "HL"},
            {"name": "Go", "label": "Gonion", "shortName": "Go", "type": "HL"},
            {"name": "Pog", "label": "Pogonion", "shortName": "Pog", "type": "HL"},
            {"name": "CoL", "label": "Corpus Left", "shortName": "CoL", "type": "HL"},
            {"name": "Me", "label": "Menton", "shortName": "Me", "type": "HL"},
            {"name": "A", "label": "Point A", "shortName": "A", "type": "HL"},
            {"name": "B", "label": "B", "shortName": "B", "type": "HL"},
            {"name": "Mx", "label": "Maxilla", "type": "KO"},
            {"name": "Sym", "label": "Symphysis", "type": "KO"},
            {"name": "Ex1", "label": "extra1", "type": "KO"},
            {"name": "Cf", "label": "Cranial Fossa", "type": "KO"},
            {"name": "Profile", "label": "Soft-tissue profile", "type": "SO",
             "params": [{"landmark": "Soft1"}]},
            {"name": "Soft1", "label": "Soft point", "type": "SL"},
            {"name": "Mid", "label": "Mid S-N", "type": "CL", "formulaName": "MidPtAB",
             "params": [{"landmark": "S"}, {"landmark": "N"}]}
          ]},
          {"modality": "Cephalo_PA", "landmarks": [
            {"name": "CG", "label": "Crista Galli Bone", "type": "HL"},
            {"name": "RO", "label": "Right Orbit", "type": "HL"},
            {"name": "LO", "label": "Left Orbit", "type": "HL"},
            {"name": "GA", "label": "GA Perpendicular to MSR", "type": "HL"},
            {"name": "Z", "label": "Zygion", "type": "HL"},
            {"name": "AG", "label": "AG Perpendicular to MSR", "type": "HL"}
          ]},
          {"modality": "Cephalo_SMV", "landmarks": [
            {"name": "S", "label": "S", "type": "HL"}, {"name": "N", "label": "N", "type": "HL"},
            {"name": "A-Point", "label": "A-Point", "type": "HL"}, {"name": "B-Point", "label": "B-Point", "type": "HL"},
            {"name": "Pogonion", "label": "Pogonion", "type": "HL"}, {"name": "Po", "label": "Po", "type": "HL"},
            {"name": "Or", "label": "Or", "type": "HL"}, {"name": "Me", "label": "Me", "type": "HL"},
            {"name": "Mid", "label": "Mid", "type": "CL", "formulaName": "MidPtAB",
             "params": [{"landmark": "S"}, {"landmark": "N"}]},
            {"name": "Deep", "label": "Deep", "type": "CL", "formulaName": "MidPtAB",
             "params": [{"landmark": "Mid"}, {"landmark": "Me"}, {"landmark": "S"}]}
          ]}
        ]})");
        // Description images: Sella and PMBAW have one, Nasion's bytes do not decode.
        QJsonArray modalities = landmarks.value(QStringLiteral("modalities")).toArray();
        // Qt's JSON getters return copies, so a change has to be written back level by level:
        // landmark into array, array into modality, modality into the list, list into the root.
        // Leaving out one step loses the image.
        QJsonObject lateral = modalities.at(0).toObject();
        QJsonArray lateralLandmarks = lateral.value(QStringLiteral("landmarks")).toArray();
        // Taken by position: index 0 is S and index 1 is N, so reordering the definitions would
        // move the pictures.
        QJsonObject sella = lateralLandmarks.at(0).toObject();
        // Twice as wide as high, so a fit into the square guide that ignored the aspect would
        // show.
        sella.insert(QStringLiteral("descriptionImage"), pngBase64(qRgb(255, 0, 0), 100, 50));
        lateralLandmarks.replace(0, sella);
        QJsonObject nasion = lateralLandmarks.at(1).toObject();
        // Valid base64 around bytes of no picture format, so it is the image decoding that fails.
        nasion.insert(QStringLiteral("descriptionImage"), QString::fromLatin1(QByteArray("not an image").toBase64()));
        lateralLandmarks.replace(1, nasion);
        lateral.insert(QStringLiteral("landmarks"), lateralLandmarks);
        modalities.replace(0, lateral);
        landmarks.insert(QStringLiteral("modalities"), modalities);
        m_registry->takeLandmarksReply(landmarks);

        // Steiner exists under two modalities with different landmarks: four in the lateral set,
        // two in the other.
        m_registry->takeAnalysesReply(object(R"({"modalities": [
          {"modality": "Cephalo_Lateral", "analyses": [
            {"analysisName": "Steiner", "analysisLabel": "Steiner", "landmarks": [
              {"name": "S", "label": "Sella", "type": "HL"}, {"name": "N", "label": "Nasion", "type": "HL"},
              {"name": "A", "label": "Point A", "type": "HL"}, {"name": "B", "label": "B", "type": "HL"}]}]},
          {"modality": "Cephalo_SMV", "analyses": [
            {"analysisName": "Steiner", "analysisLabel": "Steiner", "landmarks": [
              {"name": "S", "label": "S", "type": "HL"}, {"name": "N", "label": "N", "type": "HL"}]}]}
        ]})"));
        // The guideline leans on a twice-constructed landmark (Deep, from Mid) and on a name that
        // no definition has.
        m_registry->takeGuidelinesReply(object(R"({"modalities": [
          {"modality": "Cephalo_SMV", "guidelines": [
            {"name": "SN", "label": "S-N", "type": "L", "params": [{"landmark": "Deep"}, {"landmark": "Nowhere"}]}]}
        ]})"));
        // The order differs from the one the measurement list shows, and "Something else" is a
        // name that gets no row there.
        QJsonObject measurements = object(R"({"modalities": [
          {"modality": "ModelPhoto", "measurements": [
            {"name": "PMBAW", "label": "PMBAW"},
            {"name": "maxillar left central incisor", "label": "UL1"},
            {"name": "Mandible Available Space", "label": "Lower space"},
            {"name": "Something else", "label": "Other"}]},
          {"modality": "Cephalo_Lateral", "measurements": [{"name": "SNA", "label": "SNA"}]}
        ]})");
        // The same write-back as for the landmarks, with PMBAW at index 0 of the first modality.
        QJsonArray model = measurements.value(QStringLiteral("modalities")).toArray();
        QJsonObject photo = model.at(0).toObject();
        QJsonArray photoMeasurements = photo.value(QStringLiteral("measurements")).toArray();
        QJsonObject pmbaw = photoMeasurements.at(0).toObject();
        // Higher than wide, the opposite of Sella's picture, so the guide's height limits the
        // scaling.
        pmbaw.insert(QStringLiteral("descriptionImage"), pngBase64(qRgb(0, 0, 255), 60, 120));
        photoMeasurements.replace(0, pmbaw);
        photo.insert(QStringLiteral("measurements"), photoMeasurements);
        model.replace(0, photo);
        measurements.insert(QStringLiteral("modalities"), model);
        m_registry->takeMeasurementsReply(measurements);
        // VTOSTO repeats landmarks that Steiner already lists (A, B) and adds Go; Profilogram has
        // Me alone.
        m_registry->takeSimulationLandmarksReply(object(R"({"landmarks": [
          {"name": "B", "simulationName": "VTOSTO"}, {"name": "Go", "simulationName": "VTOSTO"},
          {"name": "A", "simulationName": "VTOSTO"}, {"name": "Mx", "simulationName": "VTOSTO"},
          {"name": "Soft1", "simulationName": "VTOSTO"}, {"name": "Me", "simulationName": "Profilogram"}
        ]})"));

        // The hub is lent the raw pointers; ownership stays with the two members.
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        hub.setAnalysisData(m_registry.get());
        hub.setSettingData(m_settings.get());
        // At 100 a length is shown as it is stored; tests that need the conversion set 50, which
        // shows half.
        setImageScale(100);
    }
    // The hub is emptied in the destructor's body, which runs before the members are destroyed, so
    // it is not left pointing at deleted objects.
    ~CAnalysisFixture()
    {
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        hub.setAnalysisData(nullptr);
        hub.setSettingData(nullptr);
    }

    // May be called in the middle of a test: the measurement guide reads the scale again at its
    // next display.
    void setImageScale(int scale) { m_settings->getSharingSettingData()->getEnvironment()->setImageScale(scale); }
    // Borrowed, valid as long as the fixture; tests use it to feed further replies or to put the
    // registry back into the hub.
    kalvora::CAnalysisData* registry() { return m_registry.get(); }

private:
    std::unique_ptr<kalvora::CAnalysisData> m_registry;
    std::unique_ptr<kalvora::CSettingData> m_settings;
};

} // namespace analysistest
