#pragma once
// Photo fitting: per photograph a 2D similarity of the model's orthographic
// view (frontal: image x from y, image y from x; profile: image x from +z or
// -z by the facing, image y from x) and shared shape coefficients, solved by
// regularised Gauss-Newton least squares on the marked points, the
// coefficients kept within the fitting data's limit.

#include "facekit_global.h"
#include "fkfiducials.h"
#include "fkmesh.h"
#include "fkmodel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Facekit {

// One photograph: RGBA pixels (rowLength pixels a row) and its points in the
// slot order of the fit (11 frontal, 9 profile).
struct FACEKIT_EXPORT SFitPhoto
{
    int width = 0;
    int height = 0;
    int rowLength = 0;
    const uint8_t* pixels = nullptr;
    std::vector<SPoint> points;
};

using ProgressCallback = int (*)();

class FACEKIT_EXPORT CPhotoFitter
{
public:
    CPhotoFitter();
    ~CPhotoFitter();
    CPhotoFitter(const CPhotoFitter&) = delete;
    CPhotoFitter& operator=(const CPhotoFitter&) = delete;

    // Reads "si.fit" and the mesh and model it names from the folder (empty:
    // the current folder). False when the data is not there or not valid.
    bool setUp(const std::string& folder);

    // False when the photographs cannot be used (none, no frontal, no pixels);
    // throws CError on a photograph with neither 11 nor 9 points.
    bool setPhotos(const std::vector<SFitPhoto>& photos);

    // fieldOfView in degrees (the fit is orthographic: checked only), flags 0.
    // 0 on success, -3 when the points do not match a face, -1 on bad
    // arguments or no photographs. The callback runs after each step; a
    // non-zero return throws CCancelled.
    int fit(float fieldOfView, ProgressCallback progress, int flags, int speedup);

    // The fitted face: coefficients, texture coordinates and the texture of
    // both photographs side by side (or of the frontal one only, or none).
    CFaceCoords createFaceCoords(bool frontalTextureOnly, bool skipTexture) const;

    // The fit's result.
    const std::vector<float>& coefficients() const;
    double remainingError() const;

private:
    struct SPrivate;
    std::unique_ptr<SPrivate> d;
};

} // namespace Facekit
