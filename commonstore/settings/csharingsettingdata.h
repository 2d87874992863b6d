/*
 * Holds an application's shared settings as a tree: one root object with its own few values and
 * eight groups stored inside it, some of which hold further drawing styles and lists. Plain values
 * sit in the CSettingDataBase part of each object, and a typed accessor pair is a thin wrapper
 * that passes a key, and usually a fallback, to getValue or setValue. Callers walk from the root
 * through a group pointer to a value, so edits land directly in the root object. Comparing and
 * merging follow the same tree: classes with members outside the base's values override doCompare
 * and add their own take-changes method, which works from an edited state and the state it started
 * from.
 */
#pragma once
// Settings shared by every workstation of a practice.

#include "commonstore_global.h"
#include "settings/csettingdatabase.h"
#include "settings/settingwords.h"

#include <QList>
#include <QString>

namespace kalvora {

// The root keeps the groups by value, so one object owns the whole tree and nothing here has to be
// freed separately. The nested classes repeat the export macro because exporting an outer class
// does not export the classes nested in it.
class COMMONSTORE_EXPORT CSharingSettingData : public CSettingDataBase
{
public:
    // Drawing style of one kind of drawn object.
    class COMMONSTORE_EXPORT CGraphicProps : public CSettingDataBase
    {
    public:
        // Keys are declared here and defined out of line, so the inline accessors in client code
        // refer to the library's single copy of each string. They are objects with constructors:
        // an accessor called while another library's globals are still being initialised could run
        // before its key exists.
        static const QString KEY_FILL;
        static const QString KEY_FILL_COLOR;
        static const QString KEY_FILL_OPACITY;
        static const QString KEY_FONT_SIZE;
        static const QString KEY_LINE_STYLE;
        static const QString KEY_SPACING;
        static const QString KEY_STROKE;
        static const QString KEY_STROKE_OPACITY;
        static const QString KEY_STROKE_THICKNESS;

        // A null QString is the fallback for text, so a caller has to be ready for an empty result
        // and choose its own replacement. QString::isEmpty() is true for both a null and a
        // zero-length string, which makes it the right test here.
        QString getFill() const { return getValue(KEY_FILL, QString()); }
        void setFill(const QString& value) { setValue(KEY_FILL, value); }
        QString getFillColor() const { return getValue(KEY_FILL_COLOR, QString()); }
        void setFillColor(const QString& value) { setValue(KEY_FILL_COLOR, value); }
        // The type of the second argument guides which getValue is used, so the f suffix matters:
        // 1.0f asks for a float, while 1.0 would ask for a double. The same holds for the setter,
        // whose float parameter is passed on unchanged and without a range check.
        float getFillOpacity() const { return getValue(KEY_FILL_OPACITY, 1.0f); }
        void setFillOpacity(float value) { setValue(KEY_FILL_OPACITY, value); }
        // The fallback is written in the getter alone. Changing 12 here changes what is seen for a
        // style with no size of its own, while a size that was set explicitly keeps its value.
        int getFontSize() const { return getValue(KEY_FONT_SIZE, 12); }
        void setFontSize(int value) { setValue(KEY_FONT_SIZE, value); }
        // The line style travels as a plain int rather than as one of the enum words used in other
        // groups, so its number must keep its meaning once it has been stored.
        int getLineStyle() const { return getValue(KEY_LINE_STYLE, 0); }
        void setLineStyle(int value) { setValue(KEY_LINE_STYLE, value); }
        int getSpacing() const { return getValue(KEY_SPACING, 0); }
        void setSpacing(int value) { setValue(KEY_SPACING, value); }
        QString getStroke() const { return getValue(KEY_STROKE, QString()); }
        void setStroke(const QString& value) { setValue(KEY_STROKE, value); }
        float getStrokeOpacity() const { return getValue(KEY_STROKE_OPACITY, 1.0f); }
        void setStrokeOpacity(float value) { setValue(KEY_STROKE_OPACITY, value); }
        float getStrokeThickness() const { return getValue(KEY_STROKE_THICKNESS, 1.0f); }
        void setStrokeThickness(float value) { setValue(KEY_STROKE_THICKNESS, value); }
    };

    // A named and numbered line style.
    class COMMONSTORE_EXPORT CLine : public CGraphicProps
    {
    public:
        // A line is itself a style, so its index and name share one value store with the inherited
        // style values. The text of these two keys must therefore differ from that of all the
        // style keys in CGraphicProps, or setting one value would overwrite the other.
        static const QString KEY_INDEX;
        static const QString KEY_NAME;

        // The number is kept as text. Sorting lines by this string gives text order, where "10"
        // comes before "2"; convert it first if numeric order is needed. Nothing here stops two
        // lines from having the same index.
        QString getIndex() const { return getValue(KEY_INDEX, QString()); }
        void setIndex(const QString& value) { setValue(KEY_INDEX, value); }
        QString getName() const { return getValue(KEY_NAME, QString()); }
        void setName(const QString& value) { setValue(KEY_NAME, value); }
    };

    // One preset memo wording with its number.
    class COMMONSTORE_EXPORT CPreset : public CSettingDataBase
    {
    public:
        // These keys belong to CPreset alone. CLine also has a KEY_INDEX, but it is a separate
        // static member, so the two can be changed independently.
        static const QString KEY_INDEX;
        static const QString KEY_PRESET;

        // As with a line, the number is text, and it is independent of the entry's position in the
        // list that holds it: moving a preset within the list does not renumber it.
        QString getIndex() const { return getValue(KEY_INDEX, QString()); }
        void setIndex(const QString& value) { setValue(KEY_INDEX, value); }
        QString getPreset() const { return getValue(KEY_PRESET, QString()); }
        void setPreset(const QString& value) { setValue(KEY_PRESET, value); }
    };

    // The smallest group: a single list value and no members of its own, so the inherited
    // comparison is enough and doCompare is not overridden.
    class COMMONSTORE_EXPORT CGeneral : public CSettingDataBase
    {
    public:
        static const QString KEY_FAVORITE_CAL_DEVICE;

