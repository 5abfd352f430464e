#pragma once
// RegexUnescape: expands the escape sequences of a stored text the way a regular-expression
// library's unescape does, so designers can write "\n" in a table cell for a line break.
//
// Understood: \n \r \t \f \v \a \b (backspace) \e, octal \0 to \377, \xHH, \uHHHH (UTF-16,
// surrogate pairs joined), \cX (control character); a backslash before any other character
// that is not a letter, digit or '_' yields that character (\\ \" \{ ...), and a lone
// backslash at the end is dropped. Output is UTF-8. Pure function; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace orbix {

// nullopt when the text holds an escape that is rejected: a letter, digit or '_' with no
// meaning (\q, \8), too few hex digits, or \c without a control letter.
std::optional<std::string> RegexUnescape(std::string_view text);

}  // namespace orbix
