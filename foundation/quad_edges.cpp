#include "foundation/quad_edges.h"

#include "foundation/poly_sides.h"

namespace vorn {

bool TQuadVertices::Add(double x, double y, double u, double v)
{
    if (count >= 4) return false;
    items[count++] = {x, y, u, v};
    return true;
}

void TQuadVertices::Get(int i, double& x, double& y) const
{
    x = items[i].x;
    y = items[i].y;
}

bool TQuadEdges::Add(const TQuadVertex& first, const TQuadVertex& second)
{
    if (count >= 4) return false;
    a[count] = &first;
    b[count] = &second;
    ++count;
    return true;
}

void TQuadEdges::Get(int i, const TQuadVertex*& first, const TQuadVertex*& second) const
{
    first = a[i];
    second = b[i];
}

bool TQuadEdges::CrossScanline(int i, double y, double& x, double& u, double& v) const
{
    const TQuadVertex& p = *a[i];
    const TQuadVertex& q = *b[i];
    if (p.y == q.y) return false;
    double c = y + kScanlineOffset;
    if (!((c >= p.y && c <= q.y) || (c >= q.y && c <= p.y))) return false;
    if (c == p.y || c == q.y) {
        const TQuadVertex& end = c == p.y ? p : q;
        x = end.x;
        u = end.u;
        v = end.v;
        return true;
    }
    const TQuadVertex& first = p.y < q.y ? p : q;
    const TQuadVertex& second = p.y < q.y ? q : p;
    double t = (c - first.y) / (second.y - first.y);
    x = first.x + (second.x - first.x) * t;
    u = first.u + (second.u - first.u) * t;
    v = first.v + (second.v - first.v) * t;
    return true;
}

}  // namespace vorn
