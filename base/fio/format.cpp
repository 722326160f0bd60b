// Formatted output: runs a parsed format over the output items into records; list-directed output.
#include "base/fio/format.hpp"

#include <algorithm>

#include "base/fio/format_edit.hpp"
#include "base/fio/format_parse.hpp"

namespace fio {
namespace {

using fmt::Node;
using fmt::Flow;
using fmt::message_at;
using fmt::Op;

// Carries out a format over the items. A record is a growing line with a current position:
// X, T, TL and TR only move the position; characters written past the end fill the gap with
// blanks; the record's length is that of its last written character.
class Runner {
 public:
  // Only views of the format and items are stored, so the caller's text and array must outlive the
  // Runner. The two limits bound the length of a line and the number of records.
  Runner(std::string_view format, std::span<const OutItem> items, std::size_t max_length, std::size_t max_records)
      : format_(format), items_(items), max_length_(max_length), max_records_(max_records) {}

  // Finished records collect in done_ and reach the caller's vector only once the last record has
  // closed, so a failure halfway leaves records untouched.
  int run(std::vector<std::string>& records, std::string* iomsg) {
    std::vector<Node> top;
    fmt::ParseError perr;
    if (!fmt::parse_format(format_, top, perr)) return fail(kStatusFormatError, message_at(perr.message, format_, perr.pos), iomsg);
    const Flow flow = fmt::walk_format(*this, top);
    // The last line has no slash to end it, so it is closed here. A run that writes nothing
    // therefore still yields one empty record.
    if (flow != Flow::error && end_record()) {
      records.insert(records.end(), done_.begin(), done_.end());
      return kStatusOk;
    }
    if (iomsg) *iomsg = message_;
    return status_;
  }

  // The walk over the format (fmt::walk_format).
  bool charge() {
    // The allowance grows with the number of items, so long lists are not refused while a format
    // that loops without using up items still stops.
    if (++steps_ <= fmt::max_format_steps + fmt::format_steps_per_item * static_cast<long long>(items_.size()))
      return true;
    fail_status(kStatusFormatError, "Format needs more than the allowed work (nested repeat counts too large)");
    return false;
  }
  // data() indexes items_[next_] unchecked, so this must be true before a data node is passed to
  // step().
  bool items_left() const { return next_ < items_.size(); }
  Flow next_record() { return end_record() ? Flow::more : Flow::error; }
  Flow no_data_after_reversion() {
    return fail_status(kStatusFormatError, "Insufficient data descriptors in format after reversion");
  }
  Flow step(const Node& node) {
    switch (node.op) {
      case Op::data:
        return data(node);
      case Op::literal:
        return put(node.text);
      case Op::skip_right:
      case Op::skip_left:
      case Op::tab:
        pos_ = fmt::position_after(node, pos_);
        return Flow::more;
      case Op::slash:
        // The first pass ends the current line and each further pass adds an empty record: a
        // repeat of 3 after "AB" gives "AB", "" and "".
        for (int r = 0; r < node.repeat; ++r)
          if (!end_record()) return Flow::error;
        return Flow::more;
      case Op::scale:
        // The scale, like the sign mode, stays in force for later items, also across records,
        // because end_record() resets neither.
        scale_ = node.n;
        return Flow::more;
      case Op::sign_plus:
        plus_ = true;
        return Flow::more;
      case Op::sign_suppress:
      case Op::sign_default:
        plus_ = false;
        return Flow::more;
      case Op::group:
      case Op::colon:
      case Op::blank_mode:
        return Flow::more;
    }
    return Flow::more;
  }

 private:
  std::string_view format_;
  std::span<const OutItem> items_;
  std::size_t max_length_;
  std::size_t max_records_;
  std::size_t next_ = 0;  // the next item to write
  long long steps_ = 0;
  std::size_t written_ = 0;  // characters of the records done, one more for each
  std::vector<std::string> done_;
  std::string line_;
  std::size_t pos_ = 0;
  int scale_ = 0;
  bool plus_ = false;
  int status_ = kStatusOk;
  std::string message_;

  static constexpr std::string_view too_much_output = "Format makes more output than allowed (repeat counts too large)";
  std::size_t transfer_limit() const {
    return fmt::max_transfer_characters + fmt::transfer_characters_per_item * items_.size();
  }

  // Serves failures before the walk starts: it reports directly and leaves status_ and message_
  // alone, unlike fail_status(), whose result run() passes on at the end.
  int fail(int status, std::string message, std::string* iomsg) {
    if (iomsg) *iomsg = std::move(message);
    return status;
  }
  Flow fail_status(int status, std::string message) {
    status_ = status;
    message_ = std::move(message);
    return Flow::error;
  }

  // Closes the current line, whether for a slash, a new record asked for by the walk, or the end
  // of the run. All limits are checked before the line moves to done_.
  bool end_record() {
    if (!charge()) return false;  // every record is a step of the work bound
    // With a limit of 1 the first call passes, as done_ is still empty, and the second fails.
    if (done_.size() >= max_records_) {
      fail_status(kStatusEndOfFile, "End of file");
      return false;
    }
    // The extra one makes empty records count towards the output limit too.
    written_ += line_.size() + 1;
    if (written_ > transfer_limit()) {
      fail_status(kStatusFormatError, std::string(too_much_output));
      return false;
    }
    done_.push_back(std::move(line_));
    // A moved-from string has an unspecified value, so it must be cleared before the next record
    // is built in it.
    line_.clear();
    pos_ = 0;
    return true;
  }

