// SDL work on the worker pool's threads. SDL works out a few things once, on first use, without
// a lock: the processor's features (a thread that comes in while another works them out can
// leave them without SSE2 for good, and with them every audio conversion, which has no fallback
// on x86-64) and the sample converters. It also keeps what it needs per thread (its error
// message) until SDL_TLSCleanup, which it calls by itself only on the threads it made.
#pragma once

namespace rr {

// Works those out here, once, before any thread of the pool can race to them, and has each
// thread of the pool free SDL's data for it as it ends. Called wherever SDL work is handed to
// the pool, before it is; only the first call does anything.
void readySdlForWorkers();

}  // namespace rr