        // Lists go through the getValue form without a fallback. The result is returned by value,
        // so appending to it changes only the caller's list; pass the edited list to the setter to
        // keep the change.
        QList<QString> getFavoriteCalDevice() const { return getValue(KEY_FAVORITE_CAL_DEVICE); }
        void setFavoriteCalDevice(const QList<QString>& value) { setValue(KEY_FAVORITE_CAL_DEVICE, value); }
    };

    // A flat group: everything it holds is a value under a key, so the inherited comparing and
    // merging reach all of it. A new setting of this sort needs a key and an accessor pair, but no
    // change to a compare or merge method; a new data member would need both.
    class COMMONSTORE_EXPORT CEnvironment : public CSettingDataBase
    {
    public:
        static const QString KEY_AUTOMATICALLY_SELECT_PATIENT;
        static const QString KEY_AUTOMATICALLY_SHOW_PATIENT_IMAGE;
        static const QString KEY_CHART_NUMBERING;
        // Several keys have much shorter names than their accessors. The keys from KEY_LATERAL to
        // KEY_SMV serve the default layouts of the analysis chart, and those from KEY_CONSULT to
        // KEY_VIEWER serve the other default layouts.
        static const QString KEY_LATERAL;
        static const QString KEY_MODEL;
        static const QString KEY_PA;
        static const QString KEY_SMV;
        static const QString KEY_CONSULT;
        static const QString KEY_HISTORY;
        static const QString KEY_TREATMENT;
        static const QString KEY_VIEWER;
        static const QString KEY_DEFAULT_LIST_TYPE;
        static const QString KEY_DENTAL_AGE;
        static const QString KEY_DOSE;
        // This key and the next three back the email accessors, for example KEY_NAME behind
        // getEmailName. KEY_PASSWORD is not the one in CService: that is another static member,
        // used on another object.
        static const QString KEY_ADDRESS;
        static const QString KEY_NAME;
        static const QString KEY_PASSWORD;
        static const QString KEY_PROVIDER;
        static const QString KEY_USER_SMTP_ADDRESS;
        static const QString KEY_USER_SMTP_PORT;
        static const QString KEY_USER_SMTP_SECURITY;
        static const QString KEY_FAVORIATE_LAYOUT;
        static const QString KEY_FONT;
        static const QString KEY_IMAGE_SCALE;
        static const QString KEY_LANDMARK_DETECT_MAX_SIZE;
        static const QString KEY_LANGUAGE;
        // The login and logout options look like a pair but hold different types: this one is read
        // and written as a bool through isUseLoginIntro, while KEY_LOGOUT_OPTION holds an int.
        static const QString KEY_LOGIN_OPTION;
        static const QString KEY_LOGOUT_OPTION;
        static const QString KEY_NUMBER_LIST;
        static const QString KEY_PATIENT_NAME_OPTION;
        static const QString KEY_RACE;
        static const QString KEY_3DPHOTO_CREATE_SCALEDOWN_MIN_SIZE;
        static const QString KEY_3DPHOTO_CREATE_SCALEDOWN;
        static const QString KEY_TOKEN_EXPIRED_TIME;
        static const QString KEY_TOOTH_CODE;

