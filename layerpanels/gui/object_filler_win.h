#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "layerpanels/filler_list.h"
#include "platform/gui/form.h"

namespace vorn {

class TMainMenu;
class TMenuItem;
class TScrollBar;
class TStatusBar;
class TTimer;

// What the object fill window asks of the program around it beyond the
// shared questions of IProgramHost (view/program_host.h): the object window
// it stands on. The shell installs one at start-up.
class IObjectFillerHost {
public:
    virtual ~IObjectFillerHost() = default;
    // Whether the object window shows, and the window itself (null while it
    // does not exist), which the default place stands on.
    virtual bool ObjectWindowVisible() = 0;
    virtual const TForm* ObjectWindow() = 0;
};

// The installed host, or null.
IObjectFillerHost* GetObjectFillerHost();
void SetObjectFillerHost(IObjectFillerHost* host);

// The tool window listing the fill entries of the selected vector object. It
// shows itself exactly while that object can carry fills, carries some, and
// the object window shows; an entry can be deleted, and a gradient entry's
// shape, wrap and colour source edited in the fill property dialog.
class TFormObjectFiller : public TForm {
public:
    static constexpr int kVisibilityMs = 200;
    static constexpr int kDefaultClientHeight = 128;

    TFormObjectFiller();
    ~TFormObjectFiller() override;

    TStatusBar* StatusBar;
    TScrollBar* ScrollBarY;
    TTimer* TimerVisible;
    TMainMenu* MainMenu;
    TMenuItem *FillItem, *FillDeleteItem;

    std::unique_ptr<CMangaViewFiller> list;
    // Whether the window was to show at start; written back unchanged.
    bool startVisible = false;

    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void RedrawList();
    void ResetPlacement();
    void SavePlacement();
    TFillerTarget Target() const;
    TFillerEntries* GetActiveFiller() const;
    // Whether the window should show now (the timer's rule).
    bool ShouldShow() const;
    void TimerVisibleTimer(TObject* Sender);
    void FillItemClick(TObject* Sender);
    void FillDeleteItemClick(TObject* Sender);
    void FormDblClick(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    void Send(uint32_t mask) const;
    // After an edit of the object's fill: the view and the windows that show
    // the change (TEditChange bits).
    void AfterFillChange(const TFillerTarget& target, uint32_t change) const;
    // A drag of a row belongs to the document it was pressed on: with
    // another one in front it ends, moving nothing there.
    void EndDragUnlessOn(const CMangaView* view);

    const CMangaView* pressedOn_ = nullptr;  // the document of the list's last press
};

extern TFormObjectFiller* FormObjectFiller;

}  // namespace vorn
