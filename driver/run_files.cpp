#include "driver/run_files.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/descriptors.h"
#include "base/diagnostics.h"
#include "base/file_names.h"
#include "base/input.h"
#include "base/memory.h"
#include "base/output.h"
#include "base/platform.h"
#include "base/run.h"
#include "driver/run_file.h"
#include "engine/parser_run.h"
#include "report/report_run.h"

// ---- Worker threads -----------------------------------------------------
// The main thread reads the names and writes the finished reports in input
// order; the workers take the next file themselves.  Every file's own state
// is the worker's: its run record (input, scan context, pools, the
// parser's and the report's parts) and the 1.1 parser's stacks, so a
// worker runs a file exactly as the main thread would; only its report is held
// back (output_hold) until the main thread writes it.
//
// File n (counted from the first file the workers run) has slot n.  Slots
// come in blocks of BLOCK_FILES, which also hold the texts of their files
// (the name, the warnings, the report) as far as they fit, and are found
// through a ring of DIRECTORY_BLOCKS entries:
//
//   [0 .. written)           written; their blocks are reused
//   [written .. taken)       in flight: run by the workers, or done and
//                            waiting to be written
//   [taken .. dispatched)    queued; a worker takes the next one by moving
//                            `taken` on
//   [dispatched .. filled)   named, not yet published (the main thread's)
//
// The queue is kept at most QUEUE_FILES long, shorter when the reports
// written so far are large (queue_limit), and refilled when it falls to
// half that, so that names are read not far ahead of the workers.  What is
// in flight is bounded by memory, not by a count of files: the blocks and
// the texts that did not fit in them may take IN_FLIGHT_LIMIT bytes, so
// that an early slow file holds up the writing while the workers go on
// with thousands of files after it.  Threads are started, up to the number
// of jobs, while files wait that no idle worker takes and the blocks, the
// spilled texts and the files being read stay within the same limit, so
// that many threads over large files do not each keep a large file's
// memory.  Up to the number of CPUs they start at once, each new worker
// starting two more; past it, one at a time as the main thread publishes.
//
// Each worker owns its descriptor table where the system allows
// (own_descriptor_table): the workers open and close their sources at a
// high rate, and in a shared table each open and close takes the kernel's
// lock of that table.  A new table is a copy of the maker's as it is made,
// with the standard descriptors, the -o file, the temporary report and the
// lists, all opened before the workers start; the main thread opens nothing
// more while they run, and a worker that started others opens no source
// until each has made its copy, which would keep that source open.
//
// The main thread sleeps only on its own condition: the oldest file done
// or waiting for its turn, or the queue running low.  The worker that
// makes the condition true wakes it, and no one else; idle workers are
// woken one per file published.
namespace {

constexpr long BLOCK_FILES = 256;
constexpr long DIRECTORY_BLOCKS = 512;
constexpr long QUEUE_FILES = 1024;
constexpr long PUBLISH_STEP = 16;
constexpr long IN_FLIGHT_LIMIT = 4L << 20;

enum slot_state { QUEUED, DONE, WAITING_TURN, TURN };

// What the main thread must free once the slot is written.
enum { NAME_SPILLED = 1, WARNINGS_SPILLED = 2, REPORT_SPILLED = 4 };

struct file_slot {
  std::atomic<int> state;  // slot_state
  bool from_list;          // checked against the -o file when it is opened
  bool is_output;
  bool unopened;          // failure tells why
  input_failure failure;
  unsigned char spilled;  // which texts are heap blocks, not block text
  char* name;
  char* warnings;  // the file's warning lines
  size_t warnings_size;
  char* report;  // the held report; none when nothing printed
  size_t report_size;
  char* fatal_message;  // the message of a fatal error that ended the file
};

// A block is a shared block of the smallest size (take_shared_block): the
// blocks of a long stall go back to be the buffers of large files, and the
// other way round.  Its text fills what the slots leave.
struct slot_block_head {
  file_slot slots[BLOCK_FILES];
  std::atomic<size_t> text_used;  // may pass BLOCK_TEXT: then it is full
};
constexpr size_t BLOCK_TEXT = SHARED_BLOCK_MIN - sizeof(slot_block_head);
struct slot_block : slot_block_head {
  char text[BLOCK_TEXT];
};
static_assert(sizeof(slot_block) == SHARED_BLOCK_MIN, "one shared block");

struct worker_pool {
  pthread_mutex_t lock;
  pthread_cond_t work_ready;  // files were published, or the run is over
  pthread_cond_t main_wake;   // the main thread's condition may hold
  pthread_cond_t turn_given;  // a waiting file's turn came
  pthread_cond_t table_made;  // a new worker made its descriptor table
  slot_block* directory[DIRECTORY_BLOCKS];
  std::atomic<long> taken, dispatched;
  std::atomic<long> awaited;        // the file the main thread waits for, or -1
  std::atomic<bool> wants_refill;   // the main thread waits, and would refill
  std::atomic<long> refill_below;   // ... once fewer files than this are queued
  std::atomic<int> idle;            // workers waiting for files
  std::atomic<long> held_bytes;     // the blocks, and texts outside them
  std::atomic<long> reading_bytes;  // the inputs of the files being run
  std::atomic<int> started, limit;
  int eager;                        // workers started at once, each by the last
  bool over;                        // under the lock
};

worker_pool pool = {PTHREAD_MUTEX_INITIALIZER,
                    PTHREAD_COND_INITIALIZER,
                    PTHREAD_COND_INITIALIZER,
                    PTHREAD_COND_INITIALIZER,
                    PTHREAD_COND_INITIALIZER,
                    {},
                    {0},
                    {0},
                    {-1},
                    {false},
                    {0},
                    {0},
                    {0},
                    {0},
                    {0},
                    {0},
                    0,
                    false};

// A worker's run: the floors' parts, the report's (which `reporting`
// points to), and the worker's own.  Only workers read the worker's part,
// and their run is always one of these; so is the main thread's
// (use_main_thread_run).
struct worker_run : parser_run {
  report_part report;
  long current_file;  // the file the worker runs
  bool ready;         // its pool and scan context are made
  // The worker's warning lines and report copy, kept from file to file.
  char* warning_lines;
  size_t warning_lines_size, warning_lines_capacity;
  char* report_copy;
  size_t report_copy_capacity;
  // The file's report is in report_copy, no longer held by the output.
  bool report_copied;
  size_t report_copy_size;
};
worker_run& worker() { return static_cast<worker_run&>(*run); }

slot_block* block_of(long n) {
  return pool.directory[(n / BLOCK_FILES) % DIRECTORY_BLOCKS];
}
file_slot* slot_of(long n) { return &block_of(n)->slots[n % BLOCK_FILES]; }

// Room for `size` bytes of text in file n's block, or none when the block
// is full.  Any thread.
char* block_text(long n, size_t size) {
  if (size > BLOCK_TEXT) return nullptr;
  slot_block* block = block_of(n);
  size_t at = block->text_used.fetch_add(size, std::memory_order_relaxed);
  return at + size <= BLOCK_TEXT ? block->text + at : nullptr;
}

// A copy of bytes[0 .. size) for file n's slot: in its block, or else a
// heap block that the main thread frees once the file is written (then
// *spilled gets `flag`).
char* slot_copy(long n, const char* bytes, size_t size, unsigned char* spilled,
                unsigned char flag) {
  char* copy = block_text(n, size);
  if (copy == nullptr) {
    copy = static_cast<char*>(alloc_checked(size));
    pool.held_bytes.fetch_add(static_cast<long>(size),
                              std::memory_order_relaxed);
    *spilled |= flag;
  }
  memcpy(copy, bytes, size);
  return copy;
}

void wake_main() {
  pthread_mutex_lock(&pool.lock);
  pthread_cond_signal(&pool.main_wake);
  pthread_mutex_unlock(&pool.lock);
}

// Marks the worker's file with `state`; wakes the main thread when it
// waits for this file.  The slot is not touched afterwards when the state
// is DONE: the main thread may write it and reuse its block at once.
void post(slot_state state) {
  long n = worker().current_file;
  slot_of(n)->state.store(state);
  if (pool.awaited.load() == n) wake_main();
}

// output_hold's wait, and a special file's: the report is written directly
// once every earlier file is written.  The file is read whole first, so
// that the worker holds no descriptor while it waits.
void wait_for_output_turn() {
  input_read_rest();
  file_slot* slot = slot_of(worker().current_file);
  post(WAITING_TURN);
  pthread_mutex_lock(&pool.lock);
  while (slot->state.load() != TURN)
    pthread_cond_wait(&pool.turn_given, &pool.lock);
  pthread_mutex_unlock(&pool.lock);
}

// A warning on a worker: kept with its file, written in input order.
void keep_warning(const char* line, size_t size) {
  worker_run& own = worker();
  if (own.warning_lines_size + size > own.warning_lines_capacity) {
    size_t capacity = 2 * (own.warning_lines_size + size);
    own.warning_lines =
        static_cast<char*>(realloc_checked(own.warning_lines, capacity));
    own.warning_lines_capacity = capacity;
  }
  memcpy(own.warning_lines + own.warning_lines_size, line, size);
  own.warning_lines_size += size;
}

// A fatal error on a worker: the file ends with it, its report and
// warnings so far are handed over, and the main thread ends the run when
// it reaches the file.  The worker then waits for the process to end.
[[noreturn]] void worker_fatal(const char* message) {
  worker_run& own = worker();
  run->diagnostics.fatal_message_handler = nullptr;
  input_give_back_descriptor();
  file_slot* slot = slot_of(own.current_file);
  // strdup may fail only when memory is exhausted, and then the message
  // is that.
  slot->fatal_message = strdup(message);
  if (slot->fatal_message == nullptr)
    slot->fatal_message = const_cast<char*>("virtual memory exhausted");
  slot->warnings = own.warning_lines;
  slot->warnings_size = own.warning_lines_size;
  if (own.report_copied) {
    slot->report = own.report_copy;
    slot->report_size = own.report_copy_size;
  } else {
    output_release(&slot->report, &slot->report_size, true);
  }
  post(DONE);
  for (;;) pause();
}

// Runs file n, whose slot the main thread filled, and leaves its report,
// warnings and outcome in the slot.
void run_slot(long n, file_slot* slot) {
  worker_run& own = worker();
  run->diagnostics.fatal_message_handler = worker_fatal;
  run->diagnostics.warning_line_handler = keep_warning;
  if (!own.ready) {
    begin_file_runs();
    output_hold(wait_for_output_turn);
    // A file that is not regular (a pipe, /dev/stdin, a device) may give
    // other bytes when read again or out of turn: it is read in input
    // order, one at a time, as on one thread.
    run->input.before_special_file = output_take_turn;
    own.ready = true;
  }
  if (slot->from_list && is_output_file(slot->name)) {
    slot->is_output = true;
  } else if (open_source_file(slot->name)) {
    long size = static_cast<long>(run->input.file.whole_size);
    pool.reading_bytes.fetch_add(size, std::memory_order_relaxed);
    run_open_file();
    pool.reading_bytes.fetch_sub(size, std::memory_order_relaxed);
  } else {
    slot->unopened = true;
    slot->failure = input_last_failure();
  }
  output_release_copy(&own.report_copy, &own.report_copy_capacity,
                      &own.report_copy_size);
  own.report_copied = true;
  if (own.warning_lines_size > 0)
    slot->warnings = slot_copy(n, own.warning_lines, own.warning_lines_size,
                               &slot->spilled, WARNINGS_SPILLED);
  if (own.report_copy_size > 0)
    slot->report = slot_copy(n, own.report_copy, own.report_copy_size,
                             &slot->spilled, REPORT_SPILLED);
  slot->warnings_size = own.warning_lines_size;
  slot->report_size = own.report_copy_size;
  own.warning_lines_size = 0;
  own.report_copied = false;
  // A large report does not stay with the worker after its file.
  if (own.report_copy_capacity > BLOCK_TEXT) {
    free(own.report_copy);
    own.report_copy = nullptr;
    own.report_copy_capacity = 0;
  }
}

// A worker's stack: its run record and the 1.1 parse's stacks (some
// 200 KB) live on it; the scan and the parse use no recursion, so far less
// than the process's default suffices.
constexpr size_t WORKER_STACK = 1 << 20;

void* worker_main(void*);

// Makes one more thread; false when the system refuses one.  A worker
// that makes it passes its count of tables still to be made, which the new
// thread takes one from once it has its own (none from the main thread).
bool make_worker_thread(std::atomic<int>* tables_pending) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, WORKER_STACK);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  if (tables_pending != nullptr) tables_pending->fetch_add(1);
  bool made = pthread_create(&thread, &attributes, worker_main, tables_pending) == 0;
  if (!made && tables_pending != nullptr) tables_pending->fetch_sub(1);
  pthread_attr_destroy(&attributes);
  return made;
}

