#pragma once
// The imaging family's tag file of one image: calibration, pixel spacing and
// initial orientation for callers; everything else is kept so that a read
// followed by a write preserves it.

#include "stagcontent.h"
#include "tagbridge_global.h"

#include <QByteArray>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class CTagbridgePrivate;

class TAGBRIDGE_EXPORT CTagbridge
{
public:
    CTagbridge();
    ~CTagbridge();
    CTagbridge(const CTagbridge&) = delete;
    CTagbridge& operator=(const CTagbridge&) = delete;

    // 0 when read; -1 when the file is missing or cannot be read.
    int readTag(const QString& path);
    // 0 when written; -1 otherwise. Always writes the XML form, version 17.
    int writeTag(const QString& path);
    // What writeTag() writes, for a writer of its own (`path` names it in the log).
    int tagBytes(QByteArray* bytes, const QString& path);

    ECalibrationState getCalibrationState() const;
    void setCalibarationSate(ECalibrationState state);
    bool isCalibrated() const;
    void setCalibrated(bool calibrated);
    QPair<double, double> getPixelSpacing() const;
    void setPixelSpacing(QPair<double, double> spacing);
    bool getFlipHorizontal() const;
    bool getFlipVertical() const;
    int getRotation() const;

    static bool verifyCalibrationValue(double value);

    // The clinic's tag-file key, taken from the clinic's server at log-in and
    // held in memory for the whole process; 0 clears it. Tags are written
    // with it and read with it first, then with the installation's own key
    // they were written with before. Without it (no log-in) the
    // installation's own key is used.
    static void setClinicKey(quint64 key);
    static bool clinicKey(quint64* key);
    // Run on the main thread before the next tag is written, while the key
    // this workstation just stored on the server may still be replaced there
    // by another first workstation: it reads the server's key and sets it,
    // and clears itself once it has. An empty check clears it.
    static void setClinicKeyCheck(std::function<void()> check);

private:
    std::unique_ptr<CTagbridgePrivate> const d;
};
