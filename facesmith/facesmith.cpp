/*
 * Fits a face model to a frontal and a profile photograph, exports a model as an OBJ mesh, and
 * reads or edits single values of a model. The fit turns each photograph into an image and a
 * record of scaled points, then passes the records to the fitting functions. Export and edits load
 * a model by path and work on the coordinates they get back. Data files are found through the
 * folder given to setDataDirPath, so that call comes first. One cancel flag serves the whole
 * process, and failures reach the caller as result codes.
 */
#include "facesmith.h"

#include "fcsmfitting.h"

#include "fkerror.h"
#include "fkfiducials.h"
#include "fkimage.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "fktext.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>
#include <sstream>
#include <vector>

namespace {

// Shared by all Facesmith objects, so a cancel is not tied to the object it was called on. It is
// atomic so that another thread can set it while a job runs.
std::atomic<int> g_cancel {0};

using Clock = std::chrono::steady_clock;

std::string elapsed(Clock::time_point since)
{
    // The steady clock is unaffected by changes to the system time. The count is in whole
    // milliseconds, so 1234 becomes 1.234 seconds.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
    return Facekit::seconds(static_cast<double>(ms) / 1000.0);
}

// Given to the fit as its progress callback. It returns 1 once cancelJob has run and 0 before
// that.
int cancelRequested()
{
    return g_cancel.load();
}

std::wstring wide(const wchar_t* text)
{
    // Constructing a std::wstring from a null pointer is undefined, so null becomes an empty
    // string here.
    return text ? std::wstring(text) : std::wstring();
}

bool canRead(const std::string& path)
{
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return true;
    }
    return false;
}

// The photo's path with its extension replaced by ".bpt.xml".
std::string pointFilePath(const std::string& photoPath)
{
    const size_t separator = photoPath.find_last_of("/\\");
    const size_t dot = photoPath.find_last_of('.');
    // A dot counts only after the last separator. "/a/face.jpg" gives "/a/face.bpt.xml", while in
    // "/a.b/photo" the dot belongs to the folder and the result is "/a.b/photo.bpt.xml".
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (hasExtension ? photoPath.substr(0, dot) : photoPath) + ".bpt.xml";
}