        // True is the fallback, so this behaviour has to be switched off explicitly by storing
        // false.
        bool isAutomaticallySelectPatient() const { return getValue(KEY_AUTOMATICALLY_SELECT_PATIENT, true); }
        void setAutomaticallySelectPatient(bool value) { setValue(KEY_AUTOMATICALLY_SELECT_PATIENT, value); }
        bool isAutomaticallyShowPatientImage() const { return getValue(KEY_AUTOMATICALLY_SHOW_PATIENT_IMAGE, true); }
        void setAutomaticallyShowPatientImage(bool value) { setValue(KEY_AUTOMATICALLY_SHOW_PATIENT_IMAGE, value); }
        bool isChartNumbering() const { return getValue(KEY_CHART_NUMBERING, true); }
        void setChartNumbering(bool value) { setValue(KEY_CHART_NUMBERING, value); }
        QString getDefaultLayoutAnalysisChartLateral() const { return getValue(KEY_LATERAL, QString()); }
        void setDefaultLayoutAnalysisChartLateral(const QString& value) { setValue(KEY_LATERAL, value); }
        QString getDefaultLayoutAnalysisChartModel() const { return getValue(KEY_MODEL, QString()); }
        void setDefaultLayoutAnalysisChartModel(const QString& value) { setValue(KEY_MODEL, value); }
        QString getDefaultLayoutAnalysisChartPA() const { return getValue(KEY_PA, QString()); }
        void setDefaultLayoutAnalysisChartPA(const QString& value) { setValue(KEY_PA, value); }
        QString getDefaultLayoutAnalysisChartSMV() const { return getValue(KEY_SMV, QString()); }
        void setDefaultLayoutAnalysisChartSMV(const QString& value) { setValue(KEY_SMV, value); }
        QString getDefaultLayoutConsult() const { return getValue(KEY_CONSULT, QString()); }
        void setDefaultLayoutConsult(const QString& value) { setValue(KEY_CONSULT, value); }
        QString getDefaultLayoutPatientChartHistory() const { return getValue(KEY_HISTORY, QString()); }
        void setDefaultLayoutPatientChartHistory(const QString& value) { setValue(KEY_HISTORY, value); }
        QString getDefaultLayoutPatientChartTreatment() const { return getValue(KEY_TREATMENT, QString()); }
        void setDefaultLayoutPatientChartTreatment(const QString& value) { setValue(KEY_TREATMENT, value); }
        QString getDefaultLayoutViewer() const { return getValue(KEY_VIEWER, QString()); }
        void setDefaultLayoutViewer(const QString& value) { setValue(KEY_VIEWER, value); }
        // Enum settings are stored as words, not numbers. The getter reads the word and hands it
        // to the converter with the enum's value 0 as the fallback; the outer kalvora:: function
        // then returns the enum. Because of this, whichever enumerator has the value 0 acts as the
        // default, and reordering the enum would change that default.
        ERecentPatientList getDefaultListType() const { return kalvora::getERecentPatientList(getValue(KEY_DEFAULT_LIST_TYPE, QString()), static_cast<ERecentPatientList>(0)); }
        // The setter uses the overload of the same converter that goes the other way, from enum to
        // word, with an empty string as its fallback. The qualified name keeps the call on the
        // namespace function. Getter and setter must use the same word table, or a stored choice
        // would not read back as the same enumerator.
        void setDefaultListType(ERecentPatientList value) { setValue(KEY_DEFAULT_LIST_TYPE, kalvora::getERecentPatientList(value, QString())); }
        EDentalAge getDentalAge() const { return kalvora::getEDentalAge(getValue(KEY_DENTAL_AGE, QString()), static_cast<EDentalAge>(0)); }
        void setDentalAge(EDentalAge value) { setValue(KEY_DENTAL_AGE, kalvora::getEDentalAge(value, QString())); }
        EDoseUnit getDose() const { return kalvora::getEDoseUnit(getValue(KEY_DOSE, QString()), static_cast<EDoseUnit>(0)); }
        void setDose(EDoseUnit value) { setValue(KEY_DOSE, kalvora::getEDoseUnit(value, QString())); }
        QString getEmailAddress() const { return getValue(KEY_ADDRESS, QString()); }
        void setEmailAddress(const QString& value) { setValue(KEY_ADDRESS, value); }
        QString getEmailName() const { return getValue(KEY_NAME, QString()); }
        void setEmailName(const QString& value) { setValue(KEY_NAME, value); }
        QString getEmailPassword() const { return getValue(KEY_PASSWORD, QString()); }
        void setEmailPassword(const QString& value) { setValue(KEY_PASSWORD, value); }
        QString getEmailProvider() const { return getValue(KEY_PROVIDER, QString()); }
        void setEmailProvider(const QString& value) { setValue(KEY_PROVIDER, value); }
        QString getUserSMTPAddress() const { return getValue(KEY_USER_SMTP_ADDRESS, QString()); }
        void setUserSMTPAddress(const QString& value) { setValue(KEY_USER_SMTP_ADDRESS, value); }
        // Zero is the fallback and cannot be a real port to connect to, so a caller can use it to
        // recognise that no port has been entered.
        int getUserSMTPPort() const { return getValue(KEY_USER_SMTP_PORT, 0); }
        void setUserSMTPPort(int value) { setValue(KEY_USER_SMTP_PORT, value); }
        // Stored as a word like the other enum settings. It is independent of the port: changing
        // the security here does not adjust the port number, so a caller that changes one has to
        // decide about the other.
        ESecurity getUserSMTPSecurity() const { return kalvora::getESecurity(getValue(KEY_USER_SMTP_SECURITY, QString()), static_cast<ESecurity>(0)); }
        void setUserSMTPSecurity(ESecurity value) { setValue(KEY_USER_SMTP_SECURITY, kalvora::getESecurity(value, QString())); }
        QList<QString> getFavoriteLayout() const { return getValue(KEY_FAVORIATE_LAYOUT); }
        // The list is taken by value and moved on. A caller that passes a temporary or uses
        // std::move avoids a copy, and one that passes a named list keeps its own list unchanged.
        void setFavoriteLayout(QList<QString> value) { setValue(KEY_FAVORIATE_LAYOUT, std::move(value)); }
        QString getFont() const { return getValue(KEY_FONT, QString()); }
        void setFont(const QString& value) { setValue(KEY_FONT, value); }
        int getImageScale() const { return getValue(KEY_IMAGE_SCALE, 0); }
        void setImageScale(int value) { setValue(KEY_IMAGE_SCALE, value); }
        // The fallback is 128, and the accessors check neither a lower nor an upper bound, so code
        // that uses the size must cope with zero or a negative number.
        int getLandmarkDetectImageMaxSize() const { return getValue(KEY_LANDMARK_DETECT_MAX_SIZE, 128); }
        void setLandMarkDetectImageMaxSize(int value) { setValue(KEY_LANDMARK_DETECT_MAX_SIZE, value); }
        QString getLanguage() const { return getValue(KEY_LANGUAGE, QString()); }
        void setLanguage(const QString& value) { setValue(KEY_LANGUAGE, value); }
        bool isUseLoginIntro() const { return getValue(KEY_LOGIN_OPTION, false); }
        void setUseLoginIntro(bool value) { setValue(KEY_LOGIN_OPTION, value); }
        int getLogoutOption() const { return getValue(KEY_LOGOUT_OPTION, 0); }
        void setLogoutOption(int value) { setValue(KEY_LOGOUT_OPTION, value); }
        int getNumberList() const { return getValue(KEY_NUMBER_LIST, 0); }
        void setNumberList(int value) { setValue(KEY_NUMBER_LIST, value); }
        EPatientName getPatientNameOption() const { return kalvora::getEPatientName(getValue(KEY_PATIENT_NAME_OPTION, QString()), static_cast<EPatientName>(0)); }
        void setPatientNameOption(EPatientName value) { setValue(KEY_PATIENT_NAME_OPTION, kalvora::getEPatientName(value, QString())); }
        QString getRace() const { return getValue(KEY_RACE, QString()); }
        void setRace(const QString& value) { setValue(KEY_RACE, value); }
        // Two separate numbers control the scaling down: this one falls back to 1024, and the one
        // below to 50. Neither accessor looks at the other, so the code that creates the photo has
        // to read both and combine them.
        int get3DPhotoCreateScaleDownMinSize() const { return getValue(KEY_3DPHOTO_CREATE_SCALEDOWN_MIN_SIZE, 1024); }
        void set3DPhotoCreateScaleDownMinSize(int value) { setValue(KEY_3DPHOTO_CREATE_SCALEDOWN_MIN_SIZE, value); }
        int get3DPhotoCreateScaleDown() const { return getValue(KEY_3DPHOTO_CREATE_SCALEDOWN, 50); }
        void set3DPhotoCreateScaleDown(int value) { setValue(KEY_3DPHOTO_CREATE_SCALEDOWN, value); }
        // Kept in an int, so the largest value that can be stored is 2147483647 on the usual
        // platforms with a 32-bit int.
        int getTokenExpiredTime() const { return getValue(KEY_TOKEN_EXPIRED_TIME, 3600000); }
        void setTokenExpiredTime(int value) { setValue(KEY_TOKEN_EXPIRED_TIME, value); }
        EToothCode getToothCode() const { return kalvora::getEToothCode(getValue(KEY_TOOTH_CODE, QString()), static_cast<EToothCode>(0)); }
        void setToothCode(EToothCode value) { setValue(KEY_TOOTH_CODE, kalvora::getEToothCode(value, QString())); }
    };

