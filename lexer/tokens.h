// The raw kinds java_lex returns and the value cell it fills.
//
// 0 is end of input and no kind lies between 1 and 257; the kinds run from
// 258 in the order of JAVA_TOKEN_LIST, then those of level 25 in the order
// of JAVA25_TOKEN_LIST, the single sources of the enum and the printable
// names.  Each grammar reads these kinds through its own %map and terminal names: a terminal
// named like a kind reads it, and a grouping terminal (MODIFIER_TK,
// INTEGRAL_TK, FP_TK and BOOL_LIT_TK in the 1.1 grammar) reads the kinds its
// %map lists.  Those four names hold their places in the list, which fix
// the codes after them (see the asserts below); the scanner never returns
// them.
#ifndef JDECLS_LEXER_TOKENS_H
#define JDECLS_LEXER_TOKENS_H

#include <cstdint>

#define JAVA_TOKEN_LIST(X)                                                     \
  /* 258-267 */                                                                \
  X(PLUS_TK) X(MINUS_TK) X(MULT_TK) X(DIV_TK) X(REM_TK) X(LS_TK) X(SRS_TK)     \
  X(ZRS_TK) X(AND_TK) X(XOR_TK)                                                \
  /* 268-277 */                                                                \
  X(OR_TK) X(BOOL_AND_TK) X(BOOL_OR_TK) X(EQ_TK) X(NEQ_TK) X(GT_TK) X(GTE_TK)  \
  X(LT_TK) X(LTE_TK) X(PLUS_ASSIGN_TK)                                         \
  /* 278-287 */                                                                \
  X(MINUS_ASSIGN_TK) X(MULT_ASSIGN_TK) X(DIV_ASSIGN_TK) X(REM_ASSIGN_TK)       \
  X(LS_ASSIGN_TK) X(SRS_ASSIGN_TK) X(ZRS_ASSIGN_TK) X(AND_ASSIGN_TK)           \
  X(XOR_ASSIGN_TK) X(OR_ASSIGN_TK)                                             \
  /* 288-297 */                                                                \
  X(PUBLIC_TK) X(PRIVATE_TK) X(PROTECTED_TK) X(STATIC_TK) X(FINAL_TK)          \
  X(SYNCHRONIZED_TK) X(VOLATILE_TK) X(TRANSIENT_TK) X(NATIVE_TK) X(PAD_TK)     \
  /* 298-307 */                                                                \
  X(ABSTRACT_TK) X(MODIFIER_TK) X(DECR_TK) X(INCR_TK) X(DEFAULT_TK) X(IF_TK)   \
  X(THROW_TK) X(BOOLEAN_TK) X(DO_TK) X(IMPLEMENTS_TK)                          \
  /* 308-317 */                                                                \
  X(THROWS_TK) X(BREAK_TK) X(IMPORT_TK) X(ELSE_TK) X(INSTANCEOF_TK)            \
  X(RETURN_TK) X(VOID_TK) X(CATCH_TK) X(INTERFACE_TK) X(CASE_TK)               \
  /* 318-327 */                                                                \
  X(EXTENDS_TK) X(FINALLY_TK) X(SUPER_TK) X(WHILE_TK) X(CLASS_TK)              \
  X(SWITCH_TK) X(CONST_TK) X(TRY_TK) X(FOR_TK) X(NEW_TK)                       \
  /* 328-337 */                                                                \
  X(CONTINUE_TK) X(GOTO_TK) X(PACKAGE_TK) X(THIS_TK) X(BYTE_TK) X(SHORT_TK)    \
  X(INT_TK) X(LONG_TK) X(CHAR_TK) X(INTEGRAL_TK)                               \
  /* 338-347 */                                                                \
  X(FLOAT_TK) X(DOUBLE_TK) X(FP_TK) X(ID_TK) X(REL_QM_TK) X(REL_CL_TK)         \
  X(NOT_TK) X(NEG_TK) X(ASSIGN_ANY_TK) X(ASSIGN_TK)                            \
  /* 348-357 */                                                                \
  X(OP_TK) X(CP_TK) X(OCB_TK) X(CCB_TK) X(OSB_TK) X(CSB_TK) X(SC_TK) X(C_TK)   \
  X(DOT_TK) X(STRING_LIT_TK)                                                   \
  /* 358-364 */                                                                \
  X(CHAR_LIT_TK) X(INT_LIT_TK) X(FP_LIT_TK) X(TRUE_TK) X(FALSE_TK)             \
  X(BOOL_LIT_TK) X(NULL_TK)

