// The model of a file's declarations: anonymous classes are entries with
// their enclosing entry, and a type whose end the error recovery dropped
// is closed by its enclosing type's end.
#include <gtest/gtest.h>

#include "report/decls.h"

namespace {

const main_rule no_rule = {};
const decls_printer no_printer = {nullptr, nullptr};

type_event named(type_kind kind, const char* name) {
  type_event type{};
  type.kind = kind;
  type.name = name;
  return type;
}

TEST(Decls, AnonymousClassesAreEntriesInSourceOrder) {
  static file_decls decls;  // its storage kept for the run, as a worker's
  decls_begin(decls, "p/A.java", &no_rule, &no_printer);
  type_event a = named(type_kind::class_type, "A");
  type_event local = named(type_kind::class_type, "Local");
  local.local = true;
  decls_type_begin(decls, a);
  decls_anonymous_begin(decls);
  decls_anonymous_end(decls);
  decls_type_begin(decls, local);
  decls_type_end(decls, local);
  decls_anonymous_begin(decls);
  decls_type_end(decls, a);  // the second anonymous body's end never came
  ASSERT_EQ(decls.types.size(), 4u);
  EXPECT_EQ(decls.types[1].kind, type_kind::anonymous_class);
  EXPECT_EQ(decls.types[1].parent, 0);
  EXPECT_TRUE(decls.types[1].ended);
  EXPECT_EQ(decls.types[2].parent, 0);
  EXPECT_TRUE(decls.types[2].local);
  EXPECT_EQ(decls.types[3].kind, type_kind::anonymous_class);
  EXPECT_FALSE(decls.types[3].ended);
  EXPECT_TRUE(decls.types[0].ended);
  EXPECT_EQ(decls_open_type(decls), -1);
  EXPECT_TRUE(decl_named(decls, 0));
  EXPECT_FALSE(decl_named(decls, 2));
}

TEST(Decls, InterfacesAreListedAtTheirEnd) {
  static file_decls decls;  // its storage kept for the run, as a worker's
  decls_begin(decls, "I.java", &no_rule, &no_printer);
  type_event i = named(type_kind::interface_type, "I");
  type_event c = named(type_kind::class_type, "C");
  decls_type_begin(decls, i);
  decls_type_begin(decls, c);
  EXPECT_FALSE(decls.types[0].listed);
  EXPECT_TRUE(decls.types[1].listed);
  decls_type_end(decls, c);
  decls_type_end(decls, i);
  EXPECT_TRUE(decls.types[0].listed);
  EXPECT_EQ(decls.listed_last, 0);
}

}  // namespace