    // Another flat group: even its lists are stored as values under keys, unlike the lists in
    // CTools and CSimulation, which are data members. That is why it needs neither a doCompare
    // override nor a merge method of its own.
    class COMMONSTORE_EXPORT CView : public CSettingDataBase
    {
    public:
        static const QString KEY_AGE_DISPLAY;
        static const QString KEY_CHART_NUMBER_DISPLAY;
        static const QString KEY_DATE_OF_BIRTH_DISPLAY;
        static const QString KEY_DOCTOR_DISPLAY;
        static const QString KEY_GENDER_DISPLAY;
        static const QString KEY_OCCUPATION_DISPLAY;
        static const QString KEY_PATIENT_NAME_DISPLAY;
        static const QString KEY_RACE_DISPLAY;
        static const QString KEY_IMAGE_MODALITY_BOX;
        static const QString KEY_IMPORTED_IMAGES_FROM_SERVER;
        static const QString KEY_PATIENT_INFORMATION_ON;
        static const QString KEY_RATIO_ON_SCREEN;
        static const QString KEY_CENTER;
        static const QString KEY_TYPE;
        static const QString KEY_WIDTH;

        // The fallbacks for the display switches are not uniform. Age, chart number, gender,
        // patient name and race are shown unless switched off, while date of birth, doctor and
        // occupation are hidden until switched on. Keep this in mind when adding a switch or
        // copying one of these lines.
        bool isDisplayAge() const { return getValue(KEY_AGE_DISPLAY, true); }
        void setDisplayAge(bool value) { setValue(KEY_AGE_DISPLAY, value); }
        bool isDisplayChartNumber() const { return getValue(KEY_CHART_NUMBER_DISPLAY, true); }
        void setDisplayChartNumber(bool value) { setValue(KEY_CHART_NUMBER_DISPLAY, value); }
        bool isDisplayDateOfBirth() const { return getValue(KEY_DATE_OF_BIRTH_DISPLAY, false); }
        void setDisplayDateOfBirth(bool value) { setValue(KEY_DATE_OF_BIRTH_DISPLAY, value); }
        bool isDisplayDoctor() const { return getValue(KEY_DOCTOR_DISPLAY, false); }
        void setDisplayDoctor(bool value) { setValue(KEY_DOCTOR_DISPLAY, value); }
        bool isDisplayGender() const { return getValue(KEY_GENDER_DISPLAY, true); }
        void setDisplayGender(bool value) { setValue(KEY_GENDER_DISPLAY, value); }
        bool isDisplayOccupation() const { return getValue(KEY_OCCUPATION_DISPLAY, false); }
        void setDisplayOccupation(bool value) { setValue(KEY_OCCUPATION_DISPLAY, value); }
        bool isDisplayPatientName() const { return getValue(KEY_PATIENT_NAME_DISPLAY, true); }
        void setDisplayPatientName(bool value) { setValue(KEY_PATIENT_NAME_DISPLAY, value); }
        bool isDisplayRace() const { return getValue(KEY_RACE_DISPLAY, true); }
        void setDisplayRace(bool value) { setValue(KEY_RACE_DISPLAY, value); }
        // Returns the list as stored: the getter does not apply
        // correctImageModalityBoxForCompatibility. That function is static and edits the list it
        // is given, so the full sequence is to get the list, correct the copy, then pass it to
        // setImageModalityBox. Without the last step the correction stays in the caller's copy.
        QList<QString> getImageModalityBox() const { return getValue(KEY_IMAGE_MODALITY_BOX); }
        void setImageModalityBox(QList<QString> value) { setValue(KEY_IMAGE_MODALITY_BOX, std::move(value)); }
        QList<QString> getImportedImagesFromServer() const { return getValue(KEY_IMPORTED_IMAGES_FROM_SERVER); }
        void setImportedImagesFromServer(QList<QString> value) { setValue(KEY_IMPORTED_IMAGES_FROM_SERVER, std::move(value)); }
        // A switch of its own. It is not derived from the individual display switches above, and
        // they do not consult it, so a caller that wants both conditions must test both.
        bool isPatientInformationOn() const { return getValue(KEY_PATIENT_INFORMATION_ON, true); }
        void setPatientInformationOn(bool value) { setValue(KEY_PATIENT_INFORMATION_ON, value); }
        QString getRatioOnScreen() const { return getValue(KEY_RATIO_ON_SCREEN, QString()); }
        void setRatioOnScreen(const QString& value) { setValue(KEY_RATIO_ON_SCREEN, value); }
        // Center, type and width are stored independently, all with 0 as the fallback. A width of
        // 0 can therefore reach the caller, which must not divide by it unchecked.
        int getWindowingCenter() const { return getValue(KEY_CENTER, 0); }
        void setWindowingCenter(int value) { setValue(KEY_CENTER, value); }
        int getWindowingType() const { return getValue(KEY_TYPE, 0); }
        void setWindowingType(int value) { setValue(KEY_TYPE, value); }
        int getWindowingWidth() const { return getValue(KEY_WIDTH, 0); }
        void setWindowingWidth(int value) { setValue(KEY_WIDTH, value); }

        // Drops retired modality boxes and merges the old 3D photo name.
        static void correctImageModalityBoxForCompatibility(QList<QString>& list);
    };

