#include "layerpanels/gui/object_img_win.h"

#include <gtest/gtest.h>

#include "foundation/image1.h"
#include "object_dialog_fixture.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {
namespace {

struct ImageObjectDialog : testing::Test, TObjectDialogFixture {
    TFormObjectImg form;
    ImageObjectDialog() { form.DoCreate(); }

    CMangaVector& AddImage()
    {
        CImage32 picture(60, 30);
        picture.Fill(0xFF336699);
        CMangaVector& image = Add();
        image.SetImage32(picture, kVectorImage);
        image.prop.dpi = 300;
        image.prop.zoomx = image.prop.zoomy = 1.23456;
        image.prop.alpha = 255;
        return image;
    }
};

TEST_F(ImageObjectDialog, OkStoresResolutionZoomAndOpacityAsOneStep)
{
    CMangaVector& image = AddImage();
    const std::string before = Objects();
    Answer("FormObjectImg", mrOk, [&] {
        EXPECT_EQ(form.EditZoom->Text(), "123");
        EXPECT_EQ(form.ComboBoxDpi->Text(), "300");
        // The fitted picture is 150 x 75, centred.
        EXPECT_EQ(form.Image.width, 150);
        EXPECT_EQ(form.Image.height, 75);
        form.ComboBoxDpi->Text = "600";
        form.EditZoom->Text = "50";
        form.Slider.SetValue(0, 100);
        form.FormMouseUp(nullptr, mbLeft, {}, 0, 0);
        EXPECT_EQ(image.prop.alpha, 100);  // shown while the dialog is open
        EXPECT_EQ(form.LabelAlpha->Caption(), "39%");
        form.EditName->Text = "photo";
    });
    ASSERT_TRUE(EditImageObject(&form, Target(0)));
    EXPECT_EQ(image.prop.dpi, 600);
    EXPECT_DOUBLE_EQ(image.prop.zoomx, 0.5);
    EXPECT_DOUBLE_EQ(image.prop.zoomy, 0.5);
    EXPECT_EQ(image.prop.alpha, 100);
    EXPECT_EQ(image.GetName(), "photo");
    EXPECT_EQ(undo.GetUndoRecord()->label, "Vector Property");
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(Objects(), before);
}

// Escape during a drag of the opacity closes the dialog before the button
// goes up: at the next opening the opacity stays under a pointer moved
// without a button.
TEST_F(ImageObjectDialog, ADragCutShortByEscapeEndsWithTheDialog)
{
    CMangaVector& image = AddImage();
    const NRECT bar = form.Slider.Bounds;
    const int x = bar.x + bar.width - 1, y = bar.y + bar.height / 2;
    Answer("FormObjectImg", mrCancel, [&] {
        form.FormMouseDown(nullptr, mbLeft, {}, x, y);
        form.FormMouseMove(nullptr, {}, x - 20, y);
    });
    EXPECT_FALSE(EditImageObject(&form, Target(0)));
    Answer("FormObjectImg", mrOk, [&] { form.FormMouseMove(nullptr, {}, x - 60, y); });
    ASSERT_TRUE(EditImageObject(&form, Target(0)));
    EXPECT_EQ(image.prop.alpha, 255);
}

TEST_F(ImageObjectDialog, AResolutionThatIsNoWholeNumberKeepsTheOldOne)
{
    CMangaVector& image = AddImage();
    for (const char* text : {"abc", "", "150.5"}) {
        Answer("FormObjectImg", mrOk, [&] {
            form.ComboBoxDpi->Text = text;
            form.EditZoom->Text = "200";
            form.ApplyToProp(image.prop);  // the live apply at a mouse release
            EXPECT_NE(form.StatusBar->SimpleText().find("解像度"), std::string::npos) << text;
        });
        ASSERT_TRUE(EditImageObject(&form, Target(0)));
        EXPECT_EQ(image.prop.dpi, 300) << text;
        EXPECT_DOUBLE_EQ(image.prop.zoomx, 2.0);
    }
    // Out of range: held to what a document can have.
    Answer("FormObjectImg", mrOk, [&] { form.ComboBoxDpi->Text = "0"; });
    ASSERT_TRUE(EditImageObject(&form, Target(0)));
    EXPECT_EQ(image.prop.dpi, 1);
}

// A file or a scanner may give an image a resolution no document can have;
// OK on the dialog as it opened keeps it, and with it the image's size.
TEST_F(ImageObjectDialog, AnUntouchedResolutionOutsideTheRangeIsKept)
{
    CMangaVector& image = AddImage();
    image.prop.zoomx = image.prop.zoomy = 1.0;
    doc.dpi = 600;
    image.SetDocument(&doc);
    for (const int dpi : {0, -72, 20000}) {
        image.prop.dpi = dpi;
        const CVector2<double> corner = image.GetBoxHandle(4);  // bottom right
        Answer("FormObjectImg", mrOk, [&] { form.FormMouseUp(nullptr, mbLeft, {}, 0, 0); });
        ASSERT_TRUE(EditImageObject(&form, Target(0)));
        EXPECT_EQ(image.prop.dpi, dpi);
        EXPECT_DOUBLE_EQ(image.GetBoxHandle(4).x, corner.x) << dpi;
    }
}

// The zoom field shows one whole percent from 1 to 10000 for both ways; a
// scale may have given the image any other zoom. OK with the field as it
// opened (here to rename the image) keeps the image's size and shape.
TEST_F(ImageObjectDialog, AnUntouchedZoomIsKept)
{
    struct Zoom {
        double x, y;
    };
    for (const Zoom zoom : {Zoom{0.004, 0.004}, Zoom{250.0, 250.0}, Zoom{0.5, 2.0}, Zoom{1.23456, 1.23456}}) {
        CMangaVector& image = AddImage();
        image.prop.zoomx = zoom.x;
        image.prop.zoomy = zoom.y;
        Answer("FormObjectImg", mrOk, [&] {
            form.FormMouseUp(nullptr, mbLeft, {}, 0, 0);  // the live apply
            form.EditName->Text = "renamed";
        });
        ASSERT_TRUE(EditImageObject(&form, Target(layer->objects.count - 1)));
        EXPECT_EQ(image.GetName(), "renamed");
        EXPECT_DOUBLE_EQ(image.prop.zoomx, zoom.x);
        EXPECT_DOUBLE_EQ(image.prop.zoomy, zoom.y);
    }
}

TEST_F(ImageObjectDialog, CancelAfterAReleaseRestoresTheOpacity)
{
    CMangaVector& image = AddImage();
    const std::string before = Objects();
    Answer("FormObjectImg", mrCancel, [&] {
        form.Slider.SetValue(0, 10);
        form.FormMouseUp(nullptr, mbLeft, {}, 0, 0);
        EXPECT_EQ(image.prop.alpha, 10);
    });
    EXPECT_FALSE(EditImageObject(&form, Target(0)));
    EXPECT_EQ(Objects(), before);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(ImageObjectDialog, AOneBitImageIsPreviewedInItsColourOnWhite)
{
    CImage1 bits;
    ASSERT_TRUE(bits.Create(64, 64));
    bits.Fill(0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) bits.SetPixel(x, y, 1);
    CMangaVector& image = Add();
    image.SetImage1(bits, kVectorImage);
    image.prop.color = 0xFF00A000;
    Answer("FormObjectImg", mrCancel, [&] {
        ASSERT_EQ(form.Image.width, 150);
        EXPECT_EQ(form.Image.GetPixel(20, 75), 0xFF00A000u);   // ink
        EXPECT_EQ(form.Image.GetPixel(130, 75), 0xFFFFFFFFu);  // paper
    });
    EditImageObject(&form, Target(0));
}

}  // namespace
}  // namespace vorn
