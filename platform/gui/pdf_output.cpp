#include "platform/gui/pdf_output.h"

#include <QFile>

namespace vorn {

namespace {

// Qt's PDF writer ends every file with "%%EOF" and a line feed; a file cut
// short by a failed write lacks it.
const QByteArray kTrailer = "%%EOF";
constexpr qint64 kTrailerSearch = 32;

bool EndsWithTrailer(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    if (size <= 0 || !file.seek(size > kTrailerSearch ? size - kTrailerSearch : 0)) return false;
    return file.read(kTrailerSearch).trimmed().endsWith(kTrailer);
}

}  // namespace

bool CPdfOutput::Publish()
{
    if (ScratchPath().empty() || !EndsWithTrailer(ScratchPath())) {
        file_.Abandon();
        return false;
    }
    return file_.Commit();
}

}  // namespace vorn
