// The coroutine types the routines are built on. A standard library that ships coroutines only in
// their experimental form (<experimental/coroutine>, as libc++ 13 does for the browser build) gets
// the same names here, so that the rest of the code says rr::coroutine_handle and never
// looks at which library it was built with.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace rr {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace rr
#else
#include <experimental/coroutine>
namespace rr {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace rr
#endif
