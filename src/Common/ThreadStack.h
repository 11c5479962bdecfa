#pragma once

// Gives the pages of the calling thread's stack below the frames in use back to the system. Wine writes the top
// megabyte of every thread's stack as it starts the thread, and a deep call chain leaves its pages behind: a thread
// that then mostly waits keeps that megabyte resident for nothing. A page comes back, zeroed, as soon as the thread
// reaches down to it again.
void ReleaseUnusedThreadStack();
