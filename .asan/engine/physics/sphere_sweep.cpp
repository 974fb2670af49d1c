// Moving sphere against a triangle: the sphere first touches either the face (its centre meets
// the face plane lifted by the radius inside the triangle), an edge (its centre meets the
// cylinder of the radius around it) or a corner (the sphere of the radius around it). The
// arithmetic is in doubles: it decides hits at millimetres on tracks hundreds of metres long.
#include "engine/physics/sphere_sweep.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

struct D3 {
    double x, y, z;
    D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
};
double Dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3 In(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btVector3 Out(const D3& v) {
    return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

// The point of triangle abc closest to p (by Voronoi regions).
D3 ClosestOnTriangle(const D3& p, const D3& a, const D3& b, const D3& c) {
    const D3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const D3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const D3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = va + vb + vc;
    if (!(denom > 0)) return a;  // degenerate: the corner regions above took every point
    return a + ab * (vb / denom) + ac * (vc / denom);
}

struct Best {
    double t;
    D3 point;
    bool found = false;
    void Offer(double candidate, const D3& p) {
        if (candidate < t) {
            t = candidate;
            point = p;
            found = true;
        }
    }
};

// First time the centre, moving from `p` by `d`, is `r` from the line through a and b, with
// the foot of that distance inside the segment.
void SweepEdge(const D3& p, const D3& d, double r2, const D3& a, const D3& b, Best& best) {
    const D3 ab = b - a;
    const double ab2 = Dot(ab, ab);
    if (!(ab2 > 0)) return;
    const D3 m = p - a;
    const double md = Dot(m, ab), dd = Dot(d, ab);
    const D3 mPerp = m - ab * (md / ab2);
    const D3 dPerp = d - ab * (dd / ab2);
    const double qa = Dot(dPerp, dPerp);
    const double qb = Dot(mPerp, dPerp);
    const double qc = Dot(mPerp, mPerp) - r2;
    // Moving along the edge, or starting inside the cylinder past the segment's ends: the
    // corners' spheres decide.
    if (!(qa > 0) || qc < 0 || qb >= 0) return;
    const double disc = qb * qb - qa * qc;
    if (disc < 0) return;
    const double t = (-qb - std::sqrt(disc)) / qa;
    if (t < 0 || t >= best.t) return;
    const double s = (md + dd * t) / ab2;
    if (s < 0 || s > 1) return;
    best.Offer(t, a + ab * s);
}

void SweepCorner(const D3& p, const D3& d, double dd, double r2, const D3& v, Best& best) {
    const D3 m = p - v;
    const double qb = Dot(m, d);
    const double qc = Dot(m, m) - r2;
    if (qb >= 0 || qc < 0) return;
    const double disc = qb * qb - dd * qc;
    if (disc < 0) return;
    const double t = (-qb - std::sqrt(disc)) / dd;
    if (t >= 0) best.Offer(t, v);
}

}  // namespace

bool SweepSphereTriangle(const btVector3& from, const btVector3& motion, btScalar radius,
                         const btVector3* triangle, btScalar maxFraction, SphereSweepHit& hit) {
    const D3 p = In(from), d = In(motion);
    const D3 v[3] = {In(triangle[0]), In(triangle[1]), In(triangle[2])};
    const double r = radius;
    const double dd = Dot(d, d);
    if (!(dd > 0) || !(maxFraction > 0)) return false;

    const double reach = r + kSweepContactGap;
    Best best{static_cast<double>(maxFraction), {0, 0, 0}};
    D3 n = Cross(v[1] - v[0], v[2] - v[0]);
    const double area2 = std::sqrt(Dot(n, n));
    D3 wound = n;  // the winding's side, for the inside test
    double s0 = 0, dn = 0;
    if (area2 > 0) {
        n = n * (1.0 / area2);
        wound = n;
        s0 = Dot(p - v[0], n);
        if (s0 < 0) {
            n = n * -1.0;
            s0 = -s0;
        }
        dn = Dot(d, n);
        // The sphere never reaches the triangle's plane within the limit: nor the triangle.
        if (s0 > r && s0 - r >= std::max(0.0, -dn) * best.t) return false;
    }
    // Starting in contact: no hit. (Clear of the plane by the gap is clear of the triangle.)
    if (!(area2 > 0 && s0 > reach)) {
        const D3 gap = p - ClosestOnTriangle(p, v[0], v[1], v[2]);
        if (Dot(gap, gap) <= reach * reach) return false;
    }

    bool onFace = false;
    // From above the lifted face, moving towards it; touching inside the triangle is the first
    // contact of all (every other point of the triangle is farther from the plane).
    if (area2 > 0 && s0 >= r && dn < 0) {
        const double t = (s0 - r) / -dn;
        if (t < best.t) {
            const D3 c = p + d * t - n * r;
            const bool inside = Dot(Cross(v[1] - v[0], c - v[0]), wound) >= 0 &&
                                Dot(Cross(v[2] - v[1], c - v[1]), wound) >= 0 &&
                                Dot(Cross(v[0] - v[2], c - v[2]), wound) >= 0;
            if (inside) {
                best.Offer(t, c);
                onFace = true;
            }
        }
    }
    if (!onFace) {
        const double r2 = r * r;
        for (int i = 0; i < 3; ++i)
            SweepEdge(p, d, r2, v[i], v[(i + 1) % 3], best);
        for (const D3& corner : v)
            SweepCorner(p, d, dd, r2, corner, best);
    }
    if (!best.found || !(best.t > 0)) return false;

    hit.fraction = static_cast<btScalar>(best.t);
    hit.point = Out(best.point);
    if (onFace) {
        hit.normal = Out(n);
    } else {
        const D3 out = p + d * best.t - best.point;
        const double len = std::sqrt(Dot(out, out));
        hit.normal = len > 0 ? Out(out * (1.0 / len)) : Out(n);
    }
    return true;
}

}  // namespace engine::physics_detail
