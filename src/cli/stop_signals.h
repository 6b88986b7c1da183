#pragma once

namespace zq::cli {

// SIGINT (Ctrl-C) and SIGTERM stop a transfer as the window's Stop does: the
// progress callbacks see it at the next packet, the operation ends with
// "process canceled" and leaves nothing half-done, and the program exits
// with 128 plus the signal's number. On Windows the console's Ctrl-C is
// SIGINT (130), and Ctrl-Break, closing the console, logging off and shutting
// down are SIGTERM (143).
//
// CatchStopSignals blocks both signals in every thread (call it first in
// main, before any thread starts) and takes them on a thread of its own, so
// that no system call of the link is interrupted by them (on Windows the
// console's handler runs on a thread of its own anyway). A second one of
// them ends the program at once, as the signal would.
void CatchStopSignals();

// Built where the mount is (not on Windows). For a command that ends on
// these signals its own way (the mount, whose file-system loop has handlers
// of its own): unblocks them in the calling
// thread, and whatever the catching thread takes from now on is passed on to
// that thread, so its handlers see every one.
void HandStopSignalsToThisThread();

// The stop signal caught so far, 0 while none came.
int StopSignalCaught();

// Waits until standard input has a line to read (or its end), and returns
// true; false as soon as a stop signal came. A question asked on the
// terminal waits here, so that the first Ctrl-C ends it. On Windows, where
// the console's Ctrl-C ends the read itself, it only looks for the signal.
bool WaitForInputOrStop();

}  // namespace zq::cli