// Whether another worker would have work: queued files outnumber the idle
// workers (so a short run starts no more threads than it has files), and
// the files in flight and those being read leave room.
bool worker_wanted() {
  return pool.dispatched.load() - pool.taken.load() > pool.idle.load() &&
         pool.held_bytes.load(std::memory_order_relaxed) +
                 pool.reading_bytes.load(std::memory_order_relaxed) <
             IN_FLIGHT_LIMIT;
}

// Starts up to `most` more workers while they are wanted and fewer than
// `bound` run.  When the system refuses a thread, the run goes on with
// those it has.  Any thread; a worker passes its tables_pending.
void start_workers(int most, int bound, std::atomic<int>* tables_pending) {
  while (most > 0 && worker_wanted()) {
    int count = pool.started.load();
    if (count >= bound || count >= pool.limit.load()) return;
    if (!pool.started.compare_exchange_weak(count, count + 1)) continue;
    --most;
    if (!make_worker_thread(tables_pending)) {
      pool.limit.store(pool.started.fetch_sub(1) - 1);
      return;
    }
  }
}

// The next queued file, or -1 when the queue is empty.
long take_file() {
  long n = pool.taken.load();
  while (n < pool.dispatched.load())
    if (pool.taken.compare_exchange_weak(n, n + 1)) return n;
  return -1;
}

