// The shared key names: spellings that stored files carry and the order of
// the lists.
#include "chartkeys.h"
#include "ctaginfokeys.h"
#include "ctestenvironment.h"
#include "settingkeys.h"
#include "sharedkeys.h"
#include "simulationkeys.h"

#include <QtTest>

using namespace kalvora;

// Pins the texts behind the shared key constants and the order of the shared lists, so that a
// change to either shows up as a failed comparison. The spellings test runs once per data row,
// pairing a constant with the literal it must equal. The other two tests compare whole lists or
// chosen positions, and tie the panel's names to the shared ones. Nothing is stored between tests,
// so they can run in any order.
class TestKeynames : public QObject
{
    Q_OBJECT

private slots:
    // Each row sets a constant beside a literal typed out by hand. The literal must not be built
    // from the constant, or the row would compare a value with itself and could not fail.
    void spellings_data()
    {
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("text");
        QTest::newRow("tag root") << CTagInfoKeys::ELE_KALVORATAG << "KalvoraTag";
        // The attribute and the element carry the same text through two separate constants; each
        // has its own row because either could be changed alone.
        QTest::newRow("tag angle attribute") << CTagInfoKeys::ATTR_ANGLE << "Angle";
        QTest::newRow("tag angle element") << CTagInfoKeys::ELE_ANGLE << "Angle";
        QTest::newRow("tag image edit") << CTagInfoKeys::ELE_IMAGEEDIT << "ImageEdit";
        QTest::newRow("tag warping list") << CTagInfoKeys::ELE_WARPINGHISTORYLIST << "WarpingHistoryList";
        QTest::newRow("tag from cloud") << CTagInfoKeys::ATTR_FROMNIMBREL << "FromNIMBREL";
        // The data version is compared as text, not as a number, so "1.0" or "01" would fail here.
        QTest::newRow("tag data version") << CTagInfoKeys::DATA_VERSION << "1";
        QTest::newRow("tag rotate") << CTagInfoKeys::TRANSFORM_TYPE_ROTATE << "Rotate";
        QTest::newRow("sharing root") << settingkeys::ELE_SHARING_SETTING << "KalvoraSharingSetting";
        QTest::newRow("local root") << settingkeys::ELE_LOCAL_SETTING << "KalvoraLocalSetting";
        QTest::newRow("favourite layout") << settingkeys::ELE_FAVORIATE_LAYOUT << "FavoriteLayout";
        // The constant's name and its text are spelled differently. Only the text on the right is
        // pinned; renaming the constant leaves the stored spelling alone, while changing the text
        // does not.
        QTest::newRow("privacy policy") << settingkeys::ELE_PRIVACY_POLICTY << "PrivacyPolicy";
        QTest::newRow("default layout") << settingkeys::ELE_DEFAULT_LAYOUT << "DefaultLayout";
        // Here the unusual spelling is in the text itself. Files that carry it would no longer
        // match if it were altered, and the same holds for the token time row below.
        QTest::newRow("chart numbering") << settingkeys::ELE_CHART_NUMBERRING << "ChartNumberring";
        QTest::newRow("token time") << settingkeys::ELE_TOKEN_EXPORED_TIME << "TokenExporedTime";
        // QString comparison is case-sensitive, so the lower-case first letter is part of the key,
        // unlike the capitalised elements around it.
        QTest::newRow("lower-case element") << settingkeys::ELE_LAST_SELECTED_ANALYSIS_EDIT_PATH << "lastSelectedAnalysisEditPath";
        QTest::newRow("cloud account") << settingkeys::ELE_NIMBREL << "NIMBREL";
        QTest::newRow("name attribute") << settingkeys::ATTR_NAME << "Name";
        QTest::newRow("name element") << settingkeys::ELE_NAME << "Name";
        QTest::newRow("chart canvas") << chartkeys::ELE_CANVAS << "Canvas";
        QTest::newRow("chart template root") << chartkeys::ELE_ANALYSISCHART << "AnalysisChart";
        QTest::newRow("chart page content") << chartkeys::ELE_PAGECONTENT << "PageContent";
        QTest::newRow("chart x2") << chartkeys::ATTR_X2 << "X2";
        QTest::newRow("layer spelling") << LAYER_WAPPING_TARGET << "LAYER_WAPPING_TARGET";
        QTest::newRow("tooth figure") << TOOTH_FIGURE_FR_MAXILLA_6 << "tooth.figure.fr.maxilla.6";
        QTest::newRow("measurement") << SIM_MEASUREMENT_MD1_TO_A_POG_MM << "Md1 to A-Pog (mm)";
        QTest::newRow("simulation name") << SIM_VTOSTO << "VTOSTO";
        QTest::newRow("cephalo lateral") << MODALITY_CEPHALO_LATERAL << "Cephalo_Lateral";
    }
    void spellings()
    {
        QFETCH(QString, constant);
        QFETCH(QString, text);
        QCOMPARE(constant, text);
    }

