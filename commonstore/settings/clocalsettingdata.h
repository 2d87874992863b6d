/*
 * Gives typed access to settings that CSettingDataBase keeps by text key. Each getter names a key
 * and the default for a value that is not there, and its setter writes under the same key. The
 * folders of the file dialogs form a nested settings object with values of its own, reached
 * through getLocalSelectedPath. Copying, takeLocalChanges and doCompare cover both objects, so a
 * caller can take a copy, change it and merge the differences back.
 */
#pragma once
// Settings of this workstation only.

#include "commonstore_global.h"
#include "settings/csettingdatabase.h"

#include <QString>

namespace kalvora {

// To add a setting, declare its key here, define the text in the source file and write a getter
// and setter that use that same key. If it is kept by setValue on this object, it needs no member
// and no change to the copy members. Only state held in a further member, as the folders are, has
// to be added to takeLocalChanges and doCompare.
class COMMONSTORE_EXPORT CLocalSettingData : public CSettingDataBase
{
public:
    // The keys are shared by all instances and are public, so the nested class and outside callers
    // can use them too. They are only declared here; a key without its definition in the source
    // file fails at link time as soon as it is used.
    static const QString KEY_MANAGE_RECSET_HIDE_IMAGE_IN_RECSET;
    static const QString KEY_IP_ADDRESS;
    static const QString KEY_MANAGE_RECSET_IMPORT_FROM_SERVER;
    static const QString KEY_IS_IMAGE_PRESENTATIONMODE;
    static const QString KEY_IS_IMPORTED_PATIENT;
    static const QString KEY_LAST_SELECTED_ANALYSIS_LATERAL;
    static const QString KEY_LAST_SELECTED_ANALYSIS_MODEL;
    static const QString KEY_LAST_SELECTED_ANALYSIS_PA;
    static const QString KEY_LAST_SELECTED_ANALYSIS_SMV;
    static const QString KEY_LAST_SELECTED_CAL_EQUIPMENT;
    static const QString KEY_LAST_SELECTED_CALENDAR_TYPE;
    static const QString KEY_MANAGE_RECSET_LAST_SELECTED_PATH;
    static const QString KEY_LAST_SELECTED_PATH;
    static const QString KEY_LOCALE;
    static const QString KEY_PATIENT_THUMBNAIL_ZOOM_VALUE;
    static const QString KEY_PORT;
    static const QString KEY_PRINT_ANALYSIS_WITH_CHART;
    static const QString KEY_PRINT_ANALYSIS_WITH_IMAGE;
    static const QString KEY_SCAN_IMAGE_VIEWER;
    static const QString KEY_SCAN_IMAGE_VIEWER_PATH;
    static const QString KEY_SETTING_LOCATION;
    static const QString KEY_SHOW_MESSAGEBOX_WHEN_UNCHECK_SHOW_ALL_IMAGE;
    static const QString KEY_TAB_ORDER;
    static const QString KEY_VERSION;
    static const QString KEY_NIMBREL_API_ADDRESS;
    static const QString KEY_NIMBREL_WEB_ADDRESS;
    static const QString KEY_S3_ACCESSKEY;
    static const QString KEY_S3_ADDRESS;
    static const QString KEY_S3_BUCKETNAME;
    static const QString KEY_S3_BUCKETPREFIX;
    static const QString KEY_S3_REGION;
    static const QString KEY_S3_SECRETKEY;
    static const QString KEY_S3_TRANSFER_TIMEOUT_INTERVAL;
    static const QString KEY_SELECTED_PATH;
    static const QString KEY_SERVER;
    static const QString KEY_LAST_SELECTED_PATH_ANALYSISEDIT;
    static const QString KEY_LAST_SELECTED_PATH_CHART_PDF_EXPORT;
    static const QString KEY_LAST_SELECTED_PATH_CONTENT;
    static const QString KEY_LAST_SELECTED_PATH_LOCAL;
    static const QString KEY_LAST_SELECTED_PATH_PATIENT_EXPORT;
    static const QString KEY_LAST_SELECTED_PATH_PATIENT_IMPORT;
    static const QString KEY_LAST_SELECTED_PATH_VTOSTO_EXPORT;

