#include "platform/gui/standard_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vorn {

namespace {

// Qt's Japanese translation, read from the system's translations folder on
// first use; empty when the system has none.
QTranslator& JapaneseTranslation()
{
    static QTranslator translator;
    static const bool read =
        translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    (void)read;
    return translator;
}

}  // namespace

void ShowStandardTextsInJapanese(bool japanese)
{
    // Qt lists a translator installed again a second time, so whether it
    // is in is kept here.
    static bool installed = false;
    if (japanese == installed || !QCoreApplication::instance()) return;
    QTranslator& translation = JapaneseTranslation();
    if (japanese) {
        installed = QCoreApplication::installTranslator(&translation);
    } else {
        QCoreApplication::removeTranslator(&translation);
        installed = false;
    }
}

}  // namespace vorn