// Prepares one photograph: its image (scaled down) goes to `images`, its
// fitting record to `records`. False when the photograph cannot be used.
bool preparePhoto(const Facesmith::SImageInfo& info, int scaleDownPercent, int scaleDownMinWidth,
                  std::vector<Facekit::CImage>& images, std::vector<SFcsmFitRecord>& records)
{
    const Clock::time_point start = Clock::now();
    // The path is a fixed array that may be full and have no terminator. The whole array is copied
    // and then cut at the first null; when there is none, find returns npos and substr keeps
    // everything.
    std::wstring pathText(info.imagePath, info.imagePath + sizeof(info.imagePath) / sizeof(wchar_t));
    pathText = pathText.substr(0, pathText.find(L'\0'));
    if (pathText.empty()) {
        Facekit::textOut("\tFacesmith::getPhotos:strImagePath is empty:" + elapsed(start) + "s");
        return false;
    }
    const std::string path = fcsmUtf8(pathText);
    bool accepted = true;
    Facekit::CImage image;
    Facekit::Slots slots {};
    try {
        // Pixels supplied by the caller take the place of reading the file. The path is still
        // required, since the point file is named after it.
        if (info.pixels) {
            if (info.width < 1 || info.height < 1)
                throw Facekit::CError("Facesmith::getPhotos: no pixels in " + path);
            image.width = info.width;
            image.height = info.height;
            // The cast comes first so that the product is computed in size_t and not in int. The
            // source is read as four bytes per pixel with no padding between rows.
            image.pixels.resize(static_cast<size_t>(info.width) * info.height * 4);
            const unsigned char* from = info.pixels;
            // Swaps the first and third byte of each pixel and keeps the others: 10 20 30 255
            // becomes 30 20 10 255.
            for (size_t i = 0; i < image.pixels.size(); i += 4) {
                image.pixels[i] = from[i + 2];
                image.pixels[i + 1] = from[i + 1];
                image.pixels[i + 2] = from[i];
                image.pixels[i + 3] = from[i + 3];
            }
        } else {
            image = Facekit::loadImage(path);
        }
        Facekit::textOut("\tFacesmith::getPhotos:loadImage elapsed:" + elapsed(start) + "s");

        std::vector<Facekit::SPoint> points;
        // Limits the count to 0 to 12: -3 reads no points and 20 reads the first twelve.
        const int count = std::max(0, std::min(info.pointCount, 12));
        for (int i = 0; i < count; ++i)
            points.push_back({info.points[i].x, info.points[i].y});
        slots = Facekit::assignPoints(points);
        // Written once the image is available but before the size checks, so a photograph rejected
        // as too small still leaves its point file.
        Facekit::savePointList(pointFilePath(path), slots);

        // Measured on the points before scaling, so the limits below apply to the photograph as
        // supplied. A height of 60 logs the first and the last warning, and 300 logs the last two.
        const int height = Facekit::faceBoxHeight(slots);
        if (height < 64)
            Facekit::textOut("Warning: " + path + " is too small for fitting");
        else if (height < 256)
            Facekit::textOut("Warning: " + path + " is too small for optimal fitting.");
        if (height < 512) {
            Facekit::textOut("Warning: " + path + " is too small for optimal detail extraction.");
            // The function does not return yet: scaling and the record are still completed, and
            // the caller learns of the rejection from the return value.
            accepted = false;
        }
    } catch (const std::exception& error) {
        Facekit::textOut(error.what());
        return false;
    }

    const Clock::time_point scaling = Clock::now();
    float scale = static_cast<float>(scaleDownPercent) / 100.0f;
    {
        std::ostringstream text;
        text << "\tFacesmith::getPhotos: width:" << image.width << ", scaledown:" << scaleDownPercent
             << "%, scaleDownMin:" << scaleDownMinWidth;
        Facekit::textOut(text.str());
    }
    try {
        // Scaling is done only if the result stays wider than the minimum. With 50 percent and a
        // minimum of 1000, a width of 4000 becomes 2000, but a width of 1800 would become 900 and
        // is kept as it is. A result of exactly 1000 is also kept.
        if (static_cast<float>(image.width) * scale > static_cast<float>(scaleDownMinWidth)) {
            const int width = static_cast<int>(static_cast<float>(image.width) * scale);
            const int height = static_cast<int>(static_cast<float>(image.height) * scale);
            std::ostringstream text;
            text << "\tFacesmith::getPhotos: scale down photo image to created 3d : " << image.width << " to "
                 << width << " :" << scale;
            images.push_back(Facekit::resample(image, width, height));
            Facekit::textOut(text.str());
        } else {
            // The points are multiplied by this factor further down, so it must be 1 when the
            // image keeps its size.
            scale = 1.0f;
            images.push_back(std::move(image));
        }
    } catch (const std::exception& error) {
        Facekit::textOut(error.what());
        return false;
    }
    Facekit::textOut("\tFacesmith::getPhotos:scaleImage elapsed:" + elapsed(scaling) + "s");

    SFcsmFitRecord record;
    // Size is taken from the stored image, because the local one may have been moved from.
    record.width = images.back().width;
    record.height = images.back().height;
    record.rowLength = record.width;
    for (const Facekit::SSlot& slot : slots) {
        // Absent slots are skipped without leaving a gap, so the stored points are packed in slot
        // order, eleven at most.
        if (!slot.present || record.pointCount >= 11)
            continue;
        // Adding 0.5 before the cut to int rounds non-negative values to the nearest pixel: 101 at
        // scale 0.5 is 50.5 and becomes 51.
        record.x[record.pointCount] = static_cast<int>(static_cast<float>(slot.point.x) * scale + 0.5f);
        record.y[record.pointCount] = static_cast<int>(static_cast<float>(slot.point.y) * scale + 0.5f);
        ++record.pointCount;
    }
    records.push_back(record);
    return accepted;
}

} // namespace

