#include "report/report.h"

#include <cstring>

#include "base/output.h"
#include "base/settings.h"
#include "report/events.h"
#include "report/java25_report.h"
#include "report/json_report.h"

namespace {

// The report state of the file being parsed: reset by report_file_begin
// and report_file_end, and otherwise changed by the events alone.  The
// texts are the events', valid until the file's end.
struct file_report {
  const char* path;
  const char* package;      // none without a package declaration
  const char* listed_last;  // the type listed most recently
  bool line_begun;  // anything of the file's line printed
  bool main_found;  // the main class printed, or put in the JSON record
  bool json;       // the record of --format=json in place of the line
  bool lists;      // --list-class, unless json
  bool wants_main; // --print-main, or json
  // `public` and `static` read since the last declaration with modifiers,
  // or interface, ended.
  int modifier_count;
};
thread_local file_report report;

// "PACKAGE.NAME" with a package, "NAME" without.
void put_qualified(const char* name) {
  if (report.package != nullptr) {
    output_put_text(report.package);
    output_put_char('.');
  }
  output_put_text(name);
}

// Prints the type's name when the class list is asked for, and makes it
// the type listed most recently.
void list_type(const char* name) {
  if (report.lists) {
    if (!report.line_begun) {
      if (option_list_filename) {
        output_put_text(report.path);
        output_put_text(": ");
      }
      report.line_begun = true;
    }
    put_qualified(name);
    output_put_char(' ');
  }
  report.listed_last = name;
}

// The one parameter is a String array: "[String" or "[java.lang.String".
bool is_string_array(const char* parameter_types) {
  return parameter_types != nullptr && parameter_types[0] == '[' &&
         (strcmp(parameter_types + 1, "String") == 0 ||
          strcmp(parameter_types + 1, "java.lang.String") == 0);
}

bool is_main(const method_event& method) {
  return method.has_modifiers && report.modifier_count == 2 &&
         method.result_type == nullptr && strcmp(method.name, "main") == 0 &&
         is_string_array(method.parameter_types);
}

}  // namespace

// At level 25 every event goes to the level-25 reports
// (report/java25_report.h); the newline stays here.

void report_file_begin(const char* path) {
  if (option_level_25) return java25_report_file_begin(path);
  report = file_report{};
  report.path = path;
  report.json = option_format == report_format::json;
  report.lists = option_list_class && !report.json;
  report.wants_main = option_print_main || report.json;
  if (report.json) json_file_begin(path, "1.1");
}

void report_file_end() {
  if (option_level_25) {
    if (java25_report_file_end()) output_put_char('\n');
    return;
  }
  if (report.json)
    json_file_end();
  else if (report.line_begun)
    output_put_char('\n');
  report = file_report{};
}

bool report_wants_places() { return option_format == report_format::json; }

void report_parse_recovery(const parse_recovery& recovery) {
  if (option_format == report_format::json) json_recovery(recovery);
}

void report_parse_stop(const parse_stop& stop) {
  if (option_format == report_format::json) json_stop(stop);
}

void report_package(const char* name) {
  if (option_level_25) return java25_report_package(name);
  report.package = name;
  if (report.json) json_package(name);
}

void report_modifier(modifier m) {
  if (m == modifier_public || m == modifier_static) ++report.modifier_count;
}

// Interfaces are listed at their end, every other type at its header.
void report_type_begin(const type_event& type) {
  if (option_level_25) return java25_report_type_begin(type);
  if (report.json)
    json_type_begin(type, type.kind != type_kind::interface_type);
  if (type.kind == type_kind::interface_type) return;
  list_type(type.name);
  if (type.has_modifiers) report.modifier_count = 0;
}

void report_type_end(const type_event& type) {
  if (option_level_25) return java25_report_type_end(type);
  if (report.json) json_type_end(type);
  if (type.kind != type_kind::interface_type) return;
  list_type(type.name);
  report.modifier_count = 0;
}

void report_method(const method_event& method) {
  if (option_level_25) return java25_report_method(method);
  if (report.wants_main && !report.main_found &&
      report.listed_last != nullptr && is_main(method)) {
    if (report.json) {
      json_main(report.package, report.listed_last);
    } else {
      // The space after a packaged name, and only there, is the report's.
      put_qualified(report.listed_last);
      if (report.package != nullptr) output_put_char(' ');
      report.line_begun = true;
    }
    report.main_found = true;
  }
  if (method.has_modifiers) report.modifier_count = 0;
}

void report_constructor(const constructor_event& constructor) {
  if (option_level_25) return java25_report_constructor(constructor);
  if (constructor.has_modifiers) report.modifier_count = 0;
}

void report_variables(const variables_event& variables) {
  if (variables.has_modifiers) report.modifier_count = 0;
}

void report_anonymous_begin() {
  if (option_level_25) return java25_report_anonymous_begin();
  if (report.json) json_anonymous_begin();
}

void report_anonymous_end() {
  if (option_level_25) return java25_report_anonymous_end();
  if (report.json) json_anonymous_end();
}

void report_top_level_member() { java25_report_top_level_member(); }
