#pragma once
#include <cstdint>
#include <memory>

#include "foundation/image_view.h"
#include "foundation/progress.h"
#include "layerpanels/layer_list.h"
#include "platform/gui/form.h"
#include "platform/gui/hook_message.h"
#include "view/multi_track_bar.h"

namespace vorn {

class CEditContext;
class CMangaEngine;
class CMangaEvent;
enum class TAreaResult : uint8_t;
enum class TLayerResult : uint8_t;
class CMangaLayer;
struct TMangaLayerProp;
class TCheckBox;
class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPaintBox;
class TPanel;
class TScrollBar;
class TStatusBar;

// The layer window: the layer list of the active document below a panel
// with the active layer's blend mode, opacity slider, lock and
// protect-alpha, a memory line, and the Layer, Edit and Convert menus. It
// keeps no document state: every handler works on the active document of
// the layer window host, or does nothing without one.
class TFormLayer : public TForm {
public:
    static constexpr int kPanelHeight = 53;

    TFormLayer();
    ~TFormLayer() override;

    TPanel* Panel;
    TLabel* LabelMode;
    TComboBox* ComboBoxMode;
    TLabel* LabelAlpha;
    TPaintBox* PaintBoxAlpha;
    TLabel* LabelAlphaValue;
    TCheckBox* CheckBoxProtect;
    TCheckBox* CheckBoxLock;
    TScrollBar* ScrollBarY;
    TStatusBar* StatusBar;
    TMainMenu* MainMenu;
    TMenuItem *LayerItem, *LayerAdd1Item, *LayerAdd8Item, *LayerAdd32Item, *LayerAddVectorItem, *LayerCopyItem,
        *LayerRasterItem, *LayerPropertyItem, *LayerDeleteItem;
    TMenuItem *EditItem, *EditCombineItem, *EditZoomItem, *EditRotateItem, *EditRotateMirrorItem,
        *EditRotateUpsideItem, *EditExtendItem, *EditShrinkItem;
    TMenuItem *ConvertItem, *Convert1bppItem, *Convert8bppItem, *Convert32bppItem, *ConvertAlphaItem,
        *ConvertBrightItem;

    CMangaViewLayer List;
    CImage32 KindIcons[CMangaViewLayer::kIconSlots];
    CMultiTrackBar AlphaBar;
    uint8_t PressButton = 0;  // of the last press on the list: 0 left, 1 right, 2 middle
    bool WantVisible = true;
    bool PointerInside = false;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormDblClick(TObject* Sender);
    void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void PaintBoxAlphaMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxAlphaMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintBoxAlphaMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ComboBoxModeSelect(TObject* Sender);
    void CheckBoxLockClick(TObject* Sender);
    void CheckBoxProtectClick(TObject* Sender);

    // Paints the list (with a document window, while shown) and the slider.
    void RedrawList();
    void RedrawOpacityBar();
    // Shows the active layer's mode, opacity, lock and protect-alpha; the
    // empty state without a document.
    void SyncLayerControls();
    // The blend-mode list filled anew from the interface texts, after a
    // change of language.
    void RefillModeList();
    // Scrolls so that the active layer's row shows, then repaints.
    void ScrollToActiveLayer();
    void UpdateMemoryStatus();
    void ResetPlacement();
    // The outer height that shows this many rows of the list, the frame and
    // bars included.
    int HeightForRows(int rows) const;
    void SavePlacement();
    // A document's window closing ends a drag of its layer rows, dropping
    // nothing: left to the next document, its list would follow the pointer
    // and the release would drop the row among that document's layers. A
    // slide of its opacity ends as well, setting nothing.
    void EndDragOf(const CMangaEvent* event);
    // The tablet timer's hover check: a pointer that left the list clears
    // the hover row.
    void TrackHover();

    // Menus (layer_commands_win.cpp).
    void LayerItemClick(TObject* Sender);
    void EditItemClick(TObject* Sender);
    void ConvertItemClick(TObject* Sender);
    void AddLayerItemClick(uint8_t kind);
    void LayerCopyItemClick(TObject* Sender);
    void LayerRasterItemClick(TObject* Sender);
    void LayerDeleteItemClick(TObject* Sender);
    void LayerPropertyItemClick(TObject* Sender);
    void EditCombineItemClick(TObject* Sender);
    void EditZoomItemClick(TObject* Sender);
    void EditRotateMirrorItemClick(TObject* Sender);
    void EditRotateUpsideItemClick(TObject* Sender);
    void EditExtendItemClick(TObject* Sender);
    void EditShrinkItemClick(TObject* Sender);
    void ConvertLayerItemClick(uint8_t toKind);
    void ConvertAlphaItemClick(TObject* Sender);
    void ConvertBrightItemClick(TObject* Sender);
    // The property and halftone commands on the layer at an index.
    void EditProperty(int index);
    void EditHalftone(int index);

private:
    void BuildControls();
    void BuildMenus();
    // The active document's controller, view and document; null without one.
    CMangaEvent* ActiveEvent() const;
    CMangaEngine* ActiveDocument() const;
    CMangaLayer* ActiveLayer() const;
    void SetActiveLayerFlag(bool TMangaLayerProp::*flag, bool on);
    // The menus offer nothing while a selection transform is pending or a
    // gesture on the active document awaits its release.
    bool EditsWait() const;
    CWindowSurface* ListSurface() const;
    // A drag of a row belongs to the document it was pressed on: the list
    // painted for another one in front ends it, dropping nothing there.
    void EndDragUnlessOn(const CMangaEvent* active);
    // So does a slide of the opacity: with another document in front it ends,
    // setting nothing, and the slider shows that document's layer.
    void EndSlideUnlessOn(const CMangaEvent* active);
    // After a command that added, removed or replaced layers: the windows
    // that show the stack follow.
    void RefreshAfterStackChange();
    // Tells the user that memory ran out or the document holds 64 layers.
    void ReportFailure(TLayerResult result);
    bool AskAboutActiveLayer(const char* question);
    // Runs a stack command on the active document under the wait cursor
    // (and the progress window); true when it changed the document, else
    // its failure is told.
    template <class TCommand>
    bool RunLayerCommand(bool withProgress, TCommand command);
    // A stack command without progress; the windows follow when it changed
    // the stack.
    using TStackCommand = TLayerResult (*)(CMangaEngine& document, CMangaUndo& undo);
    void RunStackCommand(TStackCommand command);
    // Extend or shrink of the active layer's area by the radius the host's
    // dialog asks for under a caption.
    using TAreaCommand = TAreaResult (*)(CEditContext& context, int32_t radius, const TProgressProc& progress);
    void RunAreaCommand(uint8_t captionText, TAreaCommand command);
    // An edit of the active layer under the wait cursor; the windows follow
    // what it changed (TEditChange bits).
    using TEditCommand = uint32_t (*)(CEditContext& context);
    void RunEditCommand(TEditCommand command);
    // A conversion of the active layer, asked about first.
    template <class TCommand>
    void RunConversion(const char* question, TCommand command);

    std::unique_ptr<CListScroll> scroll_;
    const CMangaEvent* pressedOn_ = nullptr;  // the document of the list's last press
    const CMangaEvent* slidOn_ = nullptr;     // the document of the opacity slider's press
    CHookMessage hooks_[3];
};

extern TFormLayer* FormLayer;

}  // namespace vorn