Facesmith::Facesmith() = default;

void Facesmith::setDataDirPath(const wchar_t* path)
{
    try {
        m_dataDirPath = wide(path);
        std::string folder = fcsmUtf8(m_dataDirPath);
        // The kit's folder must end in a separator because file names such as "main/si.ctl" are
        // appended to it directly. m_dataDirPath keeps the path as given, and its users add their
        // own slash. Testing for empty first keeps back() from being called on an empty string.
        if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
            folder += '/';
        Facekit::setDataDirectory(folder);
    } catch (...) {
        // Out of memory: the kit keeps its earlier folder.
    }
}

namespace {

// No exception leaves an exported operation.
template <class Body>
Facesmith::EResult guarded(Body body)
{
    // The handler for a missing model must stay ahead of the general one, or a model exception
    // derived from std::exception would come back as eInitFailed. A result returned by the body
    // passes through unchanged.
    try {
        return body();
    } catch (const CFcsmModelMissing&) {
        return Facesmith::eModelMissing;
    } catch (const std::exception& error) {
        Facekit::textOut(error.what());
        return Facesmith::eInitFailed;
    } catch (...) {
        return Facesmith::eInitFailed;
    }
}

// Writes an edited model to outputPath; an empty path writes nothing.
Facesmith::EResult saveEdited(Facekit::CFaceCoords& coords, const wchar_t* outputPath)
{
    const std::string output = fcsmUtf8(wide(outputPath));
    // With no output path the edit is made in the loaded coordinates only, and that counts as
    // success.
    if (output.empty())
        return Facesmith::eSuccess;
    try {
        coords.save(output);
    } catch (const Facekit::CError& error) {
        Facekit::textOut(error.what());
    }
    return Facekit::fileExists(output) ? Facesmith::eSuccess : Facesmith::eOutputMissing;
}

} // namespace

Facesmith::EResult Facesmith::createFaceGenFile(const SImageInfo& frontal, const SImageInfo& profile,
                                                const wchar_t* outputPath, int speedup, int scaleDownPercent,
                                                int scaleDownMinWidth)
{
    try {
        const Clock::time_point start = Clock::now();
        const std::wstring output = wide(outputPath);
        // Clears a cancel left from an earlier job. One that arrives after this line applies to
        // this fit.
        g_cancel.store(0);

        std::vector<Facekit::CImage> images;
        std::vector<SFcsmFitRecord> records;
        // The order of the two calls fixes the order of the records: frontal first, profile
        // second. If the frontal photograph is rejected, the profile is not looked at.
        if (!preparePhoto(frontal, scaleDownPercent, scaleDownMinWidth, images, records))
            return ePhotoRejected;
        if (!preparePhoto(profile, scaleDownPercent, scaleDownMinWidth, images, records))
            return ePhotoRejected;
        Facekit::textOut("Facesmith::createFaceGenFile::getPhotos elapsed:" + elapsed(start) + "s");

        // Pixel pointers are set only now, because adding the second image can relocate the first.
        // Both lists have matching indexes, and images must stay alive and unchanged until the fit
        // returns, since the records merely point into it.
        for (size_t i = 0; i < records.size(); ++i)
            records[i].pixels = images[i].empty() ? nullptr : images[i].pixels.data();

        // A readable si.tri in the working directory takes precedence and gives an empty folder
        // name; otherwise the photofit folder under the data directory is used.
        const std::string folder = canRead("si.tri") ? std::string() : fcsmUtf8(m_dataDirPath) + "/photofit/";
        const int initialised = fcsmInitialize(folder);
        if (initialised != 0) {
            Facekit::textOut("Facesmith::fcsmInitialize returned error code: " + std::to_string(initialised));
            return eInitFailed;
        }
        fcsmSetSpeedup(speedup);
        fcsmSetProgressCallback(cancelRequested);

        const int fitted = fcsmFitImages(static_cast<int>(records.size()), records.data(), false, false, output);
        if (fitted != 0) {
            // The code only selects the logged text. Each non-zero code, including -7 for a stop
            // by the operator, reaches the caller as eFittingFailed.
            switch (fitted) {
            case -1:
                Facekit::textOut("Facesmith::Invalid number of photos");
                break;
            case -4:
                Facekit::textOut("Facesmith::User fiducial points not properly placed");
                break;
            case -7:
                Facekit::textOut("Facesmith::Terminated by operator");
                break;
            default:
                Facekit::textOut("Facesmith::fcsmFitImages returned error code: " + std::to_string(fitted));
                break;
            }
            return eFittingFailed;
        }
        // Reached only when the fit returned 0, so eCancelled means that the flag was set although
        // the fit ran to its end.
        if (g_cancel.load() != 0)
            return eCancelled;
        Facekit::textOut("Facesmith::createFaceGenFile elapsed:" + elapsed(start) + "s.");
        Facekit::textFlush();
        fcsmRelease();
        return Facekit::fileExists(fcsmUtf8(output)) ? eSuccess : eOutputMissing;
    } catch (const std::bad_alloc&) {
        // Exceptions here become eFittingFailed, unlike in guarded, so eInitFailed from this
        // method means that fcsmInitialize returned an error.
        Facekit::textOut("Facesmith::createFaceGenFile: out of memory");
        return eFittingFailed;
    } catch (...) {
        return eFittingFailed;
    }
}

