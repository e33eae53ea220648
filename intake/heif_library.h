// libheif, opened when the first HEIF picture is read instead of when the
// program starts. With the HEVC and AV1 codecs it brings along, linking it
// would add some 9 ms to every start of either program, most of which never
// see a HEIF file. Without it installed, everything else reads as before.
#pragma once

#include <libheif/heif.h>

namespace morvalen {

inline constexpr const char* HeifMissingMessage = "Reading HEIC and AVIF pictures needs libheif, which is not installed";

// The functions the HEIF reader calls, each with the type heif.h gives it.
struct HeifLibrary {
    decltype(&heif_context_alloc) context_alloc;
    decltype(&heif_context_free) context_free;
    decltype(&heif_context_set_maximum_image_size_limit) context_set_maximum_image_size_limit;
    decltype(&heif_context_read_from_memory_without_copy) context_read_from_memory_without_copy;
    decltype(&heif_context_get_primary_image_handle) context_get_primary_image_handle;
    decltype(&heif_image_handle_release) image_handle_release;
    decltype(&heif_image_handle_get_width) image_handle_get_width;
    decltype(&heif_image_handle_get_height) image_handle_get_height;
    decltype(&heif_image_handle_has_alpha_channel) image_handle_has_alpha_channel;
    decltype(&heif_decoding_options_alloc) decoding_options_alloc;
    decltype(&heif_decoding_options_free) decoding_options_free;
    decltype(&heif_decode_image) decode_image;
    decltype(&heif_image_release) image_release;
    decltype(&heif_image_get_width) image_get_width;
    decltype(&heif_image_get_height) image_get_height;
    decltype(&heif_image_get_plane_readonly) image_get_plane_readonly;
};

// libheif, opened and set up on the first call from any thread; nullptr when
// it is not installed or lacks one of the functions.
const HeifLibrary* Heif();

}  // namespace morvalen
