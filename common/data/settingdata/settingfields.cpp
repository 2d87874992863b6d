/*
 * Maps settings objects to XML and back through tables of rows, where a row pairs an element name
 * with functions that read it, write it and give its value as text. Small builders make the rows
 * from getter and setter pointers, and inPart lifts the rows of a held part to rows of the object
 * that holds it. Both tables are built once and then shared. The sharing table is also flattened
 * into leaves with slash-joined paths, which serve to look up and compare single values. The same
 * paths choose which elements patchSharingDocument rewrites inside stored text, so that the text
 * around them stays as it was.
 */
#include "settingfields.h"

#include "cstringcipherhandle.h"
#include "realtext.h"
#include "settings/csettingdata.h"
#include "settingkeys.h"
#include "settinggraphic.h"
#include "xmlnesting.h"

#include <QCoreApplication>
#include <QXmlStreamWriter>

namespace kalvora {
namespace settingfields {

using namespace settingkeys;
using namespace settinggraphic;
using CS = CSharingSettingData;

namespace {

// Leaves the reader on the end tag of the element it stood on. A child element inside raises an
// error on the reader, and after that the reader delivers nothing more from the document.
QString readText(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
}

// Case and surrounding blanks do not count, so " TRUE " is true. Any other text is false,
// including "1", "yes" and an empty element.
bool isTrue(const QString& text)
{
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A row whose element holds one text: how the text sets the group, how the group gives it.
template <class G>
SField<G> textRow(const QString& element, std::function<void(G&, const QString&)> fromText,
                  std::function<QString(const G&)> toText)
{
    // The last two initialisers are the row's value and its children. The value is the very text
    // that is written, so comparing two values compares what would be stored.
    return {element,
            [fromText](G& group, QXmlStreamReader& reader) { fromText(group, readText(reader)); },
            [element, toText](const G& group, QXmlStreamWriter& writer) {
                writer.writeTextElement(element, toText(group));
            },
            toText,
            {}};
}

// The element a row writes, as text: the value of a row written whole.
template <class G>
std::function<QString(const G&)> asWritten(std::function<void(const G&, QXmlStreamWriter&)> write)
{
    return [write](const G& group) {
        QString text;
        // No document start is written, so the text is a bare element without an XML declaration.
        // elementText relies on this to insert the result into the middle of a stored document.
        QXmlStreamWriter writer(&text);
        write(group, writer);
        return text;
    };
}

// A row whose element is written whole from one value (a list).
template <class G>
SField<G> wholeRow(const QString& element, std::function<void(G&, QXmlStreamReader&)> read,
                   std::function<void(const G&, QXmlStreamWriter&)> write)
{
    // The value of such a row is its element as XML text, so two lists are equal when they hold
    // the same entries in the same order.
    return {element, read, write, asWritten<G>(write), {}};
}

// ---- builders: flag, number, decimal, text, choice, list, cipher, group, child

template <class G, class R, class A>
SField<G> flag(const QString& element, R (G::*get)() const, void (G::*set)(A))
{
    // flagText writes the two words that isTrue tells apart, so a flag survives writing and
    // reading.
    return textRow<G>(
        element, [set](G& g, const QString& text) { (g.*set)(isTrue(text)); },
        [get](const G& g) { return flagText((g.*get)()); });
}

// The getter's return type and the setter's parameter type are deduced apart, so a getter that
// returns a value can be paired with a setter that takes a const reference.
template <class G, class R, class A>
SField<G> number(const QString& element, R (G::*get)() const, void (G::*set)(A))
{
    // toInt gives 0 for text that is no whole number or does not fit an int, and that 0 is set
    // like any other value: "12" sets 12, while "12.5" and an empty element set 0.
    return textRow<G>(
        element, [set](G& g, const QString& text) { (g.*set)(text.toInt()); },
        [get](const G& g) { return QString::number((g.*get)()); });
}

// toFloat expects a decimal point whatever the system locale is: "0.5" sets 0.5, while "0,5" does
// not convert and sets 0.
template <class G, class R, class A>
SField<G> decimal(const QString& element, R (G::*get)() const, void (G::*set)(A))
{
    return textRow<G>(
        element, [set](G& g, const QString& text) { (g.*set)(text.toFloat()); },
        [get](const G& g) { return shortestRealText((g.*get)()); });
}

// The text is set as it stands in the element, blanks included; only passwords are trimmed, in
// their own builder.
template <class G, class R, class A>
SField<G> text(const QString& element, R (G::*get)() const, void (G::*set)(A))
{
    return textRow<G>(
        element, [set](G& g, const QString& value) { (g.*set)(value); },
        [get](const G& g) { return QString((g.*get)()); });
}

// An enumerated setting through its word table; an unknown word gives the fallback.
template <class G, class E>
SField<G> choice(const QString& element, E (G::*get)() const, void (G::*set)(E),
                 E (*fromWord)(const QString&, const E&), QString (*toWord)(const E&, const QString&), E fallback)
{
    // fromWord gets the fallback for a word it does not know. In the other direction toWord gets
    // an empty text as its fallback, so a value without a word is written as an empty element.
    return textRow<G>(
        element, [set, fromWord, fallback](G& g, const QString& word) { (g.*set)(fromWord(word, fallback)); },
        [get, toWord](const G& g) { return toWord((g.*get)(), QString()); });
}

template <class G, class L, class A>
SField<G> list(const QString& element, const QString& child, L (G::*get)() const, void (G::*set)(A))
{
    // The setter is called once, after the loop, with the complete list. An element without
    // matching children therefore replaces the earlier list with an empty one instead of leaving
    // it alone.
    return wholeRow<G>(element,
            [child, set](G& g, QXmlStreamReader& reader) {
                QList<QString> values;
                while (reader.readNextStartElement()) {
                    // A child with another name has to be skipped whole. Otherwise the next
                    // readNextStartElement would step into it and take its end tag for the end of
                    // the list, and the entries after it would be lost.
                    if (reader.name() == child)
                        values.append(readText(reader));
                    else
                        reader.skipCurrentElement();
                }
                (g.*set)(values);
            },
            [element, child, get](const G& g, QXmlStreamWriter& writer) {
                writer.writeStartElement(element);
                for (const QString& value : (g.*get)())
                    writer.writeTextElement(child, value);
                writer.writeEndElement();
            });
}

// What a password text that is not cipher text reads as: nothing, or the
// text as it stands (older files held the password in plain text).
enum class ECipherFallback { eEmpty, eAsWritten };

// The shared settings are the clinic's: their secrets decipher with the
// clinic's key (or this installation's earlier key). Cipher text that
// deciphers with neither is not set here, never taken as the password.
QString decipherPassword(const QString& text, ECipherFallback fallback)
{
    const QString cipherText = text.trimmed();
    // An empty element means that no password is set, so it is answered before any deciphering is
    // tried.
    if (cipherText.isEmpty())
        return QString();
    QString plain;
    if (decipherClinicValue(cipherText, plain) == CStringCipherHandle::eSuccess)
        return plain;
    // Reached only when deciphering failed. With eAsWritten, a text that looksEnciphered rejects
    // is itself the password; with eEmpty the same text gives nothing.
    if (fallback == ECipherFallback::eAsWritten && !looksEnciphered(cipherText))
        return cipherText;
    return QString();
}

// Trimmed and enciphered with the clinic's key; empty when empty or when
// enciphering fails.
QString encipherPassword(const QString& password)
{
    // The cipher row's value trims in the same way, so blanks around a password are neither stored
    // nor counted as a change.
    const QString plain = password.trimmed();
    QString cipherText;
    // A failure comes back as an empty text, which the row's writer cannot tell from an empty
    // password. That is why unencipherableSecrets and patchSharingDocument try the enciphering
    // themselves.
    if (!plain.isEmpty() && encipherClinicValue(plain, cipherText) != CStringCipherHandle::eSuccess)
        cipherText.clear();
    return cipherText;
}

// A password kept enciphered; a text that does not decipher gives the fallback.
template <class G, class R, class A>
SField<G> cipher(const QString& element, R (G::*get)() const, void (G::*set)(A), ECipherFallback fallback)
{
    // textRow would make the cipher text the row's value as well, so the value is replaced below
    // while read and write stay as built here.
    SField<G> row = textRow<G>(
        element, [set, fallback](G& g, const QString& value) { (g.*set)(decipherPassword(value, fallback)); },
        [get](const G& g) { return encipherPassword((g.*get)()); });
    // Compared in clear: the cipher text differs at every write.
    row.value = [get](const G& g) { return QString((g.*get)()).trimmed(); };
    // The mark by which the checks before patching find this row. inPart has to carry it over, or
    // a password inside a part would escape those checks.
    row.secret = true;
    return row;
}

// An element whose children are more rows of the same group.
template <class G>
SField<G> group(const QString& element, const QVector<SField<G>>& rows)
{
    // The rows are captured by copy because this row outlives the local vectors it is built from.
    // The value stays empty and the rows are given again as children, which is how the tree walks
    // below tell a group from a leaf.
    return {element, [rows](G& g, QXmlStreamReader& reader) { readFields(reader, g, rows); },
            [element, rows](const G& g, QXmlStreamWriter& writer) {
                writer.writeStartElement(element);
                writeFields(writer, g, rows);
                writer.writeEndElement();
            },
            {},
            std::vector<SField<G>>(rows.cbegin(), rows.cend())};
}

// One row of a part the group holds, as a row of the group.
template <class G, class C>
SField<G> inPart(const C* (G::*get)() const, const SField<C>& row)
{
    // Reading goes through a group that is not const, so its part is not either.
    SField<G> mapped {row.element,
                      [get, read = row.read](G& g, QXmlStreamReader& reader) {
                          // The cast is sound only while the part itself is not a const object, as
                          // with a part owned by the settings that are being read into.
                          read(*const_cast<C*>((g.*get)()), reader);
                      },
                      [get, write = row.write](const G& g, QXmlStreamWriter& writer) { write(*(g.*get)(), writer); },
                      {},
                      {},
                      row.secret};
    // A group row has no value. Wrapping the empty function would give a function that tests as
    // set but throws when called, so the mapped value stays empty too.
    if (row.value)
        mapped.value = [get, value = row.value](const G& g) { return value(*(g.*get)()); };
    // The mapped read and write already reach the children through the original row. The children
    // are mapped as well because collectLeaves and patchRows walk them one by one.
    for (const SField<C>& child : row.children)
        mapped.children.push_back(inPart(get, child));
    return mapped;
}

// The rows of a part the group holds, as rows of the group.
template <class G, class C>
QVector<SField<G>> inPart(const C* (G::*get)() const, const QVector<SField<C>>& rows)
{
    // Keeps the order of the rows, which is also the order in which collectLeaves later lists
    // them.
    QVector<SField<G>> mapped;
    for (const SField<C>& row : rows)
        mapped.append(inPart(get, row));
    return mapped;
}

// An element whose children are the rows of a part the group holds.
template <class G, class C>
SField<G> child(const QString& element, const C* (G::*get)() const, const QVector<SField<C>>& rows)
{
    // The rows are mapped first, so the group reads and writes the outer object and each mapped
    // row fetches the part through the getter.
    return group<G>(element, inPart(get, rows));
}

// A row the writer leaves out unless the condition holds; the reader always takes it.
template <class G>
SField<G> writtenWhen(bool (*condition)(const G&), SField<G> row)
{
    // The old write function is copied into the new one before the assignment replaces it. read,
    // value and children stay untouched, so the row still takes the element when a document holds
    // it.
    row.write = [condition, write = row.write](const G& g, QXmlStreamWriter& writer) {
        if (condition(g))
            write(g, writer);
    };
    return row;
}

// ---- drawing styles, presets, lines

// Every child a drawing style may carry, in the order they are written.
QVector<SField<CS::CGraphicProps>> graphicRows(unsigned children)
{
    using P = CS::CGraphicProps;
    // Built once, on the first call. The bit beside a row decides whether a style carries it.
    static const std::pair<unsigned, SField<P>> all[] = {
        {gLineStyle, number(ELE_LINE_STYLE, &P::getLineStyle, &P::setLineStyle)},
        {gSpacing, number(ELE_SPACING, &P::getSpacing, &P::setSpacing)},
        {gStrokeThickness, decimal(ELE_STROKE_THICKNESS, &P::getStrokeThickness, &P::setStrokeThickness)},
        {gStroke, text(ELE_STROKE, &P::getStroke, &P::setStroke)},
        {gStrokeOpacity, decimal(ELE_STROKE_OPACITY, &P::getStrokeOpacity, &P::setStrokeOpacity)},
        {gFill, text(ELE_FILL, &P::getFill, &P::setFill)},
        {gFillColor, text(ELE_FILL_COLOR, &P::getFillColor, &P::setFillColor)},
        {gFillOpacity, decimal(ELE_FILL_OPACITY, &P::getFillOpacity, &P::setFillOpacity)},
        {gFontSize, number(ELE_FONT_SIZE, &P::getFontSize, &P::setFontSize)},
    };
    QVector<SField<P>> rows;
    // The order comes from the table and not from the mask: gFontSize | gSpacing gives the spacing
    // row first and the font size row second.
    for (const auto& [bit, row] : all) {
        if (children & bit)
            rows.append(row);
    }
    return rows;
}

// The style becomes an element of its own named here, in contrast to the memo in toolsRows, whose
// style rows sit directly among the memo's.
template <class G>
SField<G> graphic(const QString& element, const CS::CGraphicProps* (G::*get)() const, unsigned children)
{
    return child(element, get, graphicRows(children));
}

// A list whose entries carry an index attribute beside their text, which the plain list builder
// has no place for.
SField<CS::CTools> presets(const QString& element)
{
    using T = CS::CTools;
    return wholeRow<T>(element,
            [](T& tools, QXmlStreamReader& reader) {
                QList<CS::CPreset> list;
                while (reader.readNextStartElement()) {
                    if (reader.name() != ELE_PRESET) {
                        // The skip moves to the end of the unknown child, so that the loop goes on
                        // with its next sibling.
                        reader.skipCurrentElement();
                        continue;
                    }
                    CS::CPreset preset;
                    // The attribute must be taken before the text: readText moves the reader to
                    // the end tag, where the attributes are gone.
                    preset.setIndex(reader.attributes().value(ATTR_INDEX).toString());
                    preset.setPreset(readText(reader));
                    list.append(preset);
                }
                // Replaces the whole list, also when the element held no presets.
                tools.setMemoPresetWording(list);
            },
            [element](const T& tools, QXmlStreamWriter& writer) {
                writer.writeStartElement(element);
                for (const CS::CPreset& preset : tools.getMemoPresetWording()) {
                    writer.writeStartElement(ELE_PRESET);
                    writer.writeAttribute(ATTR_INDEX, preset.getIndex());
                    writer.writeCharacters(preset.getPreset());
                    writer.writeEndElement();
                }
                writer.writeEndElement();
            });
}

// Line styles: both attributes are read, the writer gives the one the list is keyed by.
SField<CS::CSimulation> lines(const QString& element, QList<CS::CLine> (CS::CSimulation::*get)() const,
                              void (CS::CSimulation::*set)(QList<CS::CLine>), const QString& attribute)
{
    using S = CS::CSimulation;
    return wholeRow<S>(element,
            [set](S& simulation, QXmlStreamReader& reader) {
                // Fetched once for the whole list, since each line carries the same set of drawing
                // children.
                const QVector<SField<CS::CGraphicProps>> strokes = graphicRows(gStrokes);
                QList<CS::CLine> list;
                while (reader.readNextStartElement()) {
                    if (reader.name() != ELE_LINE) {
                        reader.skipCurrentElement();
                        continue;
                    }
                    CS::CLine line;
                    // Copied out before readFields moves the reader into the line's children. An
                    // absent attribute gives an empty text.
                    const QXmlStreamAttributes attributes = reader.attributes();
                    line.setIndex(attributes.value(ATTR_INDEX).toString());
                    line.setName(attributes.value(ATTR_NAME).toString());
                    // The template argument is named because a CLine is passed where the rows
                    // expect a CGraphicProps; the rows then fill the drawing properties of the
                    // line.
                    readFields<CS::CGraphicProps>(reader, line, strokes);
                    list.append(line);
                }
                (simulation.*set)(list);
            },
            [element, get, attribute](const S& simulation, QXmlStreamWriter& writer) {
                const QVector<SField<CS::CGraphicProps>> strokes = graphicRows(gStrokes);
                writer.writeStartElement(element);
                for (const CS::CLine& line : (simulation.*get)()) {
                    writer.writeStartElement(ELE_LINE);
                    // Any attribute other than ATTR_INDEX gets the line's name as its value, so a
                    // list keyed by something else needs a further case here.
                    writer.writeAttribute(attribute, attribute == ATTR_INDEX ? line.getIndex() : line.getName());
                    writeFields<CS::CGraphicProps>(writer, line, strokes);
                    writer.writeEndElement();
                }
                writer.writeEndElement();
            });
}

// The left side is taken by value and extended, so the vector given by the caller keeps its rows.
template <class G>
QVector<SField<G>> operator+(QVector<SField<G>> head, const QVector<SField<G>>& tail)
{
    head += tail;
    return head;
}

// ---- the sharing document

QVector<SField<CS::CGeneral>> generalRows()
{
    using G = CS::CGeneral;
    return {list(ELE_FAVORITE_CAL_DEVICE, ELE_FAVORITE_DEVICE_NAME, &G::getFavoriteCalDevice,
                 &G::setFavoriteCalDevice)};
}

QVector<SField<CS::CEnvironment>> environmentRows()
{
    using E = CS::CEnvironment;
    // The email password uses eEmpty: a text that does not decipher leaves it empty, unlike the
    // password in serviceRows, which may still be plain text.
    const QVector<SField<E>> email = {
        text(ELE_ADDRESS, &E::getEmailAddress, &E::setEmailAddress),
        text(ELE_PROVIDER, &E::getEmailProvider, &E::setEmailProvider),
        cipher(ELE_PASSWORD, &E::getEmailPassword, &E::setEmailPassword, ECipherFallback::eEmpty),
        text(ELE_NAME, &E::getEmailName, &E::setEmailName),
        text(ELE_USER_SMTP_ADDRESS, &E::getUserSMTPAddress, &E::setUserSMTPAddress),
        number(ELE_USER_SMTP_PORT, &E::getUserSMTPPort, &E::setUserSMTPPort),
        choice(ELE_USER_SMTP_SECURITY, &E::getUserSMTPSecurity, &E::setUserSMTPSecurity, &getESecurity,
               &getESecurity, eSecurityNone),
    };
    const QVector<SField<E>> patientChart = {
        text(ELE_TREATMENT, &E::getDefaultLayoutPatientChartTreatment, &E::setDefaultLayoutPatientChartTreatment),
        text(ELE_HISTORY, &E::getDefaultLayoutPatientChartHistory, &E::setDefaultLayoutPatientChartHistory),
    };
    const QVector<SField<E>> analysisChart = {
        text(ELE_LATERAL, &E::getDefaultLayoutAnalysisChartLateral, &E::setDefaultLayoutAnalysisChartLateral),
        text(ELE_PA, &E::getDefaultLayoutAnalysisChartPA, &E::setDefaultLayoutAnalysisChartPA),
        text(ELE_SMV, &E::getDefaultLayoutAnalysisChartSMV, &E::setDefaultLayoutAnalysisChartSMV),
        text(ELE_MODEL, &E::getDefaultLayoutAnalysisChartModel, &E::setDefaultLayoutAnalysisChartModel),
    };
    // Nested groups lengthen the path: the lateral layout is reached through the environment,
    // default layout, analysis chart and lateral elements, joined by slashes.
    const QVector<SField<E>> defaultLayout = {
        text(ELE_VIEWER, &E::getDefaultLayoutViewer, &E::setDefaultLayoutViewer),
        group(ELE_PATIENT_CHART, patientChart),
        group(ELE_ANALYSIS_CHART, analysisChart),
        text(ELE_CONSULT, &E::getDefaultLayoutConsult, &E::setDefaultLayoutConsult),
    };
    // The two function arguments of a choice are the same overloaded name. The parameter types of
    // choice pick the overload that turns a word into the value and the one that turns the value
    // into a word.
    return {
        text(ELE_LANGUAGE, &E::getLanguage, &E::setLanguage),
        choice(ELE_TOOTH_CODE, &E::getToothCode, &E::setToothCode, &getEToothCode, &getEToothCode, eToothCodeFDI),
        text(ELE_FONT, &E::getFont, &E::setFont),
        choice(ELE_DOSE, &E::getDose, &E::setDose, &getEDoseUnit, &getEDoseUnit, eDoseDGycm2),
        choice(ELE_DENTAL_AGE, &E::getDentalAge, &E::setDentalAge, &getEDentalAge, &getEDentalAge, eChronologicAge),
        number(ELE_IMAGE_SCALE, &E::getImageScale, &E::setImageScale),
        text(ELE_RACE, &E::getRace, &E::setRace),
        flag(ELE_CHART_NUMBERRING, &E::isChartNumbering, &E::setChartNumbering),
        choice(ELE_PATIENT_NAME_OPTION, &E::getPatientNameOption, &E::setPatientNameOption, &getEPatientName,
               &getEPatientName, eLastNameFirstName),
        choice(ELE_DEFAULT_LIST_TYPE, &E::getDefaultListType, &E::setDefaultListType, &getERecentPatientList,
               &getERecentPatientList, static_cast<ERecentPatientList>(0)),
        number(ELE_NUMBER_LIST, &E::getNumberList, &E::setNumberList),
        flag(ELE_AUTOMATICALLY_SELECT_PATIENT, &E::isAutomaticallySelectPatient, &E::setAutomaticallySelectPatient),
        flag(ELE_AUTOMATICALLY_SHOW_PATIENT_IMAGE, &E::isAutomaticallyShowPatientImage,
             &E::setAutomaticallyShowPatientImage),
        group(ELE_EMAIL, email),
        group(ELE_DEFAULT_LAYOUT, defaultLayout),
        list(ELE_FAVORIATE_LAYOUT, ELE_LAYOUT_NAME, &E::getFavoriteLayout, &E::setFavoriteLayout),
        number(ELE_LOGOUT_OPTION, &E::getLogoutOption, &E::setLogoutOption),
        flag(ELE_LOGIN_OPTION, &E::isUseLoginIntro, &E::setUseLoginIntro),
        number(ELE_TOKEN_EXPORED_TIME, &E::getTokenExpiredTime, &E::setTokenExpiredTime),
        number(ELE_LANDMARK_DETECT_MAX_SIZE, &E::getLandmarkDetectImageMaxSize, &E::setLandMarkDetectImageMaxSize),
        number(ELE_THREE_D_PHOTO_CREATE_SCALE_DOWN, &E::get3DPhotoCreateScaleDown, &E::set3DPhotoCreateScaleDown),
        number(ELE_THREE_D_PHOTO_CREATE_SCALE_DOWN_MIN_SIZE, &E::get3DPhotoCreateScaleDownMinSize,
               &E::set3DPhotoCreateScaleDownMinSize),
    };
}

QVector<SField<CS::CView>> viewRows()
{
    using V = CS::CView;
    // These three elements are plain members of CView, so group is enough; child and graphic are
    // needed where a getter hands out a part object.
    const QVector<SField<V>> windowing = {
        number(ELE_TYPE, &V::getWindowingType, &V::setWindowingType),
        number(ELE_WIDTH, &V::getWindowingWidth, &V::setWindowingWidth),
        number(ELE_CENTER, &V::getWindowingCenter, &V::setWindowingCenter),
    };
    const QVector<SField<V>> displayPatientInfo = {
        flag(ELE_DISPLAY_PATIENT_NAME, &V::isDisplayPatientName, &V::setDisplayPatientName),
        flag(ELE_DISPLAY_CHART_NUMBER, &V::isDisplayChartNumber, &V::setDisplayChartNumber),
        flag(ELE_DISPLAY_AGE, &V::isDisplayAge, &V::setDisplayAge),
        flag(ELE_DISPLAY_DATE_OF_BIRTH, &V::isDisplayDateOfBirth, &V::setDisplayDateOfBirth),
        flag(ELE_DISPLAY_GENDER, &V::isDisplayGender, &V::setDisplayGender),
        flag(ELE_DISPLAY_DOCTOR, &V::isDisplayDoctor, &V::setDisplayDoctor),
        flag(ELE_DISPLAY_RACE, &V::isDisplayRace, &V::setDisplayRace),
        flag(ELE_DISPLAY_OCCUPATION, &V::isDisplayOccupation, &V::setDisplayOccupation),
    };
    return {
        group(ELE_WINDOWING, windowing),
        flag(ELE_PATIENT_INFORMATION_ON, &V::isPatientInformationOn, &V::setPatientInformationOn),
        text(ELE_RATIO_ON_SCREEN, &V::getRatioOnScreen, &V::setRatioOnScreen),
        list(ELE_IMPORTED_IMAGES_FROM_SERVER, ELE_MODALITY, &V::getImportedImagesFromServer,
             &V::setImportedImagesFromServer),
        list(ELE_IMAGE_MODALITY_BOX, ELE_MODALITY, &V::getImageModalityBox, &V::setImageModalityBox),
        group(ELE_DISPLAY_PATIENT_INFO, displayPatientInfo),
    };
}

QVector<SField<CS::CTools>> toolsRows()
{
    using T = CS::CTools;
    // The font size here belongs to the measurement as a whole. The styles of angle and length are
    // asked for without gFontSize.
    const QVector<SField<T>> measurement = {
        graphic(ELE_ANGLE, &T::getMeasurementAngle, gLineStyle | gStrokes),
        graphic(ELE_LENGTH, &T::getMeasurementLength, gLineStyle | gStrokes),
        number(ELE_FONT_SIZE, &T::getMeasurementFontSize, &T::setMeasurementFontSize),
        number(ELE_PLACE_OF_DECIMAL, &T::getMeasurementPlaceOfDecimal, &T::setMeasurementPlaceOfDecimal),
    };
    // The memo's own style sits directly in its element, beside its presets.
    const QVector<SField<T>> memo =
        inPart(&T::getMemoGraphicProps, graphicRows(gLineStyle | gStrokes | gFillColor | gFillOpacity))
        + QVector<SField<T>> {
            flag(ELE_USE_PRESET, &T::isMemoUsePreset, &T::setMemoUsePreset),
            presets(ELE_PRESET_WORDING),
        };
    // A tool that needs a further style child gets it by adding the bit to its mask; graphicRows
    // then reads and writes it without a new row here.
    return {
        choice(ELE_FAVORITE_TOOLBAR_GROUP, &T::getFavoriteToolbarGroup, &T::setFavoriteToolbarGroup,
               &getEFavoriteToolbarGroup, &getEFavoriteToolbarGroup, eToolbarGroupNone),
        choice(ELE_MAGNIFY_ENHANCEMENT_TOOL_SIZE, &T::getMagnifyEnhancementToolSize,
               &T::setMagnifyEnhancementToolSize, &getEMagnifierSize, &getEMagnifierSize, eMagnifier200),
        graphic(ELE_GRID, &T::getGrid, gSpacing | gStrokes),
        flag(ELE_SHOW_MEASUREMENT_UNIT, &T::isShowMeasurementUnit, &T::setShowMeasurementUnit),
        group(ELE_MEASUREMENT, measurement),
        graphic(ELE_ANNOTATION, &T::getAnnotation, gLineStyle | gStrokes),
        graphic(ELE_POINTER, &T::getPointer, gStrokes),
        group(ELE_MEMO, memo),
    };
}

QVector<SField<CS::CAnalysis>> analysisRows()
{
    using A = CS::CAnalysis;
    // The masks differ because the shapes do: the tooth carries fill and fill opacity, and the
    // landmark a font size.
    const QVector<SField<A>> tracing = {
        graphic(ELE_LAND_MARK, &A::getTracingLandmark, gStrokes | gFontSize),
        graphic(ELE_GUIDE_LINE, &A::getTracingGuideline, gStrokes),
        graphic(ELE_TOOTH, &A::getTracingTooth, gStrokes | gFill | gFillOpacity),
        graphic(ELE_SOFT_TISSUE, &A::getTracingSoftTissue, gStrokes),
        graphic(ELE_OUT_LINE, &A::getTracingOutline, gStrokes),
        flag(ELE_TRACING_NAME_SHOW, &A::getTracingLandmarkNameOnOff, &A::setTracingLandmarkNameOnOff),
    };
    // One element that holds nothing but a text colour. Under, mean and over share this shape and
    // differ in name and accessors.
    const auto band = [](const QString& element, QString (A::*get)() const, void (A::*set)(const QString&)) {
        return group<A>(element, {text(ELE_TEXT_COLOR, get, set)});
    };
    const QVector<SField<A>> chart = {
        band(ELE_UNDER, &A::getChartUnderTextColor, &A::setChartUnderTextColor),
        band(ELE_MEAN, &A::getChartMeanTextColor, &A::setChartMeanTextColor),
        band(ELE_OVER, &A::getChartOverTextColor, &A::setChartOverTextColor),
        number(ELE_FONT_SIZE, &A::getChartFontSize, &A::setChartFontSize),
    };
    // The font size element appears both here and in the chart group. The two stay distinct
    // because a leaf is known by its full path and not by its element name alone.
    const QVector<SField<A>> report = {
        number(ELE_FONT_SIZE, &A::getAnalysisChartFontSize, &A::setAnalysisChartFontSize),
        flag(ELE_IMAGE_ANALYSIS, &A::getAnalysisChartImageShowAnalysis, &A::setAnalysisChartImageShowAnalysis),
        flag(ELE_IMAGE_XRAY, &A::getAnalysisChartImageShowXray, &A::setAnalysisChartImageShowXray),
        flag(ELE_IMAGE_OTHERS, &A::getAnalysisChartImageShowOtherOverlay, &A::setAnalysisChartImageShowOtherOverlay),
    };
    return {group(ELE_TRACING, tracing), group(ELE_CHART, chart), group(ELE_ANALYSIS_REPORT, report)};
}

QVector<SField<CS::CSimulation>> simulationRows()
{
    using S = CS::CSimulation;
    // Superimposed lines are keyed by index and profilogram lines by name, so each list is written
    // back with its own attribute.
    return {
        group<S>(ELE_VTOSTO, {graphic(ELE_HIDDEN, &S::getVTOSTOHidden, gLineStyle | gStrokes | gFill | gFillOpacity)}),
        lines(ELE_SUPERIMPOSITION, &S::getSuperimposition, &S::setSuperimposition, ATTR_INDEX),
        lines(ELE_PROFILOGRAM, &S::getProfilogram, &S::setProfilogram, ATTR_NAME),
    };
}

QVector<SField<CS::CService>> serviceRows()
{
    using S = CS::CService;
    // Older files hold this password as plain text.
    return {group<S>(ELE_NIMBREL, {
                                      text(ELE_ID, &S::getNIMBRELId, &S::setNIMBRELId),
                                      cipher(ELE_PASSWORD, &S::getNIMBRELPassword, &S::setNIMBRELPassword,
                                             ECipherFallback::eAsWritten),
                                  })};
}

QVector<SField<CS::CPrivacyPolicy>> privacyPolicyRows()
{
    using P = CS::CPrivacyPolicy;
    const QVector<SField<P>> displayOnScreen = {
        flag(ELE_ANONYMIZE_NAME, &P::isUseAnonymizeName, &P::setUseAnonymizeName),
        flag(ELE_ANONYMIZE_GENDER, &P::isUseAnonymizeGender, &P::setUseAnonymizeGender),
        flag(ELE_ANONYMIZE_DATE_OF_BIRTH, &P::isUseAnonymizeDateOfBirth, &P::setUseAnonymizeDateOfBirth),
        flag(ELE_ANONYMIZE_AGE, &P::isUseAnonymizeAge, &P::setUseAnonymizeAge),
        flag(ELE_ANONYMIZE_SOCIAL_ID, &P::isUseAnonymizeSocialID, &P::setUseAnonymizeSocialID),
        flag(ELE_ANONYMIZE_RACE, &P::isUseAnonymizeRace, &P::setUseAnonymizeRace),
        flag(ELE_ANONYMIZE_JOB, &P::isUseAnonymizeJob, &P::setUseAnonymizeJob),
        flag(ELE_ANONYMIZE_MOBILE, &P::isUseAnonymizeMobile, &P::setUseAnonymizeMobile),
        flag(ELE_ANONYMIZE_PHONE, &P::isUseAnonymizePhone, &P::setUseAnonymizePhone),
        flag(ELE_ANONYMIZE_EMAIL, &P::isUseAnonymizeEmail, &P::setUseAnonymizeEmail),
        flag(ELE_ANONYMIZE_ADDRESS, &P::isUseAnonymizeAddress, &P::setUseAnonymizeAddress),
        flag(ELE_ANONYMIZE_ZIP_CODE, &P::isUseAnonymizeZipCode, &P::setUseAnonymizeZipCode),
        flag(ELE_ANONYMIZE_PROFILE_PHOTO, &P::isUseAnonymizeProfilePhoto, &P::setUseAnonymizeProfilePhoto),
    };
    const QVector<SField<P>> anonymize = {
        flag(ELE_ANONYMIZE_EXPORT, &P::isUseAnonymizeExport, &P::setUseAnonymizeExport),
        flag(ELE_ANONYMIZE_SEND_EMAIL, &P::isUseAnonymizeSendEmail, &P::setUseAnonymizeSendEmail),
        flag(ELE_ANONYMIZE_EXPORT_CHART, &P::isUseAnonymizeExportChart, &P::setUseAnonymizeExportChart),
        flag(ELE_ANONYMIZE_PRINT, &P::isUseAnonymizePrint, &P::setUseAnonymizePrint),
    };
    // The main flag is a row like the others: the switches in both groups are read and written
    // whether it is on or off.
    return {
        flag(ELE_USE_PRIVACY_POLICY_SETTING, &P::isUsePrivacyPolicySetting, &P::setUsePrivacyPolicySetting),
        group(ELE_DISPLAY_ON_SCREEN, displayOnScreen),
        group(ELE_ANONYMIZE, anonymize),
    };
}

// ---- the local document

bool writesAnalysisEditPath(const CLocalSettingData::CLocalSelectedPath& paths)
{
    // Only the programs that edit this folder write it, and only once one was
    // chosen: an empty element would be added to files that never had it.
    const QString app = QCoreApplication::applicationName();
    // The names are compared with case, so "kalvora" does not match. The condition is checked at
    // each write and not when the table is built, so a path chosen later is still written.
    return (app == QLatin1String("formulary") || app == QLatin1String("Kalvora"))
           && !paths.getLastAnalysisEditExImPath().isEmpty();
}

QVector<SField<CLocalSettingData::CLocalSelectedPath>> selectedPathRows()
{
    using P = CLocalSettingData::CLocalSelectedPath;
    // Only the analysis edit path is conditional; the other paths are written as empty elements
    // while nothing was chosen.
    return {
        text(ELE_LAST_SELECTED_PATIENT_EXPORT_PATH, &P::getLastPatientExportPath, &P::setLastPatientExportPath),
        text(ELE_LAST_SELECTED_PATIENT_IMPORT_PATH, &P::getLastPatientImportPath, &P::setLastPatientImportPath),
        text(ELE_LAST_SELECTED_CHART_EXPORT_PATH, &P::getLastPDFExportPath, &P::setLastPDFExportPath),
        text(ELE_LAST_SELECTED_CONTENT_PATH, &P::getLastContentPath, &P::setLastContentPath),
        text(ELE_LAST_SELECTED_LOCAL_PATH, &P::getLastLocalPath, &P::setLastLocalPath),
        writtenWhen(&writesAnalysisEditPath, text(ELE_LAST_SELECTED_ANALYSIS_EDIT_PATH,
                                                  &P::getLastAnalysisEditExImPath, &P::setLastAnalysisEditExImPath)),
        text(ELE_LAST_SELECTED_VTOSTO_EXPORT_PATH, &P::getLastVTOSTOExportVideoPath, &P::setLastVTOSTOExportVideoPath),
    };
}

} // namespace

// Built on first use, after the element names exist.
const QVector<SField<CSharingSettingData>>& sharingSettingRows()
{
    // The order here is the order in which the leaves, and with them the changed fields, are
    // listed. A row's element name is part of its path, so renaming one changes the path that
    // callers pass in.
    static const QVector<SField<CS>> rows = {
        child(ELE_GENERAL, &CS::getGeneral, generalRows()),
        child(ELE_ENVIRONMENT, &CS::getEnvironment, environmentRows()),
        child(ELE_VIEW, &CS::getView, viewRows()),
        child(ELE_TOOLS, &CS::getTools, toolsRows()),
        child(ELE_ANALYSIS, &CS::getAnalysis, analysisRows()),
        child(ELE_SIMULATION, &CS::getSimulation, simulationRows()),
        child(ELE_SERVICE, &CS::getService, serviceRows()),
        child(ELE_PRIVACY_POLICTY, &CS::getPrivacyPolicy, privacyPolicyRows()),
    };
    return rows;
}

// Built on first use like the sharing rows. No leaves are derived from this table, so the
// functions that work by path do not cover the local settings.
const QVector<SField<CLocalSettingData>>& localSettingRows()
{
    using L = CLocalSettingData;
    static const QVector<SField<L>> rows = {
        text(ELE_SETTING_LOCATION, &L::getSettingLocation, &L::setSettingLocation),
        group<L>(ELE_SERVER, {
                                 text(ELE_IP_ADDRESS, &L::getServerIPAddress, &L::setServerIPAddress),
                                 number(ELE_PORT, &L::getServerPort, &L::setServerPort),
                             }),
        text(ELE_TAB_ORDER, &L::getTabOrder, &L::setTabOrder),
        text(ELE_LAST_SELECTED_PATH, &L::getLastSelectedPath, &L::setLastSelectedPath),
        text(ELE_LAST_SELECTED_ANALYSIS_LATERAL, &L::getLastSelectedAnalysisLateral, &L::setLastSelectedAnalysisLateral),
        text(ELE_LAST_SELECTED_ANALYSIS_PA, &L::getLastSelectedAnalysisPA, &L::setLastSelectedAnalysisPA),
        text(ELE_LAST_SELECTED_ANALYSIS_SMV, &L::getLastSelectedAnalysisSMV, &L::setLastSelectedAnalysisSMV),
        text(ELE_LAST_SELECTED_ANALYSIS_MODEL, &L::getLastSelectedAnalysisModel, &L::setLastSelectedAnalysisModel),
        text(ELE_LAST_SELECTED_CALENDAR_TYPE, &L::getLastSelectedCalendarType, &L::setLastSelectedCalendarType),
        text(ELE_PATIENT_THUMBNAIL_ZOOM_VALUE, &L::getPatientThumbnailZoomValue, &L::setPatientThumbnailZoomValue),
        flag(ELE_SHOW_MESSAGE_BOX_WHEN_UNCHECK_SHOW_ALL_IMAGE, &L::isShowMessageBoxWhenUncheckShowAllImage,
             &L::setShowMessageBoxWhenUncheckShowAllImage),
        text(ELE_LAST_SELECTED_CAL_EQUIPMENT, &L::getLastSelectedCalEquipment, &L::setLastSelectedCalEquipment),
        flag(ELE_IS_IMPORTED_PATIENT, &L::isImportedPatient, &L::setImportedPatient),
        flag(ELE_IS_IMAGE_PRESENTATION_MODE, &L::isImagePresentationMode, &L::setImagePresentationMode),
        flag(ELE_IMAGE_IMPORT_FROM_SERVER, &L::isImportImageFromServer, &L::setImportImageFromServer),
        flag(ELE_HIDE_IMAGE_IN_RECORDSET, &L::isHideImageInRecordset, &L::setHideImageInRecordset),
        text(ELE_LAST_SELECTED_IMPORT_IMAGE_PATH, &L::getLastImageImportdPath, &L::setLastImageImportdPath),
        flag(ELE_PRINT_ANALYSIS_WITH_CHART, &L::getPrintAnalysisWithChart, &L::setPrintAnalysisWithChart),
        flag(ELE_PRINT_ANALYSIS_WITH_IMAGE, &L::getPrintAnalysisWithImage, &L::setPrintAnalysisWithImage),
        text(ELE_SCAN_IMAGE_VIEWER, &L::getScanImageViewer, &L::setScanImageViewer),
        text(ELE_SCAN_IMAGE_VIEWER_PATH, &L::getScanImageViewerPath, &L::setScanImageViewerPath),
        child(ELE_SELECTED_PATH, &L::getLocalSelectedPath, selectedPathRows()),
    };
    return rows;
}


namespace {

// A value row of the sharing document and its path.
struct SLeaf
{
    // The element names from the section down to the row, joined by slashes and without the
    // document element.
    QString path;
    // Points into the table of sharingSettingRows, which stays in place and unchanged for the rest
    // of the run; a pointer into a copy of the rows would dangle.
    const SField<CS>* row = nullptr;
};

// A template because the top level is a QVector and the children are a std::vector. The rows must
// outlive the leaves, which keep their addresses.
template <class Rows>
void collectLeaves(const Rows& rows, const QString& at, QVector<SLeaf>* leaves)
{
    for (const SField<CS>& row : rows) {
        // No slash is put in front at the top level: a row B under a section A gets the path A/B,
        // not /A/B.
        const QString path = at.isEmpty() ? row.element : at + QLatin1Char('/') + row.element;
        // A row with children is walked into and is no leaf itself. A list has a value but no
        // children, so it counts as one leaf with all its entries.
        if (!row.children.empty())
            collectLeaves(row.children, path, leaves);
        else if (row.value)
            leaves->append({path, &row});
    }
}

const QVector<SLeaf>& sharingLeaves()
{
    // The initialiser runs once, and calling sharingSettingRows in it makes sure that the table
    // exists before its rows are pointed at.
    static const QVector<SLeaf> leaves = [] {
        QVector<SLeaf> all;
        collectLeaves(sharingSettingRows(), QString(), &all);
        return all;
    }();
    return leaves;
}

// One element of a stored document, by character offsets into its text.
struct SNode
{
    QString name;
    int start = 0;        // the start tag's '<'
    int contentStart = 0; // after the start tag
    int contentEnd = 0;   // the end tag's '<'
    int end = 0;          // after the end tag
    std::vector<SNode> children;