Facesmith::EResult Facesmith::exportToObjFile(const wchar_t* modelPath, const wchar_t* objPath)
{
    return guarded([&]() -> EResult {
        const Clock::time_point start = Clock::now();
        // A cancel of an earlier job is forgotten here too: an export also
        // runs on its own (the simulation's 3D photo), and a stale flag would
        // refuse every such export until the next fit.
        g_cancel.store(0);
        const std::wstring model = wide(modelPath);
        if (!Facekit::fileExists(fcsmUtf8(model)))
            return eModelMissing;

        const std::string photofit = fcsmUtf8(m_dataDirPath) + "/photofit/";
        Facekit::CMesh mesh;
        if (canRead(photofit + "si.tri"))
            mesh.load(photofit + "si.tri");
        Facekit::CFaceCoords& coords = fcsmLoadModel(model);
        Facekit::CStatModel statModel;
        statModel.load(photofit + "si");
        // Export has no progress callback, so the flag is polled between its stages. A cancel
        // takes effect at the next check, and one that comes after the last check lets the file be
        // written.
        if (g_cancel.load() != 0)
            return eCancelled;

        Facekit::SFaceGeometry face = Facekit::generateFace(statModel, coords, 1.0f);
        const auto turn = [](double angle, float& c, float& s) {
            c = static_cast<float>(std::cos(angle));
            s = static_cast<float>(std::sin(angle));
        };
        float c1, s1, c2, s2;
        // The angles are -90 degrees about the z axis and then 15 degrees about the x axis.
        turn(-1.5707963705062866, c1, s1);
        turn(0.2617993950843811, c2, s2);
        Eigen::Matrix3f r1;
        r1 << c1, -s1, 0, s1, c1, 0, 0, 0, 1;
        Eigen::Matrix3f r2;
        r2 << 1, 0, 0, 0, c2, -s2, 0, s2, c2;
        // The order matters, as the two rotations do not commute. Vertex (1, 0, 0) becomes (0, -1,
        // 0) through r1 and then about (0, -0.966, -0.259) through r2.
        for (Facekit::Vec3& v : face.vertices)
            v = r2 * (r1 * v);
        if (g_cancel.load() != 0)
            return eCancelled;

        mesh.setVertices(face.vertices);
        mesh.setColourMap(0, face.texture);
        if (g_cancel.load() != 0)
            return eCancelled;

        const std::string obj = fcsmUtf8(wide(objPath));
        try {
            // A write error is caught here so that the caller gets eOutputMissing; guarded would
            // turn it into eInitFailed.
            mesh.writeObj(obj, "png");
        } catch (const Facekit::CError& error) {
            Facekit::textOut(error.what());
            return eOutputMissing;
        }
        Facekit::textOut("Facesmith::exportToObjFile elapsed:" + elapsed(start) + "s");
        Facekit::textFlush();
        return Facekit::fileExists(obj) ? eSuccess : eOutputMissing;
    });
}

