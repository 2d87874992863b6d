#pragma once
// One place for every wait of the program (request time-outs, the callers'
// waits for uploads and downloads, agent connection, pings). The defaults are
// the program's; tests shorten them through the environment:
//   KALVORA_WAIT_SCALE=0.01     scales every wait (never below 1 ms)
//   KALVORA_WAIT_<NAME>=<ms>    sets one wait by name, e.g. KALVORA_WAIT_REQUEST=200

#include <QString>

namespace kalvora {

class CWaits
{
public:
    // Well-known waits, in milliseconds.
    static constexpr int kRequest = 30000;   // one request's own time-out
    static constexpr int kList = 30000;      // callers' wait for lists, deletions, small writes
    static constexpr int kTransfer = 90000;  // callers' wait for uploads and downloads
    static constexpr int kImageList = 60000; // callers' wait for the recordset image list
    static constexpr int kLocalImages = 60000; // the image list's wait for its local folder loader to stop
    static constexpr int kCalibrationSettings = 90000; // calibration dialogs' wait for their settings requests
    static constexpr int kTracingCall = 30000; // one unary call to the tracing engine
    static constexpr int kConsult = 30000;   // the consultation data manager's wait for each request
    static constexpr int kMailBrowser = 300000;     // the user's answer to the mail account's grant page
    static constexpr int kMailRefreshMargin = 60000; // mail access token refreshed this long before it expires
    static constexpr int kLandmarkDetector = 60000;  // the landmark detector's run on one photo
    static constexpr int kOutboxRetry = 10000;       // first pause before unsent work refused by the server goes again

    // The wait named `name` (upper case, e.g. "REQUEST"), `defaultMs` unless overridden.
    static int get(const char* name, int defaultMs);

    static int request() { return get("REQUEST", kRequest); }
    static int list() { return get("LIST", kList); }
    static int transfer() { return get("TRANSFER", kTransfer); }
    static int imageList() { return get("IMAGELIST", kImageList); }
    static int localImages() { return get("LOCALIMAGES", kLocalImages); }
    static int calibrationSettings() { return get("CALIBRATIONSETTINGS", kCalibrationSettings); }
    static int tracingCall() { return get("TRACINGCALL", kTracingCall); }
    static int consult() { return get("CONSULT", kConsult); }
    static int mailBrowser() { return get("MAILBROWSER", kMailBrowser); }
    static int mailRefreshMargin() { return get("MAILREFRESHMARGIN", kMailRefreshMargin); }
    static int landmarkDetector() { return get("LANDMARKDETECTOR", kLandmarkDetector); }
    static int outboxRetry() { return get("OUTBOXRETRY", kOutboxRetry); }
};

} // namespace kalvora
