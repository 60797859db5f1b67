// The in-memory archive reader the tables come through: open any bytes as a ZIP and read every entry.
#include <cstdint>
#include <exception>
#include <zip.h>

#include "engine/core/Log.h"
#include "game/assets/ZipHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEchoToStderr(false), true);
    (void)quiet;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(data, size, 0, &err);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    zip_error_fini(&err);
    if (!za) {
        if (src) zip_source_free(src);
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count && i < 64; ++i) {
        const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        if (!name) continue;
        try {
            // A small bound keeps each run short; the game's own bound is larger.
            if (auto bytes = ZipHelper::ExtractFileToMemory(za, name, 1 << 20))
                ZipHelper::Decrypt(*bytes, static_cast<int>(bytes->size()));
        } catch (const std::exception&) {
        }
    }
    zip_discard(za);
    return 0;
}
