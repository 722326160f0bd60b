// File names and paths: kqflpn and its relatives, quotes, suffix removal, temporary names, existence.
#include "base/files/kq_filenames.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "base/platform/platform.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"

using kq_callinfo::Frame;

namespace {

constexpr std::size_t kMaxFullName = 512;

struct PathContext {
  std::string_view platform;  // 7 characters
  char sep;
  bool stops = true;  // a problem stops the run; otherwise it is only returned in errmes
  bool unix_like() const { return trim_right(platform) == "unix"; }
  bool windows() const { return trim_right(platform) == "windows"; }
};

// The significant part of a text: without trailing blanks, at least one character.
std::string significant(std::string_view s) {
  if (s.empty()) return " ";
  return std::string(s.substr(0, std::max<std::size_t>(len_trim(s), 1)));
}

// Under unix, separators at the start of the rest of a name are collapsed (mended: a doubled
// separator inside a name must not make the rest an absolute name).
std::string_view rest_after(const PathContext& c, std::string_view r, std::size_t from) {
  std::string_view rest = from < r.size() ? r.substr(from) : std::string_view();
  if (c.unix_like())
    while (!rest.empty() && rest.front() == c.sep) rest.remove_prefix(1);
  return rest;
}

// Directory followed by one separator and the name (a root directory "/" gets no second one).
std::string join(const PathContext& c, std::string_view d, std::string_view r) {
  if (c.unix_like() && d.size() == 1 && d[0] == c.sep) return cat_text(d, r);
  return cat_text(d, std::string_view(&c.sep, 1), r);
}

bool too_long(const PathContext& c, std::size_t length, ErrorText& errmes) {
  if (length <= kMaxFullName) return false;
  if (!c.stops) {
    errmes = "E-Output name too long";
    return true;
  }
  kq_output::kq_to_out('t', 0, "Length ", decimal_text(static_cast<std::int64_t>(length)),
                       " of output name is larger than the allowed maximum of ", decimal_text(kMaxFullName), ".");
  errmes = "E-Output name too long";
  termination::error_stop("KQFLPN", errmes.view(), termination::user_err_id);
  return true;
}

// One level of the resolution: takes one leading piece of the relative name and calls itself on
// the rest. dir_declared_empty: the directory was passed with declared length zero.
std::optional<std::string> resolve(const PathContext& c, std::string_view directory, bool dir_declared_empty,
                                   std::string_view relative, ErrorText& errmes) {
  Frame frame("KQFLPN");
  const std::string d = dir_declared_empty ? std::string() : significant(directory);
  const std::string r = relative.empty() ? std::string() : significant(relative);
  const char sep = c.sep;
  // 1. A directory ending with the separator (the root "/" itself is kept).
  if (!d.empty() && d.back() == sep && !(c.unix_like() && d.size() == 1))
    return resolve(c, std::string_view(d).substr(0, d.size() - 1), false, relative, errmes);
  // 2. Absolute relative names.
  if (c.unix_like()) {
    if (!r.empty() && r[0] == sep) {
      if (too_long(c, r.size(), errmes)) return std::nullopt;
      return r;
    }
  } else if (c.windows()) {
    if (!r.empty() && r[0] == sep) {
      const std::string out = d.substr(0, 2) + r;
      if (too_long(c, out.size(), errmes)) return std::nullopt;
      return out;
    }
    if (r.size() >= 2 && r[1] == ':') {
      if (too_long(c, r.size(), errmes)) return std::nullopt;
      return r;
    }
  } else {
    errmes = "E-Unexpected operating system: " + std::string(FixedText<7>(c.platform).view());
    if (!c.stops) return std::nullopt;
    termination::error_stop("KQFLPN", errmes.view(), termination::prog_err_id);
    return std::nullopt;
  }
  std::string problem;
  // 3. The current directory.
  if (r.size() >= 2 && r[0] == '.' && r[1] == sep) return resolve(c, d, dir_declared_empty, rest_after(c, r, 2), errmes);
  // 4. The parent directory.
  if (r.size() >= 3 && r[0] == '.' && r[1] == '.' && r[2] == sep) {
    const std::size_t last = d.rfind(sep);
    if (last != std::string::npos) {
      // The parent of a directory directly under the root is the root.
      const std::string parent = (c.unix_like() && last == 0) ? std::string(1, sep) : d.substr(0, last);
      return resolve(c, parent, false, rest_after(c, r, 3), errmes);
    }
    problem = std::string("E-Expect ") + sep + " in DirectoryName here";
  } else if (!r.empty() && r[0] == '.') {
    // 5. Any other name beginning with ".".
    problem = "E-Unexpected RelativeName starting with .";
  }
  if (!problem.empty()) {
    // 6. Second chance under windows with "/" made "\"; otherwise the illegal combination stops the run.
    if (c.windows() && (d.find('/') != std::string::npos || r.find('/') != std::string::npos)) {
      std::string d2 = d, r2 = r;
      std::replace(d2.begin(), d2.end(), '/', '\\');
      std::replace(r2.begin(), r2.end(), '/', '\\');
      return resolve(c, d2, dir_declared_empty, r2, errmes);
    }
    if (!c.stops) {
      errmes = problem;
      return std::nullopt;
    }
    kq_output::kq_to_out('t', 0, "\\\\n Making full path name. Illegal combination:\\\\n DirectoryName=", "\"", d, "\"",
                         ", \\\\n RelativeName=", "\"", r, "\"", "\\\\n");
    errmes = problem;
    termination::error_stop("KQFLPN", errmes.view(), termination::prog_err_id);
    return std::nullopt;
  }
  // 7. One directory piece at a time.
  const std::size_t p = r.find(sep);
  if (p == std::string::npos) {
    const std::string out = dir_declared_empty ? r : join(c, d, r);
    if (too_long(c, out.size(), errmes)) return std::nullopt;
    return out;
  }
  // p >= 1 here (0-based), so the piece before the separator is not empty.
  if (d.size() + p + 1 > kMaxFullName) {
    too_long(c, d.size() + p + 1, errmes);
    return std::nullopt;
  }
  const std::string next_dir = dir_declared_empty ? r.substr(0, p) : join(c, d, r.substr(0, p));
  return resolve(c, next_dir, false, rest_after(c, r, p + 1), errmes);
}

}  // namespace

