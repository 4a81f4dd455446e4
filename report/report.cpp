#include "report/report.h"

#include "base/diagnostics.h"
#include "base/output.h"
#include "base/settings.h"
#include "report/events.h"
#include "report/json_report.h"

namespace {

// The report of the file being parsed: its model, and the line printer's
// state, reset by report_file_begin and report_file_end.
struct file_report {
  file_decls decls;
  const char* level;
  bool line_begun;  // the line printer printed anything for this file
  bool stopped;
  parse_stop stop;
  record_array<parse_recovery> recovered;
};
const main_rule no_rule = {};
const decls_printer no_printer = {nullptr, nullptr};
// Before the first file the events go to a model with no rule and no
// printer.
constinit thread_local file_report report = {
    {nullptr, nullptr, {}, {}, {}, -1, -1, -1, 0, &no_rule, &no_printer, false, {}},
    nullptr, false, false, {}, {}};

// The line printer: it writes the class list as the model lists the types,
// and the main answer once it is chosen.
void begin_line() {
  if (!report.line_begun && option_list_filename) {
    output_put_text(report.decls.path);
    output_put_text(": ");
  }
  report.line_begun = true;
}

void put_listed(const file_decls& decls, int index) {
  const decl_type& type = decls.types[index];
  begin_line();
  if (!type.implicit && decls.package != nullptr) {
    output_put_text(decls.package);
    output_put_char('.');
  }
  output_put_text(type.name);
  output_put_char(' ');
}

// The space after a packaged name, and only there, is the report's.
void put_main(const file_decls& decls) {
  const decl_type& type = decls.types[decls.main];
  report.line_begun = true;
  if (type.implicit || decls.package == nullptr) {
    output_put_text(type.name);
    return;
  }
  output_put_text(decls.package);
  output_put_char('.');
  output_put_text(type.name);
  output_put_char(' ');
}

// The class files, once the whole file is read: their numbers depend on
// what follows.
thread_local record_array<class_file_entry> class_entries;
thread_local class_file_names class_names;
void put_class_files(const file_decls& decls) {
  if (decls.module) {
    begin_line();
    output_put_text("module-info.class ");
  }
  if (decls.types.count == 0) return;
  decls_class_files(decls, class_entries, class_names);
  begin_line();
  for (size_t i = 0; i < decls.types.count; ++i) {
    if (!decl_has_class_file(decls, static_cast<int>(i))) continue;
    if (decls.package != nullptr && !decls.types[i].implicit)
      for (const char* c = decls.package; *c != '\0'; ++c)
        output_put_char(*c == '.' ? '/' : *c);
    if (decls.package != nullptr && !decls.types[i].implicit) output_put_char('/');
    output_put_text(class_file_name(class_names, i));
    output_put_text(".class ");
  }
}

const decls_printer class_list_printer = {put_listed, nullptr};
const decls_printer main_printer = {nullptr, put_main};

}  // namespace


void report_file_begin(const char* path, const report_level& level) {
  const decls_printer* printer = &no_printer;
  if (option_format == report_format::lines)
    printer = option_list_class_files ? &no_printer
              : option_list_class ? &class_list_printer
              : option_print_main ? &main_printer
                                  : &no_printer;
  decls_begin(report.decls, path, level.main, printer);
  report.level = level.name;
  report.line_begun = false;
  report.stopped = false;
  report.recovered.clear();
}

void report_file_end() {
  file_decls& decls = report.decls;
  if (decls.rule->on_file_end != nullptr) decls.rule->on_file_end(decls);
  if (option_warn_stops && decls.implicit_class >= 0 &&
      decls.types[decls.implicit_class].name == nullptr)
    report_file_warning(decls.path,
                        "a compact source file needs a name before `.java'; "
                        "its implicit class is not listed");
  if (option_format == report_format::json)
    json_write_record(decls, report.level, report.stopped ? &report.stop : nullptr,
                      report.recovered);
  else {
    if (option_list_class_files) put_class_files(decls);
    if (report.line_begun) output_put_char('\n');
  }
  decls_begin(decls, nullptr, decls.rule, &no_printer);
}

bool report_wants_places() { return option_format == report_format::json; }
bool report_wants_class_order() {
  return option_format == report_format::json || option_list_class_files;
}
size_t report_types_begun() { return report.decls.types.count; }
void report_attribution_order(const type_block* blocks, size_t count) {
  decls_attribution_order(report.decls, blocks, count);
}

void report_parse_recovery(const parse_recovery& recovery) {
  if (option_format == report_format::json) report.recovered.push_back(recovery);
}

void report_parse_stop(const parse_stop& stop) {
  report.stopped = true;
  report.stop = stop;
}

// ---- The events: the model of the file being reported takes them ----------

void report_package(const char* name) { decls_package(report.decls, name); }
void report_modifier(modifier m) { decls_modifier(report.decls, m); }
void report_type_begin(const type_event& type) {
  decls_type_begin(report.decls, type);
}
void report_type_end(const type_event& type) {
  decls_type_end(report.decls, type);
}
void report_anonymous_begin() { decls_anonymous_begin(report.decls); }
void report_anonymous_end() { decls_anonymous_end(report.decls); }
void report_top_level_member() { decls_top_level_member(report.decls); }
void report_module() { decls_module(report.decls); }
void report_case_label() { decls_case_label(report.decls); }
void report_assert() { decls_assert(report.decls); }
void report_method(const method_event& method) {
  decls_method(report.decls, method);
}
void report_constructor(const constructor_event& constructor) {
  decls_constructor(report.decls, constructor);
}
void report_variables(const variables_event& variables) {
  decls_variables(report.decls, variables);
}
