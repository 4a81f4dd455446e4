#include "driver/run_files.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/descriptors.h"
#include "base/diagnostics.h"
#include "base/file_names.h"
#include "base/input.h"
#include "base/memory.h"
#include "base/output.h"
#include "driver/run_file.h"

// ---- Worker threads -----------------------------------------------------
// The main thread reads the names, hands them out through a ring of slots
// and writes the finished reports in input order; workers take the oldest
// waiting slot.  Every file's own state (input, scan context, pools, parser,
// report) is thread_local, so a worker runs a file exactly as the main
// thread would; only its report is held back (output_hold) until the main
// thread writes it.  At most WINDOW_PER_JOB slots per thread are in flight,
// which bounds both the names and the reports that wait, and leaves the
// workers enough files to go on with while an early large file holds up
// the writing.
//
// File n lives in slot n mod window.  Files from written to dispatched are
// in flight (workers have taken those below taken); the main thread fills
// the slots from dispatched on without the lock and then publishes them.
// The main thread also batches its own work: it writes every finished file
// at the head of the window at once, and reads names between waits.
namespace {

constexpr int WINDOW_PER_JOB = 8;

enum slot_state { QUEUED, RUNNING, DONE, WAITING_TURN, TURN };

struct file_slot {
  char* name;  // a copy, in a block the slot keeps from file to file
  size_t name_capacity;
  slot_state state;
  bool from_list;  // checked against the -o file when it is opened
  bool is_output;
  bool not_found;
  char* warnings;  // the file's warning lines, in a block the slot keeps
  size_t warnings_size, warnings_capacity;
  char* report;  // the held report; none when nothing printed
  size_t report_size;
  char* report_block;  // where reports are copied, kept from file to file
  size_t report_capacity;
  char* fatal_message;  // the message of a fatal error that ended the file
};

struct worker_pool {
  pthread_mutex_t lock;
  pthread_cond_t work_ready;   // a slot was queued, or the run is over
  pthread_cond_t head_ready;   // the oldest slot is done or waits its turn
  pthread_cond_t turn_given;   // a waiting slot's turn came
  file_slot* slots;
  long window;
  long written, dispatched, taken;
  int started, idle, limit;
  bool over;
};

worker_pool pool = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER,
                    PTHREAD_COND_INITIALIZER, PTHREAD_COND_INITIALIZER,
                    nullptr, 0, 0, 0, 0, 0, 0, 0, false};

thread_local long current_file;  // the file a worker runs
thread_local bool worker_ready;  // its pool and scan context are made

file_slot* slot_of(long n) { return &pool.slots[n % pool.window]; }

// Marks the worker's file with `state`; wakes the main thread when it is
// the file the main thread waits for.  Called with the lock held.
void post(slot_state state) {
  slot_of(current_file)->state = state;
  if (current_file == pool.written) pthread_cond_signal(&pool.head_ready);
}

// output_hold's wait: the report outgrew the hold, so the rest is written
// directly once every earlier file is written.
void wait_for_turn() {
  pthread_mutex_lock(&pool.lock);
  post(WAITING_TURN);
  while (slot_of(current_file)->state != TURN)
    pthread_cond_wait(&pool.turn_given, &pool.lock);
  pthread_mutex_unlock(&pool.lock);
}

// A warning on a worker: kept with its file, written in input order.
void keep_warning(const char* line, size_t size) {
  file_slot* slot = slot_of(current_file);
  if (slot->warnings_size + size > slot->warnings_capacity) {
    size_t capacity = 2 * (slot->warnings_size + size);
    slot->warnings =
        static_cast<char*>(realloc_checked(slot->warnings, capacity));
    slot->warnings_capacity = capacity;
  }
  memcpy(slot->warnings + slot->warnings_size, line, size);
  slot->warnings_size += size;
}

// A fatal error on a worker: the file ends with it, its report so far is
// kept, and the main thread ends the run when it reaches the file.  The
// worker then waits for the process to end.
[[noreturn]] void worker_fatal(const char* message) {
  fatal_message_handler = nullptr;
  file_slot* slot = slot_of(current_file);
  // Outside the lock: strdup may fail only when memory is exhausted,
  // and then the message is that.
  slot->fatal_message = strdup(message);
  if (slot->fatal_message == nullptr)
    slot->fatal_message = const_cast<char*>("virtual memory exhausted");
  output_release(&slot->report, &slot->report_size, true);
  pthread_mutex_lock(&pool.lock);
  post(DONE);
  pthread_mutex_unlock(&pool.lock);
  for (;;) pause();
}

