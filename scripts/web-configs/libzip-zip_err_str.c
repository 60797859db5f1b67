/*
  This file was generated automatically by CMake
  from zip.h; make changes there.
*/

#include "zipint.h"

/* Holds libzip's error texts and, in a parallel table, the kind of extra detail that goes with
   each error. Both arrays are indexed by the same error code, so they must keep equal length and
   order. Code 13, for example, reads "Zlib error" here and Z below. */
const char * const _zip_err_str[] = {
    "No error",
    "Multi-disk zip archives not supported",
    "Renaming temporary file failed",
    "Closing zip archive failed",
    "Seek error",
    "Read error",
    "Write error",
    "CRC error",
    "Containing zip archive was closed",
    "No such file",
    "File already exists",
    "Can't open file",
    "Failure to create temporary file",
    "Zlib error",
    "Malloc failure",
    "Entry has been changed",
    "Compression method not supported",
    "Premature end of file",
    "Invalid argument",
    "Not a zip archive",
    "Internal error",
    "Zip archive inconsistent",
    "Can't remove file",
    "Entry has been deleted",
    "Encryption method not supported",
    "Read-only archive",
    "No password provided",
    "Wrong password provided",
    "Operation not supported",
    "Resource still in use",
    "Tell error",
    "Compressed data invalid",
    "Operation cancelled",
};

/* Derived from the array, so it follows added texts by itself; with the 33 entries here, valid
   codes are 0 to 32. */
const int _zip_nerr_str = sizeof(_zip_err_str)/sizeof(_zip_err_str[0]);

/* One-letter aliases that keep the type table below readable as one entry per code. */
#define N ZIP_ET_NONE
#define S ZIP_ET_SYS
#define Z ZIP_ET_ZLIB

const int _zip_err_type[] = {
    N,
    N,
    S,
    S,
    S,
    S,
    S,
    N,
    N,
    N,
    N,
    S,
    S,
    Z,
    N,
    N,
    N,
    N,
    N,
    N,
    N,
    N,
    S,
    N,
    N,
    N,
    N,
    N,
    N,
    N,
    S,
    N,
    N,
};
