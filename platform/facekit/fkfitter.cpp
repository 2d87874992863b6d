/*
 * Fits a statistical head model to marked points in one or more photographs and builds a texture
 * from those photographs. setUp loads the model and reduces it to one linear landmark per facial
 * slot, setPhotos checks and describes the pictures, fit searches for shared shape coefficients
 * and one similarity per photo, and createFaceCoords uses both to place the mesh in the pictures.
 * They have to be called in that order and pass their results on through the private state. Image
 * points are matched to landmarks by index, so each photo's points must come in slot order.
 */
#include "fkfitter.h"

#include "fkerror.h"
#include "fktext.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace Facekit {

namespace {

const int kMaxTextureHeight = 1024;

// A model point in photo pixels is A * q + t with A = [a -b; b a].
struct SSimilarity
{
    double a = 1;
    double b = 0;
    double tx = 0;
    double ty = 0;

    // Rotation and scale sit together in a and b, which keeps the mapping linear in its four
    // numbers. With a = 2, b = 0 and a shift of (10, 20), the point (3, 4) lands on (16, 28).
    Eigen::Vector2d apply(const Eigen::Vector2d& q) const
    {
        return {a * q.x() - b * q.y() + tx, b * q.x() + a * q.y() + ty};
    }
};

// A landmark of the model: its template position and its move per coefficient.
struct SLandmark
{
    // The position for coefficients c is base + modes * c, with one column of modes per
    // coefficient.
    Eigen::Vector3d base = Eigen::Vector3d::Zero();
    Eigen::Matrix3Xd modes;
};

struct SPhotoState
{
    // The pixels are held as a pointer and read again in createFaceCoords, so the caller has to
    // keep them in memory until then.
    SFitPhoto photo;
    bool frontal = true;
    int facing = 1; // profile: +1 when the face looks towards image right
    std::vector<int> slots;
    double reference = 0; // eye distance (frontal) or sellion to chin (profile), pixels
    SSimilarity similarity;
};

} // namespace

// The members down to landmarks come from setUp; photos is filled by setPhotos and its
// similarities are refined by fit, which also sets coefficients and remaining.
struct CPhotoFitter::SPrivate
{
    bool ready = false;
    CMesh mesh;
    CStatModel model;
    double regularisation = 0.001;
    double threshold = 0.12;
    double coefficientLimit = 5;
    // Maps a speed-up level to the number of iterations.
    std::map<int, int> steps;
    std::vector<SLandmark> landmarks; // by slot; empty modes when the mesh lacks the label
    std::vector<SPhotoState> photos;
    std::vector<float> coefficients;
    double remaining = 0;

    // The model's x axis runs along the image's vertical, y across a frontal view and z across a
    // profile. A similarity can turn and scale but not mirror, so the facing sign has to flip the
    // profile here.
    Eigen::Vector2d project(const SPhotoState& photo, const Eigen::Vector3d& p) const
    {
        if (photo.frontal)
            return {p.y(), p.x()};
        return {photo.facing * p.z(), p.x()};
    }

    // The same axis choice as project(), applied to directions. The two must change together, or
    // the derivatives in step() no longer belong to its residuals.
    Eigen::Matrix2Xd projectModes(const SPhotoState& photo, const Eigen::Matrix3Xd& m) const
    {
        Eigen::Matrix2Xd out(2, m.cols());
        if (photo.frontal) {
            out.row(0) = m.row(1);
        } else {
            out.row(0) = photo.facing * m.row(2);
        }
        out.row(1) = m.row(0);
        return out;
    }

    Eigen::Vector3d landmark(int slot, const Eigen::VectorXd& c) const
    {
        const SLandmark& l = landmarks[static_cast<size_t>(slot)];
        return l.base + l.modes * c;
    }

