// The run over all files: each name of file_names_next in turn, on the
// calling thread or on worker threads.  Top floor, beside main.cpp.
#ifndef JDECLS_DRIVER_RUN_FILES_H
#define JDECLS_DRIVER_RUN_FILES_H

// Runs every file on up to `jobs` threads.  The output is byte for byte
// that of one thread, in input order, and so is the end of the run: when a
// file cannot be opened, or a fatal error ends a file, the output holds
// exactly the lines of the files before it, then the one error line.  With
// jobs 1, or a run whose files are small, no thread is made: the first
// 64 KiB of files always run on the calling thread.
void run_files(int jobs);

// Points the calling thread's run at the main thread's whole run record,
// which every floor's part is in: first thing in main, before any part is
// used.
void use_main_thread_run();

#endif
