/*
 * Answers what a vector object can do from its kind byte alone and fills the two comic guide
 * presets. Nothing is cached, so an answer follows a change of kind at once. BuildOutline asks
 * IsBoxObject, IsPolyline and IsStroke in turn to choose where the handle points come from.
 */
#include "vector/vector_prop.h"

#include <algorithm>
#include <initializer_list>

namespace vorn {

namespace {

// A number outside the enum matches no entry and gives false.
bool KindIn(int8_t kind, std::initializer_list<TVectorKind> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

void TComicGuide::SetSubmission() { *this = TComicGuide(); }

void TComicGuide::SetDoujinshi()
{
    innerWidth = 15.0;
    innerHeight = 22.0;
    outerWidth = 18.8;
    outerHeight = 26.3;
    cutSize = 0.3;
}

bool TMangaVectorProp::HasVertices() const
{
    return KindIn(kind, {kVectorPolygon, kVectorFrame, kVectorStroke, kVectorLine});
}
bool TMangaVectorProp::IsBoxObject() const
{
    return KindIn(kind, {kVectorRect, kVectorEllipse, kVectorImage, kVectorText});
}
bool TMangaVectorProp::IsBoxShape() const { return KindIn(kind, {kVectorRect, kVectorEllipse}); }
bool TMangaVectorProp::IsPolyline() const { return KindIn(kind, {kVectorPolygon, kVectorFrame, kVectorLine}); }
bool TMangaVectorProp::IsStroke() const { return kind == kVectorStroke; }
bool TMangaVectorProp::HasLineWidth() const { return KindIn(kind, {kVectorFrame, kVectorStroke, kVectorLine}); }
bool TMangaVectorProp::CanHaveFill() const
{
    return KindIn(kind, {kVectorRect, kVectorPolygon, kVectorEllipse, kVectorBucket, kVectorFrame, kVectorStroke,
                         kVectorLine});
}
bool TMangaVectorProp::CanRound() const { return KindIn(kind, {kVectorRect, kVectorPolygon}); }
// Tested by exclusion, so kVectorNone and unknown numbers count as movable, while the list tests
// refuse them.
bool TMangaVectorProp::IsMovable() const { return kind != kVectorComicGuide; }
bool TMangaVectorProp::IsRotatable() const
{
    return KindIn(kind, {kVectorPolygon, kVectorFrame, kVectorStroke, kVectorLine});
}

}  // namespace vorn
