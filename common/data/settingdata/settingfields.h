#pragma once
// The setting files as tables: one row per element of a group, saying how the
// element is read into the group and how it is written from it. The reader and
// the writer walk the same rows, so they cannot disagree on a field; the rows'
// order is the order the writer keeps.

#include <QString>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <vector>

class QXmlStreamWriter;

namespace kalvora {

class CLocalSettingData;
class CSharingSettingData;

namespace settingfields {

template <class G>
struct SField
{
    QString element;
    // Called at the element's start; reads through its end.
    std::function<void(G&, QXmlStreamReader&)> read;
    // Writes the whole element (or nothing, where a row is written only sometimes).
    std::function<void(const G&, QXmlStreamWriter&)> write;
    // A value's row: a text equal for equal values (a cipher's clear text, a
    // list as written). Empty for a row whose children are rows.
    std::function<QString(const G&)> value;
    // The rows of the element's children, for a row of rows.
    std::vector<SField<G>> children;
    // The value is a secret, written enciphered.
    bool secret = false;
};

// The children of the current element, each by its row; unknown ones are skipped.
template <class G>
void readFields(QXmlStreamReader& reader, G& group, const QVector<SField<G>>& rows)
{
    while (reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                      [&name](const SField<G>& field) { return name == field.element; });
        if (row == rows.cend())
            reader.skipCurrentElement();
        else
            row->read(group, reader);
    }
}

template <class G>
void writeFields(QXmlStreamWriter& writer, const G& group, const QVector<SField<G>>& rows)
{
    for (const SField<G>& row : rows)
        row.write(group, writer);
}

// Children of the "SharingSetting" and "LocalSetting" roots.
const QVector<SField<CSharingSettingData>>& sharingSettingRows();
const QVector<SField<CLocalSettingData>>& localSettingRows();

// The value at `path` ("Environment/Email/Password") as its row compares it;
// a null text for an unknown path.
QString sharingFieldValue(const CSharingSettingData& settings, const QString& path);
// The paths whose values differ between the two.
QStringList changedSharingFields(const CSharingSettingData& one, const CSharingSettingData& other);

// The stored sharing document with the values at `paths` written from
// `settings` and every other byte as stored: an element missing there is
// added to its parent. False, with `error` told, when the stored text is not a
// sharing document this can patch (not UTF-8 text, not XML, another root) or
// a secret among `paths` cannot be enciphered.
bool patchSharingDocument(const QByteArray& stored, const CSharingSettingData& settings, const QStringList& paths,
                          QByteArray* patched, QString* error = nullptr);

// The secrets among `paths` whose value needs the clinic's key to be
// enciphered while this computer does not hold it: the store keeps what the
// file holds there and tells why.
QStringList unencipherableSecrets(const CSharingSettingData& settings, const QStringList& paths);

// A flag as the setting files write it: "true" or "false".
QString flagText(bool value);

} // namespace settingfields
} // namespace kalvora
