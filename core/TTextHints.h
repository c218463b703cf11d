// TTextHints: the positioned characters of a laid-out text, handed from the PDF text layout to the
// recorded text operations so that a replay puts every character where the layout did.
//
// Contract:
// - The hints read as a list of {x, y, ch} entries; every int32 value pushed reads back exactly.
// - Capacities count entries: Reserve(n) makes room for exactly n, a full list grows by kStep entries,
//   copies and Assign are exact (capacity equal to the source's count), Trim drops the spare room.
// - Storage is one block: a small header and the entries in the narrowest form that holds all of
//   them. A text laid out on one line in a single-byte encoding takes two bytes an entry (the advance
//   from the previous entry's x as a byte, ch as a byte, one y), or three when an advance is wider or
//   backwards (x as a 16-bit offset from the first entry's x); more lines or wider characters take
//   six; anything else (offsets beyond 16 bits, negative or wide characters) the full twelve. A push
//   that does not fit re-encodes the list once into the narrowest form that holds it all. The two
//   single-byte forms keep the characters together as a terminated text (SingleByteText), which a
//   record of that same text shares instead of keeping a copy of its own.
// - Entries read in order (the iterator) cost O(1) each; operator[] costs O(i) in the two-byte form.
// - Recorded pages keep their hints in memory the page owns: MoveStorageTo copies the trimmed block
//   into memory given by the caller (StorageBytes long, 4-byte aligned) and the hints read from there.
//   That memory must outlive the hints and is never freed by them; any change (Push, Reserve, Assign)
//   first gives them an owned block of their own again.
// - Running out of memory throws std::bad_alloc and leaves the list unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

struct TTextHint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t ch = 0;

    friend bool operator==(const TTextHint& a, const TTextHint& b) {
        return a.x == b.x && a.y == b.y && a.ch == b.ch;
    }
};

class TTextHints {
public:
    static constexpr int32_t kStep = 32;

    TTextHints() = default;
    TTextHints(const TTextHints& other);
    TTextHints& operator=(const TTextHints& other);
    ~TTextHints();

    // Drops the content and allocates room for n entries (count 0); n <= 0 leaves no storage.
    void Reserve(int32_t n);
    void Push(int32_t x, int32_t y, int32_t ch);
    void Assign(const TTextHints& other);
    void Clear();
    // Capacity becomes the count (no storage at all when empty).
    void Trim();

    int32_t Count() const { return block_ ? static_cast<int32_t>(Head()->bits & kCountMask) : 0; }
    int32_t Capacity() const { return !block_ ? 0 : Owned() ? OwnedCapacity() : Count(); }
    TTextHint operator[](int32_t i) const;

    // Entries by value, in order.
    class Iterator {
    public:
        Iterator(const TTextHints* hints, int32_t i);
        TTextHint operator*() const { return hint_; }
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return i_ != other.i_; }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        const TTextHints* hints_;
        int32_t i_;
        TTextHint hint_; // entry i_ while i_ < Count()
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, Count()); }

    // The characters as a terminated text when the list is in one of the two single-byte forms (there
    // are entries, all on one y, every character one byte, every step forwards by less than 256 or every
    // x within 16 bits of the first), else null: a single-byte text on two lines or spread wider has none.
    // A zero byte ends the text early. Valid while the hints are unchanged and their storage lives.
    const char* SingleByteText() const;

    // The bytes of the trimmed block (0 when empty).
    size_t StorageBytes() const;
    // Copies the trimmed block to memory (StorageBytes() bytes, 4-byte aligned), frees its own block
    // and reads from memory from then on. Empty hints ignore memory.
    void MoveStorageTo(void* memory);

private:
    // The block: this header, then the entries (TTextHints.cpp describes the forms).
    struct Header {
        uint32_t bits; // count (low kCountBits), form, borrowed flag (top bit)
        int32_t x0;    // the first entry's x and y: the narrow forms store offsets from them
        int32_t y0;
    };
    enum Form : uint8_t {
        kRun = 0,   // uint8 advance from the previous x; uint8 ch; every y is y0
        kLine = 1,  // int16 dx; uint8 ch; every y is y0
        kPlane = 2, // int16 dx, int16 dy, uint16 ch
        kWide = 3,  // int32 x, y, ch
    };
    static constexpr int kCountBits = 28;
    static constexpr uint32_t kCountMask = (1u << kCountBits) - 1;
    static constexpr uint32_t kBorrowed = 1u << 31;
    static constexpr size_t kOwnedPrefix = 2 * sizeof(int32_t); // capacity, last x

    // Bytes of n entries in form, the characters' terminator included.
    static size_t BodyBytes(Form form, int32_t n);
    // The narrowest form that holds the first count entries of source and then {x, y, ch}.
    static Form Narrowest(const TTextHints& source, int32_t count, int32_t x, int32_t y, int32_t ch);
    // A new owned block (its header) of capacity entries in form, holding the first count of source;
    // origin x0, y0 when source is empty.
    static uint8_t* Encode(const TTextHints& source, int32_t count, Form form, int32_t capacity, int32_t x0,
                           int32_t y0);
    static void FreeBlock(uint8_t* header) noexcept;
    // Copies the first n entries of a body in form laid out for fromRoom entries into a body laid out for
    // toRoom: the arrays whole, the single-byte forms' characters (terminator included) to where the new
    // room puts them.
    static void CopyBody(Form form, const uint8_t* from, size_t fromRoom, uint8_t* to, size_t toRoom,
                         size_t n);
    // Where the characters start in the body of a single-byte form laid out for room entries: at an even
    // offset, so that the text is at an even address (record texts tag their pointers' low bit).
    static size_t CharsOffset(bool run, size_t room) { return run ? (room + 1) & ~size_t{1} : 2 * room; }
    Form CurrentForm() const { return static_cast<Form>((Head()->bits >> kCountBits) & 3); }
    bool Owned() const { return !(Head()->bits & kBorrowed); }
    // Entries the block has room for: the arrays of the narrow forms are laid out for that many.
    int32_t Room() const { return Capacity(); }
    int32_t& OwnedCapacity() const { return *reinterpret_cast<int32_t*>(block_ - kOwnedPrefix); }
    int32_t& LastX() const { return *reinterpret_cast<int32_t*>(block_ - sizeof(int32_t)); }
    // Push of an entry that goes on the end of an owned two-byte list with room; false for any other.
    bool PushOnRun(int32_t x, int32_t y, int32_t ch);
    // Entry i when entry i - 1 was previous (the running x of the two-byte form).
    TTextHint Decode(int32_t i, const TTextHint& previous) const;
    // Entry i, whose predecessor's x is previousX, and the characters' terminator after it.
    void Store(int32_t i, int32_t x, int32_t y, int32_t ch, int32_t previousX);
    void Release() noexcept;
    void Replace(uint8_t* header) noexcept;
    const Header* Head() const { return reinterpret_cast<const Header*>(block_); }
    Header* Head() { return reinterpret_cast<Header*>(block_); }

    uint8_t* block_ = nullptr; // the header; an owned block has its capacity and last x before it
};
