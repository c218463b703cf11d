#include "app/RunCatching.h"

#include <new>

#include "app/pdf/TPDFException.h"
#include "core/OEBase.h"
#include "core/TExBase.h"

bool FailureText(const std::exception_ptr& e, const char* doing, TStr& text) {
    if (!e)
        return false;
    try {
        std::rethrow_exception(e);
    } catch (const TExBase& failure) {
        text = failure.Text();
    } catch (const OEBase& failure) {
        text = failure.Text();
    } catch (const TPDFException& failure) {
        text = failure.Message().IsNull() ? TStr("(NULL)") : failure.Message();
    } catch (const std::bad_alloc&) {
        text = TExOutOfMemory(doing ? doing : "").Text();
    } catch (...) {
        return false;
    }
    return true;
}