    // Mixes two kinds of content: values under keys in the base, and drawing styles and a wording
    // list held as data members. The base's methods cannot see the members, which is why this
    // class has both a doCompare override and takeToolChanges.
    class COMMONSTORE_EXPORT CTools : public CSettingDataBase
    {
    public:
        static const QString KEY_FAVORITE_TOOLBAR_GROUP;
        static const QString KEY_FONT_SIZE;
        static const QString KEY_MAGNIFY_ENHANCEMENT_TOOL_SIZE;
        static const QString KEY_PLACE_OF_DECIMAL;
        static const QString KEY_SHOW_MEASUREMENT_UNIT;
        static const QString KEY_USE_PRESET;
        // The keys from here to KEY_TOOLS back no accessor of this class; the styles and the
        // wording list are reached through members instead. The keys are public, so check for uses
        // elsewhere before changing one.
        static const QString KEY_ANGLE;
        static const QString KEY_ANNOTATION;
        static const QString KEY_GRID;
        static const QString KEY_LENGTH;
        static const QString KEY_MEASUREMENT;
        static const QString KEY_MEMO;
        static const QString KEY_POINTER;
        static const QString KEY_PRESET;
        static const QString KEY_PRESET_WORDING;
        static const QString KEY_TOOLS;

        EFavoriteToolbarGroup getFavoriteToolbarGroup() const { return kalvora::getEFavoriteToolbarGroup(getValue(KEY_FAVORITE_TOOLBAR_GROUP, QString()), static_cast<EFavoriteToolbarGroup>(0)); }
        void setFavoriteToolbarGroup(EFavoriteToolbarGroup value) { setValue(KEY_FAVORITE_TOOLBAR_GROUP, kalvora::getEFavoriteToolbarGroup(value, QString())); }
        int getMeasurementFontSize() const { return getValue(KEY_FONT_SIZE, 12); }
        void setMeasurementFontSize(int value) { setValue(KEY_FONT_SIZE, value); }
        EMagnifierSize getMagnifyEnhancementToolSize() const { return kalvora::getEMagnifierSize(getValue(KEY_MAGNIFY_ENHANCEMENT_TOOL_SIZE, QString()), static_cast<EMagnifierSize>(0)); }
        void setMagnifyEnhancementToolSize(EMagnifierSize value) { setValue(KEY_MAGNIFY_ENHANCEMENT_TOOL_SIZE, kalvora::getEMagnifierSize(value, QString())); }
        // The fallback is 1. The number is passed through without a check, so code that formats
        // with it should expect whatever was stored, including a negative number.
        int getMeasurementPlaceOfDecimal() const { return getValue(KEY_PLACE_OF_DECIMAL, 1); }
        void setMeasurementPlaceOfDecimal(int value) { setValue(KEY_PLACE_OF_DECIMAL, value); }
        bool isShowMeasurementUnit() const { return getValue(KEY_SHOW_MEASUREMENT_UNIT, false); }
        void setShowMeasurementUnit(bool value) { setValue(KEY_SHOW_MEASUREMENT_UNIT, value); }
        bool isMemoUsePreset() const { return getValue(KEY_USE_PRESET, true); }
        void setMemoUsePreset(bool value) { setValue(KEY_USE_PRESET, value); }

        // The pointer refers to a member of this group, so it is never null, must not be deleted,
        // and is valid only as long as the group exists. Writing through it changes the group at
        // once, with no setter to call. A copied group has its own styles, so a pointer taken from
        // the original keeps editing the original.
        CGraphicProps* getGrid() { return &m_grid; }
        // The const overload is chosen for a const group and gives a read-only style, so a const
        // reference to the settings cannot be used to change a style by this route.
        const CGraphicProps* getGrid() const { return &m_grid; }
        CGraphicProps* getMeasurementAngle() { return &m_measurementAngle; }
        const CGraphicProps* getMeasurementAngle() const { return &m_measurementAngle; }
        CGraphicProps* getMeasurementLength() { return &m_measurementLength; }
        const CGraphicProps* getMeasurementLength() const { return &m_measurementLength; }
        CGraphicProps* getAnnotation() { return &m_annotation; }
        const CGraphicProps* getAnnotation() const { return &m_annotation; }
        CGraphicProps* getPointer() { return &m_pointer; }
        const CGraphicProps* getPointer() const { return &m_pointer; }
        CGraphicProps* getMemoGraphicProps() { return &m_memo; }
        const CGraphicProps* getMemoGraphicProps() const { return &m_memo; }
        // Unlike the styles, the list is handed out as a copy. Changing one preset means getting
        // the list, editing the entry, and passing the whole list to setMemoPresetWording.
        QList<CPreset> getMemoPresetWording() const { return m_memoPresetWording; }
        void setMemoPresetWording(QList<CPreset> list) { m_memoPresetWording = std::move(list); }
        // takeChanges for the group and each of its drawing styles; a changed
        // wording list is taken whole.
        void takeToolChanges(const CTools& current, const CTools& stored);

    protected:
        // Needed because two groups can hold equal base values and still differ in a style or a
        // wording. A data member added to this class has to be included here, or a change in it
        // would go unnoticed in a comparison.
        bool doCompare(const CSettingDataBase& other) const override;

    private:
        // The styles all use the same CGraphicProps keys without clashing, because each is a
        // separate object with its own values. The same font size key can hold 12 in one style and
        // 14 in another.
        CGraphicProps m_grid;
        CGraphicProps m_measurementAngle;
        CGraphicProps m_measurementLength;
        CGraphicProps m_annotation;
        CGraphicProps m_pointer;
        CGraphicProps m_memo;
        // Kept outside the base's values, so it has to be handled separately when merging. Taking
        // it whole means that if one of three wordings was edited, all three entries replace the
        // target's list, including an entry that was changed only in the target.
        QList<CPreset> m_memoPresetWording;
    };