    // With a self-closed tag the reader reports start and end at the same offset. An empty element
    // with a separate end tag differs: its content has no length, but its end lies behind the end
    // tag.
    bool selfClosed() const { return contentStart == end; }
};

// The element tree of `text`, built without recursion.
bool parseTree(const QString& text, SNode* root, QString* error)
{
    // A tag's offset is the one after its '>'; its own '<' is the last one
    // before it (no attribute value holds a '<').
    QXmlStreamReader reader(text);
    // The elements whose end tag has not come yet, outermost first. The depth of the document thus
    // grows this vector and not the call stack.
    std::vector<SNode> open;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const int offset = int(reader.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            SNode node;
            node.name = reader.name().toString();
            // Example: an element a that holds an element b with the text x. The start tag of a
            // takes offsets 0 to 3 and that of b 3 to 6. At b's start the offset is 6, and
            // searching back from 5 finds the '<' at 3.
            node.start = text.lastIndexOf(QLatin1Char('<'), offset - 1);
            node.contentStart = offset;
            open.push_back(std::move(node));
        } else if (token == QXmlStreamReader::EndElement && !open.empty()) {
            SNode node = std::move(open.back());
            open.pop_back();
            // Must be set before selfClosed is asked, since that compares it with contentStart. In
            // the same example b's end tag covers 7 to 11, so end is 11 and contentEnd becomes 7.
            node.end = offset;
            node.contentEnd = node.selfClosed() ? offset : text.lastIndexOf(QLatin1Char('<'), offset - 1);
            if (open.empty()) {
                *root = std::move(node);
                haveRoot = true;
            } else {
                // A child joins its parent when its end tag is reached, which keeps siblings in
                // document order.
                open.back().children.push_back(std::move(node));
            }
        }
    }
    // An error can still come after the document element was closed, for instance from stray text
    // behind it. The root is then already filled, but the result is a failure all the same.
    if (reader.hasError() || !haveRoot) {
        if (error)
            *error = reader.hasError() ? reader.errorString() : QStringLiteral("no document element");
        return false;
    }
    return true;
}

// Replaces the characters from `from` up to but not including `to`. When both are equal, the text
// is inserted there and nothing is removed.
struct SEdit
{
    int from = 0;
    int to = 0;
    QString text;
};

// A leaf has to be named exactly, while a group is touched when some path lies below it. Naming
// just the group selects nothing.
bool touches(const QStringList& paths, const QString& path, bool leaf)
{
    if (leaf)
        return paths.contains(path);
    // The slash keeps names with a common beginning apart: the group View is touched by View/Font
    // but not by Viewer/Font.
    const QString prefix = path + QLatin1Char('/');
    return std::any_of(paths.cbegin(), paths.cend(), [&prefix](const QString& p) { return p.startsWith(prefix); });
}

// The row's complete element with its tags. It is empty when the row's own condition holds the
// writing back.
QString elementText(const SField<CS>& row, const CS& settings)
{
    return asWritten<CS>(row.write)(settings);
}

// The edits that write the rows at `paths` under `parent` from `settings`.
template <class Rows>
void patchRows(const Rows& rows, const QString& at, const SNode& parent, const CS& settings,
               const QStringList& paths, QVector<SEdit>* edits)
{
    // Collects the rows that are missing under this parent, in table order, so that they become a
    // single insertion.
    QString added;
    for (const SField<CS>& row : rows) {
        const QString path = at.isEmpty() ? row.element : at + QLatin1Char('/') + row.element;
        const bool leaf = row.children.empty();
        if (!touches(paths, path, leaf))
            continue;
        bool found = false;
        // There is no break after a match: when the stored document repeats an element, each
        // occurrence gets the new value and no stale copy is left.
        for (const SNode& node : parent.children) {
            if (node.name != row.element)
                continue;
            found = true;
            // A group with a separate end tag is entered, so its untouched children keep their
            // stored text. A self-closed group has no inside to edit and is replaced by the whole
            // group as written from the settings, and a leaf is replaced in any case.
            if (!leaf && !node.selfClosed())
                patchRows(row.children, path, node, settings, paths, edits);
            else
                edits->append({node.start, node.end, elementText(row, settings)});
        }
        // Missing from the stored document: added at the end of its parent.
        if (!found)
            added += elementText(row, settings);
    }
    // The insertion goes right before the parent's end tag. A self-closed parent has no such
    // place, which is why neither patchSharingDocument nor the recursion above hands one in.
    if (!added.isEmpty() && !parent.selfClosed())
        edits->append({parent.contentEnd, parent.contentEnd, added});
}

} // namespace

// The text the row gives for comparing, not always the stored one: a list comes as XML text and a
// password in clear.
QString sharingFieldValue(const CSharingSettingData& settings, const QString& path)
{
    for (const SLeaf& leaf : sharingLeaves()) {
        if (leaf.path == path)
            return leaf.row->value(settings);
    }
    // A path that names no leaf, a group's path included, gives an empty text, just as an empty
    // setting does.
    return QString();
}

// The paths can go straight into patchSharingDocument. Passwords are compared in clear, so two
// settings with the same password show no change although each enciphering gives another text.
QStringList changedSharingFields(const CSharingSettingData& one, const CSharingSettingData& other)
{
    QStringList paths;
    for (const SLeaf& leaf : sharingLeaves()) {
        if (leaf.row->value(one) != leaf.row->value(other))
            paths.append(leaf.path);
    }
    return paths;
}

// Tells beforehand which of the given passwords would make patchSharingDocument fail. Paths of
// ordinary settings are passed over, and an empty password never counts, as there is nothing to
// encipher.
QStringList unencipherableSecrets(const CSharingSettingData& settings, const QStringList& paths)
{
    QStringList out;
    for (const SLeaf& leaf : sharingLeaves()) {
        if (!leaf.row->secret || !paths.contains(leaf.path))
            continue;
        const QString plain = leaf.row->value(settings);
        QString cipherText;
        if (!plain.isEmpty() && encipherClinicValue(plain, cipherText) != CStringCipherHandle::eSuccess)
            out << leaf.path;
    }
    return out;
}

// `patched` is assigned only on success, so a failed call leaves it as it was. `error` may be
// null.
bool patchSharingDocument(const QByteArray& stored, const CSharingSettingData& settings, const QStringList& paths,
                          QByteArray* patched, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Offsets count characters: only text that decodes and encodes back to
    // the same bytes can be patched in place.
    const QString text = QString::fromUtf8(stored);
    // Invalid bytes decode to replacement characters and encode back differently. Going on would
    // change parts of the document that no path names.
    if (text.toUtf8() != stored)
        return fail(QStringLiteral("not UTF-8 text"));
    // Comes before parseTree because the tree it builds is nested like the document, and
    // destroying nested nodes takes one level of calls for each level of depth.
    if (!checkXmlNesting(stored, "CommonModule", QStringLiteral("The stored sharing setting document")))
        return fail(QStringLiteral("nested too deep"));
    SNode root;
    QString parseError;
    if (!parseTree(text, &root, &parseError))
        return fail(parseError);
    // The paths do not include the document element, so its name is checked here. A self-closed
    // one is refused because it has no end tag before which sections could be added.
    if (root.name != ELE_SHARING_SETTING || root.selfClosed())
        return fail(QStringLiteral("not a sharing setting document"));
    // The key is tried before any edit is made. The row writer turns a failed enciphering into an
    // empty element, so without this loop the stored password would be wiped while the patch
    // reported success.
    for (const SLeaf& leaf : sharingLeaves()) {
        if (!leaf.row->secret || !paths.contains(leaf.path))
            continue;
        const QString plain = leaf.row->value(settings);
        QString cipherText;
        if (!plain.isEmpty() && encipherClinicValue(plain, cipherText) != CStringCipherHandle::eSuccess)
            return fail(QStringLiteral("the clinic's key is not held: %1 cannot be enciphered").arg(leaf.path));
    }
    QVector<SEdit> edits;
    patchRows(sharingSettingRows(), QString(), root, settings, paths, &edits);
    // Applied from the back to the front, so the offsets still to come stay valid: after a change
    // at 40 the edit at 10 still fits, while the other way round 40 would have moved. No two edits
    // overlap, because a group is either entered or replaced whole.
    std::sort(edits.begin(), edits.end(), [](const SEdit& a, const SEdit& b) { return a.from > b.from; });
    QString result = text;
    for (const SEdit& edit : qAsConst(edits))
        result.replace(edit.from, edit.to - edit.from, edit.text);
    *patched = result.toUtf8();
    return true;
}

// Gives the words in lower case, for the row's value as well as for the document.
QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace settingfields
} // namespace kalvora
