// QdlPool: recycled storage for the machine's small objects (stack handles, values, payloads).
//
// Every push and every operator result makes a handle, a value and a payload and the next pop frees them;
// through the general heap that is most of an instruction's cost. A class that names QDL_POOLED_NEW in its
// body takes its single objects from a free list of blocks of exactly its size, one list per size and per
// thread; a derived class of another size, arrays and placement forms go to the general heap as before.
//
// Contract:
// - Blocks are taken from the general heap; a freed block is kept for reuse while its list holds fewer
//   than kQdlPoolKept, else returned. A block freed on another thread joins that thread's list.
// - A thread's kept blocks are not returned when it ends (bounded by kQdlPoolKept per size).
// - Under AddressSanitizer every object goes to the general heap, so use after free is still found.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_QDL_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_QDL_POOL_OFF 1
#endif
#endif

inline constexpr size_t kQdlPoolKept = 4096;

template <size_t Size> class TQdlPool {
public:
    static void* Take(size_t n) {
#ifndef ORVEX_QDL_POOL_OFF
        if (n == Size && head_) {
            TBlock* b = head_;
            head_ = b->next;
            --kept_;
            return b;
        }
#endif
        return ::operator new(n);
    }
    static void Give(void* p, size_t n) noexcept {
#ifndef ORVEX_QDL_POOL_OFF
        if (p && n == Size && kept_ < kQdlPoolKept) {
            auto* b = static_cast<TBlock*>(p);
            b->next = head_;
            head_ = b;
            ++kept_;
            return;
        }
#endif
        ::operator delete(p);
    }

private:
    static_assert(Size >= sizeof(void*), "a pooled block holds the free list's link");
    struct TBlock {
        TBlock* next;
    };
    static inline thread_local TBlock* head_ = nullptr;
    static inline thread_local size_t kept_ = 0;
};

// In the body of class C: single objects of C come from TQdlPool<sizeof(C)>.
#define QDL_POOLED_NEW(C)                                                                                    \
    static void* operator new(size_t n) {                                                                    \
        return TQdlPool<sizeof(C)>::Take(n);                                                                 \
    }                                                                                                        \
    static void operator delete(void* p, size_t n) noexcept {                                                \
        TQdlPool<sizeof(C)>::Give(p, n);                                                                     \
    }