void kqflpn_platform(std::string_view platform, char sep, std::string_view directoryname,
                     std::string_view relativename, std::span<char> fullname, ErrorText& errmes) {
  const PathContext c{platform, sep};
  // The names are copied first: fullname is blank should the run end on the way.
  const std::string dir(directoryname), rel(relativename);
  assign_text(fullname, "");
  const std::optional<std::string> out = resolve(c, dir, directoryname.empty(), rel, errmes);
  assign_text(fullname, out ? std::string_view(*out) : std::string_view());
}

void kqflpn(std::string_view directoryname, std::string_view relativename, std::span<char> fullname,
            ErrorText& errmes) {
  kqflpn_platform(machine_facts::kqwopsys(), machine_facts::dirsep(), directoryname, relativename, fullname, errmes);
}

std::optional<std::string> full_path_name_or_nothing(std::string_view directoryname, std::string_view relativename) {
  const PathContext c{machine_facts::kqwopsys(), machine_facts::dirsep(), false};
  ErrorText unused;
  return resolve(c, std::string(directoryname), directoryname.empty(), std::string(relativename), unused);
}

void kqflfn(std::string_view directoryname, std::string_view shortfilename, std::span<char> fullfilename,
            ErrorText& errmes) {
  Frame frame("KQFLFN");
  kqflpn(directoryname, shortfilename, fullfilename, errmes);
}

std::int32_t nlfnam(std::string_view name, std::int32_t) {
  return static_cast<std::int32_t>(std::max<std::size_t>(len_trim(name), 1));
}

void kqshfn(std::string_view thisfilename, std::span<char> shortfilename, ErrorText&) {
  Frame frame("KQSHFN");
  const bool windows = trim_right(machine_facts::kqwopsys()) == "windows";
  const char sep = windows ? '\\' : machine_facts::dirsep();
  const std::size_t last = thisfilename.rfind(sep);
  assign_text(shortfilename, last == std::string_view::npos ? thisfilename : thisfilename.substr(last + 1));
}

void kqomq(std::span<char> string, ErrorText& errmes) {
  Frame frame("KQOMQ");
  const std::string_view s(string.data(), string.size());
  if (len_trim(s) > 1024) {
    errmes = "E-NEWSTR not long enough";
    termination::error_stop("KQOMQ", errmes.view(), termination::prog_err_id);
    return;
  }
  if (s.size() <= 2 || s[0] != '"') return;
  const std::size_t close = s.find('"', 1);
  if (close == std::string_view::npos || close < 2) return;
  if (len_trim(s) > close + 1) return;  // text after the closing quote
  const std::string inner(s.substr(1, close - 1));
  assign_text(string, inner);
}

