/*
 * Formats doubles in the classic locale, so the global locale cannot change them.
 */
#include "image/base/messages.h"

#include <locale>
#include <sstream>

namespace zolpren::detail {

PlainString messagePiece(double number) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << number;
  return PlainString(text.view());
}

}  // namespace zolpren::detail
