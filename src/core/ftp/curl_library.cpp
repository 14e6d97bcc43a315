/*
 * Loads libcurl at run time with dlopen, looks up every entry point the FTP code calls into a
 * CurlApi table, and keeps the outcome for the rest of the process. The first call to curlApi or
 * curlLoadError does the one load; later calls read the cached table or error text, so a failed
 * load is not retried.
 */
#include "core/ftp/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace {

// The library's ABI name: every libcurl of the last twenty years.
constexpr const char* kLibraryName = "libcurl.so.4";

struct Loaded {
    std::optional<CurlApi> api;
    QString error;
};

template <typename F>
bool resolve(void* library, const char* name, F& entry, QString& error) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    // Only the first missing name is reported; later misses find the error already set.
    if (entry == nullptr && error.isEmpty())
        error = QStringLiteral("%1 に %2 がありません")
                    .arg(QString::fromLatin1(kLibraryName), QString::fromLatin1(name));
    return entry != nullptr;
}

Loaded load() {
    Loaded loaded;
    // RTLD_NOW resolves the library's symbols at once, so a broken library fails here rather than
    // at a later call; RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.error = QStringLiteral("FTP に使うライブラリ %1 を読み込めません: %2")
                           .arg(QString::fromLatin1(kLibraryName), QString::fromLocal8Bit(::dlerror()));
        return loaded;
    }
    CurlApi api{};
    QString& e = loaded.error;
    // Bitwise & instead of && runs all sixteen lookups even after one fails; ok is true only when
    // every one was found.
    const bool ok = resolve(library, "curl_easy_init", api.easy_init, e) &
                    resolve(library, "curl_easy_cleanup", api.easy_cleanup, e) &
                    resolve(library, "curl_easy_reset", api.easy_reset, e) &
                    resolve(library, "curl_easy_setopt", api.easy_setopt, e) &
                    resolve(library, "curl_easy_getinfo", api.easy_getinfo, e) &
                    resolve(library, "curl_easy_strerror", api.easy_strerror, e) &
                    resolve(library, "curl_multi_init", api.multi_init, e) &
                    resolve(library, "curl_multi_cleanup", api.multi_cleanup, e) &
                    resolve(library, "curl_multi_add_handle", api.multi_add_handle, e) &
                    resolve(library, "curl_multi_remove_handle", api.multi_remove_handle, e) &
                    resolve(library, "curl_multi_perform", api.multi_perform, e) &
                    resolve(library, "curl_multi_poll", api.multi_poll, e) &
                    resolve(library, "curl_multi_info_read", api.multi_info_read, e) &
                    resolve(library, "curl_multi_fdset", api.multi_fdset, e) &
                    resolve(library, "curl_slist_append", api.slist_append, e) &
                    resolve(library, "curl_slist_free_all", api.slist_free_all, e);
    // The library stays loaded for the life of the process.
    if (ok) loaded.api = api;
    return loaded;
}

const Loaded& loadedOnce() {
    // A function-local static is initialised once, even with concurrent first callers, and the
    // pointer curlApi hands out stays valid until exit.
    static const Loaded loaded = load();
    return loaded;
}

}  // namespace

const CurlApi* curlApi() {
    const Loaded& loaded = loadedOnce();
    return loaded.api ? &*loaded.api : nullptr;
}

QString curlLoadError() {
    return loadedOnce().error;
}
