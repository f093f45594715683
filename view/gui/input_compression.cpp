/*
 * Turns off two application-wide Qt attributes, so tablet and high-frequency events arrive
 * unmerged.
 */
#include "view/gui/input_compression.h"

#include <QCoreApplication>

namespace vorn {

void DisableInputCompression()
{
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

}  // namespace vorn