// Waits until a file is queued; false when the run is over.
bool wait_for_work() {
  pthread_mutex_lock(&pool.lock);
  pool.idle.fetch_add(1);
  while (!pool.over && pool.taken.load() >= pool.dispatched.load())
    pthread_cond_wait(&pool.work_ready, &pool.lock);
  pool.idle.fetch_sub(1);
  bool more = !pool.over;
  pthread_mutex_unlock(&pool.lock);
  return more;
}

// A new worker first starts two more, while fewer than pool.eager run, so
// that the threads a run wants at once are made in a few rounds, each
// paying for its own (the thread_local data is cleared as a thread is
// made).
void* worker_main(void* maker_tables_pending) {
  // The worker's run, which all its files share, for as long as it lives.
  worker_run own_run = {};
  run = &own_run;
  reporting = &own_run.report;
  run->input.own_table = own_descriptor_table();
  if (maker_tables_pending != nullptr) {
    pthread_mutex_lock(&pool.lock);
    static_cast<std::atomic<int>*>(maker_tables_pending)->fetch_sub(1);
    pthread_cond_broadcast(&pool.table_made);
    pthread_mutex_unlock(&pool.lock);
  }
  std::atomic<int> tables_pending{0};
  start_workers(2, pool.eager, &tables_pending);
  if (tables_pending.load() > 0) {
    pthread_mutex_lock(&pool.lock);
    while (tables_pending.load() > 0)
      pthread_cond_wait(&pool.table_made, &pool.lock);
    pthread_mutex_unlock(&pool.lock);
  }
  for (;;) {
    long n = take_file();
    if (n < 0) {
      if (!wait_for_work()) break;
      continue;
    }
    if (pool.wants_refill.load() &&
        pool.dispatched.load() - (n + 1) < pool.refill_below.load())
      wake_main();
    worker().current_file = n;
    run_slot(n, slot_of(n));
    post(DONE);
  }
  // The worker stays until the process ends: its thread_local state, which
  // the end of a thread would drop unreleased, stays reachable.
  for (;;) pause();
}

