// The scanner's test seam: the one switch that the tests and the fuzz
// target set and the tool never does.
#ifndef JDECLS_LEXER_TEST_SEAM_H
#define JDECLS_LEXER_TEST_SEAM_H

// When set, every line is decoded as if it held a special byte, so that
// the same input is read both ways.  Looked at only where a stretch of
// plain bytes is measured, never per line.
extern int test_seam_decode_all_lines;

#endif
