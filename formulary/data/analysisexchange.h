#pragma once
// The analysis exchange file: one analysis with the guidelines, measurements
// (with their standard values) and landmarks it depends on, as XML. Here are
// the value conversions that writing and reading share, and the writer.

#include "boundedpicture.h"
#include "clandmark.h"
#include "cstandarddata.h"
#include "sformulaparam.h"

#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QVector>

class QIODevice;

namespace kalvora {
class CAnalysisData;
}

namespace formulary {
namespace exchange {

// Booleans: "true"/"false"; read true only for "true" in any case.
QString boolText(bool value);
bool readBool(const QString& text);
// Floats in the general form with six significant digits (0.3937, 1000,
// 1.23457e+06, 1e-05); a text that is no number reads as 0.
QString floatText(float value);
float readFloat(const QString& text);
// Images as Base64 of their PNG encoding, empty for an empty image. Read are
// PNG, JPEG, GIF and BMP. A picture that decodes wider or higher than
// kMaxDescriptionImageSide (for a GIF its logical screen counts), that would
// take `pixels` (the file's count so far, when given) past
// kMaxExchangeFilePixels, or that is in another format is not decoded: the
// result is null and refusal (when given) says why; text that is no picture
// reads as null.
constexpr int kMaxDescriptionImageSide = kalvora::kMaxPictureSide;
// 64 megapixels for all pictures of one file: a file carries one analysis with
// its few hundred definitions, whose pictures are shown at 240 x 240; even 300
// of 460 x 460 pixels stay below.
constexpr qint64 kMaxExchangeFilePixels = Q_INT64_C(64) * 1024 * 1024;
QString imageToBase64(const QImage& image);
QImage base64ToImage(const QString& text, QString* refusal = nullptr, qint64* pixels = nullptr);
// Parameter lists as compact JSON: [{"landmark":"S"},{"measurement":"SNA"}];
// an empty list is empty text.
QString paramsText(const QVector<kalvora::SFormulaParam>& params);
QVector<kalvora::SFormulaParam> readParams(const QString& text);
// Value lists joined by "|"; read with empty pieces kept ("1||2" is 1, 0, 2).
QString valueListText(const QVector<float>& values);
QVector<float> readValueList(const QString& text);
// Display information as compact JSON; anything else reads as {}.
QString dispInfoText(const QJsonObject& info);
QJsonObject readDispInfo(const QString& text);
// Codes: guideline type "L"/"A", dental-age type "C"/"H", gender "M"/"F"/"O",
// landmark type "HL", "SL", "KO", "SO", "CL".
QString guidelineTypeCode(int type);
int readGuidelineType(const QString& code);
QString dentalAgeCode(kalvora::EDentalAgeType type);
kalvora::EDentalAgeType readDentalAge(const QString& code);
QString genderCode(kalvora::EGender gender);
kalvora::EGender readGender(const QString& code);
QString landmarkTypeCode(kalvora::CLandmark::ELandmarkType type);
// False for an unknown code (then `type` is left alone).
bool readLandmarkType(const QString& code, kalvora::CLandmark::ELandmarkType* type);

// Writes the analysis `analysisName` of `modality` with what it depends on.
// False (nothing written) when the modality has no such analysis.
bool writeAnalysis(const kalvora::CAnalysisData& data, const QString& modality, const QString& analysisName,
                   QIODevice* device);

} // namespace exchange
} // namespace formulary

#include <memory>
#include <vector>

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {
class ADefinition;
class CGuideline;
class CMeasurement;
}

namespace formulary {
namespace exchange {

// Everything an exchange file holds, read and checked in full.
struct SExchangeMember
{
    QString name;
    QJsonObject dispInfo;
};

struct SExchangeGroup
{
    QString name;
    QVector<SExchangeMember> members;
};

// The fields a definition's entry in the file holds, one bit each. An update
// of a definition the server already has writes these and keeps the rest.
enum ECarriedField : unsigned {
    eCarriesLabel = 1u << 0,
    eCarriesUserAdded = 1u << 1,
    eCarriesShortName = 1u << 2,
    eCarriesBitmask = 1u << 3,
    eCarriesType = 1u << 4,
    eCarriesDescription = 1u << 5,
    eCarriesDescriptionImage = 1u << 6,
    eCarriesFormulaName = 1u << 7,
    eCarriesParams = 1u << 8,
    eCarriesStarting = 1u << 9,
    eCarriesEnding = 1u << 10
};

struct SExchangeFile
{
    QString modality;
    QString name;
    QString label;
    bool userAdded = false;
    // In file order, a definition the file carries twice included.
    std::vector<std::unique_ptr<kalvora::CLandmark>> landmarks;
    std::vector<std::unique_ptr<kalvora::CGuideline>> guidelines;
    std::vector<std::unique_ptr<kalvora::CMeasurement>> measurements;
    QVector<SExchangeGroup> groups;
    // ECarriedField bits of each definition above.
    QHash<const kalvora::ADefinition*, unsigned> carried;
};

enum EReadResult { eReadFailed = 0, eReadDone = 1, eReadOldVersion = 3 };

// Reads the whole file: well-formed to its end, root `Analysis` with
// version "2", every definition named. On failure `reason` says why.
// The definitions are made with `client` for sending them later.
EReadResult readAnalysisFile(QIODevice* device, kprestclient::CHttpClient* client, SExchangeFile* file,
                             QString* reason);

} // namespace exchange
} // namespace formulary