    // The similarity that maps the model's view best onto the photo's points.
    SSimilarity fitSimilarity(const SPhotoState& photo, const Eigen::VectorXd& c) const
    {
        // Each point gives two equations in a, b, tx and ty, one for its column and one for its
        // row. A frontal photo thus has 22 equations for 4 unknowns, which the QR solver satisfies
        // in the least-squares sense.
        const size_t n = photo.slots.size();
        Eigen::MatrixXd m(2 * n, 4);
        Eigen::VectorXd u(2 * n);
        for (size_t i = 0; i < n; ++i) {
            const Eigen::Vector2d q = project(photo, landmark(photo.slots[i], c));
            m.row(2 * i) << q.x(), -q.y(), 1, 0;
            m.row(2 * i + 1) << q.y(), q.x(), 0, 1;
            u(2 * i) = photo.photo.points[i].x;
            u(2 * i + 1) = photo.photo.points[i].y;
        }
        const Eigen::Vector4d s = m.colPivHouseholderQr().solve(u);
        return {s(0), s(1), s(2), s(3)};
    }

    // The root mean square distance is divided by the photo's own reference length, so pictures of
    // different resolution compare. With 6 pixels at an eye distance of 100 the result is 0.06,
    // within the default threshold of 0.12.
    double photoError(const SPhotoState& photo, const Eigen::VectorXd& c) const
    {
        double sum = 0;
        for (size_t i = 0; i < photo.slots.size(); ++i) {
            const Eigen::Vector2d p = photo.similarity.apply(project(photo, landmark(photo.slots[i], c)));
            sum += (p - Eigen::Vector2d(photo.photo.points[i].x, photo.photo.points[i].y)).squaredNorm();
        }
        return std::sqrt(sum / photo.slots.size()) / photo.reference;
    }

    // One Gauss-Newton step over all photos at once: the shape coefficients are shared, while each
    // photo adds four similarity unknowns of its own. With k = 10, one frontal and one profile
    // photo there are 10 + 2 * 4 = 18 columns and 10 + 22 + 18 = 50 rows.
    void step(Eigen::VectorXd& c)
    {
        const int k = static_cast<int>(c.size());
        const int cols = k + 4 * static_cast<int>(photos.size());
        int rows = k;
        for (const SPhotoState& photo : photos)
            rows += 2 * static_cast<int>(photo.slots.size());
        Eigen::MatrixXd jac = Eigen::MatrixXd::Zero(rows, cols);
        Eigen::VectorXd res(rows);
        int row = 0;
        for (size_t p = 0; p < photos.size(); ++p) {
            const SPhotoState& photo = photos[p];
            const SSimilarity& s = photo.similarity;
            Eigen::Matrix2d a;
            a << s.a, -s.b, s.b, s.a;
            const int col = k + 4 * static_cast<int>(p);
            for (size_t i = 0; i < photo.slots.size(); ++i) {
                const SLandmark& l = landmarks[static_cast<size_t>(photo.slots[i])];
                const Eigen::Vector2d q = project(photo, l.base + l.modes * c);
                // Dividing by the reference length gives each photo's errors the same scale, so a
                // high-resolution picture does not outweigh the others.
                const Eigen::Vector2d r = (s.apply(q) - Eigen::Vector2d(photo.photo.points[i].x, photo.photo.points[i].y))
                                        / photo.reference;
                res.segment<2>(row) = r;
                // A coefficient moves the landmark along its projected mode, which the similarity
                // then turns and scales; the shift drops out of the derivative.
                jac.block(row, 0, 2, k) = a * projectModes(photo, l.modes) / photo.reference;
                // These are the derivatives by a, b, tx and ty, in the order in which the
                // similarity is updated below.
                jac.block(row, col, 2, 4) << q.x(), -q.y(), 1, 0, q.y(), q.x(), 0, 1;
                jac.block(row, col, 2, 4) /= photo.reference;
                row += 2;
            }
        }
        // The extra rows pull every coefficient towards zero, the model's mean shape. The root is
        // used because the rows get squared: each adds regularisation * c(m)^2 to the sum.
        const double w = std::sqrt(regularisation);
        for (int m = 0; m < k; ++m) {
            jac(row, m) = w;
            res(row) = w * c(m);
            ++row;
        }
        // The tiny diagonal keeps the system solvable when the points say nothing about some
        // direction and the regularisation is zero.
        const Eigen::MatrixXd normal = jac.transpose() * jac + 1e-9 * Eigen::MatrixXd::Identity(cols, cols);
        const Eigen::VectorXd delta = normal.ldlt().solve(-jac.transpose() * res);
        // Shapes stay within the model's range.
        c = (c + delta.head(k)).cwiseMax(-coefficientLimit).cwiseMin(coefficientLimit);
        for (size_t p = 0; p < photos.size(); ++p) {
            SSimilarity& s = photos[p].similarity;
            const int col = k + 4 * static_cast<int>(p);
            s.a += delta(col);
            s.b += delta(col + 1);
            s.tx += delta(col + 2);
            s.ty += delta(col + 3);
        }
    }
};

