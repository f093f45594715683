// The about box names the user's language as the system reports it.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/gui/text_controls.h"
#include "shell/gui/about_win.h"

namespace vorn {
namespace {

TEST(AboutBoxTest, NamesTheLanguageOfTheUsersLocale)
{
    TAboutBox box;
    const struct {
        QLocale locale;
        const char* language;
        const char* code;
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), "Japanese", "ja_JP"},
        {QLocale(QLocale::German, QLocale::Austria), "German", "de_AT"},
        // A session without LANG runs in the C locale, which behaves as US
        // English: it read "C" in both fields.
        {QLocale::c(), "English", "en_US"},
    };
    for (const auto& c : cases) {
        box.ShowLanguage(c.locale);
        EXPECT_EQ(box.EditLanguage->Text(), c.language);
        EXPECT_EQ(box.EditCode->Text(), c.code);
    }
}

}  // namespace
}  // namespace vorn
