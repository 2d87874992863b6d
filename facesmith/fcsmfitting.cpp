/*
 * Holds one kit fitter and one current face model for the whole process and turns the kit's
 * exceptions and status values into negative result codes. Initialisation has to succeed before a
 * fit. A fit stores its result as the current model together with the path it was saved to, and a
 * later load of that path is answered from memory. Release drops fitter and model, after which
 * initialisation is needed again. The shared state has no lock, so calls must not overlap.
 */
#include "fcsmfitting.h"

#include "fkerror.h"
#include "fkfitter.h"
#include "fktext.h"

#include <cwctype>
#include <memory>
#include <new>

namespace {

struct SLayer
{
    std::unique_ptr<Facekit::CPhotoFitter> fitter = std::make_unique<Facekit::CPhotoFitter>();
    bool initialised = false;
    int speedup = 0;
    int (*callback)() = nullptr;
    Facekit::CFaceCoords model;
    std::wstring modelPath;
};

SLayer& layer()
{
    static SLayer state;
    return state;
}

// Only case is ignored: /a/X.FG matches /a/x.fg, but a relative spelling of the same file does
// not.
bool sameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

} // namespace

std::string fcsmUtf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t wc : text) {
        auto c = static_cast<uint32_t>(wc);
        // Surrogates and values above the Unicode range have no UTF-8 form and become the
        // replacement character.
        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            c = 0xfffd;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 gives 0xc3 from its upper bits and 0xa9 from its lower six.
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

int fcsmInitialize(const std::string& folder)
{
    SLayer& state = layer();
    // Once set up, a different folder is ignored until fcsmRelease; a failed set-up leaves the
    // flag clear, so the next call tries again.
    if (state.initialised)
        return 0;
    try {
        if (!state.fitter->setUp(folder))
            return -3;
        state.initialised = true;
        return 0;
    } catch (const std::bad_alloc&) {
        return -2;
    } catch (const std::exception& error) {
        Facekit::textOut(error.what());
        return -3;
    } catch (...) {
        return -3;
    }
}

void fcsmSetSpeedup(int level)
{
    if (level >= -1 && level <= 2)
        layer().speedup = level;
    else
        Facekit::textOut("fcsmSetSpeedup value must be between 0 and 2");
}

void fcsmSetProgressCallback(int (*callback)())
{
    layer().callback = callback;
}

int fcsmFitImages(int count, const SFcsmFitRecord* records, bool frontalTextureOnly, bool skipTexture,
                  const std::wstring& outputPath)
{
    SLayer& state = layer();
    if (count < 1 || count > 5)
        return -1;
    if (!state.initialised)
        return -2;
    try {
        std::vector<Facekit::SFitPhoto> photos;
        for (int i = 0; i < count; ++i) {
            const SFcsmFitRecord& record = records[i];
            Facekit::SFitPhoto photo;
            photo.width = record.width;
            photo.height = record.height;
            photo.rowLength = record.rowLength;
            photo.pixels = record.pixels;
            // The record's arrays hold eleven points, so a larger count is cut off there.
            for (int p = 0; p < record.pointCount && p < 11; ++p)
                photo.points.push_back({record.x[p], record.y[p]});
            photos.push_back(photo);
        }
        if (!state.fitter->setPhotos(photos))
            return -3;
        const int fitted = state.fitter->fit(53.0f, state.callback, 0, state.speedup);
        if (fitted == -3)
            return -4;
        if (fitted != 0)
            return -5;
        state.model = state.fitter->createFaceCoords(frontalTextureOnly, skipTexture);
        // Cleared before saving: if save throws, the new model must not pass for the file at the
        // old path.
        state.modelPath.clear();
        const std::string path = fcsmUtf8(outputPath);
        state.model.save(path);
        state.modelPath = outputPath;
        Facekit::textOut("Facesmith::fcsmFitImages save fg file:" + path);
        return 0;
    } catch (const Facekit::CCancelled&) {
        return -7;
    } catch (const std::bad_alloc&) {
        return -8;
    } catch (const std::exception& error) {
        Facekit::textOut(error.what());
        return -5;
    } catch (...) {
        return -5;
    }
}

void fcsmRelease()
{
    SLayer& state = layer();
    state.fitter = std::make_unique<Facekit::CPhotoFitter>();
    state.model = Facekit::CFaceCoords();
    state.modelPath.clear();
    state.initialised = false;
}

Facekit::CFaceCoords& fcsmLoadModel(const std::wstring& path)
{
    SLayer& state = layer();
    // The file is not read again, so unsaved changes made through the returned reference are kept.
    if (!state.model.empty() && sameIgnoringCase(path, state.modelPath))
        return state.model;
    const std::string file = fcsmUtf8(path);
    if (!Facekit::fileExists(file))
        throw CFcsmModelMissing();
    // Loaded aside first, so a load that throws leaves the current model and its path as they
    // were.
    Facekit::CFaceCoords model;
    model.load(file);
    state.model = std::move(model);
    state.modelPath = path;
    return state.model;
}
