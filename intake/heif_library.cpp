#include "intake/heif_library.h"

#include <dlfcn.h>

namespace morvalen {

namespace {

// The library's name by its ABI: every libheif 1.x keeps these functions.
constexpr const char* HeifSoname = "libheif.so.1";

// Sets `function` to the library's symbol `name`; false when there is none.
template <typename Function>
bool Bind(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

const HeifLibrary* OpenHeif() {
    void* library = ::dlopen(HeifSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static HeifLibrary heif{};
    decltype(&heif_init) init = nullptr;
    const bool complete =
        Bind(library, "heif_init", init) && Bind(library, "heif_context_alloc", heif.context_alloc) &&
        Bind(library, "heif_context_free", heif.context_free) &&
        Bind(library, "heif_context_set_maximum_image_size_limit", heif.context_set_maximum_image_size_limit) &&
        Bind(library, "heif_context_read_from_memory_without_copy", heif.context_read_from_memory_without_copy) &&
        Bind(library, "heif_context_get_primary_image_handle", heif.context_get_primary_image_handle) &&
        Bind(library, "heif_image_handle_release", heif.image_handle_release) &&
        Bind(library, "heif_image_handle_get_width", heif.image_handle_get_width) &&
        Bind(library, "heif_image_handle_get_height", heif.image_handle_get_height) &&
        Bind(library, "heif_image_handle_has_alpha_channel", heif.image_handle_has_alpha_channel) &&
        Bind(library, "heif_decoding_options_alloc", heif.decoding_options_alloc) &&
        Bind(library, "heif_decoding_options_free", heif.decoding_options_free) &&
        Bind(library, "heif_decode_image", heif.decode_image) &&
        Bind(library, "heif_image_release", heif.image_release) &&
        Bind(library, "heif_image_get_width", heif.image_get_width) &&
        Bind(library, "heif_image_get_height", heif.image_get_height) &&
        Bind(library, "heif_image_get_plane_readonly", heif.image_get_plane_readonly);
    // Set up once for the whole run (its codecs registered) and kept open to the end.
    if (!complete || init(nullptr).code != heif_error_Ok) {
        ::dlclose(library);
        return nullptr;
    }
    return &heif;
}

}  // namespace

const HeifLibrary* Heif() {
    static const HeifLibrary* const heif = OpenHeif();
    return heif;
}

}  // namespace morvalen
