#pragma once
// Whether and how the program watches for new releases of itself: decided at
// the main window's first show from the server's version and its "Updater"
// settings, then handed to the update library for a silent check.

#include "sserverconf.h"

#include <QMap>
#include <QString>

class QWidget;

class CUpdateNotifier
{
public:
    // The update dialogs' language for a program language.
    static QString chooseUpdateLanguage(const QString& language);
    // One server setting section as key → value; 0, or -1 on failure.
    static int fetchSettingValues(const QString& section, QMap<QString, QString>& values);
    // "<base>/updaterapi/release-appcast/xml/<Base64 of the name>/<language>".
    static QString appcastUrl(const SServerConf& conf, const QString& appName, const QString& language);
    // The first three dot-separated fields of a version; shorter ones whole.
    static QString applicationVersion(const QString& programVersion);

    // Runs once per process, from the first show of the main window; true
    // when the update library was initialised and a check started.
    static bool initializeUpdateNotification(const QString& updateLanguage, QWidget* parent);
    // At the end of the program: cleans the update library up when it was initialised.
    static void uninitializeUpdateNotification();
    static bool isInitialized();

    static void CallbackShutdownRequestOnUpdate();
    static int CallbackCanShutdownOnUpdate();
    static void CallbackUpdateFinishedByError();
    static void CallbackUpdateDownloadCanceled();
    // Tells the user of the newer release (from the update library's thread).
    static void CallbackUpdateFound(const QString& version);
};
