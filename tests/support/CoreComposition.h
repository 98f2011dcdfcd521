#pragma once
// The composition the tests and benchmarks use: the record of the shell's
// roles given (none: headless) with the console protocol and the session
// document as the server's parts above it, as the application wires them.
#include <QByteArray>
#include <optional>

#include "server/CoreServices.h"

CoreServices withCoreParts(CoreServices services = CoreServices());

class TMemAPI;
// Runs the events posted so far, then lets the server's memory task finish two whole scans
// (the second wake-up starts a scan after the first one ended).
void runMemoryScans(TMemAPI& server);
// runMemoryScans, then three rounds of posted events and short event-loop passes, so that
// windows have run what the scans posted to them.
void settleWindows(TMemAPI& server);
// The editor's bytes of one bulk entry (category letter, local index) as its
// accessor gives them; none when the category is unknown or the accessor fails.
std::optional<QByteArray> editorBulkEntry(TMemAPI& server, char letter, int local);
