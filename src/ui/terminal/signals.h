// The signals of a terminal run. Handlers only set flags, which the front end's poll acts on; a crash
// signal restores the terminal with prepared bytes before the signal takes its course.
#pragma once
#include <cstddef>

#include <csignal>

#include <termios.h>

namespace sj::term::signals {

void install();
void uninstall();

// The first ending signal received (SIGTERM, SIGHUP, SIGINT), or 0.
int ending_signal();
bool take_resized();
bool take_stop_request();  // SIGTSTP
bool take_continued();     // SIGCONT

// Whether a handled signal has set a flag not yet taken.
bool pending();
// The signals whose handlers set flags: a wait blocks them, tests pending() and then waits with them
// open (ppoll), so a signal that lands between the test and the wait still ends the wait.
const sigset_t& flag_set();

// Stops the process as the terminal's suspend key would; returns once it is continued.
void stop_process();

// What a crash handler writes to fd and which terminal settings it puts back; fd -1 disarms.
void set_crash_restore(int fd, const termios* settings, const char* bytes, std::size_t length);

}  // namespace sj::term::signals
