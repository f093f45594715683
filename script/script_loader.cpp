#include "script/script_loader.h"

#include <algorithm>
#include <cstdio>
#include <lua.hpp>

#include "foundation/code_page.h"
#include "foundation/text_encoding.h"
#include "platform/file_status.h"
#include "script/script_host.h"

namespace vorn {

namespace {

constexpr long kMaxScriptBytes = 64L << 20;
constexpr char kPrecompiledText[] = "precompiled chunks are not accepted";
// The parser gets the text in pieces of this size. Some constructs take it
// time in the square of their length (a chain of 20000 "or" takes half a
// second, 80000 ten seconds), and between pieces it can be cancelled.
constexpr size_t kParsePieceBytes = 1024;

struct TTextPieces {
    const char* next;
    size_t left;
};

// The parser's reader: the next piece, or the end of the text once the run
// was cancelled (the parser then fails on the cut text).
const char* NextPiece(lua_State*, void* data, size_t* size)
{
    TTextPieces& pieces = *static_cast<TTextPieces*>(data);
    *size = 0;
    if (pieces.left == 0 || PollScriptCancel()) return nullptr;
    *size = std::min(pieces.left, kParsePieceBytes);
    const char* piece = pieces.next;
    pieces.next += *size;
    pieces.left -= *size;
    return piece;
}

// Loads text as a chunk; a precompiled one is refused as a syntax error.
int LoadText(lua_State* L, const char* text, size_t size, const char* name)
{
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushstring(L, kPrecompiledText);
        return LUA_ERRSYNTAX;
    }
    TTextPieces pieces{text, size};
    return lua_load(L, NextPiece, &pieces, name);
}

// The two results of a failed load: nil and the message.
int LoadFailed(lua_State* L)
{
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int SafeLoadString(lua_State* L)
{
    size_t size = 0;
    const char* text = luaL_checklstring(L, 1, &size);
    const char* name = luaL_optstring(L, 2, text);
    return LoadText(L, text, size, name) == 0 ? 1 : LoadFailed(L);
}

// load(reader [, name]): the pieces are gathered first so that the first
// byte can be checked.
int SafeLoad(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const char* name = luaL_optstring(L, 2, "=(load)");
    lua_settop(L, 2);
    luaL_Buffer pieces;
    luaL_buffinit(L, &pieces);
    for (;;) {
        lua_pushvalue(L, 1);
        lua_call(L, 0, 1);
        if (lua_isnil(L, -1) || (lua_isstring(L, -1) && lua_objlen(L, -1) == 0)) {
            lua_pop(L, 1);
            break;
        }
        if (!lua_isstring(L, -1)) return luaL_error(L, "reader function must return a string");
        luaL_addvalue(&pieces);
    }
    luaL_pushresult(&pieces);
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    return LoadText(L, text, size, name) == 0 ? 1 : LoadFailed(L);
}

int SafeLoadFile(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    return LoadScriptFile(L, path) == 0 ? 1 : LoadFailed(L);
}

int SafeDoFile(lua_State* L)
{
    const char* path = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (LoadScriptFile(L, path) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // A pipe or device named like a script is refused unopened, never waited on.
    FILE* file = OpenRegularFileForReading(path);
    if (!file) return false;
    bool ok = true;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (static_cast<long>(bytes.size() + got) > kMaxScriptBytes) {
            ok = false;
            break;
        }
        bytes.append(chunk, got);
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

std::string ScriptTextOf(const std::string& file)
{
    // Some editors start UTF-8 text with a byte-order mark; it is no part of
    // the script, and the parser took it for a stray symbol.
    static const std::string kUtf8Mark = "\xEF\xBB\xBF";
    const std::string bytes = file.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0 ? file.substr(kUtf8Mark.size()) : file;
    if (SanitizeUtf8(bytes) == bytes) return bytes;
    std::string text = Cp932ToUtf8(bytes);
    return Utf8ToCp932(text) == bytes ? text : bytes;
}

int LoadScriptFile(lua_State* L, const std::string& path)
{
    std::string bytes;
    if (!ReadScriptFile(path, bytes)) {
        lua_pushfstring(L, "cannot read %s", path.c_str());
        return LUA_ERRFILE;
    }
    bytes = ScriptTextOf(bytes);
    // A "#!" line is blanked, not dropped, so the line numbers stay.
    if (!bytes.empty() && bytes[0] == '#')
        bytes.erase(0, bytes.find('\n') == std::string::npos ? bytes.size() : bytes.find('\n'));
    const std::string name = "@" + path;
    return LoadText(L, bytes.data(), bytes.size(), name.c_str());
}

void InstallSafeLoaders(lua_State* L, bool allowFiles)
{
    const struct {
        const char* name;
        lua_CFunction function;
        bool needsFiles;
    } loaders[] = {{"load", SafeLoad, false},
                   {"loadstring", SafeLoadString, false},
                   {"loadfile", SafeLoadFile, true},
                   {"dofile", SafeDoFile, true}};
    for (const auto& loader : loaders) {
        if (loader.needsFiles && !allowFiles) {
            lua_pushnil(L);
        } else {
            lua_pushcfunction(L, loader.function);
        }
        lua_setglobal(L, loader.name);
    }
}

}  // namespace vorn
