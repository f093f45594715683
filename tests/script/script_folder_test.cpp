/*
 * Checks the script folder functions on real files in a temporary root, and the script manager
 * settings on in-memory configurations. A typed name is first judged by CheckNewScriptName, which
 * changes no file in these cases; creating and copying are separate calls that report failure by
 * returning false. Settings are saved and loaded back, then loaded from a configuration with
 * unusable values.
 */
#include "script/script_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "foundation/config_file.h"
#include "script/script_manage_settings.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

using ScriptFolderTest = TempFolderTest;

TEST_F(ScriptFolderTest, ListsTheLuaFilesOfTheRootOnly)
{
    // The extension matches in either case, and a file named just "lua" has none. b.LUA is written
    // first yet listed second, so the result is in name order.
    for (const char* name : {"b.LUA", "a.lua", "c.txt", "lua"}) Write(name, "");
    mkdir((dir + "sub").c_str(), 0755);
    Write("sub/d.lua", "");
    EXPECT_EQ(ListScriptFiles(dir), (std::vector<std::string>{dir + "a.lua", dir + "b.LUA"}));
    EXPECT_TRUE(ListScriptFiles(dir + "gone/").empty());
    EXPECT_TRUE(ListScriptFiles("").empty());
}

TEST_F(ScriptFolderTest, NewScriptNamesArePlainFreeFileNames)
{
    Write("taken.lua", "");
    const struct {
        const char* typed;
        bool ok;
        const char* status;
    } cases[] = {
        {"test", true, "test.lua を作成します"},
        {"test.txt", true, "test.lua を作成します"},
        {"a.b", true, "a.lua を作成します"},
        {"taken", false, "taken.lua は既に存在しています"},
        {"taken.lua", false, "taken.lua は既に存在しています"},
        {"", false, ""},
        {"../x", false, "スクリプト名にフォルダは指定できません"},
        {"a/b", false, "スクリプト名にフォルダは指定できません"},
        {"a\\b", false, "スクリプト名にフォルダは指定できません"},
        {"C:x", false, "スクリプト名にフォルダは指定できません"},
        {"..", false, "スクリプト名にフォルダは指定できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // What follows the dot is replaced by .lua, so "a.b" gives a.lua, and "taken" and
        // "taken.lua" meet the same existing file. An empty name is refused with an empty status,
        // so ok has to be read as well as the text.
        const TNewScriptCheck check = CheckNewScriptName(dir, c.typed);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.status, c.status);
    }
    // The dot belongs to the folder part, so it does not start an extension: .lua is added after z
    // and nothing is cut.
    EXPECT_EQ(ScriptFileNameOf("x.y/z"), "x.y/z.lua");

    EXPECT_TRUE(CreateScriptFile(dir + "new.lua"));
    EXPECT_FALSE(CreateScriptFile(dir + "new.lua"));  // never over an existing file
    Write("src.lua", "print(1)\n");
    EXPECT_TRUE(CopyScriptFile(dir + "src.lua", dir + "copy.lua"));
    EXPECT_EQ(Read("copy.lua"), "print(1)\n");
    EXPECT_FALSE(CopyScriptFile(dir + "none.lua", dir + "copy2.lua"));
    EXPECT_FALSE(CreateScriptFile(dir + "gone/x.lua"));
}

TEST(ScriptManageSettingsTest, KeysOfTheWrongKindGiveTheDefaults)
{
    CConfigFile config;
    TScriptManageSettings settings;
    settings.root = "/scripts/";
    settings.clientWidth = 600;
    settings.Save(config);
    TScriptManageSettings loaded;
    loaded.Load(config);
    EXPECT_EQ(loaded.root, "/scripts/");
    EXPECT_EQ(loaded.clientWidth, 600);
    EXPECT_NE(config.ToXml().find("str"), std::string::npos);

    CConfigFile wrong;
    wrong.SetNum("ScriptManageWindow", "Left", 5);
    wrong.SetString("ScriptManageWindow", "ClientWidth", "wide");
    // This value is of the right kind but negative, and it too falls back to the default.
    wrong.SetNum("ScriptManageWindow", "ClientHeight", -40);
    // The same object still holds "/scripts/" and 600 from the first load; loading must reset what
    // the configuration lacks, not leave the old values.
    loaded.Load(wrong);
    EXPECT_EQ(loaded.root, "");
    EXPECT_EQ(loaded.clientWidth, TScriptManageSettings::kDefaultClientWidth);
    EXPECT_EQ(loaded.clientHeight, TScriptManageSettings::kDefaultClientHeight);
}

}  // namespace
}  // namespace vorn
