#pragma once
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "platform/app_folder.h"
#include "platform/modal_script.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "support/temp_folder.h"

namespace vorn {

// Every window of the program made in a temporary program folder, with no
// modal answer waiting; documents are added as document windows.
class ProgramFormsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetAppFolder(dir);
        ClearModalAnswers();
        CreateProgramForms();
    }
    void TearDown() override
    {
        if (MainForm) DestroyProgramForms();
        ClearModalAnswers();
        SetAppFolder("");
        TempFolderTest::TearDown();
    }
    TMDIChild* NewDocument(int w, int h, uint8_t kind)
    {
        auto document = std::make_unique<CMangaEngine>();
        EXPECT_TRUE(document->InitDocument(w, h, kind));
        return MainForm->AddDocumentWindow(std::move(document));
    }
};

// Answers the next showing of the named dialog with a result, after the
// action has set its controls.
inline void Answer(const char* form, int result, std::function<void()> action = nullptr)
{
    TModalAnswer a;
    a.target = form;
    a.result = result;
    a.action = std::move(action);
    PushModalAnswer(a);
}

}  // namespace vorn
