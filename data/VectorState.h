#pragma once

// Code beside the engine in the same process (the window toolkit's text routines among it) may
// leave the upper halves of the processor's wide vector registers marked in use. While they
// are, the older vector instructions that the engine's arithmetic and copies compile to wait on
// those halves: on an x86-64 server processor a data directory loaded a fifth more slowly, and a
// report took half as long again to rebuild. Clearing them takes one instruction, so the
// engine's long runs (loading, reading an order, rebuilding and writing a report) begin with it.
// Nothing is changed where the processor has no such registers.
void ClearUpperVectorState();
