// The one-line escaping of the text format (om_stream_out and om_stream_in):
// a line feed becomes a backslash and "n", a backslash is doubled, carriage
// returns and NUL bytes are dropped. Every reader and writer of the format
// goes through these, which skip the work for the usual text that has
// nothing to escape.
#pragma once

#include <string>
#include <string_view>

// Appends the escaped form of text to out.
void om_srl_escape_append(std::string& out, std::string_view text);

// True when escaping would change the text.
bool om_srl_needs_escape(std::string_view text);

// Unescapes text in place: backslash-n gives a line feed, a backslash before
// any other byte gives that byte, a final lone backslash is kept.
void om_srl_unescape(std::string& text);
