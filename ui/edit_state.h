// What one Undo step restores: the conversion settings with the colours, the
// framing with the pan, and how far the picture is turned. Whole values, so that a setting added later is
// restored with the others.
#pragma once

#include "core/conversion_settings.h"
#include "core/framing.h"
#include "document/picture_document.h"
#include "ui/picture_orientation.h"

namespace morvalen {

struct EditState {
    ConversionSettings settings;
    Framing framing;
    PictureOffset offset;
    PictureOrientation orientation;
    friend bool operator==(const EditState&, const EditState&) = default;
};

}  // namespace morvalen
