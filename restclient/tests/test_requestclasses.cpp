// Request classes on the wire: method, path as sent, headers, body or parts,
// and how their replies fill the output records.
#include "analytics/cposteventsr2.h"
#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "requesttable.h"
#include "ctestenvironment.h"
#include "fs/cdeletefilesbytypeandpath.h"
#include "fs/cgetfilesbytypeandpath.h"
#include "fs/cgetsysfilesbytype.h"
#include "fs/cgetsysfilesnoconversionbytypeandpath.h"
#include "fs/cpostfilesbychartnor2.h"
#include "fs/cpostmultifilesinone.h"
#include "fs/cpostpdffilebychartno.h"
#include "fs/cpostsysfiles.h"
#include "fs/cpostsysfilesforupdate.h"
#include "settings/cdeletesettingvaluesp2.h"
#include "settings/cgetsettingvalues.h"
#include "settings/cgetsettingvaluesp2.h"
#include "settings/cpostsecuritycode.h"
#include "settings/cpostsettingvalues.h"
#include "wordlists.h"
#include "x9ds/cdeleteimagesbyfileandchartno.h"
#include "x9ds/cgetattendingdoctorsforchartno.h"
#include "x9ds/cpostimagesbychartno.h"
#include "x9ds/cputimagesbyfileforacqmode.h"
#include "zezedor/cgetpracticechairs.h"
#include "zezedor/cgetpracticehours.h"
#include "zezedor/cgetpractices.h"
#include "zezedor/cgetraces.h"
#include "zezedor/cgetsuperimpositions.h"
#include "zezedor/cgetsuperimpositionsp2.h"
#include "zezedor/cgetvtostocontrolpoints.h"
#include "zezedor/cgetvtostosettings.h"
#include "zezedor/cputvtostosettings.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace kpquellarclient;