Facesmith::EResult Facesmith::getShapeValue(const wchar_t* modelPath, EShapeSymm control, float& value)
{
    return guarded([&]() -> EResult {
        Facekit::CControls controls;
        controls.load(Facekit::dataDirectory() + "main/si.ctl");
        Facekit::CFaceCoords& coords = fcsmLoadModel(wide(modelPath));
        // Assigned only when everything before it succeeded, so on failure the caller's variable
        // keeps its old value.
        value = controls.value(coords, control);
        return eSuccess;
    });
}

Facesmith::EResult Facesmith::setShapeValue(const wchar_t* modelPath, const wchar_t* outputPath, EShapeSymm control,
                                            float value)
{
    return guarded([&]() -> EResult {
        Facekit::CControls controls;
        controls.load(Facekit::dataDirectory() + "main/si.ctl");
        // The coordinates are held by reference and not owned here. The change is made in place
        // and then written by saveEdited.
        Facekit::CFaceCoords& coords = fcsmLoadModel(wide(modelPath));
        controls.setValue(coords, control, value);
        return saveEdited(coords, outputPath);
    });
}

Facesmith::EResult Facesmith::setVertexValue(const wchar_t* modelPath, const wchar_t* outputPath,
                                             const wchar_t* label, float x, float y, float z)
{
    return guarded([&]() -> EResult {
        std::string name;
        // Keeps the low byte of each character, so a label is matched as single bytes. A null
        // label gives an empty name.
        for (const wchar_t* c = label; c && *c; ++c)
            name.push_back(static_cast<char>(static_cast<uint32_t>(*c) & 0xff));
        Facekit::CFaceCoords& coords = fcsmLoadModel(wide(modelPath));

        const std::string photofit = fcsmUtf8(m_dataDirPath) + "/photofit/";
        Facekit::CMesh mesh;
        Facekit::CShapeChange shapeChange;
        if (canRead(photofit + "si.tri")) {
            mesh.load(photofit + "si.tri");
            // The shape data is loaded against the mesh, so the mesh must come first.
            if (canRead(photofit + "si.egm"))
                shapeChange.load(photofit + "si.egm", mesh);
        }

        // Remains -1 if the label is not found, and moveVertex then receives that value.
        int vertex = -1;
        const Facekit::SSurface* surface = nullptr;
        if (const Facekit::SSurfacePoint* point = mesh.findPoint(name, &surface)) {
            Facekit::textOut("label:" + name);
            // Picks the triangle corner with the largest weight, which is the one nearest the
            // labelled point in weight terms. Weights 0.2, 0.5, 0.3 give corner 1; on a tie the
            // lower index wins, so 0.4, 0.4, 0.2 give corner 0.
            int corner = point->weights[1] > point->weights[0] ? 1 : 0;
            if (point->weights[2] > point->weights[corner])
                corner = 2;
            // The triangle index is relative to the surface that findPoint reported along with the
            // point.
            vertex = surface->triangles[static_cast<size_t>(point->triangle)][corner];
        }
        try {
            shapeChange.moveVertex(coords, 0, vertex, x, y, z);
        } catch (const Facekit::CError& error) {
            Facekit::textOut(error.what());
            return eOutputMissing;
        }

        return saveEdited(coords, outputPath);
    });
}

void Facesmith::cancelJob()
{
    try {
        // Logging may throw, and the exception is swallowed so that the flag below is set
        // regardless.
        Facekit::textOut("Facesmith::cancelJob");
    } catch (...) {
    }
    // The flag stays set until the next fit or export clears it. Reading or changing shape values
    // and moving a vertex neither check nor clear it.
    g_cancel.store(1);
}