// ---- The main thread's side ---------------------------------------------

// The main thread's counts of files filled and written, and of the files
// it ran itself before the workers took over.
long main_filled, main_written, main_files_before;


// Whether another file may be in flight: the ring of blocks has room for
// it, and what is in flight stays within bounds (one block always may be).
// Only the main thread's writing makes room.
bool room_in_flight() {
  long in_flight = main_filled - main_written;
  return in_flight < (DIRECTORY_BLOCKS - 1) * BLOCK_FILES &&
         (in_flight < BLOCK_FILES ||
          pool.held_bytes.load(std::memory_order_relaxed) < IN_FLIGHT_LIMIT);
}

// Whether the next name may be filled: there is room in flight and the
// queue is not full.
// The files queued, each to give a report the size of those written so far
// on average, are kept within what is left of the bound, so that files of
// large reports are not taken far ahead of the writing; the queue is still
// QUEUE_FILES / 64 files deep at least.
long queue_limit() {
  long per_file = output_position() / (main_files_before + main_written + 1);
  long room = (IN_FLIGHT_LIMIT - pool.held_bytes.load(std::memory_order_relaxed)) /
              (per_file + 1);
  return room < QUEUE_FILES / 64 ? QUEUE_FILES / 64
                                 : room > QUEUE_FILES ? QUEUE_FILES : room;
}

