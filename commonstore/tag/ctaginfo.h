#pragma once
// The program's own tag of one recordset image: the content of its XML tag
// file. Shared between its users through QSharedPointer; list getters return
// copies, adders append copies.

#include "commonstore_global.h"
#include "ctaginfokeys.h"
#include "tag/ctagitem.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace kalvora {

class COMMONSTORE_EXPORT CTagInfo : public CTagItem, public CTagInfoKeys
{
public:
    // Key of the XML document's version.
    static const QString KEY_XMLVERSION;

    KALVORA_TAG_TEXT(Name, CTagInfoKeys::ATTR_NAME)
    KALVORA_TAG_TEXT(Version, CTagInfoKeys::ATTR_VERSION)
    KALVORA_TAG_TEXT(Locale, CTagInfoKeys::ATTR_LOCALE)
    KALVORA_TAG_TEXT(XmlVersion, KEY_XMLVERSION)

    CTagImageInitial getImageInitial() const { return m_imageInitial; }
    void setImageInitial(const CTagImageInitial& initial) { m_imageInitial = initial; }
    CTagImageFiltering getImageFiltering() const { return m_imageFiltering; }
    void setImageFiltering(const CTagImageFiltering& filtering) { m_imageFiltering = filtering; }
    // Brightness and contrast of the filtering record.
    float getBrightness() const { return m_imageFiltering.getBrightness(); }
    void setBrightness(float value) { m_imageFiltering.setBrightness(value); }
    float getContrast() const { return m_imageFiltering.getContrast(); }
    void setContrast(float value) { m_imageFiltering.setContrast(value); }

    QVector<CTagLayout> getLayoutTransforms() const { return m_layoutTransforms; }
    void addLayoutTransform(const CTagLayout& layout) { m_layoutTransforms.append(layout); }
    // Removes the first layout record of that name (exact match).
    void removeLayoutTransform(const QString& name);
    QVector<CTagTab> getTabTransforms() const { return m_tabTransforms; }
    void addTabTransform(const CTagTab& tab) { m_tabTransforms.append(tab); }

    CTagAnnotations* getAnnotations() { return &m_annotations; }
    const CTagAnnotations* getAnnotations() const { return &m_annotations; }
    void setAnnotations(const CTagAnnotations& annotations) { m_annotations = annotations; }

    QVector<CTagMeasurement> getMeasurements() const { return m_measurements; }
    void addMeasurement(const CTagMeasurement& measurement) { m_measurements.append(measurement); }
    void clearMeasurements() { m_measurements.clear(); }
    QVector<CTagLandmarkList> getLandmarksList() const { return m_landmarksList; }
    void addLandmarks(const CTagLandmarkList& landmarks) { m_landmarksList.append(landmarks); }
    void clearLandmarksList() { m_landmarksList.clear(); }

    CTagSimulation* getSimulation() { return &m_simulation; }
    const CTagSimulation* getSimulation() const { return &m_simulation; }
    void setSimulation(const CTagSimulation& simulation) { m_simulation = simulation; }
    // The simulation part is written when it holds something or the file had
    // one; a new tag gains none by being saved.
    bool hasSimulationPart() const
    {
        return m_simulationRead || !m_simulation.getRealignedLandmarks().isEmpty()
               || !m_simulation.getWarpingHistoryLists().isEmpty();
    }
    void setSimulationRead(bool read) { m_simulationRead = read; }

    // The server copy this content was read from or last stored as (a
    // digest, "absent", empty when unknown); not part of the file. Every
    // holder of the shared tag sees the same.
    QByteArray serverBase() const { return m_serverBase; }
    void setServerBase(const QByteArray& base) { m_serverBase = base; }

    // The document this content was read from or last written as (empty for
    // a new tag); not part of the file. A write patches the content onto it,
    // so that what the content did not change stays as it was read.
    QByteArray readText() const { return m_readText; }
    void setReadText(const QByteArray& text) { m_readText = text; }

    // Names the UI cores use: the layout records are the first item list, the
    // warping history lists the simulation entries.
    void removeItemByName(const QString& name) { removeLayoutTransform(name); }
    CTagLayout getItemByName(const QString& name) const;
    void removeSimulationByName(const QString& name) { m_simulation.removeWarpingHistoryList(name); }

private:
    CTagImageInitial m_imageInitial;
    CTagImageFiltering m_imageFiltering;
    QVector<CTagLayout> m_layoutTransforms;
    QVector<CTagTab> m_tabTransforms;
    CTagAnnotations m_annotations;
    QVector<CTagMeasurement> m_measurements;
    QVector<CTagLandmarkList> m_landmarksList;
    CTagSimulation m_simulation;
    QByteArray m_serverBase;
    QByteArray m_readText;
    bool m_simulationRead = false;
};

} // namespace kalvora
