/*
 * Loads SQLite on the first call and hands out one table of its functions, or nullptr when loading
 * was incomplete.
 */
#include "profiles/SqliteLibrary.h"

#include "common/LibraryLoader.h"

namespace zrv {

const SqliteFunctions* SqliteLibrary() {
    // A function-local static is initialised once even with several threads calling, and a failure
    // is remembered too: later calls get nullptr without another try.
    static const SqliteFunctions* const loaded = []() -> const SqliteFunctions* {
        static SqliteFunctions table{};
        LibraryLoader resolve("registry", "libsqlite3.so.0");
// ZRV_RESOLVE(step) fills table.step from "sqlite3_step".
#define ZRV_RESOLVE(field) resolve(table.field, "sqlite3_" #field)
        ZRV_RESOLVE(open_v2);
        ZRV_RESOLVE(close);
        ZRV_RESOLVE(busy_timeout);
        ZRV_RESOLVE(exec);
        ZRV_RESOLVE(free);
        ZRV_RESOLVE(errmsg);
        ZRV_RESOLVE(errstr);
        ZRV_RESOLVE(extended_errcode);
        ZRV_RESOLVE(changes);
        ZRV_RESOLVE(db_release_memory);
        ZRV_RESOLVE(prepare_v2);
        ZRV_RESOLVE(finalize);
        ZRV_RESOLVE(step);
        ZRV_RESOLVE(bind_int64);
        ZRV_RESOLVE(bind_text);
        ZRV_RESOLVE(bind_blob);
        ZRV_RESOLVE(column_int64);
        ZRV_RESOLVE(column_text);
        ZRV_RESOLVE(column_blob);
        ZRV_RESOLVE(column_bytes);
#undef ZRV_RESOLVE
        return resolve.Complete() ? &table : nullptr;
    }();
    return loaded;
}

} // namespace zrv
