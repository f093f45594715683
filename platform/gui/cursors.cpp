/*
 * Keeps the program's own cursors in a map by index and turns an index into a Qt cursor, from that
 * map when positive and from a fixed list of system shapes otherwise. The override for the whole
 * program resolves its index the same way, once, when it is set, so replacing a table entry later
 * leaves a showing override as it was.
 */
#include "platform/gui/cursors.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <map>

namespace vorn {

namespace {

struct TSystemShape {
    int index;
    Qt::CursorShape shape;
};

const TSystemShape kSystemShapes[] = {
    {crDefault, Qt::ArrowCursor}, {crNone, Qt::BlankCursor}, {crArrow, Qt::ArrowCursor},
    {crCross, Qt::CrossCursor}, {crIBeam, Qt::IBeamCursor}, {crSizeNESW, Qt::SizeBDiagCursor},
    {crSizeNS, Qt::SizeVerCursor}, {crSizeNWSE, Qt::SizeFDiagCursor}, {crSizeWE, Qt::SizeHorCursor},
    {crUpArrow, Qt::UpArrowCursor}, {crHourGlass, Qt::WaitCursor}, {crDrag, Qt::DragCopyCursor},
    {crNoDrop, Qt::ForbiddenCursor}, {crHSplit, Qt::SplitHCursor}, {crVSplit, Qt::SplitVCursor},
    {crMultiDrag, Qt::DragCopyCursor}, {crSQLWait, Qt::BusyCursor}, {crNo, Qt::ForbiddenCursor},
    {crAppStart, Qt::BusyCursor}, {crHelp, Qt::WhatsThisCursor}, {crHandPoint, Qt::PointingHandCursor},
    {crSizeAll, Qt::SizeAllCursor},
};

std::map<int, QCursor>& Table()
{
    static std::map<int, QCursor> table;
    return table;
}

int g_screenCursor = crDefault;

}  // namespace

QCursor CursorFromIndex(int index)
{
    // Entries of the map are found only under positive indices; an index in neither place, such as
    // -5, ends as the arrow.
    if (index > 0) {
        auto it = Table().find(index);
        return it != Table().end() ? it->second : QCursor(Qt::ArrowCursor);
    }
    for (const TSystemShape& s : kSystemShapes) {
        if (s.index == index) return QCursor(s.shape);
    }
    return QCursor(Qt::ArrowCursor);
}

bool HasScreenCursor(int index) { return Table().count(index) != 0; }

int CountScreenCursors() { return static_cast<int>(Table().size()); }

void SetScreenCursor(int index, const QCursor& cursor) { Table()[index] = cursor; }

void SetScreenCursorImage(int index, const uint32_t* pixels, int width, int height, int hotX, int hotY)
{
    // The image borrows the caller's pixels, with rows packed at width * 4 bytes (32 pixels take
    // 128), so the copy below lets the caller free them afterwards.
    QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_ARGB32);
    SetScreenCursor(index, QCursor(QPixmap::fromImage(image.copy()), hotX, hotY));
}

int GetScreenCursor() { return g_screenCursor; }

void SetScreenCursorOverride(int index)
{
    if (index == g_screenCursor) return;
    // Qt stacks override cursors: popping the old one first keeps at most one from here, so going
    // from crHourGlass to crCross and then crDefault leaves none behind.
    if (g_screenCursor != crDefault) QApplication::restoreOverrideCursor();
    g_screenCursor = index;
    if (index != crDefault) QApplication::setOverrideCursor(CursorFromIndex(index));
}

}  // namespace vorn