void kqadqn(std::string_view inputstring, std::span<char> outputstring, ErrorText& errmes) {
  Frame frame("KQADQN");
  const std::string n = significant(inputstring);
  const bool quoted = inputstring.size() >= 1 && n.front() == '"' && n.back() == '"';
  const std::string out = quoted ? n : "\"" + n + "\"";
  assign_text(outputstring, out);
  if (outputstring.size() < out.size()) {
    errmes = "E-OutputString too short";
    termination::error_stop("KQADQN", errmes.view(), termination::prog_err_id);
  }
}

void kqomsf(std::span<char> str1, std::string_view suffix, ErrorText& errmes) {
  Frame frame("KQOMSF");
  if (len_trim(std::string_view(str1.data(), str1.size())) > 1024) {
    errmes = "E-STR2 too short";
    termination::error_stop("KQOMSF", errmes.view(), termination::prog_err_id);
    return;
  }
  kqomq(str1, errmes);
  const std::size_t n = len_trim(std::string_view(str1.data(), str1.size()));
  const std::string ls = significant(suffix);
  if (n <= 1 || n <= ls.size()) return;
  bool same = false;
  iccheq(std::string_view(str1.data() + (n - ls.size()), ls.size()), ls, same, errmes);
  if (same) std::fill(str1.begin() + static_cast<std::ptrdiff_t>(n - ls.size()), str1.begin() + static_cast<std::ptrdiff_t>(n), ' ');
}