    // Here the keys are private, unlike those of the other groups, so code outside the class must
    // use the accessors and cannot read a value by its key constant.
    class COMMONSTORE_EXPORT CAnalysis : public CSettingDataBase
    {
    public:
        // The analysis chart and the chart have separate font sizes under separate keys. Both fall
        // back to 9, but setting one leaves the other as it was.
        int getAnalysisChartFontSize() const { return getValue(KEY_ANALYSISCHART_FONT_SIZE, 9); }
        void setAnalysisChartFontSize(int value) { setValue(KEY_ANALYSISCHART_FONT_SIZE, value); }
        bool getAnalysisChartImageShowAnalysis() const { return getValue(KEY_ANALYSISCHART_IMAGE_SHOW_ANALYSIS, true); }
        void setAnalysisChartImageShowAnalysis(bool value) { setValue(KEY_ANALYSISCHART_IMAGE_SHOW_ANALYSIS, value); }
        bool getAnalysisChartImageShowOtherOverlay() const { return getValue(KEY_ANALYSISCHART_IMAGE_SHOW_OTHEROVERLAY, true); }
        void setAnalysisChartImageShowOtherOverlay(bool value) { setValue(KEY_ANALYSISCHART_IMAGE_SHOW_OTHEROVERLAY, value); }
        bool getAnalysisChartImageShowXray() const { return getValue(KEY_ANALYSISCHART_IMAGE_SHOW_XRAY, true); }
        void setAnalysisChartImageShowXray(bool value) { setValue(KEY_ANALYSISCHART_IMAGE_SHOW_XRAY, value); }
        int getChartFontSize() const { return getValue(KEY_CHART_FONT_SIZE, 9); }
        void setChartFontSize(int value) { setValue(KEY_CHART_FONT_SIZE, value); }
        // The three text colours are plain strings with no built-in colour: the getter can return
        // an empty string, and neither accessor checks the format. The caller has to supply a
        // colour when none is set.
        QString getChartMeanTextColor() const { return getValue(KEY_CHART_MEAN_TEXTCOLOR, QString()); }
        void setChartMeanTextColor(const QString& value) { setValue(KEY_CHART_MEAN_TEXTCOLOR, value); }
        QString getChartOverTextColor() const { return getValue(KEY_CHART_OVER_TEXTCOLOR, QString()); }
        void setChartOverTextColor(const QString& value) { setValue(KEY_CHART_OVER_TEXTCOLOR, value); }
        QString getChartUnderTextColor() const { return getValue(KEY_CHART_UNDER_TEXTCOLOR, QString()); }
        void setChartUnderTextColor(const QString& value) { setValue(KEY_CHART_UNDER_TEXTCOLOR, value); }
        // The exception among this group's switches: it falls back to false, while the three that
        // control the chart image fall back to true.
        bool getTracingLandmarkNameOnOff() const { return getValue(KEY_TRACING_LANDMARK_NAME_ONOFF, false); }
        void setTracingLandmarkNameOnOff(bool value) { setValue(KEY_TRACING_LANDMARK_NAME_ONOFF, value); }

        CGraphicProps* getTracingLandmark() { return &m_tracingLandmark; }
        const CGraphicProps* getTracingLandmark() const { return &m_tracingLandmark; }
        CGraphicProps* getTracingGuideline() { return &m_tracingGuideline; }
        const CGraphicProps* getTracingGuideline() const { return &m_tracingGuideline; }
        CGraphicProps* getTracingTooth() { return &m_tracingTooth; }
        const CGraphicProps* getTracingTooth() const { return &m_tracingTooth; }
        CGraphicProps* getTracingSoftTissue() { return &m_tracingSoftTissue; }
        const CGraphicProps* getTracingSoftTissue() const { return &m_tracingSoftTissue; }
        CGraphicProps* getTracingOutline() { return &m_tracingOutline; }
        const CGraphicProps* getTracingOutline() const { return &m_tracingOutline; }
        // Merges the values and the five tracing styles into this object, taking only what differs
        // between the two arguments. If `stored` has font size 9 and `current` has 11, this object
        // gets 11, whatever it held. If both have 9, a 10 already in this object stays. Swapping
        // the arguments would bring back old values, so their order matters. Calling the inherited
        // takeChanges alone would not reach the styles.
        void takeAnalysisChanges(const CAnalysis& current, const CAnalysis& stored);

    protected:
        // Covers what the base cannot see, the tracing styles. It has to stay in step with the
        // member list below, as does takeAnalysisChanges.
        bool doCompare(const CSettingDataBase& other) const override;

    private:
        static const QString KEY_ANALYSISCHART_FONT_SIZE;
        static const QString KEY_ANALYSISCHART_IMAGE_SHOW_ANALYSIS;
        static const QString KEY_ANALYSISCHART_IMAGE_SHOW_OTHEROVERLAY;
        static const QString KEY_ANALYSISCHART_IMAGE_SHOW_XRAY;
        static const QString KEY_CHART_FONT_SIZE;
        static const QString KEY_CHART_MEAN_TEXTCOLOR;
        static const QString KEY_CHART_OVER_TEXTCOLOR;
        static const QString KEY_CHART_UNDER_TEXTCOLOR;
        static const QString KEY_TRACING_LANDMARK_NAME_ONOFF;

        CGraphicProps m_tracingLandmark;
        CGraphicProps m_tracingGuideline;
        CGraphicProps m_tracingTooth;
        CGraphicProps m_tracingSoftTissue;
        CGraphicProps m_tracingOutline;
    };

    // Declares no keys of its own; its content is one style and two line lists, all data members.
    // Comparing or merging through the base alone would therefore miss everything that this class
    // adds.
    class COMMONSTORE_EXPORT CSimulation : public CSettingDataBase
    {
    public:
        // Edited in place through the pointer, whereas the two lists below are exchanged as
        // copies. A caller that changes both has to call a setter for the lists only.
        CGraphicProps* getVTOSTOHidden() { return &m_vtostoHidden; }
        const CGraphicProps* getVTOSTOHidden() const { return &m_vtostoHidden; }
        QList<CLine> getSuperimposition() const { return m_superimposition; }
        // Replaces the complete list; passing an empty one clears it. Order and duplicates are
        // kept as given, since nothing here sorts the lines or checks their index or name.
        void setSuperimposition(QList<CLine> list) { m_superimposition = std::move(list); }
        QList<CLine> getProfilogram() const { return m_profilogram; }
        void setProfilogram(QList<CLine> list) { m_profilogram = std::move(list); }
        // A changed line list is taken whole.
        void takeSimulationChanges(const CSimulation& current, const CSimulation& stored);

