#pragma once

// Gives the sender passes (messages/PassHost.h) the application: notifications presented
// through it and its background time. main calls it at start; safe to call more than once.
void installApplicationPassHost();
