/*
 * Turns a caught exception into text by rethrowing it and letting the catch clauses sort it by
 * type. RunCatching relies on the false answer to rethrow the rest.
 */
#include "app/RunCatching.h"

#include <new>
#include <ostream>

#include "app/pdf/TPDFException.h"
#include "core/OEBase.h"
#include "core/TExBase.h"
#include "core/TStrStream.h"

void WriteExceptionText(std::ostream& out, const TPDFException& e) {
    out << (e.Message().IsNull() ? "(NULL)" : e.Message().c_str());
}

bool FailureText(const std::exception_ptr& e, const char* doing, TStr& text) {
    // Rethrowing a null exception_ptr is undefined, so an empty one is answered first.
    if (!e)
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const TExBase& failure) {
        text = failure.Text();
    } catch (const OEBase& failure) {
        text = failure.Text();
    } catch (const TPDFException& failure) {
        text = TStr("");
        TStrStream out(&text);
        WriteExceptionText(out, failure);
    } catch (const std::bad_alloc&) {
        text = TExOutOfMemory(doing ? doing : "").Text();
    } catch (...) {
        return false;
    }
    return true;
}