bool may_fill() {
  return main_filled - pool.taken.load() < queue_limit() && room_in_flight();
}

slot_block* new_block() {
  size_t capacity;
  slot_block* block =
      new (take_shared_block(sizeof(slot_block), &capacity)) slot_block;
  block->text_used.store(0, std::memory_order_relaxed);
  pool.held_bytes.fetch_add(sizeof(slot_block), std::memory_order_relaxed);
  return block;
}

void retire_block(slot_block* block) {
  pool.held_bytes.fetch_sub(sizeof(slot_block), std::memory_order_relaxed);
  block->~slot_block();
  give_shared_block(block, sizeof(slot_block));
}

// Fills slot n with the next name; false after the last.  Slots from
// dispatched on belong to the main thread until it publishes them.
bool fill_slot(long n) {
  const char* name = file_names_next();
  if (name == nullptr) return false;
  if (n % BLOCK_FILES == 0)
    pool.directory[(n / BLOCK_FILES) % DIRECTORY_BLOCKS] = new_block();
  file_slot* slot = slot_of(n);
  slot->spilled = 0;
  slot->name = slot_copy(n, name, strlen(name) + 1, &slot->spilled, NAME_SPILLED);
  slot->state.store(QUEUED, std::memory_order_relaxed);
  slot->from_list = file_names_last_from_list();
  slot->is_output = false;
  slot->unopened = false;
  slot->warnings = nullptr;
  slot->warnings_size = 0;
  slot->report = nullptr;
  slot->report_size = 0;
  slot->fatal_message = nullptr;
  return true;
}

// Makes the filled slots available and wakes an idle worker for each new
// file.  New workers start while queued files outnumber the idle workers,
// so a short run starts no more threads than it has files.  When the
// system refuses a thread, the run goes on with those it has.
void publish() {
  long before = pool.dispatched.load(std::memory_order_relaxed);
  if (main_filled == before) return;
  pool.dispatched.store(main_filled);
  long added = main_filled - before;
  int idle = pool.idle.load();
  if (idle > 0) {
    pthread_mutex_lock(&pool.lock);
    if (added >= idle)
      pthread_cond_broadcast(&pool.work_ready);
    else
      for (long i = 0; i < added; ++i) pthread_cond_signal(&pool.work_ready);
    pthread_mutex_unlock(&pool.lock);
  }
  if (pool.started.load(std::memory_order_relaxed) < pool.limit.load())
    start_workers(1, pool.limit.load(), nullptr);
}

// Writes the report of a finished file, then gives back what it spilled
// and, after the last file of a block, the block.  A file that ended the
// run ends it here, after every earlier file's report.
void write_slot(long n) {
  file_slot* slot = slot_of(n);
  if (slot->is_output) report_output_as_input(slot->name);
  if (slot->warnings_size > 0)
    write_diagnostic_lines(slot->warnings, slot->warnings_size);
  size_t report_size = slot->report_size;
  // The line a fatal error left unfinished is not written.
  if (slot->fatal_message != nullptr)
    while (report_size > 0 && slot->report[report_size - 1] != '\n')
      --report_size;
  output_put_held(slot->report, report_size);
  if (slot->fatal_message != nullptr) report_fatal("%s", slot->fatal_message);
  if (slot->unopened) input_report_failure(slot->name, slot->failure);
  long spilled = 0;
  if (slot->spilled & NAME_SPILLED) {
    spilled += static_cast<long>(strlen(slot->name) + 1);
    free(slot->name);
  }
  if (slot->spilled & WARNINGS_SPILLED) {
    spilled += static_cast<long>(slot->warnings_size);
    free(slot->warnings);
  }
  if (slot->spilled & REPORT_SPILLED) {
    spilled += static_cast<long>(slot->report_size);
    free(slot->report);
  }
  if (spilled != 0)
    pool.held_bytes.fetch_sub(spilled, std::memory_order_relaxed);
  if (n % BLOCK_FILES == BLOCK_FILES - 1) retire_block(block_of(n));
}

