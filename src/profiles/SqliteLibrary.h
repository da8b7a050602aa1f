// SQLite, opened by the first settings store rather than with the program: zrvcfg opens its
// store on its start-up thread while the main thread connects to the display, so the
// library's loading runs beside that instead of before main(). Filled once per process.
#pragma once

#include <sqlite3.h>

namespace zrv {

struct SqliteFunctions {
    decltype(&::sqlite3_open_v2) open_v2;
    decltype(&::sqlite3_close) close;
    decltype(&::sqlite3_busy_timeout) busy_timeout;
    decltype(&::sqlite3_exec) exec;
    decltype(&::sqlite3_free) free;
    decltype(&::sqlite3_errmsg) errmsg;
    decltype(&::sqlite3_errstr) errstr;
    decltype(&::sqlite3_extended_errcode) extended_errcode;
    decltype(&::sqlite3_changes) changes;
    decltype(&::sqlite3_db_release_memory) db_release_memory;
    decltype(&::sqlite3_prepare_v2) prepare_v2;
    decltype(&::sqlite3_finalize) finalize;
    decltype(&::sqlite3_step) step;
    decltype(&::sqlite3_bind_int64) bind_int64;
    decltype(&::sqlite3_bind_text) bind_text;
    decltype(&::sqlite3_bind_blob) bind_blob;
    decltype(&::sqlite3_column_int64) column_int64;
    decltype(&::sqlite3_column_text) column_text;
    decltype(&::sqlite3_column_blob) column_blob;
    decltype(&::sqlite3_column_bytes) column_bytes;
};

// SQLite's functions; nullptr when the library or one of them is missing, which the store
// reports like a database it cannot open (and leaves the file alone).
const SqliteFunctions* SqliteLibrary();

} // namespace zrv