    // The folders chosen last in file dialogs.
    class COMMONSTORE_EXPORT CLocalSelectedPath : public CSettingDataBase
    {
    public:
        // These accessors work on the nested object's own values. The same key passed to getValue
        // on the outer object would not reach them. An empty text is the default throughout, so a
        // caller has to be ready for having no folder to start from.
        QString getLastAnalysisEditExImPath() const { return getValue(KEY_LAST_SELECTED_PATH_ANALYSISEDIT, QString()); }
        void setLastAnalysisEditExImPath(const QString& value) { setValue(KEY_LAST_SELECTED_PATH_ANALYSISEDIT, value); }
        // The key's text is lastSelectedChartExportPath, so a stored entry has to be looked for
        // under the chart's name and not under PDF.
        QString getLastPDFExportPath() const { return getValue(KEY_LAST_SELECTED_PATH_CHART_PDF_EXPORT, QString()); }
        void setLastPDFExportPath(const QString& value) { setValue(KEY_LAST_SELECTED_PATH_CHART_PDF_EXPORT, value); }
        QString getLastContentPath() const { return getValue(KEY_LAST_SELECTED_PATH_CONTENT, QString()); }
        void setLastContentPath(const QString& value) { setValue(KEY_LAST_SELECTED_PATH_CONTENT, value); }
        QString getLastLocalPath() const { return getValue(KEY_LAST_SELECTED_PATH_LOCAL, QString()); }
        void setLastLocalPath(const QString& value) { setValue(KEY_LAST_SELECTED_PATH_LOCAL, value); }
        QString getLastPatientExportPath() const { return getValue(KEY_LAST_SELECTED_PATH_PATIENT_EXPORT, QString()); }
        void setLastPatientExportPath(const QString& value) { setValue(KEY_LAST_SELECTED_PATH_PATIENT_EXPORT, value); }
        QString getLastPatientImportPath() const { return getValue(KEY_LAST_SELECTED_PATH_PATIENT_IMPORT, QString()); }
        void setLastPatientImportPath(const QString& value) { setValue(KEY_LAST_SELECTED_PATH_PATIENT_IMPORT, value); }
        QString getLastVTOSTOExportVideoPath() const { return getValue(KEY_LAST_SELECTED_PATH_VTOSTO_EXPORT, QString()); }
        void setLastVTOSTOExportVideoPath(const QString& value) { setValue(KEY_LAST_SELECTED_PATH_VTOSTO_EXPORT, value); }
    };

