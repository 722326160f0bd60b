// Expansion of header and footer template lines: alignment fields on up to four levels and placeholders.
#include "har/text/display_lines.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/output/kq_output.hpp"
#include "base/text/kq_textnum.hpp"
#include "har/text/text_common.hpp"

namespace {

constexpr std::size_t line_width = 200;
constexpr int max_levels = 4;

// One nesting level: its working line, the columns used from the left and the right limit.
struct Level {
  std::string line = std::string(line_width, ' ');
  std::int32_t used = 0;
  std::int32_t right = 0;
};

class Expander {
 public:
  Expander(TextArrayView pars, std::int32_t numpar, std::span<const std::int32_t> lenpar, std::int32_t linlen)
      : pars_(pars), numpar_(numpar), lenpar_(lenpar), linlen_(linlen) {}

  std::string expand(std::string_view tmpl) {
    Level outer = fresh();
    scan(outer, 1, tmpl.substr(0, len_trim(tmpl)));
    std::string out = outer.line.substr(0, len_trim(outer.line));
    out.resize(std::min<std::size_t>(out.size(), static_cast<std::size_t>(std::max(linlen_ - 1, 0))));
    return out;
  }

 private:
  // The right limit starts one column short of the line width, the last column a line keeps.
  Level fresh() const {
    Level l;
    l.right = std::min<std::int32_t>(linlen_ - 1, static_cast<std::int32_t>(line_width));
    return l;
  }

  // Text from the column after the write position, cut at the right limit.
  static void plain(Level& lv, std::string_view text) {
    const auto room = static_cast<std::size_t>(std::max(lv.right - lv.used, 0));
    const std::size_t n = std::min(text.size(), room);
    lv.line.replace(static_cast<std::size_t>(lv.used), n, text.substr(0, n));
    lv.used += static_cast<std::int32_t>(n);
  }

  void scan(Level& lv, int depth, std::string_view range) {
    std::size_t pos = 0;
    while (pos < range.size()) {
      const std::string_view rest = range.substr(pos);
      char letter = ' ';
      std::size_t at = std::string_view::npos;
      for (const char c : {'L', 'C', 'R'}) {
        at = rest.find(std::string{'%', c, '('});
        if (at != std::string_view::npos) {
          letter = c;
          break;
        }
      }
      if (at == std::string_view::npos) return placeholders(lv, rest);
      plain(lv, rest.substr(0, at));
      const std::size_t opener = pos + at;
      if (depth == max_levels) {
        plain(lv, range.substr(opener, 3));
        pos = opener + 3;
        continue;
      }
      if (range.size() - opener - 1 < 5) return plain(lv, range.substr(opener));
      const std::size_t closer = range.find(std::string{'%', letter, ')'}, opener + 3);
      if (closer == std::string_view::npos) {
        plain(lv, range.substr(opener, 3));
        pos = opener + 3;
        continue;
      }
      if (closer > opener + 3) {
        Level inner = fresh();
        scan(inner, depth + 1, range.substr(opener + 3, closer - opener - 3));
        place(lv, inner, letter);
      }
      pos = closer + 3;
    }
  }

  // Plain text in which "%n" followed by a blank, or ending the range, is parameter n.
  void placeholders(Level& lv, std::string_view range) {
    std::size_t pos = 0;
    while (pos < range.size()) {
      const std::size_t pc = range.find('%', pos);
      if (pc == std::string_view::npos) return plain(lv, range.substr(pos));
      plain(lv, range.substr(pos, pc - pos));
      pos = pc + 1;
      if (pc + 1 >= range.size() || range[pc + 1] == ' ') {
        plain(lv, "%");
        continue;
      }
      const std::size_t blank = range.find(' ', pc + 1);
      const std::string_view digits =
          range.substr(pc + 1, (blank == std::string_view::npos ? range.size() : blank) - pc - 1);
      bool isint = false;
      std::int32_t n = -1;
      ErrorText e;
      kqctip(digits, isint, n, e);
      if (!isint || n < 1 || n > numpar_) {
        plain(lv, "%");
        continue;
      }
      const auto len = static_cast<std::size_t>(std::clamp<std::int32_t>(lenpar_[static_cast<std::size_t>(n - 1)], 0,
                                                                         static_cast<std::int32_t>(pars_.len)));
      plain(lv, pars_(n).substr(0, len));
      pos = pc + 1 + digits.size();
    }
  }

  void place(Level& outer, const Level& inner, char letter) {
    const std::string_view text = std::string_view(inner.line).substr(0, static_cast<std::size_t>(inner.used));
    const auto n = static_cast<std::int32_t>(text.size());
    if (letter == 'L') return plain(outer, text);
    if (letter == 'C') {
      const std::int32_t start = std::max((linlen_ - n) / 2 + 1, 1);
      const auto room = static_cast<std::size_t>(std::max<std::int32_t>(static_cast<std::int32_t>(line_width) - start + 1, 0));
      const std::size_t k = std::min(text.size(), room);
      outer.line.replace(static_cast<std::size_t>(start - 1), k, text.substr(0, k));
      return;
    }
    // Right: ending at the right limit, starting no further left than the write position allows.
    const std::int32_t start = std::max(outer.right - n + 1, outer.used + 1);
    const std::int32_t k = std::max(outer.right - start + 1, 0);
    outer.line.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(k),
                       text.substr(0, static_cast<std::size_t>(k)));
    outer.right = start - 1;
  }

  TextArrayView pars_;
  std::int32_t numpar_;
  std::span<const std::int32_t> lenpar_;
  std::int32_t linlen_;
};

}  // namespace

void wrparl(std::int32_t luout, std::int32_t, TextArrayView parlin, std::int32_t stlin, std::int32_t numlin,
            TextArrayView pars, std::int32_t numpar, std::span<const std::int32_t> lenpar, std::int32_t linlen,
            ErrorText&) {
  Expander x(pars, numpar, lenpar, linlen);
  for (std::int32_t i = stlin; i <= numlin; ++i) kq_output::kq_to_out_1('u', luout, x.expand(parlin(i)));
}
