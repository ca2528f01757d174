/*
 * Builds the hand-off URL in one pass, percent-encoding the path behind a fixed prefix in a buffer
 * sized for the worst case.
 */
#include "handoff_url.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static const char k_prefix[] = "corvaneview://new-folio?path=";

/* Compares ASCII ranges directly, since isalnum follows the locale. */
static int is_kept(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char* corvane_handoff_url(const char* path) {
    static const char hex[] = "0123456789ABCDEF";
    if (path == NULL) return NULL;
    const size_t length = strlen(path);
    /* Three characters per byte at most; the prefix's size counts its terminating NUL. */
    if (length > (SIZE_MAX - sizeof k_prefix) / 3) return NULL;
    char* url = malloc(sizeof k_prefix + 3 * length);
    if (url == NULL) return NULL;
    memcpy(url, k_prefix, sizeof k_prefix - 1);
    char* out = url + sizeof k_prefix - 1;
    /* Unsigned bytes keep both table indexes within 0 to 15: 0xC3 gives "%C3", where a negative
       char would index outside the table. */
    for (const unsigned char* in = (const unsigned char*)path; *in != '\0'; ++in) {
        if (is_kept(*in)) {
            *out++ = (char)*in;
        } else {
            *out++ = '%';
            *out++ = hex[*in >> 4];
            *out++ = hex[*in & 0x0F];
        }
    }
    *out = '\0';
    return url;
}