CPhotoFitter::CPhotoFitter() : d(new SPrivate) {}

CPhotoFitter::~CPhotoFitter() = default;

// Everything is read into a fresh state that replaces the old one only at the end, so a false
// result or an exception leaves the fitter as it was. The folder is joined to the file names as it
// stands and must end with a separator. Success also drops earlier photos and coefficients.
bool CPhotoFitter::setUp(const std::string& folder)
{
    SPrivate fresh;
    std::istringstream in(readFile(folder + "si.fit"));
    std::string word;
    int version = 0;
    if (!(in >> word >> version) || word != "facekit-fit" || version != 1)
        return false;
    std::string meshName = "si.tri";
    std::string modelName = "si";
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        // Blank lines are skipped, and a key not known below is passed over, leaving the defaults
        // in place.
        if (!(fields >> key))
            continue;
        if (key == "mesh")
            fields >> meshName;
        else if (key == "model")
            fields >> modelName;
        else if (key == "regularisation")
            fields >> fresh.regularisation;
        else if (key == "threshold")
            fields >> fresh.threshold;
        else if (key == "coefficientlimit")
            fields >> fresh.coefficientLimit;
        else if (key == "steps") {
            // The line holds pairs of level and count: "steps 0 20 1 8" means 20 iterations at
            // level 0 and 8 at level 1. A count below 1 is raised to 1.
            int level = 0;
            int count = 0;
            while (fields >> level >> count)
                fresh.steps[level] = std::max(1, count);
        }
    }
    fresh.mesh.load(folder + meshName);
    fresh.model.load(folder + modelName);
    // Mesh triangles index straight into the model's positions, so both need the same number of
    // vertices. The steps must not be empty because fit() falls back on the last entry.
    if (fresh.model.shape.size() != fresh.mesh.vertices.size() || fresh.model.modes.empty() || fresh.steps.empty())
        return false;

    const int k = static_cast<int>(fresh.model.modes.size());
    fresh.landmarks.resize(eFiducialCount);
    for (int slot = 0; slot < eFiducialCount; ++slot) {
        const SSurface* surface = nullptr;
        const SSurfacePoint* point = fresh.mesh.findPoint(fiducialName(slot), &surface);
        SLandmark& l = fresh.landmarks[static_cast<size_t>(slot)];
        // A label the mesh lacks keeps zeros with k columns, so products with the coefficient
        // vector still have matching sizes.
        l.base = Eigen::Vector3d::Zero();
        l.modes = Eigen::Matrix3Xd::Zero(3, k);
        if (!point)
            continue;
        const auto& t = surface->triangles[static_cast<size_t>(point->triangle)];
        for (int corner = 0; corner < 3; ++corner) {
            // The labelled point lies inside a triangle and is the weighted sum of its corners.
            // The same weights apply to every mode, since the point moves linearly with its
            // corners, so fitting needs no access to the full mesh.
            const double w = point->weights[corner];
            l.base += w * fresh.model.shape[t[corner]].cast<double>();
            for (int m = 0; m < k; ++m)
                l.modes.col(m) += w * fresh.model.modes[m][t[corner]].cast<double>();
        }
    }
    fresh.ready = true;
    *d = std::move(fresh);
    return true;
}

