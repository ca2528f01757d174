#pragma once
/* The address that asks Corvane View to start a new viewing of a folder. The extension's only contact with the
 * application is this URL, so this is the one place that writes it. */

#ifdef __cplusplus
extern "C" {
#endif

/* "corvaneview://new-folio?path=" followed by `path` with every byte that is not an ASCII letter or digit written
 * as "%" and two upper-case hexadecimal digits ("/", blanks, "%", "&", "#", "+", line breaks and every byte of a
 * non-ASCII character included), so the folder name can never end the query or add to it. `path` is any
 * NUL-terminated byte string. Returns a string from malloc that the caller frees, or NULL when `path` is NULL or
 * memory runs out. */
char* corvane_handoff_url(const char* path);

#ifdef __cplusplus
}
#endif