// Writes the finished files at the head, waiting for none.  A file that
// ended the run ends it here, in input order.
void write_finished() {
  void (*handler)(const char*) = run->diagnostics.fatal_message_handler;
  run->diagnostics.fatal_message_handler = nullptr;
  while (main_written < main_filled &&
         slot_of(main_written)->state.load() == DONE)
    write_slot(main_written++);
  run->diagnostics.fatal_message_handler = handler;
}

// Sleeps until the oldest file is done, or, with `refill`, until the queue
// has fallen below half its limit; gives the oldest file its turn if it asks for one
// and then waits until it is done.  Files must be in flight.
void wait_for_main_condition(bool refill) {
  long n = main_written;
  file_slot* slot = slot_of(n);
  long refill_below = queue_limit() / 2 + 1;
  pthread_mutex_lock(&pool.lock);
  pool.awaited.store(n);
  pool.refill_below.store(refill_below);
  pool.wants_refill.store(refill);
  for (;;) {
    int state = slot->state.load();
    if (state == DONE) break;
    if (state == WAITING_TURN) {
      pthread_mutex_unlock(&pool.lock);
      output_write_buffered();
      pthread_mutex_lock(&pool.lock);
      slot->state.store(TURN);
      pthread_cond_broadcast(&pool.turn_given);
      continue;
    }
    if (refill && main_filled - pool.taken.load() < refill_below) break;
    pthread_cond_wait(&pool.main_wake, &pool.lock);
  }
  pool.awaited.store(-1);
  pool.wants_refill.store(false);
  pthread_mutex_unlock(&pool.lock);
}

// While the names of a list are awaited: the files named so far are
// published, and the finished ones written.
void while_names_wait() {
  publish();
  write_finished();
}

// A fatal error on the main thread while it reads names (memory exhausted
// by a long name): every file named before is run and written first, as
// one thread would have; an error among them ends the run instead.
void main_fatal(const char*) {
  run->diagnostics.fatal_message_handler = nullptr;
  publish();
  while (main_written < main_filled) {
    wait_for_main_condition(false);
    write_finished();
  }
}

// Runs the rest of the names on the workers; false, with nothing done, when
// not even one worker can be started.
bool run_on_workers(int jobs, long files_before) {
  main_files_before = files_before;
  pool.limit.store(jobs);
  int cpus = available_cpus();
  pool.eager = jobs < cpus ? jobs : cpus;
  pool.started.store(1);
  if (!make_worker_thread(nullptr)) return false;
  file_names_while_waiting(while_names_wait);
  bool names_left = true;
  for (;;) {
    run->diagnostics.fatal_message_handler = main_fatal;
    while (names_left && may_fill()) {
      if (!fill_slot(main_filled)) {
        names_left = false;
      } else if (++main_filled - pool.dispatched.load(std::memory_order_relaxed) >=
                 PUBLISH_STEP) {
        publish();
      }
    }
    run->diagnostics.fatal_message_handler = nullptr;
    publish();
    write_finished();
    if (!names_left && main_written == main_filled) break;
    if (names_left && may_fill()) continue;
    wait_for_main_condition(names_left && room_in_flight());
  }
  pthread_mutex_lock(&pool.lock);
  pool.over = true;
  pthread_cond_broadcast(&pool.work_ready);
  pthread_mutex_unlock(&pool.lock);
  file_names_while_waiting(nullptr);
  return true;
}

}  // namespace

// Runs the next name on this thread; false after the last.
static bool run_next_here() {
  const char* name = file_names_next();
  if (name == nullptr) return false;
  if (file_names_last_from_list()) refuse_output_as_input(name);
  run_file(name);
  return true;
}

void use_main_thread_run() {
  static worker_run main_run = {};
  run = &main_run;
  reporting = &main_run.report;
}

void run_files(int jobs) {
  // The first pool is begun here, before any worker can begin its own.
  begin_file_runs();
  // A short run is over before threads would pay for their start, so the
  // first files run here; the workers take over after SERIAL_BYTES.
  constexpr size_t SERIAL_BYTES = 64 * 1024;
  bool names_left = true;
  long files = 0;
  while (names_left && (jobs == 1 || input_bytes_read() < SERIAL_BYTES))
    files += (names_left = run_next_here());
  if (names_left && !run_on_workers(jobs, files)) {
    report_warning("Can't start a worker thread; the files run on one thread");
    while (run_next_here()) {
    }
  }
  if (file_names_failed()) file_names_report_failure();
}