    // The movement panel's names: exact spellings in order, the shared ones equal to the shared names.
    void simulationNames()
    {
        // The literals fix spelling and order together: QStringList equality fails on a swapped
        // pair just as it does on a changed letter.
        QCOMPARE(vtoControlPointNames(),
                 QStringList({"Anterior Nasal Spine", "A-Point", "B-Point", "Mandible 1 crown", "Maxilla 1 crown",
                              "Posterior Nasal Spine", "Pogonion"}));
        QCOMPARE(vtoResultNames(), QStringList({"Interincisal Angle (dg)", "Md1 Inclination (dg)", "Md1 to A-Pog (mm)",
                                                "Md Rotation", "Cant of Occlusal Plane (dg)"}));
        // Listing the constants in the function's order lets one comparison show that each
        // constant equals the entry at its own position.
        const QStringList constants = {VTO_CP_ANTERIOR_NASAL_SPINE, VTO_CP_A_POINT, VTO_CP_B_POINT,
                                       VTO_CP_MANDIBLE_1_CROWN, VTO_CP_MAXILLA_1_CROWN, VTO_CP_POSTERIOR_NASAL_SPINE,
                                       VTO_CP_POGONION};
        QCOMPARE(constants, vtoControlPointNames());
        QCOMPARE(QStringList({VTO_RESULT_INTERINCISAL_ANGLE, VTO_RESULT_MD1_INCLINATION, VTO_RESULT_MD1_TO_A_POG,
                              VTO_RESULT_MD_ROTATION, VTO_RESULT_CANT_OF_OCCLUSAL_PLANE}),
                 vtoResultNames());
        const QStringList shared = {SIM_ANTERIOR_NASAL_SPINE, SIM_A_POINT, SIM_B_POINT, SIM_MANDIBLE_1_CROWN,
                                    SIM_MAXILLA_1_CROWN, SIM_POSTERIOR_NASAL_SPINE, SIM_POGONION};
        // With the comparison above, this makes three sources agree: the function's list, the
        // panel's constants and the shared constants.
        QCOMPARE(constants, shared);
        QCOMPARE(VTO_RESULT_INTERINCISAL_ANGLE, SIM_MEASUREMENT_INTERINCISAL_ANGLE_DG);
        QCOMPARE(VTO_RESULT_MD1_INCLINATION, SIM_MEASUREMENT_MD1_INCLINATION_DG);
        QCOMPARE(VTO_RESULT_MD1_TO_A_POG, SIM_MEASUREMENT_MD1_TO_A_POG_MM);
        QCOMPARE(VTO_RESULT_CANT_OF_OCCLUSAL_PLANE, SIM_MEASUREMENT_CANT_OF_OCCLUSAL_PLANE_DG);
        // The capital R matters: "Md Rotation" is the result name, and the lower-case variant must
        // stay a different string.
        QVERIFY(VTO_RESULT_MD_ROTATION != QStringLiteral("Md rotation"));
    }

    void listsKeepTheirOrder()
    {
        // The size comes first, so the at() calls below, up to index 24, stay in range; at() does
        // not tolerate an index past the end.
        QCOMPARE(SYSTEM_FILE_TYPE_CODES.size(), 25);
        QCOMPARE(SYSTEM_FILE_TYPE_CODES.at(0), QStringLiteral("IMG"));
        QCOMPARE(SYSTEM_FILE_TYPE_CODES.at(3), QStringLiteral("OTG"));
        // The code "CHT" stands at both 7 and 8, so the position tells more than the code:
        // indexOf("CHT") can never return 8. Removing the duplicate would also shift each later
        // entry down by one.
        QCOMPARE(SYSTEM_FILE_TYPE_CODES.at(7), QStringLiteral("CHT"));
        QCOMPARE(SYSTEM_FILE_TYPE_CODES.at(8), QStringLiteral("CHT"));
        QCOMPARE(SYSTEM_FILE_TYPE_CODES.at(11), QStringLiteral("SET"));
        QCOMPARE(SYSTEM_FILE_TYPE_CODES.at(20), QStringLiteral("LCT"));
        QCOMPARE(SYSTEM_FILE_TYPE_CODES.at(24), QStringLiteral("UTH"));

        QCOMPARE(TRACING_MODALITY_NAMES,
                 QStringList({"Cephalo_Lateral", "Cephalo_PA", "Cephalo_SMV", "ModelPhoto"}));
        // The order is not numeric: 16 comes before 14 and 15. Sorting the list would break this
        // check.
        QCOMPARE(XRAY_MODALITY_NUMBERS, QVector<int>({11, 12, 13, 16, 14, 15}));

        QCOMPARE(TOOTH_LANDMARK_NAMES.size(), 24);
        // The first, ninth and last names are sampled; together with the size they catch an entry
        // added, dropped or moved across those points.
        QCOMPARE(TOOTH_LANDMARK_NAMES.first(), QStringLiteral("Maxilla 1 root"));
        QCOMPARE(TOOTH_LANDMARK_NAMES.at(8), QStringLiteral("Right Maxillary 1 Root"));
        QCOMPARE(TOOTH_LANDMARK_NAMES.last(), QStringLiteral("Left Mandibular 6 Buccal"));

        QCOMPARE(ANATOMICAL_STRUCTURE_NAMES,
                 QStringList({"Maxilla", "Symphysis", "Mandible", "Cranial Fossa", "Nasal Bone", "Orbit",
                              "Pterygomaxillary Fissure", "Extra1", "Extra2", "Extra3"}));

        QCOMPARE(MAIL_PROVIDER_SCOPES.size(), 2);
        // value() returns an empty string for a missing index, so a short list fails the check
        // instead of going out of range. Only the endings are compared.
        QVERIFY(MAIL_PROVIDER_SCOPES.value(0).endsWith(QLatin1String("/auth/userinfo.email")));
        QVERIFY(MAIL_PROVIDER_SCOPES.value(1).endsWith(QLatin1String("/auth/gmail.send")));
    }
};

// The tests touch only strings and lists, so the entry point without a GUI is enough.
KALVORA_TEST_GUILESS_MAIN(TestKeynames)
#include "test_keynames.moc"
