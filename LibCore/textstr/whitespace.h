// White-space trimming, the one-line escaping that the text serialisation
// uses for values holding line breaks, typographic clean-up and paragraph
// re-flow. Bytes are handled one by one; only ASCII white space is special.
#pragma once

#include <string>
#include <string_view>

// First index at or after start whose byte is neither a space nor a TAB; the
// length when there is none.
int om_skip_space(const char* strng, int start);
int om_skip_space(const std::string& strng, int start);

// In place, in this order and each only when asked: TABs become spaces; CRs
// and LFs are removed; TAB, LF and space are removed from the front; space,
// TAB, LF and CR are removed from the end.
void om_elim_whitespace(char* strng, bool tabs, bool line_breaks, bool leading, bool trailing);
void om_elim_whitespace(std::string& strng, bool tabs, bool line_breaks, bool leading,
                        bool trailing);

// A trimmed copy in which, when asked, each CR, LF and TAB becomes one space.
std::string om_clean_string(const std::string& text, bool tabs, bool line_breaks, bool leading,
                            bool trailing);

// One-line escaping: LF becomes backslash-n, a backslash is doubled, CR and
// NUL are dropped. om_stream_in(om_stream_out(x)) is x less its CRs and NULs.
std::string om_stream_out(const std::string& text);
std::string om_stream_in(const std::string& text);
// The same, appending the unescaped text to out.
void om_stream_in_append(std::string& out, std::string_view text);

// Typographic single and double quotes become ASCII quotes, the paragraph
// separator (U+2029) a line feed.
std::string om_clean_unicode(const std::string& text);

// Joins lines into paragraphs with single spaces; a run of empty lines gives
// one paragraph break (two line feeds). Each paragraph ends with a space.
std::string om_clean_paragraphs(const std::string& text);
