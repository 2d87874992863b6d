/*
 * Turns DICOM module records into Qt JSON by letting visitFields drive a visitor that builds
 * nested objects on stacks. toJson runs a fresh visitor over one record, and seriesToJson calls it
 * for the series-wide modules and then for the modules of every instance. The callbacks have to
 * arrive in balanced begin and end pairs, because an end call works on the stack entry that its
 * begin call pushed.
 */
#pragma once
// Module records as JSON objects, walked through their rule tables: a value
// row becomes "(gggg,eeee)": text, a VR field "(gggg,eeee)vr": index, a sequence
// "(gggg,eeee)": {"count": n, "items": [...]}. Empty values and sequences are left out.

#include "mdfilemodules.h"

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace recordjson {

class CJsonVisitor : public NSDICOMWRAPPER::CFieldVisitor
{
public:
    // The starting object is the root. It stays at the bottom of the stack, so front() is the
    // whole record once the open items are closed.
    CJsonVisitor() : m_objects(1) {}

    QJsonObject result() const { return m_objects.front(); }

    // The field kind is ignored, so a number stays the text that the record holds.
    void value(const NSDICOMWRAPPER::STagDescriptor& tag, NSDICOMWRAPPER::EFieldKind, const std::string& text) override
    {
        if (!text.empty())
            m_objects.back().insert(key(tag), QString::fromStdString(text));
    }
    void valueVR(const NSDICOMWRAPPER::STagDescriptor& tag, Sint32 vr) override
    {
        if (vr != 0)
            m_objects.back().insert(key(tag) + QStringLiteral("vr"), vr);
    }
    void beginSequence(const NSDICOMWRAPPER::STagDescriptor& tag, size_t) override
    {
        // The key waits here until endSequence, when it is known whether the sequence has items.
        m_sequenceKeys.push_back(key(tag));
        m_items.emplace_back();
    }
    void beginItem(size_t) override { m_objects.emplace_back(); }
    void endItem() override
    {
        // The finished item must be copied into its array before the pop destroys it. An item
        // without values is still appended as {} and counted.
        m_items.back().append(m_objects.back());
        m_objects.pop_back();
    }
    void endSequence() override
    {
        if (!m_items.back().isEmpty()) {
            QJsonObject sequence{{QStringLiteral("count"), m_items.back().size()}, {QStringLiteral("items"), m_items.back()}};
            // The items are popped by now, so the top object is the record or item that holds the
            // sequence.
            m_objects.back().insert(m_sequenceKeys.back(), sequence);
        }
        m_items.pop_back();
        m_sequenceKeys.pop_back();
    }

private:
    static QString key(const NSDICOMWRAPPER::STagDescriptor& tag)
    {
        // Both halves are padded to four lowercase hex digits: group 0x7FE0 and element 0x0010
        // give (7fe0,0010).
        return QStringLiteral("(%1,%2)").arg(tag.nGroup, 4, 16, QLatin1Char('0')).arg(tag.nElement, 4, 16, QLatin1Char('0'));
    }

    std::vector<QJsonObject> m_objects;
    // Grows and shrinks together with m_sequenceKeys, one entry for each open sequence.
    std::vector<QJsonArray> m_items;
    std::vector<QString> m_sequenceKeys;
};

template <class R>
QJsonObject toJson(const R& record)
{
    CJsonVisitor visitor;
    NSDICOMWRAPPER::visitFields(record, visitor);
    return visitor.result();
}

// The result code is only recorded; a failure code does not stop the modules from being converted.
inline QJsonObject seriesToJson(int result, const NSDICOMWRAPPER::SMDDICOMSeriesModules& series)
{
    QJsonObject root;
    root.insert(QStringLiteral("result"), result);
    root.insert(QStringLiteral("imageKind"), series.ImageKind);
    root.insert(QStringLiteral("patient"), toJson(series.Patient));
    root.insert(QStringLiteral("generalStudy"), toJson(series.GeneralStudy));
    root.insert(QStringLiteral("generalSeries"), toJson(series.GeneralSeries));
    root.insert(QStringLiteral("generalEquipment"), toJson(series.GeneralEquipment));
    QJsonArray keys;
    QJsonArray files;
    // Both arrays are filled in one pass, so position n of "instances" belongs to position n of
    // "files".
    for (const auto& [key, modules] : series.Instances) {
        keys.append(key);
        QJsonObject file;
        file.insert(QStringLiteral("key"), key);
        file.insert(QStringLiteral("fileMetaInformation"), toJson(modules.FileMetaInformation));
        file.insert(QStringLiteral("sopCommon"), toJson(modules.SOPCommon));
        file.insert(QStringLiteral("generalImage"), toJson(modules.GeneralImage));
        file.insert(QStringLiteral("imagePixel"), toJson(modules.ImagePixel));
        file.insert(QStringLiteral("voiLut"), toJson(modules.VOILUT));
        file.insert(QStringLiteral("additionalImageAttributes"), toJson(modules.AdditionalImageAttributes));
        file.insert(QStringLiteral("crImage"), toJson(modules.CRImage));
        file.insert(QStringLiteral("imagePlane"), toJson(modules.ImagePlane));
        file.insert(QStringLiteral("ctImage"), toJson(modules.CTImage));
        file.insert(QStringLiteral("multiFrame"), toJson(modules.MultiFrame));
        file.insert(QStringLiteral("scImage"), toJson(modules.SCImage));
        file.insert(QStringLiteral("sharedPixelMeasures"), toJson(modules.SharedPixelMeasures));
        file.insert(QStringLiteral("multiFrameFunctionalGroups"), toJson(modules.MultiFrameFunctionalGroups));
        files.append(file);
    }
    root.insert(QStringLiteral("instances"), keys);
    root.insert(QStringLiteral("files"), files);
    return root;
}

} // namespace recordjson