namespace {

// The k-th temporary stem: kqxx1 to kqx99, and the bare kqxxx as the hundredth.
std::string temporary_stem(int k) {
  std::string stem = "kqxxx";
  if (k >= 100) return stem;
  const std::string digits = std::to_string(k);
  stem.replace(stem.size() - digits.size(), digits.size(), digits);
  return stem;
}

// The names of the stems given (1 to 100, ascending) with the suffix, runs of neighbours as
// "first to last": "kqxx1.log to kqxx4.log, kqxx6.log".
std::string temporary_name_ranges(const std::vector<int>& ks, std::string_view suffix) {
  std::string text;
  for (std::size_t i = 0; i < ks.size();) {
    std::size_t j = i;
    while (j + 1 < ks.size() && ks[j + 1] == ks[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += temporary_stem(ks[i]) + std::string(suffix);
    if (j > i) text += " to " + temporary_stem(ks[j]) + std::string(suffix);
    i = j + 1;
  }
  return text;
}

// The stop when every temporary name is taken. The lines say which files to remove: only those
// that block the name for good. A stem whose early lock file a living run holds is that run's (its
// temporary LOG, when there, is the LOG it writes now): it is named apart, to be left alone, as it
// comes free when that run ends. Only the temporary LOG's names (the listed search) are those that
// runs failing before their LOG was named keep, so only they are said to be such LOGs.
void every_temporary_name_taken(std::string_view suffix, bool listed, ErrorText& errmes) {
  const std::string suf(trim_right(suffix));
  std::vector<int> in_the_way, held;
  for (int k = 1; k <= 100; ++k) {
    const std::string stem = temporary_stem(k);
    if (listed && kq_run_lock::held_by_another(stem + ".lck")) held.push_back(k);
    else if (platform::file_exists(stem + suf)) in_the_way.push_back(k);
  }
  const std::string folder = platform::current_directory().value_or(".");
  const std::string_view kept = listed ? "\\\\n Runs that failed before their LOG was named kept their LOGs under these names."
                                       : "";
  if (held.empty()) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Every temporary file name is taken: kqxx1", suf, " to kqx99", suf, " and kqxxx", suf,
                         " all exist in\\\\n '", folder, "'.", kept,
                         "\\\\n Remove those files that no running program is using, then run again.");
    errmes = "E-Every temporary name taken: remove unused kqxx1" + suf + " to kqxxx" + suf;
  } else {
    // Names are held only in the listed search, whose names are the temporary LOG's.
    const std::string in_the_way_names = temporary_name_ranges(in_the_way, suf);
    const std::string remedy =
        in_the_way.empty()        ? std::string("\\\\n Run again when one of those runs has ended.")
        : in_the_way.size() == 1 ? "\\\\n " + in_the_way_names +
                                       " exists.\\\\n A run that failed before its LOG was named kept its LOG under this name."
                                       "\\\\n Remove it if no running program is using it, then run again."
                                 : "\\\\n " + in_the_way_names + " exist." + std::string(kept) +
                                       "\\\\n Remove those of them that no running program is using, then run again.";
    kq_output::kq_to_out('t', 0, "\\\\n %% Every temporary file name is taken in\\\\n '", folder, "'.\\\\n Living runs hold the names ",
                         temporary_name_ranges(held, suf), " (each by its early lock file, the stem with .lck): ",
                         "leave their files alone; the names come free when those runs end.", remedy);
    errmes = "E-Every temporary name taken, " + std::to_string(held.size()) + " by living runs: see above";
  }
  termination::error_stop("KQTMN2", errmes.view(), termination::user_err_id);
}

// kqtmn2's search; with listed, each candidate is noted and its early lock file ("<stem>.lck")
// taken before its file is made, so that a run killed at any moment leaves no temporary file that
// no lock file lists.
void temporary_name(std::string_view suffix, std::string_view nothis, std::span<char> fname, bool listed, ErrorText& errmes) {
  Frame frame("KQTMN2");
  // Tries one candidate stem: true when its file has been created (the name is ours).
  auto claim = [&](std::string_view stem) -> std::optional<bool> {
    assign_text(fname, std::string(stem) + std::string(suffix));
    const std::string_view name(fname.data(), fname.size());
    bool same = false;
    icceq2(name, nothis, same, errmes);
    if (same) return false;
    // A result another run in progress claims under the name (its LOG named kqxx1.log, not yet in
    // place) is that run's: passed over, as a file already there is.
    if (kq_run_lock::claimed_by_another(trim_right(name)) != 0) return false;
    bool early = false;
    if (listed) {
      // A file already there (another run's, or a LOG a failed run kept) is passed over before it is
      // listed: a run ended while it was listed would have its file removed as one of its own.
      if (platform::file_exists(trim_right(name))) return false;
      kq_run_lock::note(trim_right(name));
      early = kq_run_lock::take_early(std::string(stem) + ".lck");
      // A living run holds the early lock file of the stem (its temporary LOG has gone, the name
      // being free): this run would have no list of its early files, so it takes another stem.
      if (!early && kq_run_lock::held_by_another(std::string(stem) + ".lck")) {
        kq_run_lock::forget(trim_right(name));
        return false;
      }
    }
    std::string why;
    switch (platform::create_new_file(name, &why)) {
      case platform::CreateResult::created:
        return true;
      case platform::CreateResult::exists:
        // Another run's file, or one a failed run kept: left as it is, and off this run's list.
        if (listed) {
          kq_run_lock::forget(trim_right(name));
          if (early) kq_run_lock::drop_early_lock();
        }
        return false;
      case platform::CreateResult::failed:
        break;
    }
    errmes = "E-Cannot create temporary file " + std::string(trim_right(name)) + ": " + why;
    termination::error_stop("KQTMN2", errmes.view(), termination::user_err_id);
    return std::nullopt;
  };
  for (int k = 1; k <= 99; ++k) {
    const std::optional<bool> got = claim(temporary_stem(k));
    if (!got || *got) return;
  }
  // Mended: the last candidate is the bare stem, and when it is taken too the run stops instead of
  // handing out a name that may exist.
  const std::optional<bool> got = claim(temporary_stem(100));
  if (!got || *got) return;
  every_temporary_name_taken(suffix, listed, errmes);
}


}  // namespace

void kqtmn2(std::string_view suffix, std::string_view nothis, std::span<char> fname, ErrorText& errmes) {
  temporary_name(suffix, nothis, fname, false, errmes);
}

void listed_temporary_name(std::string_view suffix, std::string_view nothis, std::span<char> fname, ErrorText& errmes) {
  temporary_name(suffix, nothis, fname, true, errmes);
}

void kqtmpn(std::string_view suffix, std::span<char> fname, ErrorText& errmes) {
  Frame frame("KQTMPN");
  kqtmn2(suffix, " ", fname, errmes);
}

void kqflexst(std::string_view filename, bool& fileexists, ErrorText&) {
  fileexists = platform::file_exists(filename);
}
