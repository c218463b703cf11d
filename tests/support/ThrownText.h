// What a piece of code throws, as text: the tests' one way to catch the program's two exception families
// (TExBase and OEBase) and compare their printed form.
//
// Contract: header-only. Threw runs f once; when f throws an exception of either family it returns true
// and puts the exception's Text() into *text (when given); when f returns it gives false and leaves *text
// alone. Any other exception passes through, so a test still fails on it. ThrownText gives the text, or
// `none` when f returned.
#pragma once

#include <string>
#include <utility>

#include "core/OEBase.h"
#include "core/TExBase.h"

template <class F> bool Threw(F&& f, std::string* text = nullptr) {
    try {
        std::forward<F>(f)();
    } catch (const TExBase& e) {
        if (text)
            *text = e.Text().c_str();
        return true;
    } catch (const OEBase& e) {
        if (text)
            *text = e.Text().c_str();
        return true;
    }
    return false;
}

template <class F> std::string ThrownText(F&& f, const char* none = "") {
    std::string text;
    return Threw(std::forward<F>(f), &text) ? text : std::string(none);
}
