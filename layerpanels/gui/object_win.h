#pragma once
#include <cstdint>

#include "foundation/image_view.h"
#include "layerpanels/object_list_view.h"
#include "platform/gui/form.h"

namespace vorn {

class CMangaView;
class TMainMenu;
class TMenuItem;
class TPaintBox;
class TScrollBar;
class TStatusBar;

// The object window: the objects of the active vector layer, or the
// information page of a raster layer, with the Object and Select menus.
// It keeps no document state; every handler works on the active document
// through the installed object window host and does nothing without one.
class TFormObject : public TForm {
public:
    static constexpr int kDefaultWidth = 236, kDefaultHeight = 225;

    TFormObject();
    ~TFormObject() override;

    TScrollBar* ScrollBarY;
    TStatusBar* StatusBar;
    TPaintBox* PaintBox;  // the list's area
    TMainMenu* MainMenu;
    TMenuItem *ObjectItem, *ObjectAddItem, *ObjectAddRectItem, *ObjectAddEllipseItem, *ObjectAddPolygonItem,
        *ObjectAddFrameItem, *ObjectAddNameItem, *ObjectAddImageItem, *ObjectAddComicItem, *ObjectCopyItem,
        *ObjectTransformItem, *ObjectMoveItem, *ObjectMirrorItem, *ObjectUpsideItem, *ObjectZoomItem,
        *ObjectZoomFixedItem, *ObjectConvertItem, *ObjectConvertLineItem, *ObjectConvertStrokeItem,
        *ObjectConvertPolygonItem, *ObjectConvertFrameItem, *ObjectImportItem, *ObjectImportFileItem,
        *ObjectImportTwainItem, *ObjectExportItem, *ObjectPropertyItem, *ObjectDeleteItem;
    TMenuItem *SelectItem, *SelectAllItem, *SelectInverseItem;

    CMangaViewObject List;
    CImageView KindIcons[CMangaViewObject::kKindIcons];
    bool wantVisible = true;  // the person's choice, saved as "Visible"
    bool pointerInside = false;

    // Reads "ObjectWindow" (or takes the default place), makes the kind
    // icons and forgets any object block of an earlier run.
    void FormCreate(TObject* Sender);
    void ResetPlacement();
    void SavePlacement();
    void FormClose(TObject* Sender, TCloseAction& Action);
    // Lays the list out for the active layer, then RefreshList.
    void FormResize(TObject* Sender);
    // While shown: paints the list, sets the caption by the page and
    // enables the menus.
    void RefreshList();
    // The main window's 100 ms hover check: the list's hover goes once the
    // pointer leaves it.
    void TrackHover();
    // Object > delete, also the main window's Delete key on a vector layer.
    void ObjectDeleteItemClick(TObject* Sender);
    // The property editor of an object of the active vector layer, or of
    // the band under the pointer on a raster layer's information page.
    void EditObjectProperty(int index);
    // The English menu captions; the caption follows at the next refresh.
    void UseEnglishCaptions();

private:
    CMangaView* ActiveView() const;
    void ObjectItemClick(TObject* Sender);
    void SelectItemClick(TObject* Sender);
    void ObjectPropertyItemClick(TObject* Sender);
    void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxDblClick(TObject* Sender);
    void ScrollBarYChange(TObject* Sender);
    void BuildMenus();
    void MakeKindIcons();
    void Apply(uint32_t mask);
};

extern TFormObject* FormObject;

}  // namespace vorn
