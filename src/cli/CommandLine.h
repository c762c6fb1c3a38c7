#pragma once

// The program's command line: its jobs (export-web, print-set, check ...) and
// --help and --version. Every other command line (none, or documents to open)
// starts the windows.
namespace zorv::cli {

// True when the arguments ask for a job, for help or for the version.
bool IsCommandLineJob(int argc, char **argv);

// Runs it without any window and returns the exit status: 0 success,
// 1 failure, 2 usage error. Messages go to standard error.
int Run(int argc, char **argv);

} // namespace zorv::cli
