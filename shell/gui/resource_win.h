#pragma once
#include "foundation/image_view.h"
#include "platform/gui/form.h"

namespace vorn {

// The never-shown form that holds the pictures of the tool palette's 26
// buttons (24 x 22) and the snap window's ten mode icons (18 x 18), drawn
// once when it is made.
class TFormResource : public TForm {
public:
    static constexpr int kToolIconCount = 26;
    static constexpr int kSnapIconCount = 10;  // brush off, 1..5, shape off, 1..3

    TFormResource();

    CImageView toolIcons[kToolIconCount];
    CImageView snapIcons[kSnapIconCount];
};

extern TFormResource* FormResource;

}  // namespace vorn
