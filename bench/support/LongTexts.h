#pragma once

#include <string>

namespace bench_texts {

// Texts from outside by kind: 0 an ordinary one (`ordinary`), 1 one word of
// 30 KB, 2 300 KB of words, 3 10 MB of words, 4 10 MB of a letter with
// combining marks between tabs and line breaks.
inline std::string textOfKind(long kind, const std::string& ordinary) {
  if (kind == 1) return std::string(30'000, 'w');
  if (kind == 4) {
    std::string text = ordinary;
    while (text.size() < 10'000'000) text += "\te\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308\u0309\r\n";
    return text;
  }
  const std::size_t size = kind == 2 ? 300'000 : kind == 3 ? 10'000'000 : 0;
  std::string text = ordinary;
  while (text.size() < size) text += " " + ordinary;
  return text;
}

inline const char* kindName(long kind) {
  switch (kind) {
    case 1:
      return "one word of 30 KB";
    case 2:
      return "300 KB of words";
    case 3:
      return "10 MB";
    case 4:
      return "10 MB of marks and breaks";
    default:
      return "ordinary";
  }
}

}  // namespace bench_texts