    protected:
        // Takes a base reference because it overrides the base's virtual method; the members of
        // this class can be compared only after treating `other` as a CSimulation.
        bool doCompare(const CSettingDataBase& other) const override;

    private:
        CGraphicProps m_vtostoHidden;
        // The two lists have the same element type but are independent: a line with the same name
        // in both is two objects, and editing one does not affect the other.
        QList<CLine> m_superimposition;
        QList<CLine> m_profilogram;
    };

    // Account of the automatic tracing service.
    class COMMONSTORE_EXPORT CService : public CSettingDataBase
    {
    public:
        static const QString KEY_ID;
        static const QString KEY_PASSWORD;

        // Returns the placeholder like any other ID, so a non-empty result does not mean that an
        // account was entered. Use hasNIMBRELAccount before relying on it.
        QString getNIMBRELId() const { return getValue(KEY_ID, QString()); }
        void setNIMBRELId(const QString& value) { setValue(KEY_ID, value); }
        QString getNIMBRELPassword() const { return getValue(KEY_PASSWORD, QString()); }
        void setNIMBRELPassword(const QString& value) { setValue(KEY_PASSWORD, value); }

        // The ID the default settings hold until an account is entered.
        static QString placeholderNIMBRELId() { return QStringLiteral("nimbrel.id"); }
        // False for the placeholder, an empty ID or an empty password.
        bool hasNIMBRELAccount() const
        {
            // One local copy is read once and used for both ID tests.
            const QString id = getNIMBRELId();
            // All three conditions must hold. ID "clinic7" with a password gives true; "clinic7"
            // with an empty password gives false; "nimbrel.id" gives false even with a password.
            // The comparison is exact and case-sensitive, so the default settings must hold
            // precisely the placeholder text. This is a local test of what was entered; it does
            // not ask the service whether the account is valid.
            return !id.isEmpty() && id != placeholderNIMBRELId() && !getNIMBRELPassword().isEmpty();
        }
    };

    // Every accessor here falls back to true, so a setting that has never been stored counts as
    // switched on. A new switch should keep that pattern, because a false fallback would turn its
    // anonymizing off for settings saved before the switch existed.
    class COMMONSTORE_EXPORT CPrivacyPolicy : public CSettingDataBase
    {
    public:
        static const QString KEY_ANONYMIZE_ADDRESS;
        static const QString KEY_ANONYMIZE_AGE;
        static const QString KEY_ANONYMIZE_DATE_OF_BIRTH;
        static const QString KEY_ANONYMIZE_EMAIL;
        static const QString KEY_ANONYMIZE_EXPORT;
        static const QString KEY_ANONYMIZE_EXPORT_CHART;
        static const QString KEY_ANONYMIZE_GENDER;
        static const QString KEY_ANONYMIZE_JOB;
        static const QString KEY_ANONYMIZE_MOBILE;
        static const QString KEY_ANONYMIZE_NAME;
        static const QString KEY_ANONYMIZE_PHONE;
        static const QString KEY_ANONYMIZE_PRINT;
        static const QString KEY_ANONYMIZE_PROFILE_PHOTO;
        static const QString KEY_ANONYMIZE_RACE;
        static const QString KEY_ANONYMIZE_SEND_EMAIL;
        static const QString KEY_ANONYMIZE_SOCIAL_ID;
        static const QString KEY_ANONYMIZE_ZIPCODE;
        static const QString KEY_USE_PRIVACY_POLICY_SETTING;
        // This key and KEY_DISPLAY_ON_SCREEN have no accessor in the class, so a search for uses
        // has to look for the constants themselves.
        static const QString KEY_ANONYMIZE;
        static const QString KEY_DISPLAY_ON_SCREEN;