// The new photos are collected aside and stored only when all have passed, so a refusal keeps the
// previous set. A point count other than 11 or 9 throws, while the other unusable input returns
// false.
bool CPhotoFitter::setPhotos(const std::vector<SFitPhoto>& photos)
{
    if (!d->ready || photos.empty())
        return false;
    std::vector<SPhotoState> states;
    bool frontal = false;
    for (const SFitPhoto& photo : photos) {
        if (photo.points.size() != 11 && photo.points.size() != 9)
            throw CError("Invalid number of user points (must be 11 or 9) in image");
        // rowLength counts pixels, not bytes, and may exceed the width when rows are padded.
        if (!photo.pixels || photo.width < 1 || photo.height < 1 || photo.rowLength < photo.width)
            return false;
        SPhotoState state;
        state.photo = photo;
        state.frontal = photo.points.size() == 11;
        if (state.frontal) {
            frontal = true;
            state.slots = frontalSlots();
            // In the order of frontalSlots(), positions 6 and 7 are the two eye centres.
            state.reference = std::hypot(photo.points[6].x - photo.points[7].x, photo.points[6].y - photo.points[7].y);
        } else {
            double meanX = 0;
            for (const SPoint& p : photo.points)
                meanX += p.x;
            meanX /= photo.points.size();
            // Position 2 is the nose tip. This is the same test as in assignPoints, so the eye
            // slot chosen here agrees with the one assigned there.
            state.facing = photo.points[2].x > meanX ? 1 : -1;
            state.slots = profileSlots(state.facing > 0);
            // Position 6 is the sellion and 3 the chin.
            state.reference = std::hypot(photo.points[6].x - photo.points[3].x, photo.points[6].y - photo.points[3].y);
        }
        states.push_back(state);
    }
    if (!frontal)
        return false;
    d->photos = std::move(states);
    // The old coefficients belong to the old photos; without them createFaceCoords throws until a
    // new fit succeeds.
    d->coefficients.clear();
    return true;
}

// Returns 0 for an accepted fit, -1 for missing set-up or arguments out of range, and -3 when the
// points do not fit a face. The field of view test is written so that NaN is refused too.
int CPhotoFitter::fit(float fieldOfView, ProgressCallback progress, int flags, int speedup)
{
    if (!d->ready || d->photos.empty() || flags != 0 || !(fieldOfView > 0 && fieldOfView < 180))
        return -1;
    auto level = d->steps.find(speedup);
    // An unlisted level takes the count of the highest one: with levels 0 and 1 at 20 and 8 steps,
    // a speed-up of 5 runs 8.
    const int steps = level != d->steps.end() ? level->second : d->steps.rbegin()->second;

    const int k = static_cast<int>(d->model.modes.size());
    Eigen::VectorXd c = Eigen::VectorXd::Zero(k);
    for (SPhotoState& photo : d->photos) {
        // Points on top of each other are no face.
        if (!(photo.reference >= 1))
            return -3;
        // step() only improves a nearby solution, so each photo first gets the best placement of
        // the mean shape, where all coefficients are zero.
        photo.similarity = d->fitSimilarity(photo, c);
    }
    for (int s = 0; s < steps; ++s) {
        d->step(c);
        // The callback runs once after each step, and any value other than 0 ends the fit before
        // coefficients are stored.
        if (progress && progress() != 0)
            throw CCancelled();
    }
    d->remaining = 0;
    // The worst photo decides, so a good frontal match cannot hide a profile that does not fit.
    for (const SPhotoState& photo : d->photos)
        d->remaining = std::max(d->remaining, d->photoError(photo, c));
    if (!std::isfinite(d->remaining) || d->remaining > d->threshold)
        return -3;
    d->coefficients.assign(c.data(), c.data() + k);
    return 0;
}

const std::vector<float>& CPhotoFitter::coefficients() const
{
    return d->coefficients;
}

double CPhotoFitter::remainingError() const
{
    return d->remaining;
}

