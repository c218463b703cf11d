// What every instruction class has in common, generated from the one list in qdl/Instructions.def:
// default texts, constructors, Clone, registry entries and the registration function.
#include "qdl/QdlInstructions.h"

#include <cstdint>

namespace {

// The registry entry of an instruction class. Abstract classes (those the list marks so, whatever C++
// thinks of them: TIJCond has every operation) create nothing, so a stored record of one is refused by
// the reader with the registry's "cannot create" error; their Load and Save do nothing.
template <class T, bool Creatable> class TInstructionEntry : public TRttisClass {
public:
    using TRttisClass::TRttisClass;
    TRttisObject* New() const override {
        if constexpr (Creatable)
            return new T();
        else
            return nullptr;
    }
    int Load(TSimpleIStream& in, TRttisObject& object) const override {
        if constexpr (Creatable)
            return RttisLoad(static_cast<T&>(object), in);
        else
            return 0;
    }
    int Save(TSimpleOStream& out, const TRttisObject& object) const override {
        if constexpr (Creatable)
            return static_cast<const T&>(object).Save(out);
        else
            return 0;
    }
};

} // namespace

#define QDL_ROOT(Class)
#define QDL_ABSTRACT(Class, Base)                                                                            \
    const TRttisClass& Class::RttisEntry() {                                                                 \
        static TInstructionEntry<Class, false> entry(#Class, &Base::RttisEntry());                           \
        return entry;                                                                                        \
    }
#define QDL_CLASS(Class, Base, Text)                                                                         \
    const char* const Class::DefaultText = Text;                                                             \
    Class::Class() {                                                                                         \
        name = DefaultText;                                                                                  \
    }                                                                                                        \
    TInstruction* Class::Clone() const {                                                                     \
        return new Class(*this);                                                                             \
    }                                                                                                        \
    const TRttisClass& Class::RttisEntry() {                                                                 \
        static TInstructionEntry<Class, true> entry(#Class, &Base::RttisEntry());                            \
        return entry;                                                                                        \
    }
#include "qdl/Instructions.def"

void RegisterInstructionClasses() {
#define QDL_ANY_CLASS(Class, Base) Class::RttisEntry();
#include "qdl/Instructions.def"
}