namespace {

// Wraps bytes in a device that is already open for reading, the form in which the upload cases
// hand over their file parts. The case makers call it anew each time they run, so a case built
// twice, as "uploadFull" is by wire() and uploadPartValues(), starts both times with an unread
// buffer.
QIODevice* device(const QByteArray& data)
{
    auto* buffer = new QBuffer; // the multipart body takes it over
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// Eight bytes of PNG signature, four "0" characters and "IHDR" make the sixteen bytes named as the
// length. This is no complete picture, but uploadPartValues() expects its content type to be found
// as image/png.
const QByteArray kPng("\x89PNG\r\n\x1a\n0000IHDR", 16);

// One request with its inputs, the wire form expected of it, the reply to give and a check of the
// outputs. The table fills it by position, so a new or moved member shifts the meaning of every
// row; add members at the end or adapt all rows.
struct SCase
{
    const char* name = nullptr;
    QByteArray method;
    // The path as it stands in the request line, still percent-encoded, so that a wrongly escaped
    // character shows.
    QByteArray target;
    // Creates the request on the given client and sets its inputs. The caller owns the returned
    // pointer and must delete it; wire() puts it into a unique_ptr at once.
    std::function<CApiBase*(kprestclient::IHttpClient*)> make;
    QJsonObject body;      // expected JSON body; empty: none expected
    // Says that a JSON body must be sent. When it is false and parts is empty, wire() demands an
    // empty body and no Content-Type header, so a row that forgets the flag fails instead of
    // passing unchecked.
    bool jsonBody = false;
    QList<QByteArray> parts; // expected multipart part names in order
    QByteArray reply;
    // Runs after the request has finished, to look at its output members. May be null where the
    // wire form is all that matters.
    std::function<void(CApiBase*)> check;
};

// The cast is unchecked: a row's check must name the same class that its make function created, or
// it reads through a pointer of the wrong type.
template<typename T>
T* as(CApiBase* r) { return static_cast<T*>(r); }

// Text that does not parse gives an empty object without any message, so a typing error in an
// expected body shows up later as a mismatch in wire().
QJsonObject obj(const char* json) { return QJsonDocument::fromJson(json).object(); }

// The table is built on the first call and the same object is returned from then on, so an index
// taken by wire_data() stays good in wire(). Positions matter: uploadPartValues() takes row 6,
// "uploadFull", counted from zero, so a row put in before it means changing that number.
const QVector<SCase>& cases()
{
    static const QVector<SCase> table = {
        {"deleteImage", "DELETE",
         "/api/v1/x9ds/imagesbyfileandchartno/file/a%20b%2F%C3%B6.dcm/chartno/C%2F1",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CDeleteImagesByFileAndChartNo(c);
             // Each value must stay a single path segment: the slash goes out as %2F and the space
             // as %20, and the "ö" as its two UTF-8 bytes, %C3%B6. The slash in the chart number
             // "C/1" is escaped likewise.
             r->fileName = QStringLiteral("a b/ö.dcm");
             r->chartNo = QStringLiteral("C/1");
             return r;
         },
         {}, false, {}, R"({"errorCode":0,"errorMessage":"gone"})",
         [](CApiBase* b) {
             auto* r = as<x9ds::CDeleteImagesByFileAndChartNo>(b);
             QCOMPARE(r->errorCode, 0);
             QCOMPARE(r->errorMessage, QStringLiteral("gone"));
         }},
        {"imageList", "POST", "/api/v1/x9ds/imagesbychartno",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CPostImagesByChartNo(c);
             r->chartNo = QStringLiteral("C1");
             r->pageNum = 0;
             r->numItems = 1000;
             return r;
         },
         obj(R"({"strChartNo":"C1","pageNum":0,"numItems":1000})"), true, {},
         R"({"errorCode":0,"vecImageInfo":[
              {"nImageID":7,"strChartNo":"C1","strImgFileName":"i.dcm","modality":"eCephalo",
               "strAcqMode":"Lateral","dtAcqTime":"2023-05-17T10:00:00","bIsImported":true,"fKvp":80.5,
               "fMa":10,"fDose":1.5,"fExposureTime":0.25,"strRawFileName":"r","strVPanoFileName":"v",
               "dtUpdateDateTime":"u","strModelName":"m","strDeviceInfo":"d","strNote":"n","nRecordID":3,
               "strStudyInstanceUID":"1.2","strDeviceSerialNumber":"SN","bIsThirdPartyGroupImage":true,
               "eSourceType":"eKalvoraSourceType"},
              {"modality":"eNoSuch"}]})",
         [](CApiBase* b) {
             // The first entry fills many fields at once, and its words become numbers: "eCephalo"
             // is read as 1 and "eKalvoraSourceType" as 13, the values wordLists() expects too.
             auto* r = as<x9ds::CPostImagesByChartNo>(b);
             QCOMPARE(r->imageList.size(), 2);
             const x9ds::SImageInfo& a = r->imageList.at(0);
             QCOMPARE(a.nImageID, 7);
             QCOMPARE(a.strImgFileName, QStringLiteral("i.dcm"));
             QCOMPARE(a.modality, 1);
             QCOMPARE(a.strAcqMode, QStringLiteral("Lateral"));
             QVERIFY(a.bIsImported && a.bIsThirdPartyGroupImage);
             QCOMPARE(a.fKvp, 80.5);
             QCOMPARE(a.fExposureTime, 0.25);
             QCOMPARE(a.nRecordID, 3);
             QCOMPARE(a.strStudyInstanceUID, QStringLiteral("1.2"));
             QCOMPARE(a.strDeviceSerialNumber, QStringLiteral("SN"));
             QCOMPARE(int(a.eSourceType), 13);
             // An entry with an unknown modality word is kept, not dropped. Both the unknown word
             // and the absent source type give -1, since 0 is a valid source type, while the
             // absent image number is 0 and the absent texts are empty.
             const x9ds::SImageInfo& e = r->imageList.at(1);
             QCOMPARE(e.modality, -1);
             QCOMPARE(int(e.eSourceType), -1);
             QCOMPARE(e.nImageID, 0);
             QVERIFY(e.strChartNo.isEmpty() && !e.bIsImported);
         }},
        {"imageListMissing", "POST", "/api/v1/x9ds/imagesbychartno",
         [](kprestclient::IHttpClient* c) { return new x9ds::CPostImagesByChartNo(c); },
         obj(R"({"strChartNo":"","pageNum":0,"numItems":0})"), true, {}, R"({})",
         [](CApiBase* b) {
             // No empty list: the patient's images could not be read.
             auto* r = as<x9ds::CPostImagesByChartNo>(b);
             // The reply is a bare {} without any errorCode, so the nonzero code is set on the
             // client's side. The last comparison in wire() then requires the finished signal to
             // report failure as well.
             QVERIFY(r->errorCode != 0);
             QVERIFY(r->readState().isUnreadable());
             QVERIFY(r->imageList.isEmpty());
         }},
        {"acqMode", "PUT", "/api/v1/x9ds/imagesbyfileforacqmode",
         [](kprestclient::IHttpClient* c) {
             // strAcqMode is left unset on purpose of the row's expectation: the body must still
             // hold the key, with an empty text, instead of leaving it out.
             auto* r = new x9ds::CPutImagesByFileForAcqmode(c);
             r->imgFileName = QStringLiteral("i.dcm");
             return r;
         },
         obj(R"({"strImgFileName":"i.dcm","strAcqMode":""})"), true, {}, R"({"errorCode":0})", nullptr},
        {"doctors", "GET", "/api/v1/x9ds/attendingdoctorsforchartno/chartno/K%2077",
         [](kprestclient::IHttpClient* c) {
             auto* r = new x9ds::CGetAttendingDoctorsForChartNo(c);
             r->chartNo = QStringLiteral("K 77");
             return r;
         },
         {}, false, {}, R"({"errorCode":0,"doctorNameList":["Dr B","Dr A"]})",
         [](CApiBase* b) {
             // The names come back in the order of the reply; "Dr B" before "Dr A" would expose
             // any sorting.
             QCOMPARE(as<x9ds::CGetAttendingDoctorsForChartNo>(b)->doctorNameList,
                      (QVector<QString> {"Dr B", "Dr A"}));
         }},
        {"uploadMinimal", "POST", "/api/v1/fs/filesbychartnor2",
         [](kprestclient::IHttpClient* c) {
             // Sets just four inputs. The expected parts show what an upload sends without the
             // optional ones: isImported goes out even though it was not set, while the source
             // type, the modality, the tag file and the others are left out altogether.
             auto* r = new fs::CPostFilesByChartNoR2(c);
             r->chartNo = QStringLiteral("C1");
             r->attachedFile = device(kPng);
             r->attachedFileName = QStringLiteral("a.png");
             r->fileType = QStringLiteral("IMG");
             return r;
         },
         {}, false, {"chartNo", "attachedFile", "attachedFileName", "fileType", "isImported"},
         R"({"errorCode":0,"updatedFileType":"IMG","updatedFileName":"srv_a.png"})",
         [](CApiBase* b) {
             auto* r = as<fs::CPostFilesByChartNoR2>(b);
             QCOMPARE(r->updatedFileType, QStringLiteral("IMG"));
             QCOMPARE(r->updatedFileName, QStringLiteral("srv_a.png"));
         }},
        {"uploadFull", "POST", "/api/v1/fs/filesbychartnor2",
         [](kprestclient::IHttpClient* c) {
             // Sets the optional inputs too, so the expected list shows the full order of the
             // parts, which partNames() is compared with in sequence. The order in the body is the
             // request's own: modality is set after the three extra files here and follows them
             // there, but fileExt precedes isImported whatever the caller does.
             auto* r = new fs::CPostFilesByChartNoR2(c);
             r->chartNo = QStringLiteral("C1");
             r->attachedFile = device(kPng);
             r->attachedFileName = QStringLiteral("a.png");
             r->fileType = QStringLiteral("IMG");
             // This number and the two for source type and modality leave as words, not digits;
             // uploadPartValues() checks that 2 becomes "eX9Mode", 13 "eKalvoraSourceType" and 6
             // "eDSLR".
             r->eGroupingMode = 2;
             r->eSourceType = 13;
             r->acqTime = QStringLiteral("t");
             r->studyInstanceUID = QStringLiteral("1.2");
             r->tagFile = device("tag");
             r->thmFile = device(kPng);
             r->rawFile = device("raw");
             r->modality = 6;
             r->acqMode = QStringLiteral("Front");
             r->fileExt = QStringLiteral("png");
             r->isImported = true;
             r->comment = QStringLiteral("c");
             r->deviceInfo = QStringLiteral("d");
             r->modelName = QStringLiteral("m");
             return r;
         },
         {}, false,
         {"chartNo", "attachedFile", "attachedFileName", "fileType", "eGroupingMode", "eSourceType", "acqTime",
          "studyInstanceUID", "tagFile", "thmFile", "rawFile", "modality", "acqMode", "fileExt", "isImported",
          "comment", "deviceInfo", "modelName"},
         R"({"errorCode":0})", nullptr},
        {"multiFiles", "POST", "/api/v1/fs/multifilesinone",
         [](kprestclient::IHttpClient* c) {
             auto* r = new fs::CPostMultiFilesInOne(c);
             r->method = QStringLiteral("zip");
             // The two lists run in parallel: the first type belongs to the first name, so "THM"
             // goes with "a" and "LVO" with "b". They are sent as two separate arrays in the same
             // order.
             r->fileType = {QStringLiteral("THM"), QStringLiteral("LVO")};
             r->fileName = {QStringLiteral("a"), QStringLiteral("b")};
             r->skipOnError = true;
             return r;
         },
         obj(R"({"method":"zip","fileType":["THM","LVO"],"fileName":["a","b"],"skipOnError":true})"), true, {},
         "PK-not-json", nullptr},
        {"sysFiles", "POST", "/api/v1/fs/sysfiles",
         [](kprestclient::IHttpClient* c) {
             // fileType travels in a part called "type", unlike in the image upload, where the
             // part is "fileType". The content path and extension are not set here, and the
             // expected parts do not contain them.
             auto* r = new fs::CPostSysFiles(c);
             r->fileType = QStringLiteral("LMO");
             r->attachedFileName = QStringLiteral("x.lay");
             r->attachedFile = device("<layout/>");
             r->contentId = 4;
             r->categoryId = 9;
             r->contentType = 2;
             r->favorite = true;
             return r;
         },
         {}, false, {"type", "attachedFileName", "attachedFile", "contentId", "categoryId", "contentType", "favorite"},
         R"({"errorCode":0,"updatedFileName":"x_1.lay"})",
         [](CApiBase* b) { QCOMPARE(as<fs::CPostSysFiles>(b)->updatedFileName, QStringLiteral("x_1.lay")); }},
        {"sysFilesPaths", "POST", "/api/v1/fs/sysfiles",
         [](kprestclient::IHttpClient* c) {
             // The counterpart of the row before: with a path and an extension set, their two
             // parts appear between categoryId and contentType. Type, file name, both ids, content
             // type and favorite are sent although this row leaves them unset.
             auto* r = new fs::CPostSysFiles(c);
             r->attachedFile = device("x");
             r->contentFilePath = QStringLiteral("p");
             r->contentExt = QStringLiteral("e");
             return r;
         },
         {}, false,
         {"type", "attachedFileName", "attachedFile", "contentId", "categoryId", "contentFilePath", "contentExt",
          "contentType", "favorite"},
         R"({"errorCode":0})", nullptr},
        {"sysFilesUpdate", "POST", "/api/v1/fs/sysfilesforupdate",
         [](kprestclient::IHttpClient* c) {
             // An update sends just three parts, without the ids and flags of the plain upload,
             // and reads the file type back from the reply.
             auto* r = new fs::CPostSysFilesForUpdate(c);
             r->fileType = QStringLiteral("SET");
             r->attachedFileName = QStringLiteral("s.xml");
             r->attachedFile = device("<s/>");
             return r;
         },
         {}, false, {"type", "attachedFileName", "attachedFile"}, R"({"errorCode":0,"updatedFileType":"SET"})",
         [](CApiBase* b) { QCOMPARE(as<fs::CPostSysFilesForUpdate>(b)->updatedFileType, QStringLiteral("SET")); }},
        {"sysFileList", "GET", "/api/v1/fs/sysfilesbytype/type/LMO",
         [](kprestclient::IHttpClient* c) {
             auto* r = new fs::CGetSysFilesByType(c);
             r->fileType = QStringLiteral("LMO");
             return r;
         },
         {}, false, {}, R"({"errorCode":0,"fileList":["b.lay","a.lay"]})",
         [](CApiBase* b) {
             // The list must keep the order of the reply, here "b.lay" before "a.lay".
             QCOMPARE(as<fs::CGetSysFilesByType>(b)->fileList, (QVector<QString> {"b.lay", "a.lay"}));
         }},
        {"sysFileDownload", "GET",
         "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/LVO/path/Custom%2Fmy%20one.lay/conversion/false",
         [](kprestclient::IHttpClient* c) {
             // The folder separator inside the file path is escaped to %2F, so "Custom/my one.lay"
             // fills one segment and the /conversion/false behind it keeps its place. That ending
             // is put there by the request; no input here sets it.
             auto* r = new fs::CGetSysFilesNoConversionByTypeAndPath(c);
             r->fileType = QStringLiteral("LVO");
             r->filePath = QStringLiteral("Custom/my one.lay");
             return r;
         },
         {}, false, {}, R"({"errorCode":0})", nullptr},
        {"pdf", "POST", "/epiapi/analysischarts",
         [](kprestclient::IHttpClient* c) {
             // This upload goes to a path under /epiapi, not /api/v1, and calls the chart number
             // chartNumber in both the member and the part.
             auto* r = new fs::CPostPDFFileByChartNo(c);
             r->chartNumber = QStringLiteral("C1");
             r->attachedFile = device("%PDF-1.4\n");
             r->attachedFileName = QStringLiteral("chart.pdf");
             return r;
         },
         {}, false, {"chartNumber", "attachedFile", "attachedFileName"}, R"({"errorCode":2,"errorMessage":"no"})",
         [](CApiBase* b) {
             // A reply with code 2 must reach the caller with its text, and wire() then expects
             // the finished signal to carry false, because the code is not 0.
             QCOMPARE(as<fs::CPostPDFFileByChartNo>(b)->errorCode, 2);
             QCOMPARE(as<fs::CPostPDFFileByChartNo>(b)->errorMessage, QStringLiteral("no"));
         }},
        {"practices", "GET", "/api/v1/zezedor/practices",
         [](kprestclient::IHttpClient* c) { return new zezedor::CGetPractices(c); }, {}, false, {},
         R"({"errorCode":0,"practice":{"name":"Smile","web":"w","phone":"p","fax":"f","address":"a","state":"s",
             "country":"c","zipcode":"z","clockType":1,
             "logo":{"preferrendLogo":2,"preferredLogo":9,"textLogo":"T","textLogoFontFamily":"Serif",
                     "imageLogo":"iVBORw=="}}})",
         [](CApiBase* b) {
             const zezedor::SPracticeInfo& p = as<zezedor::CGetPractices>(b)->practice;
             QCOMPARE(p.name, QStringLiteral("Smile"));
             QCOMPARE(p.zipCode, QStringLiteral("z"));
             QCOMPARE(p.clockType, 1);
             // The reply holds both spellings of the key, with 2 under "preferrendLogo" and 9
             // under "preferredLogo". The result must be 2: the first spelling is the one read, so
             // correcting it in the reader alone would break this.
             QCOMPARE(p.preferredLogo, 2);
             QCOMPARE(p.textLogoFontFamily, QStringLiteral("Serif"));
             // The logo arrives as Base64 and is stored decoded: the eight characters "iVBORw=="
             // give the four bytes compared here. The explicit length says how many bytes of the
             // literal count.
             QCOMPARE(p.imageLogo, QByteArray("\x89PNG", 4));
         }},
        {"practicesNoLogo", "GET", "/api/v1/zezedor/practices",
         [](kprestclient::IHttpClient* c) { return new zezedor::CGetPractices(c); }, {}, false, {},
         R"({"errorCode":0,"practice":{"logo":{"preferredLogo":9}}})",
         [](CApiBase* b) {
             const zezedor::SPracticeInfo& p = as<zezedor::CGetPractices>(b)->practice;
             // With the key "preferredLogo" alone the value 9 is ignored and the field stays 0,
             // the other half of the spelling rule checked in the row before.
             QCOMPARE(p.preferredLogo, 0);
             QVERIFY(p.imageLogo.isEmpty());
             QVERIFY(p.name.isEmpty());
         }},
        {"controlPoints", "GET", "/api/v1/zezedor/vtostocontrolpoints",
         [](kprestclient::IHttpClient* c) { return new zezedor::CGetVTOSTOControlPoints(c); }, {}, false, {},
         R"({"errorCode":0,"vtostoControlPoints":[{"controlPointLandmarkName":"U1","rotateCenterLandmarkName":"C",
             "affectedLandmarks":[{"name":"a","type":2,"part":1},{"name":"b"}]}]})",
         [](CApiBase* b) {
             const auto& list = as<zezedor::CGetVTOSTOControlPoints>(b)->controlPoints;
             QCOMPARE(list.size(), 1);
             QCOMPARE(list.at(0).rotateCenterLandmarkName, QStringLiteral("C"));
             QCOMPARE(list.at(0).affectedLandmarks.size(), 2);
             QCOMPARE(list.at(0).affectedLandmarks.at(0).type, 2);
             QCOMPARE(list.at(0).affectedLandmarks.at(1).name, QStringLiteral("b"));
             // The second landmark has just a name; its missing part reads as 0 and the entry is
             // kept.
             QCOMPARE(list.at(0).affectedLandmarks.at(1).part, 0);
         }},
        {"vtostoSettings", "GET", "/api/v1/zezedor/vtostosettings",
         [](kprestclient::IHttpClient* c) { return new zezedor::CGetVTOSTOSettings(c); }, {}, false, {},
         R"({"errorCode":0,"vtostoSettings":[{"raceName":"r","raceLabel":"R","className":"I","landmarkName":"A",
             "landmarkLabel":"PtA","softTissueLandmarkMovements":[{"name":"s1","label":"S1","x":0.25,"y":-1.5,
             "userUpdated":true},{"name":"s2","x":2}]}]})",
         [](CApiBase* b) {
             const auto& list = as<zezedor::CGetVTOSTOSettings>(b)->settings;
             QCOMPARE(list.size(), 1);
             QCOMPARE(list.at(0).landmarkLabel, QStringLiteral("PtA"));
             const auto& moves = list.at(0).softTissueLandmarkMovements;
             QCOMPARE(moves.size(), 2);
             QCOMPARE(moves.at(0).name, QStringLiteral("s1"));
             QCOMPARE(moves.at(0).x, 0.25);
             QCOMPARE(moves.at(0).y, -1.5);
             QVERIFY(moves.at(0).userUpdated);
             QCOMPARE(moves.at(1).x, 2.0);
             // A movement without userUpdated reads as false. A record made in code has the
             // opposite default, as the PUT row below shows, so the reader cannot simply leave the
             // member alone.
             QVERIFY(!moves.at(1).userUpdated);
         }},
        {"putVtostoSettings", "PUT", "/api/v1/zezedor/vtostosettings",
         [](kprestclient::IHttpClient* c) {
             auto* r = new zezedor::CPutVTOSTOSettings(c);
             r->raceName = QStringLiteral("Caucasian");
             r->className = QStringLiteral("Class I");
             r->landmarkName = QStringLiteral("UIT");
             zezedor::SSoftTissueMovementInfo a;
             a.name = QStringLiteral("Ls");
             a.label = QStringLiteral("Labrale superius");
             a.x = 0.75;
             a.y = -0.5;
             // Has to be set by hand, because a new record starts with true: the second one below
             // does not touch the flag and is expected to be sent with true.
             a.userUpdated = false;
             zezedor::SSoftTissueMovementInfo b;
             // Only the name is set. The expected body still has all five keys for it, with an
             // empty label and zeros for x and y, so a default value is sent and not left out.
             b.name = QStringLiteral("Sn");
             r->softTissueLandmarkMovements = {a, b};
             return r;
         },
         obj(R"({"raceName":"Caucasian","className":"Class I","landmarkName":"UIT","softTissueLandmarkMovements":[
             {"name":"Ls","label":"Labrale superius","x":0.75,"y":-0.5,"userUpdated":false},
             {"name":"Sn","label":"","x":0,"y":0,"userUpdated":true}]})"),
         true, {}, R"({"errorCode":7,"errorMessage":"refused"})",
         [](CApiBase* b) {
             // A refused write must hand the server's code and text to the caller unchanged.
             QCOMPARE(as<zezedor::CPutVTOSTOSettings>(b)->errorCode, 7);
             QCOMPARE(as<zezedor::CPutVTOSTOSettings>(b)->errorMessage, QStringLiteral("refused"));
         }},
        {"races", "GET", "/api/v1/zezedor/races",
         [](kprestclient::IHttpClient* c) { return new zezedor::CGetRaces(c); }, {}, false, {},
         R"({"errorCode":0,"raceList":[{"name":"a","label":"A","userAdded":true},{}]})",
         [](CApiBase* b) {
             const auto& list = as<zezedor::CGetRaces>(b)->races;
             // The empty object in the list counts as a race with default values, so two entries
             // are expected and not one.
             QCOMPARE(list.size(), 2);
             QVERIFY(list.at(0).userAdded);
             QVERIFY(list.at(1).name.isEmpty() && !list.at(1).userAdded);
         }},
        {"superimpositionList", "GET", "/api/v1/zezedor/superimpositionsp2",
         [](kprestclient::IHttpClient* c) { return new zezedor::CGetSuperimpositionsP2(c); }, {}, false, {},
         R"({"errorCode":0,"superimpositions":[{"name":"SN","label":"S-N"}]})",
         [](CApiBase* b) {
             QCOMPARE(as<zezedor::CGetSuperimpositionsP2>(b)->superimpositions.at(0).label, QStringLiteral("S-N"));
         }},
        {"superimposition", "GET", "/api/v1/zezedor/superimpositions/name/S%20N%20line",
         [](kprestclient::IHttpClient* c) {
             auto* r = new zezedor::CGetSuperimpositions(c);
             // The name is part of the path, and both of its spaces must go out as %20.
             r->name = QStringLiteral("S N line");
             return r;
         },
         {}, false, {},
         R"({"errorCode":0,"superimposition":{"name":"SN","label":"L","order":3,"origin":"S","pointA":"S",
             "pointB":"N","userAdded":true,"guidelines":["g1","g2"],"interestingLandmarks":["A","B"]}})",
         [](CApiBase* b) {
             const auto& s = as<zezedor::CGetSuperimpositions>(b)->superimposition;
             QCOMPARE(s.order, 3);
             QCOMPARE(s.pointB, QStringLiteral("N"));
             QVERIFY(s.userAdded);
             // Both lists of names keep the order they have in the reply.
             QCOMPARE(s.guidelines, (QVector<QString> {"g1", "g2"}));
             QCOMPARE(s.interestingLandmarks, (QVector<QString> {"A", "B"}));
         }},
        {"settingValues", "GET", "/api/v1/settings/settingvalues/section/a%2Fb%2Ac%2Cd",
         [](kprestclient::IHttpClient* c) {
             auto* r = new settings::CGetSettingValues(c);
             // The asterisk and the comma are escaped as well as the slash, to %2A and %2C, though
             // a URL path would allow them bare.
             r->section = QStringLiteral("a/b*c,d");
             return r;
         },
         {}, false, {},
         R"({"errorCode":0,"data":[{"section":"s","key":"k","value":"v","created":"c","updated":"u","comment":"m"}]})",
         [](CApiBase* b) {
             const auto& v = as<settings::CGetSettingValues>(b)->values;
             QCOMPARE(v.size(), 1);
             // The six fields hold six different letters, so joining them checks all at once: two
             // fields read from each other's keys would change the order, and a field not read
             // would shorten the text.
             QCOMPARE(v.at(0).section + v.at(0).key + v.at(0).value + v.at(0).created + v.at(0).updated
                          + v.at(0).comment,
                      QStringLiteral("skvcum"));
         }},
        {"settingValueP2", "GET", "/api/v1/settings/settingvaluesp2/section/%252%2Fx/key/k%2A%251",
         [](kprestclient::IHttpClient* c) {
             auto* r = new settings::CGetSettingValuesP2(c);
             // These values look like the place markers of QString::arg and must still arrive
             // literally. Filling the path with one arg call after another could replace a marker
             // inside a value already put in. The percent sign itself becomes %25, so "%2/x" is
             // sent as "%252%2Fx" and "k*%1" as "k%2A%251".
             r->section = QStringLiteral("%2/x");
             r->key = QStringLiteral("k*%1");
             return r;
         },
         {}, false, {}, R"({"errorCode":0})",
         [](CApiBase* b) { QVERIFY(as<settings::CGetSettingValuesP2>(b)->values.isEmpty()); }},
        {"postSettingsEmpty", "POST", "/api/v1/settings/settingvalues",
         [](kprestclient::IHttpClient* c) { return new settings::CPostSettingValues(c); },
         obj(R"({"data":[]})"), true, {}, R"({"errorCode":0})", nullptr},
        {"postSettings", "POST", "/api/v1/settings/settingvalues",
         [](kprestclient::IHttpClient* c) {
             auto* r = new settings::CPostSettingValues(c);
             // Each entry is given as section, key, value and comment, in that order. The second
             // one's empty comment must still be sent as an empty text.
             r->entries = {{"s1", "k1", "v1", "c1"}, {"s2", "k2", "v2", ""}};
             return r;
         },
         obj(R"({"data":[{"section":"s1","key":"k1","value":"v1","comment":"c1"},
                         {"section":"s2","key":"k2","value":"v2","comment":""}]})"),
         true, {}, R"({"errorCode":0,"errorMessage":""})", nullptr},
        {"deleteSetting", "DELETE", "/api/v1/settings/settingvaluesp2/section/S%201/key/K%2C2",
         [](kprestclient::IHttpClient* c) {
             auto* r = new settings::CDeleteSettingValuesP2(c);
             // The same escaping holds for a delete as for a read: the space in the section
             // becomes %20 and the comma in the key %2C.
             r->section = QStringLiteral("S 1");
             r->key = QStringLiteral("K,2");
             return r;
         },
         {}, false, {}, R"({"errorCode":4,"errorMessage":"missing"})",
         [](CApiBase* b) { QCOMPARE(as<settings::CDeleteSettingValuesP2>(b)->errorCode, 4); }},
        {"securityCode", "POST", "/api/v1/settings/securitycodes",
         [](kprestclient::IHttpClient* c) {
             auto* r = new settings::CPostSecurityCode(c);
             r->securityCode = QStringLiteral("ABCD-1");
             return r;
         },
         obj(R"({"securityCode":"ABCD-1"})"), true, {}, R"({"errorCode":1})",
         [](CApiBase* b) { QCOMPARE(as<settings::CPostSecurityCode>(b)->errorCode, 1); }},
        {"event", "POST", "/api/v1/analytics/eventsr2",
         [](kprestclient::IHttpClient* c) {
             // The request sends just these four texts, and the compared object would differ if it
             // added a key of its own.
             auto* r = new analytics::CPostEventsR2(c);
             r->eventType = QStringLiteral("open");
             r->appName = QStringLiteral("Kalvora");
             r->userName = QStringLiteral("u");
             r->message = QStringLiteral("m");
             return r;
         },
         obj(R"({"eventType":"open","appName":"Kalvora","userName":"u","message":"m"})"), true, {},
         R"({"errorCode":0})", nullptr},
    };
    return table;
}

} // namespace

