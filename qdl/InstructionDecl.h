// Declaration helpers shared by every instruction class header.
//
// Contract:
// - QDL_INSTRUCTION_BODY(Class) goes into the declaration of every creatable instruction class listed in
//   qdl/Instructions.def. It declares the default constructor (which gives the new instruction its
//   class's default text), the registry entry, Clone and the default text. Their definitions are
//   generated from the list in InstructionClasses.cpp, so adding a class means one line in the list,
//   one declaration and its behaviour.
// - QDL_ABSTRACT_BODY(Class) does the same for the abstract classes: an entry, no constructor text and
//   no Clone (TInstruction::Clone returns null for them).
// - The copy constructor stays implicit: every own field of an instruction copies by value (the constant
//   of TIPushImmediate is a TValueHandle, whose copy is deep for an owned value).
#pragma once

#include "core/TRttisClass.h"

#define QDL_INSTRUCTION_BODY(Class)                                                                          \
public:                                                                                                      \
    static const char* const DefaultText;                                                                    \
    Class();                                                                                                 \
    Class(const Class&) = default;                                                                           \
    static const TRttisClass& RttisEntry();                                                                  \
    const TRttisClass& GetRttisClass() const override {                                                      \
        return RttisEntry();                                                                                 \
    }                                                                                                        \
    TInstruction* Clone() const override;

#define QDL_ABSTRACT_BODY(Class)                                                                             \
public:                                                                                                      \
    static const TRttisClass& RttisEntry();                                                                  \
    const TRttisClass& GetRttisClass() const override {                                                      \
        return RttisEntry();                                                                                 \
    }
