// TTraceBuilder: one line of a trace stream (core/TraceState.h), built item by item, in one of the two
// forms the traces use.
//
// Contract:
// - Built after (or around) the operation it describes; every method does nothing while the stream is
//   null (the trace is off), so callers never test the trace switch themselves.
// - Listed (the PDF trace): head name " (" items ")", each item name "=[" value "]", separated by ", ";
//   End closes with ")", Result with ") => [" value "]".
// - Spaced (the canvas trace): head name, then each item with a blank before it: Arg gives name "="
//   value, Text name "=[" text "]", Value the value alone; Label writes its label and the value with
//   nothing between (for the lines whose label has no "="). End and Result (a last Value) end the line.
// - Every form ends the line with a newline and flushes. Texts (char pointers) print as they are (null
//   as ""), other pointers as the standard stream prints a pointer, everything else with its own
//   operator<< (reals as the stream prints them, points and rectangles in the geometry form).
#pragma once

#include <ostream>
#include <type_traits>

class TTraceBuilder {
public:
    enum class Form { Listed, Spaced };

    TTraceBuilder(std::ostream* log, Form form, const char* head, const char* name) : log_(log), form_(form) {
        if (log_)
            *log_ << head << name << (form_ == Form::Listed ? " (" : "");
    }
    TTraceBuilder(const TTraceBuilder&) = delete;
    TTraceBuilder& operator=(const TTraceBuilder&) = delete;

    template <class T> TTraceBuilder& Arg(const char* name, const T& value) {
        if (log_) {
            Separate();
            *log_ << name << (form_ == Form::Listed ? "=[" : "=");
            Put(value);
            if (form_ == Form::Listed)
                *log_ << "]";
        }
        return *this;
    }
    TTraceBuilder& Text(const char* name, const char* text) {
        if (log_) {
            Separate();
            *log_ << name << "=[" << (text ? text : "") << "]";
        }
        return *this;
    }
    template <class T> TTraceBuilder& Value(const T& value) {
        if (log_) {
            Separate();
            Put(value);
        }
        return *this;
    }
    template <class T> TTraceBuilder& Label(const char* label, const T& value) {
        if (log_) {
            *log_ << label;
            Put(value);
        }
        return *this;
    }
    template <class T> void Result(const T& value) {
        if (!log_)
            return;
        if (form_ == Form::Listed) {
            *log_ << ") => [";
            Put(value);
            *log_ << "]" << std::endl;
        } else {
            Value(value);
            *log_ << std::endl;
        }
    }
    void End() {
        if (log_)
            *log_ << (form_ == Form::Listed ? ")" : "") << std::endl;
    }

private:
    void Separate() {
        if (form_ == Form::Spaced)
            *log_ << " ";
        else if (count_ > 0)
            *log_ << ", ";
        ++count_;
    }
    template <class T> void Put(const T& value) {
        if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
            *log_ << (value ? value : "");
        else if constexpr (std::is_pointer_v<T>)
            *log_ << static_cast<const void*>(value);
        else
            *log_ << value;
    }

    std::ostream* log_;
    Form form_;
    int count_ = 0;
};
