// The checks a value passes before a client's call stores it in the data
// model, and the reading of a stored double that the engine uses as a
// count.
//
// A client cannot store a non-finite double: an observation's value, a
// stored result, an array of either. Every path that stores one for a
// client calls these routines first and stores nothing when they throw.
#ifndef QD_MATRIX_STOREDVALUECHECK_H
#define QD_MATRIX_STOREDVALUECHECK_H

#include <cstddef>
#include <cstdint>

#include "Matrix/ErrorCodes.h"

namespace qd {

// NaN and +-Inf throw MVRBaseException 3004 from path and line.
void requireFiniteValue(double value, const char* path, std::int32_t line);
// Every one of n values, all checked before the caller changes anything.
void requireFiniteValues(const double* values, std::size_t n, const char* path, std::int32_t line);

// The whole number a stored double holds, when it lies in
// [lowest, highest]; anything else (a fraction, NaN, +-Inf, a number out
// of range) throws MVRBaseException `code` from path and line.
std::int32_t wholeNumberIn(double value, std::int32_t lowest, std::int32_t highest, ErrorCode code,
                           const char* path, std::int32_t line);

// The code and range of a quantity type that the engine reads back as a
// count (the stored Box-Jenkins orders and seasonal length); false for
// every other type.
bool storedCountRange(std::int32_t type, std::int32_t& lowest, std::int32_t& highest, ErrorCode& code);

// The check of a value a client stores under a quantity type (the slot's
// type): finite (3004), and for a type read back as a count a whole number
// in its range (that count's own code).
void checkStoredResult(std::int32_t type, double value, const char* path, std::int32_t line);

// The same for a type of the observation level (0-36) or of the series
// level (2000-2083, 4000-4015); a type outside the level is left to the
// collection's own type check, which comes first.
void checkObservationResult(std::int32_t type, double value, const char* path, std::int32_t line);
void checkSeriesResult(std::int32_t type, double value, const char* path, std::int32_t line);

} // namespace qd

#endif