CFaceCoords CPhotoFitter::createFaceCoords(bool frontalTextureOnly, bool skipTexture) const
{
    if (d->coefficients.empty())
        throw CError("Facekit: no finished fit");
    CFaceCoords coords;
    coords.coefficients = d->coefficients;
    if (skipTexture || d->mesh.surfaces.empty())
        return coords;

    // The photographs side by side, each at the texture's height.
    const SPhotoState* frontal = nullptr;
    // Only the first photo of each kind goes into the texture, even when more took part in the
    // fit.
    const SPhotoState* profile = nullptr;
    for (const SPhotoState& photo : d->photos) {
        if (photo.frontal && !frontal)
            frontal = &photo;
        else if (!photo.frontal && !profile)
            profile = &photo;
    }
    if (frontalTextureOnly)
        profile = nullptr;
    // fit() keeps its photographs only when one is frontal.
    const int height = std::min(kMaxTextureHeight, frontal->photo.height); // NOLINT(clang-analyzer-core.NonNullParamChecker)
    struct SPart
    {
        const SPhotoState* photo = nullptr;
        CImage image;
        int offset = 0;
    };
    std::vector<SPart> parts;
    int width = 0;
    // The frontal part is always first and the profile, if any, second; the choice per triangle
    // below depends on these positions.
    for (const SPhotoState* photo : {frontal, profile}) {
        if (!photo)
            continue;
        CImage source;
        source.width = photo->photo.width;
        source.height = photo->photo.height;
        // The rows are packed without padding at 4 bytes a pixel, because the copying below steps
        // by the image width.
        source.pixels.resize(static_cast<size_t>(source.width) * source.height * 4);
        for (int y = 0; y < source.height; ++y) {
            const uint8_t* row = photo->photo.pixels + static_cast<size_t>(y) * photo->photo.rowLength * 4;
            std::copy(row, row + source.width * 4, source.pixels.begin() + static_cast<size_t>(y) * source.width * 4);
        }
        // The width follows the height to keep the proportions: 3000 x 2000 at a height of 1024
        // becomes 1536 wide.
        const int w = std::max(1, static_cast<int>(std::lround(double(source.width) * height / source.height)));
        // The running width is the left edge of this part, so it must be stored before the part's
        // own width is added.
        parts.push_back({photo, (w == source.width && height == source.height) ? source : resample(source, w, height), width});
        width += w;
    }
    CImage texture;
    texture.width = width;
    texture.height = height;
    texture.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (const SPart& part : parts) {
        for (int y = 0; y < height; ++y) {
            const auto from = part.image.pixels.begin() + static_cast<size_t>(y) * part.image.width * 4;
            std::copy(from, from + part.image.width * 4,
                      texture.pixels.begin() + (static_cast<size_t>(y) * width + part.offset) * 4);
        }
    }

    const Positions shape = d->model.positions(d->coefficients);
    const SSurface& surface = d->mesh.surfaces.front();
    // Takes a model position to photo pixels, then to the scaled part, then to the range of the
    // whole texture. Image rows count downwards but v upwards: row 500 of 2000 is row 256 of 1024,
    // which gives v = 1 - 0.25 = 0.75.
    const auto uvOf = [&](const SPart& part, const Vec3& v) {
        const SPhotoState& photo = *part.photo;
        const Eigen::Vector2d px = photo.similarity.apply(d->project(photo, v.cast<double>()));
        const double sx = double(part.image.width) / photo.photo.width;
        const double sy = double(part.image.height) / photo.photo.height;
        return Uv {static_cast<float>((part.offset + px.x() * sx) / width),
                   static_cast<float>(1.0 - px.y() * sy / height)};
    };
    for (const auto& t : surface.triangles) {
        // The normal is left unnormalised because only its y and z components are compared, and
        // their ratio does not depend on its length.
        const Vec3 n = (shape[t[1]] - shape[t[0]]).cross(shape[t[2]] - shape[t[0]]);
        // The photograph the triangle faces more; the profile serves both sides.
        const SPart& part = (parts.size() > 1 && std::fabs(n.y()) > std::fabs(n.z())) ? parts[1] : parts[0];
        // Each corner gets its own coordinates, three per triangle in the surface's order, since a
        // vertex between a frontal and a profile triangle needs a place in both pictures.
        for (int corner = 0; corner < 3; ++corner)
            coords.cornerUvs.push_back(uvOf(part, shape[t[corner]]));
    }
    coords.texturePng = encodePng(texture);
    return coords;
}

} // namespace Facekit