// All slots share one server and one client, so what one leaves behind is visible to the next. The
// slots that queue their own replies therefore clear the server first, and those that depend on
// whether a record was read before clear the client's seen records too.
class TestRequestClasses : public QObject
{
    Q_OBJECT
private:
    ktest::CRecordingHttpServer m_server;
    // Declared after the server and so destroyed before it; requests hold a pointer to this client
    // and must be gone by then, which is why the slots keep them as locals.
    kprestclient::CHttpClient m_client;

private slots:
    void initTestCase()
    {
        // Content detection reads the shared MIME database of the isolated data folders.
        QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime")));
        // The server is started before its base URL is asked for, and the client must have that
        // URL before a request is sent.
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(QStringLiteral("t0k"));
    }

    void wire_data() { ktest::addCaseRows(cases()); }
    // Sends one row's request and compares first what went over the wire, then what the reply left
    // in the request. The body is judged in one of three ways: as JSON, as multipart, or as
    // absent.
    void wire()
    {
        // The row carries just its position; the case itself holds functions and is looked up in
        // the shared table.
        QFETCH(int, index);
        const SCase& c = cases().at(index);
        std::unique_ptr<CApiBase> request(c.make(&m_client));
        const QVariantList finished = ktest::sendOnce(m_server, request.get(), c.reply);
        // A failed check inside sendOnce() returns from that function alone. Without this test the
        // slot would go on and read a recorded request that may not exist.
        if (QTest::currentTestFailed())
            return;
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, c.method);
        QCOMPARE(r.target, c.target);
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer t0k"));
        if (c.jsonBody) {
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
            // Both sides are compared as parsed objects, so the order of the keys and white space
            // do not count, but a missing or an extra key does.
            QCOMPARE(QJsonDocument::fromJson(r.body).object(), c.body);
        } else if (c.parts.isEmpty()) {
            QVERIFY(r.body.isEmpty());
            QVERIFY(!r.hasHeader("Content-Type"));
        }
        if (!c.parts.isEmpty()) {
            // The boundary is made up for each message, so the header is compared just up to it.
            QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
            QCOMPARE(r.partNames(), c.parts);
            // Parts whose name ends in "File" must be sent with a file name, and others must not:
            // attachedFile needs one, attachedFileName and chartNo must have none. A new file part
            // under a name with another ending would fail here.
            for (const ktest::SRecordedPart& part : r.parts)
                QCOMPARE(part.hasFileName, part.name.endsWith("File"));
        }
        if (c.check) {
            // The check is a function of its own, so a failed QCOMPARE in it returns only to this
            // place and the test state has to be asked again.
            c.check(request.get());
            if (QTest::currentTestFailed())
                return;
        }
        // The flag in the finished signal must agree with the error code the request holds. For
        // "pdf" the reply's code is 2, so false is expected; for "imageList" it is 0, so true.
        QCOMPARE(finished.first().toBool(), request->getErrorCode() == 0);
    }

    // Values of the form fields and file parts of the full image upload.
    void uploadPartValues()
    {
        m_server.clear();
        // Row 6 is "uploadFull". Calling its make function again gives a new request with buffers
        // that have not been read yet.
        std::unique_ptr<CApiBase> request(cases().at(6).make(&m_client));
        // The spy must exist before send(), or a signal that comes early would be missed. No reply
        // is queued in this slot, and the flag in the signal is not looked at: what counts is that
        // the request has been recorded.
        QSignalSpy finished(request.get(), &CApiBase::signalFinished);
        QCOMPARE(request->send(), 0);
        QVERIFY(finished.wait(5000));
        const ktest::SRecordedRequest& r = m_server.last();
        // The caller's numbers 2, 13 and 6 must arrive as the words of the lists that wordLists()
        // covers in part, never as digits.
        QCOMPARE(r.part("eGroupingMode")->body, QByteArray("eX9Mode"));
        QCOMPARE(r.part("eSourceType")->body, QByteArray("eKalvoraSourceType"));
        QCOMPARE(r.part("modality")->body, QByteArray("eDSLR"));
        QCOMPARE(r.part("isImported")->body, QByteArray("true"));
        QCOMPARE(r.part("attachedFile")->body, kPng);
        QCOMPARE(r.part("attachedFile")->contentType, QByteArray("image/png"));
        // The name in the file part's header is not the caller's "a.png", which travels in the
        // separate attachedFileName part.
        QCOMPARE(r.part("attachedFile")->fileName, QByteArray("uploadfile"));
        QCOMPARE(r.part("tagFile")->body, QByteArray("tag"));
        QCOMPARE(r.part("rawFile")->body, QByteArray("raw"));
        // Plain form fields carry no content type; that is kept for the file parts.
        QVERIFY(r.part("chartNo")->contentType.isEmpty());
        // The three letters "tag" are recognised as plain text from their content, as nothing in
        // the request names a type for this file.
        QCOMPARE(r.part("tagFile")->contentType, QByteArray("text/plain"));
    }

    // Downloads with parsing off write the body to the caller's device.
    void downloadsWriteToDevice()
    {
        m_server.clear();
        const QByteArray zip("PK\x03\x04 zip bytes {\"errorCode\":9}", 29);
        m_server.enqueueBytes(200, zip);
        fs::CPostMultiFilesInOne request(&m_client);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // The device is opened first and handed over before send(), so it is in place when the
        // first bytes of the body arrive.
        QVERIFY(request.setOutputDevice(&out));
        QSignalSpy finished(&request, &CApiBase::signalFinished);
        QCOMPARE(request.send(), 0);
        QVERIFY(finished.wait(5000));
        QVERIFY(finished.first().first().toBool());
        QCOMPARE(out.data(), zip);
        // The body spells out an error code of 9, which must not find its way into the request: a
        // downloaded body is data, not a report.
        QCOMPARE(request.getErrorCode(), 0);
    }

    // Only the imaging server's own JSON error report on a 404 is its "none";
    // a 404 a web server in front of it sends could not be read. A download's
    // 404 leaves the caller's device empty, whatever its body.
    void notFoundOnlyInTheServersWords_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // Tells whether the answer counts as the server's word that the record does not exist.
        // Where it is false, the same read must come out as unreadable.
        QTest::addColumn<bool>("none");
        const QByteArray html = "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1>"
                                "<hr><address>nginx</address></body></html>";
        // To count as "none", an answer needs the status 404, a JSON content type, an object as
        // its body and a number under errorCode, and each row that expects false breaks at least
        // one of these. The text row with the report fails on its type alone, the 500 row on its
        // status alone. A charset after the content type does no harm, as the last row shows.
        const QList<std::tuple<const char*, int, QByteArray, QByteArray, bool>> replies = {
            {"bare 404", 404, QByteArray(), QByteArray(), false},
            {"bare 404 said JSON", 404, "application/json", QByteArray(), false},
            {"HTML 404", 404, "text/html", html, false},
            {"HTML 404 said JSON", 404, "application/json", html, false},
            {"text 404", 404, "text/plain", "404 Not Found", false},
            {"text 404 with the report", 404, "text/plain", R"({"errorCode":404})", false},
            {"JSON 404 without errorCode", 404, "application/json", R"({"error":"not found"})", false},
            {"JSON 404 with a text errorCode", 404, "application/json", R"({"errorCode":"404"})", false},
            {"JSON 404 list", 404, "application/json", R"([{"errorCode":404}])", false},
            {"500 with the report", 500, "application/json", R"({"errorCode":500,"errorMessage":"Not found"})", false},
            {"the server's 404", 404, "application/json; charset=utf-8",
             R"({"errorCode":404,"errorMessage":"No practice record"})", true}};
        // Each of the eleven replies is tried with four kinds of read, three of records and one of
        // a file, which makes 44 rows. The request's name leads the row name, so that a failure
        // tells which read was judged wrongly.
        for (const char* request : {"practices", "hours", "chairs", "download"})
            for (const auto& [name, status, type, body, none] : replies)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(request), QLatin1String(name))))
                    << QByteArray(request) << status << type << body << none;
    }
    void notFoundOnlyInTheServersWords()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, none);
        m_server.clear();
        // A session that has not read these records yet.
        m_client.seenRecords()->clear();
        ktest::SScriptedReply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = contentType;
        m_server.enqueue(reply);
        // Held by its base class, so that the checks below are the same for all four reads.
        std::unique_ptr<CApiBase> read;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        if (request == "practices") {
            read.reset(new zezedor::CGetPractices(&m_client));
        } else if (request == "hours") {
            read.reset(new zezedor::CGetPracticeHours(&m_client));
        } else if (request == "chairs") {
            read.reset(new zezedor::CGetPracticeChairs(&m_client));
        } else {
            auto* download = new fs::CGetFilesByTypeAndPath(&m_client);
            download->type = QStringLiteral("OTG");
            download->path = QStringLiteral("a.kavrtag");
            // Only the download writes to the device; for the three record reads it stays empty in
            // any case.
            QVERIFY(download->setOutputDevice(&out));
            read.reset(download);
        }
        QSignalSpy finished(read.get(), &CApiBase::signalFinished);
        QCOMPARE(read->send(), 0);
        QVERIFY(finished.wait(5000));
        // Even the server's own "none" finishes with false. A caller who looks at the flag alone
        // cannot tell a missing record from a failed read and has to ask readState().
        QVERIFY(!finished.first().first().toBool());
        QCOMPARE(read->isServersNotFound(), none);
        QCOMPARE(read->readState().isNone(), none);
        // In these rows none and unreadable exclude each other: a failed read is exactly one of
        // the two.
        QCOMPARE(read->readState().isUnreadable(), !none);
        bool made = false;
        // The function passed in must run when the state is "none" and at no other time. Code that
        // creates a missing record can hang on this call, so running it after a mere web server
        // error would put a new record over one that exists.
        read->readState().ifNone([&](const kprestclient::CServerNone&) { made = true; });
        QCOMPARE(made, none);
        // The device is checked for the 404 rows alone; the rows with status 500 make no statement
        // about it.
        if (status == 404)
            QCOMPARE(out.data(), QByteArray());
    }

    // A refusal every later try gets too is only the imaging server's own
    // report on a 4xx answer other than 401, 404, 408 and 429; the report's
    // content type and body are judged as for its "none". A read and a
    // delete alike.
    void refusalForGoodOnlyInTheServersWords_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // True where sending the same request again would bring the same answer, so that giving up
        // is right.
        QTest::addColumn<bool>("refused");
        const QByteArray json = "application/json; charset=utf-8";
        // The first three rows are real refusals: status 409, 400 and 403 with the server's
        // report. The next three keep the status 409 but spoil the report, by its type, its
        // absence or its missing errorCode. The last six have a proper report, but a status that
        // is left out of the rule, among them 500 and 503, which are not 4xx at all.
        const QList<std::tuple<const char*, int, QByteArray, QByteArray, bool>> replies = {
            {"the server's 409", 409, json, R"({"errorCode":409,"errorMessage":"Holds contents"})", true},
            {"the server's 400", 400, json, R"({"errorCode":400,"errorMessage":"Bad"})", true},
            {"the server's 403", 403, json, R"({"errorCode":403,"errorMessage":"No right"})", true},
            {"HTML 409", 409, "text/html", "<html><body>Conflict</body></html>", false},
            {"bare 409", 409, QByteArray(), QByteArray(), false},
            {"JSON 409 without errorCode", 409, json, R"({"error":"conflict"})", false},
            {"the server's 401", 401, json, R"({"errorCode":401})", false},
            {"the server's 404", 404, json, R"({"errorCode":404})", false},
            {"the server's 408", 408, json, R"({"errorCode":408})", false},
            {"the server's 429", 429, json, R"({"errorCode":429})", false},
            {"the server's 500", 500, json, R"({"errorCode":500})", false},
            {"the server's 503", 503, json, R"({"errorCode":503})", false}};
        // Twelve replies for a read and for a delete give 24 rows; both kinds of request must
        // judge the same reply alike.
        for (const char* request : {"practices", "delete"})
            for (const auto& [name, status, type, body, refused] : replies)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(request), QLatin1String(name))))
                    << QByteArray(request) << status << type << body << refused;
    }
    void refusalForGoodOnlyInTheServersWords()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        m_server.clear();
        ktest::SScriptedReply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = contentType;
        // A 401 is tried once more with a new token: refused again.
        m_server.enqueue(reply);
        // Both copies are queued for every row, whatever its status. Where one answer is enough
        // the other is left over, and the clear() at the start of the next row keeps it from
        // answering a later request.
        m_server.enqueue(reply);
        std::unique_ptr<CApiBase> sent;
        if (request == "practices") {
            sent.reset(new zezedor::CGetPractices(&m_client));
        } else {
            auto* remove = new fs::CDeleteFilesByTypeAndPath(&m_client);
            remove->type = QStringLiteral("OTG");
            remove->path = QStringLiteral("a.kavrtag");
            // The pointer to the derived class is needed just to set type and path; from here on
            // the base class owns and deletes the request.
            sent.reset(remove);
        }
        QSignalSpy finished(sent.get(), &CApiBase::signalFinished);
        QCOMPARE(sent->send(), 0);
        QVERIFY(finished.wait(5000));
        QVERIFY(!finished.first().first().toBool());
        QCOMPARE(sent->isServersRefusal(), refused);
        // The two judgements are tied one way: a "not found" is allowed with status 404 alone. The
        // row "the server's 404" passes this line either way, as its status satisfies the second
        // half.
        QVERIFY(!sent->isServersNotFound() || status == 404);
    }

    // A record read in this session is not taken for absent on a later
    // "none" of the server's: that read could not be read. A delete of it
    // from here makes the server's "none" count again.
    void noneOfARecordSeenIsUnreadable()
    {
        m_server.clear();
        // The client is shared with the slots before this one, so the test starts with no record
        // marked as seen. Only its own first download may mark this one.
        m_client.seenRecords()->clear();
        const QByteArray report = R"({"errorCode":404,"errorMessage":"File not found"})";
        // The four replies are used up in the order of the requests below: a download that works,
        // a download answered 404, the delete, and a last download answered 404. Another request
        // put in between would shift all the later answers.
        m_server.enqueueBytes(200, "<KalvoraTag/>");
        m_server.enqueueBytes(404, report, "application/json");
        m_server.enqueueBytes(200, R"({"errorCode":0})", "application/json");
        m_server.enqueueBytes(404, report, "application/json");
        // Keeps the buffers alive until the slot ends, longer than the requests, which end with
        // each call of the function below. Holding them by pointer means that a growing vector
        // does not move a buffer whose address a request was given.
        std::vector<std::unique_ptr<QBuffer>> outs;
        // Downloads the named file on a fresh request and device and returns how the read came
        // out. If sending fails or no signal comes within five seconds, a default state is
        // returned, and the checks on the results have to catch it.
        const auto download = [&](const QString& name) {
            auto read = std::make_unique<fs::CGetFilesByTypeAndPath>(&m_client);
            read->type = QStringLiteral("OTG");
            read->path = name;
            outs.push_back(std::make_unique<QBuffer>());
            outs.back()->open(QIODevice::WriteOnly);
            read->setOutputDevice(outs.back().get());
            QSignalSpy finished(read.get(), &CApiBase::signalFinished);
            if (read->send() != 0 || !finished.wait(5000))
                return kprestclient::CReadState();
            return read->readState();
        };
        // This successful read is what makes the difference: it marks the record as seen in the
        // client.
        QVERIFY(download(QStringLiteral("a.kavrtag")).isFound());
        const kprestclient::CReadState again = download(QStringLiteral("a.kavrtag"));
        // The answer is the same proper 404 report that counts as "none" in
        // notFoundOnlyInTheServersWords(), but for a record just read it must not be believed.
        QVERIFY(again.isUnreadable());
        // ifNone() returns whether it ran the function; here it must not have done so.
        QVERIFY(!again.ifNone([](const kprestclient::CServerNone&) {}));

        // Type and path are the same as in the downloads. That is how the delete is matched to the
        // record seen before; another name would leave the mark in place.
        fs::CDeleteFilesByTypeAndPath remove(&m_client);
        remove.type = QStringLiteral("OTG");
        remove.path = QStringLiteral("a.kavrtag");
        QSignalSpy removed(&remove, &CApiBase::signalFinished);
        QCOMPARE(remove.send(), 0);
        QVERIFY(removed.wait(5000));
        QCOMPARE(m_server.last().method, QByteArray("DELETE"));
        QCOMPARE(m_server.last().path, QByteArray("/api/v1/fs/filesbytypeandpath/type/OTG/path/a.kavrtag"));
        // The second 404 has the very same bytes as the first. Only the successful delete in
        // between turns the outcome from unreadable to none.
        QVERIFY(download(QStringLiteral("a.kavrtag")).isNone());
    }

    // Each row gives a word and its number in one of two lists, with -1 for a word the list does
    // not hold. First and last words are included, so a list shifted by one entry is noticed.
    void wordLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("value");
        QTest::newRow("source-kalvora") << "source" << "eKalvoraSourceType" << 13;
        // 0 is a real entry of the list, so callers must test for a negative number, not for zero,
        // to find an unknown word.
        QTest::newRow("source-first") << "source" << "eUnknownSourceType" << 0;
        QTest::newRow("source-last") << "source" << "e3rdPartySourceType" << 17;
        QTest::newRow("source-empty") << "source" << "" << -1;
        // Words are compared with their case, so the lower-case form of a known word is unknown.
        QTest::newRow("source-case") << "source" << "ekalvorasourcetype" << -1;
        QTest::newRow("image-cephalo") << "image" << "eCephalo" << 1;
        QTest::newRow("image-any") << "image" << "eAnyModality" << 15;
        QTest::newRow("image-unknown") << "image" << "Cephalo" << -1;
        // A leading blank is not trimmed away; the word must match exactly.
        QTest::newRow("image-blank") << "image" << " eCephalo" << -1;
    }
    void wordLists()
    {
        QFETCH(QString, list);
        QFETCH(QString, word);
        QFETCH(int, value);
        const bool source = list == QLatin1String("source");
        // The column picks the list, and the same lookup is asked in both directions below.
        QCOMPARE(source ? sourceTypeFromName(word) : imageTypeFromName(word), value);
        // A known number must lead back to the same word. For -1 there is no word, and the result
        // must be an empty text rather than a read outside the list.
        if (value >= 0)
            QCOMPARE(source ? sourceTypeName(value) : imageTypeName(value), word);
        else
            QVERIFY((source ? sourceTypeName(value) : imageTypeName(value)).isEmpty());
        // The grouping modes are checked by number alone and without a column, so these two lines
        // repeat with each row. 2 is the mode that "uploadFull" sends.
        QCOMPARE(groupingModeName(2), QStringLiteral("eX9Mode"));
        QVERIFY(groupingModeName(-1).isEmpty());
    }
};

KALVORA_TEST_GUILESS_MAIN(TestRequestClasses)
#include "test_requestclasses.moc"
