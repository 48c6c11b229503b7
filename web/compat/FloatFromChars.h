#pragma once
// The browser build's C++ library parses integers with std::from_chars but not floats; these
// overloads give it the standard's float and double forms, exactly rounded, through fast_float.
// Included before every source of the browser build.

#ifdef __cplusplus
#include <charconv>
#include <fast_float/fast_float.h>
#include <system_error>

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    const auto r = fast_float::from_chars(first, last, value);
    return {r.ptr, r.ec};
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const auto r = fast_float::from_chars(first, last, value);
    return {r.ptr, r.ec};
}
}  // namespace std
#endif
