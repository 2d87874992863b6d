/*
 * Gives a test a patient whose data comes over HTTP from a scripted server instead of a real one.
 * A test starts the fixture, then opens a patient with a list of visits; that scripts the replies
 * first and then makes the data objects load them. The hub holds plain pointers to objects this
 * fixture owns, so closing and stopping clear those pointers before the objects go. Scripting can
 * be repeated alone to change what the next load finds.
 */
#pragma once
// The control-item tests' patient: a recording loopback server that answers
// the recordset, image and simulation-entry requests of one chart number, and
// the hub's recordset, patient and setting data pointed at it.

#include "rsfixture.h"

#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace itemtest {

// Part of the scripted paths as well as of the patient data; the two must agree or the requests
// miss their routes.
const QString kChart = QStringLiteral("C1");

struct SVisit
{
    kalvora::SRecordsetKey key;
    QString stage;
    QStringList modalities;   // one image each, named "<date>_<n>.jpg"
    QStringList simulations;  // simulation entry names
};

inline ktest::SScriptedReply jsonReply(const QJsonObject& object)
{
    return rstest::reply(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The first call fills the three texts, and the number then takes the one placeholder left. The
// resource "recordsetimages" with number 1 gives a path that starts with
// "/api/v1/zezedor/recordsetimages/chartno/C1" and ends with "/seqno/1".
inline QString keyPath(const QString& resource, const kalvora::SRecordsetKey& key)
{
    return QStringLiteral("/api/v1/zezedor/%1/chartno/%2/createddate/%3/seqno/%4")
        .arg(resource, kChart, key.createdDate.toString(Qt::ISODate))
        .arg(key.number);
}

// The index counts the visit's modalities from 0: number 2 on 1 February 2024 names its first
// image "20240201_2_0.jpg".
inline QString imageName(const SVisit& visit, int index)
{
    return QStringLiteral("%1_%2_%3.jpg").arg(visit.key.createdDate.toString(QStringLiteral("yyyyMMdd"))).arg(visit.key.number).arg(index);
}

class CPatientFixture : public rstest::CRecordsetFixture
{
protected:
    kalvora::CSettingData m_settings {nullptr};
    std::unique_ptr<kalvora::CPatientData> m_patient;

    // On false the hub has not been given the settings, and the test should not go on.
    bool startPatientFixture(const QStringList& logComponents = {})
    {
        if (!startFixture(logComponents))
            return false;
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        return true;
    }
    void stopPatientFixture()
    {
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        kalvora::CCommonstore::getInstance().setPatientData(nullptr);
        stopFixture();
    }

    // Scripts the server for these visits (in this order) and loads them into a fresh hub.
    void openPatient(const QVector<SVisit>& visits)
    {
        m_routes->reset();
        m_routes->setFallback(rstest::ok());
        // The routes must stand before the loads below, which request them at once.
        scriptVisits(visits);
        m_routes->set("GET", "/api/v1/zezedor/recordsetstages",
                      jsonReply({{"errorCode", 0}, {"recordsetStageNames", QJsonArray{"Pre", "Post"}}}));
        m_routes->set("POST", "/api/v1/x9ds/imagesbychartno", jsonReply({{"errorCode", 0}, {"vecImageInfo", QJsonArray()}}));
        newRecordsetData();
        m_patient.reset(new kalvora::CPatientData(nullptr));
        kalvora::CPatientInfo info;
        info.setChartNo(kChart);
        m_patient->setPatientInfo(info);
        // The hub gets the patient and the data its chart number before the first load, since the
        // chart number is part of the requested path.
        kalvora::CCommonstore::getInstance().setPatientData(m_patient.get());
        m_data->setChartNo(kChart);
        m_data->loadRecordsetsFromServer();
        for (const SVisit& visit : visits)
            m_data->loadRecordsetImagesFromServer(visit.key);
    }

    // The list as the server returns it next time.
    void scriptVisits(const QVector<SVisit>& visits)
    {
        QJsonArray list;
        for (const SVisit& visit : visits) {
            list.append(QJsonObject{{"stage", visit.stage}, {"createdDate", visit.key.createdDate.toString(Qt::ISODate)},
                                    {"seqNo", visit.key.number}, {"dentalAge", 0}, {"classification", ""},
                                    {"description", ""}});
            QJsonArray images;
            for (int i = 0; i < visit.modalities.size(); ++i)
                images.append(QJsonObject{{"modality", visit.modalities.at(i)},
                                          {"importedDatetime", "2024-02-01T10:00:00"},
                                          {"fileName", imageName(visit, i)}, {"isTraced", false},
                                          {"tracedDateTime", ""}, {"registeredFileName", imageName(visit, i)}});
            m_routes->set("GET", keyPath(QStringLiteral("recordsetimages"), visit.key),
                          jsonReply({{"errorCode", 0}, {"recordsetImages", images}}));
            QJsonArray entries;
            for (const QString& name : visit.simulations)
                entries.append(QJsonObject{{"name", name}, {"createdDateTime", "2024-02-01T10:00:00"},
                                           {"updatedDateTime", "2024-02-01T10:00:00"}});
            m_routes->set("GET", keyPath(QStringLiteral("vtostodata"), visit.key),
                          jsonReply({{"errorCode", 0}, {"vtostoData", entries}}));
        }
        m_routes->set("GET", QStringLiteral("/api/v1/zezedor/recordsets/chartno/") + kChart,
                      jsonReply({{"errorCode", 0}, {"recordsets", list}}));
    }

    void closePatient()
    {
        // Cleared first, so that the hub never points to a deleted patient.
        kalvora::CCommonstore::getInstance().setPatientData(nullptr);
        m_patient.reset();
        dropRecordsetData();
    }
};

} // namespace itemtest
