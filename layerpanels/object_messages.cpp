/*
 * Builds each message from the engine's language setting, read anew at every call, so a change of
 * language shows in the next message. The texts go back to the caller as new strings; nothing is
 * shown or cached here.
 */
#include "layerpanels/object_messages.h"

#include "foundation/engine_env.h"

namespace vorn {

namespace {

bool English()
{
    // Only 1 selects English; any other value gives the Japanese texts.
    return GetEngineEnv().language == 1;
}

}  // namespace

std::string LayerFullMessage()
{
    return English() ? "The layer already holds 1024 objects; nothing was added."
                     : "このレイヤーのオブジェクトは上限の 1024 個に達しているため、追加できません";
}

std::string NotNumberMessage(const std::string& field)
{
    return English() ? "\"" + field + "\" is not a number; nothing was changed."
                     : "「" + field + "」が数値ではないため、何も変更しませんでした";
}

std::string NotAboveZeroMessage(const std::string& field)
{
    return English() ? "\"" + field + "\" is not above zero; nothing was changed."
                     : "「" + field + "」が 0 以下のため、何も変更しませんでした";
}

std::string TextObjectCaption(bool several)
{
    if (English()) return several ? "Text Object (Multiple)" : "Text Object";
    return several ? "テキストオブジェクト (複数設定)" : "テキストオブジェクト";
}

}  // namespace vorn