void run_slot(file_slot* slot) {
  fatal_message_handler = worker_fatal;
  warning_line_handler = keep_warning;
  if (!worker_ready) {
    begin_file_runs();
    output_hold(wait_for_turn);
    worker_ready = true;
  }
  // A file that is not regular (a pipe, /dev/stdin, a device) may give
  // other bytes when read again or out of turn: it is read in input order,
  // one at a time, as on one thread.
  struct stat info;
  if (stat(slot->name, &info) == 0 && !S_ISREG(info.st_mode))
    output_take_turn();
  if (slot->from_list && is_output_file(slot->name))
    slot->is_output = true;
  else if (open_source_file(slot->name))
    run_open_file();
  else
    slot->not_found = true;
  output_release_copy(&slot->report_block, &slot->report_capacity,
                      &slot->report_size);
  slot->report = slot->report_block;
}

void* worker_main(void*) {
  pthread_mutex_lock(&pool.lock);
  for (;;) {
    ++pool.idle;
    while (pool.taken == pool.dispatched && !pool.over)
      pthread_cond_wait(&pool.work_ready, &pool.lock);
    --pool.idle;
    if (pool.taken == pool.dispatched) break;  // the run is over
    current_file = pool.taken++;
    slot_of(current_file)->state = RUNNING;
    pthread_mutex_unlock(&pool.lock);
    run_slot(slot_of(current_file));
    pthread_mutex_lock(&pool.lock);
    post(DONE);
  }
  pthread_mutex_unlock(&pool.lock);
  // The worker stays until the process ends: its thread_local state, which
  // the end of a thread would drop unreleased, stays reachable.
  for (;;) pause();
}

// Fills slot n with the next name; false after the last.  Slots from
// dispatched on belong to the main thread until it publishes them, so no
// lock is needed.
bool fill_slot(long n) {
  const char* name = file_names_next();
  if (name == nullptr) return false;
  file_slot* slot = slot_of(n);
  size_t size = strlen(name) + 1;
  if (size > slot->name_capacity) {
    slot->name = static_cast<char*>(realloc_checked(slot->name, size));
    slot->name_capacity = size;
  }
  memcpy(slot->name, name, size);
  slot->state = QUEUED;
  slot->from_list = file_names_last_from_list();
  slot->is_output = false;
  slot->not_found = false;
  slot->warnings_size = 0;
  slot->report = nullptr;
  slot->report_size = 0;
  slot->fatal_message = nullptr;
  return true;
}

// A worker's stack: the thread's static thread_local data (the parser's
// stacks among them, some 200 KB) is carved from it, and the scan and the
// parse use no recursion, so far less than the process's default suffices.
constexpr size_t WORKER_STACK = 1 << 20;

// Starts one more worker; false when the system refuses one.  Lock held.
bool start_worker() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, WORKER_STACK);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  bool started = pthread_create(&thread, &attributes, worker_main, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  if (started) ++pool.started;
  return started;
}

// Makes the filled slots up to `filled` available.  New workers start only
// while the waiting files outnumber the idle ones, so a short run starts no
// more threads than it has files.  When the system refuses a thread, the
// run goes on with those it has.  Lock held.
void publish(long filled) {
  pool.dispatched = filled;
  long waiting = pool.dispatched - pool.taken - pool.idle;
  for (; waiting > 0 && pool.started < pool.limit; --waiting)
    if (!start_worker()) pool.limit = pool.started;
  if (pool.idle > 0) pthread_cond_broadcast(&pool.work_ready);
}

// Writes the report of a finished file; a file that ended the run ends it
// here, after every earlier file's report.
void write_slot(const file_slot* slot) {
  if (slot->is_output) report_output_as_input(slot->name);
  if (slot->warnings_size > 0)
    write_diagnostic_lines(slot->warnings, slot->warnings_size);
  output_put_held(slot->report, slot->report_size);
  // A fatal error hands over the worker's own buffer instead.
  if (slot->report != slot->report_block) free(slot->report);
  if (slot->fatal_message != nullptr) report_fatal("%s", slot->fatal_message);
  if (slot->not_found) report_file_not_found(slot->name);
}