    // The defaults in the getters decide how a workstation behaves before anything has been set.
    // They are not written back by reading, since the getters are const and only ask for the
    // value.
    bool isHideImageInRecordset() const { return getValue(KEY_MANAGE_RECSET_HIDE_IMAGE_IN_RECSET, false); }
    void setHideImageInRecordset(bool value) { setValue(KEY_MANAGE_RECSET_HIDE_IMAGE_IN_RECSET, value); }
    // Address and port are two separate values, kept under the plain texts IPAddress and Port.
    // Setting one leaves the other as it was, so a change of server has to set both.
    QString getServerIPAddress() const { return getValue(KEY_IP_ADDRESS, QString()); }
    void setServerIPAddress(const QString& value) { setValue(KEY_IP_ADDRESS, value); }
    // On by default, unlike the neighbouring switches: a workstation without this value imports
    // from the server until it is set to false.
    bool isImportImageFromServer() const { return getValue(KEY_MANAGE_RECSET_IMPORT_FROM_SERVER, true); }
    void setImportImageFromServer(bool value) { setValue(KEY_MANAGE_RECSET_IMPORT_FROM_SERVER, value); }
    bool isImagePresentationMode() const { return getValue(KEY_IS_IMAGE_PRESENTATIONMODE, false); }
    void setImagePresentationMode(bool value) { setValue(KEY_IS_IMAGE_PRESENTATIONMODE, value); }
    bool isImportedPatient() const { return getValue(KEY_IS_IMPORTED_PATIENT, false); }
    void setImportedPatient(bool value) { setValue(KEY_IS_IMPORTED_PATIENT, value); }
    QString getLastSelectedAnalysisLateral() const { return getValue(KEY_LAST_SELECTED_ANALYSIS_LATERAL, QString()); }
    void setLastSelectedAnalysisLateral(const QString& value) { setValue(KEY_LAST_SELECTED_ANALYSIS_LATERAL, value); }
    QString getLastSelectedAnalysisModel() const { return getValue(KEY_LAST_SELECTED_ANALYSIS_MODEL, QString()); }
    void setLastSelectedAnalysisModel(const QString& value) { setValue(KEY_LAST_SELECTED_ANALYSIS_MODEL, value); }
    QString getLastSelectedAnalysisPA() const { return getValue(KEY_LAST_SELECTED_ANALYSIS_PA, QString()); }
    void setLastSelectedAnalysisPA(const QString& value) { setValue(KEY_LAST_SELECTED_ANALYSIS_PA, value); }
    QString getLastSelectedAnalysisSMV() const { return getValue(KEY_LAST_SELECTED_ANALYSIS_SMV, QString()); }
    void setLastSelectedAnalysisSMV(const QString& value) { setValue(KEY_LAST_SELECTED_ANALYSIS_SMV, value); }
    QString getLastSelectedCalEquipment() const { return getValue(KEY_LAST_SELECTED_CAL_EQUIPMENT, QString()); }
    void setLastSelectedCalEquipment(const QString& value) { setValue(KEY_LAST_SELECTED_CAL_EQUIPMENT, value); }
    QString getLastSelectedCalendarType() const { return getValue(KEY_LAST_SELECTED_CALENDAR_TYPE, QString()); }
    void setLastSelectedCalendarType(const QString& value) { setValue(KEY_LAST_SELECTED_CALENDAR_TYPE, value); }
    // A folder too, but kept among this object's own values and not in CLocalSelectedPath. It is
    // therefore merged by the first step of takeLocalChanges, not by the one for the folders.
    QString getLastImageImportdPath() const { return getValue(KEY_MANAGE_RECSET_LAST_SELECTED_PATH, QString()); }
    void setLastImageImportdPath(const QString& value) { setValue(KEY_MANAGE_RECSET_LAST_SELECTED_PATH, value); }
    // Not to be confused with getLocalSelectedPath: this is one text under LastSelectedPath in the
    // outer object, while that one gives the whole nested set of folders.
    QString getLastSelectedPath() const { return getValue(KEY_LAST_SELECTED_PATH, QString()); }
    void setLastSelectedPath(const QString& value) { setValue(KEY_LAST_SELECTED_PATH, value); }
    QString getLocale() const { return getValue(KEY_LOCALE, QString()); }
    void setLocale(const QString& value) { setValue(KEY_LOCALE, value); }
    // Kept as text, "1.0" by default, so a caller that needs a number has to convert it and deal
    // with a text that is not one. A writer should use the point as decimal sign, as the default
    // does, whatever the user's locale.
    QString getPatientThumbnailZoomValue() const { return getValue(KEY_PATIENT_THUMBNAIL_ZOOM_VALUE, QStringLiteral("1.0")); }
    void setPatientThumbnailZoomValue(const QString& value) { setValue(KEY_PATIENT_THUMBNAIL_ZOOM_VALUE, value); }
    // 0 stands for a port that was not set, so it has to be checked before connecting. The setter
    // passes any int on as it is; keeping it within 1 to 65535 is up to the caller.
    int getServerPort() const { return getValue(KEY_PORT, 0); }
    void setServerPort(int value) { setValue(KEY_PORT, value); }
    // The two print switches are independent. With neither set, the analysis is printed with the
    // chart and without the image; both may be on or off at once.
    bool getPrintAnalysisWithChart() const { return getValue(KEY_PRINT_ANALYSIS_WITH_CHART, true); }
    void setPrintAnalysisWithChart(bool value) { setValue(KEY_PRINT_ANALYSIS_WITH_CHART, value); }
    bool getPrintAnalysisWithImage() const { return getValue(KEY_PRINT_ANALYSIS_WITH_IMAGE, false); }
    void setPrintAnalysisWithImage(bool value) { setValue(KEY_PRINT_ANALYSIS_WITH_IMAGE, value); }
    QString getScanImageViewer() const { return getValue(KEY_SCAN_IMAGE_VIEWER, QString()); }
    void setScanImageViewer(const QString& value) { setValue(KEY_SCAN_IMAGE_VIEWER, value); }
    QString getScanImageViewerPath() const { return getValue(KEY_SCAN_IMAGE_VIEWER_PATH, QString()); }
    void setScanImageViewerPath(const QString& value) { setValue(KEY_SCAN_IMAGE_VIEWER_PATH, value); }
    QString getSettingLocation() const { return getValue(KEY_SETTING_LOCATION, QString()); }
    void setSettingLocation(const QString& value) { setValue(KEY_SETTING_LOCATION, value); }
    // True by default, so the message appears until the value is set to false.
    bool isShowMessageBoxWhenUncheckShowAllImage() const { return getValue(KEY_SHOW_MESSAGEBOX_WHEN_UNCHECK_SHOW_ALL_IMAGE, true); }
    void setShowMessageBoxWhenUncheckShowAllImage(bool value) { setValue(KEY_SHOW_MESSAGEBOX_WHEN_UNCHECK_SHOW_ALL_IMAGE, value); }
    QString getTabOrder() const { return getValue(KEY_TAB_ORDER, QString()); }
    void setTabOrder(const QString& value) { setValue(KEY_TAB_ORDER, value); }
    QString getVersion() const { return getValue(KEY_VERSION, QString()); }
    void setVersion(const QString& value) { setValue(KEY_VERSION, value); }
    // Both addresses default to an empty text and are passed on as given, without any check of
    // their form.
    QString getNimbrelApiAddress() const { return getValue(KEY_NIMBREL_API_ADDRESS, QString()); }
    void setNimbrelApiAddress(const QString& value) { setValue(KEY_NIMBREL_API_ADDRESS, value); }
    QString getNimbrelWebAddress() const { return getValue(KEY_NIMBREL_WEB_ADDRESS, QString()); }
    void setNimbrelWebAddress(const QString& value) { setValue(KEY_NIMBREL_WEB_ADDRESS, value); }
    // The storage settings are separate values with no check that they fit together. Each text
    // defaults to empty, so a caller has to make sure that the ones it needs are filled before it
    // opens a connection.
    QString getS3AccessKey() const { return getValue(KEY_S3_ACCESSKEY, QString()); }
    void setS3AccessKey(const QString& value) { setValue(KEY_S3_ACCESSKEY, value); }
    QString getS3Address() const { return getValue(KEY_S3_ADDRESS, QString()); }
    void setS3Address(const QString& value) { setValue(KEY_S3_ADDRESS, value); }
    QString getS3BucketName() const { return getValue(KEY_S3_BUCKETNAME, QString()); }
    void setS3BucketName(const QString& value) { setValue(KEY_S3_BUCKETNAME, value); }
    QString getS3BucketPrefix() const { return getValue(KEY_S3_BUCKETPREFIX, QString()); }
    void setS3BucketPrefix(const QString& value) { setValue(KEY_S3_BUCKETPREFIX, value); }
    QString getS3Region() const { return getValue(KEY_S3_REGION, QString()); }
    void setS3Region(const QString& value) { setValue(KEY_S3_REGION, value); }
    QString getS3SecretKey() const { return getValue(KEY_S3_SECRETKEY, QString()); }
    void setS3SecretKey(const QString& value) { setValue(KEY_S3_SECRETKEY, value); }
    // 5 applies only while no value is there. The setter does not limit what it is given, so a 0
    // set on purpose is handed on as 0 and not replaced by the default.
    int getS3TransferTimeoutInterval() const { return getValue(KEY_S3_TRANSFER_TIMEOUT_INTERVAL, 5); }
    void setS3TransferTimeoutInterval(int value) { setValue(KEY_S3_TRANSFER_TIMEOUT_INTERVAL, value); }

