// The sanitizer defaults of the window test binaries.
//
// GLib, GTK and their modules are built without frame pointers, so the fast unwinder stops at g_malloc
// and a leak that GTK makes by design (its print backends, tests/lsan.supp) reaches the report with no
// frame that a suppression could name. These binaries unwind allocations the slow way; the variables of a
// run (ASAN_OPTIONS) still override it. Without a sanitizer nothing calls this function.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