        // The switches are independent values. Some stand for a piece of patient data, such as the
        // address or the name, and others for an output: export, chart export, print and sending
        // email. No accessor combines them, so the code producing an output has to check both the
        // switch for that output and the switch for each piece of data.
        bool isUseAnonymizeAddress() const { return getValue(KEY_ANONYMIZE_ADDRESS, true); }
        void setUseAnonymizeAddress(bool value) { setValue(KEY_ANONYMIZE_ADDRESS, value); }
        bool isUseAnonymizeAge() const { return getValue(KEY_ANONYMIZE_AGE, true); }
        void setUseAnonymizeAge(bool value) { setValue(KEY_ANONYMIZE_AGE, value); }
        bool isUseAnonymizeDateOfBirth() const { return getValue(KEY_ANONYMIZE_DATE_OF_BIRTH, true); }
        void setUseAnonymizeDateOfBirth(bool value) { setValue(KEY_ANONYMIZE_DATE_OF_BIRTH, value); }
        bool isUseAnonymizeEmail() const { return getValue(KEY_ANONYMIZE_EMAIL, true); }
        void setUseAnonymizeEmail(bool value) { setValue(KEY_ANONYMIZE_EMAIL, value); }
        bool isUseAnonymizeExport() const { return getValue(KEY_ANONYMIZE_EXPORT, true); }
        void setUseAnonymizeExport(bool value) { setValue(KEY_ANONYMIZE_EXPORT, value); }
        bool isUseAnonymizeExportChart() const { return getValue(KEY_ANONYMIZE_EXPORT_CHART, true); }
        void setUseAnonymizeExportChart(bool value) { setValue(KEY_ANONYMIZE_EXPORT_CHART, value); }
        bool isUseAnonymizeGender() const { return getValue(KEY_ANONYMIZE_GENDER, true); }
        void setUseAnonymizeGender(bool value) { setValue(KEY_ANONYMIZE_GENDER, value); }
        bool isUseAnonymizeJob() const { return getValue(KEY_ANONYMIZE_JOB, true); }
        void setUseAnonymizeJob(bool value) { setValue(KEY_ANONYMIZE_JOB, value); }
        bool isUseAnonymizeMobile() const { return getValue(KEY_ANONYMIZE_MOBILE, true); }
        void setUseAnonymizeMobile(bool value) { setValue(KEY_ANONYMIZE_MOBILE, value); }
        bool isUseAnonymizeName() const { return getValue(KEY_ANONYMIZE_NAME, true); }
        void setUseAnonymizeName(bool value) { setValue(KEY_ANONYMIZE_NAME, value); }
        bool isUseAnonymizePhone() const { return getValue(KEY_ANONYMIZE_PHONE, true); }
        void setUseAnonymizePhone(bool value) { setValue(KEY_ANONYMIZE_PHONE, value); }
        bool isUseAnonymizePrint() const { return getValue(KEY_ANONYMIZE_PRINT, true); }
        void setUseAnonymizePrint(bool value) { setValue(KEY_ANONYMIZE_PRINT, value); }
        bool isUseAnonymizeProfilePhoto() const { return getValue(KEY_ANONYMIZE_PROFILE_PHOTO, true); }
        void setUseAnonymizeProfilePhoto(bool value) { setValue(KEY_ANONYMIZE_PROFILE_PHOTO, value); }
        bool isUseAnonymizeRace() const { return getValue(KEY_ANONYMIZE_RACE, true); }
        void setUseAnonymizeRace(bool value) { setValue(KEY_ANONYMIZE_RACE, value); }
        bool isUseAnonymizeSendEmail() const { return getValue(KEY_ANONYMIZE_SEND_EMAIL, true); }
        void setUseAnonymizeSendEmail(bool value) { setValue(KEY_ANONYMIZE_SEND_EMAIL, value); }
        bool isUseAnonymizeSocialID() const { return getValue(KEY_ANONYMIZE_SOCIAL_ID, true); }
        void setUseAnonymizeSocialID(bool value) { setValue(KEY_ANONYMIZE_SOCIAL_ID, value); }
        bool isUseAnonymizeZipCode() const { return getValue(KEY_ANONYMIZE_ZIPCODE, true); }
        void setUseAnonymizeZipCode(bool value) { setValue(KEY_ANONYMIZE_ZIPCODE, value); }
        // The overall switch is not applied by the other getters: isUseAnonymizeName can return
        // true while this returns false. Callers have to test it themselves.
        bool isUsePrivacyPolicySetting() const { return getValue(KEY_USE_PRIVACY_POLICY_SETTING, true); }
        void setUsePrivacyPolicySetting(bool value) { setValue(KEY_USE_PRIVACY_POLICY_SETTING, value); }
    };

    // Locale and version are values of the root itself, not of a group. They live in the root's
    // own base part, so their keys cannot clash with those of a group.
    static const QString KEY_LOCALE;
    static const QString KEY_VERSION;

    QString getLocale() const { return getValue(KEY_LOCALE, QString()); }
    void setLocale(const QString& value) { setValue(KEY_LOCALE, value); }
    // A plain string that is not parsed here. Comparing two versions as text would put "10.0"
    // before "9.0", so split them into numbers when the order matters.
    QString getVersion() const { return getValue(KEY_VERSION, QString()); }
    void setVersion(const QString& value) { setValue(KEY_VERSION, value); }

    // As with the styles, the group pointers refer to members: never null, owned by the root, and
    // invalid once the root is destroyed. Do not keep one taken from a temporary
    // CSharingSettingData, since it would dangle after the statement ends.
    CGeneral* getGeneral() { return &m_general; }
    const CGeneral* getGeneral() const { return &m_general; }
    CEnvironment* getEnvironment() { return &m_environment; }
    const CEnvironment* getEnvironment() const { return &m_environment; }
    CView* getView() { return &m_view; }
    const CView* getView() const { return &m_view; }
    CTools* getTools() { return &m_tools; }
    const CTools* getTools() const { return &m_tools; }
    CAnalysis* getAnalysis() { return &m_analysis; }
    const CAnalysis* getAnalysis() const { return &m_analysis; }
    CSimulation* getSimulation() { return &m_simulation; }
    const CSimulation* getSimulation() const { return &m_simulation; }
    CService* getService() { return &m_service; }
    const CService* getService() const { return &m_service; }
    CPrivacyPolicy* getPrivacyPolicy() { return &m_privacyPolicy; }
    const CPrivacyPolicy* getPrivacyPolicy() const { return &m_privacyPolicy; }

    // Out of line, so that a copy made elsewhere runs this library's code.
    CSharingSettingData();
    // The copy has its own group objects, so it can serve as a snapshot: keep a copy as `stored`,
    // edit another as `current`, and pass both to takeSharingChanges. Declaring the copy
    // operations also means the compiler adds no move operations, so std::move on these settings
    // still copies.
    CSharingSettingData(const CSharingSettingData& other);
    // Group and style pointers taken from the target stay valid after an assignment, because the
    // member objects remain in place and only their contents change. Lists fetched earlier are
    // copies and do not follow.
    CSharingSettingData& operator=(const CSharingSettingData& other);
    ~CSharingSettingData();

    // Takes every value of `current` that differs from `stored`, in every
    // group: what `current` changed since `stored`, put onto these settings.
    void takeSharingChanges(const CSharingSettingData& current, const CSharingSettingData& stored);

protected:
    // The root's comparison has to reach into the groups, since the base sees only the locale, the
    // version and other values stored on the root itself.
    bool doCompare(const CSettingDataBase& other) const override;

private:
    // A group added here needs its accessor pair and a place in doCompare and takeSharingChanges.
    // Without the first of those two, a change in the group is not noticed; without the second, it
    // is not carried over in a merge.
    CGeneral m_general;
    CEnvironment m_environment;
    CView m_view;
    CTools m_tools;
    CAnalysis m_analysis;
    CSimulation m_simulation;
    CService m_service;
    CPrivacyPolicy m_privacyPolicy;
};

} // namespace kalvora