// The raw kinds that only level 25 returns, after those of level 1.1 so
// that no code of that level moves.  The contextual keywords
// (RECORD_TK to WITH_TK) carry id_text as ID_TK does, so that a token
// filter can turn them back into identifiers; NON_TK is the word `non`,
// the first of the tokens `non` `-` `sealed`.
#define JAVA25_TOKEN_LIST(X)                                                   \
  /* 365-372 */                                                                \
  X(ARROW_TK) X(COLON_COLON_TK) X(ELLIPSIS_TK) X(AT_TK) X(ASSERT_TK)           \
  X(ENUM_TK) X(STRICTFP_TK) X(UNDERSCORE_TK)                                   \
  /* 373-389 */                                                                \
  X(RECORD_TK) X(SEALED_TK) X(PERMITS_TK) X(VAR_TK) X(YIELD_TK) X(WHEN_TK)     \
  X(NON_TK) X(MODULE_TK) X(OPEN_TK) X(OPENS_TK) X(REQUIRES_TK)                 \
  X(TRANSITIVE_TK) X(EXPORTS_TK) X(TO_TK) X(USES_TK) X(PROVIDES_TK) X(WITH_TK)

enum java_token_code : int32_t {
  END_OF_INPUT_CODE = 0,
  FIRST_TERMINAL_CODE = 258,
  JAVA_TOKEN_FIRST_MARK = FIRST_TERMINAL_CODE - 1,
#define JAVA_TOKEN_ENUM(name) name,
  JAVA_TOKEN_LIST(JAVA_TOKEN_ENUM)
  JAVA_TOKEN_END_MARK,
  LAST_TERMINAL_CODE = JAVA_TOKEN_END_MARK - 1,
  FIRST_LEVEL25_CODE = JAVA_TOKEN_END_MARK,
  JAVA25_TOKEN_FIRST_MARK = FIRST_LEVEL25_CODE - 1,
  JAVA25_TOKEN_LIST(JAVA_TOKEN_ENUM)
  JAVA25_TOKEN_END_MARK,
  LAST_RAW_KIND_CODE = JAVA25_TOKEN_END_MARK - 1
};
#undef JAVA_TOKEN_ENUM

static_assert(PLUS_TK == 258, "terminal codes start at 258");
static_assert(PUBLIC_TK == 288 && ABSTRACT_TK == 298 && MODIFIER_TK == 299,
              "modifier codes are fixed");
static_assert(ID_TK == 341 && OP_TK == 348, "terminal codes are fixed");
static_assert(LAST_TERMINAL_CODE == 364 && NULL_TK == 364,
              "the terminals end at 364");

static_assert(FIRST_LEVEL25_CODE == 365 && RECORD_TK == 373 &&
                  LAST_RAW_KIND_CODE == 389 && WITH_TK == 389,
              "the level-25 kinds run from 365 to 389");

// Printable names of the raw kinds of both levels, indexed by code minus
// FIRST_TERMINAL_CODE: the level-25 kinds follow the 1.1 terminals.
inline constexpr const char* java_raw_kind_names[] = {
#define JAVA_TOKEN_NAME(name) #name,
    JAVA_TOKEN_LIST(JAVA_TOKEN_NAME) JAVA25_TOKEN_LIST(JAVA_TOKEN_NAME)
#undef JAVA_TOKEN_NAME
};
static_assert(sizeof java_raw_kind_names / sizeof java_raw_kind_names[0] ==
                  LAST_RAW_KIND_CODE - FIRST_TERMINAL_CODE + 1,
              "one name per raw kind");

// The name of every raw kind from FIRST_TERMINAL_CODE to LAST_RAW_KIND_CODE,
// both levels': what the grammars' %map lines and terminals are matched
// against.
constexpr const char* java_raw_kind_name(int code) {
  return java_raw_kind_names[code - FIRST_TERMINAL_CODE];
}

// The value cell: java_lex writes id_text for ID_TK and for the contextual
// keywords of level 25 (the level-25 entries may write an identifier's as
// where it stands: java_id_text), keyword_kind (the token's own code) for
// every other keyword, and leaves it untouched for every other token.
union token_value {
  char* id_text;
  int32_t keyword_kind;
};

#endif