// Waits until the oldest file is done, giving it its turn if it asks for
// one; returns how many files from the oldest on are done.  Lock held.
long wait_for_oldest() {
  file_slot* slot = slot_of(pool.written);
  while (slot->state != DONE && slot->state != WAITING_TURN)
    pthread_cond_wait(&pool.head_ready, &pool.lock);
  if (slot->state == WAITING_TURN) {
    pthread_mutex_unlock(&pool.lock);
    output_write_buffered();
    pthread_mutex_lock(&pool.lock);
    slot->state = TURN;
    pthread_cond_broadcast(&pool.turn_given);
    while (slot->state != DONE) pthread_cond_wait(&pool.head_ready, &pool.lock);
  }
  long done = 1;
  while (pool.written + done < pool.dispatched &&
         slot_of(pool.written + done)->state == DONE)
    ++done;
  return done;
}

// The main thread's count of files filled and written (pool.written
// follows the latter under the lock).
long main_filled, main_written;

// Writes the finished files at the head of the window, waiting for none.
// A file that ended the run ends it here, in input order.  Main thread.
void write_finished() {
  void (*handler)(const char*) = fatal_message_handler;
  fatal_message_handler = nullptr;
  for (;;) {
    pthread_mutex_lock(&pool.lock);
    pool.written = main_written;
    bool done = main_written < pool.dispatched &&
                slot_of(main_written)->state == DONE;
    pthread_mutex_unlock(&pool.lock);
    if (!done) break;
    write_slot(slot_of(main_written++));
  }
  fatal_message_handler = handler;
}

// While the names of a list are awaited: the files read so far are handed
// out, and the finished ones written.
void while_names_wait() {
  pthread_mutex_lock(&pool.lock);
  if (main_filled > pool.dispatched) publish(main_filled);
  pthread_mutex_unlock(&pool.lock);
  write_finished();
}

// A fatal error on the main thread while it reads names (memory exhausted
// by a long name): every file named before is run and written first, as
// one thread would have; an error among them ends the run instead.
void main_fatal(const char*) {
  fatal_message_handler = nullptr;
  pthread_mutex_lock(&pool.lock);
  if (main_filled > pool.dispatched) publish(main_filled);
  while (main_written < pool.dispatched) {
    pool.written = main_written;
    long done = wait_for_oldest();
    pthread_mutex_unlock(&pool.lock);
    for (; done > 0; --done) write_slot(slot_of(main_written++));
    pthread_mutex_lock(&pool.lock);
  }
  pthread_mutex_unlock(&pool.lock);
}

// Runs the rest of the names on the workers; false, with nothing done, when
// not even one worker can be started.
bool run_on_workers(int jobs) {
  pthread_mutex_lock(&pool.lock);
  pool.limit = jobs;
  bool started = start_worker();
  pthread_mutex_unlock(&pool.lock);
  if (!started) return false;
  pool.window = static_cast<long>(jobs) * WINDOW_PER_JOB;
  size_t slots_size = sizeof(file_slot) * static_cast<size_t>(pool.window);
  pool.slots = static_cast<file_slot*>(alloc_checked(slots_size));
  memset(pool.slots, 0, slots_size);
  file_names_while_waiting(while_names_wait);
  bool names_left = true;
  for (;;) {
    fatal_message_handler = main_fatal;
    while (names_left && main_filled - main_written < pool.window)
      names_left = fill_slot(main_filled) ? (++main_filled, true) : false;
    fatal_message_handler = nullptr;
    pthread_mutex_lock(&pool.lock);
    pool.written = main_written;
    if (main_filled > pool.dispatched) publish(main_filled);
    if (main_written == main_filled) {
      pool.over = true;
      pthread_cond_broadcast(&pool.work_ready);
      pthread_mutex_unlock(&pool.lock);
      file_names_while_waiting(nullptr);
      return true;
    }
    long done = wait_for_oldest();
    pthread_mutex_unlock(&pool.lock);
    for (; done > 0; --done) write_slot(slot_of(main_written++));
  }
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

void run_files(int jobs) {
  // The first pool is begun here, before any worker can begin its own.
  begin_file_runs();
  // A short run is over before threads would pay for their start, so the
  // first files run here; the workers take over after SERIAL_BYTES.
  constexpr size_t SERIAL_BYTES = 64 * 1024;
  bool names_left = true;
  while (names_left && (jobs == 1 || input_bytes_read() < SERIAL_BYTES))
    names_left = run_next_here();
  if (names_left && !run_on_workers(jobs)) {
    report_warning("Can't start a worker thread; the files run on one thread");
    while (run_next_here()) {
    }
  }
  if (file_names_failed()) file_names_report_failure();
}