    // The pointer is never null and stays owned by this object, so it must not be deleted or used
    // after the object is gone. Changes made through it take effect here at once. A copy of the
    // settings has folders of its own, which this pointer does not reach.
    CLocalSelectedPath* getLocalSelectedPath() { return &m_selectedPath; }
    // Chosen for const settings; the folders can be read through it, but their setters are not
    // const and cannot be called.
    const CLocalSelectedPath* getLocalSelectedPath() const { return &m_selectedPath; }

    // Out of line, so that a copy made elsewhere runs this library's code.
    CLocalSettingData();
    // Declaring the copy members keeps the compiler from adding move members, so returning or
    // passing on a temporary may copy all values but never leaves the source emptied.
    CLocalSettingData(const CLocalSettingData& other);
    // Replaces the folders' contents, not the folder object, so a pointer taken earlier from
    // getLocalSelectedPath stays valid and shows the new values.
    CLocalSettingData& operator=(const CLocalSettingData& other);
    ~CLocalSettingData();

    // Takes what `current` changed since `stored`, the folders included.
    void takeLocalChanges(const CLocalSettingData& current, const CLocalSettingData& stored);

protected:
    // The folders count too, so a change to them alone is not lost.
    bool doCompare(const CSettingDataBase& other) const override;

private:
    // Held by value, so it is made, copied and destroyed together with the settings around it.
    CLocalSelectedPath m_selectedPath;
};

} // namespace kalvora