  // Writes text at pos_, over what is there and then beyond it. With line "ABCDE", position 3 and
  // text "xyz", the overlap is 2: "xy" replaces "DE", "z" is appended, and the position becomes 6.
  Flow put(std::string_view text) {
    if (pos_ + text.size() > max_length_) return fail_status(kStatusEndOfRecord, "End of record");
    // Counting pos_ refuses a far tab or skip before the resize below allocates its blanks.
    if (written_ + pos_ + text.size() > transfer_limit()) return fail_status(kStatusFormatError, std::string(too_much_output));
    // Besides filling the gap, this keeps line_.size() - pos_ from wrapping around, since both are
    // unsigned.
    if (line_.size() < pos_) line_.resize(pos_, ' ');
    const std::size_t overlap = std::min(text.size(), line_.size() - pos_);
    line_.replace(pos_, overlap, text.substr(0, overlap));
    line_.append(text.substr(overlap));
    pos_ += text.size();
    return Flow::more;
  }

  // Must be called before next_ advances, as it reports the type of the item still at next_; the
  // message counts items from 1.
  Flow mismatch(const Node& node, const char* wanted) {
    return fail_status(kStatusFormatError,
                       fmt::mismatch_message(wanted, next_ + 1, items_[next_].index(), format_, node.pos));
  }

  // Edits the next item under a data edit descriptor.
  Flow data(const Node& node) {
    const OutItem& item = items_[next_];
    // These numbers follow the order of the alternatives in OutItem, as do the std::get calls here
    // and in write_list_directed(); reordering the variant means changing them all.
    const bool is_int = item.index() <= 1;
    const bool is_real = item.index() == 2 || item.index() == 3;
    const bool is_bool = item.index() == 4;
    const bool is_text = item.index() == 5;
    std::string field;
    char code = node.code;
    if (code == 'G' && !is_real) {
      // G for other types: Iw (I0 for G0), Lw (L1), Aw (A).
      code = is_int ? 'I' : (is_bool ? 'L' : 'A');
    }
    switch (code) {
      case 'I': {
        if (!is_int) return mismatch(node, "INTEGER");
        const std::int64_t v = item.index() == 0 ? std::get<0>(item) : std::get<1>(item);
        field = fmt::edit_integer(v, node.w, node.code == 'G' ? -1 : node.e, plus_);
        break;
      }
      case 'L':
        if (!is_bool) return mismatch(node, "LOGICAL");
        field = fmt::edit_logical(std::get<4>(item), node.w);
        break;
      case 'A':
        if (!is_text) return mismatch(node, "CHARACTER");
        field = fmt::edit_character(std::get<5>(item), node.code == 'G' && node.w == 0 ? -1 : node.w);
        break;
      // Takes every code not handled above, including G for a real item, which was left as it is.
      default: {
        if (!is_real) return mismatch(node, "REAL");
        fmt::RealEdit edit;
        edit.code = code;
        edit.w = node.w;
        edit.d = node.d;
        edit.e = node.e;
        edit.k = scale_;
        edit.plus = plus_;
        const bool single = item.index() == 2;
        // The conditional widens a float to double, so single is what tells the editor the item's
        // real precision.
        std::optional<std::string> real = fmt::edit_real(single ? std::get<2>(item) : std::get<3>(item), single, edit);
        if (!real) return fail_status(kStatusFormatError, "Scale factor out of range in format specifier 'E' or 'D'");
        field = std::move(*real);
      }
    }
    ++next_;
    return put(field);
  }
};

}  // namespace

int write_formatted(std::string_view format,
                    std::span<const OutItem> items,
                    std::vector<std::string>& records,
                    std::string* iomsg) {
  Runner runner(format, items, fmt::max_record_length, std::string::npos);
  return runner.run(records, iomsg);
}

int write_internal(std::string_view format, std::span<const OutItem> items, std::span<char> field, std::string* iomsg) {
  std::vector<std::string> records;
  // A successful run under a limit of one record leaves exactly one, so front() below is valid,
  // and its line is no longer than the field, so the copy fits.
  Runner runner(format, items, field.size(), 1);
  const int status = runner.run(records, iomsg);
  if (status != kStatusOk) return status;
  const std::string& line = records.front();
  // The field is written only after all editing is done, so text items may even view the field's
  // own characters. A line "AB" in a field of 5 becomes "AB" and three blanks.
  std::fill(std::copy(line.begin(), line.end(), field.begin()), field.end(), ' ');
  return kStatusOk;
}

std::vector<std::string> write_list_directed(std::span<const OutItem> items) {
  std::string line;
  // Tells whether the previous item was text: "AB", "CD" give " ABCD", while "AB", true, "CD" give
  // " AB T CD".
  bool after_text = false;
  for (const OutItem& item : items) {
    if (item.index() == 5) {
      if (!after_text) line += ' ';
      line += std::get<5>(item);
      after_text = true;
      continue;
    }
    after_text = false;
    line += ' ';
    switch (item.index()) {
      case 0:
        // Width 11 just holds -2147483648, and the 20 used below just holds the lowest 8-byte
        // value with its sign.
        line += fmt::edit_integer(std::get<0>(item), 11, -1, false);
        break;
      case 1:
        line += fmt::edit_integer(std::get<1>(item), 20, -1, false);
        break;
      case 2:
        line += fmt::list_directed_real(std::get<2>(item), true);
        break;
      case 3:
        line += fmt::list_directed_real(std::get<3>(item), false);
        break;
      // Only the logical alternative gets here, since text items have already continued the loop.
      default:
        line += std::get<4>(item) ? 'T' : 'F';
    }
  }
  // An empty item list still gives one record, an empty one.
  return {line};
}

}  // namespace fio
