#pragma once

// The fetch helper runs one GET request for the window process, so that Qt's network stack, its TLS
// back end and its DNS thread live in a short child instead of in the window for as long as it is open.
// It takes two arguments, the silence timeout in milliseconds and the encoded location, and writes these
// records on its standard output, one after another:
//   "D <count>\n" followed by count bytes of the body, as they arrive;
//   "P <received> <total>\n" the transfer's progress, total -1 while the server announced none;
//   "F <reason>\n" the transfer failed for reason (one line), the last record;
//   "E\n" the transfer brought a complete answer, the last record.
// It ends when its standard input closes, so a window that goes away takes its transfers with it.
namespace kelvane::fetch {

inline constexpr const char* programName = "kelvane-fetch";

inline constexpr char bodyRecord = 'D';
inline constexpr char progressRecord = 'P';
inline constexpr char failureRecord = 'F';
inline constexpr char endRecord = 'E';

} // namespace kelvane::fetch
