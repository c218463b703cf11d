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
    // The choice is made at compile time: with Creatable false the `new T()` branch is discarded
    // uninstantiated, so a T with pure virtual functions still compiles here.
    TRttisObject* New() const override {
        if constexpr (Creatable)
            return new T();
        else
            return nullptr;
    }
    // The cast is unchecked, so `object` must really be a T, as one made by this entry's New is.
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

// The fast-path code of each class (QdlOp); Other unless listed here.
template <class T> constexpr QdlOp kOpOf = QdlOp::Other;
// These specializations must stay above the list's expansion below, where each generated
// constructor uses kOpOf of its class. A code is also a promise about the type: TQdlFastPath::Step
// picks its static_cast by it, so PushLocal on another class would make it read fields that are
// not there. A listed class derived from one of these does not inherit the code: its own
// constructor runs last and stores its own kOpOf, which is Other without a line here.
template <> constexpr QdlOp kOpOf<TIPushLocal> = QdlOp::PushLocal;
template <> constexpr QdlOp kOpOf<TIPushObject> = QdlOp::PushObject;
template <> constexpr QdlOp kOpOf<TIPushImmediate> = QdlOp::PushImmediate;
template <> constexpr QdlOp kOpOf<TIPop> = QdlOp::Pop;
template <> constexpr QdlOp kOpOf<TIJump> = QdlOp::Jump;
// Both conditional jumps share TQdlFastPath::Branch, which reads the offset through
// TINearControlTransfer and treats a code other than JZero as the not-zero test.
template <> constexpr QdlOp kOpOf<TIJZero> = QdlOp::JZero;
template <> constexpr QdlOp kOpOf<TIJNotZero> = QdlOp::JNotZero;
template <> constexpr QdlOp kOpOf<TIReturn> = QdlOp::Return;
template <> constexpr QdlOp kOpOf<TIUserCall> = QdlOp::UserCall;
template <> constexpr QdlOp kOpOf<TIPortUserCall> = QdlOp::PortUserCall;
template <> constexpr QdlOp kOpOf<TINumAdd> = QdlOp::NumAdd;
template <> constexpr QdlOp kOpOf<TINumSub> = QdlOp::NumSub;
template <> constexpr QdlOp kOpOf<TINumMul> = QdlOp::NumMul;
template <> constexpr QdlOp kOpOf<TINumDiv> = QdlOp::NumDiv;
// Step handles this apart from the other Num codes: an assignment takes two entries and leaves
// none, while Binary leaves one result.
template <> constexpr QdlOp kOpOf<TINumAssign> = QdlOp::NumAssign;
template <> constexpr QdlOp kOpOf<TINumLT> = QdlOp::NumLT;
template <> constexpr QdlOp kOpOf<TINumLE> = QdlOp::NumLE;
template <> constexpr QdlOp kOpOf<TINumGT> = QdlOp::NumGT;
template <> constexpr QdlOp kOpOf<TINumGE> = QdlOp::NumGE;
template <> constexpr QdlOp kOpOf<TINumNE> = QdlOp::NumNE;
template <> constexpr QdlOp kOpOf<TINumEQ> = QdlOp::NumEQ;
template <> constexpr QdlOp kOpOf<TILogAdd> = QdlOp::LogAdd;
template <> constexpr QdlOp kOpOf<TILogMul> = QdlOp::LogMul;
template <> constexpr QdlOp kOpOf<TIGenericAssign> = QdlOp::GenericAssign;
template <> constexpr QdlOp kOpOf<TIGenericNE> = QdlOp::GenericNE;
template <> constexpr QdlOp kOpOf<TIGenericEQ> = QdlOp::GenericEQ;

} // namespace

#define QDL_ROOT(Class)
// The entry is a function-local static, built on the first call. Its constructor argument calls
// the base's RttisEntry, so a base entry exists before its derived ones whatever the order of the
// list. #Class makes the class's spelling the entry's name, so renaming a class changes that too.
#define QDL_ABSTRACT(Class, Base)                                                                            \
    const TRttisClass& Class::RttisEntry() {                                                                 \
        static TInstructionEntry<Class, false> entry(#Class, &Base::RttisEntry());                           \
        return entry;                                                                                        \
    }
// Clone goes through the copy constructor, not the constructor above it, so the copy is not reset
// to the default text; the caller receives a new object to own.
#define QDL_CLASS(Class, Base, Text)                                                                         \
    const char* const Class::DefaultText = Text;                                                             \
    Class::Class() {                                                                                         \
        name = DefaultText;                                                                                  \
        op_ = kOpOf<Class>;                                                                                  \
    }                                                                                                        \
    TInstruction* Class::Clone() const {                                                                     \
        return new Class(*this);                                                                             \
    }                                                                                                        \
    const TRttisClass& Class::RttisEntry() {                                                                 \
        static TInstructionEntry<Class, true> entry(#Class, &Base::RttisEntry());                            \
        return entry;                                                                                        \
    }
#include "qdl/Instructions.def"

// Calling each RttisEntry forces its static entry into being now instead of at its first use
// elsewhere. A repeated call builds nothing new.
void RegisterInstructionClasses() {
#define QDL_ANY_CLASS(Class, Base) Class::RttisEntry();
#include "qdl/Instructions.def"
}
