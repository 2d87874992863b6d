#pragma once
// Appends form fields and file parts to a multipart/form-data body.

#include <QString>

class QHttpMultiPart;
class QIODevice;

namespace kpquellarclient {

class CHttpMultiPartBuilder
{
public:
    CHttpMultiPartBuilder() = default;
    explicit CHttpMultiPartBuilder(QHttpMultiPart* multiPart) : m_multiPart(multiPart) {}

    void setMultiPart(QHttpMultiPart* multiPart) { m_multiPart = multiPart; }
    // The device goes into the multipart body (a child of the body's part,
    // which is its child); the file name sent is "uploadfile". No part is
    // read twice by Qt's own re-send of a request (see CSentOnceBody).
    void addFilePart(const QString& name, const QString& contentType, QIODevice* device);
    void addFormField(const QString& name, const QString& value);

    // Content type of a device's data by Qt's MIME database (the device is not consumed).
    static QString detectContentType(QIODevice* device);

private:
    QHttpMultiPart* m_multiPart = nullptr;
};

} // namespace kpquellarclient
