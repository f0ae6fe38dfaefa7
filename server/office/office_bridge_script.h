#pragma once

#include <QByteArray>

// The Python program that keeps one office instance open and converts on
// request. It is written into the instance's private directory at start.
//
// Protocol, one JSON object per line: the bridge prints {"ready": true} once
// the office answers; then for each request {"in", "out", "filter"?,
// "filterOptions"?} it prints {"ok": true} or {"ok": false, "reason":
// "password" | "unreadable" | "export" | "crash" | "gone", "message"}. After
// "crash" (the office died on this document) or "gone" (it had died before)
// the bridge exits.
QByteArray officeBridgeScript();
