#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"

// The class-wide state every table class has: the archive and entry it comes from, the raw bytes the
// preloader hands over, and the table object built from them on first use.
template <class Derived>
class CsvTableState {
public:
    static inline const std::string UAB_NAME = "csv.bytes";
    static inline const std::string ASSET_NAME = std::string(Derived::TableName) + ".csv";
    // The raw text; set by the preloader, dropped by the loader once read.
    static inline std::optional<std::vector<uint8_t>> _asset;
    // Set by the preloader together with _asset; never cleared during a run.
    static inline bool IsLoaded = false;
    static inline std::unique_ptr<Derived> ms_kInstance;

    // The table object; the first use builds it from the preloaded text.
    static Derived& Instance() {
        if (!ms_kInstance) {
            auto table = std::make_unique<Derived>();
            table->InitCSV();
            ms_kInstance = std::move(table);
            RegisterReset();
        }
        return *ms_kInstance;
    }

    // Forgets the table object; the next Instance() builds a new one from whatever text is held then.
    static void Release() { ms_kInstance.reset(); }

    // The preloader's hand-over.
    static void SetAsset(std::optional<std::vector<uint8_t>> bytes) {
        _asset = std::move(bytes);
        IsLoaded = true;
        RegisterReset();
    }

    virtual ~CsvTableState() = default;

private:
    // Tests start from fresh globals: the class-wide state goes with them.
    static void RegisterReset() {
        if (s_resetRegistered) return;
        s_resetRegistered = true;
        engine::Singletons::Register([] {
            ms_kInstance.reset();
            _asset.reset();
            IsLoaded = false;
            s_resetRegistered = false;
        });
    }
    static inline bool s_resetRegistered = false;
};
